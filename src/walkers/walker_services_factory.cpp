/*
 * Builds an island's walker services on request, each as a new object that the caller owns, and
 * returns null when something it needs is absent. Later services stand on earlier ones, which they
 * look up on the island: the agent manager needs the roads grid, the spawner manager needs the
 * walker manager, agent manager and distance fields, the situations and balloons need the spawner
 * manager, and the visitor quests need the balloons. So the order of the calls matters. The first
 * four work before SetGameServices; the others return null until it has run.
 */
#include "walkers/walker_services_factory.h"

#include "walkers/fields/distance_field_manager.h"
#include "walkers/manager/road_agent_manager.h"
#include "walkers/manager/walker_manager.h"
#include "walkers/paths/roads_grid.h"
#include "walkers/situations/walker_situations.h"
#include "walkers/spawning/walker_spawner_manager.h"
#include "walkers/trash/trash_manager.h"
#include "walkers/balloons/walker_balloon_spawner.h"
#include "walkers/quests/visitor_quest_manager.h"
#include "walkers/weather/weather_manager.h"

namespace fernwake::walkers {

WalkerServicesFactory::WalkerServicesFactory() : _pathAssets(RoadPathAssetCollection::LoadShipped()) {}

// The struct itself is copied, so the caller's may go away, but the objects its references and
// pointers name must stay.
void WalkerServicesFactory::SetGameServices(const WalkerGameServices& services) {
  _game = std::make_unique<WalkerGameServices>(services);
  // Dropped before the test below, so that a second call without, say, popups leaves no bundle
  // instead of one that still refers to the first call's objects.
  _balloonServices.reset();
  // These four are dereferenced into the bundle, so a single missing one means no balloon services
  // at all. The runner is a reference and needs no test.
  if (services.gameState && services.gameStats && services.popups && services.steps)
    _balloonServices = std::make_unique<WalkerBalloonServices>(WalkerBalloonServices{
        *services.gameState, *services.gameStats, *services.popups, services.runner, *services.steps});
}

std::unique_ptr<island::IIslandService> WalkerServicesFactory::CreateRoadsGrid(island::BaseIsland&) {
  return std::make_unique<RoadsGrid>(&_pathAssets);
}

std::unique_ptr<island::IIslandService> WalkerServicesFactory::CreateRoadAgentManager(island::BaseIsland& island) {
  // The cast gives null both for an island without a roads grid and for a grid of another class;
  // either way there is no agent manager.
  const auto* roads = dynamic_cast<const RoadsGrid*>(island.RoadsGrid());
  if (roads == nullptr) return nullptr;
  return std::make_unique<RoadAgentManager>(island, *roads);
}

std::unique_ptr<island::IIslandWalkerManager> WalkerServicesFactory::CreateWalkerManager(
    persistence::StorageDictionary storage, island::BaseIsland& island, const app::WalkerPropertiesList& walkers) {
  return std::make_unique<WalkerManager>(std::move(storage), island, walkers);
}

std::unique_ptr<island::IIslandDistanceFields> WalkerServicesFactory::CreateDistanceFieldManager(
    island::BaseIsland& island) {
  return std::make_unique<DistanceFieldManager>(island.Grid());
}

std::unique_ptr<island::IIslandWalkerSpawners> WalkerServicesFactory::CreateWalkerSpawnerManager(
    island::BaseIsland& island) {
  auto* walkerManager = dynamic_cast<WalkerManager*>(island.WalkerManager());
  auto* agentManager = dynamic_cast<RoadAgentManager*>(island.RoadAgentManager());
  // The distance fields are only tested for, not passed on. The test of _game comes first because
  // the constructor arguments dereference it.
  if (!_game || walkerManager == nullptr || agentManager == nullptr ||
      dynamic_cast<const DistanceFieldManager*>(island.DistanceFieldManager()) == nullptr)
    return nullptr;
  return std::make_unique<WalkerSpawnerManager>(_game->timing, *walkerManager, *agentManager, island,
                                                _game->tutorialIntermediary);
}

std::unique_ptr<island::IIslandWalkerSituations> WalkerServicesFactory::CreateWalkerSituationDirector(
    island::BaseIsland& island) {
  const auto* spawners = dynamic_cast<const WalkerSpawnerManager*>(island.WalkerSpawnerManager());
  if (!_game || spawners == nullptr) return nullptr;
  return std::make_unique<WalkerSituationDirector>(_game->runner, island, *spawners);
}

std::unique_ptr<island::IIslandService> WalkerServicesFactory::CreateTrashManager(island::Island& island) {
  // The order of the tests counts: _game must be known to exist before its optional pointers are
  // read.
  if (!_game || _game->gameState == nullptr || _game->featureFlags == nullptr ||
      _game->trashManagerProperties == nullptr)
    return nullptr;
  return std::make_unique<TrashManager>(island, *_game->gameState, *_game->featureFlags,
                                        *_game->trashManagerProperties);
}

std::unique_ptr<island::IIslandSavedService> WalkerServicesFactory::CreateWeatherManager(
    persistence::StorageDictionary storage, island::BaseIsland&, app::PerformanceListener* listener) {
  // The stats, popups and steps are not asked for here, so an island can have weather while its
  // balloons are null.
  if (!_game || listener == nullptr || _game->gameState == nullptr || _game->properties == nullptr ||
      _game->featureFlags == nullptr)
    return nullptr;
  return std::make_unique<WeatherManager>(std::move(storage), _game->timing, _game->runner, *listener,
                                          *_game->gameState, _game->properties->WeatherManagerProperties(),
                                          *_game->featureFlags);
}

std::unique_ptr<island::IIslandSavedService> WalkerServicesFactory::CreateWalkerBalloonSpawner(
    persistence::StorageDictionary storage, island::BaseIsland& island) {
  const auto* spawners = dynamic_cast<const WalkerSpawnerManager*>(island.WalkerSpawnerManager());
  // An existing bundle already proves the game state, stats, popups and steps, so only the
  // properties are tested besides. The event roster is passed on untested because it may be null.
  if (!_game || !_balloonServices || _game->properties == nullptr || spawners == nullptr) return nullptr;
  return std::make_unique<WalkerBalloonSpawner>(std::move(storage),
                                                _game->properties->WalkerBalloonSpawnerProperties(), *spawners,
                                                *_balloonServices, island, _game->eventRoster);
}

std::unique_ptr<island::IIslandSavedService> WalkerServicesFactory::CreateVisitorQuestManager(
    persistence::StorageDictionary storage, island::Island& island) {
  auto* balloons = dynamic_cast<WalkerBalloonSpawner*>(island.WalkerBalloonSpawner());
  const auto* spawners = dynamic_cast<const WalkerSpawnerManager*>(island.WalkerSpawnerManager());
  // The steps are not tested, yet a spawner from this factory is never built without them, so the
  // quests depend on them through the balloons. Notifications may be null and go through as they
  // are.
  if (!_game || balloons == nullptr || spawners == nullptr || _game->gameState == nullptr ||
      _game->gameStats == nullptr || _game->popups == nullptr || _game->properties == nullptr)
    return nullptr;
  return std::make_unique<VisitorQuestManager>(std::move(storage), island, *_game->gameState, *_game->gameStats,
                                               _game->properties->VisitorQuestManagerProperties(), *spawners,
                                               _game->runner, *_game->popups, *balloons, _game->notifications);
}

}  // namespace fernwake::walkers
