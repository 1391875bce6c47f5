#pragma once
// What the live-ops feed says of one event: its identifier and its downloadable content's key. Each
// kind adds its own fields; the node is kept whole so their keys survive a save.

#include <string>

#include "persistence/storage/storage_dictionary.h"

namespace fernwake::events {

class EventSpecs {
 public:
  static constexpr const char* IdentifierKey = "Identifier";
  static constexpr const char* AssetKeyKey = "AssetKey";

  EventSpecs() = default;
  EventSpecs(std::string identifier, std::string assetKey)
      : Identifier(std::move(identifier)), AssetKey(std::move(assetKey)) {}
  // Both read as empty when missing or of the wrong kind (logged).
  explicit EventSpecs(persistence::StorageDictionary storage);
  virtual ~EventSpecs() = default;

  // Same identifier and asset key; kinds add their fields.
  virtual bool Equals(const EventSpecs& other) const {
    return Identifier == other.Identifier && AssetKey == other.AssetKey;
  }
  virtual persistence::StorageDictionary Serialize() const;

  std::string Identifier;
  std::string AssetKey;

 protected:
  persistence::StorageDictionary _storage;
};

}  // namespace fernwake::events
