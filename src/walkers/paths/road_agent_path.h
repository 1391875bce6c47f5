#pragma once
// One way across one road cell for one walker type, built from a way asset on that cell: its
// waypoints as grid points with their distances along the way precomputed, so that walking it
// allocates nothing. Immutable.

#include <vector>

#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "walkers/paths/road_agent_path_asset.h"

namespace fernwake::walkers {

class RoadAgentPath {
 public:
  struct Waypoint {
    // Relative to the tile.
    foundation::GridPoint GridPoint;
    float Rotation = 0;
    // From the previous waypoint; 0 for the first.
    float DeltaDistance = 0;
    // Up to and including this waypoint; 0 for the first.
    float TotalDistance = 0;
  };

  RoadAgentPath(foundation::GridIndex tileIndex, const RoadAgentPathAsset& pathAsset);

  foundation::Direction EntryDirection() const { return _entryDirection; }
  foundation::Direction ExitDirection() const { return _exitDirection; }
  foundation::GridIndex TileIndex() const { return _tileIndex; }
  // The cell an agent enters when it leaves this path.
  foundation::GridIndex ExitIndex() const { return _exitIndex; }
  const std::vector<Waypoint>& Waypoints() const { return _waypoints; }
  float TotalDistance() const { return _totalDistance; }

  // The grid point at the distance along the way (clamped to its ends).
  foundation::GridPoint Position(float distance) const;
  // The rotation of the waypoint that begins the segment holding the distance.
  float Rotation(float distance) const;

 private:
  size_t Segment(float distance) const;

  foundation::Direction _entryDirection;
  foundation::Direction _exitDirection;
  foundation::GridIndex _tileIndex;
  foundation::GridIndex _exitIndex;
  std::vector<Waypoint> _waypoints;
  float _totalDistance = 0;
};

}  // namespace fernwake::walkers
