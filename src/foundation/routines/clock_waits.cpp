/*
 * Works out the end of every wait once, in the constructor, so that KeepWaiting only has to
 * compare a clock with a stored value. The waits on a time group share one KeepWaiting in their
 * common base and differ only in which group they pass up and which name appears in the log.
 * Unusable input is reported while the wait is being built, not when it is polled.
 */
#include "foundation/routines/clock_waits.h"

#include <cmath>
#include <string>

#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::foundation {
namespace {

const IBaseTimeGroup* Checked(const IBaseTimeGroup* group, const char* wait) {
  if (!group) host::EngineLog::Error(std::string("[") + wait + "] No time group to wait on; the wait ends at once.");
  return group;
}

// NaN becomes 0: a relative wait then ends at the time now, an absolute one at time 0 of the
// group. Infinity passes through, and a positive one keeps a wait on a valid group going without
// end.
double Checked(double seconds, const char* wait) {
  if (std::isnan(seconds)) {
    host::EngineLog::Error(std::string("[") + wait + "] The time to wait is not a number; waiting 0 seconds.");
    return 0;
  }
  return seconds;
}

const IBaseTimeGroup* Group(const Timing& timing, DeltaTimeType type) { return timing.GetTimeGroup(type); }

}  // namespace

WaitUntilTimeGroupSeconds::WaitUntilTimeGroupSeconds(const IBaseTimeGroup* timeGroup, double endTime)
    : _timeGroup(Checked(timeGroup, "WaitUntilTimeGroupSeconds")), _endTime(Checked(endTime, "WaitUntilTimeGroupSeconds")) {}

// The comparison is strict, so a time equal to the end finishes the wait. A null group is tested
// first and its end is never looked at.
bool WaitUntilTimeGroupSeconds::KeepWaiting() { return _timeGroup && _timeGroup->GetTime() < _endTime; }

// _timeGroup is declared before _endTime and so is set first, which the end's initializer relies
// on. With the group at 120.5 and 3 seconds to wait, the end is 123.5.
WaitUntilTimeGroupSeconds::WaitUntilTimeGroupSeconds(const IBaseTimeGroup* timeGroup, double timeToWait,
                                                     const char* waitName)
    : _timeGroup(Checked(timeGroup, waitName)),
      _endTime((_timeGroup ? _timeGroup->GetTime() : 0) + Checked(timeToWait, waitName)) {}

WaitForTimeGroupSeconds::WaitForTimeGroupSeconds(const IBaseTimeGroup* timeGroup, double timeToWait)
    : WaitUntilTimeGroupSeconds(timeGroup, timeToWait, "WaitForTimeGroupSeconds") {}

WaitForAnimationTimeSeconds::WaitForAnimationTimeSeconds(const Timing& timing, double timeToWait)
    : WaitForTimeGroupSeconds(Group(timing, DeltaTimeType::Animation), timeToWait) {}

WaitForGameTimeSeconds::WaitForGameTimeSeconds(const Timing& timing, double timeToWait)
    : WaitForTimeGroupSeconds(Group(timing, DeltaTimeType::Game), timeToWait) {}

WaitForVIPGameTimeSeconds::WaitForVIPGameTimeSeconds(const Timing& timing, double timeToWait)
    : WaitForTimeGroupSeconds(Group(timing, DeltaTimeType::VIPGame), timeToWait) {}

WaitForUnscaledTimeSeconds::WaitForUnscaledTimeSeconds(double timeToWait)
    : _endTime(Timing::UtcNow() + Checked(timeToWait, "WaitForUnscaledTimeSeconds")) {}

bool WaitForUnscaledTimeSeconds::KeepWaiting() { return Timing::UtcNow() < _endTime; }

WaitUntilUTCDateTime::WaitUntilUTCDateTime(DateTime endDateTime) : _endDateTime(endDateTime) {
  // Only the log depends on the kind: the end is stored unchanged either way.
  if (endDateTime.Kind() == DateTimeKind::Local)
    host::EngineLog::Error("You are starting `WaitUntilUTCDateTime` with a `Local` `DateTimeKind`!");
}

bool WaitUntilUTCDateTime::KeepWaiting() { return _endDateTime > TrustedClock::UtcNow(); }

WaitUntilLocalDateTime::WaitUntilLocalDateTime(DateTime endDateTime) : _endDateTime(endDateTime) {
  if (endDateTime.Kind() == DateTimeKind::Utc)
    host::EngineLog::Error("You are starting `WaitUntilLocalDateTime` with a `Utc` `DateTimeKind`!");
}

bool WaitUntilLocalDateTime::KeepWaiting() { return _endDateTime > TrustedClock::Now(); }

}  // namespace fernwake::foundation
