/*
 * Reads the tracking permission from an installed facade or else the platform's own, and asks the
 * player only while the answer is open.
 */
#include "ads/consent/apple_att_manager.h"

#include <memory>

namespace fernwake::ads {

using app::TrackingConsentStatus;

namespace {

// Returned by reference so that Install can assign through it; null selects the platform's facade.
app::IATTImplementation*& Installed() {
  static app::IATTImplementation* facade = nullptr;
  return facade;
}

bool Available() { return Installed() ? Installed()->Available() : app::AppTrackingTransparencySDK::Available(); }
bool PermissionRequired() {
  return Installed() ? Installed()->PermissionRequired() : app::AppTrackingTransparencySDK::PermissionRequired();
}
TrackingConsentStatus Status() {
  return Installed() ? Installed()->ConsentStatus() : app::AppTrackingTransparencySDK::ConsentStatus();
}

}  // namespace

app::IATTImplementation* AppleATTManager::Install(app::IATTImplementation* facade) {
  app::IATTImplementation* previous = Installed();
  Installed() = facade;
  return previous;
}

bool AppleATTManager::HasConsent() {
  // Where nothing has to be asked, the status is not even read.
  if (!Available() || !PermissionRequired()) return true;
  return Status() == TrackingConsentStatus::Authorized;
}

bool AppleATTManager::ShouldAskPermission() {
  return Available() && PermissionRequired() && Status() == TrackingConsentStatus::NotDetermined;
}

void AppleATTManager::RequestConsentIfRequired(std::function<void()> done) {
  if (!HasConsent() && ShouldAskPermission()) {
    // The answer itself is dropped; callers read it afterwards through HasConsent.
    auto callback = [done = std::move(done)](TrackingConsentStatus) {
      if (done) done();
    };
    if (Installed())
      Installed()->RequestAppTrackingConsent(callback);
    else
      app::AppTrackingTransparencySDK::RequestAppTrackingConsent(callback);
    return;
  }
  if (done) done();
}

host::Routine AppleATTManager::RequestATTIfRequiredRoutine() {
  // Shared with the callback, which may run after this routine was destroyed. If the callback runs
  // at once, the loop ends without waiting a frame.
  auto waiting = std::make_shared<bool>(true);
  RequestConsentIfRequired([waiting] { *waiting = false; });
  while (*waiting) co_yield host::NextFrame{};
}

}  // namespace fernwake::ads
