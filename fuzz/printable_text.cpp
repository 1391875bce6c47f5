// Feeds arbitrary bytes to the log's escaping of outside text. What comes out must be valid UTF-8
// without a control character, and must read back to exactly the bytes that went in.

#include <unicode/utf8.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "host/text/printable.h"

namespace {

// Takes uppercase digits only: an escape printed with lowercase hex gives nullopt, which fails the
// round trip.
std::optional<int> HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Undoes the escapes in one pass and is strict about them: a lone backslash at the end, an unknown
// letter, or a short or non-hex number gives nullopt, so a malformed escape can't pass as plain
// text.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        if (i + 2 >= text.size()) return std::nullopt;
        auto hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
        if (!hi || !lo) return std::nullopt;
        out += static_cast<char>(*hi * 16 + *lo);
        i += 2;
        break;
      }
      case 'u': {
        if (i + 4 >= text.size() || text.substr(i + 1, 2) != "00") return std::nullopt;
        auto hi = HexValue(text[i + 3]), lo = HexValue(text[i + 4]);
        if (!hi || !lo) return std::nullopt;
        const int cp = *hi * 16 + *lo;  // a C1 control, two bytes in UTF-8
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
        i += 4;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string printed = host::PrintableText(input);

  const auto* bytes = reinterpret_cast<const uint8_t*>(printed.data());
  const auto length = static_cast<int32_t>(printed.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    // U8_NEXT moves i past the sequence it reads and sets c negative when that is ill-formed, so
    // the test below covers bad UTF-8 as well as control characters.
    U8_NEXT(bytes, i, length, c);
    if (c < 0 || c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) std::abort();
  }
  const std::optional<std::string> back = Unescape(printed);
  // A backslash followed by n in the input must print differently from a newline, or one of them
  // reads back wrong.
  if (!back || *back != input) std::abort();
  return 0;
}
