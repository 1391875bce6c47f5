/*
 * Checks the values that Localization's factories build: numbers, percentages, durations, formats,
 * casing and style tags. A value keeps its input, and Translate words it for the culture current
 * at that moment, so a table of values can be built first and the culture switched later. ToString
 * describes the input and options without translating.
 */
#include "foundation/text/localized_string.h"

#include <gtest/gtest.h>

#include "foundation/text/format.h"
#include "foundation/text/localization.h"
#include "localization_fixture.h"

namespace fernwake::foundation::testing {
namespace {

using L = Localization;
using foundation::TimeSpan;

// The \t escapes in spaced survive the trimming of the line, so that value really begins and ends
// with white space; empty has a value of no characters.
constexpr const char* kSymbols =
    "percentage = {0}%\nday_symbol = {0}d\nhour_symbol = {0}h\nminute_symbol = {0}m\nsecond_symbol = {0}s\n"
    "hello = Hello\nempty =\ngreet = Hi {0}, {1}!\nspaced = \\t padded \\t\n";

class LocalizedStringTest : public LocalizationTest {
 protected:
  void SetUp() override {
    // The base goes first, since it clears the overrides that are set below.
    LocalizationTest::SetUp();
    SetResource("Localization/Cultures", CultureXml({{"English", "en-US", "T/English"},
                                                     {"German", "de-DE", "T/Other"},
                                                     {"Turkish", "tr-TR", "T/Other"},
                                                     {"Arabic", "ar-AE", "T/Other"},
                                                     {"Farsi", "fa-IR", "T/Other"},
                                                     {"Thai", "th-TH", "T/Other"}}));
    SetResource("T/English", kSymbols);
    // Five cultures share this empty table, so their symbols come from English by fallback while
    // numbers keep each culture's own separators.
    SetResource("T/Other", "");
  }
  static void Use(const std::string& identifier) { L::SetCurrentCulture(CultureNamed(identifier)); }
  static TimeSpan Span(int64_t d, int64_t h, int64_t m, int64_t s) {
    return TimeSpan::FromTicks((((d * 24 + h) * 60 + m) * 60 + s) * TimeSpan::TicksPerSecond);
  }
};

// With true the decimals are fixed and thousands grouped; with false trailing zeros and grouping
// are dropped: 2.5 to two places gives 2.50 or 2.5, and 1234.5 to none gives 1235. Exact halves
// round away from zero, so 0.125 gives 0.13 and -0.125 gives -0.13, and a value that rounds to
// zero loses its minus.
TEST_F(LocalizedStringTest, NumbersUseTheCurrentCulture) {
  struct Case {
    const char* culture;
    LocalizedString value;
    const char* text;
  } cases[] = {
      {"English", L::Integer(1234567), "1,234,567"},
      {"German", L::Integer(1234567), "1.234.567"},
      {"English", L::Integer(int32_t{-2147483647 - 1}), "-2,147,483,648"},
      {"English", L::Integer(int64_t{-9223372036854775807LL - 1}), "-9,223,372,036,854,775,808"},
      {"English", L::Integer(decimal(12345) / decimal(10)), "1,235"},
      {"English", L::Float(2.5f, 2, true), "2.50"},
      {"English", L::Float(2.5f, 2, false), "2.5"},
      {"English", L::Float(2.0f, 2, false), "2"},
      {"English", L::Float(0.125, 2, true), "0.13"},
      {"English", L::Float(-0.125, 2, true), "-0.13"},
      {"English", L::Float(-0.001, 2, true), "0.00"},
      {"English", L::Float(999.996, 2, true), "1,000.00"},
      {"English", L::Float(2.675, 2, true), "2.67"},   // the binary value lies below the half
      {"English", L::Float(2.675, 2, false), "2.68"},  // a custom pattern reads 15 digits first
      {"English", L::Float(1234.5, -1, true), "1,234.500"},
      {"English", L::Float(1234.5f, 0, false), "1235"},
      {"German", L::Float(decimal(-12345) / decimal(100), 1, true), "-123,5"},
      {"German", L::Float(decimal(5) / decimal(1000), 2, false), "0,01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value->ToString());
    Use(c.culture);
    EXPECT_EQ(c.value->Translate(), c.text);
  }
}

// With one argument Percentage takes a number that is already a percentage; with a count of
// decimals it takes a fraction and scales it by 100, so 12.4 and 0.124 both give 12%.
TEST_F(LocalizedStringTest, PercentagesGoThroughThePercentageText) {
  EXPECT_EQ(L::Percentage(12.4f)->Translate(), "12%");
  EXPECT_EQ(L::Percentage(0.124f, 0)->Translate(), "12%");
  EXPECT_EQ(L::Percentage(0.125f, 1)->Translate(), "12.5%");
  EXPECT_EQ(L::Percentage(0.145f, 1)->Translate(), "14.5%");
  EXPECT_EQ(L::Percentage(25.0f)->Translate(), "25%");
  EXPECT_EQ(L::Percentage(0.5f, 2)->ToString(), "[PercantageString=50,Decimals=2]");
}

// The three forms show up to one, two or four parts, starting at the largest unit that is not
// zero. With the flag set, the text ends at the first zero part instead of skipping it: 1d 0h 30m
// gives 1d, and 1d 2h 0m 4s gives 1d 2h. The INT64_MIN row matters because that tick count has no
// positive counterpart in 64 bits, so plain negation cannot take its sign off.
TEST_F(LocalizedStringTest, DurationsShowTheirParts) {
  struct Case {
    LocalizedString value;
    const char* text;
  } cases[] = {
      {L::ShortTimeSpan(Span(1, 5, 0, 0)), "1d"},
      {L::TimeSpan(Span(0, 2, 0, 0), false), "2h 0m"},
      {L::TimeSpan(Span(0, 2, 0, 0), true), "2h"},
      {L::FullTimeSpan(Span(1, 0, 30, 0), true), "1d"},
      {L::FullTimeSpan(Span(1, 0, 30, 0), false), "1d 0h 30m 0s"},
      {L::FullTimeSpan(Span(1, 2, 0, 4), true), "1d 2h"},
      {L::FullTimeSpan(Span(0, 3, 4, 5), false), "3h 4m 5s"},
      {L::TimeSpan(Span(0, 0, 0, 45), false), " 45s"},
      {L::TimeSpan(Span(0, 0, 5, 30), true), "5m 30s"},
      {L::TimeSpan(Span(0, 0, 0, 0), true), ""},
      {L::ShortTimeSpan(Span(0, 0, 0, 0)), "0s"},
      {L::ShortTimeSpan(Span(0, 0, 7, 0)), "7m"},
      {L::FullTimeSpan(Span(400, 0, 0, 0), false), "400d 0h 0m 0s"},
      // A negative duration keeps every part, with one sign in front.
      {L::TimeSpan(Span(0, 0, -5, -30), true), "-5m 30s"},
      {L::FullTimeSpan(Span(-1, -2, -3, -4), false), "-1d 2h 3m 4s"},
      {L::TimeSpan(Span(0, 0, 0, -45), false), " -45s"},
      {L::ShortTimeSpan(TimeSpan::FromTicks(INT64_MIN)), "-10675199d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value->ToString());
    EXPECT_EQ(c.value->Translate(), c.text);
  }
}

TEST_F(LocalizedStringTest, FormatsConcatsAndJoins) {
  EXPECT_EQ(L::Format(L::Key("greet"), {L::Literal("Ann"), L::Integer(1000)})->Translate(), "Hi Ann, 1,000!");
  // Doubled braces are literal, width 4 pads on the left and -4 on the right, and N2 leaves a text
  // argument unchanged.
  EXPECT_EQ(L::Format("{{{0}}} {1,4}|{1,-4}|{0:N2}", {L::Literal("a"), L::Literal("b")})->Translate(),
            "{a}    b|b   |a");
  EXPECT_THROW(L::Format("{1}", {L::Literal("a")})->Translate(), FormatError);
  EXPECT_THROW(L::Format("{0", {L::Literal("a")})->Translate(), FormatError);
  EXPECT_THROW(L::Format("}", {})->Translate(), FormatError);
  // A null format needs no Translate call to fail: the factory itself throws.
  EXPECT_THROW(L::Format(LocalizedString(), {}), std::invalid_argument);

  EXPECT_EQ(L::Concat({L::Key("hello"), L::LiteralWhiteSpace(), L::Integer(5)})->Translate(), "Hello 5");
  EXPECT_EQ(L::Concat({})->Translate(), "");
  EXPECT_EQ(L::Join(L::LiteralSemiColonSpaceString(), {L::Literal("a"), L::Literal("b"), L::Literal("c")})->Translate(),
            "a: b: c");
  EXPECT_EQ(L::Join(nullptr, {L::Literal("a"), L::Literal("b")})->Translate(), "ab");

  EXPECT_EQ(L::Format(L::Key("greet"), {L::Literal("x")})->ToString(), "[FormatString=[KeyString=greet],Args=[[Literal=x]]]");
  EXPECT_EQ(L::Concat({L::Integer(1), L::Integer(int64_t{2})})->ToString(), "[Concat=[IntegerString=1];[LongString=2]]");
  EXPECT_EQ(L::Float(2.5f, 1, true)->ToString(), "[FloatString=2.5,Format=N1]");
  EXPECT_EQ(L::Float(2.5, 1, false)->ToString(), "[DoubleString=2.5,Format=0.#]");
  EXPECT_EQ(L::Integer(decimal(15) / decimal(10))->ToString(), "[DecimalString=1.5,Format=N0]");
  EXPECT_EQ(L::ShortTimeSpan(Span(0, 0, 1, 1))->ToString(), "[TimeSpan=00:01:01,HideZero=False,#Parts=1]");
}

TEST_F(LocalizedStringTest, CaseUsesTheCurrentCulture) {
  SetResource("T/Other", "word = istanbul ılık\nupper = İSTANBUL IŞIK\n");
  Use("Turkish");
  EXPECT_EQ(L::ToUpper(L::Key("word"))->Translate(), "İSTANBUL ILIK");
  EXPECT_EQ(L::ToLower(L::Key("upper"))->Translate(), "istanbul ışık");
  EXPECT_EQ(L::FirstCharToUpper(L::Key("word"))->Translate(), "İstanbul ılık");
  Use("English");
  EXPECT_EQ(L::ToUpper(L::Literal("straße ǆ"))->Translate(), "STRAßE Ǆ");  // one code point at a time
  // The first character is a whole code point; é takes two bytes in UTF-8.
  EXPECT_EQ(L::FirstCharToUpper(L::Literal("élan vital"))->Translate(), "Élan vital");
  EXPECT_EQ(L::FirstCharToUpper(L::Key("empty"))->Translate(), "");
  EXPECT_EQ(L::ToUpper(L::Literal("a"))->ToString(), "[CapitalizedString=[Literal=a]]");
  EXPECT_EQ(L::ToLower(L::Literal("a"))->ToString(), "[LowercasedString=[Literal=a]]");
  EXPECT_EQ(L::FirstCharToUpper(L::Literal("a"))->ToString(), "[FirstCharCapitalizedString=[Literal=a]]");
}

TEST_F(LocalizedStringTest, StylesAreMirroredForRightToLeft) {
  auto spaced = L::Key("spaced");
  EXPECT_EQ(L::Bold(L::Literal("x"))->Translate(), "<b>x</b>");
  EXPECT_EQ(L::Italic(L::Literal("x"))->Translate(), "<i>x</i>");
  EXPECT_EQ(L::FontSize(L::Literal("x"), 42)->Translate(), "<size=42>x</size>");
  // Channels are clamped to 0..1 and scaled to 255: 0.5 gives 127.5, rounded to 128, hex 80. Alpha
  // is not written.
  EXPECT_EQ(L::Colored(L::Literal("x"), TextColor{1.0f, 0.5f, 0.0f, 0.2f})->Translate(), "<color=FF8000>x</color>");
  EXPECT_EQ(L::Colored(L::Literal("x"), TextColor{2.0f, -1.0f, 0.0f, 1.0f})->Translate(), "<color=FF0000>x</color>");
  EXPECT_EQ(L::Bold(L::Literal("x"))->ToString(), "[StylizedString=[Literal=x], OpenTag=b, CloseTag=b]");
  for (const char* culture : {"Arabic", "Farsi"}) {
    SCOPED_TRACE(culture);
    Use(culture);
    // Here the closing tag comes first, with the angle brackets turned round, and the white space
    // at either end of the text shrinks to one space.
    EXPECT_EQ(L::Bold(L::Literal("  x y  "))->Translate(), ">/b< x y >b<");
    EXPECT_EQ(L::FontSize(spaced, 9)->Translate(), ">/size< padded >size=9<");
  }
}

TEST_F(LocalizedStringTest, SharedLiteralsAndEmptiness) {
  EXPECT_EQ(L::EmptyLocalizedString()->Translate(), "");
  EXPECT_EQ(L::LiteralWhiteSpace()->Translate(), " ");
  EXPECT_EQ(L::LiteralNewLineString()->Translate(), "\n");
  EXPECT_EQ(L::LiteralDoubleNewLineString()->Translate(), "\n\n");
  EXPECT_EQ(L::LiteralSemiColonSpaceString()->Translate(), ": ");
  EXPECT_TRUE(L::IsNullOrEmpty(nullptr));
  EXPECT_TRUE(L::IsNullOrEmpty(L::EmptyLocalizedString()));
  // The check does not go by the text: a literal without characters is not empty, the shared empty
  // value is.
  EXPECT_FALSE(L::IsNullOrEmpty(L::Literal("")));
  EXPECT_EQ(L::Literal("x")->ToString(), "[Literal=x]");
}

TEST_F(LocalizedStringTest, ValuesTranslateAgainAfterASwitch) {
  SetResource("T/Other", "hello = Hallo\n");
  auto value = L::Concat({L::Key("hello"), L::LiteralWhiteSpace(), L::Integer(1000)});
  EXPECT_EQ(value->Translate(), "Hello 1,000");
  Use("German");
  // The same object gives new words and separators, so Translate must not keep an earlier result.
  EXPECT_EQ(value->Translate(), "Hallo 1.000");
}

// The count found is the highest index plus one, so {1} alone counts as 2. The message gives found
// != expected, then the text. An expected count of 0 lets {0} pass. In {2}} the doubled brace gets
// no special reading and index 2 counts, while a placeholder with a line break or an index too
// large to read is left out.
TEST_F(LocalizedStringTest, PlaceholderCheck) {
  struct Case {
    const char* text;
    int expected;
    bool valid;
    const char* error;
  } cases[] = {
      {"{0} and {1}", 2, true, nullptr},
      {"{{0}}", 0, true, nullptr},
      {"{0}", 0, true, nullptr},
      {"no placeholders", 0, true, nullptr},
      {"{0:N2} {1,5}", 2, true, nullptr},
      {"{1}", 1, false, "The expected amount of placeholder does not match the actual amount: 2 != 1\n{1}"},
      {"{0}", 2, false, "The expected amount of placeholder does not match the actual amount: 1 != 2\n{0}"},
      {"{0\n}", 1, false, "The expected amount of placeholder does not match the actual amount: 0 != 1\n{0\n}"},
      {"{2}} {1}", 3, true, nullptr},
      {"{99999999999} {0}", 1, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts with a stale text to show that success resets it to nullopt.
    std::optional<std::string> error = "stale";
    EXPECT_EQ(LocalizationUtilities::TryValidateFormatPlaceholders(L::Literal(c.text), c.expected, error), c.valid);
    if (c.error) {
      EXPECT_EQ(error, c.error);
    } else {
      EXPECT_EQ(error, std::nullopt);
    }
  }
}

}  // namespace
}  // namespace fernwake::foundation::testing
