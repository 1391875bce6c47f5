#pragma once
// What the views use of the ads consent: whether the player can open the privacy options form, and
// opening it. The ads subsystem installs its manager when it lands; without one consent cannot be
// managed, so nothing offers it.
//
// And of the cross-promotion of the maker's other games: the banner creatives and the scheduler of
// the cross-promotion popup, which the game holds once the ads subsystem lands (none until then).

#include <memory>
#include <optional>
#include <vector>

#include "app/ads/cross_promo_ad.h"
#include "app/popups/popup_manager.h"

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

using app::ICrossPromoAd;

// The game's cross-promotion owner.
class ICrossPromo {
 public:
  virtual ~ICrossPromo() = default;
  // The banner creatives; none when none are loaded.
  virtual std::optional<std::vector<std::shared_ptr<ICrossPromoAd>>> Banners() const = 0;
};

class ICrossPromoPopupScheduler {
 public:
  virtual ~ICrossPromoPopupScheduler() = default;
  // Records now (trusted clock) as the time of the last cross-promotion popup and releases the
  // shown creative.
  virtual void ShowedPromo() = 0;
};

}  // namespace fernwake::ui
