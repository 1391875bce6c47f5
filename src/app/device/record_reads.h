#pragma once
// Reads of the per-install records. The device root comes from the player's save, so a value of
// the wrong kind must not stop the game: it reads as its default with a logged error, and the
// record's next write stores the whole record again, the bad value replaced.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/values/date_time.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app::records {

// Logs "[owner]: <what went wrong> The default is used."
void LogBadValue(std::string_view owner, std::string_view problem);

// The value under the key when it is of kind T, else the default (a missing key stores nothing).
template <persistence::storage_detail::StoredKind T>
T Read(const persistence::StorageDictionary& node, std::string_view key, T defaultValue, std::string_view owner) {
  try {
    return node.Get<T>(key, defaultValue);
  } catch (const persistence::StorageError& e) {
    LogBadValue(owner, e.what());
    return defaultValue;
  }
}
inline std::string ReadText(const persistence::StorageDictionary& node, std::string_view key,
                            std::string defaultValue, std::string_view owner) {
  return Read<std::string>(node, key, std::move(defaultValue), owner);
}

// A stored date-time; none when the key is missing or holds no valid date-time (logged).
std::optional<foundation::DateTime> ReadDateTime(const persistence::StorageDictionary& node, std::string_view key,
                                                 std::string_view owner);

// A value that may be absent: none when missing, or (logged) no value or of another kind.
template <persistence::storage_detail::StoredKind T>
std::optional<T> ReadOptional(const persistence::StorageDictionary& node, std::string_view key,
                              std::string_view owner) {
  if (!node.Contains(key)) return std::nullopt;
  try {
    return node.Get<T>(key, T{});
  } catch (const persistence::StorageError& e) {
    LogBadValue(owner, e.what());
  }
  return std::nullopt;
}

// The child map under the key, created when missing; a value of another kind is replaced by a new
// empty map (logged), so the record under it starts from its defaults.
persistence::StorageDictionary Child(persistence::StorageDictionary& node, std::string_view key, std::string_view owner);

// The child map under the key when one is stored; none when missing, or (logged) of another kind.
std::optional<persistence::StorageDictionary> OptionalChild(const persistence::StorageDictionary& node,
                                                            std::string_view key, std::string_view owner);

}  // namespace fernwake::app::records
