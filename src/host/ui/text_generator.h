#pragma once
// Lays a string out in a rectangle and builds its glyph quads: four vertices per visible glyph,
// none for white space or for rich-text tags.
//
// - Input is UTF-8; a malformed sequence shows U+FFFD. A code point the face lacks shows the
//   face's missing-glyph box.
// - Rich text (when on) honours exactly <b>, <i>, <color=...> and <size=N> with their closing
//   tags, properly nested (host/ui/rich_text.h). A tag of another name, a bad value, a closing tag
//   without its opening one and an opening tag never closed are drawn as written.
// - Bold uses the font's bold face; italic shears the quads of the same face (its advances stay).
// - Lines break at "\n"; with horizontal wrapping also before a word that would pass the right
//   edge (a word longer than the line breaks between characters). The spaces at a wrap draw
//   nothing and take no room. Vertical truncation keeps only the lines that fit whole in height.
// - Positions are in pixels of the generation (font size and extents times the scale factor),
//   relative to the rectangle's pivot; y grows upward. No kerning. Pixel sizes are kept within
//   Font::kMinPixelSize..kMaxPixelSize, and non-finite extents, spacings and scales fall back to
//   0, 1 and 1.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/math/color.h"
#include "host/math/rect.h"
#include "host/math/text_anchor.h"
#include "host/math/vector.h"
#include "host/ui/font.h"
#include "host/ui/rich_text.h"
#include "host/ui/vertex_buffer.h"

namespace host {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
  std::shared_ptr<Font> font;
  Color color;
  int fontSize = 14;
  float lineSpacing = 1;
  bool richText = true;
  float scaleFactor = 1;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // The rectangle's size (in units; times scaleFactor in the generation) and its pivot.
  Vector2 generationExtents;
  Vector2 pivot{0.5f, 0.5f};
};

struct TextLineInfo {
  size_t startByte = 0;  // where the line's first character starts in the string
  float topY = 0;        // the line's top edge
  float height = 0;      // from its top to the next line's top (before line spacing)
};

class TextGenerator {
 public:
  // Italic quads lean by this much x per y above the baseline.
  static constexpr float kItalicShear = 0.2f;

  // Lays out `text` and builds its quads; false (and nothing built) without a font face.
  bool Populate(std::string_view text, const TextGenerationSettings& settings);

  const std::vector<UiVertex>& verts() const { return verts_; }
  size_t vertexCount() const { return verts_.size(); }
  const std::vector<TextLineInfo>& lines() const { return lines_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  // The box of the laid-out lines (advances and line heights, not ink), in generation pixels.
  Rect rectExtents() const { return extents_; }

  // The width of the longest line with neither wrapping nor truncation, and the height of all
  // lines wrapped to the settings' width without truncation; both in generation pixels. They
  // repopulate this generator.
  float GetPreferredWidth(std::string_view text, TextGenerationSettings settings);
  float GetPreferredHeight(std::string_view text, TextGenerationSettings settings);

 private:
  std::vector<UiVertex> verts_;
  std::vector<TextLineInfo> lines_;
  Rect extents_;

  // Scratch kept between calls so a warm generation allocates nothing.
  struct Item {
    char32_t cp;
    uint32_t byte;
    uint32_t style;
  };
  struct Style {
    int pixelSize;
    bool bold;
    bool italic;
    Color32 color;
  };
  struct Placed {
    float x;
    float advance;
    const GlyphInfo* glyph;
    uint32_t item;
  };
  struct Line {
    size_t first, last;  // placed glyph range
    size_t startByte;
    float width, ascent, height;
  };
  std::vector<Item> items_;
  std::u32string codePoints_;
  std::vector<RichTextTag> tags_;
  std::vector<Style> styles_;
  std::vector<uint32_t> styleStack_;  // the open tags' styles while the rich text is read
  std::vector<Placed> placed_;
  std::vector<Line> lineScratch_;
};

}  // namespace host
