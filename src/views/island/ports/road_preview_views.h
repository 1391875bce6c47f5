#pragma once
// What the road editing view calls of the buildings subsystem's road views. RoadPreviewView (a
// RoadViewBase) and its scene template (src/views/buildings/) implement these when that subsystem
// lands; until then only tests supply preview views, and the road editing view shows none.

#include "foundation/grid/grid_coordinates.h"
#include "host/core/game_object.h"
#include "host/math/color.h"
#include "island/ports/island_tiles.h"
#include "views/island/ports/grid_object_views.h"

namespace fernwake::views {

// The view of one road preview: a scene component.
class IRoadPreviewView {
 public:
  virtual ~IRoadPreviewView() = default;
  virtual void Initialize(island::IslandRoadPreview& preview, const IGridObjectViewDependencies& dependencies) = 0;
  // The cell of its preview.
  virtual foundation::GridIndex Index() const = 0;
  // The tint of its road sprites (RoadViewBase.SetColor).
  virtual void SetColor(host::Color color) = 0;
  virtual void PlayPlaceAnimation(bool playAnimation) = 0;
  // Destroys the view's object, with the demolition particles when asked.
  virtual void DestroyRoadPreview(bool playParticles) = 0;
};

// The scene's template of a road preview view.
class IRoadPreviewViewTemplate {
 public:
  virtual ~IRoadPreviewViewTemplate() = default;
  // A new instance under the parent, not yet initialised; none (logged by the template) when it
  // cannot be made.
  virtual IRoadPreviewView* Instantiate(host::GameObject& parent) = 0;
};

}  // namespace fernwake::views
