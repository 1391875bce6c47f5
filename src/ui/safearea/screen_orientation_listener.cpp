/*
 * Polls the orientation each frame and raises one static event on a change.
 */
#include "ui/safearea/screen_orientation_listener.h"

#include "host/core/game_object.h"

namespace fernwake::ui::safearea {

host::Event<>& ScreenOrientationListener::OrientationChangedEvent() {
  // Never deleted, so handlers destroyed late can still unsubscribe.
  static auto* event = new host::Event<>;
  return *event;
}

void ScreenOrientationListener::ResetForTesting() { OrientationChangedEvent().Clear(); }

void ScreenOrientationListener::OnCreate() {
  _orientation = host::Screen::orientation();
  host::KeepAcrossScenes(gameObject().Root());
}

void ScreenOrientationListener::OnFrame() {
  const host::ScreenOrientation now = host::Screen::orientation();
  if (now == _orientation) return;
  // Stored before raising, so handlers calling Orientation() get the new value.
  _orientation = now;
  OrientationChangedEvent().Raise();
}

}  // namespace fernwake::ui::safearea
