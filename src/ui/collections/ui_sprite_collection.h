/*
 * Defines the keys of the interface's general sprites, the collection that holds them, and a
 * template that reads single-sprite manifest entries. An entry's key text becomes an enumerator
 * and its sprite is resolved through ManifestAssets, giving one dictionary entry. The static
 * getters then translate game rarities into these keys, so callers need not know which sprite goes
 * with which rarity. EnumInfo at the end supplies the enumerators' names.
 */
#pragma once
// The UI's own sprites by UISpriteType, with the lookups that turn rarities into frames, borders
// and fill bars.

#include <cstdint>
#include <string_view>
#include <utility>
#include <optional>

#include "foundation/text/enum_types.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/currency_sprites.h"
#include "ui/collections/manifest_loader.h"

namespace fernwake::ui {

// The numbers are explicit and have gaps: 1, 4 to 7 and 29 to 31 are unused. The highest value is
// therefore not the count, and a number cast to this type may name no sprite. Every enumerator
// also needs its line in EnumInfo<UISpriteType> below.
enum class UISpriteType : int32_t {
  GameIcon = 0, Crane = 2, RedCross = 3, CitizensIcon = 8, JobsIcon = 9, HappinessIcon = 10, BalloonIcon = 11,
  GoldBackgroundOutlineShop1 = 12, LandmarkBackgroundOutlineShop1 = 13, LandmarkBuildingFrame = 14,
  ExpansionChest = 15, DemolishIcon = 16, DemolishCancelIcon = 17, WaitIcon = 18, UpgradeIcon = 19,
  WaitIconSmall = 20, LevelUp = 21, GoldFrameOutline = 22, LandmarkFrameOutline = 23, GoldFrameOutlineShop2 = 24,
  LandmarkFrameOutlineShop2 = 25, DefaultAvatar = 26, BuildingLimitBackground = 27, BuildingLimitBackgroundRare = 28,
  VideoSmallest = 32, GoldFrameOutlineStorage = 33, LandmarkFrameOutlineStorage = 34, ExclamationBalloonIcon = 35,
  FillBarCommon = 36, FillBarRare = 37, FillBarLegendary = 38, WarehouseSlot = 39, AnimalBorderRare = 40,
  AnimalBorderLegendary = 41, FreePack = 42, BasicPack = 43, ExplorePack = 44, WildPack = 45, EmployeesIcon = 46,
  AnimalCardFrameCommonLarge = 47, AnimalCardFrameRareLarge = 48, AnimalCardFrameLegendaryLarge = 49,
  AnimalCardFrameCommonSmall = 50, AnimalCardFrameRareSmall = 51, AnimalCardFrameLegendarySmall = 52,
  TrashIcon = 53, FreePackCardBack = 54, BasicPackCardBack = 55, ExplorePackCardBack = 56, WildPackCardBack = 57,
  WateringCan = 58, ChallengePack = 59, ChallengePackCardBack = 60, AnimalBorderRareSmall = 61,
  AnimalBorderLegendarySmall = 62, Alert = 63,
};

namespace entries {
// Declared ahead of the collection, whose base clause needs the type; the collection then exposes
// it as its member UISprite.
struct UISprite : SerializableDictionary<UISpriteType, SpritePtr> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

class UISpriteAssetCollection
    : public DictionaryAssetCollection<entries::UISprite, UISpriteType, SpritePtr, UISpriteAssetCollection> {
 public:
  using UISprite = entries::UISprite;
  // Only these two sizes have frames; GetCardFrame returns null for any other value.
  enum class CardFrameSize : int32_t { Small = 0, Large = 1 };
  // The frames that exist, kept apart from the animal and building rarities, which are mapped onto
  // these three and may have more values than there are frames.
  enum class CardFrameRarity : int32_t { Common = 0, Rare = 1, Legendary = 2 };
  // Names the place where the outline is drawn, each with its own pair of sprites for Rare and
  // Legendary.
  enum class OutlineType : int32_t { Shop1 = 0, Shop2 = 1, Storage = 2 };

  // None for any rarity but Rare and Legendary.
  static SpritePtr GetBuildingOutline(foundation::BuildingRarity rarity, OutlineType outlineType);
  // Null for anything but Rare and Legendary, so the caller must be ready to draw no border.
  static SpritePtr GetHabitatFrameBorder(foundation::BuildingRarity rarity);
  // Null for other rarities, as with habitats; smallFrame picks the separate small sprites and
  // does not scale the large ones.
  static SpritePtr GetAnimalFrameBorder(foundation::AnimalRarity rarity, bool smallFrame);
  // Common for anything but Rare and Legendary.
  static SpritePtr GetFillBarRarity(foundation::AnimalRarity rarity);
  // The overloads below convert their rarity and end here. Null when either argument is outside
  // its enum.
  static SpritePtr GetCardFrame(CardFrameRarity rarity, CardFrameSize size);
  // Null when the rarity's value has no place in the three-element mapping table.
  static SpritePtr GetCardFrame(foundation::AnimalRarity rarity, CardFrameSize size);
  // Special is drawn in the Common frame.
  static SpritePtr GetCardFrame(foundation::BuildingRarity rarity, CardFrameSize size);

  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

// An entry whose value is one sprite, keyed by an enumerator name (every single-sprite collection).
template <class TEntry>
std::optional<TEntry> SpriteEntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  // The key type is taken from what TEntry::Key() returns, stripped of const and reference so that
  // it can be written to. declval is never evaluated here, so TEntry needs no default constructor.
  std::remove_cvref_t<decltype(std::declval<TEntry>().Key())> key{};
  // A key that cannot be read drops the entry before its sprite is looked at.
  if (!assets.Key(entry.key(), key)) return std::nullopt;
  // An absent sprite field is told apart from one that fails to resolve, and gets its own message.
  if (!entry.has_sprite()) {
    assets.Fail("it has no sprite");
    return std::nullopt;
  }
  SpritePtr sprite;
  if (!assets.Sprite(entry.sprite(), true, sprite)) return std::nullopt;
  // The sprite pointer is moved, as the local is not used again.
  return TEntry(key, std::move(sprite));
}

}  // namespace fernwake::ui

namespace fernwake::foundation {
// Both macros are undefined after the table so that they do not reach files including this header;
// presentation_collections.h is one of them and defines its own FW_UI_V.
#define FW_UI_V(E, N) std::pair<std::string_view, E>{#N, E::N}
#define FW_UI(N) FW_UI_V(ui::UISpriteType, N)
template <>
struct EnumInfo<ui::UISpriteType> {
  // A UISpriteType is one sprite, never a combination of bits, though many of its values would
  // overlap as bits.
  static constexpr bool IsFlags = false;
  // The names are the enumerators' exact spelling, so renaming an enumerator also changes its text
  // and any manifest key that uses it must follow.
  static constexpr std::pair<std::string_view, ui::UISpriteType> Values[] = {FW_UI(GameIcon), FW_UI(Crane), FW_UI(RedCross), FW_UI(CitizensIcon),
                   FW_UI(JobsIcon), FW_UI(HappinessIcon), FW_UI(BalloonIcon), FW_UI(GoldBackgroundOutlineShop1),
                   FW_UI(LandmarkBackgroundOutlineShop1), FW_UI(LandmarkBuildingFrame), FW_UI(ExpansionChest),
                   FW_UI(DemolishIcon), FW_UI(DemolishCancelIcon), FW_UI(WaitIcon), FW_UI(UpgradeIcon),
                   FW_UI(WaitIconSmall), FW_UI(LevelUp), FW_UI(GoldFrameOutline), FW_UI(LandmarkFrameOutline),
                   FW_UI(GoldFrameOutlineShop2), FW_UI(LandmarkFrameOutlineShop2), FW_UI(DefaultAvatar),
                   FW_UI(BuildingLimitBackground), FW_UI(BuildingLimitBackgroundRare), FW_UI(VideoSmallest),
                   FW_UI(GoldFrameOutlineStorage), FW_UI(LandmarkFrameOutlineStorage), FW_UI(ExclamationBalloonIcon),
                   FW_UI(FillBarCommon), FW_UI(FillBarRare), FW_UI(FillBarLegendary), FW_UI(WarehouseSlot),
                   FW_UI(AnimalBorderRare), FW_UI(AnimalBorderLegendary), FW_UI(FreePack), FW_UI(BasicPack),
                   FW_UI(ExplorePack), FW_UI(WildPack), FW_UI(EmployeesIcon), FW_UI(AnimalCardFrameCommonLarge),
                   FW_UI(AnimalCardFrameRareLarge), FW_UI(AnimalCardFrameLegendaryLarge),
                   FW_UI(AnimalCardFrameCommonSmall), FW_UI(AnimalCardFrameRareSmall),
                   FW_UI(AnimalCardFrameLegendarySmall), FW_UI(TrashIcon), FW_UI(FreePackCardBack),
                   FW_UI(BasicPackCardBack), FW_UI(ExplorePackCardBack), FW_UI(WildPackCardBack), FW_UI(WateringCan),
                   FW_UI(ChallengePack), FW_UI(ChallengePackCardBack), FW_UI(AnimalBorderRareSmall),
                   FW_UI(AnimalBorderLegendarySmall), FW_UI(Alert)};
};
#undef FW_UI
#undef FW_UI_V
}  // namespace fernwake::foundation
