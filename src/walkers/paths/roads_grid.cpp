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

void RoadsGrid::AddWays(GridIndex gridIndex, WalkerType walkerType,
                        const std::vector<const RoadAgentPathAsset*>& pathAssets, bool isCrossing,
                        uint64_t spawnPlace) {
  const size_t slot = WalkerSlot(walkerType);
  if (slot >= 3) return;
  CellPaths& cell = _paths[gridIndex];
  if (!cell.Laid) {
    cell.Laid = true;
    cell.IsCrossing = isCrossing;
  }
  // Room for the whole lay at once (a cleared list keeps its room for the next).
  if (Paths& all = cell._pathsPerWalkerType[slot]._allPaths; all.empty()) all.reserve(pathAssets.size());
  if (cell._stored.empty()) cell._stored.reserve(pathAssets.size());
  for (const RoadAgentPathAsset* asset : pathAssets) {
    if (!asset) continue;
    PathsCache& cache = cell._pathsPerWalkerType[slot];
    cell._hasPaths[slot] = true;
    const RoadAgentPath* raw = StoredPath(cell, gridIndex, *asset);
    cache._allPaths.push_back(raw);
    if (const int side = RoadAgentPathAssets::Slot(raw->EntryDirection()); side >= 0) cache._pathsPerDirection[side].push_back(raw);
  }
  if (!_spawnableIndices[slot].insert(gridIndex).second) return;
  std::vector<GridIndex>& spawnable = _spawnableIndicesCache[slot];
  std::vector<uint64_t>& places = _spawnPlaces[slot];
  if (places.empty() || places.back() < spawnPlace) {
    spawnable.push_back(gridIndex);
    places.push_back(spawnPlace);
    return;
  }
  const auto at = std::upper_bound(places.begin(), places.end(), spawnPlace) - places.begin();
  spawnable.insert(spawnable.begin() + at, gridIndex);
  places.insert(places.begin() + at, spawnPlace);
}

const RoadAgentPath* RoadsGrid::StoredPath(CellPaths& cell, GridIndex gridIndex, const RoadAgentPathAsset& asset) {
  // A cell offers a handful of ways: a short list beats a map keyed by cell and way.
  auto it = std::find_if(cell._stored.begin(), cell._stored.end(), [&](const auto& entry) { return entry.first == &asset; });
  if (it == cell._stored.end()) {
    const RoadAgentPath* made = &_pathStore.emplace_back(gridIndex, asset);
    cell._stored.emplace_back(&asset, made);
    return made;
  }
  const RoadAgentPath*& stored = it->second;
  bool same = stored->EntryDirection() == asset.EntryDirection() && stored->ExitDirection() == asset.ExitDirection() &&
              stored->Waypoints().size() == asset.Waypoints().size();
  for (size_t i = 0; same && i < asset.Waypoints().size(); ++i) {
    const auto& w = asset.Waypoints()[i];
    const auto& p = stored->Waypoints()[i];
    same = p.GridPoint.U == w._positionX && p.GridPoint.V == w._positionY && p.Rotation == w._rotation;
  }
  if (same) return stored;
  // The replaced path stays in the store for whoever still walks it.
  stored = &_pathStore.emplace_back(gridIndex, asset);
  return stored;
}

size_t RoadsGrid::FindSpawnable(size_t slot, GridIndex gridIndex) const {
  // Each cell is listed once, so any search order finds the same place: outwards from the last
  // removal (a restore lays its roads again in list order) and inwards from the end (a road laid
  // again in play is mostly one of the latest), both at once.
  const std::vector<GridIndex>& spawnable = _spawnableIndicesCache[slot];
  const size_t count = spawnable.size();
  const size_t hint = std::min(_lastRemoved[slot], count);
  for (size_t d = 0; d < count; ++d) {
    if (spawnable[count - 1 - d] == gridIndex) return count - 1 - d;
    if (hint + d < count && spawnable[hint + d] == gridIndex) return hint + d;
    if (d < hint && spawnable[hint - 1 - d] == gridIndex) return hint - 1 - d;
  }
  return count;
}

void RoadsGrid::RemovePaths(GridIndex gridIndex) {
  if (auto it = _paths.find(gridIndex); it != _paths.end() && it->second.Laid) {
    CellPaths& cell = it->second;
    cell.Laid = false;
    cell.IsCrossing = false;
    for (size_t slot = 0; slot < cell._pathsPerWalkerType.size(); ++slot) {
      cell._pathsPerWalkerType[slot].Clear();
      cell._hasPaths[slot] = false;
    }
  }
  for (size_t slot = 0; slot < _spawnableIndicesCache.size(); ++slot) {
    if (_spawnableIndices[slot].erase(gridIndex) == 0) continue;
    std::vector<GridIndex>& spawnable = _spawnableIndicesCache[slot];
    const size_t at = FindSpawnable(slot, gridIndex);
    if (at == spawnable.size()) continue;
    spawnable.erase(spawnable.begin() + static_cast<std::ptrdiff_t>(at));
    _spawnPlaces[slot].erase(_spawnPlaces[slot].begin() + static_cast<std::ptrdiff_t>(at));
    _lastRemoved[slot] = at;
  }
}

const RoadsGrid::PathsCache* RoadsGrid::Find(GridIndex gridIndex, WalkerType walkerType) const {
  const size_t slot = WalkerSlot(walkerType);
  if (slot >= 3) return nullptr;
  auto it = _paths.find(gridIndex);
  if (it == _paths.end() || !it->second._hasPaths[slot]) return nullptr;
  return &it->second._pathsPerWalkerType[slot];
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
  return it != _paths.end() && it->second.Laid && it->second.IsCrossing;
}

const std::vector<GridIndex>& RoadsGrid::GetSpawnableIndices(WalkerType walkerType) const {
  static const std::vector<GridIndex> none;
  const size_t slot = WalkerSlot(walkerType);
  return slot < 3 ? _spawnableIndicesCache[slot] : none;
}

void RoadsGrid::AddWays(GridIndex cell, foundation::RoadType roadType, const island::RoadTile& pathTile,
                        bool isCrossing, uint64_t spawnPlace) {
  if (!_pathAssets) return;
  // On a crossing of two layers one walker type may have an entry on each (a stone path over a
  // path): a way both offer is registered once.
  for (auto& list : _added) list.clear();
  for (const RoadPathData& entry : _pathAssets->GetRoadPathDatas(roadType)) {
    const size_t slot = WalkerSlot(entry.WalkerType);
    if (slot >= 3) continue;
    _offered.clear();
    pathTile.AppendPathAssets(*_pathAssets, entry.RoadType, entry.WalkerType, entry.PathType, isCrossing, _offered);
    _ways.clear();
    for (const island::RoadAgentPathAsset* asset : _offered) {
      // The collection hands out only its own assets.
      const auto* way = static_cast<const RoadAgentPathAsset*>(asset);
      if (std::find(_added[slot].begin(), _added[slot].end(), way) != _added[slot].end()) continue;
      _added[slot].push_back(way);
      _ways.push_back(way);
    }
    AddWays(cell, entry.WalkerType, _ways, isCrossing, spawnPlace);
  }
}

}  // namespace fernwake::walkers
