#include "ui/text/arabic_fixer.h"

#include <unicode/uchar.h>
#include <unicode/ubidi.h>
#include <unicode/unistr.h>
#include <unicode/ushape.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/ui/rich_text.h"

namespace fernwake::ui {

namespace {

struct BidiCloser {
  void operator()(UBiDi* b) const { ubidi_close(b); }
};

// The text without its honoured tags, in UTF-16, each unit with the innermost tag around it.
// Tag 0 stands for none; the others form a tree by `parent`, as the tags nest.
struct StyledText {
  struct Tag {
    uint32_t parent = 0;
    uint32_t depth = 0;
    icu::UnicodeString open, close;  // as written in the text
  };
  std::vector<Tag> tags{Tag{}};
  std::vector<UChar> units;
  std::vector<uint32_t> style;  // one per unit
};

void AppendCodePoint(std::vector<UChar>& out, UChar32 c) {
  if (U16_LENGTH(c) == 1) {
    out.push_back(static_cast<UChar>(c));
  } else {
    out.push_back(U16_LEAD(c));
    out.push_back(U16_TRAIL(c));
  }
}

icu::UnicodeString FromCodePoints(const std::u32string& cps, size_t begin, size_t end) {
  icu::UnicodeString s;
  for (size_t i = begin; i < end; ++i) s.append(static_cast<UChar32>(cps[i]));
  return s;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string cps;
  cps.reserve(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT_OR_FFFD(bytes, i, length, c);
    cps.push_back(static_cast<char32_t>(c));
  }
  return cps;
}

// Splits the text into tags and text the way the text generator reads it.
StyledText Tokenize(std::string_view text, bool richText) {
  const std::u32string cps = DecodeUtf8(text);
  std::vector<host::RichTextTag> tags;
  if (richText) host::FindRichTextTags(cps, tags);
  StyledText styled;
  styled.units.reserve(cps.size());
  styled.style.reserve(cps.size());
  std::vector<uint32_t> open{0};
  size_t next = 0;
  for (size_t i = 0; i < cps.size();) {
    if (next < tags.size() && tags[next].begin == i) {
      const host::RichTextTag& t = tags[next++];
      if (t.closing) {
        // Honoured tags nest properly, so this closes the innermost open one.
        styled.tags[open.back()].close = FromCodePoints(cps, t.begin, t.end);
        open.pop_back();
      } else {
        const uint32_t parent = open.back();
        styled.tags.push_back({parent, styled.tags[parent].depth + 1, FromCodePoints(cps, t.begin, t.end), {}});
        open.push_back(static_cast<uint32_t>(styled.tags.size() - 1));
      }
      i = t.end;
      continue;
    }
    AppendCodePoint(styled.units, static_cast<UChar32>(cps[i]));
    styled.style.resize(styled.units.size(), open.back());
    ++i;
  }
  return styled;
}

bool ShapeRaw(const UChar* in, int32_t length, std::vector<UChar>& out) {
  const uint32_t options = U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL;
  UErrorCode status = U_ZERO_ERROR;
  // Shaping never lengthens the text with these options; the pre-flight tells the exact size.
  const int32_t size = u_shapeArabic(in, length, nullptr, 0, options, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  out.assign(static_cast<size_t>(size) + 1, 0);
  status = U_ZERO_ERROR;
  const int32_t written = u_shapeArabic(in, length, out.data(), static_cast<int32_t>(out.size()), options, &status);
  if (U_FAILURE(status)) return false;
  out.resize(static_cast<size_t>(written));
  return true;
}

bool IsLamAlefLigature(UChar c) { return c >= 0xFEF5 && c <= 0xFEFC; }
bool IsAlef(UChar c) { return c == 0x0622 || c == 0x0623 || c == 0x0625 || c == 0x0627; }

// Shaping keeps one unit per unit except that lam and a following alef (marks between them
// allowed) become one ligature, which takes the lam's place. Answers false when the shaped text
// does not line up so.
bool MapShapedStyles(const StyledText& in, const std::vector<UChar>& shaped, std::vector<uint32_t>& style) {
  style.clear();
  std::vector<bool> merged(in.units.size(), false);
  size_t o = 0;
  for (size_t i = 0; i < in.units.size(); ++i) {
    if (merged[i]) continue;
    if (o >= shaped.size()) return false;
    if (in.units[i] == 0x0644 && IsLamAlefLigature(shaped[o])) {
      size_t j = i + 1;
      while (j < in.units.size() && u_getIntPropertyValue(in.units[j], UCHAR_JOINING_TYPE) == U_JT_TRANSPARENT) ++j;
      if (j >= in.units.size() || !IsAlef(in.units[j])) return false;
      merged[j] = true;
    }
    style.push_back(in.style[i]);
    ++o;
  }
  return o == shaped.size();
}

// Joining forms, in logical order, with the tag of each unit. Letters join across tags; should the
// shaped text not line up with the input, each run of one tag is shaped on its own.
bool Shape(const StyledText& in, std::vector<UChar>& shaped, std::vector<uint32_t>& style) {
  if (!ShapeRaw(in.units.data(), static_cast<int32_t>(in.units.size()), shaped)) return false;
  if (MapShapedStyles(in, shaped, style)) return true;
  shaped.clear();
  style.clear();
  std::vector<UChar> run;
  for (size_t start = 0; start < in.units.size();) {
    size_t end = start;
    while (end < in.units.size() && in.style[end] == in.style[start]) ++end;
    if (!ShapeRaw(in.units.data() + start, static_cast<int32_t>(end - start), run)) return false;
    shaped.insert(shaped.end(), run.begin(), run.end());
    style.resize(shaped.size(), in.style[start]);
    start = end;
  }
  return true;
}

// Visual order of one right-to-left line: runs left to right, a right-to-left run written code
// point by code point from its end with mirrored brackets (as ICU writes a reordered line).
bool ReorderLine(const UChar* logical, const uint32_t* style, int32_t length, std::vector<UChar>& visual,
                 std::vector<uint32_t>& visualStyle) {
  if (length == 0) return true;
  std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_open());
  if (!bidi) return false;
  UErrorCode status = U_ZERO_ERROR;
  ubidi_setPara(bidi.get(), logical, length, UBIDI_RTL, nullptr, &status);
  if (U_FAILURE(status)) return false;
  const int32_t runs = ubidi_countRuns(bidi.get(), &status);
  if (U_FAILURE(status)) return false;
  for (int32_t r = 0; r < runs; ++r) {
    int32_t start = 0, runLength = 0;
    if (ubidi_getVisualRun(bidi.get(), r, &start, &runLength) == UBIDI_LTR) {
      visual.insert(visual.end(), logical + start, logical + start + runLength);
      visualStyle.insert(visualStyle.end(), style + start, style + start + runLength);
      continue;
    }
    for (int32_t i = start + runLength; i > start;) {
      UChar32 c;
      U16_PREV(logical, start, i, c);
      AppendCodePoint(visual, u_charMirror(c));
      visualStyle.resize(visual.size(), style[i]);
    }
  }
  return true;
}

// Lines keep their order (the generator lays them out top to bottom); each is reordered alone.
bool Reorder(const std::vector<UChar>& logical, const std::vector<uint32_t>& style, std::vector<UChar>& visual,
             std::vector<uint32_t>& visualStyle) {
  size_t start = 0;
  for (size_t i = 0; i <= logical.size(); ++i) {
    if (i < logical.size() && logical[i] != u'\n') continue;
    if (!ReorderLine(logical.data() + start, style.data() + start, static_cast<int32_t>(i - start), visual,
                     visualStyle)) {
      return false;
    }
    if (i < logical.size()) {
      visual.push_back(u'\n');
      visualStyle.push_back(style[i]);
    }
    start = i + 1;
  }
  return true;
}

// The visual text with the tags written around each run of units that shares them. A line break
// keeps the tags open: it draws nothing whatever its tags. `emitted` gets the code point index of
// every tag written.
icu::UnicodeString Emit(const StyledText& styled, const std::vector<UChar>& visual,
                        const std::vector<uint32_t>& visualStyle, bool withTags, std::vector<size_t>& emitted) {
  icu::UnicodeString out;
  size_t codePoints = 0;
  auto write = [&](const icu::UnicodeString& s) {
    emitted.push_back(codePoints);
    out.append(s);
    codePoints += static_cast<size_t>(s.countChar32());
  };
  const auto& tags = styled.tags;
  uint32_t current = 0;
  std::vector<uint32_t> opening;
  auto moveTo = [&](uint32_t target) {
    uint32_t from = current, to = target;
    opening.clear();
    while (tags[from].depth > tags[to].depth) {
      write(tags[from].close);
      from = tags[from].parent;
    }
    while (tags[to].depth > tags[from].depth) {
      opening.push_back(to);
      to = tags[to].parent;
    }
    while (from != to) {
      write(tags[from].close);
      from = tags[from].parent;
      opening.push_back(to);
      to = tags[to].parent;
    }
    for (auto it = opening.rbegin(); it != opening.rend(); ++it) write(tags[*it].open);
    current = target;
  };
  for (size_t i = 0; i < visual.size(); ++i) {
    if (withTags && visual[i] != u'\n' && visualStyle[i] != current) moveTo(visualStyle[i]);
    out.append(visual[i]);
    if (!U16_IS_LEAD(visual[i])) ++codePoints;
  }
  moveTo(0);
  return out;
}

}  // namespace

std::string ArabicFixer::Fix(std::string_view text, bool richText) {
  if (text.empty()) return {};
  const StyledText styled = Tokenize(text, richText);
  std::vector<UChar> shaped, visual;
  std::vector<uint32_t> shapedStyle, visualStyle;
  if (!Shape(styled, shaped, shapedStyle) || !Reorder(shaped, shapedStyle, visual, visualStyle)) {
    return std::string(text);
  }
  std::vector<size_t> emitted;
  icu::UnicodeString out = Emit(styled, visual, visualStyle, true, emitted);
  std::string result;
  out.toUTF8String(result);
  if (styled.tags.size() > 1) {
    // Reordered text can line up into a tag of its own (a bracket pair around a tag name), which
    // would pair with one written here. Then the text goes without its tags rather than with
    // tags around the wrong characters.
    std::vector<host::RichTextTag> found;
    host::FindRichTextTags(DecodeUtf8(result), found);
    bool same = found.size() == emitted.size();
    for (size_t k = 0; same && k < found.size(); ++k) same = found[k].begin == emitted[k];
    if (!same) {
      emitted.clear();
      result.clear();
      Emit(styled, visual, visualStyle, false, emitted).toUTF8String(result);
    }
  }
  return result;
}

}  // namespace fernwake::ui
