#pragma once
// Reads of the island's own save node that never throw: a value of the wrong kind is logged and
// read as the default, since the node is the player's save.

#include <string>
#include <string_view>

#include "host/core/log.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {

template <class T>
T ReadOrDefault(const persistence::StorageDictionary& storage, std::string_view key, T defaultValue,
                std::string_view owner) {
  try {
    return storage.Get<T>(key, defaultValue);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error(std::string(owner) + ": '" + std::string(key) + "' read as its default: " + error.what());
    return defaultValue;
  }
}

}  // namespace fernwake::island
