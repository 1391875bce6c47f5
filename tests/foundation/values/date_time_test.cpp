/*
 * Pins TimeSpan and DateTime down to single ticks of 100 nanoseconds: rounding, text, calendar
 * arithmetic, range errors and the 64-bit binary form. The calendar and arithmetic tests need no
 * particular time zone, while the LocalTimeTest cases run under a TZ value that the fixture sets,
 * a test may switch midway, and TearDown puts back. The binary form holds the kind in the top two
 * bits and the ticks in the low 62, so stored values are compared with bit patterns built by hand.
 * DateTime equality ignores the kind, which is why Kind() is checked in assertions of its own.
 */
#include "foundation/values/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace fernwake::foundation {
namespace {

// Kind 2 in the top two bits, which is bit 63 alone. The shift is done unsigned because the result
// does not fit a positive int64_t; after the cast the constant is negative, and so is each stored
// local time.
constexpr int64_t kLocalBit = static_cast<int64_t>(2ull << 62);

TEST(TimeSpanTest, DoublesRoundToWholeMilliseconds) {
    struct Case {
        double seconds;
        int64_t ticks;
    };
    // Seconds become milliseconds first and are then rounded, with halves going away from zero.
    // 1.0005 s is 1000.5 ms, rounds to 1001 ms and gives 10,010,000 ticks; -0.0005 s is -0.5 ms
    // and gives -1 ms, or -10,000 ticks.
    const Case cases[] = {
        {1.0, 10'000'000},      {1.0005, 10'010'000},  {1.00049, 10'000'000},
        {0.0166, 170'000},      {-1.5, -15'000'000},   {-0.0005, -10'000},
        {0.0, 0},               {86'400.25, 864'002'500'000},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeSpan::FromSeconds(c.seconds).Ticks(), c.ticks) << c.seconds;
    // Tells away-from-zero from half-to-even: 2.5 ms becomes 3 ms, where half-to-even would give
    // 2.
    EXPECT_EQ(TimeSpan::FromMilliseconds(2.5).Ticks(), 30'000);
    EXPECT_EQ(TimeSpan::FromMinutes(1.5).Ticks(), 900'000'000);
    EXPECT_EQ(TimeSpan::FromHours(-2).Ticks(), -2 * TimeSpan::TicksPerHour);
    EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), TimeSpan::TicksPerDay);

    // NaN is a bad argument, while infinity or a number too large for the tick count is an
    // overflow. 1e10 days would be 8.64e21 ticks, against an int64_t limit near 9.22e18.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    EXPECT_THROW(TimeSpan::FromSeconds(1e300), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromSeconds(-std::numeric_limits<double>::infinity()), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromDays(1e10), std::overflow_error);
}

TEST(TimeSpanTest, PartsTotalsAndText) {
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    // The fraction has seven digits, one for each decimal place down to a tick: 5 ms are 50,000
    // ticks, hence .0050000.
    EXPECT_EQ(span.ToString(), "1.02:03:04.0050000");
    EXPECT_DOUBLE_EQ(TimeSpan(0, 1, 30).TotalMinutes(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 1, 30).TotalSeconds(), 90.0);

    // Each part of a negative span carries the sign, so -90.5 s splits into -1 min, -30 s and -500
    // ms, while the text has a single leading minus.
    const TimeSpan negative = TimeSpan::FromSeconds(-90.5);
    EXPECT_EQ(negative.Minutes(), -1);
    EXPECT_EQ(negative.Seconds(), -30);
    EXPECT_EQ(negative.Milliseconds(), -500);
    EXPECT_EQ(negative.ToString(), "-00:01:30.5000000");
    EXPECT_EQ(negative.Duration(), TimeSpan::FromSeconds(90.5));
    EXPECT_EQ(TimeSpan::Zero().ToString(), "00:00:00");
    // The magnitude of MinValue is one tick larger than MaxValue and does not fit an int64_t, so
    // the text cannot be made by negating the ticks and formatting the result.
    EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
    EXPECT_EQ(TimeSpan::MaxValue().ToString(), "10675199.02:48:05.4775807");
}

