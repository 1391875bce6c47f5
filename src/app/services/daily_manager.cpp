/*
 * Keeps the end of the current UTC day and calls OnDayLapsed when a check finds that moment
 * passed. TryLapseDay makes the check and moves the end on; the routine waits frame by frame for
 * the end and then calls it. The end is loaded in the constructor and written back by Serialize,
 * so a day that ran out between sessions is noticed at the next check.
 */
#include "app/services/daily_manager.h"

#include <cstdint>
#include <string>

#include "app/device/record_reads.h"
#include "foundation/time/trusted_clock.h"

namespace fernwake::app {

namespace {
constexpr const char* kOwner = "DailyManager";
}

DailyManager::DailyManager(persistence::StorageDictionary storage, foundation::RoutineRunner& routineRunner)
    : _storage(std::move(storage)), _routineRunner(routineRunner) {
  // Without a usable stored value the end stays unset, which HasDayLapsed treats as lapsed.
  if (std::optional<int64_t> ticks = records::ReadOptional<int64_t>(_storage, EndTimeStampTicksKey, kOwner)) {
    if (*ticks >= 0 && *ticks <= foundation::DateTime::MaxTicks)
      _endTimestampUTC = foundation::DateTime(*ticks, foundation::DateTimeKind::Utc);
    else
      records::LogBadValue(kOwner, "The stored end of day " + std::to_string(*ticks) + " is out of range.");
  }
}

DailyManager::~DailyManager() {
  // The routine reaches into this manager: it must not outlive it.
  StopLapseDayRoutine();
}

void DailyManager::StopLapseDayRoutine() {
  if (_lapseRoutine && !_lapseRoutine->Finished()) _routineRunner.StopRoutine(*_lapseRoutine);
  _lapseRoutine.reset();
}

bool DailyManager::HasDayLapsed() const {
  return !_endTimestampUTC || *_endTimestampUTC < foundation::TrustedClock::UtcNow();
}

foundation::TimeSpan DailyManager::TimeLeft() const {
  if (!_endTimestampUTC) return foundation::TimeSpan();
  // Negative once the end has passed.
  return *_endTimestampUTC - foundation::TrustedClock::UtcNow();
}

void DailyManager::TryLapseDay() {
  if (!HasDayLapsed()) return;
  const foundation::DateTime now = foundation::TrustedClock::UtcNow();
  const foundation::TimeSpan elapsed = _endTimestampUTC ? now - *_endTimestampUTC : foundation::TimeSpan();
  // Moved before OnDayLapsed runs, so code called from there already sees the new day. Several
  // missed days make one lapse: with an end of 2 May 00:00 and a time of 4 May 10:00, elapsed is 2
  // days 10 hours and the new end is 5 May 00:00.
  _endTimestampUTC = now.Date().AddDays(1);  // the next UTC midnight
  OnDayLapsed(elapsed);
}

void DailyManager::StartLapseDayRoutine() {
  host::Routine routine = LapseDayRoutine();
  _lapseRoutine = routine;
  _routineRunner.StartRoutine(routine);
}

host::Routine DailyManager::LapseDayRoutine() {
  // An unset end is only waited on, so the first TryLapseDay has to come from outside this
  // routine.
  for (;;) {
    while (!_endTimestampUTC) co_yield host::NextFrame{};
    while (foundation::TrustedClock::UtcNow() < *_endTimestampUTC) co_yield host::NextFrame{};
    TryLapseDay();
    // At the very tick of the end the day has not lapsed yet: try again next frame rather than
    // spin within this one.
    co_yield host::NextFrame{};
  }
}

persistence::StorageDictionary DailyManager::Serialize() {
  // With no end the key is removed, so an out-of-range value met at load is not saved again.
  if (_endTimestampUTC)
    _storage.Set(EndTimeStampTicksKey, _endTimestampUTC->Ticks());
  else
    _storage.Remove(EndTimeStampTicksKey);
  return _storage;
}

}  // namespace fernwake::app
