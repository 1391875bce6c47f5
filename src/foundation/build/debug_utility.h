#pragma once

// The tagged logger of the maker's packages: every line carries the package's tag in brackets.

#include <string>
#include <string_view>

namespace fernwake::foundation {

// The engine's message kinds as a caller may hand them over.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class DebugUtility {
 public:
  explicit DebugUtility(std::string packageName) : _packageName(std::move(packageName)) {}

  // "[tag] message" at info, warning or error level.
  void Log(std::string_view message) const;
  void LogWarning(std::string_view message) const;
  void LogError(std::string_view message) const;
  // Warning writes a warning; Error and Exception write an error; Log and Assert write nothing.
  void Log(std::string_view message, LogType logType) const;

  const std::string& PackageName() const { return _packageName; }

 private:
  std::string Tagged(std::string_view message) const;

  std::string _packageName;
};

}  // namespace fernwake::foundation
