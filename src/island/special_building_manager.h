#pragma once
// Places the fixed special tiles of a setup (the park entrance, its extension and its plaza) at
// their cells, once per island construction; a tile restored from the save is left as it is.

#include <vector>

#include "app/records/building_properties_list.h"
#include "island/island_setup.h"
#include "island/isometric_grid.h"
#include "island/ports/expansion_tiles.h"

namespace fernwake::island {

struct SpecialBuildingManager {
  static void PlaceBuildings(const std::vector<IslandSetupSpecialBuilding>& specialBuildings, IsometricGrid& grid,
                             IBuildingBuilder& builder, const app::BuildingPropertiesList& buildings);
};

}  // namespace fernwake::island
