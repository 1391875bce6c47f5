#pragma once

// Points in time (DateTime) and durations (TimeSpan), both counted in 100-ns ticks.
// Range errors throw std::out_of_range (or std::overflow_error for durations) with a clear
// text rather than wrapping around.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace fernwake::foundation {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() noexcept = default;
    constexpr explicit TimeSpan(int64_t ticks) noexcept : ticks_(ticks) {}
    // Throws std::overflow_error when the total does not fit.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan FromTicks(int64_t ticks) noexcept { return TimeSpan(ticks); }
    // The double forms round to the nearest whole millisecond (halves away from zero).
    // NaN throws std::invalid_argument; a value beyond the range std::overflow_error.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    static constexpr TimeSpan Zero() noexcept { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() noexcept { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() noexcept { return TimeSpan(INT64_MIN); }

    constexpr int64_t Ticks() const noexcept { return ticks_; }
    // Parts carry the sign of the span.
    constexpr int Days() const noexcept { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const noexcept { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int Minutes() const noexcept { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int Seconds() const noexcept { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const noexcept { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

    double TotalDays() const noexcept { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const noexcept { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const noexcept { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const noexcept { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const noexcept { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    // Absolute value; throws std::overflow_error for MinValue.
    TimeSpan Duration() const;
    TimeSpan Negate() const;

    // Constant text "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;

    friend TimeSpan operator+(TimeSpan a, TimeSpan b);
    friend TimeSpan operator-(TimeSpan a, TimeSpan b);
    TimeSpan operator-() const { return Negate(); }
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    friend constexpr bool operator==(TimeSpan a, TimeSpan b) noexcept = default;
    friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) noexcept = default;

private:
    int64_t ticks_ = 0;
};

class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

    constexpr DateTime() noexcept = default;
    // Throws std::out_of_range when ticks lie outside MinTicks..MaxTicks.
    DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Throws std::out_of_range for an invalid calendar date or time of day.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() noexcept;
    static DateTime MaxValue() noexcept;
    static DateTime UnixEpoch() noexcept;  // 1970-01-01 00:00:00 UTC
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int64_t Ticks() const noexcept { return ticks_; }
    DateTimeKind Kind() const noexcept { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfYear() const;
    DayOfWeek GetDayOfWeek() const;
    DateTime Date() const;        // midnight of the same day, same kind
    TimeSpan TimeOfDay() const;

    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) noexcept;

    // Bits 63..62 the kind, 61..0 the ticks; a local time is stored as its UTC instant.
    int64_t ToBinary() const;
    // Reads the stored form back (a local time as the machine's local time).
    // Throws std::invalid_argument for ticks outside the range.
    static DateTime FromBinary(int64_t data);
    static std::optional<DateTime> TryFromBinary(int64_t data);

    // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime.
    // Results beyond the range are clamped to MinValue / MaxValue.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // All throw std::out_of_range when the result lies outside the range.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const;
    // The double forms round to the nearest whole millisecond.
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    TimeSpan Subtract(DateTime other) const noexcept;
    DateTime Subtract(TimeSpan span) const;

    friend DateTime operator+(DateTime d, TimeSpan t) { return d.Add(t); }
    friend DateTime operator-(DateTime d, TimeSpan t) { return d.Subtract(t); }
    friend TimeSpan operator-(DateTime a, DateTime b) noexcept { return a.Subtract(b); }
    DateTime& operator+=(TimeSpan t) { return *this = Add(t); }
    DateTime& operator-=(TimeSpan t) { return *this = Subtract(t); }

    // Compares ticks only, whatever the kinds.
    friend bool operator==(DateTime a, DateTime b) noexcept { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(DateTime a, DateTime b) noexcept { return a.ticks_ <=> b.ticks_; }

    // Invariant round-trip text "yyyy-MM-ddTHH:mm:ss.fffffff" (with "Z" for UTC), for logs.
    std::string ToString() const;

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace fernwake::foundation
