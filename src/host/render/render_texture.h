#pragma once
// A texture a camera draws into instead of the screen. It holds pixels only while created: Create
// makes a texture of its size (cleared to black), Release frees it, Resize changes the size
// (keeping it created when it was). Headless, nothing draws into it: it keeps its size and its
// cleared pixels. With a frame renderer, a camera pointed at it (SetTargetTexture) is drawn into it
// before every frame, and UI raw images show its texture.

#include <memory>
#include <string>
#include <vector>

#include "host/render/texture.h"

namespace host {

class Camera;

enum class RenderTextureFormat { ARGB32 };

class RenderTexture {
 public:
  // depth: the bits of the depth buffer (0, 16, 24 or 32; kept for the render stage).
  RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  std::string name;
  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  // Bits of colour per pixel: 32 for ARGB32.
  int colorBits() const { return 32; }

  bool Create();
  void Release();
  bool IsCreated() const { return texture_ != nullptr; }
  // A negative size counts as 0.
  void Resize(int width, int height);
  // The pixels while created, none while released.
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  // Replaces the pixels with a frame drawn for it: RGBA rows from the top, as the frame renderer
  // reads them back. A frame of another size, or a released texture, refuses it (false).
  bool Receive(int width, int height, const std::vector<uint8_t>& rgbaTopDown);

  // Render textures created and not yet released (for tests: a replaced texture is released).
  static int CreatedCount();

 private:
  int width_;
  int height_;
  int depth_;
  RenderTextureFormat format_;
  std::shared_ptr<Texture> texture_;
};

// Points a camera at a render texture, or back at the screen with none. A camera with a target is
// left out of the screen's frame and drawn into it, with the canvases that draw through it.
void SetTargetTexture(Camera& camera, std::shared_ptr<RenderTexture> target);
// None for a camera that draws on the screen.
std::shared_ptr<RenderTexture> TargetTextureOf(const Camera& camera);

}  // namespace host
