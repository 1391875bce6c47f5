/*
 * Reads the host's real-time clock at construction and again on request, subtracting in double
 * before narrowing so that a large start value does not coarsen the result.
 */
#include "economy/session/session_length_tracker.h"

#include "host/loop/host.h"

namespace fernwake::economy {

SessionLengthTracker::SessionLengthTracker(GameStats& gameStats)
    : _session(gameStats.NumberOfTimesPlayed().Value()),
      _startTime(host::Host::Get().clocks().realtimeSinceStartup) {}

float SessionLengthTracker::SecondsSinceStartup() const {
  return static_cast<float>(host::Host::Get().clocks().realtimeSinceStartup - _startTime);
}

}  // namespace fernwake::economy
