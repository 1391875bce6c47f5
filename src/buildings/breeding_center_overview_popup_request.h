#pragma once
// The request of the breeding center's overview popup (its view is the habitat popups'): opened by
// a tap on the breeding center, and by a habitat's crib with the baby to reveal first. Not
// enqueued, dismissable, over the modal background, hiding every HUD region.

#include <memory>
#include <string_view>
#include <utility>

#include "app/popups/hud_region.h"
#include "app/popups/popup_request.h"
#include "host/core/lifetime.h"

namespace fernwake::habitats {
class HabitatAnimalSlot;
}  // namespace fernwake::habitats

namespace fernwake::buildings {

namespace BreedingPopupTypes {
inline constexpr app::PopupType BreedingCenterOverviewPopup{"BreedingCenterOverviewPopup"};
}  // namespace BreedingPopupTypes

class BreedingCenterOverviewPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "breeding_center_overview";

  // Without a slot to reveal first.
  BreedingCenterOverviewPopupRequest()
      : PopupRequest(BreedingPopupTypes::BreedingCenterOverviewPopup, false, true, true, false, false,
                     app::HUDRegionFlags::All) {}
  // The slot must say when it goes (its Lifetime): the request may wait in the queue meanwhile.
  BreedingCenterOverviewPopupRequest(habitats::HabitatAnimalSlot& firstRevealSlot,
                                     std::weak_ptr<const void> slotLifetime)
      : BreedingCenterOverviewPopupRequest() {
    _firstRevealSlot = host::LifetimePtr<habitats::HabitatAnimalSlot>(firstRevealSlot, std::move(slotLifetime));
  }

  // None when none was given or the slot is gone.
  habitats::HabitatAnimalSlot* FirstRevealSlot() const { return _firstRevealSlot.get(); }

 private:
  host::LifetimePtr<habitats::HabitatAnimalSlot> _firstRevealSlot;
};

}  // namespace fernwake::buildings
