#pragma once
// The placement of a UI object: a rectangle laid out in its parent's rectangle by anchors, a pivot,
// an anchored position and a size delta. It is the object's transform (it replaces the plain one),
// so rotation, scale and world placement work as for any transform.
//
// - Anchors are fractions of the parent's rectangle (the parent object's rect transform; a parent
//   without one counts as a rectangle of size zero at its origin). Equal anchors pin a point,
//   different ones stretch with the parent.
// - The rectangle's size is the anchors' span of the parent's size plus the size delta; its pivot
//   is at the local origin.
// - The anchored position is the pivot's offset from the anchor reference point (the point of the
//   anchor rectangle at the pivot's fractions) and is kept when the parent's rectangle changes.
//   Writing the local position directly moves the anchored position with it.
// - When the size of the rectangle changes (own anchors, size delta, a new parent, or a parent's
//   rectangle that a stretched child follows), its enabled behaviours on active objects hear
//   OnRectSizeChanged, and so do those of the children whose rectangles follow.

#include <array>
#include <cstdint>
#include <memory>

#include "host/core/transform.h"
#include "host/math/rect.h"
#include "host/math/vector.h"

namespace host {

class GameObject;
struct LayoutComponents;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  // The object's rect transform, adding one in place of its plain transform when it has none.
  static RectTransform& Ensure(GameObject& object);

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(Vector3 v);

  // The rectangle in local space, around the pivot at the origin.
  Rect rect() const;
  // The rectangle this one would have in a parent rectangle `parentRect` (rect() passes the
  // parent's own; walking down a tree, callers can pass what they computed for the parent).
  Rect RectIn(const Rect& parentRect) const;
  // Sets the size along an axis keeping the current anchors (the size delta takes the rest).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The object's layout components (host/ui/layout_element.h), kept until its components change.
  const LayoutComponents& layoutComponents() const;

  RectTransform();
  ~RectTransform() override;

  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  // The axis-aligned box around the world corners, in x and y.
  Rect GetWorldBox() const;

 protected:
  void OnParentChanged() override;

 private:
  // The parent's rectangle (size zero without a rect parent).
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  // Changes one input of the rectangle, keeping the anchored position.
  void Apply(Vector2& field, Vector2 value);
  // After the rectangle may have changed from `oldRect`: tells the object when the size changed
  // and moves the children along with the new rectangle.
  void Changed(Rect oldRect);
  void ParentRectChanged(const Rect& oldParentRect);
  void SendSizeChanged();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  // The reference point the local position was last written against; until then the anchored
  // position reads against the current one.
  Vector2 reference_;
  bool referenceKnown_ = false;
  // The rectangle last laid out, to tell a new parent's effect on the size.
  Rect lastRect_;
  bool lastRectKnown_ = false;
  mutable std::unique_ptr<LayoutComponents> layout_;
  mutable uint64_t layoutVersion_ = 0;
};

}  // namespace host
