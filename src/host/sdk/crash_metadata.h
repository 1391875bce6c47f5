#pragma once
// The user metadata the engine's crash reporting attaches to its reports, as this host stands it
// in: kept in memory, read back by tests. Safe from any thread.

#include <map>
#include <optional>
#include <string>

namespace host::sdk {

class CrashMetadata {
 public:
  CrashMetadata() = delete;
  static void SetUserMetadata(const std::string& key, const std::string& value);
  static std::optional<std::string> UserMetadata(const std::string& key);
  static std::map<std::string, std::string> All();
  static void ResetForTesting();
};

}  // namespace host::sdk
