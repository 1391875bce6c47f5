/*
 * Scrolls a content rectangle inside a viewport by dragging, by coasting or springing back in
 * OnLateFrame, and by setting normalized positions, and keeps the attached scrollbars in step. The
 * work rests on viewBounds_ and contentBounds_, both in the viewport's space: UpdateBounds must
 * run after anything moves or resizes the content and before CalculateOffset or a normalized
 * position is worked out. OnLateFrame compares the bounds and position with those saved by
 * UpdatePrevData to decide whether to update the bars and raise onValueChanged. Layout has to be
 * rebuilt once after enabling before the sizes count.
 */
#include "host/ui/scroll_view.h"

#include <cmath>
#include <limits>

#include "host/core/game_object.h"
#include "host/loop/host.h"
#include "host/math/scalar.h"
#include "host/math/smooth_damp.h"
#include "host/ui/canvas.h"
#include "host/ui/layout_queue.h"
#include "host/ui/rect_transform.h"
#include "host/ui/screen_point.h"
#include "host/ui/scrollbar.h"

namespace host {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(Vector3 v, int axis) { return axis == 0 ? v.x : v.y; }

// The resistance of an elastic edge: the further past it, the less the content follows, never
// more than one viewport's size.
float RubberDelta(float overStretching, float viewSize) {
  // An empty viewport would otherwise be a divisor of zero below.
  if (viewSize <= 0) return 0;
  const float sign = overStretching < 0 ? -1.0f : 1.0f;
  // Pulled 100 past the edge of a 200 viewport, the fraction is 1 - 1 / 1.275, about 0.216, so the
  // content follows by about 43. The sign of the input is kept.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

}  // namespace

ScrollView::~ScrollView() { CanvasUpdateRegistry::Unregister(*this); }

RectTransform& ScrollView::viewRect() const {
  return viewport != nullptr ? *viewport : RectTransform::Ensure(gameObject());
}

void ScrollView::OnDestroy() {
  // The bars may outlive the view.
  SetHorizontalScrollbar(nullptr);
  SetVerticalScrollbar(nullptr);
}

// The old bar is unsubscribed first, so setting the same bar again leaves one subscription, not
// two, and a replaced bar no longer drives this view. Null just detaches.
void ScrollView::SetHorizontalScrollbar(Scrollbar* scrollbar) {
  if (horizontalScrollbar_ != nullptr) {
    horizontalScrollbar_->onValueChanged.Unsubscribe({this, &ScrollView::OnHorizontalScrollbar});
  }
  horizontalScrollbar_ = scrollbar;
  if (scrollbar != nullptr) scrollbar->onValueChanged.Subscribe({this, &ScrollView::OnHorizontalScrollbar});
  SetDirty();
}

void ScrollView::SetVerticalScrollbar(Scrollbar* scrollbar) {
  if (verticalScrollbar_ != nullptr) {
    verticalScrollbar_->onValueChanged.Unsubscribe({this, &ScrollView::OnVerticalScrollbar});
  }
  verticalScrollbar_ = scrollbar;
  if (scrollbar != nullptr) scrollbar->onValueChanged.Subscribe({this, &ScrollView::OnVerticalScrollbar});
  SetDirty();
}

Transform* ScrollView::elementTransform() const { return &gameObject().transform(); }

void ScrollView::Rebuild(CanvasUpdate stage) {
  // Sizes are final only once layout has run. Saving the previous data afterwards keeps
  // OnLateFrame from reporting the layout's own changes as scrolling.
  if (stage != CanvasUpdate::PostLayout) return;
  UpdateBounds();
  UpdateScrollbars({});
  UpdatePrevData();
  hasRebuiltLayout_ = true;
}

void ScrollView::SetDirty() {
  if (!isActiveAndEnabled()) return;
  CanvasUpdateRegistry::RegisterForLayoutRebuild(*this);
  LayoutQueue::MarkLayoutForRebuild(RectTransform::Ensure(gameObject()));
}

void ScrollView::EnsureLayoutHasRebuilt() {
  // Forces the pending layout when a caller needs bounds before the first rebuild. The second test
  // keeps a call made during a layout rebuild from starting another one.
  if (!hasRebuiltLayout_ && !CanvasUpdateRegistry::IsRebuildingLayout()) Canvas::ForceUpdateCanvases();
}

void ScrollView::OnEnable() {
  CanvasUpdateRegistry::RegisterForLayoutRebuild(*this);
  SetDirty();
}

void ScrollView::OnDisable() {
  CanvasUpdateRegistry::Unregister(*this);
  // Layout may change while the view is disabled, so the next use has to wait for a fresh rebuild.
  hasRebuiltLayout_ = false;
  dragging_ = false;
  velocity_ = {};
}

void ScrollView::UpdateBounds() const {
  const Rect view = viewRect().rect();
  viewBounds_ = Bounds({view.center().x, view.center().y, 0}, {view.width, view.height, 0});
  if (content == nullptr) {
    contentBounds_ = Bounds{};
    return;
  }
  // The content's corners in the viewport's space.
  const RectTransform& vr = viewRect();
  // The limits start reversed, so the first corner replaces both.
  Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0};
  Vector3 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0};
  for (const Vector3& w : content->GetWorldCorners()) {
    const Vector3 p = vr.InverseTransformPoint(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
  }
  Vector3 size = hi - lo;
  Vector3 center = (lo + hi) * 0.5f;
  // A content smaller than the viewport counts as the viewport's size, grown around its pivot.
  const Vector2 pivot = content->pivot();
  const Vector3 excess = viewBounds_.size() - size;
  if (excess.x > 0) {
    // Content 100 wide with pivot 0 at x 0..100 in a 200 viewport has an excess of 100: the center
    // moves from 50 to 100 and the bounds become 0..200, with the left edge kept in place.
    center.x -= excess.x * (pivot.x - 0.5f);
    size.x = viewBounds_.size().x;
  }
  if (excess.y > 0) {
    center.y -= excess.y * (pivot.y - 0.5f);
    size.y = viewBounds_.size().y;
  }
  contentBounds_ = Bounds(center, size);
}

