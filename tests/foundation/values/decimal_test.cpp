/*
 * Pins decimal, a 96-bit integer with a sign and a scale of 0 to 28 decimal places, through text,
 * arithmetic, comparison, raw words, conversion and rounding. The tables compare ToString() output
 * because equality ignores trailing zeros and would let a wrong scale pass. Literals enter through
 * D, so the arithmetic, comparison and rounding tests all rest on decimal::Parse. FromBits builds
 * values from raw words, such as a zero with its sign bit set.
 */
#include "foundation/values/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

namespace fernwake::foundation {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of decimal
// and outside the unnamed one below. Failed assertions then show the number in readable form.
void PrintTo(const decimal& d, std::ostream* os) { *os << d.ToString(); }

namespace {

// Throws on text that does not parse, so a mistyped literal stops the test and cannot pass as some
// other value.
decimal D(const char* text) {
    auto d = decimal::Parse(text);
    if (!d) throw std::invalid_argument(std::string("bad test literal ") + text);
    return *d;
}


TEST(DecimalText, ParseAndFormatKeepTheScale) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The scale written is the scale kept, so 1.50 stays 1.50. The longest integer here is 2^96 -
    // 1. With 29 decimals, 7.92281625142643375935439503355 would round at 28 places to a mantissa
    // of 2^96, one too many, so it is rounded from its original digits to 27 places.
    const Case cases[] = {
        {"1.50", "1.50"},
        {"0", "0"},
        {"0.00", "0.00"},
        {"-0.00", "0.00"},
        {"-1.5", "-1.5"},
        {"+7", "7"},
        {"007.10", "7.10"},
        {".5", "0.5"},
        {"1.", "1"},
        {"1,234,567.25", "1234567.25"},
        {"  12\t", "12"},
        {"5-", "-5"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"-79228162514264337593543950335", "-79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        {"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
        // Beyond 28 fraction digits or 96 bits: rounded half to even.
        {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
        {"0.000000000000000000000000000250001", "0.0000000000000000000000000003"},
        {"79228162514264337593543950335.4", "79228162514264337593543950335"},
        {"7.92281625142643375935439503355", "7.922816251426433759354395034"},
        {"1.000000000000000000000000000000000000000000000000000000000000000000000000000001", "1.0000000000000000000000000000"},
        {"0.9999999999999999999999999999999999999999999999999999999999999999999999999", "1.0000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        auto d = decimal::Parse(c.in);
        ASSERT_TRUE(d.has_value()) << c.in;
        EXPECT_EQ(d->ToString(), c.out) << c.in;
    }
}

TEST(DecimalText, ParseRejectsMalformedOrTooLargeText) {
    // A sign must touch the digits, and commas may stand neither first nor after the point. The
    // integer ending in 336 is 2^96. The one ending in 335.5 is a tie on an odd number, rounds up
    // to 2^96 as well, and has no decimals left to give up.
    for (const char* text : {"", " ", "-", ".", "5 -", "- 5", "1.2.3", "1e5", "abc", ",1", "1 2", "--1", "-1-", "0x10", "1.5,0",
                             "79228162514264337593543950336", "79228162514264337593543950335.5",
                             "100000000000000000000000000000000000000000000000000000000000000000000"}) {
        EXPECT_FALSE(decimal::Parse(text).has_value()) << '"' << text << '"';
    }
}

TEST(DecimalArithmetic, ResultsMatchThePlatform) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* result;
    };
    // Sums take the larger scale (1.50 + 1 = 2.50) and products add the scales (1.10 * 2 = 2.20)
    // as long as the digits fit. A quotient keeps at least the dividend's extra decimals, so 1.00
    // / 2 is 0.50. A remainder has the dividend's sign and the larger scale. In the last row,
    // aligning the dividend to 28 decimals takes about 189 bits, far more than the mantissa holds.
    const Case cases[] = {
        {"0.1", '+', "0.2", "0.3"},
        {"1.50", '+', "1", "2.50"},
        {"1.5", '-', "1.50", "0.00"},
        {"-2", '+', "0.5", "-1.5"},
        {"79228162514264337593543950335", '+', "0.4", "79228162514264337593543950335"},
        {"79228162514264337593543950334", '+', "0.5", "79228162514264337593543950334"},
        {"0.0000000000000000000000000001", '+', "1", "1.0000000000000000000000000001"},
        {"10000000000000000000000000000", '+', "0.00000000000000000000000000015", "10000000000000000000000000000"},
        {"2.5", '*', "1.5", "3.75"},
        {"1.10", '*', "2", "2.20"},
        {"-3", '*', "0.5", "-1.5"},
        {"0.5", '*', "0.0000000000000000000000000001", "0.0000000000000000000000000000"},
        {"1.5", '*', "0.0000000000000000000000000001", "0.0000000000000000000000000002"},
        {"79228162514264337593543950335", '*', "0.1", "7922816251426433759354395033.5"},
        {"0.3333333333333333333333333333", '*', "3", "0.9999999999999999999999999999"},
        {"1", '/', "3", "0.3333333333333333333333333333"},
        {"2", '/', "3", "0.6666666666666666666666666667"},
        {"10", '/', "3", "3.3333333333333333333333333333"},
        {"10", '/', "4", "2.5"},
        {"1.00", '/', "2", "0.50"},
        {"1", '/', "0.5", "2"},
        {"-7", '/', "2", "-3.5"},
        {"79228162514264337593543950335", '/', "1", "79228162514264337593543950335"},
        {"79228162514264337593543950335", '/', "10", "7922816251426433759354395033.5"},
        {"7922816251426433759354395033.5", '/', "0.1", "79228162514264337593543950335"},
        {"5.5", '%', "2", "1.5"},
        {"-5.5", '%', "2", "-1.5"},
        {"10", '%', "3.0", "1.0"},
        {"7", '%', "-3", "1"},
        {"79228162514264337593543950335", '%', "0.0000000000000000000000000007", "0.0000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        const decimal a = D(c.a), b = D(c.b);
        decimal r;
        switch (c.op) {
            case '+': r = a + b; break;
            case '-': r = a - b; break;
            case '*': r = a * b; break;
            case '/': r = a / b; break;
            default: r = a % b; break;
        }
        // Comparing text checks the scale along with the value: 1.5 - 1.50 must give 0.00, not 0.
        EXPECT_EQ(r.ToString(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(DecimalArithmetic, OverflowAndDivisionByZeroThrow) {
    const decimal max = decimal::MaxValue();
    // Only a result that rounds past the limit overflows: adding 0.4 to the maximum gives the
    // maximum again, as the table above shows.
    EXPECT_THROW(max + decimal(1), std::overflow_error);
    EXPECT_THROW(max + D("0.5"), std::overflow_error);  // 2^96 - 1 is odd: the half rounds up
    EXPECT_THROW(decimal::MinValue() - decimal(1), std::overflow_error);
    EXPECT_THROW(max * decimal(2), std::overflow_error);
    EXPECT_THROW(max / D("0.1"), std::overflow_error);
    EXPECT_THROW(decimal(1) / decimal(0), std::domain_error);
    // A zero divisor is recognised whatever its scale, and it raises a different type than
    // overflow does.
    EXPECT_THROW(decimal(1) / D("0.000"), std::domain_error);
    EXPECT_THROW(decimal(1) % decimal(0), std::domain_error);
}

TEST(DecimalCompare, ValuesCompareRegardlessOfTrailingZeros) {
    EXPECT_EQ(D("1.5"), D("1.50"));
    // Equal values must have equal hashes or unordered containers would miss them, so the hash may
    // not depend on the scale.
    EXPECT_EQ(std::hash<decimal>{}(D("1.5")), std::hash<decimal>{}(D("1.500")));
    EXPECT_LT(D("1.5"), D("1.51"));
    EXPECT_LT(D("-1"), decimal(0));
    EXPECT_LT(D("-2.5"), D("-2.4"));
    EXPECT_GT(decimal::MaxValue(), D("79228162514264337593543950334"));
    EXPECT_LT(decimal::MinValue(), decimal(INT64_MIN));
    // The flags word has the sign in bit 31 and the scale in bits 16 to 23, so this is a zero with
    // a minus sign and scale 2. Comparison, hash and text ignore the sign, while the text still
    // shows the scale.
    const decimal negativeZero = *decimal::FromBits(0, 0, 0, static_cast<int32_t>(0x80020000u));
    EXPECT_EQ(negativeZero, decimal(0));
    EXPECT_EQ(negativeZero.ToString(), "0.00");
    EXPECT_EQ(std::hash<decimal>{}(negativeZero), std::hash<decimal>{}(decimal(0)));
}

TEST(DecimalBits, WordsRoundTripAndInvalidFlagsAreRejected) {
    // The words run from the lowest mantissa part to the highest, then the flags: 1.5 is 15 with
    // scale 1.
    EXPECT_EQ(D("1.5").GetBits(), (std::array<int32_t, 4>{15, 0, 0, 0x00010000}));
    EXPECT_EQ(D("-1.5").GetBits(), (std::array<int32_t, 4>{15, 0, 0, static_cast<int32_t>(0x80010000u)}));
    // All 96 mantissa bits are set, which reads as -1 in each signed word.
    EXPECT_EQ(decimal::MaxValue().GetBits(), (std::array<int32_t, 4>{-1, -1, -1, 0}));
    // The magnitude is 2^63, the top bit of the middle word; the sign is held apart from it in the
    // flags.
    EXPECT_EQ(decimal(INT64_MIN).GetBits(),
              (std::array<int32_t, 4>{0, static_cast<int32_t>(0x80000000u), 0, static_cast<int32_t>(0x80000000u)}));

    const std::array<int32_t, 4> stored{123, 456, 789, static_cast<int32_t>(0x801C0000u)};  // scale 28, negative
    const auto read = decimal::FromBits(stored[0], stored[1], stored[2], stored[3]);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->GetBits(), stored);
    EXPECT_EQ(read->Scale(), 28);
    EXPECT_TRUE(read->IsNegative());

    // The first two values have scales of 29 and 255, above the limit of 28. The others set a bit
    // that belongs to neither the scale nor the sign.
    for (uint32_t flags : {0x001D0000u, 0x00FF0000u, 0x00000001u, 0x00008000u, 0x01000000u, 0x40000000u}) {
        EXPECT_FALSE(decimal::FromBits(1, 0, 0, static_cast<int32_t>(flags)).has_value()) << std::hex << flags;
    }
    // FromParts throws on a bad scale, where FromBits returns an empty optional.
    EXPECT_THROW(decimal::FromParts(1, 0, 0, false, 29), std::out_of_range);
    EXPECT_EQ(decimal::FromParts(15, 0, 0, true, 1), D("-1.5"));
}

TEST(DecimalConversion, DoubleToDecimalKeepsFifteenSignificantDigits) {
    struct Case {
        double in;
        const char* out;
    };
    // The value is rounded to 15 significant digits and trailing zeros are dropped.
    // 123456789.123456789 has nine digits before the point, which leaves six after it: .123457.
    // The limit of 28 decimals applies as well, so 1.5e-28 becomes 2e-28 and 4e-29 becomes 0.
    const Case cases[] = {
        {0.1, "0.1"},
        {2.345, "2.345"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789.123456789, "123456789.123457"},
        {100.0, "100"},
        {-1.5, "-1.5"},
        {-0.0, "0"},
        {1e-28, "0.0000000000000000000000000001"},
        {1.5e-28, "0.0000000000000000000000000002"},
        {4e-29, "0"},
        {7.9e28, "79000000000000000000000000000"},
        {9007199254740993.0, "9007199254740990"},
        {std::numeric_limits<double>::denorm_min(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(decimal::FromDouble(c.in).ToString(), c.out) << c.in;
    // The range ends near 7.92e28, so -8e28 is just outside. NaN counts as an overflow here too.
    for (double bad : {1e30, -8e28, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(decimal::FromDouble(bad), std::overflow_error) << bad;
    }
}

TEST(DecimalConversion, ToDoubleIsCorrectlyRounded) {
    // Exact equality is meant: dividing a rounded mantissa by a rounded power of ten could miss
    // the nearest double by one bit.
    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(D("-2.345").ToDouble(), -2.345);
    EXPECT_EQ(D("0.0000000000000000000000000001").ToDouble(), 1e-28);
    // No double can hold 2^96 - 1, so both the literal and the result round to 2^96.
    EXPECT_EQ(decimal::MaxValue().ToDouble(), 79228162514264337593543950335.0);
    EXPECT_EQ(D("1.50").ToSingle(), 1.5f);
}

TEST(DecimalConversion, IntegersConvertCheckedAndTruncateTowardZero) {
    EXPECT_EQ(decimal(INT64_MAX).ToString(), "9223372036854775807");
    EXPECT_EQ(decimal(INT64_MIN).ToString(), "-9223372036854775808");
    EXPECT_EQ(decimal(UINT64_MAX).ToString(), "18446744073709551615");
    EXPECT_EQ(decimal(-5).ToString(), "-5");

    // The fraction is dropped before the range is checked, so 9223372036854775807.99 still fits,
    // and -0.9 becomes 0 even for the unsigned conversion.
    EXPECT_EQ(D("7.9").ToInt64(), 7);
    EXPECT_EQ(D("-7.9").ToInt64(), -7);
    EXPECT_EQ(D("9223372036854775807.99").ToInt64(), INT64_MAX);
    EXPECT_EQ(D("-9223372036854775808.99").ToInt64(), INT64_MIN);
    EXPECT_THROW(D("9223372036854775808").ToInt64(), std::overflow_error);
    EXPECT_THROW(D("-9223372036854775809").ToInt64(), std::overflow_error);
    EXPECT_EQ(D("-2147483648.5").ToInt32(), INT32_MIN);
    EXPECT_THROW(D("2147483648").ToInt32(), std::overflow_error);
    EXPECT_EQ(D("-0.9").ToUInt64(), 0u);
    EXPECT_THROW(D("-1").ToUInt64(), std::overflow_error);
    EXPECT_EQ(D("18446744073709551615.5").ToUInt64(), UINT64_MAX);
}

TEST(DecimalRounding, RoundsToTheGivenDigitsWithEachMode) {
    struct Case {
        const char* in;
        int decimals;
        DecimalRounding mode;
        const char* out;
    };
    using R = DecimalRounding;
    // ToEven differs from AwayFromZero only on exact ties: 2.345 gives 2.34 or 2.35. Asking for
    // more decimals than the value has leaves its scale alone, so 1.5 to three places stays 1.5. A
    // negative value that rounds to zero prints without a sign.
    const Case cases[] = {
        {"2.345", 2, R::ToEven, "2.34"},
        {"2.355", 2, R::ToEven, "2.36"},
        {"2.345", 2, R::AwayFromZero, "2.35"},
        {"-2.345", 2, R::AwayFromZero, "-2.35"},
        {"2.5", 0, R::ToEven, "2"},
        {"3.5", 0, R::ToEven, "4"},
        {"-2.5", 0, R::ToEven, "-2"},
        {"-0.4", 0, R::ToEven, "0"},
        {"-0.5", 0, R::Floor, "-1"},
        {"-0.5", 0, R::Ceiling, "0"},
        {"2.341", 2, R::Ceiling, "2.35"},
        {"-7.9", 0, R::TowardZero, "-7"},
        {"1.5", 3, R::ToEven, "1.5"},
        {"79228162514264337593543950.335", 0, R::AwayFromZero, "79228162514264337593543950"},
        {"7.9228162514264337593543950335", 27, R::AwayFromZero, "7.922816251426433759354395034"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decimal::Round(D(c.in), c.decimals, c.mode).ToString(), c.out) << c.in << " to " << c.decimals;
    }
    // These three round to a whole number: Floor goes toward negative infinity, Ceiling toward
    // positive infinity and Truncate toward zero.
    EXPECT_EQ(decimal::Floor(D("-1.1")).ToString(), "-2");
    EXPECT_EQ(decimal::Ceiling(D("1.1")).ToString(), "2");
    EXPECT_EQ(decimal::Truncate(D("-1.9")).ToString(), "-1");
    EXPECT_THROW(decimal::Round(D("1"), 29), std::out_of_range);
    EXPECT_THROW(decimal::Round(D("1"), -1), std::out_of_range);
}

}  // namespace
}  // namespace fernwake::foundation
