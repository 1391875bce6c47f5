#pragma once
// A hint arrow at one edge of a scroll view: shown while the content reaches past the viewport on
// that side. It keeps the state it was authored with until the scroll view first changes.

#include <cstdint>

#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/ui/image.h"
#include "host/ui/scroll_view.h"

namespace fernwake::views {

class ScrollArrow : public host::Behaviour {
 public:
  enum class Direction : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

  // Authored; set before the component is created.
  host::Ref<host::ScrollView> _scrollRect;
  host::Ref<host::Image> _image;
  Direction _direction = Direction::Up;

  // |a − b| below the larger of 0.000001 × max(|a|, |b|) and 8 × the smallest positive float.
  static bool Approximately(float a, float b);
  // Whether the arrow shows at that normalised position.
  bool ShouldShow(host::Vector2 position) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnValueChanged(host::Vector2 position);

  host::EventSubscription<host::Vector2> _valueChanged;
};

}  // namespace fernwake::views
