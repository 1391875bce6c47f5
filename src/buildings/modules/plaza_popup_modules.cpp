/*
 * Answers taps on the entrance and plaza tiles by raising an event or requesting a popup, and
 * returns whether the tap was taken.
 */
#include "buildings/modules/plaza_popup_modules.h"

#include <memory>

#include "app/popups/entrance_plaza_popup_requests.h"

namespace fernwake::buildings {

bool ZooEntrancePopupBuildingModule::OnPressed() {
  ZooEntranceClickedEvent.Raise();
  return true;
}

bool FestivalTerrainBuildingPopupModule::OnPressed() {
  _popupManager.RequestSinglePopup(std::make_shared<app::EventCalendarPopupRequest>());
  return true;
}

bool GiftShopBuildingPopupModule::OnPressed() {
  if (_building.IsClickable())
    _popupManager.RequestSinglePopup(std::make_shared<app::GiftShopPopupRequest>(_videoAdsManager));
  return true;
}

bool VisitorCenterBuildingPopupModule::OnPressed() {
  _popupManager.RequestSinglePopup(std::make_shared<app::VisitorCenterPopupRequest>(_building));
  return true;
}

bool ZooEntrancePlazaBuildingLevelLockedModule::OnPressed() {
  // A locked tile that is not clickable passes the tap on too. At the gift shop the next module
  // then takes it without opening anything.
  if (!_building.IsLevelLocked() || !_building.IsClickable()) return false;
  _popupManager.RequestSinglePopup(std::make_shared<app::EntrancePlazaBuildingLockedPopupRequest>(_building));
  return true;
}

}  // namespace fernwake::buildings
