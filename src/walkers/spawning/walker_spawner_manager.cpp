/*
 * Builds the spawners together with the limit modifiers that size them, passes spawn requests on
 * to them and searches their walkers. Two events of the walker manager also drive it: a record
 * that becomes available is offered to the spawners in list order until one takes it, and a record
 * that becomes unavailable is withdrawn from all of them, followed by a refill. Searches and the
 * debug text read the spawners' live lists, so the pointers they return belong to the spawners.
 */
#include "walkers/spawning/walker_spawner_manager.h"

#include "foundation/text/enum_extensions.h"
#include "walkers/manager/road_agent_manager.h"
#include "walkers/manager/walker_manager.h"

namespace fernwake::walkers {

using foundation::AgentTaskGroupType;
using foundation::WalkerType;

// Visitor takes the default branch, and so does a group added later until it gets a case here.
float WalkerSpawnerManager::AgentPerRoadRatio(AgentTaskGroupType taskGroup) {
  switch (taskGroup) {
    case AgentTaskGroupType::Maintenance:
      return 0.05f;
    case AgentTaskGroupType::Feeder:
      return 0.1f;
    default:
      return DefaultAgentPerRoadRatio;
  }
}

WalkerSpawnerManager::WalkerSpawnerManager(const foundation::Timing& timing, WalkerManager& walkerManager,
                                           RoadAgentManager& roadAgentManager, island::BaseIsland& island,
                                           app::TutorialIntermediary& tutorialIntermediary)
    : _timing(timing),
      _walkerManager(walkerManager),
      _roadAgentManager(roadAgentManager),
      _island(island),
      _tutorialIntermediary(tutorialIntermediary) {
  // The order of these calls decides which spawner is offered an available record first and the
  // order of search results. The subscriptions come after them, so no event finds a half-built
  // list.
  AddWalkerSpawner(WalkerType::Pedestrian, AgentTaskGroupType::Visitor, foundation::TutorialType::BuildFirstFacility);
  AddWalkerSpawner(WalkerType::Pedestrian, AgentTaskGroupType::Feeder);
  AddWalkerSpawner(WalkerType::Pedestrian, AgentTaskGroupType::Maintenance);
  _available = {walkerManager.WalkerAvailableEvent, {this, &WalkerSpawnerManager::OnWalkerAvailable}};
  _unavailable = {walkerManager.WalkerUnavailableEvent, {this, &WalkerSpawnerManager::OnWalkerUnavailable}};
}

WalkerSpawnerManager::~WalkerSpawnerManager() {
  // The spawners stop hearing their modifiers before the modifiers go.
  _spawners.clear();
}

WalkerSpawner& WalkerSpawnerManager::AddWalkerSpawner(WalkerType walkerType, AgentTaskGroupType taskGroup,
                                                      std::optional<foundation::TutorialType> tutorialType) {
  // Spawner and modifiers are held by pointer, so their addresses stay fixed while the vectors
  // grow. The returned reference and the modifiers registered with the limit depend on that.
  auto& spawner = *_spawners.emplace_back(std::make_unique<WalkerSpawner>(
      _timing, _walkerManager, _roadAgentManager, _island, walkerType, taskGroup, RefreshAgentRatio));
  auto& roads = *_additive.emplace_back(
      std::make_unique<RoadCountWalkerLimit>(_island, _roadAgentManager, walkerType, AgentPerRoadRatio(taskGroup)));
  spawner.WalkerLimits().AddModifier(roads);
  if (tutorialType) {
    auto& tutorial =
        *_tutorialLimits.emplace_back(std::make_unique<TutorialWalkerLimit>(_tutorialIntermediary, *tutorialType));
    spawner.WalkerLimits().AddModifier(tutorial);
  }
  return spawner;
}

void WalkerSpawnerManager::SpawnRoadAgents(bool refresh) {
  // Nothing reached from a pass may call AddWalkerSpawner: growing the vector would invalidate
  // this loop.
  for (const auto& spawner : _spawners) spawner->SpawnRoadAgents(refresh);
}

std::string WalkerSpawnerManager::Describe() const {
  std::string text;
  for (const auto& spawner : _spawners) {
    if (!text.empty()) text += "; ";
    text += foundation::EnumExtensions::EnumName(spawner->TaskGroup()) + " " +
            std::to_string(spawner->ActiveWalkers().size()) + " walkers, limits " +
            std::to_string(spawner->WalkerLimits().SoftLimit()) + " soft " +
            std::to_string(spawner->WalkerLimits().HardLimit()) + " hard";
    // Limits of 0 soft and 12 hard pass this test and can get the tutorial note; 0 and 0 do not,
    // since then the soft limit is not the only one that keeps visitors away.
    if (spawner->TaskGroup() == AgentTaskGroupType::Visitor && spawner->WalkerLimits().SoftLimit() == 0 &&
        spawner->WalkerLimits().HardLimit() > 0)
      for (const auto& limit : _tutorialLimits)
        if (!_tutorialIntermediary.TryGetIsTutorialFinished(limit->TutorialType()))
          text += " (waiting for the " + foundation::EnumExtensions::EnumName(limit->TutorialType()) + " tutorial)";
  }
  return text;
}

std::vector<Walker*> WalkerSpawnerManager::FindWalkers(const WalkerQuery& query) const {
  std::vector<Walker*> found;
  FindWalkers(query, found);
  return found;
}

void WalkerSpawnerManager::FindWalkers(const WalkerQuery& query, std::vector<Walker*>& found) const {
  found.clear();
  for (const auto& spawner : _spawners)
    for (Walker* walker : spawner->ActiveWalkers())
      if (query.DoesMatchWalker(*walker)) found.push_back(walker);
}

std::vector<Walker*> WalkerSpawnerManager::FindWalkers(const std::function<bool(const Walker&)>& predicate) const {
  std::vector<Walker*> found;
  // The predicate runs while the spawners' own lists are being walked, so it must not spawn or
  // remove walkers.
  for (const auto& spawner : _spawners)
    for (Walker* walker : spawner->ActiveWalkers())
      if (predicate(*walker)) found.push_back(walker);
  return found;
}

Walker* WalkerSpawnerManager::FindWalker(const std::function<bool(const Walker&)>& predicate) const {
  for (const auto& spawner : _spawners)
    for (Walker* walker : spawner->ActiveWalkers())
      if (predicate(*walker)) return walker;
  return nullptr;
}

std::vector<RoadAgent*> WalkerSpawnerManager::AllActiveRoadAgents() const {
  // A separate vector lets the caller spawn or remove walkers while looping over it, but a pointer
  // in it can outlive its walker.
  std::vector<RoadAgent*> agents;
  for (const auto& spawner : _spawners)
    for (Walker* walker : spawner->ActiveWalkers()) agents.push_back(walker);
  return agents;
}

void WalkerSpawnerManager::OnWalkerAvailable(WalkerType, const app::WalkerProperties& record) {
  // The record alone decides, not the event's walker type. Stopping at the first success keeps one
  // event from adding a walker to several populations.
  for (const auto& spawner : _spawners)
    if (spawner->TrySpawnWalker(record)) return;
}

void WalkerSpawnerManager::OnWalkerUnavailable(WalkerType, const app::WalkerProperties& record) {
  bool any = false;
  // The call stands to the left of || so that it runs for every spawner; with any first, the
  // spawners after the first hit would be skipped.
  for (const auto& spawner : _spawners) any = spawner->DeSpawnWalker(record) || any;
  // The freed places are filled without a refresh, so the rest of the population is not replaced.
  // If nobody left, no pass runs.
  if (any) SpawnRoadAgents(false);
}

}  // namespace fernwake::walkers
