/*
 * Implements the helpers the package shares: time stamps and their text form, service addresses,
 * the save path, the logger and event ids. Settings, logger and id generator are function-local
 * statics, built on first use. Addresses and path are put together from the settings at each call,
 * so a later change to the settings shows in the next result.
 */
#include "analytics/orvik/utilities.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <random>

#include "analytics/orvik/orvik_value.h"
#include "foundation/time/trusted_clock.h"

namespace fernwake::analytics {

namespace {

// Each draw changes the generator's state, so drawing and seeding take the same lock.
struct IdSource {
  std::mutex lock;
  std::mt19937_64 generator{std::random_device{}()};
};

IdSource& Ids() {
  static IdSource source;
  return source;
}

}  // namespace

// A decimal with more digits than a double can hold is rounded here.
OrvikValue::OrvikValue(const foundation::decimal& v) : v_(v.ToDouble()) {}

std::string IsoUtcText(foundation::DateTime moment) {
  const foundation::DateTime utc =
      moment.Kind() == foundation::DateTimeKind::Utc ? moment : moment.ToUniversalTime();
  char text[40];
  // The remainder is the part of a second in ticks, padded to seven digits: 5 ticks print as
  // .0000005.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", utc.Year(), utc.Month(), utc.Day(),
                utc.Hour(), utc.Minute(), utc.Second(),
                static_cast<long long>(utc.Ticks() % foundation::TimeSpan::TicksPerSecond));
  return text;
}

namespace EndPoint {
std::string AnalyticsEndPoint() {
  const std::string& base = Utilities::Settings().BaseUrl;
  // Without this check an offline package would get the bare text "events" as its address.
  return base.empty() ? std::string() : base + "events";
}
std::string PropertiesEndPoint() {
  const std::string& base = Utilities::Settings().BaseUrl;
  return base.empty() ? std::string() : base + "get_properties";
}
}  // namespace EndPoint

namespace Utilities {

OrvikSettings& Settings() {
  static OrvikSettings settings;
  return settings;
}

std::string SaveFilePath() {
  return Settings().PersistentDataPath + "/" + SaveFolder + "/" + SaveFileName;
}

foundation::DateTime Epoch() { return foundation::DateTime::UnixEpoch(); }

int64_t GetCurrentUtcMicroseconds() {
  const double ms = (foundation::TrustedClock::UtcNow() - Epoch()).TotalMilliseconds();
  // Truncation drops any part of a microsecond: 1.2345 ms becomes 1234.
  return static_cast<int64_t>(std::trunc(ms * 1000.0));
}

const foundation::DebugUtility& Logger() {
  static const foundation::DebugUtility logger("OrvikAnalytics");
  return logger;
}

int64_t NextUniqueEventId() {
  IdSource& ids = Ids();
  std::lock_guard guard(ids.lock);
  // Both bounds are inclusive. The distribution is new for each draw, so only the generator
  // carries state and reseeding fully restarts the sequence.
  return std::uniform_int_distribution<int64_t>(0, MaxUniqueEventId)(ids.generator);
}

void SeedEventIds(uint64_t seed) {
  IdSource& ids = Ids();
  std::lock_guard guard(ids.lock);
  ids.generator.seed(seed);
}

void UnseedEventIds() {
  IdSource& ids = Ids();
  std::lock_guard guard(ids.lock);
  ids.generator.seed(std::random_device{}());
}

}  // namespace Utilities

}  // namespace fernwake::analytics