TEST(TimeSpanTest, OverflowIsReported) {
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
    EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), std::overflow_error);
    EXPECT_THROW(TimeSpan::MinValue().Duration(), std::overflow_error);
    EXPECT_THROW(-TimeSpan::MinValue(), std::overflow_error);
    // The largest span holds 10,675,199 whole days, so the constructor itself has to detect the
    // overflow one day later.
    EXPECT_THROW(TimeSpan(10'675'200, 0, 0, 0), std::overflow_error);
    EXPECT_EQ(TimeSpan(1, 0, 0) - TimeSpan(0, 30, 0), TimeSpan(0, 30, 0));
    EXPECT_LT(TimeSpan(-1), TimeSpan::Zero());
}

TEST(DateTimeCalendar, DaysRoundTripThroughTheWholeRange) {
    // Every day from 0001-01-01 to 9999-12-31 maps to a date and back to the same day.
    int64_t expected = 0;
    for (int year = 1; year <= 9999; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int days = DateTime::DaysInMonth(year, month);
            for (int day = 1; day <= days; ++day, ++expected) {
                const DateTime d(year, month, day);
                // The running day number must match the ticks, and the ticks must lead back to the
                // same year, month and day. This exercises both directions of the calendar
                // conversion.
                if (d.Ticks() != expected * TimeSpan::TicksPerDay || d.Year() != year || d.Month() != month ||
                    d.Day() != day) {
                    // FAIL() returns from the test, so a broken leap-year rule gives one message
                    // and not one for each later day.
                    FAIL() << year << '-' << month << '-' << day;
                }
            }
        }
    }
    // The counter now holds the number of days in the range, 3,652,059. MaxTicks is the last tick
    // of 9999-12-31, one short of the following midnight.
    EXPECT_EQ(expected * TimeSpan::TicksPerDay, DateTime::MaxTicks + 1);
}

TEST(DateTimeCalendar, KnownDatesAndInvalidDates) {
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::MaxTicks - 9999);
    const DateTime leap(2024, 2, 29, 13, 14, 15, 16);
    // January has 31 days, so 29 February is day 31 + 29 = 60, counted from 1.
    EXPECT_EQ(leap.DayOfYear(), 60);
    EXPECT_EQ(leap.GetDayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(leap.Hour(), 13);
    EXPECT_EQ(leap.Minute(), 14);
    EXPECT_EQ(leap.Second(), 15);
    EXPECT_EQ(leap.Millisecond(), 16);
    EXPECT_EQ(leap.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(leap.TimeOfDay(), TimeSpan(0, 13, 14, 15, 16));
    EXPECT_EQ(DateTime::MinValue().GetDayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToString(), "2000-01-01T00:00:00.0000000Z");

    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), std::out_of_range);
    // The one-argument constructor takes ticks, valid from 0 to MaxTicks inclusive.
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
    // Kind 3 is refused from a caller, although FromBinary accepts the same two bits in stored
    // data and reads them as local.
    EXPECT_THROW(DateTime(0, static_cast<DateTimeKind>(3)), std::invalid_argument);
}

