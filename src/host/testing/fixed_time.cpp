/*
 * Turns a written UTC moment into a tick count, and pins the clocks, the time zone and the random
 * sources to given values. Parsing is strict: the length of the text picks the form, the fields
 * and separators are checked, and only then are the days counted. The ticks it returns have the
 * same origin StartFixedTime expects; seeding is independent of both.
 */
#include "host/testing/fixed_time.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "host/math/guid.h"
#include "host/math/random.h"
#include "host/native/device_time.h"

namespace host {
namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
// 0001-01-01 to 1970-01-01 is 719162 days; times 86400 seconds and 10,000,000 ticks gives this
// number.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days from 0001-01-01 to the date (proleptic Gregorian).
int64_t DaysBefore(int year, int month, int day) {
  static constexpr int kBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const int64_t y = year - 1;
  // For 2026-03-01, y is 2025: 739125 + 506 - 20 + 5 + 59 + 0 gives 739675 days.
  int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + kBeforeMonth[month - 1] + (day - 1);
  // The table holds a common year, so the leap day counts from March on.
  if (month > 2 && LeapYear(year)) ++days;
  return days;
}

}  // namespace

std::optional<int64_t> ParseUtcDate(std::string_view text) {
  if (!text.empty() && text.back() == 'Z' && text.size() > 10) text.remove_suffix(1);
  // These lengths also keep the fixed indexes read below inside the text.
  if (text.size() != 10 && text.size() != 16 && text.size() != 19) return std::nullopt;
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
  int hour = 0, minute = 0, second = 0;
  if (text.size() > 10) {
    const auto h = Digits(text, 11, 2), m = Digits(text, 14, 2);
    if (text[10] != 'T' || text[13] != ':' || !h || !m) return std::nullopt;
    hour = *h;
    minute = *m;
    if (text.size() == 19) {
      const auto s = Digits(text, 17, 2);
      if (text[16] != ':' || !s) return std::nullopt;
      second = *s;
    }
  }
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (*year < 1 || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
  const int monthDays = kDaysInMonth[*month - 1] + (*month == 2 && LeapYear(*year) ? 1 : 0);
  if (*day > monthDays || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return (DaysBefore(*year, *month, *day) * 86400 + hour * 3600 + minute * 60 + second) * kTicksPerSecond;
}

void StartFixedTime(int64_t utcTicks) {
  // Local times (the daily resets shown to the player, file names) must not follow the machine.
  setenv("TZ", "UTC0", 1);
  tzset();
  const int64_t sinceEpochMillis = (utcTicks - kUnixEpochTicks) / (kTicksPerSecond / 1000);
  // A date before 1970 would give a negative time since boot, so that clock starts at 0 instead.
  DeviceTime::ResetForTesting(utcTicks, sinceEpochMillis < 0 ? 0 : sinceEpochMillis);
}

void SeedRandomSources(uint32_t seed) {
  Random::InitState(seed);
  SeedGuids(seed);
}

}  // namespace host
