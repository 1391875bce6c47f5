/*
 * Each event's length is the distance from one shared timestamp to now, and every send moves that
 * timestamp forward, so the looping tick, the pause and the quit never report the same span twice.
 * A resume only moves the timestamp, which leaves the time away out.
 */
#include "app/services/engagement_tracker.h"

#include <cstdint>

#include "app/telemetry/telemetry.h"
#include "foundation/time/trusted_clock.h"

namespace fernwake::app {

EngagementTracker::EngagementTracker(foundation::RoutineRunner& routineRunner)
    : _routineRunner(routineRunner), _lastEventSentTime(foundation::TrustedClock::UtcNow()) {
  // The timestamp is already set when the body runs: the first tick may send as soon as it starts,
  // and it reads that value.
  host::Routine tick = TickRoutine();
  _tick = tick;
  _routineRunner.StartRoutine(tick);
}

EngagementTracker::~EngagementTracker() {
  // The tick reaches into this tracker: it must not outlive it.
  if (_tick && !_tick->Finished()) _routineRunner.StopRoutine(*_tick);
}

void EngagementTracker::SendEngagementEvent() {
  const foundation::DateTime now = foundation::TrustedClock::UtcNow();
  const int64_t elapsedMs = static_cast<int64_t>((now - _lastEventSentTime).TotalMilliseconds());
  // A span under one millisecond, or a clock that went back, gives zero or less: no event goes
  // out, yet counting still restarts from now.
  if (elapsedMs > 0) Analytics::Engagement(elapsedMs);
  _lastEventSentTime = now;
}

void EngagementTracker::ResetLastEventSentTime() { _lastEventSentTime = foundation::TrustedClock::UtcNow(); }

void EngagementTracker::ApplicationPaused(bool paused) {
  if (paused)
    SendEngagementEvent();
  else
    ResetLastEventSentTime();
}

host::Routine EngagementTracker::TickRoutine() {
  for (;;) {
    SendEngagementEvent();
    co_yield host::RealSeconds{EventWaitTimeSeconds};
  }
}

}  // namespace fernwake::app
