/*
 * Runs the inner nodes of the task tree: a group or fallback task remembers which child is
 * running, passes calls on to it and turns the child's status into its own. A child's end is
 * reported as Update while another child is due to run, so the caller does not notice the switch.
 * Switching only changes the pointer; the new child first runs at the following Update.
 */
#include "walkers/agents/road_agent_tasks.h"

#include <cxxabi.h>

#include <cstdlib>

#include "foundation/collections/list_operations.h"

namespace fernwake::walkers {

std::string task_detail::ShortName(const std::type_info& type) {
  int error = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &error);
  // The demangler's buffer comes from malloc, so the name is copied before the free. If demangling
  // fails, the raw name is used.
  std::string name = error == 0 && demangled != nullptr ? demangled : type.name();
  std::free(demangled);
  // Drop the namespaces, keeping any template arguments as written.
  const size_t angle = name.find('<');
  // Turns fernwake::walkers::IdleBehaviour into IdleBehaviour. The search runs back from the first
  // angle bracket, so colons within template arguments do not count.
  const size_t colon = name.rfind("::", angle);
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// ---- RoadAgentTaskGroup ----

RoadAgentTaskGroup& RoadAgentTaskGroup::Add(std::unique_ptr<BaseRoadAgentTask> task) {
  // Null is dropped, so that Update can call an entry without a check.
  if (task != nullptr) _roadAgentTasks.push_back(std::move(task));
  return *this;
}

void RoadAgentTaskGroup::Clear() {
  _roadAgentTasks.clear();
  _activeSubTask = nullptr;
  _activeSubTaskIndex = -1;
}

void RoadAgentTaskGroup::ShuffleTasks() {
  BaseRoadAgentTask* active = _activeSubTask;
  foundation::ShuffleNonAlloc(_roadAgentTasks);
  // The active task keeps running wherever it now stands.
  for (size_t i = 0; i < _roadAgentTasks.size(); ++i)
    if (_roadAgentTasks[i].get() == active) _activeSubTaskIndex = static_cast<int>(i);
}

std::string RoadAgentTaskGroup::ToString() const {
  return std::string("Group -> ") + (_activeSubTask != nullptr ? _activeSubTask->ToString() : "Inactive");
}

AgentAnimationType RoadAgentTaskGroup::CurrentAnimationType() const {
  return _activeSubTask != nullptr ? _activeSubTask->CurrentAnimationType() : AgentAnimationType::Idle;
}

AgentPosition* RoadAgentTaskGroup::Update(RoadAgent& roadAgent, AgentPosition* agentPosition, float speed,
                                          BehaviourStatus& status) {
  if (_activeSubTask == nullptr) {
    const int next = _activeSubTaskIndex + 1;
    // An index of -1 makes task 0 the next one; in an empty group that is already past the end,
    // and the null position ends the walk.
    if (next >= static_cast<int>(_roadAgentTasks.size())) {
      status = BehaviourStatus::Failure;
      _activeSubTaskIndex = -1;
      return nullptr;
    }
    _activeSubTaskIndex = next;
    _activeSubTask = _roadAgentTasks[static_cast<size_t>(next)].get();
  }
  AgentPosition* position = _activeSubTask->Update(roadAgent, agentPosition, speed, status);
  // With three tasks, the end of task 0 sets index 1 and reports Update; the end of task 2 sets -1
  // and reports Finished, so the next call starts over at task 0.
  if (status == BehaviourStatus::Finished || (status == BehaviourStatus::Failure && _continueOnFailure)) {
    const int next = _activeSubTaskIndex + 1;
    if (next < static_cast<int>(_roadAgentTasks.size())) {
      _activeSubTaskIndex = next;
      _activeSubTask = _roadAgentTasks[static_cast<size_t>(next)].get();
      status = BehaviourStatus::Update;
    } else {
      _activeSubTaskIndex = -1;
      _activeSubTask = nullptr;
      status = BehaviourStatus::Finished;
    }
  }
  return position;
}

void RoadAgentTaskGroup::MoveToPath(const RoadAgentPath* path) {
  if (_activeSubTask != nullptr) _activeSubTask->MoveToPath(path);
}

void RoadAgentTaskGroup::Stop(bool reset) {
  // The child is stopped in both cases; without reset it stays the active one, and the next Update
  // goes on with it.
  if (_activeSubTask != nullptr) _activeSubTask->Stop(reset);
  if (reset) {
    _activeSubTask = nullptr;
    _activeSubTaskIndex = -1;
  }
}

// ---- RoadAgentFallbackTask ----

std::string RoadAgentFallbackTask::ToString() const {
  return "Fallback -> " + (_currentTask != nullptr ? _currentTask : _firstTask.get())->ToString();
}

AgentAnimationType RoadAgentFallbackTask::CurrentAnimationType() const {
  return _currentTask != nullptr ? _currentTask->CurrentAnimationType() : AgentAnimationType::Idle;
}

AgentPosition* RoadAgentFallbackTask::Update(RoadAgent& roadAgent, AgentPosition* agentPosition, float speed,
                                             BehaviourStatus& status) {
  if (_currentTask == nullptr) _currentTask = _firstTask.get();
  AgentPosition* position = _currentTask->Update(roadAgent, agentPosition, speed, status);
  if (status == BehaviourStatus::Failure) {
    if (_currentTask != _fallbackTask.get()) {
      _currentTask = _fallbackTask.get();
      status = BehaviourStatus::Update;
      // The incoming position is returned because a failed task may give null, which would end the
      // walk before the fallback has run.
      return agentPosition;
    }
    // The fallback failed too: the failure goes to the caller, and a later Update tries the first
    // task again.
    _currentTask = nullptr;
  } else if (status == BehaviourStatus::Finished) {
    _currentTask = nullptr;
  }
  return position;
}

void RoadAgentFallbackTask::MoveToPath(const RoadAgentPath* path) {
  if (_currentTask != nullptr) _currentTask->MoveToPath(path);
}

void RoadAgentFallbackTask::Stop(bool reset) {
  if (_currentTask != nullptr) _currentTask->Stop(reset);
  if (reset) _currentTask = nullptr;
}

}  // namespace fernwake::walkers
