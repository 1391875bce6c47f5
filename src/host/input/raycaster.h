#pragma once
// Base of the event system's raycasters: the UI raycaster of a canvas (host/input/ui_raycaster.h)
// and the 2D raycaster of a camera (host/input/raycaster2d.h). A raycast adds the hits at a
// pointer's screen position, topmost first; the event system puts every raycaster's hits in one
// list, UI first (canvases draw over the scene), then the scene's cameras from the highest depth.

#include <vector>

#include "host/core/component.h"
#include "host/input/pointer_data.h"

namespace host {

class Camera;

class BaseRaycaster : public Behaviour {
 public:
  // The camera that turns screen points into world points, or none (screen pixels themselves).
  virtual Camera* eventCamera() const = 0;
  // Adds the hits at `data.position`, topmost first.
  virtual void Raycast(const PointerData& data, std::vector<RaycastResult>& results) = 0;
};

}  // namespace host
