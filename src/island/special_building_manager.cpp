/*
 * Takes the setup's entries in list order and carries each one through the same steps: look up its
 * balance record, look at its cell, and hand only an empty cell to the builder. An entry that
 * fails a step is left behind and the loop goes on with the next.
 */
#include "island/special_building_manager.h"

#include <string>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::island {

void SpecialBuildingManager::PlaceBuildings(const std::vector<IslandSetupSpecialBuilding>& specialBuildings,
                                            IsometricGrid& grid, IBuildingBuilder& builder,
                                            const app::BuildingPropertiesList& buildings) {
  for (const IslandSetupSpecialBuilding& entry : specialBuildings) {
    const app::SpecialGridTileProperties* properties = buildings.GetSpecialBuildingProperties(entry.Type, entry.BaseKey);
    if (!properties) continue;
    const foundation::GridIndex index(entry.Index.x, entry.Index.y);
    const std::string cell = "(" + std::to_string(index.u) + ", " + std::to_string(index.v) + ")";
    if (const IGridObject* occupant = grid.FindGridObject(index)) {
      // An occupant with the same base key is this very tile already standing, so it is skipped
      // silently; a different key is logged and the occupant stays.
      if (occupant->BaseKey() != properties->BaseKey())
        host::EngineLog::Error("Tile with index " + cell + " is already occupied by " + occupant->BaseKey());
      continue;
    }
    // The flip goes to this tile alone: the record is balance data shared by every island.
    IGridObject* tile = nullptr;
    if (!builder.TryBuildSpecialGridTile(*properties, index, entry.Flipped, tile))
      host::EngineLog::Warning("Could not build special building " + foundation::EnumExtensions::EnumName(entry.Type) + " at " + cell);
  }
}

}  // namespace fernwake::island
