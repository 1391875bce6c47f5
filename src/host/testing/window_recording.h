#pragma once
// Recorded window event lists as text, so that input tests can replay what a person did with a
// mouse and keyboard in the desktop window. One event per line, led by the frame before which it
// arrived; frames count from 0 and only go up; "#" starts a comment; the first line gives the
// window's size:
//
//   size 540 960
//   0 down 270 480          # left button at window pixel (270, 480), from the top-left corner
//   0 down 270 480 ctrl     # ... with Ctrl held: a second, mirrored finger
//   2 move 300 480
//   4 up 300 480
//   6 wheel 1 270 480       # one wheel step away from the user, the cursor at (270, 480)
//   8 back                  # Escape or Backspace
//   9 resize 960 540
//   9 minimise | restore | focus-lost | close

#include <string>
#include <string_view>
#include <vector>

#include "host/window/window_input.h"

namespace host {

struct WindowRecording {
  int width = 0;
  int height = 0;
  // frames[i]: the events that arrived before frame i.
  std::vector<std::vector<WindowEvent>> frames;

  // Empty `error` on success; otherwise it names the line and what is wrong with it.
  static WindowRecording Parse(std::string_view text, std::string& error);
  // Reads and parses a file; a file that cannot be read is an error too.
  static WindowRecording Load(const std::string& path, std::string& error);
};

}  // namespace host
