#pragma once
// The notice of a plaza tile that the player level has not unlocked yet, and the information on
// experience points it leads to. The plaza tiles' level lock (buildings) asks for the notice; the
// information popup comes with the buildings too.

#include <memory>

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"

namespace fernwake::ui {
class ZooEntrancePlazaBuilding;
}  // namespace fernwake::ui

namespace fernwake::app {

// Enqueued, dismissable, over the modal background, hiding every HUD region.
class EntrancePlazaBuildingLockedPopupRequest final : public PopupRequest {
 public:
  // The building port lives in the UI toolkit, above this library: taking it through a template
  // keeps this header to its declaration, and reads the building's lifetime where it is complete.
  template <class Building>
  explicit EntrancePlazaBuildingLockedPopupRequest(const Building& building)
      : PopupRequest(PopupTypes::EntrancePlazaBuildingLockedPopup, true, true, true, false, false,
                     HUDRegionFlags::All),
        _building(&building),
        _buildingLifetime(building.Lifetime()) {}

  // The plaza tile; none once it is gone (the request may wait in the queue meanwhile).
  const ui::ZooEntrancePlazaBuilding* Building() const { return _buildingLifetime.expired() ? nullptr : _building; }
  // A tile gone before the notice's turn has nothing to show.
  bool IsValid() const override { return !_buildingLifetime.expired(); }

 private:
  const ui::ZooEntrancePlazaBuilding* _building;
  std::weak_ptr<const void> _buildingLifetime;
};

// Dismissable, over the modal background, with the default HUD regions.
class XPInfoPopupRequest final : public PopupRequest {
 public:
  XPInfoPopupRequest() : PopupRequest(PopupTypes::XPInfoPopup, false, true, true, false, false) {}
};

}  // namespace fernwake::app
