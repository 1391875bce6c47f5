/*
 * Makes a root canvas follow the screen's size, matching height by default and width on narrow
 * screens.
 */
#include "popups/screen_scaling.h"

#include "host/ui/canvas.h"

namespace fernwake::popups {

// The limit is 1080 / 1920 = 0.5625, so a 1080 × 2400 screen (0.45) falls under it and matches its
// width.
std::vector<ui::layout::MatchWidthOrHeightOverrideSettings> NarrowScreenMatchOverrides() {
  return {{.AspectRatioLimit = LayoutResolution.x / LayoutResolution.y, .MatchWidthOrHeightValue = 0}};
}

ui::layout::VRNCanvasScaler& ScaleWithScreen(host::GameObject& canvasObject) {
  host::Canvas* canvas = canvasObject.Get<host::Canvas>();
  auto& scaler = canvasObject.Add<ui::layout::VRNCanvasScaler>(canvas);
  // The layout's pixels are screen pixels at its own size, whatever the screen's density.
  scaler.SetUiScaleMode(ui::layout::VRNCanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution(LayoutResolution);
  scaler.SetMatchWidthOrHeight(LayoutMatchWidthOrHeight);
  canvasObject.Add<ui::layout::CanvasScalerAdjuster>(canvas, &scaler, LayoutMatchWidthOrHeight,
                                                     NarrowScreenMatchOverrides());
  // Comes last, so the first scale is worked out from the settings above.
  scaler.Handle();
  return scaler;
}

}  // namespace fernwake::popups
