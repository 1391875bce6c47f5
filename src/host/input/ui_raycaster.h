#pragma once
// Raycasts against the graphics of one canvas (the canvas on the raycaster's object). A hit is a
// graphic that is a raycast target, enabled on an active object and drawn by the canvas, whose
// rectangle holds the point, inside every rect mask above it and not under a canvas group that
// blocks no raycasts. Screen points become world points through the canvas's camera (screen
// pixels themselves for an overlay canvas). Disabling the raycaster takes its canvas out of input.

#include <vector>

#include "host/core/component.h"
#include "host/input/pointer_data.h"
#include "host/math/rect.h"

namespace host {

class Camera;
class Canvas;
class Transform;

class UiRaycaster : public Behaviour {
 public:
  Canvas* canvas() const;
  // The camera screen points go through, or none for an overlay canvas.
  Camera* eventCamera() const;
  int sortingOrder() const;

  // Adds the hits at `data.position`, topmost first.
  virtual void Raycast(const PointerData& data, std::vector<RaycastResult>& results);

  // The enabled raycasters, in the order they were enabled.
  static const std::vector<UiRaycaster*>& Enabled();

  ~UiRaycaster() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // One transform on the path from the canvas down to the last graphic tested, with the ray's
  // point in its space: graphics come in hierarchy order, so siblings share their parents'
  // conversions.
  struct PathEntry {
    const Transform* transform;
    Vector3 local;
    Rect rect;  // its rectangle (size zero for a plain transform)
  };
  std::vector<PathEntry> path_;
};

}  // namespace host
