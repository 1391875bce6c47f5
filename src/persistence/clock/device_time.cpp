/*
 * Answers how long the device has been up and whether it has restarted, either from the host's
 * clock and a Java class or from the app's own running time. Native calls sit between adding a
 * breadcrumb and completing it, and a call that throws skips the completion. Exceptions from the
 * Java class are logged here and turned into an answer, so the restart questions still get one.
 */
#include "persistence/clock/device_time.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/native/device_time.h"
#include "host/native/java.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::persistence {
namespace ACDT {
namespace {

void Complete(const std::shared_ptr<PluginBreadcrumb>& crumb) {
  if (!crumb) return;
  try {
    crumb->Complete();
  } catch (...) {
  }
}

// "{0}{1}Stacktrace:{1}{2}": message, line break, stack trace.
std::string Reason(const std::exception& e) {
  // Stays empty for exceptions other than NativeException, so the text then ends right after the
  // "Stacktrace:" line.
  std::string stack;
  if (const auto* native = dynamic_cast<const host::java::NativeException*>(&e)) stack = native->StackTrace();
  return std::string(e.what()) + "\nStacktrace:\n" + stack;
}

bool CallRebootChecker(std::string_view method) {
  host::java::Class cls = host::java::Class::ForName(AndroidDeviceTime::RebootCheckerClass);
  return cls.CallStatic<bool>(method);
}

}  // namespace

int64_t AndroidDeviceTime::GetTimeSinceBoot() {
  auto crumb = PluginBreadcrumbs::AddBreadcrumb(PluginBreadcrumbKeys::GetTimeSinceBoot);
  int64_t seconds = host::DeviceTime::ElapsedRealtimeMillis() / 1000;
  Complete(crumb);
  return seconds;
}

bool AndroidDeviceTime::SupportsRestartCheck() {
  auto crumb = PluginBreadcrumbs::AddBreadcrumb(PluginBreadcrumbKeys::SupportsRebootCheck);
  try {
    bool supported = CallRebootChecker("supportsRebootCheck");
    Complete(crumb);
    return supported;
  } catch (const std::exception& e) {
    host::EngineLog::Error("[AndroidDeviceTime] Failed to check if device support restart check. Reason: " + Reason(e));
    return false;
  }
}

bool AndroidDeviceTime::HasRestartedSinceLastCheck(int64_t lastTimeSinceBoot) {
  auto crumb = PluginBreadcrumbs::AddBreadcrumb(PluginBreadcrumbKeys::GetHasRebootedSinceLastCheck);
  try {
    bool rebooted = CallRebootChecker("getHasRebootedSinceLastCheck");
    Complete(crumb);
    if (rebooted) return true;
  } catch (const std::exception& e) {
    host::EngineLog::Error("[AndroidDeviceTime] Failed to check if device has restarted since last check. Reason: " +
                           Reason(e));
  }
  int64_t now = GetTimeSinceBoot();
  // Uptime only grows within one boot. With a last value of 5000, a reading of 6000 means no
  // restart, 300 means one, and 90 means one whatever the last value was.
  return now < StartupBroadcastDelayTime || now < lastTimeSinceBoot;
}

int64_t FallbackDeviceTime::GetTimeSinceBoot() {
  double seconds = host::Host::Get().clocks().realtimeSinceStartup;
  // Out of range (never in practice) reads as the smallest value, as an infinite one does.
  if (!std::isfinite(seconds) || seconds >= 9.2e18 || seconds <= -9.2e18) return std::numeric_limits<int64_t>::min();
  // The range test has to come first, since casting a double that int64_t cannot hold is
  // undefined. The cast drops the fraction: 12.9 becomes 12.
  return static_cast<int64_t>(seconds);
}

bool FallbackDeviceTime::HasRestartedSinceLastCheck(int64_t) {
  // Reading the flag clears it, so only the first call on an object returns true; the argument
  // plays no part.
  bool restarted = _hasRestarted;
  _hasRestarted = false;
  return restarted;
}

}  // namespace ACDT
}  // namespace fernwake::persistence
