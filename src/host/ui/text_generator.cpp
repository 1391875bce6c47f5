/*
 * Lays a UTF-8 string out as positioned, coloured glyph quads in pixels, relative to the
 * rectangle's pivot with y upwards. Populate decodes the text into items, gives each a style,
 * places glyphs on lines, drops lines that do not fit and then emits vertices. Later steps refer
 * to earlier ones by index: a placed glyph names its item, and an item names its style. The
 * working lists are members reused between calls, so one generator holds the result of its last
 * call only. The preferred size functions run the same layout with limits lifted and read the
 * extents.
 */
#include "host/ui/text_generator.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>

namespace host {
namespace {

constexpr uint32_t kTagStyle = 0xFFFFFFFFu;  // an item that belongs to an honoured tag

// The no-break space counts as white space too, so a line can wrap after it.
bool IsWhite(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x85 || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Control characters other than white space take no room and draw nothing.
bool IsControl(char32_t c) { return (c < 0x20 || (c >= 0x7F && c < 0xA0)) && !IsWhite(c); }

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

int PixelSize(float size, float scale) {
  const float px = std::round(size * scale);
  // The negated test also sends NaN to the minimum, before the cast to int.
  if (!(px >= static_cast<float>(Font::kMinPixelSize))) return Font::kMinPixelSize;
  if (px >= static_cast<float>(Font::kMaxPixelSize)) return Font::kMaxPixelSize;
  return static_cast<int>(px);
}

}  // namespace

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& s) {
  // Cleared before the font check, so a call that fails leaves empty results and zero extents
  // instead of those of the previous text.
  verts_.clear();
  lines_.clear();
  extents_ = {};
  if (!s.font || !s.font->HasFace()) return false;
  const Font& font = *s.font;

  const float scale = std::clamp(Finite(s.scaleFactor, 1), 0.0f, 1000.0f);
  const float spacing = std::clamp(Finite(s.lineSpacing, 1), -100.0f, 100.0f);
  const float width = std::max(0.0f, Finite(s.generationExtents.x, 0) * scale);
  const float height = std::max(0.0f, Finite(s.generationExtents.y, 0) * scale);
  const float pivotX = Finite(s.pivot.x, 0.5f), pivotY = Finite(s.pivot.y, 0.5f);

  // 1. Code points, malformed sequences as U+FFFD.
  items_.clear();
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  // The decoding macro works with 32-bit signed indices, so input beyond that range is cut off.
  const auto length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
  for (int32_t i = 0; i < length;) {
    const auto at = static_cast<uint32_t>(i);
    UChar32 c;
    // The macro advances i past the sequence it read; the start was saved in `at` so that lines
    // can report byte offsets into the text.
    U8_NEXT_OR_FFFD(bytes, i, length, c);
    items_.push_back({static_cast<char32_t>(c), at, 0});
  }

  // 2. Styles: the base one, and one per honoured opening tag.
  styles_.clear();
  const bool baseBold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
  const bool baseItalic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic;
  styles_.push_back({PixelSize(static_cast<float>(s.fontSize), scale), baseBold, baseItalic, static_cast<Color32>(s.color)});
  if (s.richText) {
    codePoints_.clear();
    for (const Item& item : items_) codePoints_.push_back(item.cp);
    FindRichTextTags(codePoints_, tags_);
    const std::vector<RichTextTag>& tags = tags_;
    // Kept between texts, as the other lists are: a list's text refreshed every frame allocates nothing.
    std::vector<uint32_t>& stack = styleStack_;
    // The stack holds indices into styles_. The base style at index 0 is never popped, so a stray
    // closing tag changes nothing.
    stack.assign(1, 0);
    size_t next = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (next < tags.size() && tags[next].begin == i) {
        const RichTextTag& t = tags[next];
        if (t.closing) {
          if (stack.size() > 1) stack.pop_back();
        } else {
          // A copy of the enclosing style, so nested tags add up: italic inside bold gives both.
          // It also stays valid when push_back moves the vector's storage.
          Style st = styles_[stack.back()];
          if (t.kind == RichTextTagKind::Bold) st.bold = true;
          if (t.kind == RichTextTagKind::Italic) st.italic = true;
          if (t.kind == RichTextTagKind::Color) st.color = t.color;
          if (t.kind == RichTextTagKind::Size) st.pixelSize = PixelSize(static_cast<float>(t.size), scale);
          styles_.push_back(st);
          stack.push_back(static_cast<uint32_t>(styles_.size() - 1));
        }
        for (size_t j = t.begin; j < t.end; ++j) items_[j].style = kTagStyle;
        // The loop's own increment then lands on the first item after the tag.
        i = t.end - 1;
        ++next;
        continue;
      }
      items_[i].style = stack.back();
    }
  }

