#include "host/render/render_texture.h"

#include <cstring>

namespace host {

static_assert(sizeof(Color32) == 4, "a frame's RGBA bytes copy straight into the pixels");

namespace {
int& Created() {
  static int count = 0;
  return count;
}
}  // namespace

int RenderTexture::CreatedCount() { return Created(); }

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(width, height, TextureFormat::RGBA32, WithoutStorage{}),
      depth_(depth),
      renderFormat_(format),
      requestedWidth_(width < 0 ? 0 : width),
      requestedHeight_(height < 0 ? 0 : height) {
  filterMode = FilterMode::Bilinear;
  wrapMode = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() { Release(); }

bool RenderTexture::Create() {
  if (created_) return true;
  Reshape(requestedWidth_, requestedHeight_);
  created_ = true;
  ++Created();
  return true;
}

void RenderTexture::Release() {
  if (!created_) return;
  DropStorage();
  created_ = false;
  --Created();
}

void RenderTexture::Resize(int width, int height) {
  const bool wasCreated = created_;
  Release();
  requestedWidth_ = width < 0 ? 0 : width;
  requestedHeight_ = height < 0 ? 0 : height;
  Reshape(requestedWidth_, requestedHeight_);
  DropStorage();
  if (wasCreated) Create();
}

bool RenderTexture::Receive(int width, int height, const std::vector<uint8_t>& rgbaTopDown) {
  if (!created_ || width != this->width() || height != this->height() ||
      rgbaTopDown.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgbaTopDown.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
    std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(width)], row, static_cast<size_t>(width) * 4);
  }
  SetPixels(std::move(pixels));
  Apply(false, false);
  return true;
}

}  // namespace host
