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

// One rewarded-video offer of the HUD.
class IHUDVideoButtonOffer {
 public:
  virtual ~IHUDVideoButtonOffer() = default;
  virtual app::Currency Reward() const = 0;
  // On the trusted clock.
  virtual foundation::DateTime StartTime() const = 0;
  virtual foundation::DateTime ExpireTime() const = 0;
  // Not expired and a rewarded video is ready.
  virtual bool IsVisible() const = 0;
  // Ignored once the reward was collected; otherwise logs the click and plays the video after a
  // confirmation, granting the reward when it was watched.
  virtual void WatchVideo() = 0;
  // (visible).
  host::Event<bool> IsVisibleChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class IHUDVideoButtonManager {
 public:
  virtual ~IHUDVideoButtonManager() = default;
  // None while no offer runs.
  virtual IHUDVideoButtonOffer* CurrentOffer() const = 0;
  // Start and stop the offer schedule (while the HUD's button exists).
  virtual void StartTiming() = 0;
  virtual void StopTiming() = 0;
  // (offer or none).
  host::Event<IHUDVideoButtonOffer*> OfferChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// Whether a rewarded video asks before it plays (the second video budget's rule): always.
constexpr bool RequireVideoConfirmation() { return true; }

}  // namespace fernwake::ui
