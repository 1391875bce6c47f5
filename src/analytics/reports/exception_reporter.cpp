/*
 * Links the engine log to the report handler and keeps the ids that reports carry in the
 * preference store. OnCreate adds a log sink; entries logged on the main thread go to the handler
 * at once, while those from other threads wait in a shared, mutex-guarded list until OnFrame
 * drains it. The first exception ends the subscription before it is handled, and its report is the
 * one that asks the app to exit. Handled exceptions take a direct path to the handler, so they are
 * still reported after the sink is gone.
 */
#include "analytics/reports/exception_reporter.h"

#include "host/core/main_thread.h"
#include "host/storage/prefs.h"

namespace fernwake::analytics {

namespace {

// No engine level maps to LogType::Assert. A value outside the enum counts as Log, which the
// handler does not report.
LogType KindOf(host::LogLevel level) {
  switch (level) {
    case host::LogLevel::Log: return LogType::Log;
    case host::LogLevel::Warning: return LogType::Warning;
    case host::LogLevel::Error: return LogType::Error;
    case host::LogLevel::Exception: return LogType::Exception;
  }
  return LogType::Log;
}

bool IsCrashType(LogType kind) {
  for (LogType crash : ExceptionReporter::CrashTypes) {
    if (crash == kind) return true;
  }
  return false;
}

}  // namespace

ExceptionReporter::ExceptionReporter(Services services) : _services(std::move(services)) {}

ExceptionReporter::~ExceptionReporter() {
  // Harmless after OnDestroy: the sink id is then 0 and the listener is already reset, so Release
  // is not called twice.
  Unsubscribe();
  if (_anrWatchdogListener) _anrWatchdogListener->Release();
}

std::string ExceptionReporter::StoredUserKey() { return host::EnginePrefs::Current().GetString(UserKeyKey); }
std::string ExceptionReporter::UserId() { return host::EnginePrefs::Current().GetString(UserIdKey); }
std::string ExceptionReporter::Referrer() { return host::EnginePrefs::Current().GetString(ReferrerKey); }
void ExceptionReporter::SetUserKey(const std::string& userKey) { host::EnginePrefs::Current().SetString(UserKeyKey, userKey); }
void ExceptionReporter::SetUserId(const std::string& userId) { host::EnginePrefs::Current().SetString(UserIdKey, userId); }
void ExceptionReporter::SetReferrerText(const std::string& referrer) {
  host::EnginePrefs::Current().SetString(ReferrerKey, referrer);
}

void ExceptionReporter::SetTavrinUserId(const std::string& userId, const std::optional<std::string>& userKey) {
  SetUserId(userId);
  if (userKey) SetUserKey(*userKey);
}

std::unique_ptr<LogHandler> ExceptionReporter::CreateLogHandler() {
  return std::make_unique<LogHandler>(this, _services.screens);
}

void ExceptionReporter::OnCreate() {
  SingletonComponent::OnCreate();
  // A second reporter is being destroyed: it must not listen as well.
  if (Instance() != this) return;
  _logHandler = CreateLogHandler();
  _shared->owner = this;
  // The sink holds only a weak reference, so a call that arrives after the reporter is gone finds
  // nothing to lock and returns.
  std::weak_ptr<Shared> weak = _shared;
  _sinkId = host::EngineLog::AddSink([weak](const host::LogEntry& entry) {
    auto shared = weak.lock();
    if (!shared) return;
    // The handler belongs to the main thread, so other threads only queue their entry here.
    if (!host::IsMainThread()) {
      std::lock_guard lock(shared->mutex);
      if (shared->owner != nullptr) shared->pending.push_back(entry);
      return;
    }
    if (shared->owner != nullptr) shared->owner->OnLogMessage(entry);
  });
  if (_services.createAnrListener) _anrWatchdogListener = _services.createAnrListener();
}

void ExceptionReporter::OnDestroy() {
  if (_anrWatchdogListener) {
    _anrWatchdogListener->Release();
    _anrWatchdogListener.reset();
  }
  Unsubscribe();
  SingletonComponent::OnDestroy();
}

void ExceptionReporter::OnFrame() {
  std::vector<host::LogEntry> pending;
  {
    std::lock_guard lock(_shared->mutex);
    // The list is swapped out so that the mutex is free while entries are handled: an exception
    // among them calls Unsubscribe, which locks the same non-recursive mutex.
    pending.swap(_shared->pending);
  }
  for (const auto& entry : pending) {
    // Unsubscribe clears the owner, so of a batch error, exception, error the third entry is
    // dropped.
    if (_shared->owner == nullptr) break;
    OnLogMessage(entry);
  }
}

void ExceptionReporter::Unsubscribe() {
  // Id 0 means not listening, which also covers a second reporter that never added a sink.
  if (_sinkId != 0) host::EngineLog::RemoveSink(_sinkId);
  _sinkId = 0;
  std::lock_guard lock(_shared->mutex);
  _shared->owner = nullptr;
  _shared->pending.clear();
}

void ExceptionReporter::OnLogMessage(const host::LogEntry& entry) {
  const LogType kind = KindOf(entry.level);
  // The engine's entries carry no stack of their own: the handler takes the logging code's.
  if (IsCrashType(kind)) {
    // The first exception is the only crash of the run.
    Unsubscribe();
    HandleLog(entry.text, std::string(), kind, true);
    return;
  }
  HandleLog(entry.text, std::string(), kind, false);
}

void ExceptionReporter::HandleLog(const std::string& logString, const std::string& stackTrace, LogType kind, bool exit) {
  // The crash flag follows from the kind alone. A handled exception thus arrives with isCrash true
  // and exit false, and it takes both to schedule the notice.
  if (_logHandler) _logHandler->HandleLog(logString, stackTrace, kind, kind == LogType::Exception, exit);
}

void ExceptionReporter::ReportExceptionWithoutExit(const std::exception& exception) {
  // This warning may come back through the sink, where its level keeps it from being reported; the
  // report itself comes from the direct call below.
  host::EngineLog::Warning(std::string("Handled exception occured: ") + exception.what());
  HandleLog(std::string("Handled exception: ") + exception.what(), std::string(), LogType::Exception, false);
}

}  // namespace fernwake::analytics
