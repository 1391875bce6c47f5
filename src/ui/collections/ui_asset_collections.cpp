#include "ui/collections/ui_asset_collections.h"

#include <array>
#include <optional>
#include <string>

#include "ui/collections/manifest_loader.h"

namespace fernwake::ui {

namespace {

// The dialogs are authored with the game assets (in a folder of their own: every manifest directly
// in Assets belongs to the asset store), not with the interface's collections.
constexpr std::string_view DialogsFolder = "Assets/Dialogs";

// The manifests in `folder` that the constructor loads (one left out here still loads, only parsed
// at its load instead of ahead).
constexpr std::array<const char*, 21> FolderManifests{
    "currency_sprites.txtpb",   "remote_currency_sprites.txtpb", "ui_sprites.txtpb",
    "materials.txtpb",          "fonts.txtpb",                   "dialog_characters.txtpb",
    "tutorial_characters.txtpb", "decoration_sprites.txtpb",     "surface_sprites.txtpb",
    "zoo_entrance_sprites.txtpb", "gender_icons.txtpb",          "animal_portraits.txtpb",
    "audio_clips.txtpb",        "particles.txtpb",               "text_styles.txtpb",
    "banner_gradients.txtpb",   "frame_gradients.txtpb",         "gift_boxes.txtpb",
    "quest_sprites.txtpb",      "road_tiles.txtpb",              "content_packs.txtpb"};
constexpr const char* DialogsManifest = "dialog_settings.txtpb";

std::string PathOf(std::string_view folder, const char* file) { return std::string(folder) + "/" + file; }

}  // namespace

std::vector<std::string> UiAssetCollections::ManifestPaths(std::string_view folder) {
  std::vector<std::string> paths;
  for (const char* file : FolderManifests) paths.push_back(PathOf(folder, file));
  paths.push_back(PathOf(DialogsFolder, DialogsManifest));
  return paths;
}

UiAssetCollections::UiAssetCollections(const host::AssetStore& store, std::string_view folder,
                                       const PreparsedCollectionManifests* preparsed)
    : templateSprites(store) {
  std::optional<PreparsedCollectionManifests> own;
  if (preparsed == nullptr) preparsed = &own.emplace(ManifestPaths(folder));
  auto load = [&](auto& collection, const char* name, std::string_view from, const char* file) {
    collection.name = name;
    LoadCollectionFile(collection, PathOf(from, file), store, preparsed);
  };
  load(currencySprites, "CurrencySpriteAssetCollection", folder, "currency_sprites.txtpb");
  load(remoteCurrencySprites, "RemoteCurrencySpriteAssetCollection", folder, "remote_currency_sprites.txtpb");
  load(uiSprites, "UISpriteAssetCollection", folder, "ui_sprites.txtpb");
  load(materials, "MaterialAssetCollection", folder, "materials.txtpb");
  load(fonts, "FontAssetCollection", folder, "fonts.txtpb");
  load(dialogCharacters, "DialogCharacterAssetCollection", folder, "dialog_characters.txtpb");
  load(tutorialCharacters, "TutorialCharacterSpriteAssetCollection", folder, "tutorial_characters.txtpb");
  load(decorationSprites, "DecorationSpriteAssetCollection", folder, "decoration_sprites.txtpb");
  load(surfaceSprites, "SurfaceSpriteAssetCollection", folder, "surface_sprites.txtpb");
  load(zooEntranceSprites, "ZooEntranceSpriteAssetCollection", folder, "zoo_entrance_sprites.txtpb");
  load(genderIcons, "AnimalGenderIconAssetCollection", folder, "gender_icons.txtpb");
  load(animalPortraits, "AnimalPortraitSpritesAssetCollection", folder, "animal_portraits.txtpb");
  load(audioClips, "AudioAssetCollection", folder, "audio_clips.txtpb");
  load(particles, "ParticlesAssetCollection", folder, "particles.txtpb");
  load(textStyles, "TextStyleAssetCollection", folder, "text_styles.txtpb");
  load(bannerGradients, "BannerGradientAssetCollection", folder, "banner_gradients.txtpb");
  load(frameGradients, "FrameGradientAssetCollection", folder, "frame_gradients.txtpb");
  load(giftBoxes, "GiftBoxSettingsAssetCollection", folder, "gift_boxes.txtpb");
  load(questSprites, "QuestSpriteAssetCollection", folder, "quest_sprites.txtpb");
  load(roadTiles, "RoadTileAssetCollection", folder, "road_tiles.txtpb");
  load(contentPacks, "ContentPackAssetCollection", folder, "content_packs.txtpb");
  load(dialogSettings, "DialogSettingsAssetCollection", DialogsFolder, DialogsManifest);
  walletSettings.name = "WalletSettingsAssetCollection";
  walletSettings.ReadTable(economy::WalletSettings::Authored());
}

std::vector<BaseAssetCollection*> UiAssetCollections::All() {
  return {&currencySprites, &remoteCurrencySprites, &uiSprites,        &materials,
          &fonts,           &dialogCharacters,      &tutorialCharacters, &decorationSprites,
          &surfaceSprites,  &zooEntranceSprites,    &genderIcons,      &animalPortraits,
          &walletSettings,  &audioClips,            &particles,          &textStyles,
          &bannerGradients, &frameGradients,    &giftBoxes,        &questSprites,     &roadTiles,
          &contentPacks,    &templateSprites,     &dialogSettings};
}

}  // namespace fernwake::ui
