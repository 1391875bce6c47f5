#pragma once
// An event system whose drag threshold is a physical distance: 5 pixels at 160 DPI, scaled by the
// screen's density when created (never below 5 pixels).

#include "host/input/event_system.h"

namespace fernwake::ui::layout {

class DynamicDragThresholdEventSystem : public host::EventSystem {
 public:
  static constexpr int DefaultPixelDragThreshold = 5;
  static constexpr int ReferenceDPI = 160;

  // The threshold for the current screen density.
  static int ThresholdForCurrentDPI();

 protected:
  void OnCreate() override;
};

}  // namespace fernwake::ui::layout
