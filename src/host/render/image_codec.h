#pragma once
// JPEG (libjpeg-turbo) and PNG (libpng) decoding into RGBA rows, top row first as stored; PNG
// encoding of such rows (screenshots).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/math/color.h"

namespace host {

struct DecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  std::vector<uint8_t> rgba;  // 4 bytes a pixel, rows from the top
};

// The size of a JPEG from its header, without decoding; false when it is no JPEG.
bool ReadJpegSize(std::span<const uint8_t> data, int& width, int& height, std::string& error);
// Decodes a JPEG reduced by 1/scaleDenom (1, 2, 4 or 8): the result is ceil(width / scaleDenom)
// wide. False with an error text for data that does not decode.
bool DecodeJpeg(std::span<const uint8_t> data, int scaleDenom, DecodedImage& out, std::string& error);
// Decodes a JPEG at full size straight into texture pixels: rows from the bottom up, every pixel
// opaque, with no image in between. False with an error text, and `pixels` unchanged, for data
// that does not decode.
bool DecodeJpegPixels(std::span<const uint8_t> data, int& width, int& height, std::vector<Color32>& pixels,
                      std::string& error);
bool DecodePng(std::span<const uint8_t> data, DecodedImage& out, std::string& error);
bool IsPng(std::span<const uint8_t> data);

// Encodes RGBA rows (4 bytes a pixel, rows from the top) as an 8-bit RGBA PNG. False with an
// error text when the size does not match the pixels or libpng fails.
bool EncodePng(int width, int height, std::span<const uint8_t> rgba, std::vector<uint8_t>& out, std::string& error);
// Encodes as above and writes the file (replacing it through a temporary file beside it, so a
// reader never sees half a picture). False with an error text on failure.
bool WritePngFile(const std::string& path, int width, int height, std::span<const uint8_t> rgba, std::string& error);

}  // namespace host
