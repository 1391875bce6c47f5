#pragma once
// Who may take a pointer event on the island. IslandInput (island_input.h) offers each tap, press,
// release and drag to its registered handlers, highest priority first, until one takes it.

#include <cstdint>

#include "host/input/pointer_data.h"

namespace fernwake::island {

// A higher value is asked first.
enum class IslandPointerHandlerPriority : int32_t {
  IslandIsometricGrid = 0,
  ExpansionManager = 1,
  RoadBuilder = 2,
};

class IIslandPointerHandler {
 public:
  virtual ~IIslandPointerHandler() = default;
  virtual IslandPointerHandlerPriority Priority() const = 0;
  // Whether it still receives events while the island input is disabled.
  virtual bool AllowWhileBlocked() const = 0;
  // Each answers true when it took the event; the chain then stops.
  virtual bool HandlePointerClick(host::PointerData& data) = 0;
  virtual bool HandlePointerDown(host::PointerData& data) = 0;
  virtual bool HandlePointerUp(host::PointerData& data) = 0;
  virtual bool HandleDrag(host::PointerData& data) = 0;
};

}  // namespace fernwake::island
