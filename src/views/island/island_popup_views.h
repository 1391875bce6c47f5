#pragma once
// What the island popups look up in the islands view: the current island's view, and the camera
// operator view that moves its camera.

#include "ui/ports/islands.h"
#include "views/island/camera_operator_view.h"
#include "views/island/island_view.h"

namespace fernwake::views {

// None while no island view is loaded.
inline BaseIslandView* CurrentBaseIslandView(const ui::IIslandsManagerView* islandsManagerView) {
  return islandsManagerView != nullptr ? dynamic_cast<BaseIslandView*>(islandsManagerView->CurrentIslandView()) : nullptr;
}

// The current island view's camera view; none without one.
inline IslandCameraOperatorView* CurrentCameraOperatorView(const ui::IIslandsManagerView* islandsManagerView) {
  BaseIslandView* view = CurrentBaseIslandView(islandsManagerView);
  return view != nullptr ? view->CameraOperatorView() : nullptr;
}

}  // namespace fernwake::views