  // 3. Lines: pen positions per line, wrapping before a word that passes the right edge.
  placed_.clear();
  lineScratch_.clear();
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
  const FaceMetrics baseMetrics = font.Metrics(styles_[0].pixelSize, styles_[0].bold);
  Line line{0, 0, 0, 0, 0, 0};
  float pen = 0;
  bool inWord = false;
  bool lineHasWord = false;     // a glyph other than white space is on the line
  size_t breakAt = SIZE_MAX;    // first glyph of the line's last word that follows white space
  auto finishLine = [&](size_t end) {
    line.last = end;
    float w = 0, ascent = 0, lineHeight = 0;
    for (size_t k = line.first; k < end; ++k) {
      const Placed& p = placed_[k];
      const Style& st = styles_[items_[p.item].style];
      const FaceMetrics m = font.Metrics(st.pixelSize, st.bold);
      ascent = std::max(ascent, m.ascender);
      lineHeight = std::max(lineHeight, m.lineHeight);
      // The width ends at the last glyph that is not white space.
      if (!IsWhite(items_[p.item].cp)) w = p.x + p.advance;
    }
    // An empty line, such as one between two newlines, has no glyphs to measure and takes its
    // height from the base style.
    if (end == line.first) {
      ascent = baseMetrics.ascender;
      lineHeight = baseMetrics.lineHeight;
    }
    line.width = w;
    line.ascent = ascent;
    line.height = lineHeight;
    lineScratch_.push_back(line);
  };
  auto startLine = [&](size_t first, size_t startByte) {
    line = Line{first, first, startByte, 0, 0, 0};
    pen = 0;
    lineHasWord = false;
    breakAt = SIZE_MAX;
  };
  for (uint32_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.style == kTagStyle || IsControl(item.cp)) continue;
    if (item.cp == '\n') {
      finishLine(placed_.size());
      // After a newline that ends the text, the new line starts at text.size() and stays as an
      // empty last line.
      startLine(placed_.size(), i + 1 < items_.size() ? items_[i + 1].byte : text.size());
      inWord = false;
      continue;
    }
    const Style& st = styles_[item.style];
    // The glyph's address is kept in placed_ until the quads are built, so it must stay valid
    // while further glyphs are looked up. A tab takes the advance of a space.
    const GlyphInfo& g = font.Glyph(item.cp == '\t' ? U' ' : item.cp, st.pixelSize, st.bold);
    if (IsWhite(item.cp)) {
      inWord = false;
    } else {
      // Leading white space sets no break point, since breaking there would leave a line without a
      // word.
      if (!inWord && lineHasWord) breakAt = placed_.size();
      inWord = true;
      // Width 100, advances of 12, text "aaaa bbbb": the last b would end at 108, so the cut falls
      // at the first b. The three b's already placed move to 0, 12 and 24, the last goes to 36,
      // and the first line's width is 48. White space never causes a wrap.
      if (wrap && lineHasWord && pen + g.advance > width + 1e-3f) {
        // The word moves to a new line when an earlier word is on this one; else it breaks here.
        const size_t cut = breakAt != SIZE_MAX ? breakAt : placed_.size();
        finishLine(cut);
        startLine(cut, cut < placed_.size() ? items_[placed_[cut].item].byte : item.byte);
        for (size_t k = cut; k < placed_.size(); ++k) {
          placed_[k].x = pen;
          pen += placed_[k].advance;
        }
        lineHasWord = cut < placed_.size();
      }
      lineHasWord = true;
    }
    placed_.push_back({pen, g.advance, &g, i});
    pen += g.advance;
  }
  // Runs even when nothing was placed, so empty text still has one line and its height.
  finishLine(placed_.size());

  // 4. Which lines fit, and the block's height.
  size_t kept = lineScratch_.size();
  float blockHeight = 0;
  {
    float top = 0;
    for (size_t k = 0; k < lineScratch_.size(); ++k) {
      const float bottom = top - lineScratch_[k].height;
      // Lines are kept or dropped whole. With height 40 and three lines of 18, the bottoms are at
      // 18, 36 and 54, so two lines stay and the block is 36 high.
      if (s.verticalOverflow == VerticalWrapMode::Truncate && -bottom > height + 1e-3f) {
        kept = k;
        break;
      }
      blockHeight = std::max(blockHeight, -bottom);
      // Spacing scales the step to the next line but not the line's own height, so the last line
      // adds no extra gap.
      top -= lineScratch_[k].height * spacing;
    }
  }
  lineScratch_.resize(kept);

  // 5. Placement in the rectangle, then the quads.
  const int anchor = static_cast<int>(s.textAnchor);
  // The anchor is read as a cell in rows of three: 0 gives 0 and 0, 4 gives 0.5 and 0.5, and 8
  // gives 1 and 1.
  const float alignX = static_cast<float>(anchor % 3) * 0.5f;
  const float alignY = static_cast<float>(anchor / 3) * 0.5f;
  const float left = -pivotX * width;
  const float top = (1 - pivotY) * height;
  // A block taller than the rectangle makes the difference negative, so a centred one sticks out
  // equally above and below.
  const float blockTop = top - (height - blockHeight) * alignY;
  float maxWidth = 0, minX = 0;
  bool any = false;
  float lineTop = blockTop;
  for (const Line& l : lineScratch_) {
    const float x0 = left + (width - l.width) * alignX;
    const float baseline = lineTop - l.ascent;
    lines_.push_back({l.startByte, lineTop, l.height});
    minX = any ? std::min(minX, x0) : x0;
    maxWidth = std::max(maxWidth, l.width);
    any = true;
    for (size_t k = l.first; k < l.last; ++k) {
      const Placed& p = placed_[k];
      const Item& item = items_[p.item];
      // Skipped glyphs have already moved the pen, so the vertex count follows the drawn glyphs
      // and not the characters.
      if (IsWhite(item.cp) || !p.glyph->HasInk()) continue;
      const Style& st = styles_[item.style];
      const GlyphInfo& g = *p.glyph;
      const float gx = x0 + p.x;
      const float yTop = baseline + g.maxY, yBottom = baseline + g.minY;
      // The lean is proportional to the distance from the baseline, so points on the baseline stay
      // put and parts below it lean the opposite way.
      const float leanTop = st.italic ? g.maxY * kItalicShear : 0;
      const float leanBottom = st.italic ? g.minY * kItalicShear : 0;
      // The quad's texture coordinates point at the glyph's place in the glyph atlas.
      const TextureCoords uv = font.GlyphCoords(g, item.cp, st.pixelSize, st.bold);
      // Upper left, upper right, lower right, lower left.
      verts_.push_back({{gx + g.minX + leanTop, yTop, 0}, st.color, {uv.uMin, uv.vMax}});
      verts_.push_back({{gx + g.maxX + leanTop, yTop, 0}, st.color, {uv.uMax, uv.vMax}});
      verts_.push_back({{gx + g.maxX + leanBottom, yBottom, 0}, st.color, {uv.uMax, uv.vMin}});
      verts_.push_back({{gx + g.minX + leanBottom, yBottom, 0}, st.color, {uv.uMin, uv.vMin}});
    }
    lineTop -= l.height * spacing;
  }
  // With no line kept, the empty extents still sit at the aligned position.
  if (!any) minX = left + width * alignX;
  extents_ = {minX, blockTop - blockHeight, maxWidth, blockHeight};
  return true;
}

float TextGenerator::GetPreferredWidth(std::string_view text, TextGenerationSettings settings) {
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  // This replaces the generator's vertices and lines as well. Without a usable font the extents
  // stay zero, and so does the result.
  Populate(text, settings);
  return extents_.width;
}

float TextGenerator::GetPreferredHeight(std::string_view text, TextGenerationSettings settings) {
  // Wrapping is left as the caller set it, so the height answers for the width given in
  // generationExtents.
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  Populate(text, settings);
  return extents_.height;
}

}  // namespace host
