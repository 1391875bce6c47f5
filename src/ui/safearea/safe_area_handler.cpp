/*
 * Splits the safe area into two axes, works out a start and an end inset for each with the same
 * helper, and hands all four to the subclass. Initialize, orientation changes and Toggle all end
 * in UpdateSafeArea.
 */
#include "ui/safearea/safe_area_handler.h"

#include <algorithm>

#include "host/loop/screen.h"
#include "host/math/scalar.h"
#include "ui/safearea/screen_orientation_listener.h"

namespace fernwake::ui::safearea {

namespace {
struct Insets {
  float start = 0, end = 0;
};

// One axis: the safe span [position, position + size) of a screen `screen` pixels long.
Insets AxisInsets(bool apply, float position, float size, float screen, bool mirror, float startMargin,
                  float endMargin) {
  if (!apply) return {};
  // Reaching the far edge, the span is cut there by the near inset so both insets match.
  if (mirror && host::Approximately(position + size, screen)) size -= position;
  // With mirroring, a screen of 2400, position 100 and size 2300, size has become 2200 and both
  // insets are 100; a start margin of 30 lowers only the first, to 70.
  return {std::max(position - startMargin, 0.0f), std::max(screen - (position + size) - endMargin, 0.0f)};
}
}  // namespace

SafeAreaHandler::~SafeAreaHandler() { Unsubscribe(); }

void SafeAreaHandler::Initialize() {
  // A repeated call refreshes again but does not subscribe twice.
  if (!_subscribed) {
    ScreenOrientationListener::OrientationChangedEvent().Subscribe({this, &SafeAreaHandler::Refresh});
    _subscribed = true;
  }
  Refresh();
}

// Runs from both OnDestroy and the destructor; the flag turns the second call into a no-op.
void SafeAreaHandler::Unsubscribe() {
  if (!_subscribed) return;
  ScreenOrientationListener::OrientationChangedEvent().Unsubscribe({this, &SafeAreaHandler::Refresh});
  _subscribed = false;
}

void SafeAreaHandler::Refresh() { UpdateSafeArea(host::Screen::safeArea()); }

void SafeAreaHandler::Toggle(bool active) {
  if (active) {
    Refresh();
  } else {
    UpdateSafeArea({0, 0, static_cast<float>(host::Screen::width()), static_cast<float>(host::Screen::height())});
  }
}

void SafeAreaHandler::UpdateSafeArea(host::Rect safeArea) {
  const Insets h = AxisInsets(_horizontal, safeArea.x, safeArea.width, static_cast<float>(host::Screen::width()),
                              _applyHorizontalEqually, _leftMargin, _rightMargin);
  const Insets v = AxisInsets(_vertical, safeArea.y, safeArea.height, static_cast<float>(host::Screen::height()),
                              _applyVerticalEqually, _bottomMargin, _topMargin);
  // The vertical axis starts at the bottom, so its end is the top inset.
  ApplySafeArea(h.start, h.end, v.end, v.start);
}

}  // namespace fernwake::ui::safearea
