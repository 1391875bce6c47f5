#pragma once
// What the currency flights need of the islands, and what the photo-mode toggles read of photo
// mode. The islands view (src/views/island/) implements the island views, the building views
// (src/views/buildings/building_builder_view.h) the build mode view; photo mode is still to come,
// and until it lands only tests provide it.

#include <cstdint>

#include "app/scenes/islands_manager_view_port.h"
#include "host/core/event.h"
#include "host/math/vector.h"
#include "ui/ports/buildings.h"

namespace host {
class Camera;
}  // namespace host

namespace fernwake::ui {

// Build mode of a full island view.
class IBuildingBuilderView {
 public:
  virtual ~IBuildingBuilderView() = default;
  // Raised with the preview when the player cancels placing a building (the name is spelled so).
  virtual host::Event<ITARNBuildingPreview&>& BuilidCancelledEvent() = 0;
};

// An island view of any kind (views::BaseIslandView).
class IBaseIslandView {
 public:
  virtual ~IBaseIslandView() = default;
  // An island world position to screen pixels, through the camera its camera operator view drives.
  virtual host::Vector3 WorldToScreenPoint(host::Vector3 world) const = 0;
  // The camera that shows the island (taps on the island go through it); none without one.
  virtual host::Camera* IslandCamera() const = 0;
};

// The full island view, the one with a build mode (views::IslandView).
class IIslandView : public virtual IBaseIslandView {
 public:
  // The island's build mode view; none when the island view has none.
  virtual IBuildingBuilderView* GetBuildingBuilderView() = 0;
};

// The islands view as the interface needs it: what the shell asks of it, and the island view shown.
class IIslandsManagerView : public app::IIslandsManagerView {
 public:
  // None while no island view is loaded.
  virtual IBaseIslandView* CurrentIslandView() const = 0;
  // Raised with the new island view (or none) whenever the current one changes.
  virtual host::Event<IBaseIslandView*>& IslandChangedEvent() = 0;
};

// Photo mode as its toggles see it; the island's photo-mode view implements it.
class IPhotoModeView {
 public:
  virtual ~IPhotoModeView() = default;
  // Sharing is supported and the balance switch "isEnabled" of "photoMode" is on.
  virtual bool IsEnabled() const = 0;
  virtual bool IsActive() const = 0;
  // Starts photo mode when enabled, stops it when active.
  virtual void ToggleScreenshotTool() = 0;
  // (active).
  host::Event<bool> IsActiveChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::ui
