/*
 * Derives a UI rectangle on demand from its parent's and passes changes down the tree. The setters
 * for anchors, pivot and size delta go through Apply, which holds the anchored position still;
 * Changed then compares old and new rectangles, notifies behaviours and has each child rect
 * transform adjust itself in ParentRectChanged. Placement lives in the local position, which reads
 * as an anchored position only together with reference_, the anchor point it was written against.
 */
#include "host/ui/rect_transform.h"

#include <algorithm>
#include <exception>

#include "host/core/fast_cast.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/ui/layout_element.h"

namespace host {

RectTransform& RectTransform::Ensure(GameObject& object) {
  if (auto* r = FastCast<RectTransform>(&object.transform())) return *r;
  return object.Add<RectTransform>();
}

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

const LayoutComponents& RectTransform::layoutComponents() const {
  const GameObject& object = gameObject();
  // A different component version means the cached set may be out of date, so it is rebuilt before
  // use.
  if (!layout_ || layoutVersion_ != object.componentsVersion()) {
    layout_ = std::make_unique<LayoutComponents>(object);
    layoutVersion_ = object.componentsVersion();
  }
  return *layout_;
}

Rect RectTransform::ParentRect() const {
  if (const auto* p = FastCast<const RectTransform>(parent())) return p->rect();
  return {};
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
  // With anchors 0 to 1 and pivot 0.25 in a parent spanning -100..100, fx is 0.25 and the
  // reference x is -50.
  const float fx = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  const float fy = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {pr.x + pr.width * fx, pr.y + pr.height * fy};
}

Rect RectTransform::RectIn(const Rect& pr) const {
  // A parent 200 wide, anchors 0.25 to 0.75 and a size delta of 20 give a width of 120; with pivot
  // 0.5 the rectangle starts at x = -60.
  const float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  const float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Vector2 RectTransform::anchoredPosition() const {
  const Vector2 ref = referenceKnown_ ? reference_ : AnchorReference(ParentRect());
  const Vector3 local = localPosition();
  return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 v) { SetAnchoredPosition3D({v.x, v.y, localPosition().z}); }

Vector3 RectTransform::anchoredPosition3D() const {
  const Vector2 a = anchoredPosition();
  return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  reference_ = AnchorReference(ParentRect());
  referenceKnown_ = true;
  SetLocalPosition({reference_.x + v.x, reference_.y + v.y, v.z});
}

// The old rectangle is taken by value because OnParentChanged passes lastRect_ itself, which is
// overwritten before the comparison; through a reference the two would always look equal. An
// unchanged rectangle ends the walk down the tree.
void RectTransform::Changed(Rect oldRect) {
  const Rect r = rect();
  lastRect_ = r;
  lastRectKnown_ = true;
  if (r == oldRect) return;
  if (r.width != oldRect.width || r.height != oldRect.height) SendSizeChanged();
  for (GameObject* child : gameObject().Children()) {
    if (auto* c = FastCast<RectTransform>(&child->transform())) c->ParentRectChanged(oldRect);
  }
}

void RectTransform::ParentRectChanged(const Rect& oldParentRect) {
  // ParentRect() already returns the new rectangle at this point, so the old layout has to be
  // computed from the one passed in.
  const Rect oldRect = RectIn(oldParentRect);
  const Vector2 ref = referenceKnown_ ? reference_ : AnchorReference(oldParentRect);
  const Vector3 local = localPosition();
  SetAnchoredPosition({local.x - ref.x, local.y - ref.y});
  Changed(oldRect);
}

void RectTransform::SendSizeChanged() {
  GameObject& object = gameObject();
  if (!object.activeInHierarchy()) return;
  for (Behaviour* b : object.GetAll<Behaviour>()) {
    if (!b->isActiveAndEnabled()) continue;
    // A behaviour that throws is logged, and the ones after it still get the call.
    try {
      b->OnRectSizeChanged();
    } catch (const std::exception& e) {
      EngineLog::Exception(e.what());
    } catch (...) {
      EngineLog::Exception("unknown exception");
    }
  }
}

void RectTransform::Apply(Vector2& field, Vector2 value) {
  // Both values must be read before the field changes, since each can depend on it. Writing the
  // anchored position back then moves the local position to the new reference point.
  const Vector2 anchored = anchoredPosition();
  const Rect oldRect = rect();
  field = value;
  SetAnchoredPosition(anchored);
  Changed(oldRect);
}

void RectTransform::SetAnchorMin(Vector2 v) { Apply(anchorMin_, v); }
void RectTransform::SetAnchorMax(Vector2 v) { Apply(anchorMax_, v); }
void RectTransform::SetPivot(Vector2 v) { Apply(pivot_, v); }
void RectTransform::SetSizeDelta(Vector2 v) { Apply(sizeDelta_, v); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect pr = ParentRect();
  Vector2 d = sizeDelta_;
  if (axis == Axis::Horizontal) {
    // In a parent 200 wide with anchors spanning half of it, a size of 150 leaves a size delta of
    // 50.
    d.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  } else {
    d.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  }
  SetSizeDelta(d);
}

void RectTransform::OnParentChanged() {
  // The local position stays as the move left it; the anchored position reads against the new
  // parent's reference point from now on.
  reference_ = AnchorReference(ParentRect());
  referenceKnown_ = true;
  // Before a first layout there is no earlier rectangle to compare with, so nothing is announced.
  if (lastRectKnown_) Changed(lastRect_);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0}, Vector3{r.xMax(), r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  for (auto& c : corners) c = TransformPoint(c);
  return corners;
}

Rect RectTransform::GetWorldBox() const {
  const auto c = GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

}  // namespace host
