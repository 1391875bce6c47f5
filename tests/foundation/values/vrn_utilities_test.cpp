/*
 * Checks helpers for amounts held as decimal or int64_t, namely rounding, conversion to an integer
 * and clamping, together with a string hash pinned to fixed results. Rounded amounts are compared
 * mainly as text so that the number of decimals counts too. An unknown rounding method is also
 * checked through the log it writes.
 */
#include "foundation/values/vrn_utilities.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/core/log.h"

namespace fernwake::foundation {
namespace {

// value() throws when the text does not parse, so a bad literal fails the test at once.
decimal Money(const char* text) { return decimal::Parse(text).value(); }

TEST(VRNUtilitiesRound, RoundsMoneyInDecimalArithmetic) {
    struct Case {
        const char* value;
        RoundingMethod method;
        int precision;
        const char* result;
    };
    using M = RoundingMethod;
    // Nearest sends ties to the even neighbour: 2.5 gives 2 and 3.5 gives 4. None returns the
    // value as it is, whatever the precision. A precision of -1 acts like 0, so 1.5 becomes 2 and
    // is not rounded to tens. 2.00 at one place prints as 2, without trailing zeros.
    const Case cases[] = {
        {"2.345", M::Nearest, 2, "2.34"},  // 2.35 if it went through a double
        {"2.355", M::Nearest, 2, "2.36"},
        {"2.341", M::Ceiling, 2, "2.35"},
        {"-2.5", M::Nearest, 0, "-2"},
        {"7.9", M::None, 0, "7.9"},
        {"2.5", M::Nearest, 0, "2"},
        {"3.5", M::Nearest, 0, "4"},
        {"4.5", M::Nearest, 0, "4"},
        {"2.341", M::Floor, 2, "2.34"},
        {"-2.341", M::Floor, 2, "-2.35"},
        {"-2.349", M::Ceiling, 2, "-2.34"},
        {"1.5", M::Nearest, -1, "2"},
        {"2.00", M::Nearest, 1, "2"},
        {"1.25", M::Nearest, 1, "1.2"},
        {"1.2", M::Nearest, 3, "1.2"},
        {"-0.4", M::Ceiling, 0, "0"},
        {"0.00000000000000000000000000015", M::Nearest, 28, "0.0000000000000000000000000002"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VRNUtilities::Round(Money(c.value), c.method, c.precision).ToString(), c.result)
            << c.value << " method " << static_cast<int>(c.method) << " precision " << c.precision;
    }
    // Currency amounts multiplied by a factor.
    EXPECT_EQ(VRNUtilities::Round(decimal(5) * Money("0.5"), RoundingMethod::Nearest, 0), decimal(2));
    // The product is exactly 3.5, a tie that goes to the even 4; the line above has 2.5, which
    // goes down to 2.
    EXPECT_EQ(VRNUtilities::Round(decimal(7) * Money("0.5"), RoundingMethod::Nearest, 0), decimal(4));
    EXPECT_EQ(VRNUtilities::Round(decimal(-7) / decimal(2), RoundingMethod::Floor, 0), decimal(-4));
}

TEST(VRNUtilitiesRound, ScalingBeyondTheRangeAndUnknownMethods) {
    // A precision of 1 needs ten times the value, which the maximum has no room for. A precision
    // of 29 fails even for 1, because 10^29 is above the largest decimal. None does no scaling, so
    // it cannot overflow.
    EXPECT_THROW(VRNUtilities::Round(decimal::MaxValue(), RoundingMethod::Nearest, 1), std::overflow_error);
    EXPECT_THROW(VRNUtilities::Round(decimal(1), RoundingMethod::Nearest, 29), std::overflow_error);
    EXPECT_EQ(VRNUtilities::Round(decimal::MaxValue(), RoundingMethod::None, 5), decimal::MaxValue());

    // The capture has to exist before the call to see its message. The value comes back unchanged
    // and the error is only logged.
    host::LogCapture log;
    EXPECT_EQ(VRNUtilities::Round(Money("1.5"), static_cast<RoundingMethod>(7), 0).ToString(), "1.5");
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "[VRNUtilities] Unknown rounding method 7"));
}

