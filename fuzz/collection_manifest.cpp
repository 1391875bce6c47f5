// Feeds arbitrary text to every asset collection as its manifest, over the shipped stand-in art,
// then registers the collections and looks up each key they loaded. Bad entries may only be
// logged.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/assets/asset_store.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "ui/collections/manifest_loader.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/buildings/buildings_asset_collection.h"

namespace {

using namespace fernwake::ui;

template <class C>
void Exercise(std::string_view text, const host::AssetStore& store) {
  C::ResetForTesting();
  C collection;
  collection.name = "Fuzz";
  LoadCollectionManifest(collection, "fuzz.txtpb", text, store);
  collection.Initialize();
  for (const auto& entry : collection.Assets()) {
    (void)C::GetAsset(entry.Key());
    C::RemoveAsset(entry.Key());
  }
  C::ResetForTesting();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const host::AssetStore& store = [] () -> const host::AssetStore& {
    host::EngineLog::SetEcho(false);
    static host::AssetStore assets;
    assets.LoadFolder("Assets");
    return assets;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Exercise<CurrencySpriteAssetCollection>(text, store);
  Exercise<RemoteCurrencySpriteAssetCollection>(text, store);
  Exercise<UISpriteAssetCollection>(text, store);
  Exercise<MaterialAssetCollection>(text, store);
  Exercise<FontAssetCollection>(text, store);
  Exercise<DialogCharacterAssetCollection>(text, store);
  Exercise<TutorialCharacterSpriteAssetCollection>(text, store);
  Exercise<DecorationSpriteAssetCollection>(text, store);
  Exercise<SurfaceSpriteAssetCollection>(text, store);
  Exercise<ZooEntranceSpriteAssetCollection>(text, store);
  Exercise<AnimalGenderIconAssetCollection>(text, store);
  Exercise<AnimalPortraitSpritesAssetCollection>(text, store);
  Exercise<AudioAssetCollection>(text, store);
  Exercise<ParticlesAssetCollection>(text, store);
  Exercise<GiftBoxSettingsAssetCollection>(text, store);
  Exercise<RoadTileAssetCollection>(text, store);
  Exercise<fernwake::views::BuildingsAssetCollection>(text, store);
  return 0;
}
