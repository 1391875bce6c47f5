#pragma once
// Enlarges a small touch target to a fixed physical size: 48 dp (0.3 inch) on every screen, never
// smaller than the visible element, capped by a maximum unless the element itself is larger.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/ui/canvas_scaler.h"
#include "host/ui/rect_transform.h"
#include "ui/layout/vrn_canvas_scaler.h"

namespace fernwake::popups {

class DPTarget : public host::Behaviour {
 public:
  static constexpr float ReferenceScreenDPI = 160;
  static constexpr float MinimumDP = 48;
  static constexpr float Multiplier = MinimumDP / ReferenceScreenDPI;

  // Authored: the touch area, and the visible element it surrounds.
  host::Ref<host::RectTransform> _selfTransform;
  host::Ref<host::RectTransform> _targetTransform;
  // In canvas units.
  host::Vector2 _maxSize{80, 80};

  // With the factor the popup's scaler gives the canvas on the current screen.
  void Initialize(const host::CanvasScaler& canvasScaler);
  // With the game canvas's factor.
  void Initialize(const ui::layout::VRNCanvasScaler& canvasScaler);

  // The touch area's size for a canvas scale factor (the screen's DPI, 96 when it reports none).
  host::Vector2 TouchAreaSize(float scaleFactor) const;

 private:
  void Apply(float scaleFactor);
};

}  // namespace fernwake::popups
