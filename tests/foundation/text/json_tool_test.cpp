/*
 * Pins JsonTool's decoder and encoder with tables of inputs and expected results. Decode reports
 * through its flag, and the flag has to be checked, because a failed decode and a decoded null
 * both give a null value. Encode has no flag and returns no text when it fails. Strings are UTF-8
 * in memory but are encoded as ASCII with escapes, and the round trip at the end ties both
 * directions together.
 */
#include "foundation/text/json_tool.h"

#include <gtest/gtest.h>

namespace fernwake::foundation {
namespace {

TEST(JsonToolTest, DecodesTexts) {
  struct Case {
    const char* text;
    bool success;
    JsonValue expected;
  };
  JsonObject ab;
  // Decoded numbers are expected as doubles, even when the text has no fraction.
  ab.insert({"a", JsonValue(1.0)});
  ab.insert({"b", JsonValue(JsonArray{JsonValue(true), JsonValue(), JsonValue(false)})});
  JsonObject last;
  // When a key is repeated, the later value wins.
  last.insert({"k", JsonValue(2.0)});
  JsonObject emptyKey;
  emptyKey.insert({"", JsonValue(2.0)});
  // Decoding ends with the first complete value, so what follows "[1]" or "null" is ignored, and
  // the gap in "[1,,2]" is skipped and not read as null. Truncated input fails, and so does 1e999,
  // which is beyond the range of a double.
  const Case cases[] = {
      {"12", true, JsonValue(12.0)},
      {"-1.5e2", true, JsonValue(-150.0)},
      {"+5", false, JsonValue()},  // "+" starts no token
      {"[5-]", true, JsonValue(JsonArray{JsonValue(-5.0)})},
      {"{\"a\": 1, \"b\": [true, null, false]}", true, JsonValue(ab)},
      {"{\"k\":1,\"k\":2}", true, JsonValue(last)},
      {"{1\":2}", true, JsonValue(emptyKey)},  // the key's opening quote is taken whatever it is
      {"[1,,2]", true, JsonValue(JsonArray{JsonValue(1.0), JsonValue(2.0)})},
      {"nullx", true, JsonValue()},
      {"[1] trailing", true, JsonValue(JsonArray{JsonValue(1.0)})},
      {"\t\r\n true", true, JsonValue(true)},
      {"\xC2\xA0true", false, JsonValue()},  // only ASCII white space counts
      {"", false, JsonValue()},
      {"[1", false, JsonValue()},
      {"{\"a\"}", false, JsonValue()},
      {"{\"a\":}", false, JsonValue()},
      {"[1.2.3]", false, JsonValue()},
      {"[1e999]", false, JsonValue()},
      {"\"abc", false, JsonValue()},
      {"\"abc\\", false, JsonValue()},
      {"nul", false, JsonValue()},
      {"fals", false, JsonValue()},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a Decode that left the flag alone would
    // fail the test.
    bool success = !c.success;
    JsonValue v = JsonTool::Decode(c.text, success);
    EXPECT_EQ(success, c.success) << c.text;
    EXPECT_EQ(v, c.expected) << c.text;
  }
}

TEST(JsonToolTest, DecodesEscapes) {
  struct Case {
    const char* text;
    std::optional<std::string> expected;  // nullopt: the decode fails
  };
  // Raw literals keep the backslashes for the decoder. An unknown escape is dropped along with its
  // letter, so a\qb becomes ab. A high surrogate must be followed at once by an escaped low one:
  // d83d and de00 combine to U+1F600, four bytes in UTF-8. A lone or wrongly paired half fails the
  // whole text.
  const Case cases[] = {
      {R"("a\qb")", "ab"},
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {R"("\u00e9")", "\xC3\xA9"},
      {R"("\u00E9")", "\xC3\xA9"},
      {R"("\u00g9")", std::nullopt},
      {R"("\u00")", std::nullopt},
      // An emoji escaped as a surrogate pair decodes to its character.
      {R"("\ud83d\ude00!")", "\xF0\x9F\x98\x80!"},
      {R"("\ud83d")", std::nullopt},
      {R"("\ud83dx")", std::nullopt},
      {R"("\ude00")", std::nullopt},
      {R"("\ud83d\u0041")", std::nullopt},
  };
  for (const Case& c : cases) {
    bool success = false;
    JsonValue v = JsonTool::Decode(c.text, success);
    EXPECT_EQ(success, c.expected.has_value()) << c.text;
    if (c.expected) {
      // Stops the test before a null pointer is read when the value is not a string.
      ASSERT_NE(v.Get<std::string>(), nullptr) << c.text;
      EXPECT_EQ(*v.Get<std::string>(), *c.expected) << c.text;
    }
  }
}

TEST(JsonToolTest, AbsentTextDecodesToAbsentWithSuccess) {
  bool success = false;
  // Absent text succeeds with null, whereas empty text fails in the table above.
  EXPECT_TRUE(JsonTool::Decode(std::nullopt, success).IsNull());
  EXPECT_TRUE(success);
}

TEST(JsonToolTest, DeepNestingFailsTheDecode) {
  bool success = true;
  // Nesting this deep has to end as an ordinary failure with a null value.
  EXPECT_TRUE(JsonTool::Decode(std::string(100000, '['), success).IsNull());
  EXPECT_FALSE(success);
}

TEST(JsonToolTest, Encodes) {
  JsonObject map;
  map.insert({"name", JsonValue("a\"\\\b\t\n\f\r/\xC3\xA9\xF0\x9F\x98\x80")});
  map.insert({"ok", JsonValue(true)});
  EXPECT_EQ(JsonTool::Encode(JsonValue(map)),
            R"({"name":"a\"\\\b\t\n\f\r/\u00e9\ud83d\ude00", "ok":true})");

  struct Case {
    JsonValue value;
    std::optional<std::string> expected;
  };
  // The largest uint32_t must not turn into -1. A JsonOther has no JSON form and fails the whole
  // encode even inside a list, so no partial text is returned.
  const Case cases[] = {
      {JsonValue(uint32_t{4294967295u}), "4294967295"},
      {JsonValue(12), "12"},
      {JsonValue(0.5f), "0.5"},
      {JsonValue(-2.25), "-2.25"},
      {JsonValue(), "null"},
      {JsonValue(JsonArray{JsonValue(1), JsonValue("x"), JsonValue(false)}), R"([1, "x", false])"},
      {JsonValue(JsonOther{"thing"}), std::nullopt},
      {JsonValue(JsonArray{JsonValue(1), JsonValue(JsonOther{"thing"})}), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonTool::Encode(c.value), c.expected);
}

TEST(JsonToolTest, EncodedTextsDecodeBack) {
  JsonObject map;
  // 1.5 is a double, the kind that Decode produces, and the euro sign travels as an escape and
  // must return as the same UTF-8 bytes.
  map.insert({"list", JsonValue(JsonArray{JsonValue(1.5), JsonValue("\xE2\x82\xAC")})});
  map.insert({"n", JsonValue()});
  JsonValue value(map);
  std::optional<std::string> text = JsonTool::Encode(value);
  ASSERT_TRUE(text);
  bool success = false;
  EXPECT_EQ(JsonTool::Decode(*text, success), value);
  EXPECT_TRUE(success);
}

}  // namespace
}  // namespace fernwake::foundation
