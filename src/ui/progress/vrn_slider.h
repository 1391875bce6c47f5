#pragma once
// The engine's slider with its value setter open to callers, so that code can move it without
// raising its value-changed event.

#include "host/ui/slider.h"

namespace fernwake::ui {

class VRNSlider : public host::Slider {
 public:
  using host::Slider::SetValue;
  void SetValue(float value, bool sendCallback) { Set(value, sendCallback); }
};

}  // namespace fernwake::ui
