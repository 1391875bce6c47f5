#pragma once
// The collections this library ships, each read from its manifest under data/ui (the dialogs from
// data/Assets, the wallet settings from the wallets' authored table, the templates' sprites
// straight from the store).
// Hand All() to the AssetCollections component of the first scene to register them.
//
//   UiAssetCollections collections(host::AssetStore::Main());
//   root.Add<AssetCollections>(collections.All());

#include <string>
#include <string_view>
#include <vector>

#include "host/assets/asset_store.h"
#include "ui/collections/content_pack_asset_collection.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/dialog_settings_collection.h"
#include "ui/collections/manifest_loader.h"
#include "ui/collections/presentation_collections.h"
#include "ui/collections/template_sprites.h"
#include "ui/collections/ui_sprite_collection.h"
#include "ui/collections/wallet_settings_collection.h"
#include "ui/audio/audio_asset_collection.h"
#include "ui/gradients/gradient_settings.h"
#include "ui/particles/particles_asset_collection.h"
#include "ui/text/text_style.h"

namespace fernwake::ui {

class UiAssetCollections {
 public:
  // `folder` is a resource path below the data folder; the values name assets of `store`. The
  // manifests are taken from `preparsed` (see ManifestPaths), or else parsed here side by side.
  explicit UiAssetCollections(const host::AssetStore& store, std::string_view folder = "ui",
                              const PreparsedCollectionManifests* preparsed = nullptr);
  UiAssetCollections(const UiAssetCollections&) = delete;
  UiAssetCollections& operator=(const UiAssetCollections&) = delete;

  std::vector<BaseAssetCollection*> All();

  // The manifests the constructor reads, for parsing them ahead beside others.
  static std::vector<std::string> ManifestPaths(std::string_view folder = "ui");

  CurrencySpriteAssetCollection currencySprites;
  RemoteCurrencySpriteAssetCollection remoteCurrencySprites;
  UISpriteAssetCollection uiSprites;
  MaterialAssetCollection materials;
  FontAssetCollection fonts;
  DialogCharacterAssetCollection dialogCharacters;
  TutorialCharacterSpriteAssetCollection tutorialCharacters;
  DecorationSpriteAssetCollection decorationSprites;
  SurfaceSpriteAssetCollection surfaceSprites;
  ZooEntranceSpriteAssetCollection zooEntranceSprites;
  AnimalGenderIconAssetCollection genderIcons;
  AnimalPortraitSpritesAssetCollection animalPortraits;
  WalletSettingsAssetCollection walletSettings;  // from the wallets' table
  AudioAssetCollection audioClips;
  ParticlesAssetCollection particles;
  TextStyleAssetCollection textStyles;
  BannerGradientAssetCollection bannerGradients;
  FrameGradientAssetCollection frameGradients;
  GiftBoxSettingsAssetCollection giftBoxes;
  QuestSpriteAssetCollection questSprites;
  RoadTileAssetCollection roadTiles;
  ContentPackAssetCollection contentPacks;
  TemplateSpriteCollection templateSprites;  // any sprite of the store, for the templates
  DialogSettingsAssetCollection dialogSettings;  // from Assets/Dialogs/dialog_settings.txtpb

 private:
  template <class Visit>
  static void EachManifest(std::string_view folder, Visit&& visit);
};

}  // namespace fernwake::ui
