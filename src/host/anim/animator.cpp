/*
 * Keeps a controller's states and transitions and plays them for one game object per late frame.
 * OnLateFrame takes at most one transition, then moves the clip time on and raises the events
 * passed on the way. Play, SetController and a taken transition all go through Enter, which resets
 * the time and marks the state as fresh. State behaviours and event receivers run in the middle of
 * this and may call back into the animator, so Enter and FireEvents compare the current state
 * afterwards and give up when it has moved on.
 */
#include "host/anim/animator.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"

namespace host {

// The cast goes through 32 bits because uLong may be wider; a checksum with its top bit set comes
// out as a negative int.
int AnimatorController::StringToHash(std::string_view name) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
  return static_cast<int>(static_cast<uint32_t>(crc));
}

// The returned reference points into the states vector, so it lasts only until the next AddState.
AnimatorState& AnimatorController::AddState(std::string stateName, float length, bool loop,
                                            std::vector<AnimationEvent> events) {
  // The stable sort keeps events of equal time in the order given. Raising negative times to 0
  // afterwards cannot break the sorting.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  for (auto& e : events) e.time = std::max(0.0f, e.time);
  const int hash = StringToHash(stateName);
  states_.push_back({std::move(stateName), hash, std::max(0.0f, length), loop, std::move(events)});
  return states_.back();
}

// Using a trigger here also declares it, so SetTrigger accepts it without an AddTrigger call. The
// state names are not checked; TakeTransition passes over a transition whose target does not
// exist.
void AnimatorController::AddTransition(AnimatorTransition transition) {
  if (!transition.trigger.empty()) triggers_.insert(transition.trigger);
  transitions_.push_back(std::move(transition));
}

// The first match wins, so of two states with the same name or hash the later one is not reached
// by lookup.
const AnimatorState* AnimatorController::FindState(int nameHash) const {
  for (const auto& s : states_)
    if (s.nameHash == nameHash) return &s;
  return nullptr;
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
  for (const auto& s : states_)
    if (s.name == stateName) return &s;
  return nullptr;
}

// A default name that matches no state falls back to the first state; nullptr means there are no
// states.
const AnimatorState* AnimatorController::DefaultState() const {
  if (!defaultState_.empty())
    if (const auto* s = FindState(defaultState_)) return s;
  return states_.empty() ? nullptr : &states_.front();
}

bool AnimationEventReceiver::ReceiveAnimationEvent(const AnimationEvent& event) {
  auto it = handlers_.find(event.functionName);
  if (it == handlers_.end()) return false;
  // Runs a copy, since registering the same name again would replace the function while it is
  // executing.
  auto handler = it->second;  // a handler may register others while it runs
  handler(event);
  return true;
}

void AnimationEventReceiver::RegisterAnimationEvent(std::string functionName, Handler handler) {
  handlers_[std::move(functionName)] = std::move(handler);
}

// Triggers and integers belong to the old controller and are dropped. The new defaults are copied
// in before Enter, so that behaviours told of the entry already read them. The trigger log is
// kept.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  current_ = kNone;
  setTriggers_.clear();
  integers_.clear();
  if (controller_) integers_ = controller_->integers();
  if (controller_)
    if (const auto* s = controller_->DefaultState()) Enter(*s);
}

void Animator::SetTrigger(std::string_view trigger) {
  // Logged before the check, so that calls with an unknown trigger show up in the log too.
  triggerLog_.push_back({Host::Get().clocks().frameCount, std::string(trigger), true});
  if (!controller_ || !controller_->HasTrigger(trigger)) {
    EngineLog::Warning("[Animator] " + gameObject().name + ": parameter '" + std::string(trigger) +
                       "' does not exist");
    return;
  }
  setTriggers_.emplace(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
  triggerLog_.push_back({Host::Get().clocks().frameCount, std::string(trigger), false});
  if (auto it = setTriggers_.find(trigger); it != setTriggers_.end()) setTriggers_.erase(it);
}

void Animator::SetInteger(std::string_view parameter, int value) {
  auto it = integers_.find(parameter);
  if (it == integers_.end()) {
    EngineLog::Warning("[Animator] " + gameObject().name + ": parameter '" + std::string(parameter) +
                       "' does not exist");
    return;
  }
  it->second = value;
}

int Animator::GetInteger(std::string_view parameter) const {
  auto it = integers_.find(parameter);
  if (it == integers_.end()) {
    EngineLog::Warning("[Animator] " + gameObject().name + ": parameter '" + std::string(parameter) +
                       "' does not exist");
    return 0;
  }
  return it->second;
}

// Conditions are joined by "and"; an empty list holds. An unknown parameter counts as 0 without a
// warning, so "Less than 1" holds for it and "Greater than 0" does not.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
  for (const AnimatorCondition& c : transition.conditions) {
    auto it = integers_.find(c.parameter);
    const int value = it == integers_.end() ? 0 : it->second;
    switch (c.mode) {
      case AnimatorCondition::Mode::Greater: if (!(value > c.threshold)) return false; break;
      case AnimatorCondition::Mode::Less: if (!(value < c.threshold)) return false; break;
      case AnimatorCondition::Mode::Equals: if (value != c.threshold) return false; break;
      case AnimatorCondition::Mode::NotEqual: if (value == c.threshold) return false; break;
    }
  }
  return true;
}

