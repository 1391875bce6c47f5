#pragma once
// What the views use of the ads consent: whether the player can open the privacy options form, and
// opening it. The ads subsystem installs its manager when it lands; without one consent cannot be
// managed, so nothing offers it.
//
// And of the cross-promotion of the maker's other games: the banner creatives and the scheduler of
// the cross-promotion popup (declared in app/ads/ beside the creative, so that the ads model can
// implement them);
// and of the rewarded-video offers of the HUD's video button (without an offer manager the HUD
// shows no video button).

#include <memory>
#include <optional>
#include <vector>

#include "app/ads/cross_promo_ad.h"
#include "app/ads/hud_video_button.h"
#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::ui {

class IAdConsentManager {
 public:
  virtual ~IAdConsentManager() = default;
  virtual bool CanManageConsent() const = 0;
  // Shows the privacy options form; when it cannot be shown, requests the "consent_failed_to_show"
  // notice in the active popup sequence.
  virtual void ManageConsent(app::PopupManager& popupManager) = 0;
};

class AdConsentManager {
 public:
  AdConsentManager() = delete;

  // False without an installed manager.
  static bool CanManageConsent();
  // Nothing without an installed manager.
  static void ManageConsent(app::PopupManager& popupManager);

  // Returns the previous manager; nullptr uninstalls. The manager must outlive its installation.
  static IAdConsentManager* Install(IAdConsentManager* manager);
};

using app::ICrossPromo;
using app::ICrossPromoAd;
using app::ICrossPromoPopupScheduler;

// The rewarded-video offers of the HUD's video button (app/ads/hud_video_button.h, which the ads
// model implements).
using app::IHUDVideoButtonManager;
using app::IHUDVideoButtonOffer;

// Whether a rewarded video asks before it plays (the second video budget's rule): always.
constexpr bool RequireVideoConfirmation() { return true; }

}  // namespace fernwake::ui
