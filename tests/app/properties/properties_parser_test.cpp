/*
 * Feeds text to the typed parser and checks the value or the kind of failure for numbers,
 * booleans, enums, dates, pairs, ranges and lists. Parse reports failure by exception, with
 * FormatError for malformed text and OverflowError for a well-formed number the type can't hold.
 * The Try forms return false and fill an error string instead, which is how the exact messages are
 * compared. The list cases build on the element parsers, adding brackets and separators around
 * them.
 */
#include "app/properties/properties_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fernwake::app::testing {
namespace {

using foundation::CurrencyType;
using foundation::DateTime;
using foundation::DateTimeKind;
using foundation::decimal;
using foundation::Range;
using foundation::SurfaceType;

using P = PropertiesParser;

// The message of the parse, or "" when it succeeds.
template <class T>
std::string Failure(std::string_view text) {
  T value{};
  std::string error;
  return P::TryParse<T>(text, value, error) ? std::string() : error;
}

TEST(PropertiesParserTest, Integers) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  // The sign may lead or trail ("5-" is -5), commas group digits, and a fraction is accepted while
  // it is zero, so "12.00" is 12.
  for (const Case& c : {Case{"-5", -5}, Case{"5-", -5}, Case{" 1,234 ", 1234}, Case{"1.0", 1}, Case{"12.00", 12},
                        Case{"+7", 7}, Case{"\t3\r", 3}, Case{"2147483647", 2147483647}, Case{".0", 0}}) {
    EXPECT_EQ(P::Parse<int32_t>(c.text), c.expected) << c.text;
  }
  // "1.5" belongs here and not with the malformed texts: it is a proper number that an int32_t
  // can't represent.
  for (const char* text : {"1.5", "2147483648", "99999999999999999999999999999999"}) {
    EXPECT_THROW(P::Parse<int32_t>(text), OverflowError) << text;
  }
  // Exponents, hex, currency signs, parentheses and doubled signs are outside the grammar. So are
  // a comma before the first digit or after the point, and a blank between digits or before a
  // trailing sign.
  for (const char* text : {"0x10", "1e3", "", " ", "-", "-5-", "+-5", ",5", "(5)", "$5", "5 5", "1,234.5,6", "5 -"}) {
    EXPECT_THROW(P::Parse<int32_t>(text), FormatError) << text;
  }
  // The magnitude of INT64_MIN is one more than INT64_MAX, so a parser that first built the
  // positive value in an int64_t would fail here.
  EXPECT_EQ(P::Parse<int64_t>("-9,223,372,036,854,775,808"), INT64_MIN);
  EXPECT_THROW(P::Parse<int64_t>("9223372036854775808"), OverflowError);
}

