#pragma once
// What a desktop window's mouse and keyboard mean to the game, as a phone's fingers and keys: the
// window backend turns its events into WindowEvents, and WindowInput turns those, frame by frame,
// into the touches, the back key and the app's state changes that a phone would give.
//
// - The left button is one finger: press, move and release are its Began, Moved and Ended phases,
//   so taps, holds and drags are judged by the event system's drag threshold as on a phone.
// - With the modifier (Ctrl) held at the press, a second finger follows, mirrored around the press
//   point, so two fingers can be pinched apart or together.
// - A wheel step is a short pinch about the cursor: two fingers put down on either side of it
//   move apart (away from the user: zoom in) or together over a few frames, then lift.
// - Escape or Backspace is the back key, down for one frame per press. While a text field has the
//   focus (InputState::textInputActive), the window's text input is on: typed text, Backspace and
//   Return reach the field as the keyboard's typing, delete and submit (Escape stays the back key).
// - A resize is a new screen size (and orientation), minimising and restoring send the app to the
//   background and bring it back, and closing the window asks for the same shut-down as SIGTERM.
//
// A finger changes phase at most once per frame: a press and a release that arrive in the same
// frame (a quick click) become a Began frame and an Ended frame; moves in one frame merge.
// Positions in events are window pixels from the top-left corner; touches are in screen pixels from
// the bottom-left corner, at the pixel's centre. Pure: nothing here reads or writes the host.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/input/input_state.h"
#include "host/math/vector.h"

namespace host {

enum class WindowEventKind {
  MouseDown,  // the left button went down at (x, y); `modifier`: Ctrl was held
  MouseUp,    // the left button went up at (x, y)
  MouseMove,  // the mouse moved to (x, y)
  Wheel,      // `wheel` steps (positive: away from the user) with the cursor at (x, y)
  BackKey,    // Escape or Backspace went down (not a key repeat)
  Text,       // the keyboard typed `text` (UTF-8) into the focused field
  Backspace,  // the delete key, while a field has the focus (repeats too)
  Submit,     // Return, while a field has the focus
  Resize,     // the window's drawing area is now `width` x `height`
  Minimised,
  Restored,
  FocusLost,  // the window lost the keyboard and mouse: a finger still down is cancelled
  Close,      // the window's close button (or the desktop's quit)
};

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::MouseMove;
  float x = 0;
  float y = 0;
  bool modifier = false;
  float wheel = 0;
  int width = 0;
  int height = 0;
  std::string text = {};

  bool operator==(const WindowEvent&) const = default;
};

// One frame's worth of input for the host.
struct FrameInput {
  std::vector<Touch> touches;
  bool backKeyDown = false;
  // The keyboard's typing, in order.
  std::vector<KeyboardInput> keyboard;
  // The new screen size, when the window was resized before this frame.
  std::optional<Vector2Int> screenSize;
  // Back from the background before this frame runs.
  bool returnToForeground = false;
  // To the background once this frame has run (its touches, cancelled, reach the game first).
  bool enterBackground = false;
  // The window was closed: shut down as on SIGTERM.
  bool close = false;
};

class WindowInput {
 public:
  // Touches while a wheel pinch runs: the fingers start this far either side of the cursor, each
  // step spreads (or closes) them by the step factor, reached in this many frames.
  static constexpr float kPinchHalfDistance = 100;
  static constexpr float kPinchStepFactor = 1.25f;
  static constexpr int kPinchFramesPerStep = 4;
  static constexpr float kPinchMinHalfDistance = 8;

  WindowInput(int width, int height) : width_(width), height_(height) {}

  // Events in the order the window gave them; they are used up by the frames that follow.
  void Push(const WindowEvent& event) { pending_.push_back(event); }
  void Push(const std::vector<WindowEvent>& events);
  // The input of the next frame, taking as many pending events as fit into it.
  FrameInput NextFrame();

  // Whether events are still waiting or a wheel pinch is still under way (a finger held by the
  // button is not: it rests until the button goes up).
  bool Busy() const { return !pending_.empty() || gesture_ == Gesture::Pinch; }
  bool Minimised() const { return minimised_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The screen position (bottom-left origin, pixel centre) of a window position.
  Vector2 ToScreen(float x, float y) const;

 private:
  enum class Gesture { None, Fingers, Pinch };
  struct Finger {
    Touch touch;
    bool changed = false;  // given a new phase this frame
  };

  // Handles the front pending event; false when it must wait for the next frame.
  bool Take(const WindowEvent& e, FrameInput& out);
  bool AnyChanged() const;
  // Whether a finger began or moved this frame (so it cannot also lift or be cancelled in it).
  bool AnyBeganOrMoved() const;
  Finger* Find(int id);
  void SetFinger(int id, Vector2 position, TouchPhase phase);
  void CancelGesture();
  void PlacePinch(TouchPhase phase);

  int width_;
  int height_;
  std::deque<WindowEvent> pending_;
  Gesture gesture_ = Gesture::None;
  std::vector<Finger> fingers_;
  bool mirrored_ = false;
  Vector2 pressPoint_;
  // The wheel pinch: centre, the fingers' current and aimed-at distance from it, frames left.
  Vector2 pinchCentre_;
  float pinchHalf_ = 0;
  float pinchTarget_ = 0;
  int pinchFramesLeft_ = 0;
  bool minimised_ = false;
};

// Maps recorded events to frames: `frames[i]` holds the events that arrived before frame i. Frames
// go on after the recording ends until every event is used and no finger is left down.
std::vector<FrameInput> MapWindowEvents(const std::vector<std::vector<WindowEvent>>& frames, int width, int height);

}  // namespace host
