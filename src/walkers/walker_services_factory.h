#pragma once
// The island services of walkers and island life: what each island asks for right after its grid.
// It answers the roads grid (over the ways of the ways manifest, read once per game), the road
// agent manager over it, the road distance fields and the walker manager; once the game's services
// are given, also the walker populations, situations, weather, balloons, visitor quests and trash. Built by the game before the islands manager, and
// outlives it.

#include <memory>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/records/balance_groups.h"
#include "app/records/feature_flag_properties.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "island/base_island.h"
#include "island/island.h"
#include "island/ports/island_services.h"
#include "island/ports/notifications.h"
#include "walkers/balloons/walker_balloon.h"
#include "walkers/paths/road_agent_path_asset.h"
#include "walkers/ports/walker_events.h"

namespace fernwake::walkers {

// What the populations need of the game; all outlive the islands.
struct WalkerGameServices {
  const foundation::Timing& timing;
  app::TutorialIntermediary& tutorialIntermediary;
  // The situations wait on it.
  foundation::RoutineRunner& runner;
  // The road trash; none of them: no trash manager.
  economy::GameState* gameState = nullptr;
  const app::FeatureFlagProperties* featureFlags = nullptr;
  const app::TrashManagerProperties* trashManagerProperties = nullptr;
  // The walker balloons, the visitor quests and the weather (with the game state and the flags);
  // without them none of the three is built.
  economy::GameStats* gameStats = nullptr;
  app::PopupManager* popups = nullptr;
  app::GameEventSequenceManager* steps = nullptr;
  const app::Properties* properties = nullptr;
  // May stay none: no visitor-quest notification, no event balloon.
  island::ILocalNotificationManager* notifications = nullptr;
  // Where the event balloons find the running milestone event; none: no event balloons.
  IWalkerEventRoster* eventRoster = nullptr;
};

class WalkerServicesFactory final : public island::IIslandServicesFactory {
 public:
  // The shipped ways manifest.
  WalkerServicesFactory();
  explicit WalkerServicesFactory(RoadPathAssetCollection pathAssets) : _pathAssets(std::move(pathAssets)) {}

  std::unique_ptr<island::IIslandService> CreateRoadsGrid(island::BaseIsland& island) override;
  // None when the island has no roads grid.
  std::unique_ptr<island::IIslandService> CreateRoadAgentManager(island::BaseIsland& island) override;
  std::unique_ptr<island::IIslandDistanceFields> CreateDistanceFieldManager(island::BaseIsland& island) override;
  std::unique_ptr<island::IIslandWalkerManager> CreateWalkerManager(persistence::StorageDictionary storage,
                                                                    island::BaseIsland& island,
                                                                    const app::WalkerPropertiesList& walkers) override;

  // None without the game's services or without a walker manager and road agent manager.
  std::unique_ptr<island::IIslandWalkerSpawners> CreateWalkerSpawnerManager(island::BaseIsland& island) override;
  // None without the island's populations.
  std::unique_ptr<island::IIslandWalkerSituations> CreateWalkerSituationDirector(island::BaseIsland& island) override;
  std::unique_ptr<island::IIslandService> CreateTrashManager(island::Island& island) override;
  // None without the game's services for them or without a listener.
  std::unique_ptr<island::IIslandSavedService> CreateWeatherManager(persistence::StorageDictionary storage,
                                                                    island::BaseIsland& island,
                                                                    app::PerformanceListener* listener) override;
  // None without the game's services for them or without the island's populations.
  std::unique_ptr<island::IIslandSavedService> CreateWalkerBalloonSpawner(persistence::StorageDictionary storage,
                                                                          island::BaseIsland& island) override;
  // None without the island's walker balloons.
  std::unique_ptr<island::IIslandSavedService> CreateVisitorQuestManager(persistence::StorageDictionary storage,
                                                                         island::Island& island) override;

  // Before the first island is built.
  void SetGameServices(const WalkerGameServices& services);
  const RoadPathAssetCollection& PathAssets() const { return _pathAssets; }

 private:
  RoadPathAssetCollection _pathAssets;
  std::unique_ptr<WalkerGameServices> _game;
  std::unique_ptr<WalkerBalloonServices> _balloonServices;
};

}  // namespace fernwake::walkers
