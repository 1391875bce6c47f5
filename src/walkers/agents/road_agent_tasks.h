/*
 * Defines how a frame travels through a plan: Update goes down from the agent to one leaf, and a
 * position and a status come back up. A leaf looks its behaviour up in the agent when it starts,
 * sets it up through InitializeBehaviour, and forgets it when the behaviour reports an end or Stop
 * is called. As an agent has one shared instance of each behaviour, its settings must be written
 * at each start, and two leaves must not run the same one at once.
 */
#pragma once
// A road agent's plan: a tree of tasks. Groups run their tasks in order, a fallback task runs its
// second task when its first fails, and each leaf task borrows one of the agent's behaviours,
// starts it with its own parameters and passes the frame's update through it.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "host/math/random.h"
#include "walkers/agents/agent_behaviours.h"
#include "walkers/agents/agent_types.h"
#include "walkers/agents/road_agent.h"

namespace fernwake::walkers {

namespace task_detail {
// The class's own name without its namespaces.
std::string ShortName(const std::type_info& type);
// Uniform in [minimum, maximum].
inline float Between(float minimum, float maximum) { return host::Random::Range(minimum, maximum); }
}  // namespace task_detail

// Status comes in as Update, and a task can leave it so while it has more to do. Finished or
// Failure ends the run; a later Update runs the same object again, which is how a plan loops
// without being rebuilt.
class BaseRoadAgentTask {
 public:
  virtual ~BaseRoadAgentTask() = default;
  virtual std::string ToString() const = 0;
  // The agent reads this right after Update, so it tells the state after any switch of tasks.
  virtual AgentAnimationType CurrentAnimationType() const = 0;
  // The position to keep; none ends the agent's walk.
  virtual AgentPosition* Update(RoadAgent& roadAgent, AgentPosition* agentPosition, float speed,
                                BehaviourStatus& status) = 0;
  virtual void MoveToPath(const RoadAgentPath* path) = 0;
  // With reset, a group or fallback task forgets its place and starts from its first child;
  // without, it resumes at the same child. Leaves let go of their behaviour in both cases.
  virtual void Stop(bool reset) = 0;
};

// Either _activeSubTask is null and the index is -1, or the pointer is the task at that index; a
// change to one must keep the other in step.
class RoadAgentTaskGroup final : public BaseRoadAgentTask {
 public:
  // True lets the group go on to its next task after a failure, as the agent's base plan does;
  // false passes the failure to the caller at once.
  explicit RoadAgentTaskGroup(bool continueOnFailure) : _continueOnFailure(continueOnFailure) {}

  RoadAgentTaskGroup& Add(std::unique_ptr<BaseRoadAgentTask> task);
  // Room for this many more tasks, so that a plan of known size is built in one go.
  void Reserve(size_t more) { _roadAgentTasks.reserve(_roadAgentTasks.size() + more); }
  void Clear();
  void ShuffleTasks();

  std::string ToString() const override;
  AgentAnimationType CurrentAnimationType() const override;
  AgentPosition* Update(RoadAgent& roadAgent, AgentPosition* agentPosition, float speed,
                        BehaviourStatus& status) override;
  void MoveToPath(const RoadAgentPath* path) override;
  void Stop(bool reset) override;

  const std::vector<std::unique_ptr<BaseRoadAgentTask>>& Tasks() const { return _roadAgentTasks; }
  int ActiveSubTaskIndex() const { return _activeSubTaskIndex; }
  bool ContinueOnFailure() const { return _continueOnFailure; }

 private:
  std::vector<std::unique_ptr<BaseRoadAgentTask>> _roadAgentTasks;
  bool _continueOnFailure;
  // Borrowed from _roadAgentTasks. Growing the vector moves only the owning pointers, so Add does
  // not invalidate it.
  BaseRoadAgentTask* _activeSubTask = nullptr;
  int _activeSubTaskIndex = -1;
};

class RoadAgentFallbackTask final : public BaseRoadAgentTask {
 public:
  // Both tasks are expected: the first is called without a check, and FallbackTask dereferences
  // the second.
  RoadAgentFallbackTask(std::unique_ptr<BaseRoadAgentTask> firstTask, std::unique_ptr<BaseRoadAgentTask> fallbackTask)
      : _firstTask(std::move(firstTask)), _fallbackTask(std::move(fallbackTask)) {}

  std::string ToString() const override;
  AgentAnimationType CurrentAnimationType() const override;
  AgentPosition* Update(RoadAgent& roadAgent, AgentPosition* agentPosition, float speed,
                        BehaviourStatus& status) override;
  void MoveToPath(const RoadAgentPath* path) override;
  void Stop(bool reset) override;

