#pragma once
// One population of walkers on an island's roads (a walker type and a task group): it keeps its
// walkers between the limits of its WalkerLimit, spawns walkers of the kinds available on the
// island and removes walkers when the limits fall. It alone owns its walkers. Main thread only.
//
// A pass asked for while one of this spawner's passes runs (a walker that stops on its own spawn
// removes itself and asks for a refill) is remembered and runs once after it, so passes never
// nest. A walker that leaves from inside its own update or removal is kept until it is safe to let
// go of it: the next pass that does not run inside a walker's handlers, or the spawner's end.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/records/walker_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/timing.h"
#include "host/core/event.h"
#include "island/base_island.h"
#include "walkers/agents/road_agent_task_factory.h"
#include "walkers/spawning/walker_limit.h"
#include "walkers/walker.h"

namespace fernwake::walkers {

class RoadAgentManager;
class WalkerManager;

class WalkerSpawner {
 public:
  // Kinds that ask for a preferred spawn try these cells first, in this order.
  static const std::vector<foundation::GridIndex>& PreferredSpawnPositions();

  // Everything outlives the spawner.
  WalkerSpawner(const foundation::Timing& timing, WalkerManager& walkerManager, RoadAgentManager& roadAgentManager,
                island::BaseIsland& island, foundation::WalkerType walkerType,
                foundation::AgentTaskGroupType taskGroup, float refreshRatio);
  ~WalkerSpawner();
  WalkerSpawner(const WalkerSpawner&) = delete;
  WalkerSpawner& operator=(const WalkerSpawner&) = delete;

  // The spawn pass: trims to the hard limit, with `refresh` replaces part of the population, then
  // fills up to the soft limit.
  void SpawnRoadAgents(bool refresh);
  // Spawns one walker of the record, limits aside, when it is of this population.
  bool TrySpawnWalker(const app::WalkerProperties& record);
  // Removes every walker of the record (last to first) when it is of this population; whether any
  // went.
  bool DeSpawnWalker(const app::WalkerProperties& record);

  // In spawn order.
  const std::vector<Walker*>& ActiveWalkers() const { return _activeView; }
  WalkerLimit& WalkerLimits() { return _limit; }
  const WalkerLimit& WalkerLimits() const { return _limit; }
  foundation::WalkerType WalkerType() const { return _walkerType; }
  foundation::AgentTaskGroupType TaskGroup() const { return _taskGroup; }
  // Debug: how many passes ran inside another pass of this spawner (always 0).
  int32_t NestedPassCount() const { return _nestedPasses; }

 private:
  void RunPass(bool refresh);
  bool TrySpawnRoadAgent(const app::WalkerProperties& record);
  // Out of the list and its events, then RemoveAgent; kept until it is safe to destroy.
  void RemoveWalker(size_t position);
  std::unique_ptr<Walker> TakeOut(size_t position);
  void Subscribe(Walker& walker);
  void Unsubscribe(Walker& walker);
  void OnWalkerRemoved(RoadAgent& agent);
  void OnTaskSequenceLooped(RoadAgent& agent);
  void OnLimitChanged() { SpawnRoadAgents(false); }
  host::Event<RoadAgent&>::Handler RemovedHandler() { return {this, &WalkerSpawner::OnWalkerRemoved}; }
  host::Event<RoadAgent&>::Handler LoopedHandler() { return {this, &WalkerSpawner::OnTaskSequenceLooped}; }
  host::Event<>::Handler LimitHandler() { return {this, &WalkerSpawner::OnLimitChanged}; }
  void SyncView();
  size_t IndexOf(const RoadAgent& agent) const;

  const foundation::Timing& _timing;
  WalkerManager& _walkerManager;
  RoadAgentManager& _roadAgentManager;
  island::BaseIsland& _island;
  foundation::WalkerType _walkerType;
  foundation::AgentTaskGroupType _taskGroup;
  float _refreshRatio;
  RoadAgentTaskFactory _taskFactory;
  std::vector<std::unique_ptr<Walker>> _active;
  std::vector<Walker*> _activeView;
  std::vector<std::unique_ptr<Walker>> _retired;
  WalkerLimit _limit;
  bool _passRunning = false;
  bool _passPending = false;
  bool _pendingRefresh = false;
  int32_t _handlerDepth = 0;
  int32_t _nestedPasses = 0;
};

}  // namespace fernwake::walkers
