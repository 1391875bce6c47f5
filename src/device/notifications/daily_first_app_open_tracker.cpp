/*
 * Turns a short saved history of first app starts into a typical time of day and uses it to move
 * notification times. The constructor loads the history and adds today's start, so the mean and
 * median already count the current day. The functions in NotificationUtils pick a target time by
 * mode, subtract the trusted clock's local now and clamp the difference to whole seconds.
 * Serialize writes the history back into the stored node.
 */
#include "device/notifications/daily_first_app_open_tracker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/device/record_reads.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::device::notifications {

namespace {

constexpr const char* Owner = "DailyFirstAppOpenTracker";

using foundation::DateTime;
using foundation::TimeSpan;

// Seconds within the minute are dropped: 08:30:59 counts as 8 * 3600 + 30 * 60 = 30600.
int64_t SecondsOfDay(DateTime entry) { return int64_t{entry.Hour()} * 3600 + int64_t{entry.Minute()} * 60; }

// Starts from midnight of d's date and sets d's kind again, so the result stays comparable with d;
// 30600 gives 08:30 on that date.
DateTime OnDateOf(DateTime d, double secondsOfDay) {
  return DateTime::SpecifyKind(d.Date(), d.Kind()).AddSeconds(secondsOfDay);
}

std::vector<DateTime> ReadStack(const persistence::StorageDictionary& node) {
  std::vector<DateTime> stack;
  const persistence::SaveMap& map = *node.InternalDictionary();
  auto found = map.find(DailyFirstAppOpenTracker::StackKey);
  if (found == map.end()) return stack;
  // A missing key is a normal first run and stays silent, while a value of another kind is logged;
  // both give an empty history.
  const persistence::SaveList* list = found->second.AsList();
  if (!list) {
    app::records::LogBadValue(Owner, std::string("\"Stack\" holds ") +
                                         persistence::storage_detail::FoundName(found->second) +
                                         " where a list of date-times belongs.");
    return stack;
  }
  for (const persistence::SaveValue& item : list->items) {
    std::optional<DateTime> entry;
    // Entries are stored as 64-bit binary date-times, and one that is no integer or does not
    // decode leaves entry empty, so only that entry is lost.
    if (auto binary = item.If<int64_t>()) entry = DateTime::TryFromBinary(*binary);
    if (entry) {
      stack.push_back(*entry);
    } else {
      app::records::LogBadValue(Owner, "An entry of \"Stack\" holds no date-time; it is dropped.");
    }
  }
  return stack;
}

int32_t ToSeconds(double s) {
  // NaN passes through clamp unchanged, and casting it to an integer is undefined, so it is caught
  // first.
  if (std::isnan(s)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(std::clamp(s, lo, hi)));
}

}  // namespace

// _storage is declared before _stack, so it already holds the moved node when ReadStack runs.
DailyFirstAppOpenTracker::DailyFirstAppOpenTracker(persistence::StorageDictionary storage,
                                                   const app::DailyFirstAppOpenTrackerProperties& properties)
    : _storage(std::move(storage)), _properties(properties), _stack(ReadStack(_storage)) {
  TrackDailyFirstOpen();
}

void DailyFirstAppOpenTracker::TrackDailyFirstOpen() {
  const DateTime now = foundation::TrustedClock::UtcNow();
  const DateTime today = now.Date();
  // Checks every entry, not just the newest, so a second start on the same UTC date changes
  // nothing.
  for (const DateTime& entry : _stack) {
    if (entry.Date() == today) return;
  }
  // A limit of at least 1 keeps the erase below in range: with 0 it would try to remove one entry
  // more than exist.
  const size_t stackSize = static_cast<size_t>(std::max(1, _properties.StackSize()));
  // Makes room for the new entry by dropping the oldest: with 7 entries and a limit of 5, 3 go, 4
  // stay, and the push brings it to 5.
  if (_stack.size() >= stackSize) _stack.erase(_stack.begin(), _stack.begin() + (_stack.size() - stackSize + 1));
  _stack.push_back(now);
}

DateTime DailyFirstAppOpenTracker::GetMeanDailyFirstAppOpenTime(DateTime d) const {
  if (_stack.empty()) return d;
  if (_stack.size() == 1) return OnDateOf(d, static_cast<double>(SecondsOfDay(_stack.front())));
  double sum = 0;
  for (const DateTime& entry : _stack) sum += static_cast<double>(SecondsOfDay(entry));
  // Starts at 08:00 and 09:00 give (28800 + 32400) / 2 = 30600, which is 08:30.
  return OnDateOf(d, sum / static_cast<double>(_stack.size()));
}

