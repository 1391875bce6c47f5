#pragma once
// A walker on the roads as the island camera needs it: where it is now. The walkers subsystem (10)
// implements it; until it lands there is no walker to show.

#include "foundation/grid/grid_coordinates.h"

namespace fernwake::island {

class RoadAgent {
 public:
  virtual ~RoadAgent() = default;
  // The walker's current position on the grid.
  virtual foundation::GridPoint Position() const = 0;
};

}  // namespace fernwake::island
