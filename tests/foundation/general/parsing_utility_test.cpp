/*
 * Covers the way from a URL's query to typed values. ParseUrlParameters turns the query into a map
 * and logs the pieces it can't read; Get then reads an entry as the type of the default passed to
 * it and returns that default when the entry is absent or doesn't parse. The last test calls the
 * TryParse functions directly, at the edges of what they accept.
 */
#include "foundation/general/parsing_utility.h"

#include <gtest/gtest.h>

#include "host/core/log.h"

namespace fernwake::foundation {
namespace {

using host::LogLevel;
using ParsingUtility::Get;
using ParsingUtility::ParameterMap;

TEST(ParsingUtility, UrlQueriesSplitIntoPairsAndMalformedPiecesAreLogged) {
  const struct {
    const char* url;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> errors;
  } cases[] = {
      {"a?x=1&&y=2&z", {{"x", "1"}, {"y", "2"}}, {"Invalid url query value: z"}},
      {"a?x=1=2", {}, {"Invalid url query value: x=1=2"}},
      {"no query here", {}, {}},
      {"a?", {}, {}},
      {"a?k=1&k=2&e=", {{"k", "2"}, {"e", ""}}, {}},
      {"a?p=%20q&r=s?t", {{"p", "%20q"}, {"r", "s?t"}}, {}},
  };
  for (const auto& c : cases) {
    host::LogCapture log;
    const ParameterMap map = ParsingUtility::ParseUrlParameters(c.url);
    // The copy into a vector makes the comparison depend on the map's order. The expected pairs
    // must follow it: k stands before e, so it isn't alphabetical, and the second k=2 replaces the
    // value 1 instead of adding a pair.
    std::vector<std::pair<std::string, std::string>> pairs(map.begin(), map.end());
    EXPECT_EQ(pairs, c.pairs) << c.url;
    EXPECT_EQ(log.Texts(LogLevel::Error), c.errors) << c.url;
  }
}

TEST(ParsingUtility, TypedReadsFallBackToTheDefault) {
  const ParameterMap map = {{"t", "TRUE"},  {"f", "false"},     {"one", "1"},          {"n", " -42 "},
                            {"big", "9223372036854775807"},      {"huge", "99999999999999999999"},
                            {"d", "1,234.5e1"}, {"m", "-1,000.25"}, {"word", "abc"},     {"s", "text"}};
  EXPECT_TRUE(Get(map, "t", false));
  EXPECT_FALSE(Get(map, "f", true));
  EXPECT_TRUE(Get(map, "one", true));  // "1" is no boolean: the default
  EXPECT_FALSE(Get(map, "one", false));
  EXPECT_TRUE(Get(map, "missing", true));

  EXPECT_EQ(Get(map, "n", int32_t{7}), -42);
  EXPECT_EQ(Get(map, "big", int32_t{7}), 7);  // beyond 32 bits
  EXPECT_EQ(Get(map, "big", int64_t{7}), INT64_MAX);
  EXPECT_EQ(Get(map, "huge", int64_t{7}), 7);
  EXPECT_EQ(Get(map, "word", int64_t{7}), 7);
  // "1,234.5e1" is refused as an integer but read as a double below: 1234.5 times ten is 12345.
  EXPECT_EQ(Get(map, "d", int32_t{7}), 7);

  EXPECT_DOUBLE_EQ(Get(map, "d", 0.5), 12345.0);
  EXPECT_DOUBLE_EQ(Get(map, "word", 0.5), 0.5);
  EXPECT_EQ(Get(map, "m", decimal(0)).ToString(), "-1000.25");
  EXPECT_EQ(Get(map, "word", decimal(3)).ToString(), "3");

  EXPECT_EQ(Get(map, "s", "def"), "text");
  EXPECT_EQ(Get(map, "missing", "def"), "def");
}

TEST(ParsingUtility, NumberTextsThatReadAndThoseThatDoNot) {
  // The last literal is split before the 3 because a hex escape takes in as many hex digits as
  // follow it. 1e999 doesn't fit a double and counts as unreadable, not as infinity.
  const struct {
    const char* text;
    bool reads;
    double value;
  } doubles[] = {{"1.5", true, 1.5},   {"+2", true, 2},      {"-.5", true, -0.5}, {"1e3", true, 1000},
                 {"1,000", true, 1000}, {",1", false, 0},     {".", false, 0},     {"1e", false, 0},
                 {"1.5x", false, 0},    {"1e999", false, 0},  {"", false, 0},      {"\xC2\xA0" "3\t", true, 3}};
  for (const auto& c : doubles) {
    double out = 0;
    EXPECT_EQ(ParsingUtility::TryParseDouble(c.text, out), c.reads) << c.text;
    if (c.reads) {
      EXPECT_DOUBLE_EQ(out, c.value) << c.text;
    }
  }
  int64_t wide = 0;
  EXPECT_TRUE(ParsingUtility::TryParseInt64("-9223372036854775808", wide));
  EXPECT_EQ(wide, INT64_MIN);
  EXPECT_FALSE(ParsingUtility::TryParseInt64("-9223372036854775809", wide));
  EXPECT_FALSE(ParsingUtility::TryParseInt64("+", wide));
  EXPECT_FALSE(ParsingUtility::TryParseInt64("1 2", wide));
  int32_t narrow = 0;
  EXPECT_TRUE(ParsingUtility::TryParseInt32("-2147483648", narrow));
  EXPECT_EQ(narrow, INT32_MIN);
  EXPECT_FALSE(ParsingUtility::TryParseInt32("2147483648", narrow));
}

}  // namespace
}  // namespace fernwake::foundation
