/*
 * Answers whether a balloon kind may appear by checking its group's live count first and then two
 * cooldowns against stored times. The times are read and repaired once, at construction, then
 * change in memory through Shown and Collected until Serialize writes them back. The group count
 * starts at zero with each new group object.
 */
#include "walkers/balloons/walker_balloon_data.h"

#include <string>

#include "app/device/record_reads.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::walkers {

using foundation::DateTime;
using foundation::DateTimeKind;

bool WalkerBalloonGroupData::IsAvailable() const {
  // A limit of 0 means no limit; with a limit of 2, one shown balloon leaves room and two do not.
  const int32_t limit = _properties.MaxSimultaneousVisible();
  return limit == 0 || _shownCount < limit;
}

// ReadTime uses the storage and the record, so both members must stay declared before the two
// times.
WalkerBalloonData::WalkerBalloonData(persistence::StorageDictionary storage, WalkerBalloonGroupData& groupData,
                                     const app::WalkerBalloonProperties& properties)
    : _storage(std::move(storage)),
      _groupData(groupData),
      _properties(properties),
      _lastCollectTime(ReadTime(LastCollectTimeKey)),
      _lastShownTime(ReadTime(LastShownTimeKey)) {}

DateTime WalkerBalloonData::ReadTime(const char* key) const {
  const std::string owner = "WalkerBalloonData " + foundation::EnumExtensions::EnumName(_properties.BalloonType());
  std::optional<DateTime> stored = app::records::ReadDateTime(_storage, key, owner);
  if (!stored) return DateTime::MinValue();
  DateTime time = *stored;
  // Older saves kept the trusted clock's local time, which jumps when daylight saving changes.
  if (time.Kind() == DateTimeKind::Local) time = time.ToUniversalTime();
  // Only relabels the value as UTC without shifting it, which is why a local time has to be
  // converted first.
  time = DateTime::SpecifyKind(time, DateTimeKind::Utc);
  const DateTime now = foundation::TrustedClock::UtcNow();
  if (time > now) {
    host::EngineLog::Error("[" + owner + "]: '" + key + "' (" + time.ToString() + ") is later than now (" +
                           now.ToString() + "); read as now.");
    // The cooldown then runs in full from this moment, and the next Serialize saves the corrected
    // time.
    time = now;
  }
  return time;
}

bool WalkerBalloonData::IsAvailable() const {
  if (!_groupData.IsAvailable()) return false;
  const DateTime now = foundation::TrustedClock::UtcNow();
  // Both must have passed, the exact second included: a kind collected 30 seconds ago with a 60
  // second cooldown stays away, however long ago it was shown.
  return (now - _lastCollectTime).TotalSeconds() >= _properties.CooldownAfterClickSeconds() &&
         (now - _lastShownTime).TotalSeconds() >= _properties.CooldownAfterShowSeconds();
}

void WalkerBalloonData::Shown() {
  _lastShownTime = foundation::TrustedClock::UtcNow();
  _groupData.Shown();
}

void WalkerBalloonData::Collected() { _lastCollectTime = foundation::TrustedClock::UtcNow(); }

persistence::StorageDictionary WalkerBalloonData::Serialize() const {
  _storage.Set(LastCollectTimeKey, _lastCollectTime);
  _storage.Set(LastShownTimeKey, _lastShownTime);
  return _storage;
}

}  // namespace fernwake::walkers
