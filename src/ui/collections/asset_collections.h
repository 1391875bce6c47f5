#pragma once
// The registry component: initialises every collection it holds, in order, when it is created.
// It must run before any lookup.

#include <utility>
#include <vector>

#include "host/core/component.h"
#include "ui/collections/asset_collection.h"

namespace fernwake::ui {

class AssetCollections : public host::Behaviour {
 public:
  AssetCollections() = default;
  explicit AssetCollections(std::vector<BaseAssetCollection*> collections) : _assetCollections(std::move(collections)) {}

  // Non-owning: the collections live as long as the process's asset data.
  std::vector<BaseAssetCollection*> _assetCollections;

 protected:
  void OnCreate() override {
    for (BaseAssetCollection* collection : _assetCollections) {
      if (collection != nullptr) collection->Initialize();
    }
  }
};

}  // namespace fernwake::ui
