/*
 * Declares typed lookup tables from game enums to the assets that picture them. Plain settings
 * structs group the sprites that belong to one key, the dictionaries in `entries` map keys to
 * those structs or directly to an asset, and a collection class wraps each dictionary. Data comes
 * in through a class's EntryFromManifest, which turns one manifest entry into a key and value. It
 * goes out through static getters, so callers need no collection object. The EnumInfo tables at
 * the end give the enums declared here their text names.
 */
#pragma once
// The collections of materials, fonts, characters, decorations, surfaces, zoo entrances, animal
// pictures, gift boxes and road tiles.

#include <cstdint>
#include <string_view>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/anim/sprite_animator.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "island/road_tile.h"
#include "host/render/material.h"
#include "host/text/culture.h"
#include "host/ui/font.h"
#include "ui/collections/asset_collection.h"
#include "ui/collections/currency_sprites.h"
#include "ui/collections/manifest_loader.h"
#include "ui/collections/ui_sprite_collection.h"

namespace fernwake::ui {

// The names appear again in EnumInfo<MaterialType> at the end of the file, so a new enumerator has
// to be added in both places. None is -1, which leaves 0 for a real material: a value-initialised
// MaterialType is UITransparent, not None.
enum class MaterialType : int32_t {
  None = -1, UITransparent = 0, UIClip = 1, UIClipGreyscale = 2, SpriteTransparent = 3, SpriteGreyScale = 4,
  SpriteAddColor = 5, SpriteGreyscaleTint = 6, UITransparentGreyscale = 7, SpriteTransparentTintLighten = 8,
};
// Numbering starts at 1, so a value-initialised FontType (0) is neither of the two fonts.
enum class FontType : int32_t { Default = 1, ThaiSupported = 2 };
// Selects one still sprite of an entrance style for GetEntranceSprite. The style's banner and its
// animated frames have no enumerator here and are reached in other ways.
enum class ZooEntranceSpriteType : int32_t { None = -1, ZooEntrance = 0, Expansion = 1, Tree = 2 };

using MaterialPtr = std::shared_ptr<host::Material>;
using FontPtr = std::shared_ptr<host::Font>;

// What a dialog shows of one character. The dictionary holds it through a pointer to const, so
// every holder of the pointer shares one copy and cannot change it that way.
struct DialogCharacterSettings {
  SpritePtr FullSprite, RingSprite;
  // A key for localized text, not text to show as it is.
  std::string NameLocalizationKey;
  SpritePtr HUDButtonSprite, BannerSprite;
};

// The four sprites kept for one surface type; a pointer left unset is null, as in the other sprite
// structs here.
struct SurfaceTypeSpriteSettings {
  SpritePtr Icon, Frame, Floor, Hole;
};

// A looping picture: its frames, their rate and how they play.
struct SpriteAnimationData {
  foundation::SharedSpriteList sprites;
  // Stays 0 until a rate is set, so code that divides by it must first rule out a default-made
  // value.
  float framesPerSecond = 0;
  foundation::AnimationMode mode = foundation::AnimationMode::Loop;
};

// Besides four still sprites it holds two independent animations, the entrance's and the
// fountain's. Each has the same three parts as SpriteAnimationData: frames, rate and mode.
struct ZooEntranceSprites {
  SpritePtr ZooEntranceStyleBanner, ZooEntranceSprite, ExpansionSprite, TreeSprite;
  foundation::SharedSpriteList EntranceAnimatedSprites;
  float AnimatedFramesPerSecond = 0;
  // The member has the same name as its type, so the type is spelled with its namespace to keep
  // the two apart.
  foundation::AnimationMode AnimationMode = foundation::AnimationMode::Loop;
  foundation::SharedSpriteList FountainAnimatedSprites;
  float FountainFramesPerSecond = 0;
  foundation::AnimationMode FountainAnimMode = foundation::AnimationMode::Loop;
};

// One set of a quest type's icon; the child sprite may be none.
struct QuestIconData {
  SpritePtr MainSprite, ChildSprite;
};
// The same icon in two sizes, each with its own main and child sprite, so a child present in one
// size does not imply one in the other.
struct QuestSprite {
  QuestIconData LargeSpriteData, SmallSpriteData;
};

// The icons of one gender, which is the dictionary key, split by age.
struct GenderSpriteDatas {
  SpritePtr Adult, Baby;
};

// Four sprites depend on gender and age; the two portraits belong to the animal type as a whole.
struct AnimalSpriteDatas {
  SpritePtr AdultMale, AdultFemale, BabyMale, BabyFemale, RectanglePortrait, LargePortrait;
};

// The sprites of one gift box type.
struct GiftBoxSettings {
  SpritePtr SmallSprite, MediumSprite, TopSprite, BottomSprite;
};

// The sprite a road tile shows for one set of connections: the road type each side must hold
// (None for no road there).
struct RoadSpriteData {
  SpritePtr Sprite;
  // Drawn over walkers; may be none.
  SpritePtr ForegroundSprite;
  // For example, with NW set to one road type and the other sides left None, a tile joined by that
  // type at NW alone counts 4. A tile joined by it at both NW and NE counts 3, because the NE side
  // here accepts no road. Data left at its defaults counts 4 on a tile without connections.
  foundation::RoadType NW = foundation::RoadType::None, NE = foundation::RoadType::None,
                       SW = foundation::RoadType::None, SE = foundation::RoadType::None;

