#pragma once
// Setups for grid tests: a plain grid of one surface, or one drawn row by row
// (G grass, B beach, W water, S sand, R rock, M mud, N snow, P plaza, . none).

#include <string>
#include <vector>

#include "island/island_setup.h"

namespace fernwake::island::testing {

inline foundation::SurfaceType SurfaceOfLetter(char letter) {
  using foundation::SurfaceType;
  switch (letter) {
    case 'G': return SurfaceType::Grass;
    case 'B': return SurfaceType::Beach;
    case 'W': return SurfaceType::Water;
    case 'S': return SurfaceType::Sand;
    case 'R': return SurfaceType::Rock;
    case 'M': return SurfaceType::Mud;
    case 'N': return SurfaceType::Snow;
    case 'P': return SurfaceType::Plaza;
    default: return SurfaceType::None;
  }
}

inline IslandSetup DrawnSetup(const std::vector<std::string>& rows) {
  IslandSetup::Fields f;
  f.Size = {rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size())};
  f.Tiles.clear();
  for (const std::string& row : rows) {
    for (char letter : row) f.Tiles.push_back(SurfaceOfLetter(letter));
  }
  return IslandSetup(f);
}

inline IslandSetup PlainSetup(int u, int v, foundation::SurfaceType surface = foundation::SurfaceType::Grass) {
  IslandSetup::Fields f;
  f.Size = {u, v};
  f.Tiles.assign(static_cast<size_t>(u) * static_cast<size_t>(v), surface);
  return IslandSetup(f);
}

}  // namespace fernwake::island::testing
