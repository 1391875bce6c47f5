#pragma once
// A 20 × 20 island for the entrance and its plaza: grass on the low columns for the entrance,
// plaza from column 10 on for the plaza tiles.

#include "foundation/grid/grid_coordinates.h"
#include "island/base_island.h"

namespace fernwake::buildings::testing {

class EntrancePlazaIsland final : public island::BaseIsland {
 public:
  EntrancePlazaIsland() : BaseIsland(Setup()) {}
  island::IslandRoadPreview* GetPreviewRoad(foundation::GridIndex) const override { return nullptr; }

 private:
  static const island::IslandSetup& Setup() {
    static const island::IslandSetup setup = [] {
      island::IslandSetup::Fields f;
      f.Size = {20, 20};
      for (int v = 0; v < 20; ++v)
        for (int u = 0; u < 20; ++u) f.Tiles.push_back(u < 10 ? foundation::SurfaceType::Grass : foundation::SurfaceType::Plaza);
      return island::IslandSetup(f);
    }();
    return setup;
  }
};

}  // namespace fernwake::buildings::testing
