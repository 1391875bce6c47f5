#pragma once
// Buttons that offer a rewarded video. They show whether an ad can be watched now and, while the
// player must wait, how long; a click hands over to the caller, who shows the ad. When no ad is
// ready a click brings up the "video_not_available" notice instead, with the consent button when
// the player can manage the ads consent.
//
// WatchVideoButton follows its ads budget while shown; the cooldown form adds a wait of its own
// since the last video. WatchCountdownVideoButton is driven by the popup that runs a countdown
// before a rewarded interstitial.
//
// The budget and the popup queue belong to the game, which is released before the scene's views are
// destroyed: either may go first, and a button then lets go of it unseen and acts as without one.

#include <functional>
#include <optional>

#include "app/ads/ads_manager.h"
#include "app/popups/popup_manager.h"
#include "foundation/values/date_time.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "host/ui/image.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/timer_view.h"
#include "ui/widgets/activatable_view.h"

namespace fernwake::ui::buttons {

// Requests the notice that no video ad is available in the active popup sequence.
void RequestVideoNotAvailablePopup(app::PopupManager& popupManager);

struct WatchVideoButtonSettings {
  host::Ref<VRNButton> button{};
  host::Ref<host::GameObject> defaultIcon{};
  host::Ref<host::GameObject> spinnerIcon{};
  // Optional.
  host::Ref<timers::DateTimeTimerView> timerView{};
  host::Ref<host::GameObject> defaultText{};
};

class WatchVideoButton : public widgets::ActivatableView {
 public:
  using Action = std::function<void()>;

  explicit WatchVideoButton(WatchVideoButtonSettings settings = {}) : _s(settings) {}

  // Only stores them; the owner then shows or hides the button.
  void Initialize(app::BaseVideoAdsManager& videoAdsManager, app::PopupManager& popupManager, Action onClickedCallback);
  // Stops following the budget and the button's flag.
  void Deinitialize();

  bool Interactable() const { return _s.button && _s.button->interactable(); }
  // Touches the button only when the value differs.
  void SetInteractable(bool interactable);
  const host::Ref<timers::DateTimeTimerView>& TimerView() const { return _s.timerView; }
  // None once the budget has gone.
  app::BaseVideoAdsManager* VideoAdsManager() const { return _videoAdsManager.get(); }

  // With the budget's readiness.
  void UpdateLook();
  void UpdateLook(bool videoAvailable);
  // Wired to the button's click.
  void OnClicked();

  virtual float GetSecondsRemainingUntilNextVideo() const;

 protected:
  void ShowInternal() override;
  void HideInternal() override { Deinitialize(); }
  void OnDestroy() override;

 private:
  void OnAvailabilityChanged() { UpdateLook(); }
  void OnInteractableChanged(bool) { UpdateLook(); }

  WatchVideoButtonSettings _s;
  host::LifetimePtr<app::BaseVideoAdsManager> _videoAdsManager;
  host::LifetimePtr<app::PopupManager> _popupManager;
  Action _onClickedCallback;
  host::EventSubscription<> _availabilityChanged;
  host::EventSubscription<bool> _interactableChanged;
};

// Waits at least the cooldown since the last video (on the trusted clock) as well as the budget.
class WatchCooldownVideoButton : public WatchVideoButton {
 public:
  using WatchVideoButton::Initialize;
  explicit WatchCooldownVideoButton(WatchVideoButtonSettings settings = {}) : WatchVideoButton(settings) {}

  void Initialize(app::BaseVideoAdsManager& videoAdsManager, app::PopupManager& popupManager, Action onClickedCallback,
                  foundation::DateTime lastAdWatched, double cooldownTimeSeconds);
  // The cooldown runs again from now.
  void StartCooldown();

  // The larger of the cooldown left and the budget's wait.
  float GetSecondsRemainingUntilNextVideo() const override;

 private:
  double _cooldownTimeSeconds = 0;
  foundation::DateTime _lastAdWatched;
};

struct WatchCountdownVideoButtonSettings {
  host::Ref<VRNButton> button{};
  host::Ref<host::GameObject> defaultIcon{};
  host::Ref<host::GameObject> spinnerIcon{};
  host::Ref<VRNText> startingCountdownText{};
  // Drawn with a fill amount.
  host::Ref<host::Image> progressBarMask{};
};

class WatchCountdownVideoButton : public widgets::ActivatableView {
 public:
  using Action = std::function<void()>;

  explicit WatchCountdownVideoButton(WatchCountdownVideoButtonSettings settings = {}) : _s(settings) {}

  // Stores them and follows the budget and the button's flag at once.
  void Initialize(app::RewardedInterstitialAdsManager& adsManager, app::PopupManager& popupManager,
                  Action onClickedCallback);
  void Deinitialize();

  void UpdateLook();
  void UpdateLook(bool videoAvailable);
  // The button's flag.
  void UpdateButton(bool isLoaded);
  // The seconds left as plain digits.
  void UpdateTimer(int seconds);
  // Fills the progress bar from empty to full over the seconds (scaled time), frame by frame.
  void StartProgressBarAnimation(int seconds);
  // Wired to the button's click.
  void OnClicked();

 protected:
  void ShowInternal() override;
  void HideInternal() override { Deinitialize(); }
  void OnDisable() override;
  void OnDestroy() override { Deinitialize(); }

 private:
  void OnAvailabilityChanged() { UpdateLook(); }
  void OnInteractableChanged(bool) { UpdateLook(); }
  host::Routine ProgressBarRoutine(int seconds);

  WatchCountdownVideoButtonSettings _s;
  host::LifetimePtr<app::RewardedInterstitialAdsManager> _adsManager;
  host::LifetimePtr<app::PopupManager> _popupManager;
  Action _onClickedCallback;
  host::EventSubscription<> _availabilityChanged;
  host::EventSubscription<bool> _interactableChanged;
  std::optional<host::Routine> _progressRoutine;
};

}  // namespace fernwake::ui::buttons
