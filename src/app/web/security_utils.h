#pragma once
// The text form in which a typed password leaves the device: the SHA-1 digest of its ASCII bytes as
// 40 upper-case hexadecimal digits. Every UTF-16 unit outside 7-bit ASCII becomes "?" before
// hashing, so passwords that differ only in such letters hash alike; sign-in checks IsAsciiText
// first so it can refuse them instead of letting two passwords share a hash.

#include <string>
#include <string_view>

namespace fernwake::app {

class SecurityUtils {
 public:
  SecurityUtils() = delete;

  static std::string ToHashedString(std::string_view text);
  // True when every character is 7-bit ASCII (the empty text too).
  static bool IsAsciiText(std::string_view text);
  // The bytes that are hashed: each UTF-16 unit of the UTF-8 text, "?" when not ASCII (a byte
  // that is not valid UTF-8 counts as one such unit).
  static std::string ToAsciiBytes(std::string_view text);
};

}  // namespace fernwake::app
