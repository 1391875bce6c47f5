#pragma once
// What the views follow of build and move mode: the grid colouring and the HUD's warehouse button.
// Declared here, below the views, so that BuildingBuilder and TARNBuildingPreview can implement
// them; the views know them as views::IBuildingBuilder and views::IBuildingPreview.

#include <memory>

#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::buildings {

// The building that follows the finger while it is placed or moved.
class IPlacementPreview {
 public:
  virtual ~IPlacementPreview() = default;
  // The surfaces its balance record accepts (flags).
  virtual foundation::SurfaceType SurfaceType() const = 0;
};

class IPlacementMode {
 public:
  virtual ~IPlacementMode() = default;
  // (preview, move the camera to it) when build or move mode starts.
  host::Event<IPlacementPreview&, bool> StartBuildingEvent;
  // (preview) when the mode ends without placing.
  host::Event<IPlacementPreview&> StopBuildingEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::buildings
