#include "island/boost_grid.h"

#include <algorithm>
#include <limits>

namespace fernwake::island {

using foundation::GridArea;
using foundation::GridIndex;

bool BoostedTile::AddBoost(const std::string& identifier, int32_t boost) {
  auto it = _boosts.find(identifier);
  if (it != _boosts.end() && it->second == boost) return false;
  _boosts.insert_or_assign(identifier, boost);
  return true;
}

bool BoostedTile::RemoveBoost(const std::string& identifier) { return EraseKeepingOrder(_boosts, identifier); }

void BoostGrid::SetBoost(const std::string& identifier, GridArea area, int32_t boost) {
  std::vector<GridIndex> changed;
  OrderedSet<GridIndex> inArea;
  for (GridIndex cell : area.Indices()) {
    inArea.insert(cell);
    if (_boostedTiles[cell].AddBoost(identifier, boost)) changed.push_back(cell);
  }
  for (auto it = _boostedTiles.begin(); it != _boostedTiles.end(); ++it) {
    if (inArea.contains(it->first)) continue;
    if (it.value().RemoveBoost(identifier)) changed.push_back(it->first);
  }
  RaiseChanged(changed);
}

void BoostGrid::RemoveBoost(const std::string& identifier) {
  std::vector<GridIndex> changed;
  for (auto it = _boostedTiles.begin(); it != _boostedTiles.end(); ++it)
    if (it.value().RemoveBoost(identifier)) changed.push_back(it->first);
  RaiseChanged(changed);
}

// The events go out once the grid is whole again: a handler that reads or sets boosts then sees
// the finished change and cannot disturb the walk over the tiles.
void BoostGrid::RaiseChanged(const std::vector<GridIndex>& cells) {
  for (GridIndex cell : cells) BoostChangedEvent.Raise(cell);
}

int32_t BoostGrid::GetBoostInArea(GridArea area) {
  _countedContributors.clear();
  int64_t sum = 0;
  for (GridIndex cell : area.Indices()) {
    auto tile = _boostedTiles.find(cell);
    if (tile == _boostedTiles.end()) continue;
    for (const auto& [identifier, boost] : tile->second.Boosts())
      if (_countedContributors.insert(identifier).second) sum += boost;
  }
  _countedContributors.clear();
  // Many large contributions must not wrap into a negative boost.
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace fernwake::island
