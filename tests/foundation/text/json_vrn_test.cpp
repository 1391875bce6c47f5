#include "foundation/text/json_vrn.h"

#include <gtest/gtest.h>

namespace fernwake::foundation {
namespace {

using vrn::Json;

// Items convert to JsonValue implicitly, so one list can mix numbers, booleans and text. The
// reader's cases spell integers as int64_t, the kind it gives for a number without point or
// exponent.
JsonValue Arr(std::initializer_list<JsonValue> items) { return JsonValue(JsonArray(items)); }

// Commas are optional filler, so [1 2 3] and [,,1,,] both read, but a bad word inside nulls the
// outermost value: {"a":[1 x]} gives null, not a partial object. Reading stops after the first
// complete value, so trailing text is accepted.
TEST(VrnJsonTest, ReadsLenientTexts) {
  struct Case {
    const char* text;
    JsonValue expected;
  };
  JsonObject ab;
  ab.insert({"a", JsonValue(int64_t{1})});
  ab.insert({"b", JsonValue("x")});
  // A repeated key keeps its last value, so k = 1 is gone.
  JsonObject repeated;
  repeated.insert({"k", JsonValue(int64_t{2})});
  const Case cases[] = {
      {"12", JsonValue(int64_t{12})},
      {"-7", JsonValue(int64_t{-7})},
      {"12.0", JsonValue(12.0)},
      {"1e2", JsonValue(100.0)},
      {"1E2", JsonValue(100.0)},
      {"[1 2 3]", Arr({int64_t{1}, int64_t{2}, int64_t{3}})},
      {"[1,2,3,]", Arr({int64_t{1}, int64_t{2}, int64_t{3}})},
      {"[,,1,,]", Arr({int64_t{1}})},
      {"[null, true, false]", Arr({JsonValue(), true, false})},
      {"[nul]", JsonValue()},
      {"[1, ]x", Arr({int64_t{1}})},
      {"{\"a\":1 \"b\":\"x\"}", JsonValue(ab)},
      {"{,\"a\":1,,\"b\":\"x\",}", JsonValue(ab)},
      {"{\"k\":1,\"k\":2}", JsonValue(repeated)},
      {"{1:2}", JsonValue()},
      {"{\"a\" 1}", JsonValue()},
      {"{\"a\":nul}", JsonValue()},
      {"{\"a\":[1 x]}", JsonValue()},
      {"  true  trailing text", JsonValue(true)},
      {"nope", JsonValue()},
      {"\"cut off", JsonValue("cut off")},
      // Numbers that do not read, or lie beyond the 64-bit range, give 0 of their kind.
      {"99999999999999999999", JsonValue(int64_t{0})},
      {"-9223372036854775808", JsonValue(INT64_MIN)},
      {"9223372036854775807", JsonValue(INT64_MAX)},
      {"12abc", JsonValue(int64_t{0})},
      {"1.5.5", JsonValue(0.0)},
      {"1e999", JsonValue(0.0)},
      {"5-", JsonValue(int64_t{-5})},
  };
  for (const Case& c : cases) EXPECT_EQ(Json::Deserialize(c.text), c.expected) << c.text;
}

// An unknown escape loses both its characters, so a\qb reads as ab, while a bad hex digit makes
// the whole value null.
TEST(VrnJsonTest, ReadsEscapes) {
  struct Case {
    const char* text;
    std::optional<std::string> expected;  // nullopt: the string is absent
  };
  const Case cases[] = {
      {R"("a\qb")", "ab"},
      {R"("\"\\\/")", "\"\\/"},
      {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
      {R"("caf\u00e9")", "caf\xC3\xA9"},
      {R"("caf\u00E9")", "caf\xC3\xA9"},
      {R"("caf\u00g9")", std::nullopt},
      // A surrogate pair written as two escapes is one character.
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      // A lone half is no character.
      {R"("x\ud83dy")", "x\xEF\xBF\xBDy"},
      {"\"\xF0\x9F\x98\x80\"", "\xF0\x9F\x98\x80"},
      {R"("ends with backslash\)", "ends with backslash"},
  };
  for (const Case& c : cases) {
    JsonValue v = Json::Deserialize(c.text);
    if (c.expected) {
      ASSERT_NE(v.Get<std::string>(), nullptr) << c.text;
      EXPECT_EQ(*v.Get<std::string>(), *c.expected) << c.text;
    } else {
      EXPECT_TRUE(v.IsNull()) << c.text;
    }
  }
}

// nullopt means no text and gives null; the empty string in the next test counts as cut off and
// throws.
TEST(VrnJsonTest, AbsentTextGivesAbsentValue) { EXPECT_TRUE(Json::Deserialize(std::nullopt).IsNull()); }

TEST(VrnJsonTest, TruncatedTextsFailWithAnError) {
  for (const char* text : {"", "   ", "[1, 2", "{\"a\":", "{\"a\":1", "{", "[", "\"\\u00", "[\"\\u12"}) {
    EXPECT_THROW(Json::Deserialize(std::string_view(text)), JsonParseError) << text;
  }
}

TEST(VrnJsonTest, DeepNestingFailsWithAnError) {
  std::string deep(100000, '[');
  EXPECT_THROW(Json::Deserialize(deep), JsonParseError);
  // Exactly kMaxJsonDepth nested arrays are still accepted, so the limit is inclusive.
  std::string ok = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  EXPECT_EQ(Json::Deserialize(ok).Kind(), JsonKind::Array);
}

TEST(VrnJsonTest, WritesWithoutWhiteSpace) {
  JsonObject map;
  map.insert({"s", JsonValue("q\"b\\ \n\xC3\xA9/")});
  map.insert({"i", JsonValue(-3)});
  map.insert({"u", JsonValue(uint64_t{18446744073709551615u})});
  map.insert({"d", JsonValue(0.1)});
  map.insert({"f", JsonValue(0.1f)});
  map.insert({"n", JsonValue()});
  map.insert({"b", JsonValue(false)});
  map.insert({"l", Arr({int64_t{1}, "x"})});
  map.insert({"o", JsonValue(JsonOther{"other"})});
  EXPECT_EQ(Json::Serialize(JsonValue(map)),
            R"({"s":"q\"b\\ \u000a\u00e9/","i":-3,"u":18446744073709551615,"d":0.1,"f":0.1,"n":null,)"
            R"("b":false,"l":[1,"x"],"o":"other"})");
}

TEST(VrnJsonTest, NumbersRoundTrip) {
  for (double d : {0.1, 1e300, -2.5e-8, 123456789012345680000.0, 1e15, 1e14, 0.0001, 0.00001}) {
    std::string text = Json::Serialize(JsonValue(d));
    EXPECT_EQ(text.find('e'), std::string::npos) << text;
    JsonValue read = Json::Deserialize(text);
    const double* back = read.Get<double>();
    // Whole doubles below 1e15 are written without point or exponent, so 1e14 comes back as an
    // int64_t and is compared as one.
    if (text.find_first_of(".E") == std::string::npos) {
      EXPECT_EQ(Json::Deserialize(text), JsonValue(static_cast<int64_t>(d))) << text;
    } else {
      ASSERT_NE(back, nullptr) << text;
      EXPECT_EQ(*back, d) << text;
    }
  }
  EXPECT_EQ(Json::Serialize(JsonValue(1e15)), "1E+15");
  EXPECT_EQ(Json::Serialize(JsonValue(0.00001)), "1E-05");
  EXPECT_EQ(Json::Serialize(JsonValue(100000000000000.0)), "100000000000000");
}

}  // namespace
}  // namespace fernwake::foundation
