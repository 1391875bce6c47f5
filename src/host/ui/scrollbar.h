#pragma once
// A scrollbar: a handle of a size (a fraction of its parent rectangle) at a value from 0 to 1, in
// one of four directions. Dragging the handle moves the value by the distance dragged over the
// room left beside the handle. onValueChanged reports every change of the value.

#include "host/core/event.h"
#include "host/core/object.h"
#include "host/ui/rect_transform.h"
#include "host/math/vector.h"
#include "host/ui/selectable.h"
#include "host/ui/slider.h"

namespace host {

class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
 public:
  using Direction = SliderDirection;

  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);
  // Kept within 0..1.
  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  virtual void Set(float v, bool sendCallback);
  float size() const { return size_; }
  void SetSize(float size);

  Ref<RectTransform> handleRect;
  void UpdateVisuals();

  Event<float> onValueChanged;

  void OnInitializePotentialDrag(PointerData& data) override { data.useDragThreshold = false; }
  void OnBeginDrag(PointerData& data) override;
  void OnDrag(PointerData& data) override;

 protected:
  void OnEnable() override;
  void OnRectSizeChanged() override { UpdateVisuals(); }

 private:
  bool reversed() const { return IsReversed(direction_); }
  int axis() const { return AxisOf(direction_); }
  RectTransform* container() const;

  Direction direction_ = Direction::LeftToRight;
  float value_ = 0;
  float size_ = 0.2f;
  // The pointer's offset from the handle's centre when the drag began on the handle.
  Vector2 offset_;
};

}  // namespace host
