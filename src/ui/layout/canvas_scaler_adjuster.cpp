/*
 * Picks a match value for the canvas's aspect ratio and hands it to whichever scaler is set,
 * skipping the work while the ratio stays the same.
 */
#include "ui/layout/canvas_scaler_adjuster.h"

#include <algorithm>

#include "host/math/scalar.h"

namespace fernwake::ui::layout {

float MatchWidthOrHeightFor(std::vector<MatchWidthOrHeightOverrideSettings>& overrides, float defaultValue,
                            float aspectRatio) {
  // Of overrides with equal limits the one listed first wins, since the sort is stable.
  std::stable_sort(overrides.begin(), overrides.end(),
                   [](const auto& x, const auto& y) { return x.AspectRatioLimit < y.AspectRatioLimit; });
  for (const MatchWidthOrHeightOverrideSettings& s : overrides) {
    // The limit itself is excluded: with limits 1.5 and 2, a ratio of 1.5 takes the second
    // override and a ratio of 2 the default.
    if (s.AspectRatioLimit > aspectRatio) return s.MatchWidthOrHeightValue;
  }
  return defaultValue;
}

void CanvasScalerAdjuster::Adjust() {
  if (_canvas == nullptr) return;
  const host::Rect pixels = _canvas->pixelRect();
  if (!(pixels.height > 0)) return;
  const float a = pixels.width / pixels.height;
  if (host::Approximately(a, _currentAspectRatio)) return;
  // Stored before the scaler check, so CurrentAspectRatio is up to date even without a scaler.
  _currentAspectRatio = a;
  if (_matchWidthOrHeightOverrideSettings.empty() || (_canvasScaler == nullptr && _vrnCanvasScaler == nullptr)) return;
  const float match = MatchWidthOrHeightFor(_matchWidthOrHeightOverrideSettings, _defaultMatchWidthOrHeightValue, a);
  if (host::CanvasScaler* standard = _canvasScaler.get()) standard->matchWidthOrHeight = match;
  if (VRNCanvasScaler* own = _vrnCanvasScaler.get()) own->SetMatchWidthOrHeight(match);
}

}  // namespace fernwake::ui::layout
