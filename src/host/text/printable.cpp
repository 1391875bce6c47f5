/*
 * Decodes text as UTF-8 and builds a copy in which control characters, backslashes and ill-formed
 * bytes are written as escapes. Other characters are copied with their original bytes.
 */
#include "host/text/printable.h"

#include <unicode/utf8.h>

#include <cstdint>

#include "host/text/hex.h"

namespace host {

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      // ICU may skip several bytes as one ill-formed run, and each gets its own escape: E2 82
      // before an A becomes "\xE2\x82A".
      for (int32_t k = start; k < i; ++k) {
        out += "\\x";
        AppendHexByte(out, bytes[k]);
      }
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      // Doubling the backslash keeps a literal "\n" in the input distinct from an escaped newline.
      case '\\': out += "\\\\"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          AppendHexByte(out, static_cast<uint8_t>(c));
        } else if (c >= 0x80 && c <= 0x9F) {
          out += "\\u00";
          AppendHexByte(out, static_cast<uint8_t>(c));
        } else {
          out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
        }
    }
  }
  return out;
}

}  // namespace host
