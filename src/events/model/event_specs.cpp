#include "events/model/event_specs.h"

#include "economy/stored_reads.h"
#include "host/core/log.h"

namespace fernwake::events {
namespace {

std::string ReadText(const persistence::StorageDictionary& storage, const char* key) {
  try {
    return storage.Get<std::string>(key, std::string());
  } catch (const std::exception& error) {
    host::EngineLog::Error(std::string("EventSpecs: ") + error.what() + "; read as empty");
    return {};
  }
}

}  // namespace

EventSpecs::EventSpecs(persistence::StorageDictionary storage)
    : Identifier(ReadText(storage, IdentifierKey)), AssetKey(ReadText(storage, AssetKeyKey)), _storage(std::move(storage)) {}

persistence::StorageDictionary EventSpecs::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set(IdentifierKey, Identifier);
  storage.Set(AssetKeyKey, AssetKey);
  return storage;
}

}  // namespace fernwake::events
