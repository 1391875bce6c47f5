#pragma once
// Reads of the package file that never fail: a value of the wrong kind reads as the default and is
// logged, so one bad entry costs that entry, not the whole file.

#include <optional>
#include <string>
#include <string_view>

#include "analytics/orvik/utilities.h"
#include "persistence/savegame/save_object.h"

namespace fernwake::analytics::internal {

template <class T>
T ReadOr(const persistence::SaveObject& record, std::string_view key, T fallback) {
  try {
    return record.Get(key, fallback);
  } catch (const std::exception& e) {
    Utilities::Logger().LogError("A stored value of the wrong kind reads as its default: " + std::string(e.what()));
    return fallback;
  }
}

// A child record; a value there that is no record reads as an empty one (logged), which is not stored.
persistence::SaveObject ReadRecord(const persistence::SaveObject& record, std::string_view key);

}  // namespace fernwake::analytics::internal
