/*
 * Cleans, measures and cuts UTF-8 text through one shared decoder, Walk, which separates
 * well-formed code points from ill-formed runs. The public functions differ in their callbacks:
 * one copies and counts what it drops, one adds up UTF-16 units, one stops at a limit.
 */
#include "host/text/utf16_units.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace host {
namespace {

// Walks `text` code point by code point: `visit(c, start, end)` for each well-formed one (false
// stops the walk), `bad(start, end)` for each ill-formed run ICU skips.
template <class Visit, class Bad>
void Walk(std::string_view text, Visit visit, Bad bad) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int64_t>(text.size());
  int64_t i = 0;
  while (i < length) {
    const int64_t start = i;
    UChar32 c = 0;
    // The macro moves `i` past at least one byte even on ill-formed input, so the walk always
    // ends.
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      bad(start, i);
      continue;
    }
    if (!visit(c, start, i)) return;
  }
}

}  // namespace

std::string WellFormedUtf8(std::string_view text, size_t* dropped) {
  std::string out;
  out.reserve(text.size());
  size_t bad = 0;
  Walk(
      text,
      [&](UChar32, int64_t start, int64_t end) {
        out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
        return true;
      },
      [&](int64_t start, int64_t end) { bad += static_cast<size_t>(end - start); });
  if (dropped != nullptr) *dropped = bad;
  return out;
}

int Utf16Length(std::string_view utf8) {
  int units = 0;
  Walk(
      utf8,
      [&](UChar32 c, int64_t, int64_t) {
        // A code point above U+FFFF takes two units, so "a" followed by U+1F600 counts 3.
        units += U16_LENGTH(c);
        return true;
      },
      [](int64_t, int64_t) {});
  return units;
}

size_t Utf8PrefixWithinUtf16Units(std::string_view utf8, int units) {
  size_t kept = 0;
  int used = 0;
  Walk(
      utf8,
      [&](UChar32 c, int64_t, int64_t end) {
        // With a limit of 2, "a" uses one unit and U+1F600 would bring the sum to 3, so the walk
        // stops and the result is 1 byte. A limit of zero or below gives 0.
        if (used + U16_LENGTH(c) > units) return false;
        used += U16_LENGTH(c);
        // Ill-formed bytes cost no units; those before a kept code point fall inside the prefix,
        // those after the last one do not.
        kept = static_cast<size_t>(end);
        return true;
      },
      [](int64_t, int64_t) {});
  return kept;
}

}  // namespace host
