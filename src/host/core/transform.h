#pragma once
// The placement of a scene object: position, rotation and scale relative to its parent, and the
// world placement they add up to through the parents. Every object has exactly one transform,
// made with the object; it comes first among the object's components and cannot be destroyed on
// its own.
//
// The hierarchy itself (parent, ordered children) lives on the GameObject; the transform reads it
// and adds the placement-aware moves (SetParent keeping the world placement) and the sibling
// calls under their transform names.
//
// Rotation: kept as a quaternion. Euler angles are in degrees, applied about z, then x, then y
// (see host/math/quaternion.h). Local Euler angles written with SetLocalEulerAngles read back as
// written (no wrapping into 0..360), so that animating them goes the way it was asked to; after a
// write through a quaternion or a world rotation they are derived, each in [0, 360).
//
// Derived transforms: adding a component type derived from Transform (the UI's rect transform)
// replaces the object's plain transform, which takes over its local placement; the old transform
// is destroyed and its handles read absent. GameObject::transform() answers whichever the object
// has. A derived transform can hear about a new parent through OnParentChanged.
//
// The changed flag is set by every write to the placement, on the transform and every transform
// below it (their world placement moved with it), and by moving it under another parent; code
// clears it (SetHasChanged(false)) once it has reacted.
//
// Two counters for the whole host let caches of placements tell when to look again. The hierarchy
// version moves whenever an object moves under another parent, is destroyed, or has its
// transform replaced by a derived one. The placement version moves with it, and also whenever
// the placement of any transform is written (a rect transform's rectangle inputs included, as
// they rewrite the local position). A cache keeps the versions it was built at: while the
// hierarchy version stays, the transforms it points to are alive and have the same parents;
// while the placement version stays, their values are the same too.

#include <cstddef>
#include <cstdint>

#include "host/core/component.h"
#include "host/math/quaternion.h"
#include "host/math/vector.h"

namespace host {

class Transform : public Component {
 public:
  Transform() { isTransform_ = true; }

  // ---- local placement, in the parent's space ------------------------------------------------
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation);
  Vector3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vector3 degrees);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale);

  // ---- world placement, through the parents --------------------------------------------------
  Vector3 position() const;
  // Sets the local position that puts the object at `position` in the world. Under a parent
  // scaled to 0 on an axis, that axis of the local position becomes 0.
  void SetPosition(Vector3 position);
  Quaternion rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // The world scale along the object's own axes; under rotated, unevenly scaled parents the
  // world shape is skewed and this is an approximation.
  Vector3 lossyScale() const;

  // A point from this transform's local space to the world, and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  bool hasChanged() const { return hasChanged_; }
  void SetHasChanged(bool changed) { hasChanged_ = changed; }

  static uint64_t hierarchyVersion() { return hierarchyVersion_; }
  static uint64_t placementVersion() { return placementVersion_; }
  // The placement version at which this transform's world placement last moved (its own write, a
  // parent's, or a move under another parent): a cache of one object's placement compares it, so
  // that a camera moving does not make every other object's placement be read again.
  uint64_t placementStamp() const { return placementStamp_; }

  // ---- hierarchy -----------------------------------------------------------------------------
  // The parent object's transform, or nullptr at the top level.
  Transform* parent() const;
  // Moves the object under `parent` (nullptr: the top level), last among its children. With
  // `worldPositionStays` the world position, rotation and (as far as it can) scale are kept by
  // rewriting the local placement; without it the local placement is kept and the world one
  // follows the new parent. Refused as GameObject::SetParent refuses.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const;
  // The transform of the child at `index`, or nullptr when out of range.
  Transform* GetChild(size_t index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 protected:
  // After the object was moved under another parent (or to the top level).
  virtual void OnParentChanged() {}

 private:
  friend class Host;
  // This transform and every one below it moved.
  void MarkChanged();
  static void PlacementChanged() { ++placementVersion_; }
  static void HierarchyChanged() {
    ++hierarchyVersion_;
    ++placementVersion_;
  }

  inline static uint64_t hierarchyVersion_ = 0;
  inline static uint64_t placementVersion_ = 0;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localEuler_;
  Vector3 localScale_{1, 1, 1};
  bool hasChanged_ = true;
  uint64_t placementStamp_ = 0;
};

}  // namespace host
