/*
 * Turns a rarity, and where needed a size or place, into a UISpriteType and looks that sprite up.
 * The getters hold no state and all end in the static GetAsset. Outlines and borders give null for
 * rarities without decoration, while the fill bar falls back to Common. The card frame getters for
 * animals and buildings first map their rarity to a CardFrameRarity, then share one lookup.
 */
#include "ui/collections/ui_sprite_collection.h"

#include <array>

namespace fernwake::ui {

namespace {

using UI = UISpriteType;
using Rarity = UISpriteAssetCollection::CardFrameRarity;

// Fixed at start: the card frame rarity of each animal and building rarity, by value.
constexpr std::array<Rarity, 3> kAnimalCardFrameRarity{Rarity::Common, Rarity::Rare, Rarity::Legendary};
// Indexed by the enum's value, so the order must follow BuildingRarity. Value 3 goes back to
// Common.
constexpr std::array<Rarity, 4> kBuildingCardFrameRarity{Rarity::Common, Rarity::Rare, Rarity::Legendary,
                                                         Rarity::Common};

SpritePtr Sprite(UISpriteType type) { return UISpriteAssetCollection::GetAsset(type); }

}  // namespace

SpritePtr UISpriteAssetCollection::GetBuildingOutline(foundation::BuildingRarity rarity, OutlineType outlineType) {
  // Once the next line has let only Rare and Legendary through, `rare` being false means
  // Legendary, so each case needs just a two-way choice. Rare takes the Gold sprites and Legendary
  // the Landmark ones.
  const bool rare = rarity == foundation::BuildingRarity::Rare;
  if (!rare && rarity != foundation::BuildingRarity::Legendary) return nullptr;
  switch (outlineType) {
    case OutlineType::Shop1: return Sprite(rare ? UI::GoldBackgroundOutlineShop1 : UI::LandmarkBackgroundOutlineShop1);
    case OutlineType::Shop2: return Sprite(rare ? UI::GoldFrameOutlineShop2 : UI::LandmarkFrameOutlineShop2);
    case OutlineType::Storage: return Sprite(rare ? UI::GoldFrameOutlineStorage : UI::LandmarkFrameOutlineStorage);
  }
  // Reached only if outlineType holds a value outside the enum.
  return nullptr;
}

// Habitats use the same full-size border sprites as animals.
SpritePtr UISpriteAssetCollection::GetHabitatFrameBorder(foundation::BuildingRarity rarity) {
  switch (rarity) {
    case foundation::BuildingRarity::Rare: return Sprite(UI::AnimalBorderRare);
    case foundation::BuildingRarity::Legendary: return Sprite(UI::AnimalBorderLegendary);
    default: return nullptr;
  }
}

SpritePtr UISpriteAssetCollection::GetAnimalFrameBorder(foundation::AnimalRarity rarity, bool smallFrame) {
  switch (rarity) {
    case foundation::AnimalRarity::Rare: return Sprite(smallFrame ? UI::AnimalBorderRareSmall : UI::AnimalBorderRare);
    case foundation::AnimalRarity::Legendary:
      return Sprite(smallFrame ? UI::AnimalBorderLegendarySmall : UI::AnimalBorderLegendary);
    default: return nullptr;
  }
}

SpritePtr UISpriteAssetCollection::GetFillBarRarity(foundation::AnimalRarity rarity) {
  switch (rarity) {
    case foundation::AnimalRarity::Legendary: return Sprite(UI::FillBarLegendary);
    case foundation::AnimalRarity::Rare: return Sprite(UI::FillBarRare);
    default: return Sprite(UI::FillBarCommon);
  }
}

SpritePtr UISpriteAssetCollection::GetCardFrame(CardFrameRarity rarity, CardFrameSize size) {
  const bool large = size == CardFrameSize::Large;
  // Ruling out other sizes first lets `large` being false stand for Small below.
  if (!large && size != CardFrameSize::Small) return nullptr;
  switch (rarity) {
    case Rarity::Common: return Sprite(large ? UI::AnimalCardFrameCommonLarge : UI::AnimalCardFrameCommonSmall);
    case Rarity::Rare: return Sprite(large ? UI::AnimalCardFrameRareLarge : UI::AnimalCardFrameRareSmall);
    case Rarity::Legendary:
      return Sprite(large ? UI::AnimalCardFrameLegendaryLarge : UI::AnimalCardFrameLegendarySmall);
  }
  return nullptr;
}

SpritePtr UISpriteAssetCollection::GetCardFrame(foundation::AnimalRarity rarity, CardFrameSize size) {
  const auto index = static_cast<size_t>(rarity);
  // Checked before indexing; value 2 reads Legendary, while 3 gives null.
  if (index >= kAnimalCardFrameRarity.size()) return nullptr;  // also catches negative values
  return GetCardFrame(kAnimalCardFrameRarity[index], size);
}

SpritePtr UISpriteAssetCollection::GetCardFrame(foundation::BuildingRarity rarity, CardFrameSize size) {
  const auto index = static_cast<size_t>(rarity);
  // The building table has four elements, so value 3, refused for animals, is accepted here and
  // gives the Common frame.
  if (index >= kBuildingCardFrameRarity.size()) return nullptr;
  return GetCardFrame(kBuildingCardFrameRarity[index], size);
}

std::optional<UISpriteAssetCollection::Entry> UISpriteAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  return SpriteEntryFromManifest<Entry>(entry, assets);
}

}  // namespace fernwake::ui
