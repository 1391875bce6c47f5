#pragma once
// Plays touches into the input state frame by frame, stepping the headless host once per frame:
//
//   InputScript input(fx);
//   input.Tap({100, 200});                     // down one frame, up the next
//   input.Hold({100, 200}, 0.5);               // down, resting for half a second, up
//   input.Drag({100, 200}, {300, 200}, 10);    // down, ten moves along the line, up at the end
//   input.Back();                              // the back key goes down for one frame
//
// Positions are screen pixels. After each gesture no finger is on the screen; a finger put down
// with Down rests there through the frames between script calls.

#include <vector>

#include "host/input/input_state.h"
#include "host/math/vector.h"

namespace host {

class HeadlessHost;

class InputScript {
 public:
  explicit InputScript(HeadlessHost& fx) : fx_(fx) {}

  void Tap(Vector2 position, int finger = 0);
  void Hold(Vector2 position, double seconds, int finger = 0);
  // `steps` frames of movement (at least one) from `from` to `to`, then the release at `to`.
  void Drag(Vector2 from, Vector2 to, int steps = 10, int finger = 0);
  // One frame in which the back key went down.
  void Back();

  // Single frames, for sequences the gestures above do not cover.
  void Down(Vector2 position, int finger = 0);
  void Move(Vector2 position, int finger = 0);
  void Up(int finger = 0);

 private:
  void Frame(int finger, Vector2 position, TouchPhase phase);

  HeadlessHost& fx_;
  // Where each finger on the screen was last.
  std::vector<Touch> down_;
};

}  // namespace host
