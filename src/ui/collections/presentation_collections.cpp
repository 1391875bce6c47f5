/*
 * Builds the entries of the presentation collections (materials, fonts, characters, sprites,
 * roads, gift boxes) from their manifests and answers the lookups that need more than a key. Many
 * of the builders pass through KeyedEntry, which resolves the key, checks that the right kind of
 * value is present and then runs a callback that fills a settings struct. The finished struct is
 * frozen behind a shared pointer to const, so those who hold it share one unchanging object.
 * Lookups fetch that object by key and then pick one of its members, with null or an empty result
 * when the key has none.
 */
#include "ui/collections/presentation_collections.h"

#include <utility>

#include "foundation/text/localization.h"
#include "host/core/log.h"

namespace fernwake::ui {

namespace {

using foundation::EnumExtensions::EnumName;

// The key type is taken from TEntry::Key(), so each collection gets its own enumeration without
// naming it. The order decides which reason is logged: an unknown key comes first, then a missing
// value, then whatever makeValue reports. makeValue must call assets.Fail before it returns null,
// or the log can only say that the entry is incomplete.
template <class TEntry>
std::optional<TEntry> KeyedEntry(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets, bool hasValue,
                                 const char* valueKind, auto&& makeValue) {
  std::remove_cvref_t<decltype(std::declval<TEntry>().Key())> key{};
  if (!assets.Key(entry.key(), key)) return std::nullopt;
  if (!hasValue) {
    assets.Fail(std::string("it has no ") + valueKind);
    return std::nullopt;
  }
  auto value = makeValue();
  if (!value) return std::nullopt;
  return TEntry(key, std::move(value));
}

// An entry whose value is one asset of the store, by name.
template <class TEntry, class TAsset>
std::optional<TEntry> StoreAssetEntry(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets, bool hasValue,
                                      const std::string& name, const char* kind) {
  // `kind` serves two messages: with "font", an entry without the value gives "it has no font",
  // and a name the store lacks gives "no font" followed by that name.
  return KeyedEntry<TEntry>(entry, assets, hasValue, kind, [&] {
    std::shared_ptr<TAsset> asset;
    // The result can be ignored because a failed lookup leaves `asset` null, which KeyedEntry
    // takes as failure, and the reason is already recorded.
    assets.Asset(name, kind, asset);
    return asset;
  });
}

std::optional<RoadSpriteData> RoadSpriteFromManifest(const manifest_pb::RoadSpriteValue& value, ManifestAssets& assets) {
  RoadSpriteData data;
  if (!assets.Sprite(value.sprite(), true, data.Sprite) || !assets.Sprite(value.foreground(), false, data.ForegroundSprite))
    return std::nullopt;
  // Pairs each side's name with the field it fills, so that one loop handles all four. The
  // pointers refer to `value` and `data`, which both outlive the loop.
  const std::pair<const std::string*, foundation::RoadType*> sides[] = {
      {&value.nw(), &data.NW}, {&value.ne(), &data.NE}, {&value.sw(), &data.SW}, {&value.se(), &data.SE}};
  // An unnamed side holds no road.
  for (const auto& [name, side] : sides) {
    if (name->empty()) continue;
    bool known = false;
    for (const auto& [enumerator, type] : foundation::EnumInfo<foundation::RoadType>::Values)
      if (enumerator == *name) *side = type, known = true;
    // An unknown road type refuses the whole pattern instead of leaving the side blank, since a
    // blank side has a meaning of its own when patterns are matched against a tile.
    if (!known) {
      assets.Fail("unknown road type \"" + *name + "\"");
      return std::nullopt;
    }
  }
  return data;
}

}  // namespace

std::optional<MaterialAssetCollection::Entry> MaterialAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  return StoreAssetEntry<Entry, host::Material>(entry, assets, entry.has_material(), entry.material(), "material");
}

// A font that is already set is kept without asking whether it suits the text; the collection's
// Default font is used only for null.
FontPtr FontAssetCollection::GetSupportedFont(const FontPtr& currentFont) {
  return currentFont ? currentFont : GetAsset(FontType::Default);
}

