// Feeds arbitrary text to every asset collection as its manifest, over the shipped stand-in art,
// then registers the collections and looks up each key they loaded; every road type's settings
// pick a sprite for each set of connections. Bad entries may only be logged.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/assets/asset_store.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "ui/collections/manifest_loader.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/buildings/buildings_asset_collection.h"

namespace {

using namespace fernwake::ui;

void PickRoadSprites();

template <class C>
void Exercise(std::string_view text, const host::AssetStore& store) {
  C::ResetForTesting();
  C collection;
  collection.name = "Fuzz";
  LoadCollectionManifest(collection, "fuzz.txtpb", text, store);
  collection.Initialize();
  if constexpr (std::is_same_v<C, RoadTileAssetCollection>) PickRoadSprites();
  for (const auto& entry : collection.Assets()) {
    (void)C::GetAsset(entry.Key());
    C::RemoveAsset(entry.Key());
  }
  C::ResetForTesting();
}

// Every road tile whose sides hold none or one of a few types, each answered by data of the
// settings or, for settings without data, by none.
void PickRoadSprites() {
  using fernwake::foundation::RoadType;
  static constexpr RoadType sides[] = {RoadType::None, RoadType::Path, RoadType::StoneOverPath, RoadType::AllPaths};
  for (const auto& entry : RoadTileAssetCollection::Instance()->Assets()) {
    const auto& settings = entry.Value();
    if (!settings) continue;
    for (RoadType ne : sides)
      for (RoadType sw : sides)
        for (RoadType se : sides)
          for (RoadType nw : sides) {
            const RoadSpriteData* data = settings->GetRoadTileData(fernwake::island::RoadTile(ne, sw, se, nw));
            if ((data == nullptr) != settings->RoadTileDatas.empty()) __builtin_trap();
            if (data != nullptr && data->Sprite == nullptr) __builtin_trap();
          }
  }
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
