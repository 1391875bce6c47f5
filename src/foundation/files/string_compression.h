#pragma once
// Texts to UTF-8, Base64 and gzip (RFC 1952) and back.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fernwake::foundation {

// Corrupt or truncated gzip data.
class CompressionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class StringCompression {
 public:
  static std::vector<uint8_t> ToBytes(std::string_view text);
  // Malformed UTF-8 reads as U+FFFD.
  static std::string FromBytes(std::span<const uint8_t> bytes);
  static std::string ToBase64(std::string_view text);
  static std::vector<uint8_t> Compress(std::string_view text);
  // Throws CompressionError for data that is not a complete gzip stream.
  static std::string Decompress(std::span<const uint8_t> bytes);
};

}  // namespace fernwake::foundation
