#pragma once
// An axis-aligned box: a centre and half-sizes (extents), as renderers and colliders report them.

#include "host/math/vector.h"

namespace host {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // From a centre and a full size.
  constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size.x / 2, size.y / 2, size.z / 2) {}

  bool operator==(const Bounds&) const = default;
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
};

}  // namespace host
