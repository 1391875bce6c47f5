/*
 * Turns gestures into sequences of single frames. Touch gestures all end in Frame, which updates
 * the list of fingers on the screen, hands it to InputState and steps the host once; key input
 * sets its state, steps and clears it again. The finger list lives on between calls, so gestures
 * can overlap and a finger keeps its place until it is lifted.
 */
#include "host/testing/input_script.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "host/testing/headless_host.h"

namespace host {

// Holds a reference to fx, which must outlive the script, but copies the delta: a later change of
// fx.frameDelta does not alter the frames Hold counts.
InputScript::InputScript(HeadlessHost& fx) : step_([&fx] { fx.Step(1); }), frameDelta_(fx.frameDelta) {}

void InputScript::Frame(int finger, Vector2 position, TouchPhase phase) { Frame({{finger, position, phase}}); }

void InputScript::Frame(const std::vector<Change>& changes) {
  // Fingers on the screen rest this frame unless changed.
  for (Touch& t : down_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  for (const Change& c : changes) {
    const int finger = c.finger;
    auto it = std::find_if(down_.begin(), down_.end(), [finger](const Touch& t) { return t.fingerId == finger; });
    // A new finger starts at the change's own position, so its delta is zero even when the phase
    // passed is not Began.
    if (it == down_.end()) it = down_.insert(down_.end(), Touch{finger, c.position, {}, TouchPhase::Began});
    const bool began = c.phase == TouchPhase::Began;
    it->deltaPosition = began ? Vector2{} : c.position - it->position;
    it->position = c.position;
    it->phase = c.phase;
  }
  InputState::SetTouches(down_);
  step_();
  // Lifted fingers go only after the step, so that the frame still sees their Ended or Canceled
  // phase once.
  std::erase_if(down_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  // Fingers left on the screen rest through frames the script does not play.
  std::vector<Touch> resting = down_;
  for (Touch& t : resting) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  InputState::SetTouches(std::move(resting));
}

void InputScript::Down(Vector2 position, int finger) { Frame(finger, position, TouchPhase::Began); }

void InputScript::Move(Vector2 position, int finger) { Frame(finger, position, TouchPhase::Moved); }

void InputScript::Up(int finger) {
  auto it = std::find_if(down_.begin(), down_.end(), [finger](const Touch& t) { return t.fingerId == finger; });
  // Lifting a finger that is not down plays no frame.
  if (it == down_.end()) return;
  Frame(finger, it->position, TouchPhase::Ended);
}

void InputScript::Moves(const std::vector<std::pair<int, Vector2>>& fingers) {
  std::vector<Change> changes;
  for (const auto& [finger, position] : fingers) {
    const int id = finger;
    const bool isDown = std::any_of(down_.begin(), down_.end(), [id](const Touch& t) { return t.fingerId == id; });
    changes.push_back({finger, position, isDown ? TouchPhase::Moved : TouchPhase::Began});
  }
  Frame(changes);
}

void InputScript::Pinch(Vector2 centre, float fromDistance, float toDistance, int steps, int firstFinger) {
  steps = std::max(steps, 1);
  const int second = firstFinger + 1;
  const auto at = [centre](float distance, float side) { return Vector2{centre.x + side * distance / 2, centre.y}; };
  // With centre x 540, distances 200 to 400 and 10 steps, the fingers start at 440 and 640 and
  // stand at 430 and 650 after the first move. The gesture takes 13 frames: one down, ten moves,
  // two lifts.
  Frame({{firstFinger, at(fromDistance, -1), TouchPhase::Began}, {second, at(fromDistance, 1), TouchPhase::Began}});
  for (int i = 1; i <= steps; ++i) {
    const float d = LerpUnclamped(fromDistance, toDistance, static_cast<float>(i) / static_cast<float>(steps));
    Frame({{firstFinger, at(d, -1), TouchPhase::Moved}, {second, at(d, 1), TouchPhase::Moved}});
  }
  Up(firstFinger);
  Up(second);
}

void InputScript::Back() {
  InputState::SetBackKeyDown(true);
  step_();
  // Cleared right after the step, or the next frame would see a second press.
  InputState::SetBackKeyDown(false);
}

void InputScript::KeyboardFrame(KeyboardInput key) {
  InputState::SetKeyboardInput({std::move(key)});
  step_();
  InputState::SetKeyboardInput({});
}

void InputScript::Type(std::string_view text) { KeyboardFrame({KeyboardInput::Kind::Text, std::string(text)}); }
void InputScript::Backspace() { KeyboardFrame({KeyboardInput::Kind::Backspace, {}}); }
void InputScript::Submit() { KeyboardFrame({KeyboardInput::Kind::Submit, {}}); }

void InputScript::Tap(Vector2 position, int finger) {
  Down(position, finger);
  Up(finger);
}

void InputScript::Hold(Vector2 position, double seconds, int finger) {
  Down(position, finger);
  // The small subtraction absorbs float rounding: 0.5 s at a delta of 0.02f divides to about
  // 25.0000006, which must give 25 resting frames, not 26.
  const double frames = std::ceil(seconds / static_cast<double>(frameDelta_) - 1e-6);
  for (int i = 0; i < static_cast<int>(frames); ++i) Frame(finger, position, TouchPhase::Stationary);
  Up(finger);
}

void InputScript::Drag(Vector2 from, Vector2 to, int steps, int finger) {
  steps = std::max(steps, 1);
  Down(from, finger);
  // Starts at 1 because Down has played the starting point; the last step has a fraction of 1 and
  // lands on the end.
  for (int i = 1; i <= steps; ++i) Move(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps)), finger);
  Up(finger);
}

}  // namespace host
