#pragma once
// The popups of the entrance plaza's tiles: the notice of a tile that the player level has not
// unlocked yet and the information on experience points it leads to, the visitor center, the
// event calendar of the festival terrain and the gift shop. The plaza tiles' modules (buildings)
// ask for them; the calendar and gift shop popups come with their subsystems, and until then the
// view side closes such a request at once, as it does any request without a view.

#include <memory>

#include "app/ads/ads_manager.h"
#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"

namespace fernwake::island {
class IZooEntrancePlazaBuilding;
}  // namespace fernwake::island

namespace fernwake::app {

// Enqueued, dismissable, over the modal background, hiding every HUD region.
class EntrancePlazaBuildingLockedPopupRequest final : public PopupRequest {
 public:
  // The building port lives with the island, above this library: taking it through a template
  // keeps this header to its declaration, and reads the building's lifetime where it is complete.
  template <class Building>
  explicit EntrancePlazaBuildingLockedPopupRequest(const Building& building)
      : PopupRequest(PopupTypes::EntrancePlazaBuildingLockedPopup, true, true, true, false, false,
                     HUDRegionFlags::All),
        _building(&building),
        _buildingLifetime(building.Lifetime()) {}

  // The plaza tile; none once it is gone (the request may wait in the queue meanwhile).
  const island::IZooEntrancePlazaBuilding* Building() const {
    return _buildingLifetime.expired() ? nullptr : _building;
  }
  // A tile gone before the notice's turn has nothing to show.
  bool IsValid() const override { return !_buildingLifetime.expired(); }

 private:
  const island::IZooEntrancePlazaBuilding* _building;
  std::weak_ptr<const void> _buildingLifetime;
};

// Enqueued, dismissable, over the modal background, hiding every HUD region.
class VisitorCenterPopupRequest final : public PopupRequest {
 public:
  // The building through a template, as above.
  template <class Building>
  explicit VisitorCenterPopupRequest(const Building& building)
      : PopupRequest(PopupTypes::VisitorCenterPopup, true, true, true, false, false, HUDRegionFlags::All),
        _building(&building),
        _buildingLifetime(building.Lifetime()) {}

  // The visitor center; none once it is gone.
  const island::IZooEntrancePlazaBuilding* Building() const {
    return _buildingLifetime.expired() ? nullptr : _building;
  }

 private:
  const island::IZooEntrancePlazaBuilding* _building;
  std::weak_ptr<const void> _buildingLifetime;
};

// Opened at once, dismissable, over the modal background, hiding every HUD region.
class EventCalendarPopupRequest final : public PopupRequest {
 public:
  EventCalendarPopupRequest()
      : PopupRequest(PopupTypes::EventCalendarPopup, false, true, true, false, false, HUDRegionFlags::All) {}
};

// Opened at once, dismissable, over the modal background, hiding every HUD region.
class GiftShopPopupRequest final : public PopupRequest {
 public:
  // The rewarded-video budget whose videos start a free round.
  explicit GiftShopPopupRequest(BaseVideoAdsManager& videoAdsManager)
      : PopupRequest(PopupTypes::GiftShopPopup, false, true, true, false, false, HUDRegionFlags::All),
        _videoAdsManager(&videoAdsManager),
        _videoAdsManagerLifetime(videoAdsManager.Lifetime()) {}

  // None once the budget is gone.
  BaseVideoAdsManager* VideoAdsManager() const {
    return _videoAdsManagerLifetime.expired() ? nullptr : _videoAdsManager;
  }

 private:
  BaseVideoAdsManager* _videoAdsManager;
  std::weak_ptr<const void> _videoAdsManagerLifetime;
};

// Dismissable, over the modal background, with the default HUD regions.
class XPInfoPopupRequest final : public PopupRequest {
 public:
  XPInfoPopupRequest() : PopupRequest(PopupTypes::XPInfoPopup, false, true, true, false, false) {}
};

}  // namespace fernwake::app
