#pragma once
// The strict JSON codec of the consent and cross-promotion services: every number is a 64-bit
// float, any malformed part fails the whole decode.

#include "foundation/text/json_value.h"

#include <optional>
#include <string>
#include <string_view>

namespace fernwake::foundation {

class JsonTool {
 public:
  static constexpr int TOKEN_NONE = 0;
  static constexpr int TOKEN_CURLY_OPEN = 1;
  static constexpr int TOKEN_CURLY_CLOSE = 2;
  static constexpr int TOKEN_SQUARED_OPEN = 3;
  static constexpr int TOKEN_SQUARED_CLOSE = 4;
  static constexpr int TOKEN_COLON = 5;
  static constexpr int TOKEN_COMMA = 6;
  static constexpr int TOKEN_STRING = 7;
  static constexpr int TOKEN_NUMBER = 8;
  static constexpr int TOKEN_TRUE = 9;
  static constexpr int TOKEN_FALSE = 10;
  static constexpr int TOKEN_NULL = 11;
  // Initial capacity, in characters, of the text buffers of Encode and of string parsing.
  static constexpr size_t BUILDER_CAPACITY = 2000;

  // The decoded value, or null when the text is malformed.
  static JsonValue Decode(std::optional<std::string_view> json);
  // An absent text gives null with success; a malformed one null without. Never throws for any text.
  static JsonValue Decode(std::optional<std::string_view> json, bool& success);
  // The text, or nullopt when some value in the tree cannot be written.
  static std::optional<std::string> Encode(const JsonValue& value);
};

}  // namespace fernwake::foundation
