#pragma once
// The art of each content pack, by its type: for now the sprite of the pack's HUD sale button,
// which the pack's event button wears, and the animal of the HUD's premium-shop button. The shop's pack popups add their title, gradients,
// background and banner when they land.

#include <memory>
#include <optional>

#include "foundation/text/enum_types.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/manifest_loader.h"
#include "ui/collections/ui_sprite_collection.h"

namespace fernwake::ui {

struct ContentPackAssetData {
  SpritePtr HUDButtonSaleSprite;
  // None for a pack without a picture on the premium-shop button.
  SpritePtr HUDButtonPremiumShopSprite;
};

namespace entries {
struct ContentPackAssets : SerializableDictionary<foundation::ContentPackType, std::shared_ptr<const ContentPackAssetData>> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

class ContentPackAssetCollection
    : public DictionaryAssetCollection<entries::ContentPackAssets, foundation::ContentPackType,
                                       std::shared_ptr<const ContentPackAssetData>, ContentPackAssetCollection> {
 public:
  using ContentPackAssets = entries::ContentPackAssets;
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

}  // namespace fernwake::ui