TEST(DateTimeArithmetic, AddsWithinTheRangeAndFailsClearlyBeyondIt) {
    const DateTime start(2024, 1, 31, 10, 0, 0, DateTimeKind::Utc);
    // The day is kept where the target month has it and otherwise cut to that month's last day: 31
    // January plus one month is 29 February in 2024. The expected values carry no kind, so the
    // kind is checked separately below.
    EXPECT_EQ(start.AddMonths(1), DateTime(2024, 2, 29, 10, 0, 0));
    EXPECT_EQ(start.AddMonths(-2), DateTime(2023, 11, 30, 10, 0, 0));
    EXPECT_EQ(start.AddMonths(-13), DateTime(2022, 12, 31, 10, 0, 0));
    EXPECT_EQ(start.AddMonths(1).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(start.AddSeconds(0.0166).Ticks() - start.Ticks(), 170'000);  // whole milliseconds
    EXPECT_EQ(start.AddDays(-31), DateTime(2023, 12, 31, 10, 0, 0));
    EXPECT_EQ(start + TimeSpan::FromHours(14), DateTime(2024, 2, 1));
    EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 1), TimeSpan(29, 0, 0, 0));
    // The widest possible difference is MaxTicks, about 3.16e18, so subtracting two dates cannot
    // overflow a TimeSpan.
    EXPECT_EQ((DateTime::MinValue() - DateTime::MaxValue()).Ticks(), -DateTime::MaxTicks);

    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue() - TimeSpan(1), std::out_of_range);
    // Negating TimeSpan::MinValue() raises overflow_error, so the subtraction must report
    // out_of_range without passing through that negation.
    EXPECT_THROW(DateTime::MinValue() - TimeSpan::MinValue(), std::out_of_range);
    EXPECT_THROW(start + TimeSpan::MaxValue(), std::out_of_range);
    EXPECT_THROW(start.AddSeconds(1e20), std::out_of_range);
    // NaN gives out_of_range here, unlike TimeSpan::FromSeconds, which reports invalid_argument
    // for it.
    EXPECT_THROW(start.AddSeconds(std::nan("")), std::out_of_range);
    EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);
    EXPECT_THROW(start.AddMonths(120'001), std::out_of_range);

    // Comparison looks at the ticks only.
    EXPECT_EQ(DateTime(5, DateTimeKind::Utc), DateTime(5, DateTimeKind::Local));
    EXPECT_LT(DateTime(4, DateTimeKind::Local), DateTime(5, DateTimeKind::Utc));
}

TEST(DateTimeBinary, UtcAndUnspecifiedKeepTheirTicksAndKind) {
    const DateTime utc(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc);
    // MaxTicks is below 2^62, so the ticks never reach the kind bits and the two can be joined
    // with a plain OR.
    EXPECT_EQ(utc.ToBinary(), static_cast<int64_t>((1ull << 62) | static_cast<uint64_t>(utc.Ticks())));
    const DateTime back = DateTime::FromBinary(utc.ToBinary());
    EXPECT_EQ(back.Ticks(), utc.Ticks());
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);

    const DateTime plain(2024, 7, 15);
    EXPECT_EQ(plain.ToBinary(), plain.Ticks());
    EXPECT_EQ(DateTime::FromBinary(plain.ToBinary()).Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(DateTime::MaxValue().ToBinary(), DateTime::MaxTicks);

    EXPECT_FALSE(DateTime::TryFromBinary(DateTime::MaxTicks + 1).has_value());
    // A valid kind does not excuse bad ticks: the low 62 bits, all set, are about 4.61e18 and lie
    // beyond MaxTicks.
    EXPECT_FALSE(DateTime::TryFromBinary(static_cast<int64_t>((1ull << 62) | 0x3FFFFFFFFFFFFFFFull)).has_value());
    EXPECT_THROW(DateTime::FromBinary(DateTime::MaxTicks + 1), std::invalid_argument);
}

// Local-time cases run in fixed zones (POSIX rules, no zone files needed), whatever the machine's zone.
class LocalTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        // The text is copied at once, because the pointer from getenv may no longer be valid after
        // setenv changes the variable.
        if (old != nullptr) saved_ = old;
        UseZone("CET-1CEST,M3.5.0,M10.5.0/3");  // central Europe: +1, +2 in summer
    }
    void TearDown() override {
        // An unset TZ is not the same as an empty one, so its absence is kept as an empty optional
        // and restored with unsetenv.
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // tzset makes the C library read the new TZ value. The environment belongs to the whole
    // process, so no other thread may use local time meanwhile. POSIX offsets count westward:
    // "CET-1" is one hour ahead of UTC.
    static void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(LocalTimeTest, ConvertsBetweenUtcAndLocalWithDaylightSaving) {
    struct Case {
        DateTime utc;
        DateTime local;
    };
    const Case cases[] = {
        {DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc), DateTime(2024, 1, 15, 13, 0, 0, DateTimeKind::Local)},
        {DateTime(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc), DateTime(2024, 7, 15, 14, 0, 0, DateTimeKind::Local)},
        {DateTime(2024, 12, 31, 23, 30, 0, DateTimeKind::Utc), DateTime(2025, 1, 1, 0, 30, 0, DateTimeKind::Local)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.utc.ToLocalTime(), c.local) << c.utc.ToString();
        EXPECT_EQ(c.utc.ToLocalTime().Kind(), DateTimeKind::Local);
        EXPECT_EQ(c.local.ToUniversalTime(), c.utc) << c.local.ToString();
        EXPECT_EQ(c.local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    }
    // Clocks set back: 02:30 happens twice and is read as standard time.
    EXPECT_EQ(DateTime(2024, 10, 27, 2, 30, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2024, 10, 27, 1, 30, 0));
    // Clocks set forward: 02:30 does not exist and is read with the standard offset.
    EXPECT_EQ(DateTime(2024, 3, 31, 2, 30, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2024, 3, 31, 1, 30, 0));
    // Unspecified counts as local one way and as UTC the other.
    EXPECT_EQ(DateTime(2024, 1, 15, 13, 0, 0).ToUniversalTime(), DateTime(2024, 1, 15, 12, 0, 0));
    EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0).ToLocalTime(), DateTime(2024, 1, 15, 13, 0, 0));
    // Beyond the range the conversion stops at the ends.
    EXPECT_EQ(DateTime::MaxValue().ToLocalTime().Ticks(), DateTime::MaxTicks);
    // Local midnight on 0001-01-01 is 23:00 UTC on the day before, which lies below tick 0, so the
    // result stays at 0.
    EXPECT_EQ(DateTime(0, DateTimeKind::Local).ToUniversalTime().Ticks(), 0);
    // The suffix is the offset in force on that date, +02:00 in July, where a UTC value gets Z.
    EXPECT_EQ(DateTime(2024, 7, 15, 14, 0, 0, DateTimeKind::Local).ToString(), "2024-07-15T14:00:00.0000000+02:00");
}

