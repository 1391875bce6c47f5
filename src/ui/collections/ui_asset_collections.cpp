/*
 * Loads the interface's collections and hands them out for registration. EachManifest is the table
 * of manifest files; ManifestPaths walks it to list them and the constructor walks it to load
 * them, so both see the same paths in the same order. Wallet settings and template sprites are
 * filled without a manifest and so are not in that table. The pointers from All refer to members
 * of this object, which must outlive their use.
 */
#include "ui/collections/ui_asset_collections.h"

#include <optional>
#include <string>

#include "ui/collections/manifest_loader.h"

namespace fernwake::ui {

namespace {

// The dialogs are authored with the game assets (in a folder of their own: every manifest directly
// in Assets belongs to the asset store), not with the interface's collections.
constexpr std::string_view DialogsFolder = "Assets/Dialogs";

// "ui" and "fonts.txtpb" give "ui/fonts.txtpb"; the folder is passed without a trailing slash.
std::string PathOf(std::string_view folder, const char* file) { return std::string(folder) + "/" + file; }

}  // namespace

// Every collection read from a manifest, in load order: `visit(member, name, folder, file)`. The one
// list serves both the loads and the paths parsed ahead of them.
template <class Visit>
void UiAssetCollections::EachManifest(std::string_view folder, Visit&& visit) {
  using U = UiAssetCollections;
  // Members are passed as pointers to member, so the list can be walked without an object, as
  // ManifestPaths does. Their types differ, so a visitor has to take the first argument as `auto`.
  visit(&U::currencySprites, "CurrencySpriteAssetCollection", folder, "currency_sprites.txtpb");
  visit(&U::remoteCurrencySprites, "RemoteCurrencySpriteAssetCollection", folder, "remote_currency_sprites.txtpb");
  visit(&U::uiSprites, "UISpriteAssetCollection", folder, "ui_sprites.txtpb");
  visit(&U::materials, "MaterialAssetCollection", folder, "materials.txtpb");
  visit(&U::fonts, "FontAssetCollection", folder, "fonts.txtpb");
  visit(&U::dialogCharacters, "DialogCharacterAssetCollection", folder, "dialog_characters.txtpb");
  visit(&U::tutorialCharacters, "TutorialCharacterSpriteAssetCollection", folder, "tutorial_characters.txtpb");
  visit(&U::decorationSprites, "DecorationSpriteAssetCollection", folder, "decoration_sprites.txtpb");
  visit(&U::surfaceSprites, "SurfaceSpriteAssetCollection", folder, "surface_sprites.txtpb");
  visit(&U::zooEntranceSprites, "ZooEntranceSpriteAssetCollection", folder, "zoo_entrance_sprites.txtpb");
  visit(&U::genderIcons, "AnimalGenderIconAssetCollection", folder, "gender_icons.txtpb");
  visit(&U::animalPortraits, "AnimalPortraitSpritesAssetCollection", folder, "animal_portraits.txtpb");
  visit(&U::audioClips, "AudioAssetCollection", folder, "audio_clips.txtpb");
  visit(&U::particles, "ParticlesAssetCollection", folder, "particles.txtpb");
  visit(&U::textStyles, "TextStyleAssetCollection", folder, "text_styles.txtpb");
  visit(&U::bannerGradients, "BannerGradientAssetCollection", folder, "banner_gradients.txtpb");
  visit(&U::frameGradients, "FrameGradientAssetCollection", folder, "frame_gradients.txtpb");
  visit(&U::giftBoxes, "GiftBoxSettingsAssetCollection", folder, "gift_boxes.txtpb");
  visit(&U::questSprites, "QuestSpriteAssetCollection", folder, "quest_sprites.txtpb");
  visit(&U::roadTiles, "RoadTileAssetCollection", folder, "road_tiles.txtpb");
  visit(&U::contentPacks, "ContentPackAssetCollection", folder, "content_packs.txtpb");
  // Ignores `folder`: the dialogs come from DialogsFolder even when the caller names another
  // folder for the rest.
  visit(&U::dialogSettings, "DialogSettingsAssetCollection", DialogsFolder, "dialog_settings.txtpb");
}

// With "ui" the list starts with "ui/currency_sprites.txtpb" and ends with
// "Assets/Dialogs/dialog_settings.txtpb".
std::vector<std::string> UiAssetCollections::ManifestPaths(std::string_view folder) {
  std::vector<std::string> paths;
  EachManifest(folder, [&paths](auto, const char*, std::string_view from, const char* file) {
    paths.push_back(PathOf(from, file));
  });
  return paths;
}

UiAssetCollections::UiAssetCollections(const host::AssetStore& store, std::string_view folder,
                                       const PreparsedCollectionManifests* preparsed)
    : templateSprites(store) {
  // Declared outside the `if` because `preparsed` may point into it, and it has to stay alive
  // until the last collection is loaded.
  std::optional<PreparsedCollectionManifests> own;
  if (preparsed == nullptr) preparsed = &own.emplace(ManifestPaths(folder));
  EachManifest(folder, [&](auto member, const char* name, std::string_view from, const char* file) {
    // `member` has a different type on each call, so this body is compiled once for each
    // collection type.
    auto& collection = this->*member;
    collection.name = name;
    LoadCollectionFile(collection, PathOf(from, file), store, preparsed);
  });
  // Not visited by EachManifest, so its name and contents are set here.
  walletSettings.name = "WalletSettingsAssetCollection";
  walletSettings.ReadTable(economy::WalletSettings::Authored());
}

// Kept by hand apart from EachManifest: the 22 manifest collections plus walletSettings and
// templateSprites. A collection added only to EachManifest would be loaded but missing from what
// callers register.
std::vector<BaseAssetCollection*> UiAssetCollections::All() {
  return {&currencySprites, &remoteCurrencySprites, &uiSprites,        &materials,
          &fonts,           &dialogCharacters,      &tutorialCharacters, &decorationSprites,
          &surfaceSprites,  &zooEntranceSprites,    &genderIcons,      &animalPortraits,
          &walletSettings,  &audioClips,            &particles,          &textStyles,
          &bannerGradients, &frameGradients,    &giftBoxes,        &questSprites,     &roadTiles,
          &contentPacks,    &templateSprites,     &dialogSettings};
}

}  // namespace fernwake::ui
