/*
 * Routes ad consent queries and requests to one current requester: an installed one if present,
 * otherwise an AdMob one built on first need. Answers to requests pass through a wrapper that runs
 * the caller's callback and then raises the shared change event with the consent read at that
 * moment. The coroutine, popup and analytics entry points all sit on top of these same static
 * calls, so they follow whichever requester is current.
 */
#include "ads/consent/ad_consent_manager.h"

#include <memory>
#include <utility>

#include "ads/consent/admob_ad_consent_requester.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/popup_manager.h"
#include "foundation/text/localization.h"

namespace fernwake::ads {
namespace {

using foundation::Localization;

host::Event<bool>& ChangedEvent() {
  static host::Event<bool> event;
  return event;
}

IAdConsentRequester*& Installed() {
  static IAdConsentRequester* installed = nullptr;
  return installed;
}

// Made on first use and kept for the process: its retry runner must not be torn down after the
// host at exit.
AdMobAdConsentRequester*& Own() {
  static AdMobAdConsentRequester* own = nullptr;
  return own;
}

class AnalyticsPort final : public analytics::IAdConsent {
 public:
  bool HasConsent() const override { return AdConsentManager::HasConsent(); }
  host::Event<bool>& ConsentChangedEvent() override { return AdConsentManager::ConsentChangedEvent(); }
};

// Passes the answer on, then tells every follower the consent of that moment.
IAdConsentRequester::ConsentCallback ThenRaise(IAdConsentRequester::ConsentCallback callback) {
  // The success flag goes only to the caller; followers get a fresh HasConsent() value, after the
  // caller's callback has finished.
  return [callback = std::move(callback)](bool success) {
    if (callback) callback(success);
    AdConsentManager::RaiseConsentChanged();
  };
}

}  // namespace

IAdConsentRequester& AdConsentManager::Requester() {
  if (IAdConsentRequester* installed = Installed()) return *installed;
  if (!Own()) Own() = new AdMobAdConsentRequester([] { RaiseConsentChanged(); });
  return *Own();
}

// Ownership stays with the caller. The previous pointer is returned so it can be put back, and
// null brings back the AdMob requester.
IAdConsentRequester* AdConsentManager::Install(IAdConsentRequester* requester) {
  return std::exchange(Installed(), requester);
}

// Leaves an installed requester and the event's followers in place; references to the deleted
// requester dangle.
void AdConsentManager::ResetForTesting() {
  delete Own();
  Own() = nullptr;
}

bool AdConsentManager::HasConsent() { return Requester().HasConsent(); }
bool AdConsentManager::CanManageConsent() { return Requester().CanManageConsent(); }
host::Event<bool>& AdConsentManager::ConsentChangedEvent() { return ChangedEvent(); }
void AdConsentManager::RaiseConsentChanged() { ChangedEvent().Raise(HasConsent()); }

host::Routine AdConsentManager::RequestConsentRoutine() {
  // Shared with the callback, so an answer arriving after the routine is destroyed still writes to
  // live memory. An immediate answer skips the wait entirely.
  auto waiting = std::make_shared<bool>(true);
  RequestConsent([waiting](bool) { *waiting = false; });
  while (*waiting) co_yield host::NextFrame{};
}

void AdConsentManager::RequestConsent(ConsentCallback callback) {
  Requester().RequestConsent(ThenRaise(std::move(callback)));
}

void AdConsentManager::ManageConsent(ConsentCallback callback) {
  // Refusal answers false at once and raises no change event.
  if (!CanManageConsent()) {
    if (callback) callback(false);
    return;
  }
  Requester().ManageConsent(ThenRaise(std::move(callback)));
}

void AdConsentManager::ManageConsent(app::PopupManager& popupManager) {
  // Captured by reference, so the popup manager must outlive the pending answer.
  ManageConsent([&popupManager](bool success) {
    if (success) return;
    auto popup = std::make_shared<app::GenericPopupRequest>(ConsentFailedScreenName, false);
    popup->SetTexts(Localization::Key("error"), Localization::Key("social_code_error"), nullptr, nullptr)
        .SetGreenOkButton();
    popupManager.RequestInActiveSequence(std::move(popup));
  });
}

analytics::IAdConsent& AdConsentManager::AnalyticsConsent() {
  static AnalyticsPort port;
  return port;
}

}  // namespace fernwake::ads
