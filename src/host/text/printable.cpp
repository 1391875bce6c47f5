#include "host/text/printable.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstdio>

namespace host {

namespace {

void AppendHex(std::string& out, const char* format, unsigned value) {
  char buffer[12];
  std::snprintf(buffer, sizeof buffer, format, value);
  out += buffer;
}

}  // namespace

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
      for (int32_t k = start; k < i; ++k) AppendHex(out, "\\x%02X", bytes[k]);
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          AppendHex(out, "\\x%02X", static_cast<unsigned>(c));
        } else if (c >= 0x80 && c <= 0x9F) {
          AppendHex(out, "\\u%04X", static_cast<unsigned>(c));
        } else {
          out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
        }
    }
  }
  return out;
}

}  // namespace host
