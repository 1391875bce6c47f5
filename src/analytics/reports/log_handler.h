#pragma once
// Turns the errors, failed assertions and exceptions the game logs into reports to the game API's
// error script, at most once a second per report text (message and stack). Warnings and plain
// messages are never reported, nor a message naming "[EGL]"; three known noisy messages are reported
// once per run. Each report is a form POST that gets at most ReportTimeLimitSeconds; after a crash's
// report the crash notice is scheduled and the app quits, also when the request never finishes.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/build/debug_utility.h"
#include "host/net/http.h"
#include "host/routines/routine.h"
#include "host/routines/routine_host.h"

namespace fernwake::analytics {

class ScreenView;

using foundation::LogType;

class ILogHandler {
 public:
  virtual ~ILogHandler() = default;
  virtual void HandleLog(const std::string& logString, const std::string& stackTrace, LogType kind, bool isCrash,
                         bool exit) = 0;
};

class LogHandler final : public ILogHandler {
 public:
  static constexpr LogType ReportTypes[] = {LogType::Error, LogType::Assert, LogType::Exception};
  static constexpr std::string_view Blacklist[] = {"[EGL]"};
  static constexpr std::string_view LogLimiterList[] = {"Screen position out of view frustum",
                                                        "Attempting to complete future before FCM initialized",
                                                        "Remote Config: Fetch encountered an error"};
  static constexpr double LogCooldownSeconds = 1.0;
  // Beyond this many texts the ones whose cooldown is over are dropped, so a run of ever-new
  // messages keeps its memory.
  static constexpr size_t MaxLogCooldowns = 1000;
  // A report request, a crash's included, is given up after this long.
  static constexpr double ReportTimeLimitSeconds = 10.0;
  // Between the numbered screens of the report's trail: a backslash and the letter n.
  static constexpr std::string_view BreadcrumbNewLine = "\\n";

  struct Report {
    host::HttpForm form;
    bool isCrash = false;
    bool exit = false;
  };
  // Where a built report goes; by default a WaitForSend routine on the runner.
  using Sender = std::function<void(Report)>;
  using Clock = std::function<double()>;

  // `runner` runs the report routines (the reporter component); `screens` gives the trail (none:
  // an empty trail). `unscaledTime` defaults to the host's unscaled seconds since start.
  LogHandler(host::RoutineHost* runner, const ScreenView* screens, Clock unscaledTime = {});

  void HandleLog(const std::string& logString, const std::string& stackTrace, LogType kind, bool isCrash,
                 bool exit) override;

  host::HttpForm GetReportRequest(const std::string& log, const std::string& screenBreadcrumbTrail, bool isCrash) const;
  // Sends, waits for the answer or the time limit, then for a crash that exits schedules the crash
  // notice, quits, and releases the request.
  static host::Routine WaitForSend(host::HttpForm form, bool isCrash, bool exit);
  // Posts the form to the address and waits until it is answered or failed, or the time limit has
  // passed (then it is aborted); the answer is not read. The request is released at the end.
  static host::Routine SendReport(std::string url, host::HttpForm form);

  void SetSenderForTesting(Sender sender) { _sender = std::move(sender); }
  size_t CooldownCount() const { return _logCooldowns.size(); }
  // The time of each report text's last report, keyed by the message, a line break and the
  // stack's identity (the given text of an exception's, the addresses of the logging code's).
  const std::unordered_map<std::string, double>& Cooldowns() const { return _logCooldowns; }

 private:
  bool Throttled(const std::string& key, double now);

  host::RoutineHost* _runner;
  const ScreenView* _screens;
  Clock _clock;
  Sender _sender;
  std::unordered_map<std::string, double> _logCooldowns;
  std::vector<std::string_view> _logLimiterBlacklist;
};

}  // namespace fernwake::analytics
