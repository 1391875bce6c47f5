#pragma once
// Draws frames with OpenGL ES 3.0 into an offscreen framebuffer and reads them back: an EGL context
// on Mesa's surfaceless platform (no window, no display server; on a machine without a GPU Mesa's
// software rasteriser runs the same calls). Nothing starts until the first frame is asked for, so
// headless runs cost nothing. When EGL or GLES cannot start, the reason is logged once and every
// later request answers false: the host stays headless.
//
// The entry point for anything that shows frames (a screenshot, a window):
//   RenderedFrame frame;
//   if (FrameRenderer::Get().RenderCurrentFrame(width, height, frame)) ... frame.rgba ...
// draws the scene as it stands (after the last canvas update) scaled to width × height pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/render/draw_list.h"

namespace host {

class Camera;

// An RGBA image, 4 bytes a pixel, rows from the top.
struct RenderedFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // The pixel at (x, y) counted from the top-left corner.
  const uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

struct FrameStats {
  int drawCalls = 0;
  int batches = 0;
  int items = 0;
  int textureUploads = 0;
  int textureChanges = 0;  // draw calls whose texture differs from the draw call before
};

class FrameRenderer {
 public:
  // The process's renderer (its GL context starts on first use).
  static FrameRenderer& Get();
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Starts the context if it has not tried yet; false (the reason logged once) when it cannot.
  bool Available();
  // Why the context could not start; empty while it could or has not tried.
  const std::string& failure() const { return failure_; }
  // "llvmpipe (…) | OpenGL ES 3.2 Mesa …" once started.
  const std::string& description() const { return description_; }

  // Draws the current scene into a frame of width × height pixels (the screen's pixels scaled to it),
  // after drawing each camera that has a target texture into it.
  bool RenderCurrentFrame(int width, int height, RenderedFrame& out);
  // Draws one camera alone (DrawListBuilder::BuildCamera) into a frame of width × height pixels.
  bool RenderCamera(const Camera& camera, int width, int height, RenderedFrame& out);
  // Draws a built draw list the same way: Submit, then ReadBack.
  bool Render(const DrawList& list, int width, int height, RenderedFrame& out);
  // The two halves of Render, apart so that their costs can be told apart: Submit issues the draw
  // list's draw calls into the offscreen frame of width × height pixels; ReadBack waits for them and
  // copies the frame out (false without a frame submitted).
  bool Submit(const DrawList& list, int width, int height);
  bool ReadBack(RenderedFrame& out);
  const FrameStats& lastStats() const { return stats_; }

 private:
  FrameRenderer();
  struct Gl;
  bool Start();

  std::unique_ptr<Gl> gl_;
  bool tried_ = false;
  std::string failure_;
  std::string description_;
  FrameStats stats_;
  bool submitted_ = false;
  std::vector<uint8_t> readBuffer_;  // the frame bottom row first, as GL reads it
  DrawList list_;
  DrawListBuilder builder_;
  RenderedFrame targetFrame_;  // a camera's picture on its way into its target texture
};

// Writes the current frame as a PNG of the screen's size; false with the reason logged.
bool WriteScreenshot(const std::string& path);

}  // namespace host
