#pragma once
// A rectangular mask: graphics on its object and below draw only inside its rectangle. Nested
// masks clip to the overlap of all of them. Only enabled masks on active objects clip.

#include <optional>

#include "host/core/component.h"
#include "host/math/rect.h"
#include "host/math/vector.h"

namespace host {

class GameObject;
class RectTransform;

class RectMask : public Behaviour {
 public:
  RectTransform& rectTransform() const;
  // The world box of the mask's rectangle.
  Rect worldRect() const;
  // Whether a world point lies inside the mask (points outside reach nothing below it).
  bool IsRaycastLocationValid(Vector2 worldPoint) const { return worldRect().Contains(worldPoint); }

  // The clip rectangle for a graphic on `object`, or none when no mask is above it. An empty
  // overlap gives an empty rectangle.
  static std::optional<Rect> ClipRectFor(const GameObject& object);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace host
