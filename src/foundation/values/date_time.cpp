/*
 * Implements durations and calendar moments as 64-bit counts of 100 ns ticks, with moments counted
 * from 0001-01-01. Arithmetic works on ticks; calendar fields are computed on demand by
 * DateFromDays, the inverse of DaysFromDate. A moment also carries a kind, which decides whether
 * the zone conversions shift it. Local offsets come from the C library, one instant at a time.
 * Results out of range throw in arithmetic, while zone conversions clamp to the supported range.
 */
#include "foundation/values/date_time.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "host/native/device_time.h"

namespace fernwake::foundation {

namespace {

// The largest whole milliseconds and seconds whose tick count still fits in 64 bits; checking
// against them first keeps the later multiplication from overflowing.
constexpr int64_t kMaxMillisecondsInSpan = INT64_MAX / TimeSpan::TicksPerMillisecond;
constexpr int64_t kMaxSecondsInSpan = INT64_MAX / TimeSpan::TicksPerSecond;
// In the binary form the low 62 bits hold the ticks and the top two hold the kind. The ceiling is
// 2^62, one more than the mask.
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr int64_t kTicksCeiling = 0x4000000000000000ll;
// Days from 0001-01-01 to 10000-01-01: 9999 * 365 + 2499 - 99 + 24.
constexpr int64_t kDaysTo10000 = 3'652'059;
constexpr int64_t kMaxMillisToAdd = kDaysTo10000 * 86'400'000ll;

const char* const kSpanTooLong = "TimeSpan overflowed because the duration is too long.";

// Signed overflow is undefined in C++, so the builtin detects it instead of a test on the finished
// sum.
int64_t CheckedAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error(kSpanTooLong);
    return r;
}

int64_t CheckedSub(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) throw std::overflow_error(kSpanTooLong);
    return r;
}

// Rounds to whole milliseconds (halves away from zero), as the platform does for doubles.
TimeSpan SpanFromDouble(double value, double millisecondsPerUnit) {
    // NaN gets its own exception type; the range test below would otherwise report it as an
    // overflow.
    if (std::isnan(value)) throw std::invalid_argument("TimeSpan does not accept floating point Not-a-Number values.");
    // The cast below truncates toward zero, so adding half a unit away from zero rounds: 2.5 ms
    // becomes 3.0 and gives 3, -2.5 ms becomes -3.0 and gives -3.
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // Must come before the cast, because converting a double outside the int64 range is undefined.
    // Infinities fail here too.
    if (!(millis < static_cast<double>(kMaxMillisecondsInSpan)) || !(millis > -static_cast<double>(kMaxMillisecondsInSpan)))
        throw std::overflow_error(kSpanTooLong);
    return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// Entry m - 1 holds the days before month m, and the last entry is the length of the year, which
// stops the month search in DateFromDays.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// 2024 and 2000 are leap years, 1900 is not.
bool LeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Days from 0001-01-01 to the given valid date.
int64_t DaysFromDate(int year, int month, int day) {
    // For 2024-03-01, y is 2023: 738,395 + 505 - 20 + 5 + 60 + 1 - 1 = 738,945 days. The table
    // belongs to the year itself, while the leap days counted by the divisions belong to the years
    // before it.
    const int* table = LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    const int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
}

struct Civil {
    int year, month, day, dayOfYear;
};

// Peels off cycles of 400, 100, 4 and 1 years, then searches the month. Day 738,945 gives 5 * 400
// years with 8,460 days left, no century, 5 * 4 years with 1,155 left, and 3 years with 60 left:
// year 2024, day 61, so March 1.
Civil DateFromDays(int64_t n) {
    const int64_t y400 = n / 146'097;
    n -= y400 * 146'097;
    int64_t y100 = n / 36'524;
    // The last century of a 400-year cycle is one day longer. On that day, n = 146,096, the
    // division gives 4, although the date still belongs to the century with index 3.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36'524;
    const int64_t y4 = n / 1461;
    n -= y4 * 1461;
    int64_t y1 = n / 365;
    // Same for December 31 of a leap year: 1,460 / 365 is 4, but the day is the 366th of the year
    // with index 3.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    Civil c{};
    c.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    c.dayOfYear = static_cast<int>(n) + 1;
    const int* table = LeapYear(c.year) ? kDaysToMonth366 : kDaysToMonth365;
    int m = 1;
    while (n >= table[m]) ++m;
    c.month = m;
    c.day = static_cast<int>(n - table[m - 1]) + 1;
    return c;
}

int64_t TicksFromDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    // The month has been checked by now, so DaysInMonth can index its table. April 31 is refused
    // here, not carried into May.
    if (day < 1 || day > DateTime::DaysInMonth(year, month))
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    return DaysFromDate(year, month, day) * TimeSpan::TicksPerDay;
}

