#pragma once
// Where the desktop window's pictures come from: a function that fills an RGBA image (four bytes a
// pixel, rows from the top) of the window's size with the frame just run. The window does not know
// how frames are drawn; the program chooses the source.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/math/color.h"

namespace host {

// Fills `rgba` (resized by the source to width x height x 4 bytes) with the current frame.
using FrameSource = std::function<void(int width, int height, std::vector<uint8_t>& rgba)>;

// A frame of one colour: what the window shows while nothing draws.
FrameSource ClearedFrame(Color color);

}  // namespace host
