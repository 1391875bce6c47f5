#include "host/render/bitmap_decoder.h"

#include "host/render/image_codec.h"

#include <string>

namespace host {

std::vector<int32_t> BitmapDecoder::getDimensions(std::span<const uint8_t> bytes) {
  int w = 0, h = 0;
  std::string error;
  if (!ReadJpegSize(bytes, w, h, error)) throw BitmapDecoderError("cannot read the JPEG size: " + error);
  return {w, h};
}

std::vector<int32_t> BitmapDecoder::decodeJPEG(std::span<const uint8_t> bytes, int width, int height, int factor) {
  if (factor < 1 || width < 0 || height < 0) throw BitmapDecoderError("invalid JPEG decode size");
  DecodedImage image;
  std::string error;
  // libjpeg scales by powers of two up to 1/8 and rounds the size up; the result is cut to
  // the requested (rounded down) size.
  if (factor > 8 || (factor & (factor - 1)) != 0)
    throw BitmapDecoderError("unsupported JPEG scale factor " + std::to_string(factor));
  if (!DecodeJpeg(bytes, factor, image, error)) throw BitmapDecoderError("cannot decode the JPEG: " + error);
  int outW = width / factor;
  int outH = height / factor;
  if (outW > image.width || outH > image.height) throw BitmapDecoderError("the JPEG is smaller than its stated size");
  std::vector<int32_t> pixels(static_cast<size_t>(outW) * static_cast<size_t>(outH));
  for (int y = 0; y < outH; ++y) {
    const uint8_t* row = image.rgba.data() + static_cast<size_t>(outH - 1 - y) * image.width * 4;
    for (int x = 0; x < outW; ++x) {
      const uint8_t* p = row + static_cast<size_t>(x) * 4;
      pixels[static_cast<size_t>(y) * outW + x] = static_cast<int32_t>(uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
    }
  }
  return pixels;
}

}  // namespace host
