#pragma once
// The lenient JSON codec that reads the live-ops event feed and the downloadable-content
// manifests. It keeps integers as 64-bit integers, accepts missing and repeated separators and
// reads strings cut off by the end of the text, but a text that ends where a token is still
// needed fails with JsonParseError.

#include "foundation/text/json_value.h"

#include <optional>
#include <string>
#include <string_view>

namespace fernwake::foundation::vrn {

class Json {
 public:
  // An absent text gives an absent (null) value; otherwise the first value of the text.
  // Throws JsonParseError for a text that ends too early or nests too deeply.
  static JsonValue Deserialize(std::optional<std::string_view> json);
  // The value written without any white space. Throws JsonParseError when nested too deeply.
  static std::string Serialize(const JsonValue& value);

  class Parser {
   public:
    // NULL is a macro in C and C++, so that token kind is spelt NULL_.
    enum class TOKEN { NONE = 0, CURLY_OPEN, CURLY_CLOSE, SQUARED_OPEN, SQUARED_CLOSE, COLON, COMMA, STRING, NUMBER, TRUE, FALSE, NULL_ };
    static constexpr std::u16string_view WORD_BREAK = u"{}[],:\"";
    static constexpr std::u16string_view HEX_DIGIT = u"0123456789ABCDEFabcdef";

    static JsonValue Parse(std::string_view json);

   private:
    explicit Parser(std::u16string json) : json_(std::move(json)) {}
    bool AtEnd() const { return pos_ >= json_.size(); }
    char16_t PeekChar() const;
    char16_t NextChar();
    void EatWhitespace();
    std::u16string NextWord();
    TOKEN NextToken();
    std::optional<JsonValue> ParseValue();
    std::optional<JsonValue> ParseByToken(TOKEN token);
    std::optional<JsonValue> ParseObject();
    std::optional<JsonValue> ParseArray();
    std::optional<std::string> ParseString();
    JsonValue ParseNumber();

    std::u16string json_;
    size_t pos_ = 0;
    int depth_ = 0;
  };

  class Serializer {
   public:
    static std::string Serialize(const JsonValue& value);

   private:
    void SerializeValue(const JsonValue& value, int depth);
    void SerializeString(std::string_view text);
    std::string builder_;
  };
};

}  // namespace fernwake::foundation::vrn
