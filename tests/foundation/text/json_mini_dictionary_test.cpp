/*
 * Checks typed reading of JSON at two levels: MiniJsonDictionary parses an object and reads its
 * keys by the type asked for, and MiniJSONHelper casts decoded values and reads from a plain map.
 * The Try forms answer with a bool, and the Get forms return the caller's default. The stored kind
 * decides what succeeds: 12 is an integer, 12.0 and 1e2 are floating point, and "12" stays a
 * string.
 */
#include "foundation/text/json_mini_dictionary.h"

#include <gtest/gtest.h>

namespace fernwake::foundation {
namespace {

// A failed parse is recorded as a test failure, but a default dictionary is still returned, so the
// calling test carries on without touching an empty optional.
MiniJsonDictionary Parse(std::string_view text) {
  std::optional<MiniJsonDictionary> d;
  EXPECT_TRUE(MiniJsonDictionary::TryParseJson(text, d)) << text;
  return d.value_or(MiniJsonDictionary());
}

constexpr const char* kFeed =
    R"({"int": 12, "float": 12.0, "exp": 1e2, "big": 5000000000, "neg": -5000000000, "str": "12",)"
    R"( "yes": true, "list": ["a", "b"], "mixed": ["a", 1], "empty": [], "nested": {"x": 1}, "nil": null,)"
    R"( "huge": 1e300})";

TEST(MiniJsonDictionaryTest, TypedReadsCheckTheStoredKind) {
  MiniJsonDictionary d = Parse(kFeed);

  double dbl = -1;
  EXPECT_TRUE(d.TryGetFloatingPointNumber("int", dbl));  // an integer converts
  EXPECT_EQ(dbl, 12.0);
  EXPECT_TRUE(d.TryGetValue("exp", dbl));
  EXPECT_EQ(dbl, 100.0);
  // The variable still holds 100 from the read before, so the 0 checked next shows that a failed
  // read resets its output.
  EXPECT_FALSE(d.TryGetValue("str", dbl));
  EXPECT_EQ(dbl, 0.0);

  int64_t i64 = -1;
  EXPECT_TRUE(d.TryGetIntegerNumber("int", i64));
  EXPECT_EQ(i64, 12);
  EXPECT_FALSE(d.TryGetIntegerNumber("float", i64));  // 12.0 is no integer
  EXPECT_EQ(i64, 0);
  EXPECT_FALSE(d.TryGetValue("str", i64));
  EXPECT_EQ(d.GetIntegerNumber("float", 7), 7);

  // A 32-bit read keeps the low 32 bits of the 64-bit value.
  int32_t i32 = 0;
  EXPECT_TRUE(d.TryGetValue("big", i32));
  // 5000000000 - 4294967296 leaves 705032704, which fits in 32 bits.
  EXPECT_EQ(i32, static_cast<int32_t>(5000000000LL - 4294967296LL));
  // Adding 2^32 twice gives 3589934592, still above the int32_t range, and the cast then wraps it
  // to -705032704.
  EXPECT_EQ(d.GetValue("neg", int32_t{0}), static_cast<int32_t>(-5000000000LL + 2 * 4294967296LL));

  float f = 0;
  EXPECT_TRUE(d.TryGetValue("float", f));
  EXPECT_EQ(f, 12.0f);
  EXPECT_TRUE(d.TryGetValue("huge", f));  // beyond the 32-bit range: an infinity, never undefined
  EXPECT_TRUE(std::isinf(f));

  decimal dec;
  EXPECT_TRUE(d.TryGetValue("float", dec));
  EXPECT_EQ(dec, decimal(12));
  EXPECT_FALSE(d.TryGetValue("huge", dec));  // beyond the decimal range
  // The parts stand for the digit 1 with one decimal place, which is 0.1, and the default comes
  // back unchanged.
  EXPECT_EQ(d.GetValue("missing", decimal::FromParts(1, 0, 0, false, 1)), decimal::FromDouble(0.1));

  std::string s;
  EXPECT_TRUE(d.TryGetValue("str", s));
  EXPECT_EQ(s, "12");
  EXPECT_FALSE(d.TryGetValue("int", s));
  EXPECT_EQ(d.GetValue("missing", "def"), "def");

  bool b = false;
  EXPECT_TRUE(d.TryGetValue("yes", b));
  EXPECT_TRUE(b);
  EXPECT_FALSE(d.GetValue("str", false));

  JsonValue any;
  EXPECT_FALSE(d.TryGetValue("nil", any));  // null is no value
  EXPECT_TRUE(d.TryGetValue("int", any));
}

TEST(MiniJsonDictionaryTest, ListsAndNestedObjects) {
  MiniJsonDictionary d = Parse(kFeed);
  std::optional<std::vector<std::string>> list;
  EXPECT_TRUE(d.TryGetList("list", list));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
  // One element of the wrong kind rejects the whole list, and the output loses the two strings it
  // held from the read above.
  EXPECT_FALSE(d.TryGetList("mixed", list));
  EXPECT_FALSE(list.has_value());
  // An empty list is a success with zero elements, to be told apart from the missing value after a
  // failure.
  EXPECT_TRUE(d.TryGetList("empty", list));
  EXPECT_EQ(list, std::vector<std::string>{});
  EXPECT_FALSE(d.TryGetList("str", list));

  std::optional<MiniJsonDictionary> nested;
  ASSERT_TRUE(d.TryGetNestedDictionary("nested", nested));
  EXPECT_EQ(nested->GetIntegerNumber("x", 0), 1);
  EXPECT_FALSE(d.TryGetNestedDictionary("list", nested));
  EXPECT_FALSE(nested.has_value());
}

TEST(MiniJsonDictionaryTest, ParseAcceptsOnlyObjectsAndNeverThrows) {
  for (const char* text : {"", "[1]", "12", "{\"a\":", "{\"a\":1", "[", "{1:2}", "\"\\u12"}) {
    std::optional<MiniJsonDictionary> d;
    EXPECT_FALSE(MiniJsonDictionary::TryParseJson(text, d)) << text;
    EXPECT_FALSE(d.has_value());
  }
  std::optional<MiniJsonDictionary> d;
  // Absent text is a failure here, the same as empty text.
  EXPECT_FALSE(MiniJsonDictionary::TryParseJson(std::nullopt, d));
  EXPECT_FALSE(MiniJsonDictionary::TryParseJson(std::string(100000, '{'), d));
}

TEST(MiniJSONHelperTest, CastsAndDictionaryReads) {
  int64_t i = 0;
  EXPECT_TRUE(MiniJSONHelper::TryDeserializeJson("42", i));
  EXPECT_EQ(i, 42);
  EXPECT_FALSE(MiniJSONHelper::TryDeserializeJson("", i));
  EXPECT_FALSE(MiniJSONHelper::TryDeserializeJson("[1,", i));  // truncated: false, no exception
  double dbl = 0;
  EXPECT_FALSE(MiniJSONHelper::TryCast(JsonValue(int64_t{3}), dbl));  // exact kind only

  std::optional<std::vector<int64_t>> ints;
  EXPECT_TRUE(MiniJSONHelper::TryCastList(JsonValue(JsonArray{JsonValue(1), JsonValue(2)}), ints));
  EXPECT_EQ(ints, (std::vector<int64_t>{1, 2}));
  // 2.0 is stored as floating point, so it is no int64_t even though its value is whole, and the
  // earlier result is cleared.
  EXPECT_FALSE(MiniJSONHelper::TryCastList(JsonValue(JsonArray{JsonValue(1), JsonValue(2.0)}), ints));
  EXPECT_FALSE(ints.has_value());

  JsonObject map;
  map.insert({"i", JsonValue(int64_t{3})});
  map.insert({"s", JsonValue("x")});
  // The same integer 3 that TryCast refused as a double is accepted here, because the dictionary
  // read allows that conversion.
  EXPECT_TRUE(MiniJSONHelper::TryGetFromDictionary("i", map, dbl));  // the double read converts
  EXPECT_EQ(dbl, 3.0);
  EXPECT_EQ(MiniJSONHelper::GetFromDictionary("s", map, std::string("d")), "x");
  // The default's type selects the type to read: the stored 3 is no string, so "d" is returned.
  EXPECT_EQ(MiniJSONHelper::GetFromDictionary("i", map, std::string("d")), "d");
  EXPECT_EQ(MiniJSONHelper::GetFromDictionary("missing", map, int64_t{9}), 9);
}

}  // namespace
}  // namespace fernwake::foundation
