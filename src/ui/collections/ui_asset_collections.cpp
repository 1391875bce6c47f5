#include "ui/collections/ui_asset_collections.h"

#include "ui/collections/manifest_loader.h"

namespace fernwake::ui {

namespace {

template <class C>
void Load(C& collection, const char* name, std::string_view folder, const char* file, const host::AssetStore& store) {
  collection.name = name;
  LoadCollectionFile(collection, std::string(folder) + "/" + file, store);
}

}  // namespace

UiAssetCollections::UiAssetCollections(const host::AssetStore& store, std::string_view folder)
    : templateSprites(store) {
  Load(currencySprites, "CurrencySpriteAssetCollection", folder, "currency_sprites.txtpb", store);
  Load(remoteCurrencySprites, "RemoteCurrencySpriteAssetCollection", folder, "remote_currency_sprites.txtpb", store);
  Load(uiSprites, "UISpriteAssetCollection", folder, "ui_sprites.txtpb", store);
  Load(materials, "MaterialAssetCollection", folder, "materials.txtpb", store);
  Load(fonts, "FontAssetCollection", folder, "fonts.txtpb", store);
  Load(dialogCharacters, "DialogCharacterAssetCollection", folder, "dialog_characters.txtpb", store);
  Load(tutorialCharacters, "TutorialCharacterSpriteAssetCollection", folder, "tutorial_characters.txtpb", store);
  Load(decorationSprites, "DecorationSpriteAssetCollection", folder, "decoration_sprites.txtpb", store);
  Load(surfaceSprites, "SurfaceSpriteAssetCollection", folder, "surface_sprites.txtpb", store);
  Load(zooEntranceSprites, "ZooEntranceSpriteAssetCollection", folder, "zoo_entrance_sprites.txtpb", store);
  Load(genderIcons, "AnimalGenderIconAssetCollection", folder, "gender_icons.txtpb", store);
  Load(animalPortraits, "AnimalPortraitSpritesAssetCollection", folder, "animal_portraits.txtpb", store);
  Load(audioClips, "AudioAssetCollection", folder, "audio_clips.txtpb", store);
  Load(particles, "ParticlesAssetCollection", folder, "particles.txtpb", store);
  Load(textStyles, "TextStyleAssetCollection", folder, "text_styles.txtpb", store);
  Load(bannerGradients, "BannerGradientAssetCollection", folder, "banner_gradients.txtpb", store);
  Load(frameGradients, "FrameGradientAssetCollection", folder, "frame_gradients.txtpb", store);
  Load(giftBoxes, "GiftBoxSettingsAssetCollection", folder, "gift_boxes.txtpb", store);
  Load(questSprites, "QuestSpriteAssetCollection", folder, "quest_sprites.txtpb", store);
  Load(roadTiles, "RoadTileAssetCollection", folder, "road_tiles.txtpb", store);
  Load(contentPacks, "ContentPackAssetCollection", folder, "content_packs.txtpb", store);
  // The dialogs are authored with the game assets (in a folder of their own: every manifest
  // directly in Assets belongs to the asset store), not with the interface's collections.
  Load(dialogSettings, "DialogSettingsAssetCollection", "Assets/Dialogs", "dialog_settings.txtpb", store);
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
