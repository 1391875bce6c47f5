#pragma once
// The water-mode popup: the draggable Water button that waters wilted special decorations. The
// deterioration module asks for it on every tap of a special decoration, the quest actions too.
// Its view (screen name "water_mode") comes with the buildings' views.

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"

namespace fernwake::app {

// Enqueued, dismissable, first in its queue, hiding every HUD region. Carries nothing.
class WaterModePopupRequest final : public PopupRequest {
 public:
  WaterModePopupRequest()
      : PopupRequest(PopupTypes::WaterModePopup, true, true, false, true, false, HUDRegionFlags::All) {}
};

}  // namespace fernwake::app