void Animator::Play(int stateNameHash) {
  const AnimatorState* state = controller_ ? controller_->FindState(stateNameHash) : nullptr;
  if (!state) {
    EngineLog::Warning("[Animator] " + gameObject().name + ": no state of hash " + std::to_string(stateNameHash));
    return;
  }
  Enter(*state);
}

const AnimatorState* Animator::currentState() const {
  if (!controller_ || current_ >= controller_->states().size()) return nullptr;
  return &controller_->states()[current_];
}

// A looping clip of 2 s that has played for 3 s gives 1.5.
float Animator::normalizedTime() const {
  const AnimatorState* state = currentState();
  if (!state || state->length <= 0) return 0;
  return stateTime_ / state->length;
}

void Animator::Enter(const AnimatorState& state) {
  // The index comes from pointer arithmetic, so the state must be an element of the current
  // controller's own vector, not a copy.
  current_ = static_cast<size_t>(&state - controller_->states().data());
  stateTime_ = 0;
  entered_ = true;
  // The controller is kept alive by this copy while a behaviour swaps it.
  const std::shared_ptr<const AnimatorController> controller = controller_;
  const size_t index = current_;
  for (const auto& behaviour : state.behaviours) {
    if (behaviour) behaviour->OnStateEnter(*this, state);
    if (controller_ != controller || current_ != index) return;  // a behaviour moved the animator on
  }
}

bool Animator::TakeTransition() {
  const AnimatorState* state = currentState();
  for (const auto& t : controller_->transitions()) {
    if (!t.from.empty() && t.from != state->name) continue;
    if (t.trigger.empty()) {
      // At the end of the clip: never from a looping state, nor from any state.
      if (t.from.empty() || state->loop || entered_ || stateTime_ < state->length) continue;
      if (!ConditionsHold(t)) continue;
      if (const auto* target = controller_->FindState(t.to)) {
        Enter(*target);
        return true;
      }
      continue;
    }
    auto trigger = setTriggers_.find(t.trigger);
    if (trigger == setTriggers_.end() || !ConditionsHold(t)) continue;
    const auto* target = controller_->FindState(t.to);
    if (!target) continue;
    // Spent before Enter, so that a behaviour setting the same trigger on entry leaves it set for
    // a later frame. A trigger whose transition is refused stays set.
    setTriggers_.erase(trigger);
    Enter(*target);
    return true;
  }
  return false;
}

// The transition comes first, so the new state is the one that advances in this frame. A clip that
// reaches its end here raises its last events now and can leave by its end transition in the next
// frame at the earliest.
void Animator::OnLateFrame() {
  if (!currentState()) return;
  TakeTransition();
  const AnimatorState* state = currentState();
  const float delta = Host::Get().clocks().deltaTime * speed;
  const float from = stateTime_;
  const bool fresh = entered_;
  entered_ = false;
  float to = from + std::max(0.0f, delta);
  if (!state->loop) to = std::min(to, state->length);
  stateTime_ = to;
  // Events from the start of the clip are due in the first update after entering.
  FireEvents(fresh ? -1.0f : from, to);
}

// For a loop of 2 s with an event at 1.5, a frame from 1.4 to 3.6 covers passes 0 and 1 and raises
// it at 1.5 and at 3.5. kMaxPasses bounds the work of a huge frame; events of the passes beyond it
// are dropped while the clip time still moves on in full.
void Animator::FireEvents(float from, float to) {
  const size_t index = current_;
  const AnimatorState* state = currentState();
  if (state->events.empty() || to <= from) return;
  const float length = state->length;
  const bool loop = state->loop && length > 0;
  // A looping clip raises its events again on every pass; a long frame may span several passes.
  const int64_t first = loop ? static_cast<int64_t>(std::floor(std::max(from, 0.0f) / length)) : 0;
  const int64_t last = loop ? std::min<int64_t>(static_cast<int64_t>(std::floor(to / length)), first + kMaxPasses) : 0;
  for (int64_t pass = first; pass <= last; ++pass) {
    for (const auto& e : state->events) {
      const float t = e.time + static_cast<float>(pass) * length;
      if (t <= from || t > to) continue;
      bool received = false;
      for (auto* b : gameObject().GetAll<Behaviour>())
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(b)) received |= r->ReceiveAnimationEvent(e);
      if (!received)
        EngineLog::Error("[Animator] " + gameObject().name + ": animation event '" + e.functionName +
                         "' has no receiver");
      if (current_ != index || stateTime_ != to) return;  // a receiver moved the animator on
    }
  }
}

}  // namespace host
