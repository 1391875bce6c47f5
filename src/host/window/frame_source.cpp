/*
 * Makes a frame source that fills the image with one colour, converted once up front.
 */
#include "host/window/frame_source.h"

namespace host {

FrameSource ClearedFrame(Color color) {
  const Color32 c = static_cast<Color32>(color);
  return [c](int width, int height, std::vector<uint8_t>& rgba) {
    // A zero or negative side gives an empty image.
    const size_t pixels = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    rgba.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
      rgba[4 * i] = c.r;
      rgba[4 * i + 1] = c.g;
      rgba[4 * i + 2] = c.b;
      rgba[4 * i + 3] = c.a;
    }
  };
}

}  // namespace host
