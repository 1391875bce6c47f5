#pragma once
// Watches the screen orientation for the whole run (its object survives scene loads) and raises
// OrientationChangedEvent in the first frame that sees a new one.

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/loop/screen.h"

namespace fernwake::ui::safearea {

class ScreenOrientationListener : public host::Behaviour {
 public:
  static host::Event<>& OrientationChangedEvent();
  // Drops every subscription (the event outlives the host between tests).
  static void ResetForTesting();

  host::ScreenOrientation Orientation() const { return _orientation; }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  host::ScreenOrientation _orientation = host::ScreenOrientation::Unknown;
};

}  // namespace fernwake::ui::safearea
