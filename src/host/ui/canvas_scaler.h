#pragma once
// The standard canvas scaler, on a root canvas in a screen mode: sets the canvas's scale factor
// when enabled and every frame.
// - ConstantPixelSize: the given scale factor.
// - ScaleWithScreenSize: the screen compared with a reference resolution, width and height
//   weighted by matchWidthOrHeight (0: width, 1: height) on a log-2 scale.
// Disabling it hands the canvas a factor of 1 and 100 reference pixels per unit again.

#include "host/core/component.h"
#include "host/math/vector.h"

namespace host {

class Canvas;

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  float referencePixelsPerUnit = 100;
  Vector2 referenceResolution{800, 600};
  // Clamped to 0..1 when used.
  float matchWidthOrHeight = 0;

  // The factor the settings give for a screen of that size.
  float ScaleFor(Vector2 screenSize) const;
  // Applies the settings to the canvas now.
  void Handle();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  Canvas* canvas() const;
};

}  // namespace host
