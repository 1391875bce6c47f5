#pragma once
// The information on experience: three frames that lead to what earns it, the shop's habitats,
// the shop's facilities, or a facility of the current island that can be upgraded now (the camera
// moves to it and its building popup opens; with none, the shop's facilities). The popup asks for
// the full frame rate while it is open.

#include <memory>
#include <string>
#include <vector>

#include "app/popups/entrance_plaza_popup_requests.h"
#include "app/popups/popup_types.h"
#include "buildings/facility_building.h"
#include "host/core/object.h"
#include "island/islands_manager.h"
#include "popups/frame_rate_hold.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "views/island/building_info_elements.h"

namespace fernwake::views {

class XPInfoPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::XPInfoPopup;
  static constexpr const char* ScreenName = "xp_info";
  static constexpr float ScrollDuration = 0.6f;

  // Authored.
  std::vector<host::Ref<XPInfoFrame>> _frames;

  XPInfoPopup() : _frameRate(app::FPSLimitRequestSource::CurrencyDealsPopup) {}

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnFrameClicked(XPInfoFrameType type);
  // The first facility of the island, in its building order, below its top level and not upgrading.
  static buildings::FacilityBuilding* FindUpgradableFacility(const island::Island& island);
  bool HoldsFrameRate() const { return _frameRate.Held(); }

  static XPInfoPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;

 private:
  void RequestShop(foundation::BuildingType tab);

  island::IslandsManager* _islandsManager = nullptr;
  popups::FrameRateHold _frameRate;
};

}  // namespace fernwake::views