  const BaseRoadAgentTask& FirstTask() const { return *_firstTask; }
  const BaseRoadAgentTask& FallbackTask() const { return *_fallbackTask; }
  const BaseRoadAgentTask* CurrentTask() const { return _currentTask; }

 private:
  std::unique_ptr<BaseRoadAgentTask> _firstTask;
  std::unique_ptr<BaseRoadAgentTask> _fallbackTask;
  // One of the two tasks above while a run is going on, otherwise null; the next Update then
  // begins with the first task.
  BaseRoadAgentTask* _currentTask = nullptr;
};

// T must be the exact class the agent registers, as the lookup accepts neither a base nor a
// derived class.
template <class T>
class ExecuteRoadAgentBehaviourTask : public BaseRoadAgentTask {
 public:
  // Tasks that stand still pass 0, so their behaviour is updated with speed 0.
  explicit ExecuteRoadAgentBehaviourTask(float speedModifier) : _speedModifier(speedModifier) {}

  std::string ToString() const override {
    return task_detail::ShortName(typeid(T)) + " (" + (_currentBehaviour != nullptr ? "Active" : "-") + ")";
  }
  AgentPosition* Update(RoadAgent& roadAgent, AgentPosition* agentPosition, float speed,
                        BehaviourStatus& status) override {
    if (_currentBehaviour == nullptr) {
      T* behaviour = nullptr;
      if (!roadAgent.template TryGetBehaviour<T>(behaviour)) {
        status = BehaviourStatus::Failure;
        return agentPosition;
      }
      _currentBehaviour = behaviour;
      InitializeBehaviour(*behaviour, agentPosition);
    }
    // Also runs in the frame that started the behaviour. A speed of 2 with a modifier of 0.95
    // gives 1.9.
    AgentPosition* position = _currentBehaviour->Update(speed * _speedModifier, status);
    // Frees the behaviour for other tasks and makes this one set it up anew in the next loop.
    if (status != BehaviourStatus::Update) _currentBehaviour = nullptr;
    return position;
  }
  void MoveToPath(const RoadAgentPath* path) override {
    if (_currentBehaviour != nullptr) _currentBehaviour->MoveToPath(path);
  }
  // A leaf has no place to keep, so reset makes no difference: a resumed task is set up again,
  // with a newly drawn duration where it has a range.
  void Stop(bool /*reset*/) override { _currentBehaviour = nullptr; }

  float SpeedModifier() const { return _speedModifier; }
  bool IsActive() const { return _currentBehaviour != nullptr; }

 protected:
  // Called once per start, before this task first updates the behaviour. An override applies its
  // settings and then calls StartBehaviour, since the instance may still hold those of another
  // task.
  virtual void InitializeBehaviour(T& behaviour, AgentPosition* agentPosition) = 0;

  float _speedModifier;
  // Owned by the agent; set only while this task is running.
  T* _currentBehaviour = nullptr;
};

class IdleTask final : public ExecuteRoadAgentBehaviourTask<IdleBehaviour> {
 public:
  IdleTask(float minDuration, float maxDuration)
      : ExecuteRoadAgentBehaviourTask(0), _minDuration(minDuration), _maxDuration(maxDuration) {}
  AgentAnimationType CurrentAnimationType() const override { return AgentAnimationType::Idle; }

 protected:
  void InitializeBehaviour(IdleBehaviour& behaviour, AgentPosition* agentPosition) override {
    // Drawn at each start, so the same task can last differently in each loop of the plan: with
    // bounds of 3 and 6, 3.5 once and 5 the next time.
    behaviour.StartBehaviour(task_detail::Between(_minDuration, _maxDuration), agentPosition);
  }

 private:
  float _minDuration, _maxDuration;
};

class WanderTask final : public ExecuteRoadAgentBehaviourTask<WanderBehaviour> {
 public:
  WanderTask(float minDuration, float maxDuration, float speedModifier)
      : ExecuteRoadAgentBehaviourTask(speedModifier), _minDuration(minDuration), _maxDuration(maxDuration) {}
  AgentAnimationType CurrentAnimationType() const override { return AgentAnimationType::Walk; }

 protected:
  // The speed modifier is not handed over here; the base class applies it at each Update.
  void InitializeBehaviour(WanderBehaviour& behaviour, AgentPosition* agentPosition) override {
    behaviour.StartBehaviour(task_detail::Between(_minDuration, _maxDuration), agentPosition);
  }

 private:
  float _minDuration, _maxDuration;
};

class EmoteTask final : public ExecuteRoadAgentBehaviourTask<EmoteBehaviour> {
 public:
  EmoteTask(float duration, AgentEmoteType emoteType)
      : ExecuteRoadAgentBehaviourTask(0), _duration(duration), _emoteType(emoteType) {}
  AgentAnimationType CurrentAnimationType() const override { return AgentAnimationType::Idle; }

