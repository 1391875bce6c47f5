#pragma once
// The walker populations of one island, in this order: visitors, feeders and maintenance staff,
// all pedestrians. Only pedestrian populations exist, so the car and boat kinds of the balance
// never spawn. Each population's limits follow the island's spawnable road cells (visitors 0.2,
// feeders 0.1, maintenance 0.05 per cell); the visitors' soft limit also waits for the
// first-facility tutorial. The place to find walkers. Main thread only.

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/tutorial/tutorial_intermediary.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/timing.h"
#include "island/base_island.h"
#include "island/ports/island_services.h"
#include "walkers/spawning/walker_limit.h"
#include "walkers/spawning/walker_spawner.h"
#include "walkers/walker_query.h"

namespace fernwake::walkers {

class RoadAgentManager;
class WalkerManager;

class WalkerSpawnerManager final : public island::IIslandWalkerSpawners {
 public:
  static constexpr float DefaultAgentPerRoadRatio = 0.2f;
  static constexpr float RefreshAgentRatio = 0.33f;
  // Of the task group; the default for groups without one.
  static float AgentPerRoadRatio(foundation::AgentTaskGroupType taskGroup);

  // Everything outlives the manager.
  WalkerSpawnerManager(const foundation::Timing& timing, WalkerManager& walkerManager,
                       RoadAgentManager& roadAgentManager, island::BaseIsland& island,
                       app::TutorialIntermediary& tutorialIntermediary);
  ~WalkerSpawnerManager() override;
  WalkerSpawnerManager(const WalkerSpawnerManager&) = delete;
  WalkerSpawnerManager& operator=(const WalkerSpawnerManager&) = delete;

  WalkerSpawner& AddWalkerSpawner(foundation::WalkerType walkerType, foundation::AgentTaskGroupType taskGroup,
                                  std::optional<foundation::TutorialType> tutorialType = std::nullopt);
  // Every spawner's pass, in order.
  void SpawnRoadAgents(bool refresh) override;
  // One line per population: its limits and count (and whether it waits for its tutorial).
  std::string Describe() const override;

  // The active walkers of all spawners (spawner order, then spawn order) that match.
  std::vector<Walker*> FindWalkers(const WalkerQuery& query) const;
  // The same into `found`, emptied first: a caller that keeps the list between searches allocates
  // nothing once it has room.
  void FindWalkers(const WalkerQuery& query, std::vector<Walker*>& found) const;
  std::vector<Walker*> FindWalkers(const std::function<bool(const Walker&)>& predicate) const;
  // The first such walker, or none.
  Walker* FindWalker(const std::function<bool(const Walker&)>& predicate) const;
  // All active walkers as road agents, in the same order (a snapshot).
  std::vector<RoadAgent*> AllActiveRoadAgents() const;

  const std::vector<std::unique_ptr<WalkerSpawner>>& Spawners() const { return _spawners; }

 private:
  void OnWalkerAvailable(foundation::WalkerType walkerType, const app::WalkerProperties& record);
  void OnWalkerUnavailable(foundation::WalkerType walkerType, const app::WalkerProperties& record);

  const foundation::Timing& _timing;
  WalkerManager& _walkerManager;
  RoadAgentManager& _roadAgentManager;
  island::BaseIsland& _island;
  app::TutorialIntermediary& _tutorialIntermediary;
  // The modifiers go after the spawners whose limits hold them.
  std::vector<std::unique_ptr<IAdditiveWalkerLimit>> _additive;
  std::vector<std::unique_ptr<TutorialWalkerLimit>> _tutorialLimits;
  std::vector<std::unique_ptr<WalkerSpawner>> _spawners;
  host::EventSubscription<foundation::WalkerType, const app::WalkerProperties&> _available;
  host::EventSubscription<foundation::WalkerType, const app::WalkerProperties&> _unavailable;
};

}  // namespace fernwake::walkers
