#pragma once
// Where a grid point lies on the island view's plane: the one mapping of the isometric diamond that
// the grid view draws with and the walkers face with. Pure arithmetic, no view needed.

#include "foundation/grid/grid_coordinates.h"
#include "host/math/vector.h"

namespace fernwake::island {

struct GridGeometry {
  // One cell's diamond: width and height in scene units.
  static constexpr host::Vector2 ElementSize{100.0f, 50.0f};

  static constexpr host::Vector3 GridPointToLocalPosition(foundation::GridPoint point) {
    return {(point.U - point.V) * ElementSize.x * 0.5f, (point.U + point.V) * ElementSize.y * -0.5f - ElementSize.y, 0};
  }
};

}  // namespace fernwake::island
