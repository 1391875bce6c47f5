#pragma once
// The one bundle of managers and balance groups that every building and module draws its
// collaborators from; built once by the game and handed to the grid-tile factory, never changed.
// Everything it points at must outlive every tile. The optional ones are none while their
// subsystem is absent: no live event then runs (no event reward, no event clock), no build mode
// opens on a long press, and the speed-up buttons show no icon. The fields of the later kinds join at their places as those land.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/records/animal_properties.h"
#include "app/records/balance_groups.h"
#include "app/records/card_properties.h"
#include "app/records/gold_cost_buckets.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/modules/helicopter_manager.h"
#include "buildings/ports/event_rewards.h"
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
  // Later rows: the feature flags, the events' balance (the trash record is the last field).
  foundation::EventQuerier* EventQuerier = nullptr;
  // Later row: the gift shop's video-ad budget.
  IActionBasedEventRewardSpawner* ActionBasedEventRewardSpawner = nullptr;
  IActionBasedEventRoster* EventRoster = nullptr;
  // Later row: the gift shop manager.
  IBuildingMoveRequests* MoveRequests = nullptr;
  const IUISpriteSource* UISprites = nullptr;
  // None until the ads subsystem lands: no theater shows a video.
  IMovieTheaterManager* MovieTheaterManager = nullptr;
  // The habitats' records and the tutorial link; a ground without them builds no habitat.
  const std::vector<app::AnimalProperties>* AllAnimalProperties = nullptr;
  const std::vector<app::CardProperties>* AllCardProperties = nullptr;
  const std::vector<app::HabitatObjectProperties>* AllHabitatObjectProperties = nullptr;
  app::TutorialIntermediary* TutorialIntermediary = nullptr;
  // None until the device's notifications land: the entrance schedules nothing (logged once).
  island::ILocalNotificationManager* LocalNotificationManager = nullptr;
  // The trash group; without it roads carry no trash spawner and keep its node as saved.
  const app::TrashManagerProperties* TrashManagerProperties = nullptr;
};

}  // namespace fernwake::buildings
