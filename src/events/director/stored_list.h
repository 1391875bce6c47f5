#pragma once
// Reading the stored list of an owner of live events.

#include <exception>
#include <memory>
#include <string>

#include "events/director/element_list.h"
#include "host/core/log.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::events {

// Reads a stored list of live-event entries: readable maps go through the reader, everything
// else (no class, refused, not a map) is kept as it was.
template <class T, class F>
inline void ReadStoredList(const persistence::StorageDictionary& storage, const char* key, const char* owner,
                    ElementList<T>& list, F read) {
  const persistence::SaveMap& map = *storage.InternalDictionary();
  auto found = map.find(key);
  if (found == map.end()) return;
  const persistence::SaveList* stored = found->second.AsList();
  if (stored == nullptr) {
    host::EngineLog::Error(std::string("[") + owner + "] \"" + key + "\" holds " +
                           persistence::storage_detail::FoundName(found->second) + " where a list belongs; read as empty");
    return;
  }
  for (const persistence::SaveValue& item : stored->items) {
    std::shared_ptr<T> element;
    if (auto* node = item.If<persistence::SaveValue::MapPtr>(); node && *node) {
      try {
        element = read(persistence::StorageDictionary(*node));
      } catch (const std::exception& error) {
        host::EngineLog::Error(std::string("[") + owner + "] An entry cannot be read (" + error.what() + "); kept as it is");
      }
    } else {
      host::EngineLog::Error(std::string("[") + owner + "] An entry of \"" + key + "\" holds " +
                             persistence::storage_detail::FoundName(item) + " where a map belongs; kept as it is");
    }
    if (element) list.Append(std::move(element));
    else list.Keep(item);
  }
}

}  // namespace fernwake::events
