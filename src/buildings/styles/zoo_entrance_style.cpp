/*
 * Restores a style's chosen flag from its node and writes it back under the same key.
 */
#include "buildings/styles/zoo_entrance_style.h"

#include "app/device/record_reads.h"

namespace fernwake::buildings {

ZooEntranceStyle::ZooEntranceStyle(const persistence::StorageDictionary& storage,
                                   const app::ZooEntranceStyleProperties& properties)
    : _properties(properties) {
  const bool isDefault = properties.Style() == foundation::ZooEntranceStyleType::Default;
  _isActive = app::records::Read<bool>(storage, IsActiveKey, isDefault, "ZooEntranceStyle " + properties.Identifier());
}

const std::string& ZooEntranceStyle::StoreProductName() const {
  // Returned by reference, so the empty string has to outlive the call.
  static const std::string none;
  return none;
}

persistence::StorageDictionary ZooEntranceStyle::Serialize() const {
  // Starts from a fresh node, so other values in the loaded one are not carried over.
  persistence::StorageDictionary node;
  node.Set(IsActiveKey, _isActive);
  return node;
}

}  // namespace fernwake::buildings
