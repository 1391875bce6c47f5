#pragma once
// What the views use of the ads consent: whether the player can open the privacy options form, and
// opening it. The ads subsystem installs its manager when it lands; without one consent cannot be
// managed, so nothing offers it.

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

}  // namespace fernwake::ui