// Returns how far the content must still move, once shifted by delta, to cover the viewport again;
// zero means no gap. UpdateBounds makes the content at least as large as the viewport, so a gap
// can open at only one end of an axis.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Vector3 cmin = contentBounds_.min(), cmax = contentBounds_.max();
  const Vector3 vmin = viewBounds_.min(), vmax = viewBounds_.max();
  if (horizontal) {
    const float minOffset = vmin.x - (cmin.x + delta.x);
    const float maxOffset = vmax.x - (cmax.x + delta.x);
    // With the viewport starting at 0 and the content's left edge moved to 30, minOffset is -30,
    // the shift back to the edge. The small tolerance ignores rounding noise.
    if (minOffset < -0.001f) {
      offset.x = minOffset;
    } else if (maxOffset > 0.001f) {
      offset.x = maxOffset;
    }
  }
  if (vertical) {
    const float minOffset = vmin.y - (cmin.y + delta.y);
    const float maxOffset = vmax.y - (cmax.y + delta.y);
    if (maxOffset > 0.001f) {
      offset.y = maxOffset;
    } else if (minOffset < -0.001f) {
      offset.y = minOffset;
    }
  }
  return offset;
}

void ScrollView::SetContentAnchoredPosition(Vector2 position) {
  if (content == nullptr) return;
  const Vector2 now = content->anchoredPosition();
  // An axis that doesn't scroll keeps its current coordinate, whatever the caller computed for it.
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position == now) return;
  content->SetAnchoredPosition(position);
  UpdateBounds();
}

Vector2 ScrollView::LocalCursor(const PointerData& data) const {
  return ScreenPointToLocal(viewRect(), data.position, PressEventCamera(data));
}

void ScrollView::OnInitializePotentialDrag(PointerData& data) {
  if (data.button != PointerData::InputButton::Left) return;
  // Pressing stops content that is still coasting, even if no drag follows.
  velocity_ = {};
}