TEST_F(LocalTimeTest, LocalTimesAreStoredAsTheirUtcInstant) {
    const DateTime local(2024, 7, 15, 14, 0, 0, DateTimeKind::Local);
    const int64_t stored = local.ToBinary();
    EXPECT_EQ(stored, kLocalBit | DateTime(2024, 7, 15, 12, 0, 0).Ticks());

    const DateTime same = DateTime::FromBinary(stored);
    EXPECT_EQ(same, local);
    EXPECT_EQ(same.Kind(), DateTimeKind::Local);

    // Read on a machine in another zone: the same instant, shown as that zone's local time.
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    const DateTime elsewhere = DateTime::FromBinary(stored);
    // The stored instant is 12:00 UTC, and this zone is four hours behind UTC in July.
    EXPECT_EQ(elsewhere, DateTime(2024, 7, 15, 8, 0, 0));
    EXPECT_EQ(elsewhere.Kind(), DateTimeKind::Local);

    // The platform's ambiguous-local flag (kind bits 3) reads as local too.
    EXPECT_EQ(DateTime::FromBinary(static_cast<int64_t>(static_cast<uint64_t>(stored) | (1ull << 62))), elsewhere);
}

TEST_F(LocalTimeTest, LocalTimesAtTheEndsOfTheRangeRoundTrip) {
    UseZone("EAT-3");  // three hours ahead of UTC
    const DateTime first(0, DateTimeKind::Local);
    const int64_t stored = first.ToBinary();
    // Local tick 0 is three hours before tick 0 in UTC. The negative count wraps within the low 62
    // bits to 2^62 minus three hours, and FromBinary has to undo that wrap to get back to 0.
    EXPECT_EQ(stored, kLocalBit | ((int64_t(1) << 62) - 3 * TimeSpan::TicksPerHour));
    EXPECT_EQ(DateTime::FromBinary(stored).Ticks(), 0);

    UseZone("XST11");  // eleven hours behind UTC
    const DateTime last(DateTime::MaxTicks, DateTimeKind::Local);
    // Here the UTC instant is eleven hours past MaxTicks but still below 2^62, so it fits the low
    // bits without wrapping.
    EXPECT_EQ(DateTime::FromBinary(last.ToBinary()).Ticks(), DateTime::MaxTicks);
    // A stored UTC instant whose local time lies past the end is bad data.
    UseZone("EAT-3");
    // ToLocalTime stops at the end of the range in such a case, but reading stored data returns
    // nothing.
    EXPECT_FALSE(DateTime::TryFromBinary(kLocalBit | DateTime::MaxTicks).has_value());
}

TEST(DateTimeClock, UtcNowIsUtcAndPlausible) {
    const DateTime now = DateTime::UtcNow();
    EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
    const int64_t unixSeconds = (now.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    // The two clocks are read one after the other and cut to whole seconds, so a small gap is
    // allowed.
    EXPECT_LE(std::llabs(unixSeconds - static_cast<int64_t>(std::time(nullptr))), 2);
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
}

}  // namespace
}  // namespace fernwake::foundation
