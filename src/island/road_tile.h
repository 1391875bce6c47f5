#pragma once
// The road types a road cell meets on its four sides (None where no road is), which its drawing and
// its walker paths follow. The island works it out from the neighbouring cells; the path queries
// decide which of the authored walker paths the cell offers.

#include <array>
#include <vector>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/enum_types.h"
#include "island/ports/road_paths.h"

namespace fernwake::island {

class RoadTile {
 public:
  using RoadType = foundation::RoadType;
  using Direction = foundation::Direction;

  // The four sides in the order paths are offered.
  static constexpr std::array<Direction, 4> OrdinalDirections = {Direction::NW, Direction::NE, Direction::SE,
                                                                 Direction::SW};

  constexpr RoadTile() = default;
  // In the order NE, SW, SE, NW.
  constexpr RoadTile(RoadType ne, RoadType sw, RoadType se, RoadType nw) : _ne(ne), _sw(sw), _se(se), _nw(nw) {}

  static constexpr RoadTile Empty() { return {}; }

  constexpr RoadType NE() const { return _ne; }
  constexpr RoadType SW() const { return _sw; }
  constexpr RoadType SE() const { return _se; }
  constexpr RoadType NW() const { return _nw; }

  // One side's road type; a combined or empty direction has none.
  constexpr RoadType GetRoadTypeInDirection(Direction direction) const {
    switch (direction) {
      case Direction::NE: return _ne;
      case Direction::SE: return _se;
      case Direction::SW: return _sw;
      case Direction::NW: return _nw;
      default: return RoadType::None;
    }
  }
  // False for none.
  constexpr bool Compare(const RoadTile* other) const { return other && *other == *this; }

  constexpr bool operator==(const RoadTile&) const = default;

  // The paths a walker of the type may take over the cell for roads of the type, from every side in
  // OrdinalDirections order.
  std::vector<const RoadAgentPathAsset*> GetPathAssets(const IRoadPathAssetCollection& assets, RoadType roadType,
                                                       foundation::WalkerType walkerType, WalkerPathType pathType,
                                                       bool isCrossing) const {
    std::vector<const RoadAgentPathAsset*> paths;
    AppendPathAssets(assets, roadType, walkerType, pathType, isCrossing, paths);
    return paths;
  }
  // The same, appended to `paths`: a caller laying every road of a park keeps one list for all.
  void AppendPathAssets(const IRoadPathAssetCollection& assets, RoadType roadType, foundation::WalkerType walkerType,
                        WalkerPathType pathType, bool isCrossing, std::vector<const RoadAgentPathAsset*>& paths) const {
    for (Direction from : OrdinalDirections)
      GetPathAssetsFromDirection(assets, from, roadType, walkerType, pathType, isCrossing, paths);
  }
  std::vector<const RoadAgentPathAsset*> GetPathAssetsFromDirection(const IRoadPathAssetCollection& assets,
                                                                    Direction from, RoadType roadType,
                                                                    foundation::WalkerType walkerType,
                                                                    WalkerPathType pathType, bool isCrossing) const {
    std::vector<const RoadAgentPathAsset*> paths;
    GetPathAssetsFromDirection(assets, from, roadType, walkerType, pathType, isCrossing, paths);
    return paths;
  }

  // Both sides carry the road type (on a crossing one is enough), the walker may use what lies
  // towards both, and the path needs no neighbour kept free.
  bool IsValidConnection(Direction from, Direction to, const RoadAgentPathAsset& pathAsset, RoadType roadType,
                         foundation::WalkerType walkerType, bool isCrossing) const {
    return ConnectsSides(from, to, roadType, walkerType, isCrossing) && KeepsNoNeighbourFree(pathAsset);
  }

 private:
  bool ConnectsSides(Direction from, Direction to, RoadType roadType, foundation::WalkerType walkerType,
                     bool isCrossing) const {
    using foundation::EnumExtensions::Contains;
    const RoadType towardsFrom = GetRoadTypeInDirection(from);
    const RoadType towardsTo = GetRoadTypeInDirection(to);
    const bool a = Contains(towardsFrom, roadType);
    const bool b = Contains(towardsTo, roadType);
    if (!(a && b) && !(isCrossing && (a || b))) return false;
    const RoadType walkable = foundation::EnumExtensions::ToRoadType(walkerType);
    return Contains(walkable, towardsFrom) && Contains(walkable, towardsTo);
  }
  static bool KeepsNoNeighbourFree(const RoadAgentPathAsset& pathAsset) {
    for (Direction side : OrdinalDirections)
      if (pathAsset.GetNeighbourType(side) != NeighbourType::Ignore) return false;
    return true;
  }

  void GetPathAssetsFromDirection(const IRoadPathAssetCollection& assets, Direction from, RoadType roadType,
                                  foundation::WalkerType walkerType, WalkerPathType pathType, bool isCrossing,
                                  std::vector<const RoadAgentPathAsset*>& paths) const {
    for (Direction to : OrdinalDirections) {
      // The sides first: a park's roads lay every cell again as its neighbours come, and most
      // pairs of sides carry no way, so their asset is not looked up.
      if (!ConnectsSides(from, to, roadType, walkerType, isCrossing)) continue;
      const RoadAgentPathAsset* path = assets.GetPathAsset(pathType, from, to);
      if (path && KeepsNoNeighbourFree(*path)) paths.push_back(path);
    }
  }

  RoadType _ne = RoadType::None;
  RoadType _sw = RoadType::None;
  RoadType _se = RoadType::None;
  RoadType _nw = RoadType::None;
};

}  // namespace fernwake::island
