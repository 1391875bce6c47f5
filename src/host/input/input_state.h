#pragma once
// What the player's fingers and mouse do this frame: the touches on the screen (finger id,
// position in screen pixels from the lower-left corner, movement since the last frame and phase),
// the mouse (position and three buttons: held, pressed this frame, released this frame), the
// platform's back key (the escape key of a keyboard), as a key that went down this frame, and what
// the keyboard typed this frame (text, deletes and the submit key, in the order they came).
// Process-wide, as the screen is; the platform backend (or InputScript in tests) writes it before
// each frame and the pointer module reads it during the frame.

#include <string>
#include <vector>

#include "host/math/vector.h"

namespace host {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// One keyboard action: typed text (UTF-8 as the platform delivered it, not checked), the delete
// key, or the submit key (Return, a phone keyboard's Done).
struct KeyboardInput {
  enum class Kind { Text = 0, Backspace = 1, Submit = 2 };
  Kind kind = Kind::Text;
  std::string text;

  bool operator==(const KeyboardInput&) const = default;
};

// The primary pointer as a mouse button reads: the first touch on the screen, or the mouse's
// primary button where no finger is down.
struct PrimaryPointerState {
  // Went down in this frame (it is held too).
  bool pressed = false;
  bool held = false;
  // Came up in this frame (it is no longer held).
  bool released = false;
  // Screen pixels; the mouse's position while no finger is down.
  Vector2 position;
  // The pointer module's id for it: the finger's id, or -1 for the mouse's primary button.
  int pointerId = -1;
};

class InputState {
 public:
  InputState() = delete;

  static const std::vector<Touch>& touches();
  static int touchCount() { return static_cast<int>(touches().size()); }
  static void SetTouches(std::vector<Touch> touches);

  // Whether a mouse is attached (phones have none; tests and the desktop build may).
  static bool mousePresent();
  static Vector2 mousePosition();
  // Button 0 is the primary one, 1 the secondary, 2 the middle one; others read false.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Sets the mouse for the coming frame: its position and which buttons are held. Presses and
  // releases are told apart from the previous call.
  static void SetMouse(Vector2 position, bool left, bool right = false, bool middle = false);
  // The raw state of the primary pointer in this frame, as the platform wrote it, for code that
  // reads the pointer itself rather than through the event system.
  static PrimaryPointerState PrimaryPointer();

  // Whether the back key went down in this frame. The writer sets it for the one frame of the press
  // and clears it for the next.
  static bool GetBackKeyDown();
  static void SetBackKeyDown(bool down);

  // What the keyboard delivered in this frame; the writer sets it for the frame and clears it for
  // the next, as with the back key.
  static const std::vector<KeyboardInput>& keyboardInput();
  static void SetKeyboardInput(std::vector<KeyboardInput> input);
  // Whether a text field has the focus and wants typing (a phone shows its keyboard then; the
  // desktop window turns its text input on and its Backspace and Return keys into typing).
  static bool textInputActive();
  static void SetTextInputActive(bool active);

  static void ResetForTesting();
};

}  // namespace host
