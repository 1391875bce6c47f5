/*
 * Drives one walker frame by frame: the constructor registers the agent's behaviours and has the
 * factory fill the base plan, then each Update hands the agent's position to the override task if
 * there is one, otherwise to the base group. The task returns the position to keep and a status,
 * from which the agent loops the plan, drops the override or stops. Both task trees borrow the
 * same behaviours, so the base group must let go of its own before an override starts. A null
 * position or a stop silences updates until TryMoveToRandomPath places the agent again.
 */
#include "walkers/agents/road_agent.h"

#include <stdexcept>

#include "foundation/collections/list_queries.h"
#include "host/core/log.h"
#include "island/ports/island_tiles.h"
#include "walkers/agents/agent_behaviours.h"
#include "walkers/agents/road_agent_task_factory.h"
#include "walkers/agents/road_agent_tasks.h"

namespace fernwake::walkers {

namespace {

// The key is the static class B, because TryGetBehaviour compares for the exact class and then
// downcasts. The raw pointer is taken before the move empties behaviour and stays valid as long as
// owned keeps the object.
template <class B>
std::pair<std::type_index, IAgentBehaviour*> Register(std::vector<std::unique_ptr<IAgentBehaviour>>& owned,
                                                      std::unique_ptr<B> behaviour) {
  IAgentBehaviour* instance = behaviour.get();
  owned.push_back(std::move(behaviour));
  return {std::type_index(typeid(B)), instance};
}

}  // namespace

RoadAgent::RoadAgent(const app::WalkerProperties& walkerProperties, const foundation::Timing& timing,
                     const RoadsGrid& roadsGrid, const island::IsometricGrid& isometricGrid,
                     const DistanceFieldManager& distanceFieldManager, const RoadAgentTaskFactory& taskFactory)
    : _walkerProperties(walkerProperties),
      _timing(timing),
      _roadsGrid(roadsGrid),
      _isometricGrid(isometricGrid),
      _taskFactory(taskFactory),
      _behaviours{{{typeid(void), nullptr}, {typeid(void), nullptr}, {typeid(void), nullptr}, {typeid(void), nullptr},
                   {typeid(void), nullptr}, {typeid(void), nullptr}, {typeid(void), nullptr}}},
      _baseTaskGroup(std::make_unique<RoadAgentTaskGroup>(true)) {
  const foundation::WalkerType walkerType = walkerProperties.WalkerType();
  _ownedBehaviours.reserve(_behaviours.size());
  // type_index has no default constructor, hence the void and null placeholders above. The
  // registrations must fill exactly the array's seven slots; k is not checked, so one more would
  // write past the end.
  size_t k = 0;
  _behaviours[k++] = Register(_ownedBehaviours, std::make_unique<IdleBehaviour>(roadsGrid, timing, walkerType));
  _behaviours[k++] = Register(_ownedBehaviours,
                              std::make_unique<WanderBehaviour>(roadsGrid, timing, walkerProperties, isometricGrid));
  _behaviours[k++] = Register(_ownedBehaviours, std::make_unique<NavigateToGridObjectBehaviour>(
                                                    roadsGrid, timing, walkerProperties, isometricGrid,
                                                    distanceFieldManager));
  _behaviours[k++] = Register(_ownedBehaviours, std::make_unique<LookAtHabitatBehaviour>(roadsGrid, timing, walkerType,
                                                                                        isometricGrid, *this));
  _behaviours[k++] = Register(_ownedBehaviours,
                              std::make_unique<LookAtGridObjectBehaviour>(roadsGrid, timing, walkerType, isometricGrid));
  _behaviours[k++] = Register(_ownedBehaviours, std::make_unique<LookAtPositionBehaviour>(roadsGrid, timing, walkerType));
  _behaviours[k++] = Register(_ownedBehaviours, std::make_unique<EmoteBehaviour>(roadsGrid, timing, walkerType, *this));
  try {
    _taskFactory.GenerateTaskList(walkerProperties.TaskGroup(), *_baseTaskGroup);
  } catch (const std::out_of_range&) {
    // A kind no plan exists for walks nowhere: with an empty plan it stops at its first update.
    host::EngineLog::Error("[RoadAgent] Walker \"" + walkerProperties.BaseKey() + "\" has the unknown task group " +
                           std::to_string(static_cast<int>(walkerProperties.TaskGroup())) + "; it gets no plan.");
    // Also drops tasks added before the exception, so no half plan runs.
    _baseTaskGroup->Clear();
  }
}

// Defined where the task and behaviour classes are complete, as the header only declares them. By
// the order of the members, tasks are destroyed before the behaviours they borrow.
RoadAgent::~RoadAgent() = default;

bool RoadAgent::IsOnRoad() const {
  if (_agentPosition == nullptr || _agentPosition->Path() == nullptr) return false;
  return _roadCheck.HoldsRoad(_isometricGrid, _agentPosition->Path()->TileIndex());
}

void RoadAgent::Stop() {
  // Set before the hook, so that an OnStopped which places the agent anew does not get its cleared
  // flag overwritten.
  _stopped = true;
  OnStopped();
}

void RoadAgent::Update(float speed) {
  // Freed only now, because an override can be replaced from within its own Update, while its code
  // is still running.
  _retiredOverrideTask.reset();
  if (_agentPosition == nullptr || _stopped) return;
  if (!IsOnRoad()) {
    Stop();
    return;
  }
  BehaviourStatus status = BehaviourStatus::Update;
  // An override's failure ends just the override: the agent does not stop, and the base group goes
  // on at the next update.
  if (_overrideTask != nullptr) {
    BaseRoadAgentTask* running = _overrideTask.get();
    _agentPosition = running->Update(*this, _agentPosition, speed, status);
    SetCurrentAnimation(running->CurrentAnimationType());
    // Unless a handler already put another override in its place.
    if (status != BehaviourStatus::Update && _overrideTask.get() == running) _overrideTask.reset();
    return;
  }
  _agentPosition = _baseTaskGroup->Update(*this, _agentPosition, speed, status);
  // After its last task the group has no active task, so this sets Idle until the next update
  // starts the plan again.
  SetCurrentAnimation(_baseTaskGroup->CurrentAnimationType());
  if (status == BehaviourStatus::Finished) {
    TaskSequenceLoopedEvent.Raise(*this);
  } else if (status == BehaviourStatus::Failure) {
    // The base group goes on past failed tasks, so it reports Failure only when the plan is empty.
    Stop();
  }
}

bool RoadAgent::TryMoveToRandomPath(const std::vector<foundation::GridIndex>& spawnableIndices) {
  if (spawnableIndices.empty()) return false;
  const foundation::GridIndex cell = foundation::PickRandom(spawnableIndices);
  const RoadsGrid::Paths& paths = _roadsGrid.GetPathsAtIndex(cell, WalkerType());
  if (paths.empty()) return false;
  const RoadAgentPath* path = foundation::PickRandom(paths);
  if (path == nullptr) return false;
  // The plan may have left the pointer null, so it is set back to the agent's own position before
  // use.
  _agentPosition = &_ownPosition;
  _stopped = false;
  _agentPosition->UpdatePath(path);
  _baseTaskGroup->MoveToPath(path);
  return true;
}

bool RoadAgent::TryMoveToRandomPath() { return TryMoveToRandomPath(_roadsGrid.GetSpawnableIndices(WalkerType())); }

void RoadAgent::SetOverrideBehaviour(std::unique_ptr<BaseRoadAgentTask> overrideTask) {
  if (_overrideTask != nullptr) {
    _overrideTask->Stop(true);
    _retiredOverrideTask = std::move(_overrideTask);
  }
  // Without reset the group keeps its place: stopped at index 2, it resumes at index 2 once the
  // override is gone, though the leaf task there is set up afresh.
  _baseTaskGroup->Stop(false);
  _overrideTask = std::move(overrideTask);
}

void RoadAgent::SetCurrentAnimation(AgentAnimationType agentAnimationType) {
  if (agentAnimationType == _agentAnimationType) return;
  _agentAnimationType = agentAnimationType;
  AgentAnimationChangedEvent.Raise(agentAnimationType);
}

void RoadAgent::RemoveAgent() {
  OnRemoved();
  RemovedEvent.Raise(*this);
}

std::string RoadAgent::GetCurrentTaskString() const {
  return _overrideTask != nullptr ? _overrideTask->ToString() : _baseTaskGroup->ToString();
}

}  // namespace fernwake::walkers