int64_t TicksFromTime(int hour, int minute, int second, int millisecond) {
    // Leap seconds (second 60) and hour 24 are refused.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    if (millisecond < 0 || millisecond > 999) throw std::out_of_range("Millisecond must be between 0 and 999.");
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

void CheckKind(DateTimeKind kind) {
    // A cast can put any number into the enum, and ToBinary shifts the kind into two bits, so
    // other values are stopped at construction.
    if (kind != DateTimeKind::Unspecified && kind != DateTimeKind::Utc && kind != DateTimeKind::Local)
        throw std::invalid_argument("Invalid DateTimeKind value.");
}

// ---- The machine's time zone, through the C library ----

struct ZoneOffset {
    int64_t seconds;  // local minus UTC
    bool daylight;
};

// C++ division truncates toward zero, which would put moments before 1970 into the wrong second:
// -5,000,000 ticks is half a second before the epoch and must give second -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

ZoneOffset OffsetAtUnixSeconds(int64_t unixSeconds) {
    const auto t = static_cast<time_t>(unixSeconds);
    struct tm local {};
    // When the C library cannot represent the moment, it is treated as UTC without daylight time.
    if (localtime_r(&t, &local) == nullptr) return {0, false};
    // A negative tm_isdst means unknown and counts as standard time.
    return {static_cast<int64_t>(local.tm_gmtoff), local.tm_isdst > 0};
}

// Offset in effect at a UTC instant given in ticks (may lie slightly outside the range).
int64_t OffsetTicksAtUtc(int64_t utcTicks) {
    const int64_t unixSeconds = FloorDiv(utcTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond);
    return OffsetAtUnixSeconds(unixSeconds).seconds * TimeSpan::TicksPerSecond;
}

// Offset to subtract from a local wall-clock time to reach UTC. A time that exists twice
// (clocks set back) is read as standard time; a time that does not exist (clocks set
// forward) is read with the standard offset, as the platform does.
int64_t OffsetTicksForLocal(int64_t localTicks) {
    // Treats the wall time as if it were UTC, just to find nearby instants to probe; the error is
    // no larger than the zone offset, and the probes a day to either side cover it.
    const int64_t wall = FloorDiv(localTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond);
    // Offsets around this wall time: transitions are far more than a day apart.
    const ZoneOffset around[3] = {OffsetAtUnixSeconds(wall), OffsetAtUnixSeconds(wall - 86'400),
                                  OffsetAtUnixSeconds(wall + 86'400)};
    bool found = false;
    ZoneOffset best{};
    for (const ZoneOffset& candidate : around) {
        // Tests a candidate by converting with it and asking which offset really holds at that
        // instant. If clocks go back from +2 h to +1 h at 01:00 UTC, 02:30 passes with both
        // offsets (00:30 and 01:30 UTC).
        const ZoneOffset back = OffsetAtUnixSeconds(wall - candidate.seconds);
        if (back.seconds != candidate.seconds) continue;  // this offset does not hold at that instant
        // When several offsets pass, standard time beats daylight time, and between equals the
        // smaller offset wins; in the example above that is +1 h.
        if (!found || (best.daylight && !back.daylight) ||
            (best.daylight == back.daylight && back.seconds < best.seconds)) {
            best = back;
            found = true;
        }
    }
    if (!found) {
        // In a gap: take the standard (non-daylight, else smaller) of the offsets around it.
        best = around[1];
        // If clocks jump from +1 h to +2 h at 01:00 UTC, local 02:30 fits neither offset. Choosing
        // +1 h reads it as 01:30 UTC.
        for (const ZoneOffset& candidate : around) {
            if ((best.daylight && !candidate.daylight) ||
                (best.daylight == candidate.daylight && candidate.seconds < best.seconds))
                best = candidate;
        }
    }
    return best.seconds * TimeSpan::TicksPerSecond;
}

// Near the first and last day of the range a zone offset can push a moment outside; the callers
// then settle for the nearest end instead of throwing.
int64_t ClampTicks(int64_t ticks) {
    return ticks < DateTime::MinTicks ? DateTime::MinTicks : ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks;
}

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int hours, int minutes, int seconds) {
    // Widened before multiplying, since 1,000,000 hours in seconds already exceeds an int. Parts
    // may have mixed signs: 1 hour and -30 minutes make 1,800 seconds.
    const int64_t total = static_cast<int64_t>(hours) * 3600 + static_cast<int64_t>(minutes) * 60 + seconds;
    if (total > kMaxSecondsInSpan || total < -kMaxSecondsInSpan) throw std::overflow_error(kSpanTooLong);
    ticks_ = total * TicksPerSecond;
}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Even the largest int of days is about 1.9e17 milliseconds, so the sum fits in 64 bits and
    // can be checked afterwards.
    const int64_t total = (static_cast<int64_t>(days) * 86'400 + static_cast<int64_t>(hours) * 3600 +
                           static_cast<int64_t>(minutes) * 60 + seconds) *
                              1000 +
                          milliseconds;
    if (total > kMaxMillisecondsInSpan || total < -kMaxMillisecondsInSpan) throw std::overflow_error(kSpanTooLong);
    ticks_ = total * TicksPerMillisecond;
}

// The second argument is the number of milliseconds per unit. Finer fractions are rounded away:
// FromSeconds(0.0004) is a zero span.
TimeSpan TimeSpan::FromMilliseconds(double value) { return SpanFromDouble(value, 1); }
TimeSpan TimeSpan::FromSeconds(double value) { return SpanFromDouble(value, 1000); }
TimeSpan TimeSpan::FromMinutes(double value) { return SpanFromDouble(value, 60'000); }
TimeSpan TimeSpan::FromHours(double value) { return SpanFromDouble(value, 3'600'000); }
TimeSpan TimeSpan::FromDays(double value) { return SpanFromDouble(value, 86'400'000); }

TimeSpan TimeSpan::Duration() const {
    // The most negative count has no positive counterpart in 64 bits, so negating it would
    // overflow; Negate refuses it for the same reason.
    if (ticks_ == INT64_MIN)
        throw std::overflow_error("The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
                                  "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::Negate() const {
    if (ticks_ == INT64_MIN) throw std::overflow_error("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks_);
}

std::string TimeSpan::ToString() const {
    // Magnitudes as unsigned so that MinValue prints too.
    const bool negative = ticks_ < 0;
    // Subtracting in unsigned arithmetic is defined for the minimum as well and yields 2^63.
    const uint64_t t = negative ? 0ull - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    const uint64_t days = t / TicksPerDay;
    const uint64_t rest = t % TicksPerDay;
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%s", negative ? "-" : "");
    // Days and fraction appear just when they are not zero: "00:00:01" for one second,
    // "-1.02:00:00.5000000" for minus 1 day, 2 hours and half a second.
    if (days != 0) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buf + n, sizeof buf - n, "%02u:%02u:%02u", static_cast<unsigned>(rest / TicksPerHour),
                       static_cast<unsigned>(rest / TicksPerMinute % 60), static_cast<unsigned>(rest / TicksPerSecond % 60));
    const unsigned fraction = static_cast<unsigned>(rest % TicksPerSecond);
    if (fraction != 0) std::snprintf(buf + n, sizeof buf - n, ".%07u", fraction);
    return buf;
}

TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(CheckedAdd(a.ticks_, b.ticks_)); }
TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(CheckedSub(a.ticks_, b.ticks_)); }

// ---- DateTime ----

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < MinTicks || ticks > MaxTicks)
        throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    CheckKind(kind);
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(TicksFromDate(year, month, day)), kind_(kind) {
    CheckKind(kind);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : ticks_(TicksFromDate(year, month, day) + TicksFromTime(hour, minute, second, millisecond)), kind_(kind) {
    CheckKind(kind);
}

DateTime DateTime::MinValue() noexcept { return DateTime(); }
DateTime DateTime::MaxValue() noexcept {
    // Fields are set directly because this function is noexcept and the constructor taking ticks
    // can throw.
    DateTime d;
    d.ticks_ = MaxTicks;
    return d;
}
DateTime DateTime::UnixEpoch() noexcept {
    DateTime d;
    d.ticks_ = UnixEpochTicks;
    d.kind_ = DateTimeKind::Utc;
    return d;
}

// The device clock the host keeps (host::DeviceTime), which moves with the host's real time: replayed
// runs and tests see it move with their frames, not with the machine's clock.
DateTime DateTime::UtcNow() { return DateTime(ClampTicks(host::DeviceTime::UtcNowTicks()), DateTimeKind::Utc); }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
// Midnight of the local day, still marked Local.
DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) throw std::out_of_range("Year must be between 1 and 9999.");
    return LeapYear(year);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw std::out_of_range("Month must be between one and twelve.");
    // IsLeapYear also checks the year, so a bad year throws from there.
    const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return table[month] - table[month - 1];
}

// Each calendar getter repeats the whole date calculation; code that needs several fields does
// better to call DateFromDays once, as ToString does.
int DateTime::Year() const { return DateFromDays(ticks_ / TimeSpan::TicksPerDay).year; }
int DateTime::Month() const { return DateFromDays(ticks_ / TimeSpan::TicksPerDay).month; }
int DateTime::Day() const { return DateFromDays(ticks_ / TimeSpan::TicksPerDay).day; }
int DateTime::DayOfYear() const { return DateFromDays(ticks_ / TimeSpan::TicksPerDay).dayOfYear; }
// Dividing gives all hours since 0001-01-01, and the remainder by 24 is the hour of the day. The
// smaller units work alike.
int DateTime::Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
DayOfWeek DateTime::GetDayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}
DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

