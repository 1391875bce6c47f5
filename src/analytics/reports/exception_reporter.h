#pragma once
// The error reporter: one scene component per process, from the first scene on. It listens to the
// engine log and hands every entry to its log handler until the first exception, which counts as
// the crash: that one is reported, the crash notice scheduled and the app quits, and nothing logged
// after it reaches the handler. It keeps the ids that reports carry in the preference store, and
// holds the ANR report listener while it lives.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analytics/ports/crash_notification.h"
#include "analytics/reports/log_handler.h"
#include "app/telemetry/telemetry.h"
#include "foundation/scene/scene_singletons.h"
#include "host/core/log.h"

namespace fernwake::analytics {

class ScreenView;

struct ExceptionReporterServices {
  // The screen trail the reports carry; none: an empty trail.
  const ScreenView* screens = nullptr;
  // Makes the ANR report listener when the reporter wakes; none: no listener.
  std::function<std::unique_ptr<IAnrReportListener>()> createAnrListener;
};

class ExceptionReporter final : public foundation::SingletonComponent<ExceptionReporter>, public app::IExceptionReporter {
 public:
  static constexpr const char* UserKeyKey = "UserKey";
  static constexpr const char* UserIdKey = "UserId";
  static constexpr const char* ReferrerKey = "Referrer";
  static constexpr LogType CrashTypes[] = {LogType::Exception};

  using Services = ExceptionReporterServices;

  ExceptionReporter() = default;
  explicit ExceptionReporter(Services services);
  ~ExceptionReporter() override;

  // The texts of the preference store; empty when absent.
  static std::string StoredUserKey();
  static std::string UserId();
  static std::string Referrer();
  static void SetUserKey(const std::string& userKey);
  static void SetUserId(const std::string& userId);
  static void SetReferrerText(const std::string& referrer);

  // app::IExceptionReporter
  void ReportExceptionWithoutExit(const std::exception& exception) override;
  std::string UserKey() override { return StoredUserKey(); }
  // A missing key leaves the stored one as it is.
  void SetTavrinUserId(const std::string& userId, const std::optional<std::string>& userKey) override;
  void SetReferrer(const std::string& referrer) override { SetReferrerText(referrer); }

  void HandleLog(const std::string& logString, const std::string& stackTrace, LogType kind, bool exit);
  LogHandler* Handler() { return _logHandler.get(); }
  bool ListensToLog() const { return _sinkId != 0; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  struct Shared {
    std::mutex mutex;
    ExceptionReporter* owner = nullptr;  // read and cleared on the main thread
    std::vector<host::LogEntry> pending;  // entries from other threads
  };
  void OnLogMessage(const host::LogEntry& entry);
  void Unsubscribe();
  std::unique_ptr<LogHandler> CreateLogHandler();

  Services _services;
  std::unique_ptr<LogHandler> _logHandler;
  std::unique_ptr<IAnrReportListener> _anrWatchdogListener;
  std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
  int _sinkId = 0;
};

}  // namespace fernwake::analytics
