#pragma once
// The walker paths a road cell can offer, as the walkers subsystem authors them: one path asset per
// walker path type and pair of from and to sides, each saying which neighbours it needs left free.
// Walkers implement the collection when they land; until then only tests supply one.

#include <cstdint>

#include "foundation/text/enum_types.h"

namespace fernwake::island {

enum class WalkerPathType : int32_t { Straight = 0, Rounded = 1, Sidewalk = 2 };

enum class NeighbourType : int32_t { Ignore = 0, Block = 1 };

class RoadAgentPathAsset {
 public:
  virtual ~RoadAgentPathAsset() = default;
  // Ignore or Block for NE, SE, SW and NW; Block for any other value.
  virtual NeighbourType GetNeighbourType(foundation::Direction direction) const = 0;
};

class IRoadPathAssetCollection {
 public:
  virtual ~IRoadPathAssetCollection() = default;
  // The path from one side to another (the same side for a U-turn), or none.
  virtual const RoadAgentPathAsset* GetPathAsset(WalkerPathType pathType, foundation::Direction from,
                                                 foundation::Direction to) const = 0;
};

}  // namespace fernwake::island
