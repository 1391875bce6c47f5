#pragma once
// The ads consent for the whole process: the game asks for it at start-up, the ad provider pool
// caches ads only while it is given, the analytics service follows it, and the settings popup and
// the no-video notices let the player change it. One requester answers for the process: the one
// over the ads SDK's consent service unless a test installs another.

#include "ads/consent/ad_consent_requester.h"
#include "analytics/ports/ad_consent.h"
#include "host/core/event.h"
#include "host/routines/routine.h"

namespace fernwake::app {
class PopupManager;
}

namespace fernwake::ads {

class AdConsentManager {
 public:
  using ConsentCallback = IAdConsentRequester::ConsentCallback;

  AdConsentManager() = delete;

  static constexpr const char* ConsentFailedScreenName = "consent_failed_to_show";

  static bool HasConsent();
  static bool CanManageConsent();
  // Raised on the main thread with the consent of that moment: after every completed request or
  // privacy options form (changed or not), and when a background retry changes the consent.
  // Subscribing is safe from any thread.
  static host::Event<bool>& ConsentChangedEvent();

  // Ends once the request has answered, whatever the answer.
  static host::Routine RequestConsentRoutine();
  // Asks for consent, with the consent form when the service requires one.
  static void RequestConsent(ConsentCallback callback);
  // Opens the privacy options; while consent cannot be managed the callback gets false at once and
  // no event is raised.
  static void ManageConsent(ConsentCallback callback);
  // The same; a failure shows the "consent_failed_to_show" notice in the active popup sequence.
  // The popup manager must outlive the form.
  static void ManageConsent(app::PopupManager& popupManager);

  // Raises ConsentChangedEvent with the current consent (main thread).
  static void RaiseConsentChanged();

  // The requester of the process: the one over the ads SDK's consent service, made on first use.
  static IAdConsentRequester& Requester();
  // Returns the previous one; nullptr puts the process's own back. It must outlive its installation.
  static IAdConsentRequester* Install(IAdConsentRequester* requester);
  // Drops the process's own requester (tests, after the host was reset).
  static void ResetForTesting();

  // The consent as the analytics service reads it.
  static analytics::IAdConsent& AnalyticsConsent();
};

}  // namespace fernwake::ads
