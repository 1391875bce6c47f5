#include "ui/layout/canvas_scaler_adjuster.h"

#include <algorithm>

#include "host/math/scalar.h"

namespace fernwake::ui::layout {

void CanvasScalerAdjuster::Adjust() {
  if (_canvas == nullptr) return;
  const host::Rect pixels = _canvas->pixelRect();
  if (!(pixels.height > 0)) return;
  const float a = pixels.width / pixels.height;
  if (host::Approximately(a, _currentAspectRatio)) return;
  _currentAspectRatio = a;
  if (_matchWidthOrHeightOverrideSettings.empty() || _canvasScaler == nullptr) return;
  std::stable_sort(_matchWidthOrHeightOverrideSettings.begin(), _matchWidthOrHeightOverrideSettings.end(),
                   [](const auto& x, const auto& y) { return x.AspectRatioLimit < y.AspectRatioLimit; });
  float match = _defaultMatchWidthOrHeightValue;
  for (const MatchWidthOrHeightOverrideSettings& s : _matchWidthOrHeightOverrideSettings) {
    if (s.AspectRatioLimit > a) {
      match = s.MatchWidthOrHeightValue;
      break;
    }
  }
  _canvasScaler->matchWidthOrHeight = match;
}

}  // namespace fernwake::ui::layout
