#pragma once
// A texture a camera draws into instead of the screen. It holds pixels only while created: Create
// makes storage of its size (cleared), Release frees it, Resize changes the size (keeping it
// created when it was). Headless, nothing draws into it: it keeps its size and its cleared pixels.
// With a frame renderer, the camera that targets it is drawn into it before every frame, and UI
// raw images show it.

#include "host/render/texture.h"

namespace host {

enum class RenderTextureFormat { ARGB32 };

class RenderTexture final : public Texture {
 public:
  // depth: the bits of the depth buffer (0, 16, 24 or 32; kept for the render stage).
  RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32);

  int depth() const { return depth_; }
  RenderTextureFormat renderFormat() const { return renderFormat_; }
  // Bits of colour per pixel: 32 for ARGB32.
  int colorBits() const { return 32; }

  bool Create();
  void Release();
  bool IsCreated() const { return created_; }
  // A negative size counts as 0.
  void Resize(int width, int height);

  // Replaces the pixels with a frame drawn for it: RGBA rows from the top, as the frame renderer
  // reads them back. A frame of another size is refused (false).
  bool Receive(int width, int height, const std::vector<uint8_t>& rgbaTopDown);

  // Storage of created render textures alive now (for tests: a replaced texture is released).
  static int CreatedCount();

  ~RenderTexture() override;

 private:
  int depth_;
  RenderTextureFormat renderFormat_;
  int requestedWidth_;
  int requestedHeight_;
  bool created_ = false;
};

}  // namespace host