TEST(PropertiesParserTest, FractionsStayExact) {
  EXPECT_EQ(P::Parse<decimal>("0.1").ToString(), "0.1");
  // Comparing through ToString makes the scale visible: the trailing zero of "1,000.50-" has to
  // survive as "-1000.50".
  EXPECT_EQ(P::Parse<decimal>(" 1,000.50- ").ToString(), "-1000.50");
  EXPECT_EQ(P::Parse<double>("2.5"), 2.5);
  EXPECT_EQ(P::Parse<float>("-0.25"), -0.25f);
  EXPECT_EQ(P::Parse<double>("5."), 5.0);
  EXPECT_THROW(P::Parse<double>("1e3"), FormatError);
  EXPECT_THROW(P::Parse<decimal>("1e3"), FormatError);
  EXPECT_THROW(P::Parse<decimal>("99999999999999999999999999999999"), OverflowError);
  // A 1 with 40 zeros is 1e40, beyond the float maximum of about 3.4e38, and is an error. The next
  // case, 1e-401, is too small for a double and quietly becomes zero.
  EXPECT_THROW(P::Parse<float>("1" + std::string(40, '0')), OverflowError);
  EXPECT_EQ(P::Parse<double>("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(PropertiesParserTest, BooleansStringsAndEnums) {
  EXPECT_TRUE(P::Parse<bool>("TRUE"));
  EXPECT_FALSE(P::Parse<bool>("  false "));
  EXPECT_THROW(P::Parse<bool>("yes"), FormatError);
  EXPECT_THROW(P::Parse<bool>("1"), FormatError);
  // Strings keep their outer blanks, unlike the numbers and booleans above.
  EXPECT_EQ(P::Parse<std::string>("  as is "), "  as is ");
  EXPECT_EQ(P::Parse<CurrencyType>("cash"), CurrencyType::Cash);
  EXPECT_EQ(P::Parse<CurrencyType>("1"), CurrencyType::Gold);
  // Comma-separated names are combined with a bitwise or into one flags value.
  EXPECT_EQ(P::ParseEnum<SurfaceType>("Grass,Beach"), SurfaceType::Grass | SurfaceType::Beach);
  EXPECT_THROW(P::Parse<CurrencyType>("Diamonds"), ArgumentError);
}

TEST(PropertiesParserTest, DateTimesKeepTheirWrittenTime) {
  struct Case {
    const char* text;
    DateTime expected;
  };
  // An offset is applied and the result marked Utc: 12:30 at +02:00 becomes 10:30. With a 12-hour
  // clock, 12:30 AM is 0:30 and 12:30 PM stays 12:30.
  for (const Case& c : {Case{"2023-05-01", DateTime(2023, 5, 1)},
                        Case{"2023-05-01 12:30:00", DateTime(2023, 5, 1, 12, 30, 0)},
                        Case{"2023-05-01T12:30", DateTime(2023, 5, 1, 12, 30, 0)},
                        Case{"05/01/2023 12:30:00", DateTime(2023, 5, 1, 12, 30, 0)},
                        Case{"5/1/2023", DateTime(2023, 5, 1)},
                        Case{"05/01/2023 12:30:00 PM", DateTime(2023, 5, 1, 12, 30, 0)},
                        Case{"05/01/2023 12:30:00 AM", DateTime(2023, 5, 1, 0, 30, 0)},
                        Case{"2023-05-01T12:30:00.5", DateTime(2023, 5, 1, 12, 30, 0, 500)},
                        Case{"2023-05-01T12:30:00Z", DateTime(2023, 5, 1, 12, 30, 0, DateTimeKind::Utc)},
                        Case{"2023-05-01T12:30:00+02:00", DateTime(2023, 5, 1, 10, 30, 0, DateTimeKind::Utc)}}) {
    DateTime parsed = P::Parse<DateTime>(c.text);
    EXPECT_EQ(parsed, c.expected) << c.text;
    EXPECT_EQ(parsed.Kind(), c.expected.Kind()) << c.text;
  }
  // In the last text, taking off the one-hour offset would land before year 1, and that too must
  // end as a FormatError.
  for (const char* text : {"2023-02-30", "2023-13-01", "13/01/2023", "2023-05-01 25:00", "tomorrow", "",
                           "2023-05-01 12:30:00 XM", "0001-01-01T00:00:00+01:00"}) {
    EXPECT_THROW(P::Parse<DateTime>(text), FormatError) << text;
  }
}

TEST(PropertiesParserTest, PairsAndRanges) {
  EXPECT_EQ((P::Parse<std::pair<std::string, int32_t>>("a,5")), (std::pair<std::string, int32_t>{"a", 5}));
  EXPECT_EQ((P::Parse<std::pair<CurrencyType, int32_t>>(" gold , 5")),
            (std::pair<CurrencyType, int32_t>{CurrencyType::Gold, 5}));
  // Empty pieces are dropped before counting, so "a,,5" is a valid pair while "a,5,6" has three
  // pieces and fails.
  EXPECT_EQ((P::Parse<std::pair<std::string, int32_t>>("a,,5")), (std::pair<std::string, int32_t>{"a", 5}));
  EXPECT_EQ((Failure<std::pair<std::string, int32_t>>("a,5,6")), "Cannot parse 'a,5,6' into a 'KeyValuePair' string,int32_t");

  EXPECT_EQ(P::Parse<Range<int32_t>>("5~10"), Range<int32_t>(5, 10));
  // A single number fills both ends, with or without a '~'. Reversed ends are kept as written:
  // "10~5" is not sorted.
  EXPECT_EQ(P::Parse<Range<int32_t>>("7"), Range<int32_t>(7, 7));
  EXPECT_EQ(P::Parse<Range<int32_t>>("~7"), Range<int32_t>(7, 7));
  EXPECT_EQ(P::Parse<Range<int32_t>>("10~5"), Range<int32_t>(10, 5));
  EXPECT_EQ(P::Parse<Range<float>>("0.5 ~ 1.5"), Range<float>(0.5f, 1.5f));
  EXPECT_EQ(Failure<Range<int32_t>>("1~2~3"), "Cannot parse '1~2~3' into a 'Range' int32_t");
  EXPECT_NE(Failure<Range<int32_t>>("~"), "");

  struct Unknown {};
  // Only the start of the message is compared, since the type's spelling follows it.
  EXPECT_EQ(Failure<Unknown>("x").rfind("Cannot parse property to type: ", 0), 0u);
}

TEST(PropertiesParserTest, Lists) {
  EXPECT_EQ(P::ParseList<int32_t>("[1, 2 ,3]"), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(P::ParseList<int32_t>("[]").empty());
  // ParseList drops empty pieces, while ParseStringList keeps them as empty strings. Text outside
  // the brackets is ignored.
  EXPECT_EQ(P::ParseList<int32_t>("[1,,2]"), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(P::ParseList<int32_t>("x[1,2]y"), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(P::ParseList<std::string>("[ a , b ]"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(P::ParseStringList("[a, ,b]", ','), (std::vector<std::string>{"a", "", "b"}));
  for (const char* text : {"1,2", "]1,2[", "[1,2"}) {
    std::vector<int32_t> list;
    std::string error;
    EXPECT_FALSE(P::TryParseList<int32_t>(text, list, error)) << text;
    EXPECT_EQ(error, "Unable to parse array: " + std::string(text));
  }

  // Elements that contain commas themselves are separated by '|', so "[Cash,100|Gold,5]" is two
  // currencies and not four pieces.
  std::vector<Currency> currencies = P::ParseList<Currency>("[Cash,100|Gold,5]");
  EXPECT_EQ(currencies, (std::vector<Currency>{Currency("Cash", 100), Currency("Gold", 5)}));
  std::vector<Currencies> sets = P::ParseList<Currencies>("[Cash,100,Gold,5|Gold,20]");
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].ToString(), "{[Cash, 100],[Gold, 5]}");
  EXPECT_EQ(sets[1].ToString(), "{[Gold, 20]}");
  EXPECT_EQ((P::ParseList<std::pair<std::string, int32_t>>("[a,1|b,2]")),
            (std::vector<std::pair<std::string, int32_t>>{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(P::ParseList<int32_t>("[1;2]", [](std::string_view t) { return P::Parse<int32_t>(t) * 10; }, ';'),
            (std::vector<int32_t>{10, 20}));

  // The list starts non-empty to show that a failure leaves it empty: neither the old 9 nor the 1
  // parsed before the bad piece may remain.
  std::vector<int32_t> list{9};
  std::string error;
  EXPECT_FALSE(P::TryParseList<int32_t>("[1,x]", list, error));
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace fernwake::app::testing
