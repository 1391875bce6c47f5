/*
 * Reads one sample text through JsonHelper by path, where dots step into objects and brackets
 * index lists. Failures come in two kinds that callers must tell apart: a missing key or a value
 * that does not convert gives the default or nothing, while indexing outside a list, or into
 * something that is no list, throws JsonPathError.
 */
#include "foundation/text/json_helper.h"

#include <gtest/gtest.h>

namespace fernwake::foundation {
namespace {

constexpr const char* kAnswer =
    R"({"a": {"b": [10, 20, 30.9, "41", "x", true]}, "n": null, "s": "text", "d": 2.5, "neg": -2.7,)"
    R"( "is": "-12", "bad": "12x", "t": "TRUE", "f": "False", "huge": 1e20, "ds": "2.5e1"})";

TEST(JsonHelperTest, PathReads) {
  JsonHelper h(kAnswer);
  EXPECT_EQ(h.GetInt("a.b[1]"), 20);
  EXPECT_EQ(h.GetInt("a.b[2]"), 30);  // truncated toward zero
  EXPECT_EQ(h.GetInt("neg"), -2);
  EXPECT_EQ(h.GetInt("a.b[3]"), 41);  // a string of digits parses
  EXPECT_EQ(h.GetInt("a.b[4]", 5), 5);
  EXPECT_EQ(h.GetInt("is"), -12);
  EXPECT_EQ(h.GetInt("bad", 7), 7);
  EXPECT_EQ(h.GetInt("huge"), INT32_MAX);  // saturates beyond the 32-bit range
  // The negative number wraps modulo 2^32, so -12 becomes 4294967284.
  EXPECT_EQ(h.GetUInt("is"), static_cast<uint32_t>(-12));
  EXPECT_EQ(h.GetUInt("missing", 4000000000u), 4000000000u);
  EXPECT_EQ(h.GetString("s"), "text");
  EXPECT_EQ(h.GetString("d"), "2.5");
  EXPECT_EQ(h.GetString("a.b[0]"), "10");
  // A number has a string form here, but true has none, so the default is returned.
  EXPECT_EQ(h.GetString("a.b[5]", "def"), "def");
  EXPECT_EQ(h.GetDouble("d"), 2.5);
  EXPECT_EQ(h.GetDouble("ds"), 25.0);
  EXPECT_EQ(h.GetDouble("bad", 1.5), 1.5);
  EXPECT_TRUE(h.GetBool("t"));
  // The default is true, so false can only come from reading "False", whatever its case.
  EXPECT_FALSE(h.GetBool("f", true));
  EXPECT_TRUE(h.GetBool("a.b[5]"));
  EXPECT_TRUE(h.GetBool("s", true));
  EXPECT_EQ(h.GetArrayCount("a.b"), 6);
  EXPECT_EQ(h.GetArrayCount("missing"), 0);
  // Elements that do not convert become 0 and keep their place, so indexes still match the source
  // list.
  EXPECT_EQ(h.GetIntArray("a.b"), (std::vector<int32_t>{10, 20, 30, 41, 0, 0}));
  // A missing list is no value here, though GetArrayCount counts it as 0.
  EXPECT_FALSE(h.GetIntArray("missing").has_value());
}

TEST(JsonHelperTest, WrongPathsAnswerNothingOrTheDefault) {
  JsonHelper h(kAnswer);
  EXPECT_FALSE(h.GetObject("n").has_value());  // a key whose value is null is not found
  EXPECT_FALSE(h.GetObject("a.c").has_value());
  EXPECT_FALSE(h.GetObject("s.x").has_value());
  // An index that is not a number finds nothing, whereas a numeric one out of range throws.
  EXPECT_FALSE(h.GetObject("a.b[x]").has_value());
  EXPECT_FALSE(h.GetObject("a.b[]").has_value());
  EXPECT_EQ(h.GetInt("a..b.[0]"), 10);  // empty segments are dropped
  ASSERT_TRUE(h.GetObject("").has_value());
  // The returned helper is rooted at "a", so further paths start from there.
  EXPECT_EQ(h.GetObject("a")->GetInt("b[0]"), 10);
}

TEST(JsonHelperTest, IndexingANonListOrOutsideFails) {
  JsonHelper h(kAnswer);
  EXPECT_THROW(h.GetInt("a.b[6]"), JsonPathError);
  EXPECT_THROW(h.GetInt("a.b[-1]"), JsonPathError);
  EXPECT_THROW(h.GetInt("s[0]"), JsonPathError);
  EXPECT_THROW(h.GetArrayCount("s"), JsonPathError);
  EXPECT_THROW(h.GetArrayAsList("a"), JsonPathError);
}

TEST(JsonHelperTest, RootListsAndFailedDecodes) {
  JsonHelper list("[[1, 2], 3]");
  EXPECT_EQ(list.GetInt("[1]"), 3);
  EXPECT_EQ(list.GetArrayCount("[0]"), 2);
  // Truncated text leaves a null root, and reads then give their defaults.
  JsonHelper broken("{\"a\": ");
  EXPECT_TRUE(broken.Root().IsNull());
  EXPECT_EQ(broken.GetInt("a", 3), 3);
  JsonHelper fromValue(JsonValue(JsonArray{JsonValue("9")}));
  EXPECT_EQ(fromValue.GetInt("[0]"), 9);
}

}  // namespace
}  // namespace fernwake::foundation
