#pragma once
// The shipped art in a store, the UI's asset collections over it and the buildings' templates of
// it, each initialised: what the building views' tests and benchmarks draw with.

#include <memory>

#include "host/assets/asset_store.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/buildings/buildings_asset_collection.h"

namespace fernwake::views::testing {

inline std::unique_ptr<ui::UiAssetCollections> LoadShippedBuildingArt(host::AssetStore& store,
                                                                      BuildingsAssetCollection& templates) {
  store.LoadFolder("Assets");
  auto collections = std::make_unique<ui::UiAssetCollections>(store);
  for (ui::BaseAssetCollection* collection : collections->All()) collection->Initialize();
  templates.name = "BuildingsAssetCollection";
  templates.LoadShipped(store);
  templates.Initialize();
  return collections;
}

}  // namespace fernwake::views::testing
