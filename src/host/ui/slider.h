#pragma once
// A slider: a value between a minimum and a maximum (optionally whole numbers), shown by a fill
// rectangle that grows from the start edge and a handle at the value, in one of four directions.
// Pressing or dragging it inside the handle's (or, without one, the fill's) parent rectangle sets
// the value from the pointer.
//
// Set is the value setter, with or without onValueChanged; the value is clamped (and rounded)
// first, and an unchanged value raises nothing.

#include "host/core/event.h"
#include "host/core/object.h"
#include "host/ui/rect_transform.h"
#include "host/ui/selectable.h"

namespace host {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// Whether the value grows towards the left or the bottom, and the axis it runs along (0 across).
inline bool IsReversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
inline int AxisOf(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
// The rect transform of `rect`'s parent object, if it has one.
RectTransform* ParentRectTransform(const RectTransform* rect);

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  using Direction = SliderDirection;

  float minValue() const { return minValue_; }
  void SetMinValue(float v);
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  virtual void Set(float v, bool sendCallback);

  // Where the value lies between minimum and maximum, 0 when they are equal.
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  // Call after changing the rectangles.
  void UpdateVisuals();

  Event<float> onValueChanged;

  void OnPointerDown(PointerData& data) override;
  void OnInitializePotentialDrag(PointerData& data) override { data.useDragThreshold = false; }
  void OnDrag(PointerData& data) override;

 protected:
  void OnEnable() override;
  void OnRectSizeChanged() override { UpdateVisuals(); }

 private:
  float ClampValue(float v) const;
  bool reversed() const { return IsReversed(direction_); }
  int axis() const { return AxisOf(direction_); }
  void UpdateDrag(const PointerData& data);

  float minValue_ = 0, maxValue_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
};

}  // namespace host
