/*
 * Turns one manifest entry into a content pack's keyed art record, stopping with nullopt at the
 * first key or sprite that does not resolve, so a half-filled record never leaves it.
 */
#include "ui/collections/content_pack_asset_collection.h"

namespace fernwake::ui {

std::optional<ContentPackAssetCollection::Entry> ContentPackAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  foundation::ContentPackType type{};
  if (!assets.Key(entry.key(), type)) return std::nullopt;
  if (!entry.has_content_pack()) {
    assets.Fail("it has no content pack art");
    return std::nullopt;
  }
  ContentPackAssetData data;
  if (!assets.Sprite(entry.content_pack().hud_button_sale(), true, data.HUDButtonSaleSprite)) return std::nullopt;
  // A pack may lack this picture, but a false return still rejects the whole entry.
  if (!assets.Sprite(entry.content_pack().hud_button_premium_shop(), false, data.HUDButtonPremiumShopSprite)) {
    return std::nullopt;
  }
  return Entry(type, std::make_shared<const ContentPackAssetData>(std::move(data)));
}

}  // namespace fernwake::ui
