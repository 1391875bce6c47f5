#pragma once
// Boost percentages per cell that buildings contribute. The island listens to its changes; the
// buildings subsystem fills in the percentages when it lands.

#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"

namespace fernwake::island {

class BoostGrid {
 public:
  // (cell) raised when a cell's boost changed.
  host::Event<foundation::GridIndex> BoostChangedEvent;
};

}  // namespace fernwake::island
