/*
 * Handle computes a factor from the settings and the screen, then passes it and the pixels per
 * unit through two hand-over methods that each remember their last value. The remembered values,
 * not the canvas's current ones, decide whether the canvas is written. A factor set on the canvas
 * by other code therefore stays until the computed one changes.
 */
#include "ui/layout/vrn_canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "foundation/build/game_constants.h"
#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/math/scalar.h"

namespace fernwake::ui::layout {

host::Canvas* VRNCanvasScaler::canvas() const {
  if (_canvas != nullptr) return _canvas.get();
  return gameObject().Get<host::Canvas>();
}

float VRNCanvasScaler::CanvasScaleFactor() const {
  const host::Canvas* c = canvas();
  return c != nullptr ? c->scaleFactor() : 1.0f;
}

float VRNCanvasScaler::ComputeScaleFactor() const {
  const float width = static_cast<float>(host::Screen::width());
  const float height = static_cast<float>(host::Screen::height());
  const float match = host::Clamp01(_matchWidthOrHeight);
  const float dpi = static_cast<float>(foundation::VRNGameConstants::CurrentDPI());
  const auto screenSizeFactor = [&] {
    // Against a 1280 × 720 reference, a 2560 × 720 screen gives logs of 1 and 0: match 0 yields a
    // factor of 2, match 1 yields 1, and match 0.5 yields about 1.41.
    const float logWidth = std::log2(width / _referenceResolution.x);
    const float logHeight = std::log2(height / _referenceResolution.y);
    return std::pow(LogBase, logWidth + (logHeight - logWidth) * match);
  };
  switch (_uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return _scaleFactor;
    case ScaleMode::ScaleWithScreenSize:
      return screenSizeFactor();
    case ScaleMode::ConstantPhysicalSize:
      return dpi / _referenceDPI * _scaleFactor;
    case ScaleMode::ScaleWithDPIScreenSize: {
      // The extent is blended linearly, not on the log scale. With the default threshold and
      // damping, 1080 matched pixels at 216 dpi are 5 inches, so the damping is 1 − 2.31 × 0.025,
      // about 0.942.
      const float inches = (width + (height - width) * match) / dpi;
      const float damping = inches > _largeScreenThresholdInches
                                ? 1 - (inches - _largeScreenThresholdInches) * _largeScreenDampeningFactor
                                : 1.0f;
      return std::max(_minimumCanvasScale, screenSizeFactor() * damping);
    }
  }
  return 1;
}

void VRNCanvasScaler::Handle() {
  const host::Canvas* c = canvas();
  if (c == nullptr || !c->isRootCanvas() || c->renderMode() == host::RenderMode::WorldSpace) return;
  HandOverScaleFactor(ComputeScaleFactor());
  HandOverReferencePixelsPerUnit(_referencePixelsPerUnit);
}

void VRNCanvasScaler::OnDisable() {
  // Resetting through the hand-over also resets the remembered value, so the next enable writes
  // the computed factor again when it isn't 1.
  HandOverScaleFactor(1);
  HandOverReferencePixelsPerUnit(100);
}

void VRNCanvasScaler::HandOverScaleFactor(float factor) {
  if (factor == _prevScaleFactor) return;
  if (host::Canvas* c = canvas()) c->SetScaleFactor(factor);
  _prevScaleFactor = factor;
}

void VRNCanvasScaler::HandOverReferencePixelsPerUnit(float ppu) {
  if (ppu == _prevReferencePixelsPerUnit) return;
  if (host::Canvas* c = canvas()) c->SetReferencePixelsPerUnit(ppu);
  _prevReferencePixelsPerUnit = ppu;
}

}  // namespace fernwake::ui::layout
