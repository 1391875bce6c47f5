#pragma once
// The road agents of one island, in the order they were placed. Agents are placed on the roads
// through it and leave it when they are removed (RoadAgent::RemoveAgent), once: a removed agent is
// forgotten, so a second removal is not announced again. Main thread only.
//
// It lists its agents without owning them. Their owners (the walker spawners) keep an agent alive
// while it is listed: they remove it before they let it go, or go before the manager (the island
// builds them after it); the manager touches none of its agents when it goes.

#include <vector>

#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "island/base_island.h"
#include "island/isometric_grid.h"
#include "island/ports/island_services.h"
#include "walkers/agents/road_agent.h"
#include "walkers/paths/roads_grid.h"

namespace fernwake::walkers {

class RoadAgentManager final : public island::IIslandService {
 public:
  // The island and its roads grid outlive the manager.
  RoadAgentManager(island::BaseIsland& baseIsland, const RoadsGrid& roadsGrid);
  RoadAgentManager(const RoadAgentManager&) = delete;
  RoadAgentManager& operator=(const RoadAgentManager&) = delete;

  // Places the agent on a random path: first on one of the preferred cells when its kind asks for
  // them, then (when that was not tried or found no path) on any spawnable cell of its walker type;
  // one drawn cell per attempt. A placed agent is listed and announced; an agent that found no path
  // is not listed, and its caller decides what becomes of it. An agent already listed is placed
  // anew without being listed twice.
  bool TrySpawnRoadAgent(RoadAgent& roadAgent, const std::vector<foundation::GridIndex>& preferredSpawnPositions);
  // The live spawnable cells of the roads grid for the walker type; the walker limits count them.
  const std::vector<foundation::GridIndex>& GetSpawnableIndices(foundation::WalkerType walkerType) const {
    return _roadsGrid.GetSpawnableIndices(walkerType);
  }

  const std::vector<RoadAgent*>& RoadAgents() const { return _roadAgents; }
  const island::IsometricGrid& IsometricGrid() const { return _isometricGrid; }

  // (agent) after it was listed.
  host::Event<RoadAgent&> RoadAgentSpawnedEvent;
  // (agent) after it left the list.
  host::Event<RoadAgent&> RoadAgentRemovedEvent;

 private:
  void OnRoadAgentRemoved(RoadAgent& roadAgent);
  host::Event<RoadAgent&>::Handler RemovedHandler() { return {this, &RoadAgentManager::OnRoadAgentRemoved}; }

  const RoadsGrid& _roadsGrid;
  const island::IsometricGrid& _isometricGrid;
  std::vector<RoadAgent*> _roadAgents;
};

}  // namespace fernwake::walkers
