#pragma once
// A scroll view: a content rectangle moved inside a viewport rectangle (the view's own when none
// is set) by dragging, along the axes switched on.
//
// Movement: Unrestricted lets the content go anywhere; Elastic lets it be dragged past its edges
// with growing resistance and springs it back (taking `elasticity` seconds, roughly); Clamped
// keeps it inside. A content smaller than the viewport counts as the viewport's size, grown around
// its pivot. With inertia the content keeps the velocity of the drag when let go, slowed by
// `decelerationRate` per second.
//
// The per-frame step (the late frame callback, unscaled time) runs inertia and the elastic return
// and raises onValueChanged with the normalised position whenever the content, its size or the
// viewport's changed. The view is a canvas element: at the post-layout stage of a canvas update
// it takes the laid-out bounds and updates its scrollbars. Linked scrollbars show the normalised
// position and the visible share of the content, and dragging them moves the content.
//
// Normalised position per axis: 0 with the content's left (bottom) edge at the viewport's, 1 with
// its right (top) edge at the viewport's.

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/input/event_handlers.h"
#include "host/math/bounds.h"
#include "host/math/vector.h"
#include "host/ui/canvas_update.h"
#include "host/ui/rect_transform.h"
#include "host/ui/scrollbar.h"

namespace host {

class RectTransform;

class ScrollView : public Behaviour,
                   public ICanvasElement,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<RectTransform> content;
  // None: the view's own rectangle.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;

  Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.get(); }
  void SetHorizontalScrollbar(Scrollbar* scrollbar);
  Scrollbar* verticalScrollbar() const { return verticalScrollbar_.get(); }
  void SetVerticalScrollbar(Scrollbar* scrollbar);

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  // Drags being followed now.
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  Event<Vector2> onValueChanged;

  RectTransform& viewRect() const;
  // The content's and the viewport's bounds in the viewport's space, as last updated.
  Bounds contentBounds() const { return contentBounds_; }
  Bounds viewBounds() const { return viewBounds_; }
  void StopMovement() { velocity_ = {}; }

  // Drag handlers (primary button only).
  void OnInitializePotentialDrag(PointerData& data) override;
  void OnBeginDrag(PointerData& data) override;
  void OnDrag(PointerData& data) override;
  void OnEndDrag(PointerData& data) override;

  // ICanvasElement
  void Rebuild(CanvasUpdate stage) override;
  Transform* elementTransform() const override;
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  bool IsElementDestroyed() const override { return IsDestroyed() || IsBeingDestroyed(); }

  ~ScrollView() override;

 protected:
  // Moves the content (axes that are off keep their place).
  virtual void SetContentAnchoredPosition(Vector2 position);
  // Inertia, the elastic return and the change report.
  void OnLateFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRectSizeChanged() override { SetDirty(); }
  void OnDestroy() override;

  void UpdateBounds() const;
  // How far the content must move (after moving by `delta`) to come back inside the viewport.
  Vector2 CalculateOffset(Vector2 delta) const;
  void UpdateScrollbars(Vector2 offset);
  void UpdatePrevData();
  // Runs a canvas update now unless one ran since the view was enabled.
  void EnsureLayoutHasRebuilt();
  void SetNormalizedPosition(float value, int axis);
  void SetDirty();
  bool hasRebuiltLayout() const { return hasRebuiltLayout_; }

 private:
  void OnHorizontalScrollbar(float value) { SetNormalizedPosition(value, 0); }
  void OnVerticalScrollbar(float value) { SetNormalizedPosition(value, 1); }
  Vector2 LocalCursor(const PointerData& data) const;

  Ref<Scrollbar> horizontalScrollbar_;
  Ref<Scrollbar> verticalScrollbar_;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocalCursor_;
  Vector2 contentStartPosition_;
  mutable Bounds contentBounds_;
  mutable Bounds viewBounds_;
  Vector2 prevPosition_;
  Bounds prevContentBounds_;
  Bounds prevViewBounds_;
  bool hasRebuiltLayout_ = false;
};

}  // namespace host
