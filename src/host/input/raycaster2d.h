#pragma once
// The 2D raycaster of a camera: a pointer hits the 2D colliders (host/input/colliders2d.h) under
// its screen position, as the camera on the raycaster's object sees them, on the layers of the
// event mask. A point outside the camera's viewport hits nothing.
//
// Hits carry the collider's object, this raycaster, the world point hit (x and y under the
// pointer, z the collider's object's) and the screen position; `distance` is how far the object
// lies in front of the camera, and `sortingOrder` that of a renderer on the object (0 without
// one). Nearest to the eye first: higher sorting order, then nearer, then the collider enabled
// last.

#include <vector>

#include "host/core/layers.h"
#include "host/input/raycaster.h"

namespace host {

class Collider2D;

class Raycaster2D : public BaseRaycaster {
 public:
  // The layers it hits (all of them unless set).
  LayerMask eventMask = LayerMask::Everything();

  // The camera on the raycaster's object.
  Camera* eventCamera() const override;
  void Raycast(const PointerData& data, std::vector<RaycastResult>& results) override;

  // The enabled ones, in the order they were enabled.
  static const std::vector<Raycaster2D*>& Enabled();

  ~Raycaster2D() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Collider2D*> hits_;  // kept for its storage
};

}  // namespace host