// The culture has no influence on the choice, so both overloads give the same font.
FontPtr FontAssetCollection::GetSupportedFont(const FontPtr& currentFont, const host::CultureData&) {
  return GetSupportedFont(currentFont);
}

std::optional<FontAssetCollection::Entry> FontAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  return StoreAssetEntry<Entry, host::Font>(entry, assets, entry.has_font(), entry.font(), "font");
}

std::optional<DialogCharacterAssetCollection::Entry> DialogCharacterAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  return KeyedEntry<Entry>(
      entry, assets, entry.has_dialog_character(), "dialog character",
      [&]() -> std::shared_ptr<const DialogCharacterSettings> {
        const auto& d = entry.dialog_character();
        DialogCharacterSettings s;
        s.NameLocalizationKey = d.name_key();
        // The full and ring sprites are required, the HUD button and banner may be unnamed. The
        // chain stops at the first failure, so a character with several bad sprites is logged for
        // one of them.
        if (!assets.Sprite(d.full(), true, s.FullSprite) || !assets.Sprite(d.ring(), true, s.RingSprite) ||
            !assets.Sprite(d.hud_button(), false, s.HUDButtonSprite) || !assets.Sprite(d.banner(), false, s.BannerSprite)) {
          return nullptr;
        }
        // Checked after the sprites, so a character that lacks both a sprite and a name key is
        // reported for the sprite.
        if (s.NameLocalizationKey.empty()) {
          assets.Fail("it has no name key");
          return nullptr;
        }
        return std::make_shared<const DialogCharacterSettings>(std::move(s));
      });
}

std::optional<TutorialCharacterSpriteAssetCollection::Entry> TutorialCharacterSpriteAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  return SpriteEntryFromManifest<Entry>(entry, assets);
}

std::optional<DecorationSpriteAssetCollection::Entry> DecorationSpriteAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  return SpriteEntryFromManifest<Entry>(entry, assets);
}

std::optional<SurfaceSpriteAssetCollection::Entry> SurfaceSpriteAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  return KeyedEntry<Entry>(entry, assets, entry.has_surface(), "surface sprites",
                           [&]() -> std::shared_ptr<const SurfaceTypeSpriteSettings> {
                             const auto& v = entry.surface();
                             SurfaceTypeSpriteSettings s;
                             // Only the icon is required. Frame, floor and hole stay null when
                             // unnamed, so users of these settings must expect null there.
                             if (!assets.Sprite(v.icon(), true, s.Icon) || !assets.Sprite(v.frame(), false, s.Frame) ||
                                 !assets.Sprite(v.floor(), false, s.Floor) || !assets.Sprite(v.hole(), false, s.Hole)) {
                               return nullptr;
                             }
                             return std::make_shared<const SurfaceTypeSpriteSettings>(std::move(s));
                           });
}

SpritePtr ZooEntranceSpriteAssetCollection::GetEntranceSprite(foundation::ZooEntranceStyleType style,
                                                              ZooEntranceSpriteType spriteType) {
  // The sprite type is checked before the style is looked up, so an unsupported type is logged and
  // answered with null whatever the style. A new enumerator needs a case here as well as a branch
  // in the returns below, where anything but ZooEntrance and Expansion ends up as the tree.
  switch (spriteType) {
    case ZooEntranceSpriteType::ZooEntrance:
    case ZooEntranceSpriteType::Expansion:
    case ZooEntranceSpriteType::Tree: break;
    default:
      host::EngineLog::Error("No sprite available for " + EnumName(style) + ", " + EnumName(spriteType));
      return nullptr;
  }
  auto sprites = GetAsset(style);
  if (!sprites) return nullptr;
  if (spriteType == ZooEntranceSpriteType::ZooEntrance) return sprites->ZooEntranceSprite;
  return spriteType == ZooEntranceSpriteType::Expansion ? sprites->ExpansionSprite : sprites->TreeSprite;
}

// A style without an entry gives a default-constructed result, not an error. The fountain lookup
// below does the same with its own sprites, rate and mode, so the two animations can run at
// different speeds.
SpriteAnimationData ZooEntranceSpriteAssetCollection::GetAnimatedSprites(foundation::ZooEntranceStyleType style) {
  auto sprites = GetAsset(style);
  if (!sprites) return {};
  return {sprites->EntranceAnimatedSprites, sprites->AnimatedFramesPerSecond, sprites->AnimationMode};
}