  // The sides on which the tile matches: a side of None only a tile side of None, any other every
  // flag of it set on the tile's side.
  int GetConnectionCount(const island::RoadTile& tile) const;
};

// What the interface shows of a road type, and the sprites its road tiles pick from.
struct RoadTileSettings {
  // Shared by the whole road type, unlike the sprites in RoadTileDatas, which vary with a tile's
  // connections.
  SpritePtr IconSprite;
  std::string LocalizationKey;
  // Order matters: it settles ties between equal counts, and the first element is what a tile gets
  // when nothing matches. Reordering can change the sprites drawn.
  std::vector<RoadSpriteData> RoadTileDatas;
  foundation::LocalizedString LocalizedName() const;
  // The data with the highest connection count, the earlier one on a tie (so the first when every
  // count is 0); none without data.
  const RoadSpriteData* GetRoadTileData(const island::RoadTile& tile) const;
};

namespace entries {
// Passes on the dictionary's constructors, so the structs below can write `using Pair::Pair`
// without repeating their key and value types. They are defined outside the collection classes
// because a class cannot name its own nested type in its base clause; each collection then brings
// its dictionary back in as a member alias.
template <class K, class V>
struct Pair : SerializableDictionary<K, V> {
  using SerializableDictionary<K, V>::SerializableDictionary;
};
// A struct rather than an alias, so the dictionary is a type of its own even where another has the
// same key and value types.
struct Materials : Pair<MaterialType, MaterialPtr> { using Pair::Pair; };
struct Fonts : Pair<FontType, FontPtr> { using Pair::Pair; };
// Values that are structs are held by shared pointer to const, so copying an entry copies a
// pointer and not the sprites and strings behind it.
struct DialogCharacterDictionary : Pair<foundation::DialogCharacterType, std::shared_ptr<const DialogCharacterSettings>> {
  using Pair::Pair;
};
struct TutorialSprite : Pair<foundation::TutorialCharacterType, SpritePtr> { using Pair::Pair; };
struct DecorationSprite : Pair<foundation::DecorationType, SpritePtr> { using Pair::Pair; };
struct SurfaceSprite : Pair<foundation::SurfaceType, std::shared_ptr<const SurfaceTypeSpriteSettings>> {
  using Pair::Pair;
};
struct ZooEntranceSpriteDictionary : Pair<foundation::ZooEntranceStyleType, std::shared_ptr<const ZooEntranceSprites>> {
  using Pair::Pair;
};
// The key covers gender alone; age is resolved inside the value, which is why the collection adds
// a GetAsset taking both.
struct GenderSprites : Pair<foundation::AnimalGender, std::shared_ptr<const GenderSpriteDatas>> { using Pair::Pair; };
struct AnimalSprites : Pair<foundation::AnimalType, std::shared_ptr<const AnimalSpriteDatas>> { using Pair::Pair; };
struct GiftBoxSettingsDictionary : Pair<foundation::GiftBoxType, std::shared_ptr<const GiftBoxSettings>> {
  using Pair::Pair;
};
struct QuestSpriteDictionary : Pair<foundation::QuestType, std::shared_ptr<const QuestSprite>> { using Pair::Pair; };
struct RoadTilesContainer : Pair<foundation::RoadType, std::shared_ptr<const RoadTileSettings>> { using Pair::Pair; };
}  // namespace entries

// The class passes itself as the last template argument, as the other collections do. Each
// therefore has a base class of its own, and static members of that base are not shared between
// collections.
class MaterialAssetCollection : public DictionaryAssetCollection<entries::Materials, MaterialType, MaterialPtr,
                                                                 MaterialAssetCollection> {
 public:
  using Materials = entries::Materials;
  // Makes one key and value from a manifest entry, with the assets it names resolved through
  // `assets`. An empty optional means the entry gives nothing to add.
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

class FontAssetCollection
    : public DictionaryAssetCollection<entries::Fonts, FontType, FontPtr, FontAssetCollection> {
 public:
  using Fonts = entries::Fonts;
  // The current font when there is one, else the Default font; the culture plays no part.
  static FontPtr GetSupportedFont(const FontPtr& currentFont);
  static FontPtr GetSupportedFont(const FontPtr& currentFont, const host::CultureData& culture);
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

class DialogCharacterAssetCollection
    : public DictionaryAssetCollection<entries::DialogCharacterDictionary, foundation::DialogCharacterType,
                                       std::shared_ptr<const DialogCharacterSettings>, DialogCharacterAssetCollection> {
 public:
  using DialogCharacterDictionary = entries::DialogCharacterDictionary;
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

class TutorialCharacterSpriteAssetCollection
    : public DictionaryAssetCollection<entries::TutorialSprite, foundation::TutorialCharacterType, SpritePtr,
                                       TutorialCharacterSpriteAssetCollection> {
 public:
  using TutorialSprite = entries::TutorialSprite;
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

class DecorationSpriteAssetCollection
    : public DictionaryAssetCollection<entries::DecorationSprite, foundation::DecorationType, SpritePtr,
                                       DecorationSpriteAssetCollection> {
 public:
  using DecorationSprite = entries::DecorationSprite;
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

class SurfaceSpriteAssetCollection
    : public DictionaryAssetCollection<entries::SurfaceSprite, foundation::SurfaceType,
                                       std::shared_ptr<const SurfaceTypeSpriteSettings>, SurfaceSpriteAssetCollection> {
 public:
  using SurfaceSprite = entries::SurfaceSprite;
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

class ZooEntranceSpriteAssetCollection
    : public DictionaryAssetCollection<entries::ZooEntranceSpriteDictionary, foundation::ZooEntranceStyleType,
                                       std::shared_ptr<const ZooEntranceSprites>, ZooEntranceSpriteAssetCollection> {
 public:
  using ZooEntranceSpriteDictionary = entries::ZooEntranceSpriteDictionary;
  // ZooEntranceStyleBanner cannot be asked for here, since ZooEntranceSpriteType has no value for
  // it.
  static SpritePtr GetEntranceSprite(foundation::ZooEntranceStyleType style, ZooEntranceSpriteType spriteType);
  // No frames when the style has no entry.
  static SpriteAnimationData GetAnimatedSprites(foundation::ZooEntranceStyleType style);
  // The fountain has frames, a rate and a mode separate from the entrance's, so the two animations
  // need not run in step.
  static SpriteAnimationData GetFountainAnimatedSprites(foundation::ZooEntranceStyleType style);
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

class AnimalGenderIconAssetCollection
    : public DictionaryAssetCollection<entries::GenderSprites, foundation::AnimalGender,
                                       std::shared_ptr<const GenderSpriteDatas>, AnimalGenderIconAssetCollection> {
 public:
  using GenderSprites = entries::GenderSprites;
  using DictionaryAssetCollection::GetAsset;
  // An overload declared here would hide the base's GetAsset by key alone; the using-declaration
  // above keeps both callable.
  static SpritePtr GetAsset(foundation::AnimalGender gender, foundation::AnimalAge age);
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

class AnimalPortraitSpritesAssetCollection
    : public DictionaryAssetCollection<entries::AnimalSprites, foundation::AnimalType,
                                       std::shared_ptr<const AnimalSpriteDatas>, AnimalPortraitSpritesAssetCollection> {
 public:
  using AnimalSprites = entries::AnimalSprites;
  using DictionaryAssetCollection::GetAsset;
  // Gender and age together choose among the four adult and baby sprites. The using-declaration
  // above is needed for the same reason as in AnimalGenderIconAssetCollection.
  static SpritePtr GetAsset(foundation::AnimalType type, foundation::AnimalGender gender, foundation::AnimalAge age);
  // The portraits do not vary with gender or age, so the type is enough.
  static SpritePtr GetRectanglePortrait(foundation::AnimalType type);
  static SpritePtr GetLargePortrait(foundation::AnimalType type);
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

class GiftBoxSettingsAssetCollection
    : public DictionaryAssetCollection<entries::GiftBoxSettingsDictionary, foundation::GiftBoxType,
                                       std::shared_ptr<const GiftBoxSettings>, GiftBoxSettingsAssetCollection> {
 public:
  using GiftBoxSettingsDictionary = entries::GiftBoxSettingsDictionary;
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

// The icons of the quest types, read from quest_sprites.txtpb.
class QuestSpriteAssetCollection
    : public DictionaryAssetCollection<entries::QuestSpriteDictionary, foundation::QuestType,
                                       std::shared_ptr<const QuestSprite>, QuestSpriteAssetCollection> {
 public:
  using QuestSpriteDictionary = entries::QuestSpriteDictionary;
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

// Finding a tile's sprite takes two steps: the road type gives the RoadTileSettings, then
// GetRoadTileData on those settings compares the tile's sides and picks the data.
class RoadTileAssetCollection
    : public DictionaryAssetCollection<entries::RoadTilesContainer, foundation::RoadType,
                                       std::shared_ptr<const RoadTileSettings>, RoadTileAssetCollection> {
 public:
  using RoadTilesContainer = entries::RoadTilesContainer;
  static std::optional<Entry> EntryFromManifest(const manifest_pb::CollectionEntry& entry, ManifestAssets& assets);
};

}  // namespace fernwake::ui

namespace fernwake::foundation {
// Builds a name and value pair from one token, so the text cannot differ from the enumerator's
// spelling. The string_view points at a string literal, which lives as long as the program.
#define FW_UI_V(E, N) std::pair<std::string_view, E>{#N, E::N}
// A specialization has to sit in the namespace of its template, hence the return to `foundation`.
// It must also be declared before any code that would instantiate EnumInfo for this enum.
template <>
struct EnumInfo<ui::MaterialType> {
  // The values are alternatives, not bits to be combined; the same holds for the two enums below.
  static constexpr bool IsFlags = false;
  // Includes None, so that name is known as well. An enumerator left out here would still compile
  // but have no text name.
  static constexpr std::pair<std::string_view, ui::MaterialType> Values[] = {FW_UI_V(ui::MaterialType, None), FW_UI_V(ui::MaterialType, UITransparent),
                   FW_UI_V(ui::MaterialType, UIClip), FW_UI_V(ui::MaterialType, UIClipGreyscale),
                   FW_UI_V(ui::MaterialType, SpriteTransparent), FW_UI_V(ui::MaterialType, SpriteGreyScale),
                   FW_UI_V(ui::MaterialType, SpriteAddColor), FW_UI_V(ui::MaterialType, SpriteGreyscaleTint),
                   FW_UI_V(ui::MaterialType, UITransparentGreyscale), FW_UI_V(ui::MaterialType, SpriteTransparentTintLighten)};
};
template <>
struct EnumInfo<ui::FontType> {
  static constexpr bool IsFlags = false;
  // Carries names only; the numbers 1 and 2 come from the enum itself.
  static constexpr std::pair<std::string_view, ui::FontType> Values[] = {FW_UI_V(ui::FontType, Default), FW_UI_V(ui::FontType, ThaiSupported)};
};
template <>
struct EnumInfo<ui::ZooEntranceSpriteType> {
  static constexpr bool IsFlags = false;
  // Also lists None, whose value is -1, so values taken from this table cannot be used as array
  // indexes unchecked.
  static constexpr std::pair<std::string_view, ui::ZooEntranceSpriteType> Values[] = {FW_UI_V(ui::ZooEntranceSpriteType, None),
                   FW_UI_V(ui::ZooEntranceSpriteType, ZooEntrance), FW_UI_V(ui::ZooEntranceSpriteType, Expansion),
                   FW_UI_V(ui::ZooEntranceSpriteType, Tree)};
};
#undef FW_UI_V
}  // namespace fernwake::foundation
