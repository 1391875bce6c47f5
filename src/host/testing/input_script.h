#pragma once
// Plays touches into the input state frame by frame, stepping the headless host once per frame:
//
//   InputScript input(fx);
//   input.Tap({100, 200});                     // down one frame, up the next
//   input.Hold({100, 200}, 0.5);               // down, resting for half a second, up
//   input.Drag({100, 200}, {300, 200}, 10);    // down, ten moves along the line, up at the end
//   input.Back();                              // the back key goes down for one frame
//   input.Type("Rex");                         // the keyboard types into the focused field
//   input.Backspace();  input.Submit();        // its delete key and its Done key, a frame each
//   input.Pinch({540, 960}, 200, 400, 10);     // two fingers put down together, spread, lifted
//
// Two fingers at once: a second finger put down with Down(position, 1) joins one already down;
// Moves moves several in one frame; Up lifts one, so fingers can be lifted one by one.
//
// Positions are screen pixels. After each gesture no finger is on the screen; a finger put down
// with Down rests there through the frames between script calls.
//
// Outside the fixture (the program's scripted runs) it steps frames through the function given.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/input/input_state.h"
#include "host/math/vector.h"

namespace host {

class HeadlessHost;

class InputScript {
 public:
  explicit InputScript(HeadlessHost& fx);
  // `step` runs one frame of `frameDelta` seconds.
  InputScript(std::function<void()> step, float frameDelta) : step_(std::move(step)), frameDelta_(frameDelta) {}

  void Tap(Vector2 position, int finger = 0);
  void Hold(Vector2 position, double seconds, int finger = 0);
  // `steps` frames of movement (at least one) from `from` to `to`, then the release at `to`.
  void Drag(Vector2 from, Vector2 to, int steps = 10, int finger = 0);
  // One frame in which the back key went down.
  void Back();
  // One frame in which the keyboard typed `text` (any bytes, as a platform might deliver them),
  // pressed delete, or pressed submit.
  void Type(std::string_view text);
  void Backspace();
  void Submit();

  // Single frames, for sequences the gestures above do not cover.
  void Down(Vector2 position, int finger = 0);
  void Move(Vector2 position, int finger = 0);
  void Up(int finger = 0);
  // One frame in which each listed finger moves to its position (a finger not yet down is put
  // down there); the others rest.
  void Moves(const std::vector<std::pair<int, Vector2>>& fingers);

  // Fingers `firstFinger` and `firstFinger + 1` put down in one frame, `fromDistance` apart on a
  // horizontal line through `centre` (the first on the left); `steps` frames (at least one) in
  // which both move until they are `toDistance` apart; then the first lifted, then the second.
  void Pinch(Vector2 centre, float fromDistance, float toDistance, int steps = 10, int firstFinger = 0);

 private:
  struct Change {
    int finger;
    Vector2 position;
    TouchPhase phase;
  };
  void Frame(int finger, Vector2 position, TouchPhase phase);
  void Frame(const std::vector<Change>& changes);
  void KeyboardFrame(KeyboardInput key);

  std::function<void()> step_;
  float frameDelta_;
  // Where each finger on the screen was last.
  std::vector<Touch> down_;
};

}  // namespace host