SpriteAnimationData ZooEntranceSpriteAssetCollection::GetFountainAnimatedSprites(
    foundation::ZooEntranceStyleType style) {
  auto sprites = GetAsset(style);
  if (!sprites) return {};
  return {sprites->FountainAnimatedSprites, sprites->FountainFramesPerSecond, sprites->FountainAnimMode};
}

std::optional<ZooEntranceSpriteAssetCollection::Entry> ZooEntranceSpriteAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  return KeyedEntry<Entry>(
      entry, assets, entry.has_zoo_entrance(), "zoo entrance sprites", [&]() -> std::shared_ptr<const ZooEntranceSprites> {
        const auto& v = entry.zoo_entrance();
        ZooEntranceSprites s;
        // Entrance, expansion and tree sprites are required, the banner is not. Either animation
        // may be absent: no sprite names give an empty list and no mode gives Loop, and both count
        // as success. A sprite that is listed but missing from the store still drops the whole
        // entry.
        if (!assets.Sprite(v.banner(), false, s.ZooEntranceStyleBanner) ||
            !assets.Sprite(v.entrance(), true, s.ZooEntranceSprite) ||
            !assets.Sprite(v.expansion(), true, s.ExpansionSprite) || !assets.Sprite(v.tree(), true, s.TreeSprite) ||
            !assets.Sprites(v.entrance_animation().sprite(), s.EntranceAnimatedSprites) ||
            !assets.AnimationMode(v.entrance_animation().mode(), s.AnimationMode) ||
            !assets.Sprites(v.fountain_animation().sprite(), s.FountainAnimatedSprites) ||
            !assets.AnimationMode(v.fountain_animation().mode(), s.FountainAnimMode)) {
          return nullptr;
        }
        s.AnimatedFramesPerSecond = v.entrance_animation().frames_per_second();
        s.FountainFramesPerSecond = v.fountain_animation().frames_per_second();
        return std::make_shared<const ZooEntranceSprites>(std::move(s));
      });
}

// Adds the age to the collection's own lookup by gender. Null has two sources: a gender without an
// entry, which returns before the age is looked at, and an age outside the two cases, which is
// logged below.
SpritePtr AnimalGenderIconAssetCollection::GetAsset(foundation::AnimalGender gender, foundation::AnimalAge age) {
  auto sprites = GetAsset(gender);
  if (!sprites) return nullptr;
  switch (age) {
    case foundation::AnimalAge::Adult: return sprites->Adult;
    case foundation::AnimalAge::Baby: return sprites->Baby;
  }
  // Reached only by an age that is neither Adult nor Baby, since both cases return.
  host::EngineLog::Error("[AnimalGenderIconAssetCollection]: Invalid animal gender/age combination: " +
                         EnumName(gender) + ", " + EnumName(age) + "!");
  return nullptr;
}

std::optional<AnimalGenderIconAssetCollection::Entry> AnimalGenderIconAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  return KeyedEntry<Entry>(entry, assets, entry.has_gender(), "gender icons",
                           [&]() -> std::shared_ptr<const GenderSpriteDatas> {
                             GenderSpriteDatas s;
                             // Both ages are required, so a gender that loads has an icon for each
                             // of them.
                             if (!assets.Sprite(entry.gender().adult(), true, s.Adult) ||
                                 !assets.Sprite(entry.gender().baby(), true, s.Baby)) {
                               return nullptr;
                             }
                             return std::make_shared<const GenderSpriteDatas>(std::move(s));
                           });
}

