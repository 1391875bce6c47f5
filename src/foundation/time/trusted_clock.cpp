/*
 * Answers time queries from one process-wide clock pointer, falling back to the device clock while
 * the pointer is null.
 */
#include "foundation/time/trusted_clock.h"

#include <atomic>

#include "host/core/log.h"
#include "host/native/device_time.h"

namespace fernwake::foundation::TrustedClock {
namespace {

std::atomic<const ITrustedClock*>& Slot() {
  static std::atomic<const ITrustedClock*> slot{nullptr};
  return slot;
}

DateTime DeviceUtcNow() {
  static std::atomic<bool> warned{false};
  // The exchange lets a single caller see false, so the error appears once even with several
  // threads.
  if (!warned.exchange(true))
    host::EngineLog::Error("[TrustedClock] No trusted clock is installed; timers read the device clock.");
  return DateTime(host::DeviceTime::UtcNowTicks(), DateTimeKind::Utc);
}

}  // namespace

DateTime UtcNow() {
  if (const ITrustedClock* clock = Slot().load()) return clock->UtcNow();
  return DeviceUtcNow();
}

DateTime Now() { return UtcNow().ToLocalTime(); }

// Swapping in one atomic step gives the caller exactly the clock it replaced, which
// ScopedTrustedClock later puts back.
const ITrustedClock* Install(const ITrustedClock* clock) { return Slot().exchange(clock); }
const ITrustedClock* Installed() { return Slot().load(); }

}  // namespace fernwake::foundation::TrustedClock
