/*
 * Keeps a texture's pixels in memory and records uploads as counters and a revision number. Pixels
 * live in pixels_ while the texture is readable; Apply can move them to gpuPixels_, and SetPixels
 * or LoadImage makes the texture readable again with new ones. All textures share one per-frame
 * upload record, tied to the host's frame number.
 */
#include "host/render/texture.h"

#include "host/render/image_codec.h"

#include <stdexcept>

#include "host/loop/host.h"

namespace host {

namespace {
struct FrameUploads {
  int64_t frame = -1;
  int count = 0;
};
FrameUploads& Uploads() {
  static FrameUploads uploads;
  return uploads;
}
}  // namespace

int Texture::UploadsThisFrame() {
  const FrameUploads& u = Uploads();
  // The record is reset only by the next upload, so one left from an earlier frame must read as
  // zero.
  return u.frame == Host::Get().clocks().frameCount ? u.count : 0;
}

Texture::Texture(int width, int height, TextureFormat format, bool mipChain)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), format_(format), mipChain_(mipChain) {
  // Sized from the clamped members, not the parameters: a negative width would become a huge
  // size_t.
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

Texture::Texture(int width, int height, std::vector<Color32> pixels, TextureFormat format, bool mipChain)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), format_(format), mipChain_(mipChain) {
  if (pixels.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_))
    throw std::invalid_argument("Texture: pixel count does not match the texture size");
  pixels_ = std::move(pixels);
}

const std::shared_ptr<Texture>& Texture::whiteTexture() {
  // Built once, on the first call; Apply asks the host for its frame number, so the host must be
  // reachable by then.
  static const std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>(4, 4);
    t->SetPixels(std::vector<Color32>(16, Color32{255, 255, 255, 255}));
    t->Apply();
    t->name = "white";
    return t;
  }();
  return white;
}

const std::shared_ptr<Texture>& Texture::missingTexture() {
  static const std::shared_ptr<Texture> checker = [] {
    auto t = std::make_shared<Texture>(8, 8);
    std::vector<Color32> pixels(64);
    // Halving x and y groups the pixels into squares: (1, 1) sums to 0 and is magenta, (2, 0) to 1
    // and is black, (2, 2) to 2 and is magenta again.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        pixels[static_cast<size_t>(y * 8 + x)] = (x / 2 + y / 2) % 2 == 0 ? Color32{255, 0, 255, 255} : Color32{0, 0, 0, 255};
    t->SetPixels(std::move(pixels));
    t->filterMode = FilterMode::Point;
    t->Apply();
    t->name = "missing";
    return t;
  }();
  return checker;
}

void Texture::SetPixels(std::vector<Color32> pixels) {
  if (pixels.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_))
    throw std::invalid_argument("Texture::SetPixels: pixel count does not match the texture size");
  pixels_ = std::move(pixels);
  // A readable texture is drawn from pixels_, so the kept upload has no more use.
  gpuPixels_.clear();
  readable_ = true;
  ++revision_;
}

Color32 Texture::GetPixel(int x, int y) const {
  if (!readable_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color32{};
  // In a texture 4 wide, (1, 2) is index 2 * 4 + 1 = 9.
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::SetPixel(int x, int y, Color32 color) {
  if (!readable_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

void Texture::Apply(bool, bool makeNoLongerReadable) {
  uploaded_ = true;
  ++uploadCount_;
  FrameUploads& u = Uploads();
  const int64_t frame = Host::Get().clocks().frameCount;
  if (u.frame != frame) u = FrameUploads{frame, 0};
  ++u.count;
  // SetPixel leaves the revision alone, so this is what makes its writes visible to the renderer.
  ++revision_;
  // The readable_ test matters on a repeated call: pixels_ is empty by then, and moving it would
  // wipe the pixels kept for drawing.
  if (makeNoLongerReadable && readable_) {
    readable_ = false;
    gpuPixels_ = std::move(pixels_);
    pixels_.clear();
    pixels_.shrink_to_fit();
  }
}

// Decodes into locals and assigns the members only after success, which is what leaves the texture
// intact on failure.
bool Texture::LoadImage(std::span<const uint8_t> data, bool markNonReadable) {
  std::string error;
  const bool png = IsPng(data);
  int width = 0, height = 0;
  std::vector<Color32> pixels;
  if (png) {
    DecodedImage image;
    if (!DecodePng(data, image, error)) return false;
    width = image.width;
    height = image.height;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
      // Flips the image: with height 3, y = 0 reads decoded row 2 and y = 2 reads row 0.
      const uint8_t* row = image.rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;  // bottom row first
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = row + static_cast<size_t>(x) * 4;
        pixels[static_cast<size_t>(y) * width + x] = Color32{p[0], p[1], p[2], p[3]};
      }
    }
  } else if (!DecodeJpegPixels(data, width, height, pixels, error)) {  // no copy of large backgrounds
    return false;
  }
  width_ = width;
  height_ = height;
  format_ = png ? TextureFormat::RGBA32 : TextureFormat::RGB24;
  pixels_ = std::move(pixels);
  gpuPixels_.clear();
  readable_ = true;
  // Must come last: it may move pixels_ away, and does so only while readable_ is set.
  Apply(false, markNonReadable);
  return true;
}

}  // namespace host