// Changes the label and leaves the ticks alone; ToUniversalTime and ToLocalTime are the ones that
// shift the time.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) noexcept {
    value.kind_ = kind;
    return value;
}

int64_t DateTime::ToBinary() const {
    // Saving the UTC instant lets a reader in another time zone get that zone's local time for the
    // same moment.
    if (kind_ == DateTimeKind::Local) {
        // Stored as the UTC instant; one just below 0001-01-01 wraps below the ceiling.
        int64_t utc = ticks_ - OffsetTicksForLocal(ticks_);
        // Early on 0001-01-01 in a zone ahead of UTC the instant is negative. Adding 2^62 keeps
        // the top two bits free for the kind, and TryFromBinary subtracts it again.
        if (utc < 0) utc += kTicksCeiling;
        return static_cast<int64_t>(static_cast<uint64_t>(utc) | (2ull << 62));
    }
    return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | (static_cast<uint64_t>(kind_) << 62));
}

std::optional<DateTime> DateTime::TryFromBinary(int64_t data) {
    const auto bits = static_cast<uint64_t>(data);
    const uint64_t kindBits = bits >> 62;
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    if ((kindBits & 2u) != 0) {
        // Local (3 is the platform's flag for an ambiguous local time; read as local as well).
        if (ticks > kTicksCeiling - TimeSpan::TicksPerDay) ticks -= kTicksCeiling;
        // The stored ticks are UTC here, so the offset is looked up by instant, without the
        // ambiguity of a wall time.
        ticks += OffsetTicksAtUtc(ClampTicks(ticks));
        // A zone behind UTC can put the first hours before 0001-01-01; adding a day keeps the time
        // of day, so one hour before becomes 23:00 on the first day.
        if (ticks < 0) ticks += TimeSpan::TicksPerDay;
        if (ticks < MinTicks || ticks > MaxTicks) return std::nullopt;
        DateTime d;
        d.ticks_ = ticks;
        d.kind_ = DateTimeKind::Local;
        return d;
    }
    // The mask has removed the sign, so only the upper end needs a check; the kind bits are 0 or 1
    // from here on.
    if (ticks > MaxTicks) return std::nullopt;
    DateTime d;
    d.ticks_ = ticks;
    d.kind_ = static_cast<DateTimeKind>(kindBits);
    return d;
}

