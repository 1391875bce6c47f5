#pragma once
// The two popups around rewarded videos: collecting a one-currency reward that a video can
// multiply (VIP players double it without one), and the question whether to watch a video for a
// named reward before the ad shows.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/ad_popup_requests.h"
#include "economy/rewards/collect_video_multiplied_reward_popup_request.h"
#include "economy/rewards/video_multiplied_reward.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/fx/particle_system.h"
#include "host/routines/routine.h"
#include "host/ui/image.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "popups/toggleable_interaction_popup.h"
#include "ui/buttons/vrn_button.h"
#include "ui/buttons/watch_video_buttons.h"
#include "ui/currency/number_tween_helper.h"
#include "ui/fluttering/fluttering_image_system.h"
#include "ui/ports/shop.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/vip_animation.h"

namespace fernwake::views {
using namespace economy;

// The collect action runs at most once per opening: when the collect animation ends, or when the
// popup is closed over a multiplied reward. Closed over a reward not multiplied, it runs nothing and
// the requester's reward stays unclaimed.
class CollectVideoMultipliedRewardPopup final : public popups::ToggleableInteractionPopup {
 public:
  static constexpr app::PopupType Type = PopupTypes::CollectVideoMultipliedRewardPopup;
  static constexpr const char* ScreenName = "daily_reward_collect";
  static constexpr const char* BadgeKey = "times_x";

  // Authored.
  host::Ref<host::Image> _currencyIcon;
  host::Ref<host::Image> _collectIcon;
  host::Ref<ui::VRNText> _currencyAmount;
  host::Ref<ui::NumberTweenHelper> _discountTextTweener;  // counts the amount up when doubled
  host::Ref<host::ParticleSystem> _collectParticles;
  host::Ref<ui::tweening::Tweener> _collectTweener;
  host::Ref<host::GameObject> _badgeObject;
  host::Ref<ui::tweening::Tweener> _badgeTweener;
  host::Ref<ui::VRNText> _badgeText;
  host::Ref<host::GameObject> _nonVipDoubleGroup;
  host::Ref<host::GameObject> _vipDoubleGroup;
  host::Ref<host::GameObject> _becomeVipGroup;
  host::Ref<ui::buttons::VRNButton> _blueCollectButton;
  host::Ref<host::GameObject> _bigGreenCollectButton;
  host::Ref<ui::buttons::WatchVideoButton> _nonVipWatchVideoButton;
  host::Ref<ui::FlutteringImageSystem> _flutteringImageSystem;
  std::vector<host::Ref<ui::widgets::VIPAnimation>> _vipAnimations;
  // The controls the view binds: each collect button to OnCollectClicked, each instant-double
  // control (in the VIP double group and in the become-VIP group) to OnInstantClicked, the watch
  // video button's own button to the watch video button, and the close button.
  std::vector<host::Ref<host::Button>> _collectButtons;
  std::vector<host::Ref<host::Button>> _instantButtons;
  host::Ref<host::Button> _watchVideoButtonButton;
  host::Ref<host::Button> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnMultiplyClicked();
  void OnInstantClicked();
  void OnCollectClicked();
  void OnCloseClicked() override;
  void OnMultiplySuccess(int64_t from, int64_t to);
  void OnMultiplyFailed();

  // The shown reward, none while closed.
  const std::shared_ptr<VideoMultipliedReward>& Reward() const { return _reward; }
  bool IsRunningDoubleAnimation() const;
  bool IsRunningCollectAnimation() const;

  static CollectVideoMultipliedRewardPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  bool IsVIP() const { return _vipGameManager != nullptr && _vipGameManager->IsVIP(); }
  bool VIPEnabled() const { return _vipGameManager != nullptr && _vipGameManager->VIPEnabled(); }
  void UpdateLook();
  void ShowAmount(int64_t amount);
  void RunCollectActionOnce();
  void StartDoubleAnimation(int64_t from, int64_t to);
  host::Routine DoubleRewardAnimationRoutine(int64_t startValue, int64_t doubledValue);
  host::Routine CollectAnimationRoutine();

  ui::VIPGameManager* _vipGameManager = nullptr;
  std::shared_ptr<VideoMultipliedReward> _reward;
  std::function<void()> _onCollect;
  std::optional<host::Routine> _doubleRoutine;
  std::optional<host::Routine> _collectRoutine;
  std::vector<host::EventSubscription<>> _clicks;
};

// Confirming closes the popup and then runs the callback; closing it any other way runs nothing.
class WatchVideoAdConfirmationPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::WatchVideoAdConfirmationPopup;
  static constexpr const char* ScreenName = "watch_video_ad_confirmation";

  // Authored.
  host::Ref<ui::VRNText> _rewardText;
  host::Ref<host::Image> _rewardImage;
  host::Ref<ui::buttons::VRNButton> _watchButton;
  host::Ref<host::Button> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnWatchClicked();

  static WatchVideoAdConfirmationPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  std::function<void()> _callback;
  host::EventSubscription<> _watchClicked;
  host::EventSubscription<> _closeClicked;
};

}  // namespace fernwake::views
