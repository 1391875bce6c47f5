#pragma once
// The ways of one island's roads: per road cell and walker type, the paths across the cell (all of
// them, and those entering from each side), whether the cell is a crossing, and per walker type the
// cells agents may be placed on. Its roads write it through IRoadWalkerPaths whenever their tile
// changes (taking their ways from the path asset collection); agents read it. Lookups hand out the
// stored lists, or a shared empty one, and allocate nothing. Main thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "buildings/ports/road_walker_paths.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "island/ports/island_services.h"
#include "walkers/paths/road_agent_path.h"
#include "walkers/paths/road_agent_path_asset.h"

namespace fernwake::walkers {

class RoadsGrid final : public island::IIslandService, public buildings::IRoadWalkerPaths {
 public:
  using Paths = std::vector<const RoadAgentPath*>;

  // The collection must outlive the grid; none offers no ways to roads that write through the port.
  explicit RoadsGrid(const RoadPathAssetCollection* pathAssets = nullptr) : _pathAssets(pathAssets) {}
  // A copy's cells would point into the original's paths; a move takes the paths along.
  RoadsGrid(const RoadsGrid&) = delete;
  RoadsGrid& operator=(const RoadsGrid&) = delete;
  RoadsGrid(RoadsGrid&&) = default;
  RoadsGrid& operator=(RoadsGrid&&) = default;

  // Registers the ways of one walker type on one cell, and makes the cell spawnable for it (also with
  // no ways), listed last. A cell keeps the crossing flag of its first call until RemovePaths.
  void AddPaths(foundation::GridIndex gridIndex, foundation::WalkerType walkerType,
                const std::vector<const RoadAgentPathAsset*>& pathAssets, bool isCrossing) {
    AddWays(gridIndex, walkerType, pathAssets, isCrossing, _nextSpawnPlace++);
  }
  // Forgets every way of the cell and takes it out of every spawnable list.
  void RemovePaths(foundation::GridIndex gridIndex) override;

  const Paths& GetPathsAtIndex(foundation::GridIndex gridIndex, foundation::WalkerType walkerType) const;
  const Paths& GetPathsFromDirectionAtIndex(foundation::GridIndex gridIndex, foundation::WalkerType walkerType,
                                            foundation::Direction entryDirection) const;
  bool IsCrossing(foundation::GridIndex gridIndex) const;
  // The live list: later changes show in it.
  const std::vector<foundation::GridIndex>& GetSpawnableIndices(foundation::WalkerType walkerType) const;

  // The road modules' port: for each walker path entry of the road type, the ways the path tile
  // offers, registered for the entry's walker type.
  void AddPaths(foundation::GridIndex cell, foundation::RoadType roadType, const island::RoadTile& pathTile,
                bool isCrossing) override {
    AddWays(cell, roadType, pathTile, isCrossing, _nextSpawnPlace++);
  }
  uint64_t TakeSpawnPlace() override { return _nextSpawnPlace++; }
  // As AddPaths, with the cell listed where it would stand had it been added when the place was
  // taken: after the cells listed before then and still listed, before those listed since.
  void AddPathsInPlace(foundation::GridIndex cell, foundation::RoadType roadType, const island::RoadTile& pathTile,
                       bool isCrossing, uint64_t spawnPlace) override {
    AddWays(cell, roadType, pathTile, isCrossing, spawnPlace);
  }

 private:
  struct PathsCache {
    Paths _allPaths;
    // By entry side: NE, SE, SW, NW.
    std::array<Paths, 4> _pathsPerDirection;
    bool Empty() const { return _allPaths.empty(); }
    void Clear() {
      _allPaths.clear();
      for (Paths& side : _pathsPerDirection) side.clear();
    }
  };
  // A cell's entry stays once the cell was first laid: a park's roads are laid again one by one as
  // their neighbours come, and freeing and making the lists and paths each time was most of the
  // cost of writing them.
  struct CellPaths {
    std::array<PathsCache, 3> _pathsPerWalkerType;
    // Which walker types were given a way since the cell was last laid (an empty list answers as
    // if the cell offered none).
    std::array<bool, 3> _hasPaths{};
    // Laid, and not removed since.
    bool Laid = false;
    bool IsCrossing = false;
    // The cell's path for each way it was ever offered, reused when the cell offers the way again
    // (the paths live in the grid's store).
    std::vector<std::pair<const RoadAgentPathAsset*, const RoadAgentPath*>> _stored;
  };
  void AddWays(foundation::GridIndex gridIndex, foundation::WalkerType walkerType,
               const std::vector<const RoadAgentPathAsset*>& pathAssets, bool isCrossing, uint64_t spawnPlace);
  void AddWays(foundation::GridIndex cell, foundation::RoadType roadType, const island::RoadTile& pathTile,
               bool isCrossing, uint64_t spawnPlace);
  const RoadAgentPath* StoredPath(CellPaths& cell, foundation::GridIndex gridIndex, const RoadAgentPathAsset& asset);
  // The cell's place in the spawnable list of the slot; the list's size when it is not there.
  size_t FindSpawnable(size_t slot, foundation::GridIndex gridIndex) const;

  static size_t WalkerSlot(foundation::WalkerType walkerType);
  const PathsCache* Find(foundation::GridIndex gridIndex, foundation::WalkerType walkerType) const;

  const RoadPathAssetCollection* _pathAssets;
  std::unordered_map<foundation::GridIndex, CellPaths> _paths;
  std::array<std::vector<foundation::GridIndex>, 3> _spawnableIndicesCache;
  // Beside each list, the place each cell was listed at, rising: a road whose paths waited is
  // listed where it would have stood had they not.
  std::array<std::vector<uint64_t>, 3> _spawnPlaces;
  uint64_t _nextSpawnPlace = 0;
  // The same cells as sets: a park's roads are laid again one by one as their neighbours come, and
  // searching the lists for each made a restore quadratic in its roads.
  std::array<std::unordered_set<foundation::GridIndex>, 3> _spawnableIndices;
  // Where the last cell was taken out of each list: laying a restored park's roads again takes
  // them out one after another from about the same place, far from either end.
  std::array<size_t, 3> _lastRemoved{};
  // Every path the grid made, at a fixed address for as long as the grid lives: an agent may still
  // stand on a way its cell no longer offers (a road changed or went, or the way's asset changed
  // under the same address), and finds out only at its next update. Kept in blocks rather than one
  // allocation per path: a park's restore makes thousands. Bounded by the ways ever laid.
  std::deque<RoadAgentPath> _pathStore;
  // Reused by the road modules' AddPaths, which runs for every road as it is laid.
  std::array<std::vector<const RoadAgentPathAsset*>, 3> _added;
  std::vector<const RoadAgentPathAsset*> _ways;
  // The ways a tile offers, kept between lays for its room.
  std::vector<const island::RoadAgentPathAsset*> _offered;
};

}  // namespace fernwake::walkers
