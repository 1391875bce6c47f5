#pragma once
// Animation as data: a controller lists its states (name, hash, length, loop), the transitions that
// triggers fire and the events each state raises at times of its clip; an Animator plays one
// controller on its object. Nothing moves; the events call methods the object's behaviours
// register by name, which is what the game's code relies on.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.h"

namespace host {

// An event at a time of a state's clip: calls the method of that name with its argument.
struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
};

class Animator;
struct AnimatorState;

// Attached to a state of a controller: told whenever an animator enters that state. One instance
// serves every animator playing the controller, so it keeps no state of its own.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, const AnimatorState& state) = 0;
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;  // by time
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours{};  // told on entry, in order
};

// An integer parameter compared with a threshold.
struct AnimatorCondition {
  enum class Mode { Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::Greater;
  int threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // a state's name; empty for any state
  // The trigger it takes; empty for a transition at the end of the from state's clip.
  std::string trigger;
  std::string to;
  // All must hold for it to be taken.
  std::vector<AnimatorCondition> conditions{};
};

class AnimatorController {
 public:
  // The hash a state's name is addressed by (CRC-32 of the name's bytes, as a signed int).
  static int StringToHash(std::string_view name);

  std::string name;
  // Adds a state, its hash taken from its name; its events are kept sorted by time.
  AnimatorState& AddState(std::string stateName, float length, bool loop = false,
                          std::vector<AnimationEvent> events = {});
  void AddTrigger(std::string trigger) { triggers_.insert(std::move(trigger)); }
  void AddInteger(std::string parameter, int defaultValue = 0) { integers_[std::move(parameter)] = defaultValue; }
  const std::map<std::string, int, std::less<>>& integers() const { return integers_; }
  void AddTransition(AnimatorTransition transition);
  // The state entered at start; the first state added unless set.
  void SetDefaultState(std::string stateName) { defaultState_ = std::move(stateName); }

  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const AnimatorState* FindState(int nameHash) const;
  const AnimatorState* FindState(std::string_view stateName) const;
  const AnimatorState* DefaultState() const;
  bool HasTrigger(std::string_view trigger) const { return triggers_.contains(trigger); }

 private:
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::set<std::string, std::less<>> triggers_;
  std::map<std::string, int, std::less<>> integers_;
  std::string defaultState_;
};

// Mixed into a behaviour whose methods animation events call.
class AnimationEventReceiver {
 public:
  using Handler = std::function<void(const AnimationEvent&)>;
  virtual ~AnimationEventReceiver() = default;
  // False when this receiver registered no method of the event's name.
  bool ReceiveAnimationEvent(const AnimationEvent& event);

 protected:
  void RegisterAnimationEvent(std::string functionName, Handler handler);

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

// Plays a controller on the scaled frame clock, after the frame's behaviours (late phase): a trigger
// set in a frame takes its transition in that frame; a transition without a trigger is taken once
// the from state's clip (not looping) has played to its end. The first transition whose trigger is
// set (or whose clip ended) and whose conditions hold is taken.
class Animator : public Behaviour {
 public:
  struct TriggerCall {
    int64_t frame;
    std::string trigger;
    bool set;  // false: reset
  };

  // Setting a controller enters its default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  float speed = 1.0f;

  // A trigger stays set until a transition takes it or it is reset.
  void SetTrigger(std::string_view trigger);
  void ResetTrigger(std::string_view trigger);
  // An integer parameter of the controller; an unknown name is logged and reads 0.
  void SetInteger(std::string_view parameter, int value);
  int GetInteger(std::string_view parameter) const;
  bool IsTriggerSet(std::string_view trigger) const { return setTriggers_.contains(trigger); }
  // Enters the state from the start of its clip; an unknown hash is logged and changes nothing.
  void Play(int stateNameHash);
  void Play(std::string_view stateName) { Play(AnimatorController::StringToHash(stateName)); }

  // The state playing, or nullptr without a controller.
  const AnimatorState* currentState() const;
  float stateTime() const { return stateTime_; }
  // Elapsed time over the clip's length (0 for a clip without length); past 1 for a looping clip.
  float normalizedTime() const;

  // Every SetTrigger and ResetTrigger call, in order (for tests).
  const std::vector<TriggerCall>& triggerLog() const { return triggerLog_; }

 protected:
  void OnLateFrame() override;

 private:
  void Enter(const AnimatorState& state);
  bool TakeTransition();
  void FireEvents(float from, float to);
  static constexpr int64_t kMaxPasses = 64;

  std::shared_ptr<const AnimatorController> controller_;
  // The current state by index: a pointer into the controller would not survive its growth.
  size_t current_ = kNone;
  static constexpr size_t kNone = static_cast<size_t>(-1);
  float stateTime_ = 0;     // seconds into the current state, loops included
  bool entered_ = false;    // no update since entering: events at time 0 are still due
  bool ConditionsHold(const AnimatorTransition& transition) const;
  std::set<std::string, std::less<>> setTriggers_;
  std::map<std::string, int, std::less<>> integers_;
  std::vector<TriggerCall> triggerLog_;
};

}  // namespace host
