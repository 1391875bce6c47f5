#pragma once
// What the grid colouring follows of the buildings subsystem's build and move mode. BuildingBuilder
// and TARNBuildingPreview (src/buildings/) implement these; the buildings library declares them,
// since it comes first.

#include "buildings/ports/placement_views.h"

namespace fernwake::views {

// The building that follows the finger while it is placed or moved.
using IBuildingPreview = buildings::IPlacementPreview;

using IBuildingBuilder = buildings::IPlacementMode;

}  // namespace fernwake::views
