/*
 * Maps a value in a range to a fraction 0..1 that places the fill and the handle through their
 * anchors, and maps the pointer back to a value. Pointer input goes from UpdateDrag through
 * SetNormalizedValue to Set, which clamps, stores, redraws and then raises the event. Changes to
 * the range or the rounding send the current value through Set again.
 */
#include "host/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "host/core/game_object.h"
#include "host/math/scalar.h"
#include "host/ui/rect_transform.h"
#include "host/ui/screen_point.h"

namespace host {

namespace {
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

RectTransform* ParentRectTransform(const RectTransform* rect) {
  if (rect == nullptr) return nullptr;
  GameObject* p = rect->gameObject().Parent();
  return p != nullptr ? dynamic_cast<RectTransform*>(&p->transform()) : nullptr;
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  // Set returns early when the value is unchanged, yet the fraction may have moved: value 5 in
  // 0..10 lies at 0.5, but with a minimum of -10 it lies at 0.75.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

float Slider::ClampValue(float v) const {
  // The bounds are sorted because std::clamp needs the lower one first, and minimum may exceed
  // maximum.
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool sendCallback) {
  const float n = ClampValue(v);
  if (n == value_) return;
  value_ = n;
  UpdateVisuals();
  if (sendCallback) onValueChanged.Raise(value_);
}

float Slider::normalizedValue() const {
  if (Approximately(minValue_, maxValue_)) return 0;
  return InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float n) { SetValue(LerpUnclamped(minValue_, maxValue_, Clamp01(n))); }

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int a = axis();
  if (fillRect != nullptr) {
    Vector2 lo{0, 0}, hi{1, 1};
    if (reversed()) {
      SetAxis(lo, a, 1 - n);
    } else {
      SetAxis(hi, a, n);
    }
    fillRect->SetAnchorMin(lo);
    fillRect->SetAnchorMax(hi);
  }
  if (handleRect != nullptr) {
    Vector2 lo{0, 0}, hi{1, 1};
    const float at = reversed() ? 1 - n : n;
    // Both anchors meet at one point on the axis, while across it they span the whole parent.
    SetAxis(lo, a, at);
    SetAxis(hi, a, at);
    handleRect->SetAnchorMin(lo);
    handleRect->SetAnchorMax(hi);
  }
}

void Slider::UpdateDrag(const PointerData& data) {
  RectTransform* area = ParentRectTransform(handleRect != nullptr ? handleRect.get() : fillRect.get());
  if (area == nullptr) return;
  const Rect r = area->rect();
  const float size = axis() == 0 ? r.width : r.height;
  // Written as a negation so that NaN is turned away along with zero and negative sizes.
  if (!(size > 0)) return;
  const Vector2 local = ScreenPointToLocal(*area, data.position, PressEventCamera(data));
  // With r.x at -100, a width of 200 and the pointer at 50, n is 0.75, which becomes 0.25 when
  // reversed.
  float n = axis() == 0 ? (local.x - r.x) / size : (local.y - r.y) / size;
  n = Clamp01(n);
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerData& data) {
  Selectable::OnPointerDown(data);
  if (data.button != PointerData::InputButton::Left || !IsInteractable()) return;
  UpdateDrag(data);
}

void Slider::OnDrag(PointerData& data) {
  if (data.button != PointerData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(data);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Fits the stored value to the range without raising onValueChanged.
  Set(value_, false);
  UpdateVisuals();
}

}  // namespace host
