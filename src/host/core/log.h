#pragma once
// The engine log: every subsystem writes its messages, warnings, errors and caught exceptions here.
// Tests install a capture to assert on what was logged.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Log, Warning, Error, Exception };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class EngineLog {
 public:
  static void Log(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  // A caught exception: the text is the exception's message.
  static void Exception(std::string_view text);
  // Inside a catch block: logs the exception being handled as an exception, its message after
  // `prefix` ("unknown exception" for one that is not a std::exception).
  static void CaughtException(std::string_view prefix = {});
  static void Write(LogLevel level, std::string_view text);

  // Receivers of every entry (the console sink, captures, later the error reporter).
  using Sink = std::function<void(const LogEntry&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Whether entries are also printed to standard error (on by default for the program).
  static void SetEcho(bool echo);
};

// Records every entry while it lives; safe to use from several threads.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Texts(LogLevel level) const;
  // Whether any entry of the level contains the fragment.
  bool Contains(LogLevel level, std::string_view fragment) const;
  size_t Count(LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  int sink_id_;
};

std::string_view ToString(LogLevel level);

}  // namespace host
