#pragma once
// Bytes as hexadecimal digits, and percent-encoding built on them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace host {

enum class HexLetters { Upper, Lower };

// Writes the byte's two digits at `out` and returns the place after them: for texts of a known
// length, made in a buffer and turned into a string once.
inline char* WriteHexByte(char* out, uint8_t byte, HexLetters letters = HexLetters::Upper) {
  const char* digits = letters == HexLetters::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
  out[0] = digits[byte >> 4];
  out[1] = digits[byte & 0x0F];
  return out + 2;
}

inline void AppendHexByte(std::string& out, uint8_t byte, HexLetters letters = HexLetters::Upper) {
  char pair[2];
  WriteHexByte(pair, byte, letters);
  out.append(pair, 2);
}

// Two digits per byte.
inline std::string ToHex(std::span<const uint8_t> bytes, HexLetters letters = HexLetters::Upper) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) AppendHexByte(out, b, letters);
  return out;
}

// Every byte for which `keep` is false becomes "%XX" with upper-case digits.
template <class Keep>
std::string PercentEncode(std::string_view text, Keep&& keep) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (keep(c)) {
      out += ch;
    } else {
      out += '%';
      AppendHexByte(out, c);
    }
  }
  return out;
}

constexpr bool IsAsciiAlphanumeric(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace host
