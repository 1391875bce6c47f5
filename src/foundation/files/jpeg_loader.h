#pragma once
// Turns a JPEG kept as a binary asset into a sprite. On devices with little memory the image is
// decoded at a half or a quarter of each edge by the native decoder, and the sprite's pixels per
// unit shrink by the same factor so that it keeps the world size of the full image.

#include "host/render/bitmap_decoder.h"
#include "host/render/sprite.h"
#include "host/render/texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace fernwake::foundation {

// Device facts the scaling rule reads, asked once per process.
struct JPEGDeviceFacts {
  int graphicsMemorySizeMB = 0;
  int systemMemorySizeMB = 0;
  int maxTextureSize = 0;
};

class JPEGLoader {
 public:
  explicit JPEGLoader(host::SpriteRenderer* spriteRenderer) : _spriteRenderer(spriteRenderer) {}
  // The sprite and texture go at once.
  ~JPEGLoader();
  JPEGLoader(const JPEGLoader&) = delete;
  JPEGLoader& operator=(const JPEGLoader&) = delete;

  void Init(std::span<const uint8_t> asset);

  static void LoadTexture(std::span<const uint8_t> jpegBytes, std::shared_ptr<host::Sprite>& sprite,
                          std::shared_ptr<host::Texture>& texture);

  // 4 below 1024 MB or a largest texture edge below 4096; else 2 below 1501 MB; else 1.
  static int TextureScalingFactor();
  // Graphics plus system memory in MB, asked once and cached.
  static int MemorySize();
  static int MaxTextureSize();

  const std::shared_ptr<host::Sprite>& sprite() const { return _sprite; }
  const std::shared_ptr<host::Texture>& texture() const { return _texture; }

  // Where the device facts and the native decoder come from (the platform layer sets them; by
  // default the system memory of this machine, no graphics memory, a 16384 texture edge, and
  // the libjpeg-turbo decoder). Setting them clears the cached facts.
  static void SetDeviceFactsSource(std::function<JPEGDeviceFacts()> source);
  static void SetNativeDecoder(std::shared_ptr<host::IBitmapDecoder> decoder);
  static void ResetForTesting();

 private:
  host::SpriteRenderer* _spriteRenderer;
  std::shared_ptr<host::Texture> _texture;
  std::shared_ptr<host::Sprite> _sprite;
};

}  // namespace fernwake::foundation
