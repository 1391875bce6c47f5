#pragma once
// What a placed road feeds to the walkers and island life: the walker paths of its cell in the
// island's roads grid (RoadsGrid.AddPaths and RemovePaths), taken for each path entry of the road
// type from the road path assets its path tile leads to. The walkers subsystem implements it with
// its roads grid (RoadsGrid, an island service that a road finds on its island).

#include <cstdint>

#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "island/road_tile.h"

namespace fernwake::buildings {

class IRoadWalkerPaths {
 public:
  virtual ~IRoadWalkerPaths() = default;
  // Forgets every path and spawn point registered at the cell.
  virtual void RemovePaths(foundation::GridIndex cell) = 0;
  // For each path entry of the road type, in order: the paths the path tile gives for that entry,
  // registered at the cell for the entry's walker type with the crossing flag.
  virtual void AddPaths(foundation::GridIndex cell, foundation::RoadType roadType, const island::RoadTile& pathTile,
                        bool isCrossing) = 0;

  // A place in the order cells are listed for spawning, taken when a road would add its paths but
  // waits to, and given to AddPathsInPlace later: the cell is then listed as if added when the place
  // was taken. A port that keeps no order hands out 0 and adds as AddPaths does.
  virtual uint64_t TakeSpawnPlace() { return 0; }
  virtual void AddPathsInPlace(foundation::GridIndex cell, foundation::RoadType roadType,
                               const island::RoadTile& pathTile, bool isCrossing, uint64_t /*spawnPlace*/) {
    AddPaths(cell, roadType, pathTile, isCrossing);
  }
};

}  // namespace fernwake::buildings
