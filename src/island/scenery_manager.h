#pragma once
// Covers locked land with scenery, so that every locked block carries its share, and clears the
// scenery left on unlocked blocks. Runs once per island construction, after the special tiles; on
// a restored island it only tops up what is missing.

#include <functional>

#include "app/records/building_properties_list.h"
#include "island/expansions/expansion_manager.h"
#include "island/isometric_grid.h"
#include "island/ports/expansion_tiles.h"

namespace fernwake::island {

struct SceneryManager {
  // `random` gives numbers in [0, 1) for the shuffle, the pick and the flip.
  static void PlaceScenery(IsometricGrid& grid, IBuildingBuilder& builder, const ExpansionManager& expansions,
                           const app::BuildingPropertiesList& buildings, const std::function<float()>& random);
};

}  // namespace fernwake::island
