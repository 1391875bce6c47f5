#pragma once
// One look the park entrance can wear, as the balance lists it, and whether it is the one the player
// chose. Every style is the player's to choose: none is sold, so each counts as purchased.
//
// Saved on its own node: "IsActive". A node without that value (a new game, a style added since
// the save) is active exactly when the style is the Default look; a value of another kind reads so
// too, with a logged error.

#include <string>

#include "app/records/zoo_entrance_style_properties.h"
#include "foundation/text/enum_types.h"
#include "island/ports/zoo_entrance_styles.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

class ZooEntranceStyle final : public island::IZooEntranceStyle {
 public:
  static constexpr const char* IsActiveKey = "IsActive";

  // The properties must outlive the style.
  ZooEntranceStyle(const persistence::StorageDictionary& storage, const app::ZooEntranceStyleProperties& properties);

  const app::ZooEntranceStyleProperties& Properties() const { return _properties; }
  const std::string& Identifier() const { return _properties.Identifier(); }
  foundation::ZooEntranceStyleType Style() const override { return _properties.Style(); }
  bool IsActive() const override { return _isActive; }
  // Fires nothing: the styles manager raises the event once the change is complete.
  void SetIsActive(bool active) { _isActive = active; }
  bool IsPurchased() const override { return true; }
  // No style has a store product.
  const std::string& StoreProductName() const override;

  persistence::StorageDictionary Serialize() const;

 private:
  const app::ZooEntranceStyleProperties& _properties;
  bool _isActive = false;
};

}  // namespace fernwake::buildings
