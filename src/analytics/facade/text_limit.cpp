#include "analytics/facade/text_limit.h"

namespace fernwake::analytics {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The bytes and UTF-16 units of the code point at `i`; a malformed start is one byte, one unit.
void NextCodePoint(std::string_view s, std::size_t i, std::size_t& bytes, std::size_t& units) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t need = 0;
  if (c < 0x80) {
    need = 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    need = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 3;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 4;
  }
  bytes = 1;
  units = 1;
  if (need <= 1 || i + need > s.size()) return;
  for (std::size_t k = 1; k < need; ++k) {
    if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return;
  }
  bytes = need;
  units = need == 4 ? 2 : 1;
}

}  // namespace

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t bytes = 0, units = 0;
    NextCodePoint(utf8, i, bytes, units);
    i += bytes;
    length += units;
  }
  return length;
}

std::string_view CutToUtf16Units(std::string_view utf8, std::size_t maxUnits) {
  // Every code unit takes at least one byte, so a short text needs no walk.
  if (utf8.size() <= maxUnits) return utf8;
  std::size_t length = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t bytes = 0, units = 0;
    NextCodePoint(utf8, i, bytes, units);
    if (length + units > maxUnits) break;
    length += units;
    i += bytes;
  }
  return utf8.substr(0, i);
}

}  // namespace fernwake::analytics
