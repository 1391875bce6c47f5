/*
 * Manages the pixels behind a render texture and remembers which camera draws into which one. A
 * non-null texture_ is the sole mark of being created, and the global count moves only when that
 * changes. The camera link lives in a private component on the camera's object, so Camera itself
 * needs no field for it.
 */
#include "host/render/render_texture.h"

#include <cstring>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/render/camera.h"

namespace host {

static_assert(sizeof(Color32) == 4, "a frame's RGBA bytes copy straight into the pixels");

namespace {

int& Created() {
  static int count = 0;
  return count;
}

// Beside a camera: where it draws.
class CameraTargetTexture final : public Behaviour {
 public:
  // Shared ownership: the render texture lives at least as long as a camera points at it.
  std::shared_ptr<RenderTexture> target;
};

}  // namespace

int RenderTexture::CreatedCount() { return Created(); }

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), depth_(depth), format_(format) {}

// Goes through Release so that the count also drops for a texture that was never released by hand.
RenderTexture::~RenderTexture() { Release(); }

bool RenderTexture::Create() {
  // A repeated call keeps the existing pixels and does not count twice.
  if (texture_) return true;
  // Made cleared (black), once: a screen-sized target is millions of pixels.
  auto texture = std::make_shared<Texture>(width_, height_, TextureFormat::RGBA32);
  texture->wrapMode = TextureWrapMode::Clamp;
  texture->name = name;
  texture_ = std::move(texture);
  ++Created();
  return true;
}

void RenderTexture::Release() {
  // Makes a second Release harmless; without it the count would fall below the real number.
  if (!texture_) return;
  texture_ = nullptr;
  --Created();
}

// Replaces the texture even when the size stays the same, so the old picture is lost. Code that
// still holds the old texture() pointer keeps the old pixels and has to fetch the new one.
void RenderTexture::Resize(int width, int height) {
  const bool wasCreated = IsCreated();
  Release();
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  if (wasCreated) Create();
}

bool RenderTexture::Receive(int width, int height, const std::vector<uint8_t>& rgbaTopDown) {
  if (!texture_ || width != width_ || height != height_ ||
      rgbaTopDown.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  // Built apart from the texture and moved in whole once every row is in place.
  std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Flips the rows, as the texture stores the bottom one first: with a height of 3, row 0 is
    // taken from frame row 2.
    const uint8_t* row = rgbaTopDown.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
    std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(width)], row, static_cast<size_t>(width) * 4);
  }
  texture_->SetPixels(std::move(pixels));
  texture_->Apply(false, false);
  return true;
}

void SetTargetTexture(Camera& camera, std::shared_ptr<RenderTexture> target) {
  auto* holder = camera.gameObject().Get<CameraTargetTexture>();
  if (holder == nullptr) {
    // Clearing a camera that never had a target adds no component. One that had keeps its holder
    // with a null target, which TargetTextureOf reports the same way as no holder.
    if (!target) return;
    holder = &camera.gameObject().Add<CameraTargetTexture>();
  }
  holder->target = std::move(target);
}

std::shared_ptr<RenderTexture> TargetTextureOf(const Camera& camera) {
  const auto* holder = camera.gameObject().Get<CameraTargetTexture>();
  return holder != nullptr ? holder->target : nullptr;
}

}  // namespace host
