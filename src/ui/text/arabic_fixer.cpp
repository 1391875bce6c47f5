#include "ui/text/arabic_fixer.h"

#include <unicode/ubidi.h>
#include <unicode/unistr.h>
#include <unicode/ushape.h>

#include <memory>
#include <vector>

namespace fernwake::ui {

namespace {

struct BidiCloser {
  void operator()(UBiDi* b) const { ubidi_close(b); }
};

// Joining forms, in logical order.
bool Shape(const icu::UnicodeString& in, std::vector<UChar>& out) {
  const uint32_t options = U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL;
  UErrorCode status = U_ZERO_ERROR;
  // Shaping never lengthens the text with these options; the pre-flight tells the exact size.
  const int32_t size = u_shapeArabic(in.getBuffer(), in.length(), nullptr, 0, options, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  out.assign(static_cast<size_t>(size) + 1, 0);
  status = U_ZERO_ERROR;
  const int32_t written =
      u_shapeArabic(in.getBuffer(), in.length(), out.data(), static_cast<int32_t>(out.size()), options, &status);
  if (U_FAILURE(status)) return false;
  out.resize(static_cast<size_t>(written));
  return true;
}

// Visual order of one right-to-left line.
bool ReorderLine(const UChar* logical, int32_t length, icu::UnicodeString& visual) {
  if (length == 0) return true;
  std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_open());
  if (!bidi) return false;
  UErrorCode status = U_ZERO_ERROR;
  ubidi_setPara(bidi.get(), logical, length, UBIDI_RTL, nullptr, &status);
  if (U_FAILURE(status)) return false;
  std::vector<UChar> out(static_cast<size_t>(length) + 1);
  const int32_t written =
      ubidi_writeReordered(bidi.get(), out.data(), static_cast<int32_t>(out.size()), UBIDI_DO_MIRRORING, &status);
  if (U_FAILURE(status)) return false;
  visual.append(out.data(), written);
  return true;
}

// Lines keep their order (the generator lays them out top to bottom); each is reordered alone.
bool Reorder(const std::vector<UChar>& logical, icu::UnicodeString& visual) {
  size_t start = 0;
  for (size_t i = 0; i <= logical.size(); ++i) {
    if (i < logical.size() && logical[i] != u'\n') continue;
    if (!ReorderLine(logical.data() + start, static_cast<int32_t>(i - start), visual)) return false;
    if (i < logical.size()) visual.append(u'\n');
    start = i + 1;
  }
  return true;
}

}  // namespace

std::string ArabicFixer::Fix(std::string_view text) {
  if (text.empty()) return {};
  const icu::UnicodeString in = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::vector<UChar> shaped;
  icu::UnicodeString visual;
  if (!Shape(in, shaped) || !Reorder(shaped, visual)) return std::string(text);
  std::string out;
  visual.toUTF8String(out);
  return out;
}

}  // namespace fernwake::ui
