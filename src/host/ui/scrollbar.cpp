/*
 * Turns a value and a size, both 0..1, into the handle's anchors, and a drag back into a value.
 * The setters store the number first and then call UpdateVisuals; a drag goes through SetValue, so
 * it moves the handle and raises onValueChanged by the same path. OnBeginDrag must run before
 * OnDrag, because it records the grab offset that the drag subtracts.
 */
#include "host/ui/scrollbar.h"

#include "host/core/game_object.h"
#include "host/math/scalar.h"
#include "host/ui/rect_transform.h"
#include "host/ui/screen_point.h"

namespace host {

RectTransform* Scrollbar::container() const { return ParentRectTransform(handleRect.get()); }

void Scrollbar::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Scrollbar::Set(float v, bool sendCallback) {
  v = Clamp01(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (sendCallback) onValueChanged.Raise(value_);
}

void Scrollbar::SetSize(float size) {
  size = Clamp01(size);
  if (size == size_) return;
  size_ = size;
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  if (handleRect == nullptr) return;
  const float movement = value_ * (1 - size_);
  // With value 0.25 and size 0.2 the movement is 0.2, so the handle spans 0.2 to 0.4, or 0.6 to
  // 0.8 when reversed.
  const float start = reversed() ? 1 - movement - size_ : movement;
  Vector2 lo{0, 0}, hi{1, 1};
  (axis() == 0 ? lo.x : lo.y) = start;
  (axis() == 0 ? hi.x : hi.y) = start + size_;
  handleRect->SetAnchorMin(lo);
  handleRect->SetAnchorMax(hi);
}

void Scrollbar::OnBeginDrag(PointerData& data) {
  // Cleared before the early return, so a drag begun beside the handle centres the handle on the
  // pointer.
  offset_ = {};
  if (data.button != PointerData::InputButton::Left || !IsInteractable() || handleRect == nullptr) return;
  // Grabbed on the handle, the handle keeps its place under the pointer.
  const Vector2 local = ScreenPointToLocal(*handleRect, data.pressPosition, PressEventCamera(data));
  if (handleRect->rect().Contains(local)) offset_ = local - handleRect->rect().center();
}

void Scrollbar::OnDrag(PointerData& data) {
  if (data.button != PointerData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  RectTransform* area = container();
  if (area == nullptr) return;
  const Rect r = area->rect();
  const Vector2 local = ScreenPointToLocal(*area, data.position, PressEventCamera(data));
  // The handle's lower-left corner from the area's, with the pointer at its grab point.
  const Rect handle = handleRect->rect();
  const Vector2 corner = local - offset_ - r.position() - handle.size() * 0.5f;
  const float length = axis() == 0 ? r.width : r.height;
  const float room = length * (1 - size_);
  // A handle as long as its area has no room to move, and the division below would be by zero.
  if (room <= 0) return;
  const float along = (axis() == 0 ? corner.x : corner.y) / room;
  SetValue(reversed() ? 1 - along : along);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

}  // namespace host
