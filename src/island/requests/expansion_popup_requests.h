#pragma once
// The requests of the two popups that act on a land expansion: buying a block, and speeding up
// the timer of one that is opening. Their views are the island's popups (src/views/island/).

#include <memory>
#include <string_view>

#include "app/popups/popup_request.h"
#include "app/processes/upspeedable_process.h"

namespace fernwake::island {

class ExpansionBlock;

namespace IslandPopupTypes {
inline constexpr app::PopupType BuyExpansionPopup{"BuyExpansionPopup"};
inline constexpr app::PopupType SpeedupExpansionPopup{"SpeedupExpansionPopup"};
}  // namespace IslandPopupTypes

// Enqueued and dismissable, without the modal background, hiding every HUD region.
class BuyExpansionPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "buy_expansion";

  // The block must say when it goes (its Lifetime).
  BuyExpansionPopupRequest(ExpansionBlock& block, std::weak_ptr<const void> blockLifetime)
      : PopupRequest(IslandPopupTypes::BuyExpansionPopup, true, true, false, false, false, app::HUDRegionFlags::All),
        _block(&block),
        _blockLifetime(std::move(blockLifetime)) {}

  // None once the block is gone (a request may wait in the queue meanwhile).
  ExpansionBlock* Block() const { return _blockLifetime.expired() ? nullptr : _block; }

 private:
  ExpansionBlock* _block;
  std::weak_ptr<const void> _blockLifetime;
};

// Enqueued, dismissable, over the modal background, hiding the default regions.
class SpeedupExpansionPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "speedup_expansion";

  explicit SpeedupExpansionPopupRequest(std::shared_ptr<app::UpspeedableProcessBase> process)
      : PopupRequest(IslandPopupTypes::SpeedupExpansionPopup, true, true, true, false, false),
        _process(std::move(process)) {}

  const std::shared_ptr<app::UpspeedableProcessBase>& UpspeedableProcess() const { return _process; }

 private:
  std::shared_ptr<app::UpspeedableProcessBase> _process;
};

}  // namespace fernwake::island
