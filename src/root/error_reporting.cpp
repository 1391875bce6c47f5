/*
 * Installs the crash notice and the exception reporter while the object lives, and puts back
 * whatever was installed before it when it goes.
 */
#include "root/error_reporting.h"

#include <memory>

#include "device/anr/anr_watchdog_listener.h"
#include "host/loop/host.h"

namespace fernwake::root {

ErrorReporting::ErrorReporting(const analytics::ScreenView* screens) {
  _previousNotice = analytics::CrashNotification::Install(&_crashNotice);
  analytics::ExceptionReporter::Services services;
  services.screens = screens;
  services.createAnrListener = [screens]() -> std::unique_ptr<analytics::IAnrReportListener> {
    return std::make_unique<device::anr::ANRWatchdogListener>(screens);
  };
  host::GameObject& object = host::Host::Get().CreateObject(ObjectName);
  host::Host::Get().KeepAcrossScenes(object);
  _object = &object;
  _reporter = &object.Add<analytics::ExceptionReporter>(std::move(services));
  _previousReporter = app::ExceptionReporter::Install(_reporter.get());
}

ErrorReporting::~ErrorReporting() {
  // The facade lets go of the reporter before its object is destroyed, so no error reaches a
  // reporter already gone. The crash notice, installed first, is put back last.
  app::ExceptionReporter::Install(_previousReporter);
  if (_object) host::DestroyNow(*_object);
  analytics::CrashNotification::Install(_previousNotice);
}

analytics::ExceptionReporter* ErrorReporting::Reporter() const { return _reporter.get(); }

}  // namespace fernwake::root