DateTime DateTime::FromBinary(int64_t data) {
    auto d = TryFromBinary(data);
    // The throwing form of TryFromBinary; use that one where bad data is an expected case.
    if (!d) throw std::invalid_argument("The binary data must result in a DateTime with ticks between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    return *d;
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    DateTime d;
    // An Unspecified moment is taken as local time here, whereas ToLocalTime takes it as UTC.
    d.ticks_ = ClampTicks(ticks_ - OffsetTicksForLocal(ticks_));
    d.kind_ = DateTimeKind::Utc;
    return d;
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    DateTime d;
    // In the hour that repeats when clocks go back, two instants map to the same local time.
    // Converting back picks standard time, so the earlier instant does not survive a round trip.
    d.ticks_ = ClampTicks(ticks_ + OffsetTicksAtUtc(ticks_));
    d.kind_ = DateTimeKind::Local;
    return d;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Compares with the room left on each side; adding first could overflow before the check.
    if (ticks > MaxTicks - ticks_ || ticks < MinTicks - ticks_)
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    DateTime d = *this;
    d.ticks_ += ticks;
    return d;
}

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

DateTime DateTime::Subtract(TimeSpan span) const {
    // This value cannot be negated in 64 bits, so it is caught before the minus sign below.
    if (span.Ticks() == INT64_MIN)
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    return AddTicks(-span.Ticks());
}

// Both counts lie within the supported range, so the difference cannot overflow. Kinds are
// ignored: subtracting a UTC moment from a local one includes the zone offset.
TimeSpan DateTime::Subtract(DateTime other) const noexcept { return TimeSpan(ticks_ - other.ticks_); }

namespace {
DateTime AddScaled(const DateTime& d, double value, double millisecondsPerUnit) {
    // Rounds to whole milliseconds like SpanFromDouble, so steps below half a millisecond add
    // nothing, however often they are repeated.
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // NaN fails both comparisons and lands here too.
    if (!(millis > -static_cast<double>(kMaxMillisToAdd)) || !(millis < static_cast<double>(kMaxMillisToAdd)))
        throw std::out_of_range("Value to add was out of range.");
    return d.AddTicks(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}
}  // namespace

DateTime DateTime::AddMilliseconds(double value) const { return AddScaled(*this, value, 1); }
DateTime DateTime::AddSeconds(double value) const { return AddScaled(*this, value, 1000); }
DateTime DateTime::AddMinutes(double value) const { return AddScaled(*this, value, 60'000); }
DateTime DateTime::AddHours(double value) const { return AddScaled(*this, value, 3'600'000); }
DateTime DateTime::AddDays(double value) const { return AddScaled(*this, value, 86'400'000); }

DateTime DateTime::AddMonths(int months) const {
    if (months < -120'000 || months > 120'000) throw std::out_of_range("Months value must be between +/-120000.");
    const Civil c = DateFromDays(ticks_ / TimeSpan::TicksPerDay);
    // A zero-based month count, so that division by 12 splits it into years and month. January
    // 2024 plus 14 gives index 14: one year on and index 2, March 2025.
    int64_t index = static_cast<int64_t>(c.month) - 1 + months;
    int64_t year = c.year;
    if (index >= 0) {
        year += index / 12;
        index %= 12;
    } else {
        // Rounds the year down for negative indexes. March 2024 minus 15 gives -13: (-13 - 11) /
        // 12 is -2, and the index becomes 11, December 2022.
        year += (index - 11) / 12;
        index = ((index % 12) + 12) % 12;
    }
    if (year < 1 || year > 9999)
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    const int month = static_cast<int>(index) + 1;
    const int days = DaysInMonth(static_cast<int>(year), month);
    // A day the target month lacks becomes its last day: January 31, 2024 plus one month is
    // February 29.
    const int day = c.day > days ? days : c.day;
    DateTime d = *this;
    d.ticks_ = DaysFromDate(static_cast<int>(year), month, day) * TimeSpan::TicksPerDay + ticks_ % TimeSpan::TicksPerDay;
    return d;
}

DateTime DateTime::AddYears(int years) const {
    // The limit also keeps years * 12 within the 120,000 months AddMonths accepts. February 29
    // plus one year becomes February 28.
    if (years < -10'000 || years > 10'000) throw std::out_of_range("Years value must be between +/-10000.");
    return AddMonths(years * 12);
}

std::string DateTime::ToString() const {
    const Civil c = DateFromDays(ticks_ / TimeSpan::TicksPerDay);
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07d", c.year, c.month, c.day, Hour(), Minute(),
                          Second(), static_cast<int>(ticks_ % TimeSpan::TicksPerSecond));
    if (kind_ == DateTimeKind::Utc) {
        std::snprintf(buf + n, sizeof buf - n, "Z");
    } else if (kind_ == DateTimeKind::Local) {
        const int64_t offsetMinutes = OffsetTicksForLocal(ticks_) / TimeSpan::TicksPerMinute;
        // The sign is printed separately, since division would leave it on both parts: -210
        // minutes must read "-03:30". An Unspecified moment gets no suffix at all.
        const int64_t m = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        std::snprintf(buf + n, sizeof buf - n, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', static_cast<int>(m / 60),
                      static_cast<int>(m % 60));
    }
    return buf;
}

}  // namespace fernwake::foundation
