/*
 * Hands each log entry to standard error, when echo is on, and then to the registered sinks, on
 * the thread that wrote it. The sinks sit in one shared state behind a mutex, and each change to
 * them replaces the list that writes read. LogCapture is such a sink: it copies entries into its
 * own vector, under its own mutex, for later queries.
 */
#include "host/core/log.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>

namespace host {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, EngineLog::Sink> sinks;
  // The sinks in id order, made anew on every change: a write takes the snapshot under the lock
  // and calls it outside, so that a sink may log or unsubscribe without deadlocking, and writing
  // copies no sink.
  std::shared_ptr<const std::vector<EngineLog::Sink>> snapshot;
  // Ids only count up and are not reused, so removing an old id cannot take out a newer sink.
  int next_id = 1;
  // Atomic, so that a write can read it without taking the mutex.
  std::atomic<bool> echo{false};

  // Called with the mutex held. The new list is built aside and then swapped in; a write still
  // going through the old one keeps it alive by its shared pointer.
  void TakeSnapshot() {
    auto next = std::make_shared<std::vector<EngineLog::Sink>>();
    next->reserve(sinks.size());
    for (auto& [id, sink] : sinks) next->push_back(sink);
    snapshot = std::move(next);
  }
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Log: return "Log";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
  }
  // Reached only by a value outside the enumeration.
  return "Log";
}

void EngineLog::Log(std::string_view text) { Write(LogLevel::Log, text); }
void EngineLog::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void EngineLog::Error(std::string_view text) { Write(LogLevel::Error, text); }
void EngineLog::Exception(std::string_view text) { Write(LogLevel::Exception, text); }

void EngineLog::Write(LogLevel level, std::string_view text) {
  LogEntry entry{level, std::string(text)};
  auto& state = State();
  if (state.echo.load()) {
    std::fprintf(stderr, "[%s] %s\n", std::string(ToString(level)).c_str(), entry.text.c_str());
  }
  std::shared_ptr<const std::vector<Sink>> sinks;
  {
    std::lock_guard lock(state.mutex);
    sinks = state.snapshot;
  }
  // Null until the first sink is added.
  if (sinks == nullptr) return;
  for (const Sink& sink : *sinks) sink(entry);
}

int EngineLog::AddSink(Sink sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.next_id++;
  state.sinks.emplace(id, std::move(sink));
  state.TakeSnapshot();
  return id;
}

void EngineLog::RemoveSink(int id) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // An unknown id leaves the list as it is.
  if (state.sinks.erase(id) > 0) state.TakeSnapshot();
}

void EngineLog::SetEcho(bool echo) { State().echo.store(echo); }

LogCapture::LogCapture() {
  sink_id_ = EngineLog::AddSink([this](const LogEntry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
  });
}

LogCapture::~LogCapture() { EngineLog::RemoveSink(sink_id_); }

// Returns a copy, so the caller can go through it while other threads log.
std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

// An empty fragment matches any entry of the level.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (auto& e : entries_)
    if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (auto& e : entries_)
    if (e.level == level) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void EngineLog::CaughtException(std::string_view prefix) {
  std::string text(prefix);
  try {
    // Rethrows the exception being handled to learn its type. Outside a catch block there is none,
    // and this would end the program.
    throw;
  } catch (const std::exception& e) {
    text += e.what();
  } catch (...) {
    text += "unknown exception";
  }
  Exception(text);
}

}  // namespace host
