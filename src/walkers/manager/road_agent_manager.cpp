#include "walkers/manager/road_agent_manager.h"

#include <algorithm>

namespace fernwake::walkers {

RoadAgentManager::RoadAgentManager(island::BaseIsland& baseIsland, const RoadsGrid& roadsGrid)
    : _roadsGrid(roadsGrid), _isometricGrid(baseIsland.Grid()) {}

bool RoadAgentManager::TrySpawnRoadAgent(RoadAgent& roadAgent,
                                         const std::vector<foundation::GridIndex>& preferredSpawnPositions) {
  bool placed = false;
  if (roadAgent.WalkerProperties().UsePreferredSpawnPosition())
    placed = roadAgent.TryMoveToRandomPath(preferredSpawnPositions);
  if (!placed) placed = roadAgent.TryMoveToRandomPath();
  if (!placed) return false;
  // An agent placed anew is listed once. Listed exactly while it carries this manager's removal
  // handler (both change together here and in OnRoadAgentRemoved), which asks its own few
  // subscriptions instead of the whole list: a pass that fills a population stays linear.
  if (roadAgent.RemovedEvent.Contains(RemovedHandler())) return true;
  roadAgent.RemovedEvent.Subscribe(RemovedHandler());
  _roadAgents.push_back(&roadAgent);
  RoadAgentSpawnedEvent.Raise(roadAgent);
  return true;
}

void RoadAgentManager::OnRoadAgentRemoved(RoadAgent& roadAgent) {
  // Unsubscribed at once: the agent may be removed (and so raise its event) again.
  roadAgent.RemovedEvent.Unsubscribe(RemovedHandler());
  const auto at = std::find(_roadAgents.begin(), _roadAgents.end(), &roadAgent);
  if (at == _roadAgents.end()) return;
  _roadAgents.erase(at);
  RoadAgentRemovedEvent.Raise(roadAgent);
}

}  // namespace fernwake::walkers
