#include "host/testing/input_script.h"

#include <algorithm>
#include <cmath>

#include "host/testing/headless_host.h"

namespace host {

void InputScript::Frame(int finger, Vector2 position, TouchPhase phase) {
  auto it = std::find_if(down_.begin(), down_.end(), [finger](const Touch& t) { return t.fingerId == finger; });
  if (it == down_.end()) it = down_.insert(down_.end(), Touch{finger, position, {}, phase});
  it->deltaPosition = phase == TouchPhase::Began ? Vector2{} : position - it->position;
  it->position = position;
  it->phase = phase;
  // Other fingers on the screen rest this frame.
  std::vector<Touch> frame = down_;
  for (Touch& t : frame) {
    if (t.fingerId != finger) {
      t.phase = TouchPhase::Stationary;
      t.deltaPosition = {};
    }
  }
  InputState::SetTouches(frame);
  fx_.Step(1);
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) down_.erase(it);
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
  if (it == down_.end()) return;
  Frame(finger, it->position, TouchPhase::Ended);
}

void InputScript::Back() {
  InputState::SetBackKeyDown(true);
  fx_.Step(1);
  InputState::SetBackKeyDown(false);
}

void InputScript::Tap(Vector2 position, int finger) {
  Down(position, finger);
  Up(finger);
}

void InputScript::Hold(Vector2 position, double seconds, int finger) {
  Down(position, finger);
  const double frames = std::ceil(seconds / static_cast<double>(fx_.frameDelta) - 1e-6);
  for (int i = 0; i < static_cast<int>(frames); ++i) Frame(finger, position, TouchPhase::Stationary);
  Up(finger);
}

void InputScript::Drag(Vector2 from, Vector2 to, int steps, int finger) {
  steps = std::max(steps, 1);
  Down(from, finger);
  for (int i = 1; i <= steps; ++i) Move(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps)), finger);
  Up(finger);
}

}  // namespace host
