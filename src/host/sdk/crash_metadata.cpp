/*
 * Keeps string pairs in one process-wide map, created on first use. Reads and writes hold the same
 * mutex, and the getters return copies, so a caller can keep or walk a result while another thread
 * writes.
 */
#include "host/sdk/crash_metadata.h"

#include <mutex>

namespace host::sdk {
namespace {

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, std::string>& Entries() {
  static std::map<std::string, std::string> entries;
  return entries;
}

}  // namespace

void CrashMetadata::SetUserMetadata(const std::string& key, const std::string& value) {
  std::lock_guard lock(Mutex());
  // A key set again keeps only its latest value.
  Entries()[key] = value;
}

std::optional<std::string> CrashMetadata::UserMetadata(const std::string& key) {
  std::lock_guard lock(Mutex());
  auto it = Entries().find(key);
  if (it == Entries().end()) return std::nullopt;
  return it->second;
}

std::map<std::string, std::string> CrashMetadata::All() {
  std::lock_guard lock(Mutex());
  return Entries();
}

void CrashMetadata::ResetForTesting() {
  std::lock_guard lock(Mutex());
  Entries().clear();
}

}  // namespace host::sdk
