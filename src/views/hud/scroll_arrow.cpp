/*
 * Switches an arrow image on or off whenever the scroll view reports a new position. The
 * subscription made in OnCreate carries that position to ShouldShow, whose answer goes straight to
 * the image, and OnDestroy ends it.
 */
#include "views/hud/scroll_arrow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fernwake::views {

bool ScrollArrow::Approximately(float a, float b) {
  // The relative part decides near 1: 0.9999995 differs by 0.0000005, below about 0.000001, so it
  // counts as 1. Against 0 that part is only a millionth of the value itself, so the denormal
  // floor decides and 0.0001 stays distinct from 0.
  const float tolerance =
      std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
  return std::fabs(b - a) < tolerance;
}

bool ScrollArrow::ShouldShow(host::Vector2 position) const {
  const host::ScrollView* scroll = _scrollRect.get();
  if (scroll == nullptr || !scroll->content) return false;
  const host::Rect content = scroll->content->rect();
  const host::Rect view = scroll->viewRect().rect();
  // Content no larger than the viewport hides the arrow whatever the position says.
  const bool taller = content.height > view.height;
  const bool wider = content.width > view.width;
  switch (_direction) {
    case Direction::Up:
      return taller && position.y < 1 && !Approximately(position.y, 1);
    case Direction::Down:
      return taller && position.y > 0 && !Approximately(position.y, 0);
    case Direction::Left:
      return wider && position.x > 0 && !Approximately(position.x, 0);
    case Direction::Right:
      return wider && position.x < 1 && !Approximately(position.x, 1);
  }
  return false;
}

void ScrollArrow::OnCreate() {
  if (host::ScrollView* scroll = _scrollRect.get()) {
    _valueChanged = host::EventSubscription<host::Vector2>::WhileAlive(*scroll, scroll->onValueChanged,
                                                                        {this, &ScrollArrow::OnValueChanged});
  }
}

void ScrollArrow::OnValueChanged(host::Vector2 position) {
  if (host::Image* image = _image.get()) image->SetEnabled(ShouldShow(position));
}

void ScrollArrow::OnDestroy() { _valueChanged.Reset(); }

}  // namespace fernwake::views
