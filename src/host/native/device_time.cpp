#include "host/native/device_time.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <string>

#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/native/reboot_checker.h"

namespace host {
namespace {

constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

struct State {
  bool initialised = false;
  double anchorRealtime = 0;  // host real time at which the two values below held
  int64_t uptimeMillis = 0;
  int64_t utcTicks = 0;
};

State& S() {
  static State state;
  return state;
}

double Realtime() { return Host::Get().clocks().realtimeSinceStartup; }

int64_t SystemUtcTicks() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

int64_t SystemUptimeMillis() {
  timespec ts{};
  if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) return 0;
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// The values now, from the anchor; the anchor only moves when a script changes a value or when
// the host was reset (its real time went back), which counts as no time passed. Computing from a
// fixed anchor keeps frame deltas from adding up rounding errors.
struct Now {
  int64_t uptimeMillis;
  int64_t utcTicks;
};

Now Read() {
  State& s = S();
  double now = Realtime();
  if (!s.initialised) s = State{true, now, SystemUptimeMillis(), SystemUtcTicks()};
  double elapsed = now - s.anchorRealtime;
  if (!std::isfinite(elapsed) || elapsed < 0) {
    s.anchorRealtime = now;
    elapsed = 0;
  }
  Now n{s.uptimeMillis + static_cast<int64_t>(std::llround(elapsed * 1000.0)),
        s.utcTicks + static_cast<int64_t>(std::llround(elapsed * 1e7))};
  if (n.utcTicks > MaxTicks) n.utcTicks = MaxTicks;
  return n;
}

// Re-anchors at now so that a script can change one value.
State& Reanchor() {
  Now n = Read();
  State& s = S();
  s.anchorRealtime = Realtime();
  s.uptimeMillis = n.uptimeMillis;
  s.utcTicks = n.utcTicks;
  return s;
}

}  // namespace

int64_t DeviceTime::ElapsedRealtimeMillis() { return Read().uptimeMillis; }
int64_t DeviceTime::UtcNowTicks() { return Read().utcTicks; }

void DeviceTime::SetUtcNowTicks(int64_t ticks) {
  if (ticks < 0 || ticks > MaxTicks) {
    EngineLog::Error("[DeviceTime] Device clock out of range: " + std::to_string(ticks) + " ticks; ignored.");
    return;
  }
  Reanchor().utcTicks = ticks;
}

void DeviceTime::AdjustClock(double seconds) {
  if (!std::isfinite(seconds)) {
    EngineLog::Error("[DeviceTime] Clock change must be finite; ignored.");
    return;
  }
  State& s = Reanchor();
  double target = static_cast<double>(s.utcTicks) + seconds * 1e7;
  if (target < 0 || target > static_cast<double>(MaxTicks)) {
    EngineLog::Error("[DeviceTime] Clock change leaves the calendar; ignored.");
    return;
  }
  s.utcTicks = static_cast<int64_t>(std::llround(target));
}

void DeviceTime::Reboot(double uptimeSeconds) {
  if (!std::isfinite(uptimeSeconds) || uptimeSeconds < 0) uptimeSeconds = 0;
  Reanchor().uptimeMillis = static_cast<int64_t>(std::llround(uptimeSeconds * 1000.0));
  RebootCheckerPlugin::NoteReboot();
}

void DeviceTime::ResetForTesting(int64_t utcTicks, int64_t uptimeMillis) {
  S() = State{true, Realtime(), uptimeMillis < 0 ? 0 : uptimeMillis, utcTicks < 0 ? 0 : utcTicks};
}

}  // namespace host