std::optional<QuestSpriteAssetCollection::Entry> QuestSpriteAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  return KeyedEntry<Entry>(entry, assets, entry.has_quest(), "quest sprites",
                           [&]() -> std::shared_ptr<const QuestSprite> {
                             const auto& q = entry.quest();
                             QuestSprite s;
                             // Each size needs its main sprite. The child sprites are optional and
                             // null when unnamed, independently for the large and the small size.
                             if (!assets.Sprite(q.large_main(), true, s.LargeSpriteData.MainSprite) ||
                                 !assets.Sprite(q.large_child(), false, s.LargeSpriteData.ChildSprite) ||
                                 !assets.Sprite(q.small_main(), true, s.SmallSpriteData.MainSprite) ||
                                 !assets.Sprite(q.small_child(), false, s.SmallSpriteData.ChildSprite)) {
                               return nullptr;
                             }
                             return std::make_shared<const QuestSprite>(std::move(s));
                           });
}

// Needs an exact pair of gender and age: Baby with Female gives BabyFemale, while any other gender
// or age value matches none of the four tests and falls through to the log. An animal type without
// an entry returns null earlier and does not reach that message.
SpritePtr AnimalPortraitSpritesAssetCollection::GetAsset(foundation::AnimalType type, foundation::AnimalGender gender,
                                                         foundation::AnimalAge age) {
  auto sprites = GetAsset(type);
  if (!sprites) return nullptr;
  using foundation::AnimalAge;
  using foundation::AnimalGender;
  const bool female = gender == AnimalGender::Female, male = gender == AnimalGender::Male;
  if (age == AnimalAge::Baby && female) return sprites->BabyFemale;
  if (age == AnimalAge::Baby && male) return sprites->BabyMale;
  if (age == AnimalAge::Adult && female) return sprites->AdultFemale;
  if (age == AnimalAge::Adult && male) return sprites->AdultMale;
  host::EngineLog::Error("[AnimalPortraitSpritesAssetCollection]: Invalid animal gender/age combination: " +
                         EnumName(type) + ", " + EnumName(gender) + ", " + EnumName(age) + "!");
  return nullptr;
}

// Rectangle and large portraits are held once per animal type, so gender and age play no part.
// Null means that the type has no entry, because the manifest cannot load one without these
// portraits.
SpritePtr AnimalPortraitSpritesAssetCollection::GetRectanglePortrait(foundation::AnimalType type) {
  auto sprites = GetAsset(type);
  return sprites ? sprites->RectanglePortrait : nullptr;
}

SpritePtr AnimalPortraitSpritesAssetCollection::GetLargePortrait(foundation::AnimalType type) {
  auto sprites = GetAsset(type);
  return sprites ? sprites->LargePortrait : nullptr;
}

std::optional<AnimalPortraitSpritesAssetCollection::Entry> AnimalPortraitSpritesAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  return KeyedEntry<Entry>(entry, assets, entry.has_portrait(), "portraits",
                           [&]() -> std::shared_ptr<const AnimalSpriteDatas> {
                             const auto& v = entry.portrait();
                             AnimalSpriteDatas s;
                             // All six portraits are required; one missing sprite costs the animal
                             // type its whole entry, and then every portrait lookup for that type
                             // gives null.
                             if (!assets.Sprite(v.adult_male(), true, s.AdultMale) ||
                                 !assets.Sprite(v.adult_female(), true, s.AdultFemale) ||
                                 !assets.Sprite(v.baby_male(), true, s.BabyMale) ||
                                 !assets.Sprite(v.baby_female(), true, s.BabyFemale) ||
                                 !assets.Sprite(v.rectangle(), true, s.RectanglePortrait) ||
                                 !assets.Sprite(v.large(), true, s.LargePortrait)) {
                               return nullptr;
                             }
                             return std::make_shared<const AnimalSpriteDatas>(std::move(s));
                           });
}

foundation::LocalizedString RoadTileSettings::LocalizedName() const {
  return foundation::Localization::Key(LocalizationKey);
}

// Counts how many of the four sides fit the tile, from 0 to 4. Each side is judged alone, so a
// pattern that misses one side still scores 3 and can be chosen when nothing fits better.
int RoadSpriteData::GetConnectionCount(const island::RoadTile& tile) const {
  auto matches = [](foundation::RoadType wanted, foundation::RoadType held) {
    // None is compared directly, because a mask without bits would be contained in any held value
    // and an empty side would then fit every road.
    if (wanted == foundation::RoadType::None) return held == foundation::RoadType::None;
    const auto w = static_cast<int32_t>(wanted);
    // The held side must have all the wanted bits and may have more. Wanted 01 against held 11
    // gives 01 and fits; wanted 11 against held 01 gives 01, which is not 11, and does not.
    return (static_cast<int32_t>(held) & w) == w;
  };
  return int{matches(NW, tile.NW())} + int{matches(NE, tile.NE())} + int{matches(SW, tile.SW())} +
         int{matches(SE, tile.SE())};
}

