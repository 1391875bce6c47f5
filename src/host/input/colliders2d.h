#pragma once
// 2D colliders: shapes in the x-y plane of their object, for point tests and the 2D raycaster.
//
// A collider's shape is given in its object's local space, moved by `offset`, and placed in the
// world by the object's transform (position, rotation about z and scale, through the parents; a
// turn about x or y is flattened onto the plane). Edges count as inside. A circle stays a circle:
// its radius grows with the larger of the two scales. A shape whose placement collapses it (a
// scale of 0) holds no point.
//
// A collider takes part while it is enabled on an active object; its layer is its object's
// (host/core/layers.h). Physics2D answers which colliders hold a world point, from a cache of
// the world shapes that is built again when a placement, a shape or the set of colliders changed.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/core/component.h"
#include "host/core/layers.h"
#include "host/math/bounds.h"
#include "host/math/vector.h"

namespace host {

// Local plane to world plane: world = origin + x * axisX + y * axisY.
struct Placement2D {
  Vector2 origin;
  Vector2 axisX{1, 0};
  Vector2 axisY{0, 1};

  Vector2 Apply(Vector2 local) const { return origin + axisX * local.x + axisY * local.y; }
  // The reverse placement; false (and `out` unchanged) when the placement is collapsed.
  bool Invert(Placement2D& out) const;
};

class Collider2D : public Behaviour {
 public:
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);

  // The object's layer.
  int layer() const;

  // The shape's world box: x and y from the placed shape, z the object's world z (no depth).
  Bounds bounds() const;
  // Whether the world point lies in the shape.
  bool OverlapPoint(Vector2 worldPoint) const;

  // The object's placement in the plane, now.
  Placement2D WorldPlacement() const;
  // The same tests for a given placement (and its reverse), which callers may cache.
  virtual void WorldBox(const Placement2D& toWorld, Vector2& min, Vector2& max) const = 0;
  virtual bool Contains(Vector2 world, const Placement2D& toWorld, const Placement2D& toLocal) const = 0;
  // How far along a ray from `origin` (outside the shape) in the unit direction `direction` the
  // ray first meets the shape's edge; false when it never does.
  virtual bool EntryDistance(Vector2 origin, Vector2 direction, const Placement2D& toWorld,
                             float& distance) const = 0;

  // The colliders taking part, in the order they were enabled.
  static const std::vector<Collider2D*>& Enabled();
  // Moves whenever a collider is enabled, disabled or reshaped.
  static uint64_t shapesVersion();

  ~Collider2D() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  static void Reshaped();

 private:
  Vector2 offset_;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  // Negative sizes are taken as their magnitude.
  void SetSize(Vector2 size);

  void WorldBox(const Placement2D& toWorld, Vector2& min, Vector2& max) const override;
  bool Contains(Vector2 world, const Placement2D& toWorld, const Placement2D& toLocal) const override;
  bool EntryDistance(Vector2 origin, Vector2 direction, const Placement2D& toWorld, float& distance) const override;

 private:
  Vector2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  // A negative radius is taken as its magnitude.
  void SetRadius(float radius);

  void WorldBox(const Placement2D& toWorld, Vector2& min, Vector2& max) const override;
  bool Contains(Vector2 world, const Placement2D& toWorld, const Placement2D& toLocal) const override;
  bool EntryDistance(Vector2 origin, Vector2 direction, const Placement2D& toWorld, float& distance) const override;

 private:
  float radius_ = 0.5f;
};

// A list of closed paths, each a list of points in the object's local space (before `offset`). A
// point is inside when it lies on an edge or inside an odd number of paths (a path inside another
// cuts a hole). Paths of fewer than three points hold no area but their edges.
class PolygonCollider2D : public Collider2D {
 public:
  int pathCount() const { return static_cast<int>(paths_.size()); }
  // Added paths are empty; removed ones go from the end. A negative count is refused with an
  // error.
  void SetPathCount(int count);
  // A copy of the path; an index out of range is logged and answers no points.
  std::vector<Vector2> GetPath(int index) const;
  // An index out of range is logged and changes nothing.
  void SetPath(int index, std::vector<Vector2> points);

  void WorldBox(const Placement2D& toWorld, Vector2& min, Vector2& max) const override;
  bool Contains(Vector2 world, const Placement2D& toWorld, const Placement2D& toLocal) const override;
  bool EntryDistance(Vector2 origin, Vector2 direction, const Placement2D& toWorld, float& distance) const override;

 private:
  std::vector<std::vector<Vector2>> paths_;
};

// One collider met by a 2D ray cast: where the ray meets it and how far from the ray's origin (0
// for a collider that holds the origin).
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  float distance = 0;
};

class Physics2D {
 public:
  Physics2D() = delete;

  // Fills `results` with at most `capacity` colliders met by the ray from `origin` along
  // `direction`, of unlimited length, on a layer of `mask`: nearest first, and among equals in the
  // order they were enabled. Colliders that hold the origin are met at distance 0; a direction of
  // (almost) no length meets only those (a tap through a camera looking straight at the plane).
  // Returns how many were written. Allocates nothing once the cache has grown to the scene.
  static int RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D* results, int capacity,
                             LayerMask mask = LayerMask::Everything());

  // Appends to `out` the colliders that hold `point`, on a layer of `mask`, in the order they were
  // enabled. Allocates nothing once the cache and `out` have grown to the scene.
  static void OverlapPointAll(Vector2 point, LayerMask mask, std::vector<Collider2D*>& out);
};

}  // namespace host
