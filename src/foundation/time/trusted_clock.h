#pragma once
// The game's trusted wall clock as foundation code sees it. The clock itself lives with the
// persistence layer (it keeps its state in a package save file) and installs itself here as an
// ITrustedClock; time groups, routine actions and waits read it only through these functions.

#include "foundation/values/date_time.h"
#include "foundation/time/trusted_clock_port.h"

namespace fernwake::foundation {

namespace TrustedClock {

// The installed clock's answers; Now is UtcNow in the device's local time zone. Without a clock
// (a tool context, or a start-up that forgot to install it) the device clock is used and an error
// is logged once, so timers still run.
DateTime UtcNow();
DateTime Now();

// Returns the previous clock; nullptr uninstalls. The clock must outlive its installation.
const ITrustedClock* Install(const ITrustedClock* clock);
const ITrustedClock* Installed();

}  // namespace TrustedClock

// A clock set by hand, for tests and tools: it stands still until moved.
class ManualTrustedClock final : public ITrustedClock {
 public:
  explicit ManualTrustedClock(DateTime utcNow) : now_(DateTime::SpecifyKind(utcNow, DateTimeKind::Utc)) {}
  DateTime UtcNow() const override { return now_; }
  void Set(DateTime utcNow) { now_ = DateTime::SpecifyKind(utcNow, DateTimeKind::Utc); }
  void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

 private:
  DateTime now_;
};

// Installs a clock for its lifetime and restores the previous one.
class ScopedTrustedClock {
 public:
  explicit ScopedTrustedClock(const ITrustedClock& clock) : previous_(TrustedClock::Install(&clock)) {}
  ~ScopedTrustedClock() { TrustedClock::Install(previous_); }
  ScopedTrustedClock(const ScopedTrustedClock&) = delete;
  ScopedTrustedClock& operator=(const ScopedTrustedClock&) = delete;

 private:
  const ITrustedClock* previous_;
};

}  // namespace fernwake::foundation
