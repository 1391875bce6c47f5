/*
 * Turns the scaler's settings and the current screen size into a scale factor and hands it to the
 * canvas on the same object, on enable and again each frame.
 */
#include "host/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/ui/canvas.h"

namespace host {

Canvas* CanvasScaler::canvas() const { return gameObject().Get<Canvas>(); }

// A size that is not above zero, NaN included, gives 1 and keeps the logarithms finite. With an
// 800x600 reference, a 1600x600 screen and a match of 0.5, the logs are 1 and 0, so the factor is
// 2^0.5, about 1.41.
float CanvasScaler::ScaleFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1;
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::pow(2.0f, logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Handle() {
  Canvas* c = canvas();
  if (c == nullptr || !c->isRootCanvas() || c->renderMode() == RenderMode::WorldSpace) return;
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  c->SetScaleFactor(ScaleFor(screen));
  c->SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void CanvasScaler::OnEnable() { Handle(); }
void CanvasScaler::OnFrame() { Handle(); }

void CanvasScaler::OnDisable() {
  if (Canvas* c = canvas()) {
    c->SetScaleFactor(1);
    c->SetReferencePixelsPerUnit(100);
  }
}

}  // namespace host
