#pragma once
// Fonts with real metrics: TrueType faces read by FreeType, glyphs loaded unhinted and their
// metrics cached per face and pixel size. The text generator needs advances, ink boxes and line
// metrics; the glyph atlas (one texture every text draws from) gets a glyph's place reserved when
// a text is generated and its bitmap rendered by FreeType only when a frame is drawn, so headless
// runs rasterise nothing.
//
// A font is a regular face and, when there is one, a bold face. The device's installed fonts are
// DejaVu Sans ("DejaVu Sans", with its bold face) and its bold face on its own ("DejaVu Sans
// Bold"), read from the installed font folder. A face file that is missing or does not read logs an
// error; a font without a regular face has no glyphs and texts in it draw nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/render/sprite.h"
#include "host/render/texture.h"

namespace host {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// One glyph at one pixel size, in pixels, x right from the pen and y up from the baseline.
struct GlyphInfo {
  float advance = 0;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;  // the ink box
  bool HasInk() const { return maxX > minX && maxY > minY; }
  // Its place in the glyph atlas once reserved (-1: not yet).
  mutable int atlasSlot = -1;
};

// Line metrics of a face at one pixel size, in pixels; the descender is negative.
struct FaceMetrics {
  float ascender = 0;
  float descender = 0;
  float lineHeight = 0;  // ascender to the next line's ascender
};

namespace detail {
class FontFace;
}

class Font {
 public:
  // Sizes are clamped to this range: a font size from outside (a tag, a server text) never asks
  // the face for an absurd size.
  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 1000;

  // The names of the installed fonts, the first one being the regular font.
  static std::vector<std::string> InstalledFontNames();
  // The installed font of that name, shared by every caller; nullptr (with an error logged) for a
  // name that is not installed. A face file missing from the font folder gives a font without it.
  static std::shared_ptr<Font> CreateInstalled(std::string_view name);
  // The folder the installed faces are read from; tests point it elsewhere. Fonts already made
  // keep their faces.
  static void SetInstalledFontFolder(std::string folder);
  static std::string InstalledFontFolder();

  // A font from face files; an empty bold path means no bold face (bold text uses the regular one).
  static std::shared_ptr<Font> Load(std::string name, const std::string& regularPath,
                                    const std::string& boldPath = {});

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  // Whether the regular face read: a font without it has no glyphs.
  bool HasFace() const { return regular_ != nullptr; }
  bool HasBoldFace() const { return bold_ != nullptr; }
  bool HasCharacter(char32_t codepoint) const;

  // The glyph of a code point at a pixel size (clamped), from the bold face when `bold` and there
  // is one. A code point the face lacks gives the face's missing-glyph box. Answers zero metrics
  // without a face. The reference stays valid while the font lives.
  const GlyphInfo& Glyph(char32_t codepoint, int pixelSize, bool bold) const;
  FaceMetrics Metrics(int pixelSize, bool bold) const;

  // The glyph atlas's width and height in pixels.
  static constexpr int kGlyphAtlasSize = 2048;
  // The texture coordinates of a glyph's ink box in the glyph atlas (`glyph` as Glyph() answered
  // for the same code point, size and boldness), reserving its place on first use. A glyph without
  // ink, or one that no longer fits into the atlas (logged once), answers an empty rectangle and
  // draws nothing.
  TextureCoords GlyphCoords(const GlyphInfo& glyph, char32_t codepoint, int pixelSize, bool bold) const;
  // The glyph atlas with every reserved glyph rendered into it: white, the coverage as alpha.
  static std::shared_ptr<Texture> GlyphAtlas();

 private:
  Font() = default;
  const detail::FontFace* FaceFor(bool bold) const;

  std::string name_;
  std::shared_ptr<detail::FontFace> regular_;
  std::shared_ptr<detail::FontFace> bold_;
};

}  // namespace host
