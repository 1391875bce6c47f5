#pragma once
// The error reporting as the game runs it: the exception reporter on an object kept across scenes
// (made before the first scene, so that early errors are reported too), behind the shell's
// exception-reporter facade, with the crash notice over the local notifications and the ANR
// report listener over the watchdog. Gone again, with everything it installed, when this goes.

#include "analytics/ports/crash_notification.h"
#include "analytics/reports/exception_reporter.h"
#include "app/telemetry/telemetry.h"
#include "device/notifications/crash_notification.h"
#include "host/core/game_object.h"
#include "host/core/object.h"

namespace fernwake::analytics {
class ScreenView;
}

namespace fernwake::root {

class ErrorReporting {
 public:
  static constexpr const char* ObjectName = "ExceptionReporter";

  // `screens` is the screen trail the reports and ANR reports carry; it outlives this.
  explicit ErrorReporting(const analytics::ScreenView* screens);
  ~ErrorReporting();
  ErrorReporting(const ErrorReporting&) = delete;
  ErrorReporting& operator=(const ErrorReporting&) = delete;

  // None once its object was destroyed.
  analytics::ExceptionReporter* Reporter() const;

 private:
  device::notifications::DeviceCrashNotification _crashNotice;
  analytics::ICrashNotification* _previousNotice = nullptr;
  host::Ref<host::GameObject> _object;
  host::Ref<analytics::ExceptionReporter> _reporter;
  app::IExceptionReporter* _previousReporter = nullptr;
};

}  // namespace fernwake::root
