#pragma once
// Stand-in for the device's native JPEG decoder class "com.corvane.BitmapDecoder", which decodes
// large JPEGs at a reduced size without holding the full image in memory.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace host {

class BitmapDecoderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IBitmapDecoder {
 public:
  virtual ~IBitmapDecoder() = default;
  // [width, height] of the full image.
  virtual std::vector<int32_t> getDimensions(std::span<const uint8_t> bytes) = 0;
  // (width / factor) × (height / factor) pixels, 0xRRGGBB each, in the texture's row order
  // (bottom row first). Throws BitmapDecoderError when the image does not decode.
  virtual std::vector<int32_t> decodeJPEG(std::span<const uint8_t> bytes, int width, int height, int factor) = 0;
};

// Decodes with libjpeg-turbo's scaled decode.
class BitmapDecoder : public IBitmapDecoder {
 public:
  std::vector<int32_t> getDimensions(std::span<const uint8_t> bytes) override;
  std::vector<int32_t> decodeJPEG(std::span<const uint8_t> bytes, int width, int height, int factor) override;
};

}  // namespace host
