#pragma once
// The requests of the settings popup and of the screens it opens in its own sequence (language,
// notification channels, about, device linking), and of the cross-promotion popup.

#include <memory>
#include <utility>

#include "app/ads/cross_promo_ad.h"
#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"

namespace fernwake::app {

// Requested by the HUD's settings button; waits for the next scheduler run.
class SettingsPopupRequest final : public PopupRequest {
 public:
  SettingsPopupRequest() : PopupRequest(PopupTypes::SettingsPopup, true, true, true, false, false) {}
};

class LanguageSelectPopupRequest final : public PopupRequest {
 public:
  LanguageSelectPopupRequest() : PopupRequest(PopupTypes::LanguageSelectPopup, false, true, true, false, false) {}
};

class NotificationChannelPopupRequest final : public PopupRequest {
 public:
  NotificationChannelPopupRequest()
      : PopupRequest(PopupTypes::NotificationChannelPopup, false, true, true, false, false) {}
};

class AboutBrevantPopupRequest final : public PopupRequest {
 public:
  AboutBrevantPopupRequest() : PopupRequest(PopupTypes::AboutBrevantPopup, false, true, true, false, false) {}
};

// The first popup of the device-linking flow (views/backend/link_device_popups.h).
class LinkDevicePopupRequest final : public PopupRequest {
 public:
  LinkDevicePopupRequest() : PopupRequest(PopupTypes::LinkDevicePopup, false, true, true, false, false) {}
};

// One creative of the maker's other games, over every HUD region; dropped by the queue once the
// creative's picture is gone (or was never loaded).
class CrossPromoPopupRequest final : public PopupRequest {
 public:
  explicit CrossPromoPopupRequest(std::shared_ptr<ICrossPromoAd> crossPromoAd)
      : PopupRequest(PopupTypes::CrossPromoPopup, true, true, true, false, false, HUDRegionFlags::All),
        _crossPromoAd(std::move(crossPromoAd)) {}

  const std::shared_ptr<ICrossPromoAd>& CrossPromoAd() const { return _crossPromoAd; }
  bool IsValid() const override { return _crossPromoAd != nullptr && _crossPromoAd->IsValid(); }

 private:
  std::shared_ptr<ICrossPromoAd> _crossPromoAd;
};

}  // namespace fernwake::app