// Picks the pattern with the highest connection count, even if it fits only in part. The pointer
// refers into RoadTileDatas, so it is valid only while these settings live and that list is
// unchanged. Null comes back only when there are no patterns.
const RoadSpriteData* RoadTileSettings::GetRoadTileData(const island::RoadTile& tile) const {
  const RoadSpriteData* best = nullptr;
  // Starting below the lowest count lets a pattern with no fitting side win when there is nothing
  // better.
  int bestCount = -1;
  for (const RoadSpriteData& data : RoadTileDatas) {
    const int count = data.GetConnectionCount(tile);
    // Only a strictly higher count replaces the best, so the earlier pattern wins a tie and the
    // manifest's order matters. Counts of 2, 4, 4 choose the second pattern.
    if (count > bestCount) best = &data, bestCount = count;
  }
  return best;
}

std::optional<GiftBoxSettingsAssetCollection::Entry> GiftBoxSettingsAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  return KeyedEntry<Entry>(entry, assets, entry.has_gift_box(), "gift box sprites",
                           [&]() -> std::shared_ptr<const GiftBoxSettings> {
                             const auto& v = entry.gift_box();
                             GiftBoxSettings s;
                             // Small and medium are required; top and bottom may be unnamed and
                             // are then null.
                             if (!assets.Sprite(v.small(), true, s.SmallSprite) ||
                                 !assets.Sprite(v.medium(), true, s.MediumSprite) ||
                                 !assets.Sprite(v.top(), false, s.TopSprite) ||
                                 !assets.Sprite(v.bottom(), false, s.BottomSprite)) {
                               return nullptr;
                             }
                             return std::make_shared<const GiftBoxSettings>(std::move(s));
                           });
}

std::optional<RoadTileAssetCollection::Entry> RoadTileAssetCollection::EntryFromManifest(
    const manifest_pb::CollectionEntry& entry, ManifestAssets& assets) {
  return KeyedEntry<Entry>(entry, assets, entry.has_road_tile(), "road tile settings",
                           [&]() -> std::shared_ptr<const RoadTileSettings> {
                             const auto& v = entry.road_tile();
                             RoadTileSettings s;
                             // The icon belongs to the road type as a whole, so its failure goes
                             // to the entry's own `assets` and drops the entry, unlike a bad
                             // pattern below.
                             if (!assets.Sprite(v.icon(), true, s.IconSprite)) return nullptr;
                             s.LocalizationKey = v.name_key();
                             // One bad pattern costs that pattern, not the road type's other ones.
                             for (int i = 0; i < v.sprite_data_size(); ++i) {
                               // A new ManifestAssets for each pattern, because the first reason
                               // sticks: with a shared one, a second bad pattern would be logged
                               // with the first one's reason.
                               ManifestAssets dataAssets(assets.Store());
                               if (std::optional<RoadSpriteData> data = RoadSpriteFromManifest(v.sprite_data(i), dataAssets)) {
                                 s.RoadTileDatas.push_back(std::move(*data));
                               } else {
                                 // Logged here because the entry itself goes on to succeed, and
                                 // the load logs reasons only for entries left out. The index is
                                 // the place in the manifest, not in RoadTileDatas: if pattern 1
                                 // of 0 to 2 is bad, pattern 2 is stored at index 1.
                                 host::EngineLog::Error("[RoadTileAssetCollection] " + entry.key() + ": sprite data " +
                                                        std::to_string(i) + " is left out: " + dataAssets.why());
                               }
                             }
                             // Also reached when no pattern was kept; the road type then has its
                             // icon and name, and GetRoadTileData answers null.
                             return std::make_shared<const RoadTileSettings>(std::move(s));
                           });
}

}  // namespace fernwake::ui
