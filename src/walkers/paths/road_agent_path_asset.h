#pragma once
// The authored ways across one road tile, and the road types' walker path entries, as the ways
// manifest gives them ("data/walkers/road_ways.txt").
//
// A way (RoadAgentPathAsset) runs from its entry side to its exit side (the same side for a
// turn-back) along at least two waypoints in tile-relative cell units, and says for each side
// whether it needs the side left free. The ways of one walker path type form one
// RoadAgentPathAssets, looked up by (entry, exit); RoadPathAssetCollection holds all three and is
// what a road tile chooses its ways from. A road type's path entries (the road type, walker type and
// walker path type that each of its walker types uses on it) belong to its road tile settings.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/text/enum_types.h"
#include "island/ports/road_paths.h"

namespace fernwake::walkers {

using island::NeighbourType;
using island::WalkerPathType;

class RoadAgentPathAsset final : public island::RoadAgentPathAsset {
 public:
  struct Waypoint {
    // x is the u offset, y the v offset, in cell units from the tile's own cell.
    float _positionX = 0;
    float _positionY = 0;
    // Degrees: the facing on the segment that begins here.
    float _rotation = 0;
  };

  RoadAgentPathAsset(foundation::Direction entry, foundation::Direction exit, std::vector<Waypoint> waypoints,
                     std::array<NeighbourType, 4> neighboursNeSeSwNw)
      : _entryDirection(entry),
        _exitDirection(exit),
        _waypoints(std::move(waypoints)),
        _ne(neighboursNeSeSwNw[0]),
        _se(neighboursNeSeSwNw[1]),
        _sw(neighboursNeSeSwNw[2]),
        _nw(neighboursNeSeSwNw[3]) {}

  foundation::Direction EntryDirection() const { return _entryDirection; }
  foundation::Direction ExitDirection() const { return _exitDirection; }
  const std::vector<Waypoint>& Waypoints() const { return _waypoints; }
  // Block for None or a union of sides.
  NeighbourType GetNeighbourType(foundation::Direction direction) const override;

 private:
  foundation::Direction _entryDirection;
  foundation::Direction _exitDirection;
  std::vector<Waypoint> _waypoints;
  NeighbourType _ne, _se, _sw, _nw;
};

// The ways of one walker path type.
class RoadAgentPathAssets {
 public:
  // A second way of the same (entry, exit) is ignored: the first one answers.
  void Add(RoadAgentPathAsset asset);
  // None when no way joins the two sides.
  const RoadAgentPathAsset* GetPathAsset(foundation::Direction entry, foundation::Direction exit) const;
  const std::vector<RoadAgentPathAsset>& All() const { return _pathAssets; }
  // 0 to 3 for the single sides NE, SE, SW, NW; -1 for anything else.
  static int Slot(foundation::Direction side);

 private:
  std::vector<RoadAgentPathAsset> _pathAssets;
  // (entry, exit) of single sides to the index in _pathAssets + 1; 0 for none.
  std::array<std::array<int32_t, 4>, 4> _byPair{};
};

// One walker path entry of a road type's road tile settings.
struct RoadPathData {
  foundation::RoadType RoadType = foundation::RoadType::None;
  foundation::WalkerType WalkerType = foundation::WalkerType::Pedestrian;
  WalkerPathType PathType = WalkerPathType::Straight;
  bool operator==(const RoadPathData&) const = default;
};

class RoadPathAssetCollection final : public island::IRoadPathAssetCollection {
 public:
  static constexpr const char* ManifestPath = "walkers/road_ways.txt";

  // Reads the manifest text. A bad line is logged with its line number and skipped.
  static RoadPathAssetCollection Parse(std::string_view text, std::string_view sourceName);
  // The shipped manifest below the data folder; an unreadable file is logged and gives no ways.
  static RoadPathAssetCollection LoadShipped();

  const RoadAgentPathAsset* GetPathAsset(WalkerPathType pathType, foundation::Direction from,
                                         foundation::Direction to) const override;
  const RoadAgentPathAssets& Assets(WalkerPathType pathType) const;
  // The path entries of a road type's road tile settings, in order; a crossing (more than one flag)
  // takes those of each of its single types, lowest flag first.
  std::vector<RoadPathData> GetRoadPathDatas(foundation::RoadType roadType) const;
  // The entries given for exactly this single type.
  const std::vector<RoadPathData>& RoadPathDatasOf(foundation::RoadType singleRoadType) const;

 private:
  std::array<RoadAgentPathAssets, 3> _assets;
  std::vector<std::pair<foundation::RoadType, std::vector<RoadPathData>>> _roadPathDatas;
};

}  // namespace fernwake::walkers