 protected:
  void InitializeBehaviour(EmoteBehaviour& behaviour, AgentPosition* agentPosition) override {
    // Written before the start, because another emote task may have left a different type in the
    // shared behaviour.
    behaviour.SetEmoteType(_emoteType);
    behaviour.StartBehaviour(_duration, agentPosition);
  }

 private:
  float _duration;
  AgentEmoteType _emoteType;
};

class LookAtHabitatTask final : public ExecuteRoadAgentBehaviourTask<LookAtHabitatBehaviour> {
 public:
  LookAtHabitatTask(float minDuration, float maxDuration, float emoteChance)
      : ExecuteRoadAgentBehaviourTask(0),
        _minDuration(minDuration),
        _maxDuration(maxDuration),
        _emoteChance(emoteChance) {}
  AgentAnimationType CurrentAnimationType() const override { return AgentAnimationType::Idle; }

 protected:
  void InitializeBehaviour(LookAtHabitatBehaviour& behaviour, AgentPosition* agentPosition) override {
    behaviour.SetEmoteChance(_emoteChance);
    behaviour.StartBehaviour(task_detail::Between(_minDuration, _maxDuration), agentPosition);
  }

 private:
  float _minDuration, _maxDuration, _emoteChance;
};

class LookAtPositionTask final : public ExecuteRoadAgentBehaviourTask<LookAtPositionBehaviour> {
 public:
  // The point is copied, so the task aims at the same place at each start, even if what stood
  // there has moved.
  LookAtPositionTask(float minDuration, float maxDuration, foundation::GridPoint lookAtPosition)
      : ExecuteRoadAgentBehaviourTask(0),
        _minDuration(minDuration),
        _maxDuration(maxDuration),
        _lookAtPosition(lookAtPosition) {}
  AgentAnimationType CurrentAnimationType() const override { return AgentAnimationType::Idle; }

 protected:
  void InitializeBehaviour(LookAtPositionBehaviour& behaviour, AgentPosition* agentPosition) override {
    behaviour.SetLookAtPosition(_lookAtPosition);
    behaviour.StartBehaviour(task_detail::Between(_minDuration, _maxDuration), agentPosition);
  }

 private:
  float _minDuration, _maxDuration;
  foundation::GridPoint _lookAtPosition;
};

// Faces a neighbouring grid object of class G.
template <class G>
class LookAtGridObjectTask final : public ExecuteRoadAgentBehaviourTask<LookAtGridObjectBehaviour> {
 public:
  LookAtGridObjectTask(float minDuration, float maxDuration)
      : ExecuteRoadAgentBehaviourTask(0), _minDuration(minDuration), _maxDuration(maxDuration) {}
  AgentAnimationType CurrentAnimationType() const override { return AgentAnimationType::Idle; }

 protected:
  void InitializeBehaviour(LookAtGridObjectBehaviour& behaviour, AgentPosition* agentPosition) override {
    // Tasks for different classes G share one behaviour, so the target class is set at each start.
    behaviour.template SetTargetType<G>();
    behaviour.StartBehaviour(task_detail::Between(_minDuration, _maxDuration), agentPosition);
  }

 private:
  float _minDuration, _maxDuration;
};

// Walks to a building whose balance record is of class P (and of the base key, when one is given).
template <class P>
class VisitGridObjectTask final : public ExecuteRoadAgentBehaviourTask<NavigateToGridObjectBehaviour> {
 public:
  // Handed to StartBehaviour where the other tasks give their duration: a fixed limit in place of
  // a random range.
  static constexpr float DefaultNavigateTargetTimeLimit = 120;

  VisitGridObjectTask(std::string baseKey, float speedModifier)
      : ExecuteRoadAgentBehaviourTask(speedModifier), _baseKey(std::move(baseKey)) {}
  AgentAnimationType CurrentAnimationType() const override { return AgentAnimationType::Walk; }
  std::string ToString() const override {
    return ExecuteRoadAgentBehaviourTask::ToString() + " -> " + task_detail::ShortName(typeid(P)) + " : " + _baseKey;
  }
  const std::string& BaseKey() const { return _baseKey; }

 protected:
  void InitializeBehaviour(NavigateToGridObjectBehaviour& behaviour, AgentPosition* agentPosition) override {
    behaviour.template SetTargetType<P>();
    // Class and key are both overwritten, so neither is left over from an earlier visit by another
    // task.
    behaviour.SetTargetBaseKey(_baseKey);
    behaviour.StartBehaviour(DefaultNavigateTargetTimeLimit, agentPosition);
  }

 private:
  std::string _baseKey;
};

}  // namespace fernwake::walkers
