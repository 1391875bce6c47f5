#pragma once
// The one bundle of managers and balance groups that every building and module draws its
// collaborators from; built once by the game and handed to the grid-tile factory, never changed.
// Everything it points at must outlive every tile. The optional ones are none while their
// subsystem is absent: no live event then runs (no event reward, no event clock), no build mode
// opens on a long press, and the speed-up buttons show no icon.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/records/animal_properties.h"
#include "app/records/balance_groups.h"
#include "app/records/card_properties.h"
#include "app/records/feature_flag_properties.h"
#include "app/records/gold_cost_buckets.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/modules/helicopter_manager.h"
#include "buildings/ports/event_rewards.h"
#include "buildings/ports/gift_shop.h"
#include "buildings/ports/movie_theater.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/event_query.h"
#include "foundation/time/timing.h"
#include "host/render/sprite.h"
#include "island/cranes/crane_manager.h"
#include "island/ports/notifications.h"

namespace fernwake::buildings {

class TARNBuilding;

// Build and move mode as a long press on a placed building asks for it: the build confirm popup
// with a move request for the building on its island's builder. Build mode implements it.
class IBuildingMoveRequests {
 public:
  virtual ~IBuildingMoveRequests() = default;
  virtual void RequestMove(TARNBuilding& building) = 0;
};

// The UI's own sprites by the number of their UI sprite type (WaitIcon 18, DemolishIcon 16), for the
// button icons of the requests a building raises. The UI sprite collection answers; without it the
// buttons show no icon.
class IUISpriteSource {
 public:
  virtual ~IUISpriteSource() = default;
  virtual std::shared_ptr<host::Sprite> GetUISprite(int32_t uiSpriteType) const = 0;
};

// Built with designated initializers (`.PopupManager = ...`), so a field can never take another's
// value by position. The first 23 fields follow the order the game builds them in; the last two
// are this code base's own.
struct GridTileDependencies {
  app::PopupManager& PopupManager;
  foundation::RoutineRunner& RoutineRunner;
  economy::GameState& GameState;
  economy::GameStats& GameStats;
  const foundation::Timing& Timing;
  island::CraneManager& CraneManager;
  buildings::HelicopterManager& HelicopterManager;
  app::GameEventSequenceManager& GameEventSequenceManager;
  const app::GoldCostBucketsProperties& GoldCostBucketsProperties;
  // The habitats' records; a ground without them builds no habitat.
  const std::vector<app::AnimalProperties>* AllAnimalProperties = nullptr;
  const std::vector<app::HabitatObjectProperties>* AllHabitatObjectProperties = nullptr;
  const std::vector<app::CardProperties>* AllCardProperties = nullptr;
  // The trash group; without it roads carry no trash spawner and keep its node as saved.
  const app::TrashManagerProperties* TrashManagerProperties = nullptr;
  app::TutorialIntermediary* TutorialIntermediary = nullptr;
  // None until the device's notifications land: the entrance schedules nothing (logged once).
  island::ILocalNotificationManager* LocalNotificationManager = nullptr;
  // None until the ads subsystem lands: no theater shows a video.
  IMovieTheaterManager* MovieTheaterManager = nullptr;
  // Balance groups the plaza tiles read; none makes the gift shop unusable and the festival terrain
  // wait for a level no player reaches.
  const app::FeatureFlagProperties* FeatureFlagProperties = nullptr;
  const app::AllEventsProperties* AllEventsProperties = nullptr;
  foundation::EventQuerier* EventQuerier = nullptr;
  // The gift shop's rewarded-video budget; none shows no video.
  app::BaseVideoAdsManager* VideoAdsManager = nullptr;
  IActionBasedEventRewardSpawner* ActionBasedEventRewardSpawner = nullptr;
  IActionBasedEventRoster* EventRoster = nullptr;
  // None until the ads subsystem lands: the gift shop is not enabled.
  IGiftShopManager* GiftShopManager = nullptr;

  IBuildingMoveRequests* MoveRequests = nullptr;
  const IUISpriteSource* UISprites = nullptr;
};

}  // namespace fernwake::buildings
