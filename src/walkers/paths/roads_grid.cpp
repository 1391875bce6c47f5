#include "walkers/paths/roads_grid.h"

#include <algorithm>

namespace fernwake::walkers {

using foundation::Direction;
using foundation::GridIndex;
using foundation::WalkerType;

namespace {

const RoadsGrid::Paths& EmptyPaths() {
  static const RoadsGrid::Paths none;
  return none;
}

}  // namespace

size_t RoadsGrid::WalkerSlot(WalkerType walkerType) {
  const auto i = static_cast<size_t>(walkerType);
  return i < 3 ? i : 3;
}

void RoadsGrid::AddPaths(GridIndex gridIndex, WalkerType walkerType,
                         const std::vector<const RoadAgentPathAsset*>& pathAssets, bool isCrossing) {
  const size_t slot = WalkerSlot(walkerType);
  if (slot >= 3) return;
  auto [it, created] = _paths.try_emplace(gridIndex);
  if (created) it->second.IsCrossing = isCrossing;
  for (const RoadAgentPathAsset* asset : pathAssets) {
    if (!asset) continue;
    std::unique_ptr<PathsCache>& cache = it->second._pathsPerWalkerType[slot];
    if (!cache) cache = std::make_unique<PathsCache>();
    const RoadAgentPath* raw = StoredPath(gridIndex, *asset);
    cache->_allPaths.push_back(raw);
    if (const int side = RoadAgentPathAssets::Slot(raw->EntryDirection()); side >= 0) cache->_pathsPerDirection[side].push_back(raw);
  }
  if (_spawnableIndices[slot].insert(gridIndex).second) _spawnableIndicesCache[slot].push_back(gridIndex);
}

const RoadAgentPath* RoadsGrid::StoredPath(GridIndex gridIndex, const RoadAgentPathAsset& asset) {
  std::unique_ptr<RoadAgentPath>& stored = _pathStore[StoreKey{gridIndex, &asset}];
  if (stored) {
    bool same = stored->EntryDirection() == asset.EntryDirection() && stored->ExitDirection() == asset.ExitDirection() &&
                stored->Waypoints().size() == asset.Waypoints().size();
    for (size_t i = 0; same && i < asset.Waypoints().size(); ++i) {
      const auto& w = asset.Waypoints()[i];
      const auto& p = stored->Waypoints()[i];
      same = p.GridPoint.U == w._positionX && p.GridPoint.V == w._positionY && p.Rotation == w._rotation;
    }
    if (same) return stored.get();
    _replacedPaths.push_back(std::move(stored));
  }
  stored = std::make_unique<RoadAgentPath>(gridIndex, asset);
  return stored.get();
}

void RoadsGrid::RemovePaths(GridIndex gridIndex) {
  _paths.erase(gridIndex);
  for (size_t slot = 0; slot < _spawnableIndicesCache.size(); ++slot) {
    if (_spawnableIndices[slot].erase(gridIndex) == 0) continue;
    // Each cell is listed once; the cells laid again are mostly the latest ones.
    std::vector<GridIndex>& spawnable = _spawnableIndicesCache[slot];
    if (auto it = std::find(spawnable.rbegin(), spawnable.rend(), gridIndex); it != spawnable.rend())
      spawnable.erase(std::next(it).base());
  }
}

const RoadsGrid::PathsCache* RoadsGrid::Find(GridIndex gridIndex, WalkerType walkerType) const {
  const size_t slot = WalkerSlot(walkerType);
  if (slot >= 3) return nullptr;
  auto it = _paths.find(gridIndex);
  if (it == _paths.end()) return nullptr;
  return it->second._pathsPerWalkerType[slot].get();
}

const RoadsGrid::Paths& RoadsGrid::GetPathsAtIndex(GridIndex gridIndex, WalkerType walkerType) const {
  const PathsCache* cache = Find(gridIndex, walkerType);
  return cache ? cache->_allPaths : EmptyPaths();
}

const RoadsGrid::Paths& RoadsGrid::GetPathsFromDirectionAtIndex(GridIndex gridIndex, WalkerType walkerType,
                                                                Direction entryDirection) const {
  const PathsCache* cache = Find(gridIndex, walkerType);
  const int side = RoadAgentPathAssets::Slot(entryDirection);
  return cache && side >= 0 ? cache->_pathsPerDirection[side] : EmptyPaths();
}

bool RoadsGrid::IsCrossing(GridIndex gridIndex) const {
  auto it = _paths.find(gridIndex);
  return it != _paths.end() && it->second.IsCrossing;
}

const std::vector<GridIndex>& RoadsGrid::GetSpawnableIndices(WalkerType walkerType) const {
  static const std::vector<GridIndex> none;
  const size_t slot = WalkerSlot(walkerType);
  return slot < 3 ? _spawnableIndicesCache[slot] : none;
}

void RoadsGrid::AddPaths(GridIndex cell, foundation::RoadType roadType, const island::RoadTile& pathTile,
                         bool isCrossing) {
  if (!_pathAssets) return;
  // On a crossing of two layers one walker type may have an entry on each (a stone path over a
  // path): a way both offer is registered once.
  std::array<std::vector<const RoadAgentPathAsset*>, 3> added;
  for (const RoadPathData& entry : _pathAssets->GetRoadPathDatas(roadType)) {
    const size_t slot = WalkerSlot(entry.WalkerType);
    if (slot >= 3) continue;
    std::vector<const island::RoadAgentPathAsset*> offered =
        pathTile.GetPathAssets(*_pathAssets, entry.RoadType, entry.WalkerType, entry.PathType, isCrossing);
    std::vector<const RoadAgentPathAsset*> ways;
    ways.reserve(offered.size());
    for (const island::RoadAgentPathAsset* asset : offered) {
      // The collection hands out only its own assets.
      const auto* way = static_cast<const RoadAgentPathAsset*>(asset);
      if (std::find(added[slot].begin(), added[slot].end(), way) != added[slot].end()) continue;
      added[slot].push_back(way);
      ways.push_back(way);
    }
    AddPaths(cell, entry.WalkerType, ways, isCrossing);
  }
}

}  // namespace fernwake::walkers
