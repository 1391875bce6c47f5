/*
 * Filters log entries, builds a form for those worth reporting and sends it from a routine.
 * HandleLog passes an entry through the type check, the blocked texts, the once-per-run texts and
 * the cooldown, in that order, then hands the finished report to the sender. By default the sender
 * starts WaitForSend on the runner, which posts the form through SendReport, then schedules the
 * crash notice and quits when the report asks for it. The cooldown map and the list of used-up
 * texts last as long as the handler, while the re-entry flag is shared by the whole process.
 */
#include "analytics/reports/log_handler.h"

#include <algorithm>
#include <exception>

#include "analytics/ports/crash_notification.h"
#include "analytics/reports/exception_reporter.h"
#include "analytics/screens/screen_view.h"
#include "app/native/native_bindings.h"
#include "app/services/game_quitter.h"
#include "app/web/server_settings.h"
#include "app/web/tavrin_server_url.h"
#include "app/web/vrn_web_request.h"
#include "foundation/build/game_constants.h"
#include "foundation/text/format.h"
#include "host/core/call_stack.h"
#include "host/loop/device_facts.h"
#include "host/loop/host.h"
#include "host/loop/screen.h"

namespace fernwake::analytics {

namespace {

double UnscaledTime() { return host::Host::Get().clocks().unscaledTime; }
double RealTime() { return host::Host::Get().clocks().realtimeSinceStartup; }

bool IsReportType(LogType kind) {
  return std::find(std::begin(LogHandler::ReportTypes), std::end(LogHandler::ReportTypes), kind) !=
         std::end(LogHandler::ReportTypes);
}

// Set while an entry is handled: what the handling itself logs is not handled again.
struct Reentry {
  explicit Reentry(bool& flag) : flag_(flag) { flag_ = true; }
  ~Reentry() { flag_ = false; }
  bool& flag_;
};
bool handling = false;

}  // namespace

LogHandler::LogHandler(host::RoutineHost* runner, const ScreenView* screens, Clock unscaledTime)
    : _runner(runner), _screens(screens), _clock(unscaledTime ? std::move(unscaledTime) : Clock(UnscaledTime)) {
  // The lambda captures this, so the handler must stay at its address while the sender can be
  // called. WaitForSend is static and takes its arguments by value, so a routine once started no
  // longer needs the handler. Without a runner the report is dropped.
  _sender = [this](Report report) {
    if (_runner == nullptr) return;
    _runner->StartRoutine(WaitForSend(std::move(report.form), report.isCrash, report.exit));
  };
}

bool LogHandler::Throttled(const std::string& key, double now) {
  auto it = _logCooldowns.find(key);
  // The comparison is strict: after a report at 5.0, repeats at 5.5 and 6.0 are dropped and one at
  // 6.1 passes. A dropped repeat does not move the stored time, so a message logged every frame is
  // still reported about once a second instead of being silenced for good.
  if (it != _logCooldowns.end() && !(now > it->second + LogCooldownSeconds)) return true;
  _logCooldowns[key] = now;
  // The sweep first runs at 1001 entries. The entry just written survives it, since its cooldown
  // has only begun, and the map can stay above the limit while all its entries are that recent.
  if (_logCooldowns.size() > MaxLogCooldowns) {
    std::erase_if(_logCooldowns, [now](const auto& entry) { return now > entry.second + LogCooldownSeconds; });
  }
  return false;
}

void LogHandler::HandleLog(const std::string& logString, const std::string& stackTrace, LogType kind, bool isCrash,
                           bool exit) {
  // Must come before the guard is built: a nested call that built its own guard would clear the
  // flag on return, while the outer call is still at work.
  if (handling) return;
  Reentry guard(handling);
  if (!IsReportType(kind)) return;
  for (std::string_view blocked : Blacklist) {
    if (logString.find(blocked) != std::string::npos) return;
  }
  for (std::string_view limited : LogLimiterList) {
    if (logString.find(limited) == std::string::npos) continue;
    // Matching is by substring, so messages that differ around the same known text share one
    // allowance. It is used up here, before the cooldown check, and stays used for the life of the
    // handler.
    if (std::find(_logLimiterBlacklist.begin(), _logLimiterBlacklist.end(), limited) != _logLimiterBlacklist.end())
      return;
    _logLimiterBlacklist.push_back(limited);
    break;
  }
  // The stack is part of the report text. The caller's stack is kept as its addresses until the
  // throttle lets the report through: equal addresses give equal text, and reading the symbols
  // costs far more than a dropped repeat may.
  std::string key;
  key.reserve(logString.size() + 1 + host::CallStack::MaxFrames * sizeof(void*));
  key += logString;
  key += '\n';
  host::CallStack callers;
  // An exception is identified by its given stack text. When that is empty, as it is for calls
  // from the log sink, two exceptions with the same message share one cooldown wherever they were
  // thrown.
  if (kind == LogType::Exception) {
    key += stackTrace;
  } else {
    callers = host::CallStack::Capture();
    callers.AppendIdentity(key);
  }
  // Entries turned away by the filters above never get this far, so they take no place in the
  // cooldown map.
  if (Throttled(key, _clock())) return;

  const std::string report =
      logString + "\n" + (kind == LogType::Exception ? stackTrace : callers.ToString());
  std::string trail;
  try {
    // A trail that cannot be built costs only the trail; the report still goes out with that field
    // empty.
    if (_screens != nullptr) trail = _screens->GetScreenBreadcrumbTrailText(BreadcrumbNewLine);
  } catch (const std::exception&) {
    trail.clear();
  }
  _sender(Report{GetReportRequest(report, trail, isCrash), isCrash, exit});
}

host::HttpForm LogHandler::GetReportRequest(const std::string& log, const std::string& screenBreadcrumbTrail,
                                            bool isCrash) const {
  const host::DeviceFacts& device = host::SystemInfo::Facts();
  const host::GraphicsFacts& graphics = host::SystemInfo::Graphics();
  host::HttpForm form;
  form.AddField("uid", app::NativeBindings::UniqueID());
  form.AddField("userId", ExceptionReporter::UserId());
  form.AddField("userKey", ExceptionReporter::StoredUserKey());
  form.AddField("game_version", foundation::VRNGameConstants::GameVersion);
  form.AddField("version_release", app::NativeBindings::DeviceOSVersion());
  form.AddField("referer", ExceptionReporter::Referrer());
  form.AddField("brand", app::ServerSettings::Settings().Brand);
  form.AddField("manufacturer", device.graphicsDeviceVendor);
  form.AddField("model", device.deviceModel);
  form.AddField("opengl_details", "[device_id:" + std::to_string(device.graphicsDeviceID) +
                                      "; device_name:" + device.graphicsDeviceName +
                                      "; version:" + graphics.graphicsDeviceVersion +
                                      "; memory:" + std::to_string(device.graphicsMemorySize) +
                                      "; shaderlevel:" + std::to_string(graphics.graphicsShaderLevel) +
                                      "; max_texture_size:" + std::to_string(graphics.maxTextureSize) + "]");
  form.AddField("product", host::SystemInfo::DeviceTypeName(device.deviceType));
  form.AddField("screen_width", std::to_string(host::Screen::width()));
  form.AddField("screen_height", std::to_string(host::Screen::height()));
  form.AddField("screen_dpi", foundation::formatting::ShortestText(host::Screen::dpi()));
  form.AddField("stacktrace", log);
  form.AddField("screen_breadcrumb_trail", screenBreadcrumbTrail);
  // The flag follows the log type when the call comes from ExceptionReporter, so a handled
  // exception is also marked "exception" although the game goes on.
  form.AddField("log", isCrash ? "exception" : "error");
  return form;
}

host::Routine LogHandler::SendReport(std::string url, host::HttpForm form) {
  // Released when this routine ends, or is dropped with its runner.
  std::unique_ptr<app::VRNWebRequest> request = app::VRNWebRequest::Post(std::string(), std::move(url), form, 0);
  host::Routine send = request->SendWebRequest();
  const double start = RealTime();
  // The sending routine is stepped here, frame by frame, so that a request that never finishes is
  // given up after the limit: a crash must not keep the app from quitting.
  while (true) {
    bool waiting = false;
    try {
      // An exception while sending counts as the end of the request, so it does not reach
      // WaitForSend and keep the app from quitting.
      waiting = send.MoveNext();
    } catch (const std::exception&) {
      waiting = false;
    }
    // The limit is checked once a frame, after the step: with a start at 20.0 the loop ends on the
    // first frame at or past 30.0, so a long frame can overrun it.
    if (!waiting || RealTime() - start >= ReportTimeLimitSeconds) break;
    co_yield host::NextFrame{};
  }
  request->Dispose();
}

host::Routine LogHandler::WaitForSend(host::HttpForm form, bool isCrash, bool exit) {
  // The rest runs only once the report is answered, failed or given up, so quitting does not cut
  // off a request still within its limit.
  co_yield SendReport(app::TavrinServerUrl::ErrorUrl(), std::move(form));
  // A handled exception is reported as one, but the game goes on: the notice is for a crash only.
  if (isCrash && exit) {
    try {
      // Whatever the scheduler throws is swallowed, so the quit below is still reached.
      CrashNotification::Schedule();
    } catch (...) {
    }
  }
  if (exit) app::VRNApp::ForceQuit();
}

}  // namespace fernwake::analytics