void ScrollView::OnBeginDrag(PointerData& data) {
  if (data.button != PointerData::InputButton::Left || !isActiveAndEnabled() || content == nullptr) return;
  UpdateBounds();
  // OnDrag measures from this pair of start values instead of adding up small steps, so resistance
  // at an edge doesn't build up and the content returns with the pointer.
  pointerStartLocalCursor_ = LocalCursor(data);
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollView::OnDrag(PointerData& data) {
  if (!dragging_ || data.button != PointerData::InputButton::Left || !isActiveAndEnabled() || content == nullptr) {
    return;
  }
  UpdateBounds();
  Vector2 position = contentStartPosition_ + (LocalCursor(data) - pointerStartLocalCursor_);
  // Past an edge: clamped stops there, elastic follows with resistance.
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    const Vector3 view = viewBounds_.size();
    // The position sits on the edge by now. The resisted amount has the offset's sign, so
    // subtracting it puts part of the overshoot back.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollView::OnEndDrag(PointerData& data) {
  if (data.button != PointerData::InputButton::Left) return;
  dragging_ = false;
}

void ScrollView::OnLateFrame() {
  if (content == nullptr) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const float dt = Host::Get().clocks().unscaledDeltaTime;
  const Vector2 offset = CalculateOffset({});
  // Nothing moves by itself during a drag, or when the content is in range and at rest.
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{}) && dt > 0) {
    Vector2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity_, axis);
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        const float from = At(position, axis);
        // The target is the nearest position in range, since the offset is the shift that closes
        // the gap.
        At(position, axis) = SmoothDamp(from, from + At(offset, axis), v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of the frame rate: a rate of 0.25
        // halves the speed in half a second, however many frames that takes.
        v *= std::pow(decelerationRate, dt);
        // Decay alone never reaches zero; the cutoff lets the view come to rest.
        if (std::fabs(v) < 1) v = 0;
        At(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      UpdateBounds();
      // Coasting can carry clamped content past an edge, so the new position is corrected before
      // it is applied.
      position += CalculateOffset(position - content->anchoredPosition());
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // The previous position must still be last frame's here, so this has to come before
    // UpdatePrevData. A pointer held still gives zero and bleeds the velocity off, so a release
    // after a pause doesn't fling.
    const Vector2 now = (content->anchoredPosition() - prevPosition_) / dt;
    // Blending smooths uneven pointer steps: at dt 0.02 the new speed counts for a fifth.
    velocity_ = Vector2::Lerp(velocity_, now, dt * 10);
  }
  if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
      content->anchoredPosition() != prevPosition_) {
    UpdateScrollbars(offset);
    onValueChanged.Raise(normalizedPosition());
    UpdatePrevData();
  }
}

void ScrollView::UpdatePrevData() {
  prevPosition_ = content != nullptr ? content->anchoredPosition() : Vector2{};
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
}

void ScrollView::UpdateScrollbars(Vector2 offset) {
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = (axis == 0 ? horizontalScrollbar_ : verticalScrollbar_).get();
    if (bar == nullptr) continue;
    const float contentSize = At(contentBounds_.size(), axis);
    const float viewSize = At(viewBounds_.size(), axis);
    // A 200 viewport over 800 of content gives a handle of 0.25; 40 past an edge shrinks it to
    // 0.2. Content of size zero gives a full bar.
    bar->SetSize(contentSize > 0 ? Clamp01((viewSize - std::fabs(At(offset, axis))) / contentSize) : 1);
    // Setting the value silently keeps the bar from calling back into this view's own handler.
    bar->SetValueWithoutNotify(axis == 0 ? horizontalNormalizedPosition() : verticalNormalizedPosition());
  }
}

float ScrollView::horizontalNormalizedPosition() const {
  UpdateBounds();
  const Vector3 c = contentBounds_.min(), v = viewBounds_.min();
  const float hidden = contentBounds_.size().x - viewBounds_.size().x;
  // With nothing hidden there is no range to divide by, so the answer is one end or the other.
  if (hidden <= 0) return v.x > c.x ? 1.0f : 0.0f;
  // With the viewport at 0..200 and content at -150..450, 400 is hidden and the position is 150 /
  // 400 = 0.375. Zero means the left edges meet, one the right edges.
  return (v.x - c.x) / hidden;
}

float ScrollView::verticalNormalizedPosition() const {
  UpdateBounds();
  const Vector3 c = contentBounds_.min(), v = viewBounds_.min();
  const float hidden = contentBounds_.size().y - viewBounds_.size().y;
  if (hidden <= 0) return v.y > c.y ? 1.0f : 0.0f;
  return (v.y - c.y) / hidden;
}

void ScrollView::SetNormalizedPosition(Vector2 p) {
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

void ScrollView::SetNormalizedPosition(float value, int axis) {
  if (content == nullptr) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
  // The inverse of the normalized getters: with 400 hidden and the viewport starting at 0, a value
  // of 0.5 puts the content's minimum at -200.
  const float targetMin = At(viewBounds_.min(), axis) - value * hidden;
  // In the viewport's space; the content's parent is usually the viewport, so the shift applies
  // as is to its local position.
  Vector3 local = content->localPosition();
  float& coordinate = axis == 0 ? local.x : local.y;
  const float moved = coordinate + targetMin - At(contentBounds_.min(), axis);
  // Shifts of 0.01 or less are skipped, which also leaves the velocity alone. A real jump clears
  // it on this axis, so old momentum doesn't carry the content away from the requested place.
  if (std::fabs(coordinate - moved) > 0.01f) {
    coordinate = moved;
    content->SetLocalPosition(local);
    At(velocity_, axis) = 0;
    UpdateBounds();
  }
}

}  // namespace host
