#pragma once
// The text codec of cloud and visiting blobs (UTF-8, gzip, Base64), and the decoding of a pulled
// save blob back into save text. Pulled blobs are outside input: inflating stops at a cap, and
// bytes that are not UTF-8 are refused rather than replaced.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fernwake::backend {

// A blob that cannot be decoded: bad Base64, not gzip, truncated, over the cap, not UTF-8.
class HavrelDecodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HavrelStringCompression {
 public:
  // Inflating stops here; a Base64 text that would decode to more is refused unread.
  static constexpr size_t MaxDecompressedBytes = size_t{64} * 1024 * 1024;
  static constexpr size_t InflateStepBytes = 4096;

  static std::vector<uint8_t> ToBytes(std::string_view text);
  // The bytes unchanged as text; throws HavrelDecodingError when they are not UTF-8.
  static std::string FromBytes(std::span<const uint8_t> bytes);
  // A gzip stream (RFC 1952) of the text's bytes.
  static std::vector<uint8_t> Compress(std::string_view text);
  // Inflates to the stream's end in 4096-byte steps. Throws HavrelDecodingError for data that is
  // not one whole gzip stream, output past MaxDecompressedBytes, or bytes that are not UTF-8.
  static std::string Decompress(std::span<const uint8_t> bytes);
  // Standard alphabet, "=" padding, no line breaks.
  static std::string ToBase64(std::span<const uint8_t> bytes);
  static std::string ToBase64(std::string_view text);
  // Throws HavrelDecodingError for text that is not padded Base64 or would decode past the cap.
  static std::vector<uint8_t> FromBase64(std::string_view text);
};

class HavrelCloudSavingExtensions {
 public:
  static constexpr const char* LogTag = "HavrelCloudSavingExtensions";

  // Base64, gunzip, then the older {"SaveGame":"…"} wrapper when the text is one. False with an
  // empty `saveText` for a blank blob (no log) or one that cannot be decoded (one logged error).
  static bool TryDecompressSaveData(std::string_view blob, std::string& saveText);
};

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace fernwake::backend
