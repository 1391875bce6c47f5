#pragma once
// Anything that walks the island's roads. Its plan is a tree of tasks: a base group generated once
// from its walker kind and run in a loop (it goes on past a failed task), and an optional override
// task that other features set for a while. Leaf tasks borrow the agent's behaviours, one instance
// of each, which move the agent's one AgentPosition. The agent's view calls Update once per frame
// with the speed of its animation state. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "app/records/walker_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/time/timing.h"
#include "host/core/event.h"
#include "island/isometric_grid.h"
#include "walkers/agents/agent_types.h"
#include "walkers/agents/road_cell_check.h"
#include "walkers/fields/distance_field_manager.h"
#include "walkers/paths/agent_position.h"
#include "walkers/paths/roads_grid.h"

namespace fernwake::walkers {

class IAgentBehaviour;
class BaseRoadAgentTask;
class RoadAgentTaskGroup;
class RoadAgentTaskFactory;

class RoadAgent {
 public:
  static constexpr const char* DefaultInteractionLayerName = "GridObjects";

  RoadAgent(const app::WalkerProperties& walkerProperties, const foundation::Timing& timing,
            const RoadsGrid& roadsGrid, const island::IsometricGrid& isometricGrid,
            const DistanceFieldManager& distanceFieldManager, const RoadAgentTaskFactory& taskFactory);
  virtual ~RoadAgent();
  RoadAgent(const RoadAgent&) = delete;
  RoadAgent& operator=(const RoadAgent&) = delete;

  virtual bool ShouldPlayRemoveAnimation() const { return true; }
  virtual bool IsVisible() const { return true; }
  virtual std::string InteractionLayerName() const { return DefaultInteractionLayerName; }
  virtual bool IsClickable() const = 0;
  virtual void Update(float speed);
  virtual void OnClicked() = 0;

  // A random path on a random cell of the list; false (and nothing moves) when the list is empty or
  // the drawn cell has no path for the agent's walker type. Places an agent that had stopped anew.
  bool TryMoveToRandomPath(const std::vector<foundation::GridIndex>& spawnableIndices);
  // Over the spawnable cells of the agent's walker type.
  bool TryMoveToRandomPath();
  // Stops a current override with reset and the base group without (it keeps its place), then sets
  // the new override; none just ends the current one.
  void SetOverrideBehaviour(std::unique_ptr<BaseRoadAgentTask> overrideTask);
  void SetCurrentAnimation(AgentAnimationType agentAnimationType);
  void TriggerAgentEmote(AgentEmoteType emoteType) { AgentEmoteEvent.Raise(emoteType); }
  void FireClickableChangedEvent() { ClickableChangedEvent.Raise(); }
  // OnRemoved, then RemovedEvent.
  void RemoveAgent();

  // The instance registered under exactly the class M.
  template <class M>
  bool TryGetBehaviour(M*& behaviour) const {
    for (const auto& [type, instance] : _behaviours) {
      if (instance != nullptr && type == std::type_index(typeid(M))) {
        behaviour = static_cast<M*>(instance);
        return true;
      }
    }
    behaviour = nullptr;
    return false;
  }
  std::string GetCurrentTaskString() const;

  const app::WalkerProperties& WalkerProperties() const { return _walkerProperties; }
  foundation::WalkerType WalkerType() const { return _walkerProperties.WalkerType(); }
  // Of the last position when the agent keeps none.
  foundation::GridPoint Position() const { return _ownPosition.Position(); }
  float Angle() const { return _ownPosition.Angle(); }
  // None once the plan gave it up.
  const AgentPosition* CurrentPosition() const { return _agentPosition; }
  bool HasOverrideBehaviour() const { return _overrideTask != nullptr; }
  AgentAnimationType CurrentAnimationType() const { return _agentAnimationType; }
  bool HasStopped() const { return _stopped; }
  const RoadAgentTaskGroup& BaseTaskGroup() const { return *_baseTaskGroup; }
  const foundation::Timing& Timing() const { return _timing; }

  host::Event<RoadAgent&> RemovedEvent;
  host::Event<> ClickableChangedEvent;
  host::Event<AgentAnimationType> AgentAnimationChangedEvent;
  host::Event<AgentEmoteType> AgentEmoteEvent;
  host::Event<RoadAgent&> TaskSequenceLoopedEvent;

 protected:
  // The agent can go no further (off the road, or its plan failed); comes once until it is placed
  // anew.
  virtual void OnStopped() = 0;
  virtual void OnRemoved() = 0;
  bool IsOnRoad() const;

 private:
  void Stop();

  const app::WalkerProperties& _walkerProperties;
  const foundation::Timing& _timing;
  const RoadsGrid& _roadsGrid;
  const island::IsometricGrid& _isometricGrid;
  const RoadAgentTaskFactory& _taskFactory;
  RoadCellCheck _roadCheck;
  std::vector<std::unique_ptr<IAgentBehaviour>> _ownedBehaviours;
  std::array<std::pair<std::type_index, IAgentBehaviour*>, 7> _behaviours;
  std::unique_ptr<RoadAgentTaskGroup> _baseTaskGroup;
  std::unique_ptr<BaseRoadAgentTask> _overrideTask;
  // An override replaced while it ran lives until the update is over.
  std::unique_ptr<BaseRoadAgentTask> _retiredOverrideTask;
  AgentPosition _ownPosition;
  AgentPosition* _agentPosition = &_ownPosition;
  AgentAnimationType _agentAnimationType = AgentAnimationType::Idle;
  bool _stopped = false;
};

}  // namespace fernwake::walkers
