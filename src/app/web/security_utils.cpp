/*
 * Turns text into an uppercase hexadecimal SHA-1 digest. ToHashedString first reduces the text
 * with ToAsciiBytes, so the digest covers the replacement question marks, not the original
 * non-ASCII bytes. IsAsciiText tells whether a text would pass that step unchanged.
 */
#include "app/web/security_utils.h"

#include <openssl/sha.h>

#include <array>

namespace fernwake::app {

namespace {

// The length of the UTF-8 sequence starting at `i` and whether it lies above the basic plane
// (two UTF-16 units); a malformed sequence is one byte long.
struct Sequence {
  size_t length = 1;
  bool supplementary = false;
};

// The length is at least 1 in every case, which keeps the loop in ToAsciiBytes moving forward.
Sequence ReadSequence(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  if ((lead & 0xE0) == 0xC0) length = 2;
  else if ((lead & 0xF0) == 0xE0) length = 3;
  else if ((lead & 0xF8) == 0xF0) length = 4;
  else return {};
  if (i + length > text.size()) return {};
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return {};
  }
  return {length, length == 4};
}

}  // namespace

std::string SecurityUtils::ToAsciiBytes(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      bytes += static_cast<char>(c);
      ++i;
      continue;
    }
    const Sequence sequence = ReadSequence(text, i);
    bytes += sequence.supplementary ? "??" : "?";
    i += sequence.length;
  }
  return bytes;
}

std::string SecurityUtils::ToHashedString(std::string_view text) {
  const std::string bytes = ToAsciiBytes(text);
  std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
  SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(2 * digest.size());
  for (unsigned char b : digest) {
    // High half first: 0xA7 becomes "A7", and the 20 digest bytes make 40 characters.
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0F];
  }
  return hex;
}

bool SecurityUtils::IsAsciiText(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace fernwake::app
