#pragma once
// The offer of a reward for a rewarded interstitial: a countdown, after which the ad starts by
// itself (or at once on the countdown button), and the requester's callback told whether the ad
// was watched when its request closes (once per request, also when another offer showed over it). A watched ad closes the popup; an unwatched one leaves it open
// with its buttons on. No feature of the game requests it yet.
//
// The popup shows the request's title and description; its currency grid is laid out by the
// number of currencies but filled on the view.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ads/ads_manager.h"
#include "views/economy/ad_countdown.h"
#include "app/popups/ad_popup_requests.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "popups/popup_template.h"
#include "popups/toggleable_interaction_popup.h"
#include "ui/buttons/vrn_button.h"
#include "ui/buttons/watch_video_buttons.h"
#include "ui/layout/flow_grid_layout_group.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {
using namespace economy;

class RewardedInterstitialPopup final : public popups::ToggleableInteractionPopup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::RewardedInterstitialPopup;
  static constexpr const char* ScreenName = "rewarded_interstitial_popup";

  // Authored.
  host::Ref<ui::layout::FlowGridLayoutGroup> _currencyGridLayout;
  int32_t _singleRowThreshold = 3;
  host::Ref<ui::buttons::WatchCountdownVideoButton> _countdownVideoButton;
  host::Ref<ui::buttons::VRNButton> _countdownVideoButtonButton;
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) override;
  void OnWatchAdClicked();
  // Stops the countdown and shows the ad now.
  void SkipCountdown();
  int32_t CurrentSecondsLeft() const;

  bool AdWatched() const { return _adWatched; }
  int32_t SecondsPassed() const { return _countdown.SecondsPassed(); }

  static RewardedInterstitialPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void ShowAd();
  void StopCountdown();
  host::Routine CountdownRoutine();

  std::shared_ptr<app::RewardedInterstitialAdsManager> _adsManager;
  bool _adWatched = false;
  // The requests whose ad was watched, until they close.
  std::vector<std::shared_ptr<app::PopupRequest>> _watchedRequests;
  AdCountdown _countdown;
  foundation::VideoSource _videoSource = foundation::VideoSource::Unknown;
  std::optional<host::Routine> _countdownRoutine;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
