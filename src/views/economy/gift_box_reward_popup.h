#pragma once
// The gift box shown before a reward: it drops in and opens to reveal it, and the requester's
// continue action (as a rule, the receive-reward popup) runs once per request. A request shown
// again (a second gift box showed over it in this view and has closed) shows its box open and
// does not continue again. The box opens by
// itself after the open-instant delay, or on the open button; a box behind a rewarded interstitial
// opens only once the ad is watched, which starts by itself after a countdown.
//
// Without a custom reward the popup stays open after the continue action: its requester closes it
// when the reward is collected. With one (the gold pass), the player presses collect and the popup
// closes itself. The frame-rate request of an opening is held until the view is destroyed.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ads/ads_manager.h"
#include "views/economy/ad_countdown.h"
#include "app/popups/popup_types.h"
#include "app/popups/reward_popup_requests.h"
#include "host/anim/animator.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/render/sprite.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/buttons/watch_video_buttons.h"
#include "ui/particles/spawned_particles.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {
using namespace economy;

class GiftBoxRewardPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::GiftBoxRewardPopup;
  static constexpr const char* ScreenName = "gift_box_reward";
  // The sequence from the open trigger to the continue action.
  static constexpr float ConfettiDelay = 0.25f;
  static constexpr float ContinueDelay = 0.5f;

  using CustomRewardType = app::GiftBoxCustomRewardType;
  // The triggers of the opening animator.
  enum class AnimatorState : int32_t { Reset = 0, Drop = 1, Open = 2 };

  struct CustomRewardTypeSettings {
    std::shared_ptr<host::Sprite> Sprite;
    std::string HeaderKey;
    std::string LocalizationKey;
  };

  // Authored.
  host::Ref<ui::buttons::VRNButton> _closeButton;
  host::Ref<host::Animator> _openingAnimator;
  host::Ref<ui::buttons::VRNButton> _openButton;
  host::Ref<ui::buttons::VRNButton> _collectButton;  // the box: collects once it is open
  host::Ref<ui::VRNText> _collectText;
  host::Ref<host::Image> _boxTopImage;
  host::Ref<host::Image> _boxBottomImage;
  host::Ref<host::GameObject> _customRewardObject;
  host::Ref<ui::VRNText> _customRewardHeaderText;
  host::Ref<host::Image> _customRewardImage;
  host::Ref<ui::VRNText> _customRewardText;
  host::Ref<host::GameObject> _regalarSection;
  host::Ref<host::GameObject> _rewardedInterstitialSection;
  std::optional<host::Template<ui::SpawnedParticles>> _confettiTemplate;
  host::Ref<host::GameObject> _confettiParent;
  host::Ref<ui::buttons::WatchCountdownVideoButton> _countdownVideoButton;
  host::Ref<ui::buttons::VRNButton> _countdownVideoButtonButton;
  float _openInstantDelay = 1.5f;
  std::vector<std::pair<CustomRewardType, CustomRewardTypeSettings>> _customRewardSettings;
  foundation::VideoSource _videoSource = foundation::VideoSource::Interstitial;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) override;
  void OnOpenClicked();
  void OnCollectButtonClicked();
  void OnCloseClicked() override;
  void OnRewardedInterstitialButtonClicked();
  // Stops the countdown and shows the ad now.
  void SkipCountdown();
  int32_t CurrentSecondsLeft() const;

  bool CanOpen() const { return _canOpen; }
  bool IsBoxOpened() const { return _boxOpened; }

  // The animator's controller: the box's states and the three triggers.
  static std::shared_ptr<const host::AnimatorController> AnimatorController();
  static GiftBoxRewardPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void SetAnimatorState(AnimatorState state);
  void SetOpenButton(bool on);
  void ShowSections();
  void ShowAd();
  void StopCountdown();
  host::Routine OpenInstantRoutine(bool openInstant);
  host::Routine OpenRoutine();
  host::Routine CountdownRoutine();

  bool HasContinued(const std::shared_ptr<app::PopupRequest>& request) const;

  std::function<void()> _onContinueCallback;
  // The requests whose continue action has run, until they close.
  std::vector<std::shared_ptr<app::PopupRequest>> _continuedRequests;
  std::function<void()> _onCloseCallback;
  std::shared_ptr<app::RewardedInterstitialAdsManager> _adsManager;
  bool _autoClose = false;
  bool _hasRewardedInterstitial = false;
  bool _canOpen = true;
  bool _boxOpened = false;
  AdCountdown _countdown;
  bool _holdsFrameRate = false;
  std::optional<host::Routine> _openInstantRoutine;
  std::optional<host::Routine> _openRoutine;
  std::optional<host::Routine> _countdownRoutine;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
