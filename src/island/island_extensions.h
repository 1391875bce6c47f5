#pragma once
// The playable islands, in order: Island01 alone in this game.

#include <array>
#include <cstdint>
#include <span>

#include "foundation/text/enum_types.h"

namespace fernwake::island {

struct IslandExtensions {
  static std::span<const foundation::IslandId> AllIslandIds() { return Ids; }
  static constexpr int32_t IslandCount = 1;
  // The position in the list, or -1.
  static int32_t GetIndex(foundation::IslandId islandId) {
    for (size_t i = 0; i < Ids.size(); ++i)
      if (Ids[i] == islandId) return static_cast<int32_t>(i);
    return -1;
  }
  // The id at a position, or None.
  static foundation::IslandId GetIsland(int32_t index) {
    return index >= 0 && index < IslandCount ? Ids[static_cast<size_t>(index)] : foundation::IslandId::None;
  }
  static bool IsValid(foundation::IslandId islandId) { return GetIndex(islandId) >= 0; }

 private:
  static constexpr std::array<foundation::IslandId, 1> Ids{foundation::IslandId::Island01};
};

}  // namespace fernwake::island
