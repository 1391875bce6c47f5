#pragma once
// The popup that opens one card pack and shows what it held until the player collects it. The
// card-pack manager requests it; it waits for its turn, first in the queue, cannot be dismissed,
// shows the modal background and hides every HUD region.

#include <memory>
#include <utility>

#include "app/popups/hud_region.h"
#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"

namespace fernwake::cards {
struct CardPackRewards;
}  // namespace fernwake::cards

namespace fernwake::app {

class CardPackPopupRequest final : public PopupRequest {
 public:
  explicit CardPackPopupRequest(std::shared_ptr<cards::CardPackRewards> rewards)
      : PopupRequest(PopupTypes::CardPackPopup, true, false, true, true, false, HUDRegionFlags::All),
        _rewards(std::move(rewards)) {}
  const std::shared_ptr<cards::CardPackRewards>& Rewards() const { return _rewards; }

 private:
  std::shared_ptr<cards::CardPackRewards> _rewards;
};

}  // namespace fernwake::app