TEST(VRNUtilitiesSafeCast, SaturatesAtTheLimitsAndTruncatesBetween) {
    struct Case {
        decimal value;
        int64_t result;
    };
    // Values beyond int64_t stop at the nearer limit, where decimal::ToInt64 would throw. Between
    // the limits the fraction is dropped toward zero, so 9223372036854775806.9 gives ...806 and
    // does not round up to the limit.
    const Case cases[] = {
        {Money("10000000000000000000000000000"), INT64_MAX},
        {decimal::MaxValue(), INT64_MAX},
        {decimal::MinValue(), INT64_MIN},
        {Money("9223372036854775807"), INT64_MAX},
        {Money("-9223372036854775808"), INT64_MIN},
        {Money("9223372036854775806.9"), 9223372036854775806},
        {Money("-7.9"), -7},
        {Money("7.9"), 7},
        {Money("0.5"), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VRNUtilities::SafeCast(c.value), c.result) << c.value.ToString();
}

TEST(VRNUtilitiesClamp, KeepsTheValueInsideTheBounds) {
    EXPECT_EQ(VRNUtilities::Clamp(Money("5.5"), decimal(0), decimal(3)), decimal(3));
    EXPECT_EQ(VRNUtilities::Clamp(Money("-1"), decimal(0), decimal(3)), decimal(0));
    // A value inside the bounds comes back with its scale intact, which the text comparison
    // confirms.
    EXPECT_EQ(VRNUtilities::Clamp(Money("1.25"), decimal(0), decimal(3)).ToString(), "1.25");
    EXPECT_EQ(VRNUtilities::Clamp(int64_t{9}, 0, 3), 3);
    EXPECT_EQ(VRNUtilities::Clamp(int64_t{-9}, 0, 3), 0);
    EXPECT_EQ(VRNUtilities::Clamp(int64_t{2}, 0, 3), 2);
    // An inverted range gives the minimum, as max(min, min(value, max)) does.
    EXPECT_EQ(VRNUtilities::Clamp(int64_t{2}, 5, 1), 5);
}

TEST(VRNUtilitiesHash, IsStableOverUtf16CodeUnits) {
    EXPECT_EQ(VRNUtilities::GetDeterministicHashCode(std::string_view("")), 757602046);
    // Fixed numbers pin the algorithm itself, so any change to it shows up here and not only in
    // the relations tested below.
    EXPECT_EQ(VRNUtilities::GetDeterministicHashCode(std::string_view("abc")), -320589142);
    EXPECT_EQ(VRNUtilities::GetDeterministicHashCode(std::u16string_view(u"abc")), -320589142);
    // Non-ASCII text hashes its UTF-16 code units, not its UTF-8 bytes.
    for (const char* text : {"h\xC3\xA9", "\xF0\x9F\x98\x80", "ab", "abcd"}) {
        // Picks the UTF-16 spelling of the same text by its first byte. The emoji is four bytes in
        // UTF-8 but two code units, so hashing bytes would give a different input.
        const std::u16string units = text[0] == 'h'   ? u"h\u00E9"
                                     : text[0] == 'a' ? (std::string_view(text) == "ab" ? u"ab" : u"abcd")
                                                      : u"\U0001F600";
        EXPECT_EQ(VRNUtilities::GetDeterministicHashCode(std::string_view(text)),
                  VRNUtilities::GetDeterministicHashCode(std::u16string_view(units)))
            << text;
    }
    // The order of the characters has to matter; a plain sum of code units would make these two
    // equal.
    EXPECT_NE(VRNUtilities::GetDeterministicHashCode(std::string_view("ab")),
              VRNUtilities::GetDeterministicHashCode(std::string_view("ba")));
}

}  // namespace
}  // namespace fernwake::foundation
