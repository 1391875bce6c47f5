#pragma once
// A UI rectangle node: a local rectangle around the node's pivot, placed in its parent's space by
// a local position and scale. World placement follows the rectangle nodes among the object's
// ancestors (an ancestor without one places nothing). Rotation is not modelled.

#include <array>

#include "host/core/component.h"
#include "host/math/rect.h"
#include "host/math/vector.h"

namespace host {

class RectTransform : public Component {
 public:
  // Relative to the pivot: (x, y) is the bottom-left corner.
  Rect rect;
  Vector2 localPosition;
  Vector2 localScale{1, 1};

  // Bottom-left, top-left, top-right, bottom-right, in world space.
  std::array<Vector2, 4> GetWorldCorners() const;
  // The scales of this node and its ancestors multiplied.
  Vector2 lossyScale() const;
  // A point in this node's local space in world space.
  Vector2 TransformPoint(Vector2 local) const;
};

}  // namespace host
