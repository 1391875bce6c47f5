#pragma once
// 2D colliders. For now only the polygon collider's outline: a list of closed paths, each a list
// of points in the object's local space. Point tests and raycasts come with the island input.

#include <cstddef>
#include <vector>

#include "host/core/component.h"
#include "host/math/vector.h"

namespace host {

class PolygonCollider2D : public Behaviour {
 public:
  int pathCount() const { return static_cast<int>(paths_.size()); }
  // Added paths are empty; removed ones go from the end. A negative count is refused with an
  // error.
  void SetPathCount(int count);
  // A copy of the path; an index out of range is logged and answers no points.
  std::vector<Vector2> GetPath(int index) const;
  // An index out of range is logged and changes nothing.
  void SetPath(int index, std::vector<Vector2> points);

 private:
  std::vector<std::vector<Vector2>> paths_;
};

}  // namespace host
