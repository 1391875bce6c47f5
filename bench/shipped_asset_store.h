#pragma once
// An asset store holding the shipped assets from the moment it is made. The UI's asset collections
// read their store once, when they are made: a store filled after them leaves them empty, and every
// lookup of a material or sprite then misses (and logs) as the running game's never do.

#include "host/assets/asset_store.h"

namespace bench {

struct ShippedAssetStore : host::AssetStore {
  ShippedAssetStore() { LoadFolder("Assets"); }
};

}  // namespace bench