DateTime DailyFirstAppOpenTracker::GetMedianDailyFirstAppOpenTime(DateTime d) const {
  if (_stack.empty()) return d;
  std::vector<int64_t> times;
  for (const DateTime& entry : _stack) times.push_back(SecondsOfDay(entry));
  std::stable_sort(times.begin(), times.end());
  const size_t n = times.size();
  if (n % 2 == 1) return OnDateOf(d, static_cast<double>(times[(n - 1) / 2]));
  // An even count averages the two middle values: 08:00, 09:00, 10:00 and 20:00 give 09:30, so one
  // late start hardly matters.
  return OnDateOf(d, (static_cast<double>(times[n / 2 - 1]) + static_cast<double>(times[n / 2])) / 2.0);
}

DateTime DailyFirstAppOpenTracker::GetMeanDailyFirstAppOpenUTC() const {
  return GetMeanDailyFirstAppOpenTime(foundation::TrustedClock::UtcNow());
}

DateTime DailyFirstAppOpenTracker::GetMedianDailyFirstAppOpenUTC() const {
  return GetMedianDailyFirstAppOpenTime(foundation::TrustedClock::UtcNow());
}

// Starts from the stored node so that its other keys are kept, and replaces only the history.
persistence::StorageDictionary DailyFirstAppOpenTracker::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set(StackKey, _stack);
  return storage;
}

int32_t DailyFirstAppOpenTracker::GetNotificationSeconds(DateTime defaultLocalTime,
                                                         const app::NotificationProperties& properties,
                                                         std::optional<int32_t> minimumSeconds,
                                                         std::optional<int32_t> maximumSeconds) const {
  return NotificationUtils::GetNotificationSeconds(defaultLocalTime, properties, *this,
                                                   minimumSeconds ? std::optional<double>(*minimumSeconds) : std::nullopt,
                                                   maximumSeconds ? std::optional<double>(*maximumSeconds) : std::nullopt);
}

namespace NotificationUtils {

DateTime GetNotificationTime(DateTime defaultTime, const app::NotificationProperties& properties,
                             const DailyFirstAppOpenTracker& tracker) {
  // Default mode ignores the added seconds. There is no default label, so a value outside the enum
  // reaches the log and fallback below.
  switch (properties.NotificationMode()) {
    case foundation::NotificationMode::Default: return defaultTime;
    case foundation::NotificationMode::Mean:
      return tracker.GetMeanDailyFirstAppOpenTime(defaultTime).AddSeconds(properties.NotificationTimeAddSeconds());
    case foundation::NotificationMode::Median:
      return tracker.GetMedianDailyFirstAppOpenTime(defaultTime).AddSeconds(properties.NotificationTimeAddSeconds());
  }
  host::EngineLog::Error("Invalid NotificationMode: '" + std::to_string(static_cast<int32_t>(properties.NotificationMode())) +
                         "'. Falling back to Default");
  return defaultTime;
}

int32_t GetNotificationSeconds(DateTime defaultTime, const app::NotificationProperties& properties,
                               const DailyFirstAppOpenTracker& tracker, std::optional<double> minimumSeconds,
                               std::optional<double> maximumSeconds) {
  // A minimum of 0 wins over everything else, even a larger maximum, and skips the clock and the
  // tracker.
  if (minimumSeconds && *minimumSeconds == 0) return 0;
  double s = (GetNotificationTime(defaultTime, properties, tracker) - foundation::TrustedClock::Now()).TotalSeconds();
  if (minimumSeconds) s = std::max(*minimumSeconds, s);
  // The maximum is applied last and so wins a conflict: a minimum of 600 with a maximum of 300
  // gives 300. Without a minimum, a time already past stays negative.
  if (maximumSeconds) s = std::min(*maximumSeconds, s);
  return ToSeconds(s);
}

int32_t GetNotificationSeconds(double seconds, const app::NotificationProperties& properties,
                               const DailyFirstAppOpenTracker& tracker, std::optional<double> minimumSeconds,
                               std::optional<double> maximumSeconds) {
  return GetNotificationSeconds(foundation::TrustedClock::Now().AddSeconds(seconds), properties, tracker,
                                minimumSeconds, maximumSeconds);
}

}  // namespace NotificationUtils

}  // namespace fernwake::device::notifications
