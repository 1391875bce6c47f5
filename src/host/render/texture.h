#pragma once
// Textures and sprites as plain data: nothing draws, a later renderer reads them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/math/color.h"

namespace host {

enum class TextureFormat { RGB24, RGBA32 };
enum class TextureWrapMode { Repeat, Clamp };
// How a texture is sampled between its pixels: blended, or the nearest pixel alone.
enum class FilterMode { Point, Bilinear };

class Texture {
 public:
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
  // Made straight from its pixels, ordered as pixels() gives them (the count must be
  // width × height, else std::invalid_argument): a large texture is then written once, not filled
  // first.
  Texture(int width, int height, std::vector<Color32> pixels, TextureFormat format = TextureFormat::RGBA32,
          bool mipChain = false);

  // The one shared 4 × 4 opaque white texture, drawn where nothing else is given. Callers must not
  // change it.
  static const std::shared_ptr<Texture>& whiteTexture();
  // The one shared 8 × 8 checker of magenta and black squares two pixels a side, point sampled,
  // drawn where a texture is missing or a sprite was named but resolved to nothing: no stand-in or
  // real art looks like it. Callers must not change it.
  static const std::shared_ptr<Texture>& missingTexture();

  // The asset's name, shown in log lines.
  std::string name;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool mipChain() const { return mipChain_; }
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  FilterMode filterMode = FilterMode::Bilinear;

  // Pixels row by row from the bottom row up (texture coordinates grow upward), left to right.
  // Empty once the texture was uploaded without keeping a readable copy.
  const std::vector<Color32>& pixels() const { return pixels_; }
  bool isReadable() const { return readable_; }
  // Replaces every pixel; the count must be width × height (else std::invalid_argument).
  void SetPixels(std::vector<Color32> pixels);
  Color32 GetPixel(int x, int y) const;
  // Writes one pixel of the readable copy; the renderer sees it only after the next Apply, so many
  // writes cost one upload. A pixel outside the texture, or a texture no longer readable, is left
  // alone.
  void SetPixel(int x, int y, Color32 color);

  // Uploads the pixels; without a readable copy the pixels are dropped from memory.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  bool uploaded() const { return uploaded_; }
  // How often this texture was uploaded.
  int uploadCount() const { return uploadCount_; }
  // Uploads of every texture during the host's current frame.
  static int UploadsThisFrame();
  // What the renderer draws: the pixels as last uploaded (kept for it when the readable copy was
  // dropped; a readable texture draws its current pixels). Empty for a texture never given any.
  const std::vector<Color32>& drawnPixels() const { return readable_ ? pixels_ : gpuPixels_; }
  // Rises whenever the pixels change, so the renderer uploads a texture again only after a change.
  uint64_t revision() const { return revision_; }

  // Decodes a JPEG or PNG into the texture at full size, taking the image's width and height
  // (JPEG as RGB24, PNG as RGBA32), and uploads it. False, with the texture unchanged, for data
  // that does not decode.
  bool LoadImage(std::span<const uint8_t> data, bool markNonReadable = false);

 private:
  int width_;
  int height_;
  TextureFormat format_;
  bool mipChain_;
  std::vector<Color32> pixels_;
  std::vector<Color32> gpuPixels_;  // the uploaded copy of a texture no longer readable
  bool readable_ = true;
  bool uploaded_ = false;
  int uploadCount_ = 0;
  uint64_t revision_ = 1;
};

}  // namespace host
