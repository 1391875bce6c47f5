#pragma once
// The device's own clocks, as the phone reports them:
// - time since boot in milliseconds, which runs on while the device sleeps and that the user
//   cannot change; a reboot starts it again;
// - the device clock (UTC), which the user may set to anything.
// Both follow the host's real time (Clocks::realtimeSinceStartup), so they advance with every frame
// and with Host::AdvanceWhileAway, without a hook in the frame loop. Tests set the starting values
// and script clock changes and reboots.

#include <cstdint>

namespace host {

class DeviceTime {
 public:
  DeviceTime() = delete;

  static int64_t ElapsedRealtimeMillis();
  // 100-ns ticks since 0001-01-01 UTC.
  static int64_t UtcNowTicks();

  // The user sets the device clock (ticks as above) or moves it by some seconds.
  static void SetUtcNowTicks(int64_t ticks);
  static void AdjustClock(double seconds);
  // The device restarts: time since boot begins again at `uptimeSeconds`, the reboot checker is
  // told. The device clock keeps running.
  static void Reboot(double uptimeSeconds = 0);

  // Starting values from now on; the reboot checker is left alone.
  static void ResetForTesting(int64_t utcTicks, int64_t uptimeMillis);
};

}  // namespace host
