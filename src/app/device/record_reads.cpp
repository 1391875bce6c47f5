/*
 * Reads values from a stored map without letting a StorageError reach the caller: the error is
 * logged with the owner's name and a fallback is returned. The optional reads fall back to none,
 * while Child repairs the map itself, so its caller can count on getting a map.
 */
#include "app/device/record_reads.h"

#include "host/core/log.h"

namespace fernwake::app::records {

using persistence::StorageDictionary;
using persistence::StorageError;

void LogBadValue(std::string_view owner, std::string_view problem) {
  std::string text = "[";
  text += owner;
  text += "]: ";
  text += problem;
  // Avoids a double full stop: both "bad" and "bad." are logged as "bad. The default is used."
  if (!text.ends_with('.')) text += '.';
  host::EngineLog::Error(text + " The default is used.");
}

std::optional<foundation::DateTime> ReadDateTime(const StorageDictionary& node, std::string_view key,
                                                 std::string_view owner) {
  // A missing key is normal and leaves without a log entry.
  if (!node.Contains(key)) return std::nullopt;
  try {
    return node.GetDateTime(key, std::optional<foundation::DateTime>());
  } catch (const StorageError& e) {
    LogBadValue(owner, e.what());
  }
  return std::nullopt;
}

StorageDictionary Child(StorageDictionary& node, std::string_view key, std::string_view owner) {
  try {
    return node.GetStorageDict(key);
  } catch (const StorageError& e) {
    LogBadValue(owner, e.what());
  }
  StorageDictionary fresh;
  // Replaces the bad value in the parent as well, so that a later read finds a map.
  node.Set(key, fresh);
  return fresh;
}

std::optional<StorageDictionary> OptionalChild(const StorageDictionary& node, std::string_view key,
                                               std::string_view owner) {
  std::optional<StorageDictionary> child;
  try {
    node.TryGetStorageDict(key, child);
  } catch (const StorageError& e) {
    LogBadValue(owner, e.what());
    // Drops whatever the failed read may have left in child.
    child.reset();
  }
  return child;
}

}  // namespace fernwake::app::records
