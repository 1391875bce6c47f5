#pragma once
// What the grid colouring follows of the buildings subsystem's build and move mode. BuildingBuilder
// and TARNBuildingPreview (src/buildings/) implement these when that subsystem lands; until then
// only tests supply a builder, and the colouring knows no build mode.

#include <memory>

#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::views {

// The building that follows the finger while it is placed or moved.
class IBuildingPreview {
 public:
  virtual ~IBuildingPreview() = default;
  // The surfaces its balance record accepts (flags).
  virtual foundation::SurfaceType SurfaceType() const = 0;
};

class IBuildingBuilder {
 public:
  virtual ~IBuildingBuilder() = default;
  // (preview, move the camera to it) when build or move mode starts.
  host::Event<IBuildingPreview&, bool> StartBuildingEvent;
  // (preview) when the mode ends without placing.
  host::Event<IBuildingPreview&> StopBuildingEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::views
