/*
 * Keeps one process-wide record of touches, mouse, back key and keyboard input, which the setters
 * overwrite and the getters read. Nothing clears itself between frames, so the writer has to call
 * each setter again for a one-frame flag or list to end. Mouse presses and releases are worked out
 * in SetMouse against the held buttons it stored last. PrimaryPointer merges touches and mouse
 * into one reading.
 */
#include "host/input/input_state.h"

#include <utility>

namespace host {
namespace {

struct State {
  std::vector<Touch> touches;
  bool mousePresent = false;
  Vector2 mouse;
  bool held[3] = {false, false, false};
  bool down[3] = {false, false, false};
  bool up[3] = {false, false, false};
  bool backKeyDown = false;
  std::vector<KeyboardInput> keyboard;
  bool textInputActive = false;
};

// Built on the first call, so a caller that runs during static initialization still finds it
// ready.
State& S() {
  static State state;
  return state;
}

bool ValidButton(int button) { return button >= 0 && button < 3; }

}  // namespace

const std::vector<Touch>& InputState::touches() { return S().touches; }
void InputState::SetTouches(std::vector<Touch> touches) { S().touches = std::move(touches); }

bool InputState::mousePresent() { return S().mousePresent; }
Vector2 InputState::mousePosition() { return S().mouse; }
bool InputState::GetMouseButton(int b) { return ValidButton(b) && S().held[b]; }
bool InputState::GetMouseButtonDown(int b) { return ValidButton(b) && S().down[b]; }
bool InputState::GetMouseButtonUp(int b) { return ValidButton(b) && S().up[b]; }

void InputState::SetMouse(Vector2 position, bool left, bool right, bool middle) {
  State& s = S();
  s.mousePresent = true;
  s.mouse = position;
  const bool now[3] = {left, right, middle};
  // Both edges compare with the old held value, so it is overwritten last. Two calls in a row with
  // left held give down true, then down false with held still true.
  for (int b = 0; b < 3; ++b) {
    s.down[b] = now[b] && !s.held[b];
    s.up[b] = !now[b] && s.held[b];
    s.held[b] = now[b];
  }
}

PrimaryPointerState InputState::PrimaryPointer() {
  const State& s = S();
  PrimaryPointerState pointer;
  if (!s.touches.empty()) {
    const Touch& first = s.touches.front();
    pointer.position = first.position;
    pointer.pointerId = first.fingerId;
    pointer.pressed = first.phase == TouchPhase::Began;
    pointer.released = first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled;
    pointer.held = !pointer.released;
    return pointer;
  }
  pointer.position = s.mouse;
  // SetMouse turns mousePresent on and ResetForTesting turns it off; until then the buttons read
  // as up.
  if (!s.mousePresent) return pointer;
  pointer.pressed = s.down[0];
  pointer.held = s.held[0];
  pointer.released = s.up[0];
  return pointer;
}

bool InputState::GetBackKeyDown() { return S().backKeyDown; }
void InputState::SetBackKeyDown(bool down) { S().backKeyDown = down; }

const std::vector<KeyboardInput>& InputState::keyboardInput() { return S().keyboard; }
void InputState::SetKeyboardInput(std::vector<KeyboardInput> input) { S().keyboard = std::move(input); }
bool InputState::textInputActive() { return S().textInputActive; }
void InputState::SetTextInputActive(bool active) { S().textInputActive = active; }

void InputState::ResetForTesting() { S() = State{}; }

}  // namespace host
