#pragma once
// How the UI follows the screen. Every screen is laid out for a 1080 × 1920 portrait screen; a
// root canvas scales it by the screen's height against that layout, so a smaller or larger
// screen of the same shape shows the same picture, and a landscape one shows it whole in the
// middle. A screen narrower than the layout's 9:16 scales by its width instead, so that nothing
// falls off the sides. The scale follows the screen every frame: a turned phone or a resized
// window gets a new one.

#include <vector>

#include "host/core/game_object.h"
#include "host/math/vector.h"
#include "ui/layout/canvas_scaler_adjuster.h"
#include "ui/layout/vrn_canvas_scaler.h"

namespace fernwake::popups {

inline constexpr host::Vector2 LayoutResolution{1080, 1920};
// Match the height (1), by default.
inline constexpr float LayoutMatchWidthOrHeight = 1;

// Below the layout's aspect ratio, match the width (0).
std::vector<ui::layout::MatchWidthOrHeightOverrideSettings> NarrowScreenMatchOverrides();

// The game's canvas scaler with its aspect-ratio adjuster on a root canvas's object, applied at
// once.
ui::layout::VRNCanvasScaler& ScaleWithScreen(host::GameObject& canvasObject);

}  // namespace fernwake::popups
