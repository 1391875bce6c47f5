/*
 * Turns the readiness of an ad and the time still to wait into the look of a button, and a click
 * into the caller's callback or a notice. While shown, a view subscribes to its ads manager's
 * availability event and to the button's flag, and both lead to UpdateLook. The cooldown form only
 * overrides the waiting time, which the base reads at each redraw. The countdown form knows no
 * waiting time: its owner sends in the seconds and starts the progress bar.
 */
#include "ui/buttons/watch_video_buttons.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "app/popups/generic_popup_request.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/loop/host.h"
#include "ui/ports/ad_consent.h"

namespace fernwake::ui::buttons {

using foundation::Localization;

void RequestVideoNotAvailablePopup(app::PopupManager& popupManager) {
  auto request = std::make_shared<app::GenericPopupRequest>("video_not_available", false);
  request->SetTexts(Localization::Key("please_wait"), Localization::Key("no_video_ad_available"), nullptr, nullptr);
  if (AdConsentManager::CanManageConsent()) {
    // The action runs after this function has returned, so it holds the manager's address by
    // value. The manager must still exist when the green button is pressed.
    app::PopupManager* manager = &popupManager;
    request->SetGreenButton(Localization::Key("manage_consent"), nullptr,
                            [manager] { AdConsentManager::ManageConsent(*manager); }, nullptr,
                            app::Currency::Invalid(), host::TextAnchor::MiddleCenter);
  } else {
    request->SetGreenOkButton();
  }
  popupManager.RequestInActiveSequence(std::move(request));
}

// ---- WatchVideoButton ----

void WatchVideoButton::Initialize(app::BaseVideoAdsManager& videoAdsManager, app::PopupManager& popupManager,
                                  Action onClickedCallback) {
  // Drops the subscriptions to an earlier manager first. ShowInternal subscribes only when none is
  // active, so without this a second Initialize would go on following the old manager.
  Deinitialize();
  _videoAdsManager = host::LifetimePtr<app::BaseVideoAdsManager>(videoAdsManager);
  _popupManager = host::LifetimePtr<app::PopupManager>(popupManager);
  _onClickedCallback = std::move(onClickedCallback);
  // A button shown before it was initialised follows the budget from now on.
  if (IsShowing() && isActiveAndEnabled()) ShowInternal();
}

void WatchVideoButton::ShowInternal() {
  app::BaseVideoAdsManager* ads = _videoAdsManager.get();
  // Keeps a repeated show from subscribing twice. Both subscriptions are made and reset together,
  // so testing the first covers the second.
  if (!_availabilityChanged.Active() && ads != nullptr) {
    _availabilityChanged = host::EventSubscription<>::WhileAlive(ads->Lifetime(), ads->AvailabilityChangedEvent,
                                                                 {this, &WatchVideoButton::OnAvailabilityChanged});
    if (VRNButton* button = _s.button.get()) {
      _interactableChanged = host::EventSubscription<bool>::WhileAlive(
          *button, button->InteractableChangedEvent, {this, &WatchVideoButton::OnInteractableChanged});
    }
  }
  UpdateLook();
}

// The managers and the callback are kept, so showing the button after a hide can subscribe again
// without another Initialize.
void WatchVideoButton::Deinitialize() {
  _availabilityChanged.Reset();
  _interactableChanged.Reset();
}

// The comparison also ends a loop: a changed flag raises the button's event, which calls
// UpdateLook and comes back here, where the flag now matches and nothing more happens.
void WatchVideoButton::SetInteractable(bool interactable) {
  if (_s.button && _s.button->interactable() != interactable) _s.button->SetInteractable(interactable);
}

void WatchVideoButton::UpdateLook() {
  const app::BaseVideoAdsManager* ads = _videoAdsManager.get();
  UpdateLook(ads != nullptr && ads->IsReady());
}

// Three cases. Ad ready and no wait: default icon, button on. No ad and no wait: spinner, button
// still on, so that a click can bring up the notice. A wait of, say, 30 seconds: no spinner,
// button off, and the timer in place of the default text; the default icon still follows the ad.
void WatchVideoButton::UpdateLook(bool videoAvailable) {
  const float remaining = GetSecondsRemainingUntilNextVideo();
  const bool waiting = remaining > 0;
  if (_s.defaultIcon) _s.defaultIcon->SetActive(videoAvailable);
  if (_s.spinnerIcon) _s.spinnerIcon->SetActive(!videoAvailable && !waiting);
  SetInteractable(!waiting);
  // Must come after SetInteractable, because a change of the flag makes the button apply its own
  // style. Here the ad counts as well: a button that is on but has no ad gets the uninteractable
  // style.
  if (_s.button) {
    _s.button->ApplyStyle(Interactable() && videoAvailable ? _s.button->InteractableStyleType()
                                                           : _s.button->UninteractableStyleType());
  }
  if (_s.defaultText) _s.defaultText->SetActive(!waiting);
  if (!_s.timerView) return;
  _s.timerView->gameObject().SetActive(waiting);
  if (!waiting) {
    _s.timerView->StopTimer();
    return;
  }
  // A timer that already ran out (the wait outlasted it by a rounding) would only refresh its
  // label once more: start it afresh so it counts down and re-evaluates the button again.
  if (_s.timerView->IsShowing() && !_s.timerView->IsTicking()) _s.timerView->StopTimer();
  // With 12.5 seconds remaining the timer ends at the trusted time plus 12.5 seconds. Its finished
  // action then redraws the button, which turns on again if no wait is left.
  _s.timerView->StartTimer(foundation::TrustedClock::UtcNow().AddSeconds(remaining), true, [this] { UpdateLook(); });
}

void WatchVideoButton::OnDestroy() {
  Deinitialize();
  // The timer's finished action calls back into this button.
  if (_s.timerView) _s.timerView->StopTimer();
}

// Without a manager there is no wait, so the button stays on with its spinner and a click leads to
// the notice.
float WatchVideoButton::GetSecondsRemainingUntilNextVideo() const {
  const app::BaseVideoAdsManager* ads = _videoAdsManager.get();
  return ads != nullptr ? ads->RemainingSecondsUntilNextVideo() : 0.0f;
}

void WatchVideoButton::OnClicked() {
  const app::BaseVideoAdsManager* ads = _videoAdsManager.get();
  // Asks again at the click instead of relying on the last redraw. A wait is not tested here; the
  // button's flag holds clicks back during one.
  if (ads == nullptr || !ads->IsReady()) {
    if (app::PopupManager* popups = _popupManager.get()) RequestVideoNotAvailablePopup(*popups);
    return;
  }
  if (_onClickedCallback) _onClickedCallback();
}

// ---- WatchCooldownVideoButton ----

void WatchCooldownVideoButton::Initialize(app::BaseVideoAdsManager& videoAdsManager, app::PopupManager& popupManager,
                                          Action onClickedCallback, foundation::DateTime lastAdWatched,
                                          double cooldownTimeSeconds) {
  WatchVideoButton::Initialize(videoAdsManager, popupManager, std::move(onClickedCallback));
  _lastAdWatched = lastAdWatched;
  _cooldownTimeSeconds = cooldownTimeSeconds;
  // The base call may already have drawn a visible button with the earlier cooldown, which is 0 at
  // first, so it is drawn again with the new values.
  UpdateLook();
}

void WatchCooldownVideoButton::StartCooldown() {
  _lastAdWatched = foundation::TrustedClock::UtcNow();
  UpdateLook();
}

// With a cooldown of 60 seconds, 45 elapsed and a budget wait of 10, the result is max(15, 10) =
// 15. After 90 seconds the cooldown part is held at 0 and the budget's 10 stands.
float WatchCooldownVideoButton::GetSecondsRemainingUntilNextVideo() const {
  const double elapsed = (foundation::TrustedClock::UtcNow() - _lastAdWatched).TotalSeconds();
  const double cooldownLeft = std::max(0.0, _cooldownTimeSeconds - elapsed);
  return std::max(static_cast<float>(cooldownLeft), WatchVideoButton::GetSecondsRemainingUntilNextVideo());
}

// ---- WatchCountdownVideoButton ----

void WatchCountdownVideoButton::Initialize(app::RewardedInterstitialAdsManager& adsManager,
                                           app::PopupManager& popupManager, Action onClickedCallback) {
  Deinitialize();
  _adsManager = host::LifetimePtr<app::RewardedInterstitialAdsManager>(adsManager);
  _popupManager = host::LifetimePtr<app::PopupManager>(popupManager);
  _onClickedCallback = std::move(onClickedCallback);
  UpdateLook();
  // Called whether or not the view is showing, unlike in WatchVideoButton::Initialize. The
  // subscriptions then last until Deinitialize, which hiding and destruction call.
  ShowInternal();
}

void WatchCountdownVideoButton::ShowInternal() {
  app::RewardedInterstitialAdsManager* ads = _adsManager.get();
  if (!_availabilityChanged.Active() && ads != nullptr) {
    _availabilityChanged = host::EventSubscription<>::WhileAlive(
        ads->Lifetime(), ads->AvailabilityChangedEvent, {this, &WatchCountdownVideoButton::OnAvailabilityChanged});
    if (VRNButton* button = _s.button.get()) {
      _interactableChanged = host::EventSubscription<bool>::WhileAlive(
          *button, button->InteractableChangedEvent, {this, &WatchCountdownVideoButton::OnInteractableChanged});
    }
  }
  UpdateLook();
}

void WatchCountdownVideoButton::Deinitialize() {
  _availabilityChanged.Reset();
  _interactableChanged.Reset();
}

void WatchCountdownVideoButton::UpdateLook() {
  const app::RewardedInterstitialAdsManager* ads = _adsManager.get();
  UpdateLook(ads != nullptr && ads->IsReady());
}

// Here the flag equals the ad's readiness, so the button is off while the spinner shows. As in
// WatchVideoButton, the flag is set only when it differs, which stops the event from calling back
// endlessly, and the style follows last.
void WatchCountdownVideoButton::UpdateLook(bool videoAvailable) {
  if (_s.button && _s.button->interactable() != videoAvailable) _s.button->SetInteractable(videoAvailable);
  if (_s.defaultIcon) _s.defaultIcon->SetActive(videoAvailable);
  if (_s.spinnerIcon) _s.spinnerIcon->SetActive(!videoAvailable);
  if (_s.button) {
    _s.button->ApplyStyle(_s.button->interactable() && videoAvailable ? _s.button->InteractableStyleType()
                                                                      : _s.button->UninteractableStyleType());
  }
}

// When this changes the flag, a subscribed view redraws through UpdateLook, which goes by the
// manager's readiness and not by isLoaded.
void WatchCountdownVideoButton::UpdateButton(bool isLoaded) {
  if (_s.button) _s.button->SetInteractable(isLoaded);
}

void WatchCountdownVideoButton::UpdateTimer(int seconds) {
  if (_s.startingCountdownText) _s.startingCountdownText->SetLocalizedString(Localization::Literal(std::to_string(seconds)));
}

void WatchCountdownVideoButton::StartProgressBarAnimation(int seconds) {
  // Ends a running animation first, so that two routines never write the same bar.
  if (_progressRoutine) StopRoutine(*_progressRoutine);
  _progressRoutine.reset();
  if (!isActiveAndEnabled()) return;
  _progressRoutine = ProgressBarRoutine(seconds);
  // The routine clears _progressRoutine when it finishes, for 0 seconds already on its first step.
  // It is therefore stored before the start, and the local copy keeps the handle usable even if
  // the member is reset meanwhile.
  host::Routine routine = *_progressRoutine;
  StartRoutine(routine);
}

host::Routine WatchCountdownVideoButton::ProgressBarRoutine(int seconds) {
  float left = static_cast<float>(seconds);
  // Time is taken off before the bar is drawn: with 4 seconds and frames of 0.5, the first step
  // leaves 3.5 and fills 1 - 3.5 / 4 = 0.125, and the eighth reaches 1. For 0 or fewer seconds the
  // loop is skipped, so there is no division by zero and the bar keeps its fill.
  while (left > 0) {
    left -= host::Host::Get().clocks().deltaTime;
    if (_s.progressBarMask) _s.progressBarMask->SetFillAmount(1 - left / static_cast<float>(seconds));
    co_yield host::NextFrame{};
  }
  _progressRoutine.reset();
}

void WatchCountdownVideoButton::OnDisable() {
  ActivatableView::OnDisable();
  // The host stops the routine itself.
  _progressRoutine.reset();
}

void WatchCountdownVideoButton::OnClicked() {
  const app::RewardedInterstitialAdsManager* ads = _adsManager.get();
  // A manager that has gone counts as not ready. If the popup manager has gone too, the click does
  // nothing.
  if (ads == nullptr || !ads->IsReady()) {
    if (app::PopupManager* popups = _popupManager.get()) RequestVideoNotAvailablePopup(*popups);
    return;
  }
  if (_onClickedCallback) _onClickedCallback();
}

}  // namespace fernwake::ui::buttons
