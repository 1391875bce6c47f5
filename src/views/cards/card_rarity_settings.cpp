/*
 * Appends one settings object per visual rarity to a collection, working from a small table. Each
 * row names a frame, a border, a gradient and a label key; the loop turns the first two into
 * sprites at the time of the call and stores the result under the row's rarity.
 */
#include "views/cards/card_rarity_settings.h"

#include <memory>

#include "ui/collections/ui_sprite_collection.h"

namespace fernwake::views {

void AddShippedRaritySettings(RaritySettingsAssetCollection& collection) {
  using foundation::VisualRarity;
  using Frame = ui::UISpriteAssetCollection::CardFrameRarity;
  using Size = ui::UISpriteAssetCollection::CardFrameSize;
  struct Look {
    VisualRarity rarity;
    Frame frame;
    foundation::BuildingRarity border;
    ui::FrameGradientType gradient;
    const char* label;
  };
  // Special takes Common's frame and gradient and differs by its border key and label. The row
  // order is the order in which entries are appended.
  const Look looks[] = {
      {VisualRarity::Common, Frame::Common, foundation::BuildingRarity::Common, ui::FrameGradientType::PolaroidCommon,
       "rarity.common"},
      {VisualRarity::Rare, Frame::Rare, foundation::BuildingRarity::Rare, ui::FrameGradientType::PolaroidRare,
       "rarity.rare"},
      {VisualRarity::Legendary, Frame::Legendary, foundation::BuildingRarity::Legendary,
       ui::FrameGradientType::PolaroidLegendary, "rarity.legendary"},
      {VisualRarity::Special, Frame::Common, foundation::BuildingRarity::Special, ui::FrameGradientType::PolaroidCommon,
       "rarity.special"},
  };
  for (const Look& look : looks) {
    auto settings = std::make_shared<RaritySettings>();
    settings->FrameSprite = ui::UISpriteAssetCollection::GetCardFrame(look.frame, Size::Large);
    settings->BorderSprite = ui::UISpriteAssetCollection::GetHabitatFrameBorder(look.border);
    settings->BorderPosition = {-6, -6, -6, -6};
    settings->FrameGradientType = look.gradient;
    settings->StringReference = look.label;
    // Appends without looking for an entry of the same rarity, so a second call would add four
    // more.
    collection.Assets().emplace_back(look.rarity, std::move(settings));
  }
}

}  // namespace fernwake::views
