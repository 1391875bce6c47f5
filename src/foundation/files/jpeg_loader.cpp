/*
 * Decodes JPEG bytes into a texture and wraps it in a sprite, shrinking the image first when the
 * device facts call for it. The scaling factor comes from facts that are cached in one
 * process-wide state, which also holds the replaceable decoder and is guarded by a single mutex. A
 * failed downscale is logged and falls through to the full-size path, so a sprite is created on
 * either route.
 */
#include "foundation/files/jpeg_loader.h"

#include "host/core/log.h"

#include <cxxabi.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <typeinfo>

namespace fernwake::foundation {

namespace {

JPEGDeviceFacts DefaultFacts() {
  JPEGDeviceFacts facts;
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    // Multiplied as long long and clamped below, so a very large memory size cannot wrap to a
    // negative int.
    long long mb = static_cast<long long>(pages) * pageSize / (1024 * 1024);
    facts.systemMemorySizeMB = mb > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(mb);
  }
  facts.maxTextureSize = 16384;
  return facts;
}

// Shared by all loaders. A memorySize or maxTextureSize of -1 means not asked yet, which is why
// the cached values are clamped to 0 or more.
struct State {
  std::mutex mutex;
  std::function<JPEGDeviceFacts()> source = DefaultFacts;
  std::shared_ptr<host::IBitmapDecoder> decoder = std::make_shared<host::BitmapDecoder>();
  int memorySize = -1;
  int maxTextureSize = -1;
};

State& GetState() {
  static State state;
  return state;
}

std::string TypeName(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  // The demangler allocates its result with malloc, so it is released with free, which accepts the
  // null of a failed call.
  std::free(demangled);
  return name;
}

}  // namespace

JPEGLoader::~JPEGLoader() {
  // The renderer is cleared only while it still shows this loader's sprite; one assigned later by
  // other code stays. The renderer is held by raw pointer and must outlive the loader.
  if (_spriteRenderer && _spriteRenderer->sprite == _sprite) _spriteRenderer->sprite.reset();
  _sprite.reset();
  _texture.reset();
}

void JPEGLoader::Init(std::span<const uint8_t> asset) {
  LoadTexture(asset, _sprite, _texture);
  if (_spriteRenderer) _spriteRenderer->sprite = _sprite;
}

int JPEGLoader::MemorySize() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  if (s.memorySize < 0) {
    // The source runs with the mutex held, so it must not call back into methods that take the
    // same lock.
    JPEGDeviceFacts facts = s.source();
    long long sum = static_cast<long long>(facts.graphicsMemorySizeMB) + facts.systemMemorySizeMB;
    s.memorySize = sum < 0 ? 0 : (sum > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(sum));
  }
  return s.memorySize;
}

int JPEGLoader::MaxTextureSize() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  if (s.maxTextureSize < 0) s.maxTextureSize = std::max(0, s.source().maxTextureSize);
  return s.maxTextureSize;
}

int JPEGLoader::TextureScalingFactor() {
  // A device with 3000 MB but a 2048 texture edge still gets 4; one with 1200 MB and an 8192 edge
  // gets 2.
  if (MemorySize() < 1024 || MaxTextureSize() < 4096) return 4;
  if (MemorySize() < 1501) return 2;
  return 1;
}

void JPEGLoader::LoadTexture(std::span<const uint8_t> jpegBytes, std::shared_ptr<host::Sprite>& sprite,
                             std::shared_ptr<host::Texture>& texture) {
  int factor = TextureScalingFactor();
  float pixelsPerUnit = 1.0f;
  texture.reset();
  if (factor >= 2) {
    try {
      std::shared_ptr<host::IBitmapDecoder> decoder;
      {
        State& s = GetState();
        std::lock_guard lock(s.mutex);
        // Taking a shared copy under the lock lets the slow decode run unlocked, and keeps the
        // decoder alive if SetNativeDecoder replaces it meanwhile.
        decoder = s.decoder;
      }
      if (!decoder) throw host::BitmapDecoderError("no native decoder");
      std::vector<int32_t> size = decoder->getDimensions(jpegBytes);
      if (size.size() < 2 || size[0] < 0 || size[1] < 0) throw host::BitmapDecoderError("invalid image dimensions");
      std::vector<int32_t> pixels = decoder->decodeJPEG(jpegBytes, size[0], size[1], factor);
      // Division drops the remainder: 1001 x 750 at factor 4 must come back as 250 x 187, exactly
      // 46750 pixels.
      int w = size[0] / factor;
      int h = size[1] / factor;
      if (pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        throw host::BitmapDecoderError("the decoder answered " + std::to_string(pixels.size()) + " pixels for " +
                                       std::to_string(w) + " x " + std::to_string(h));
      std::vector<host::Color32> colors(pixels.size());
      for (size_t i = 0; i < pixels.size(); ++i) {
        // Red sits in bits 16 to 23, green in 8 to 15, blue in the lowest 8; the top byte is
        // ignored and alpha set opaque. 0xFF336699 becomes 51, 102, 153.
        auto p = static_cast<uint32_t>(pixels[i]);
        colors[i] = host::Color32{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                                  255};
      }
      auto t = std::make_shared<host::Texture>(w, h, std::move(colors), host::TextureFormat::RGB24, false);
      t->wrapMode = host::TextureWrapMode::Clamp;
      t->Apply(false, true);
      texture = std::move(t);
      // At factor 4 a 250 pixel wide texture with 0.25 pixels per unit spans 1000 units, as the
      // 1000 pixel original would at 1.
      pixelsPerUnit = 1.0f / static_cast<float>(factor);
    } catch (const std::exception& e) {
      host::EngineLog::Error("Unable to downscale textures from JPEG because " + std::string(e.what()) + " (" +
                             TypeName(e) + ")");
      pixelsPerUnit = 1.0f;
      texture.reset();
    }
  }
  if (!texture) {
    auto t = std::make_shared<host::Texture>(0, 0, host::TextureFormat::RGB24, false);
    t->wrapMode = host::TextureWrapMode::Clamp;
    if (!t->LoadImage(jpegBytes, true)) host::EngineLog::Error("[JPEGLoader] The image data does not decode as a JPEG");
    texture = std::move(t);
  }
  sprite = host::Sprite::Create(texture,
                                host::Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                                host::Vector2{0, 1}, pixelsPerUnit);
}

void JPEGLoader::SetDeviceFactsSource(std::function<JPEGDeviceFacts()> source) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  // An empty function restores the default facts. The caches are dropped under the same lock, so
  // the next query asks the new source.
  s.source = source ? std::move(source) : std::function<JPEGDeviceFacts()>(DefaultFacts);
  s.memorySize = -1;
  s.maxTextureSize = -1;
}

void JPEGLoader::SetNativeDecoder(std::shared_ptr<host::IBitmapDecoder> decoder) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.decoder = std::move(decoder);
}

void JPEGLoader::ResetForTesting() {
  // Each setter locks the mutex itself; holding it here would deadlock.
  SetDeviceFactsSource(nullptr);
  SetNativeDecoder(std::make_shared<host::BitmapDecoder>());
}

}  // namespace fernwake::foundation
