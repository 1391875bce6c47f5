#pragma once
// The requests of the popups around rewarded ads: the question before a rewarded video, and the
// offer of a reward for a rewarded interstitial with its countdown.

#include <functional>
#include <memory>

#include "app/ads/ads_manager.h"
#include "app/currency/currency.h"
#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"

namespace fernwake::app {

// Asks whether to watch a video for the named reward; confirming closes the popup and then runs
// the callback, closing it any other way runs nothing. Dismissable.
class WatchVideoAdConfirmationPopupRequest final : public PopupRequest {
 public:
  WatchVideoAdConfirmationPopupRequest(Currency reward, std::function<void()> callback, bool enqueue)
      : PopupRequest(PopupTypes::WatchVideoAdConfirmationPopup, enqueue, true, true, false, false),
        Reward(std::move(reward)),
        Callback(std::move(callback)) {}

  const Currency Reward;
  const std::function<void()> Callback;
};

// Offers the currencies for a rewarded interstitial, which starts by itself after the budget's
// countdown; the callback learns whether the ad was watched when the popup closes. Waits for the
// popups before it; not dismissable.
class RewardedInterstitialPopupRequest final : public PopupRequest {
 public:
  RewardedInterstitialPopupRequest(std::shared_ptr<app::RewardedInterstitialAdsManager> rewardedInterstitialAdsManager,
                                   app::Currencies currencies, foundation::VideoSource videoSource,
                                   foundation::LocalizedString title, foundation::LocalizedString description,
                                   std::function<void(bool adWatched)> callback)
      : PopupRequest(PopupTypes::RewardedInterstitialPopup, true, false, true, false, false),
        RewardedInterstitialAdsManager(std::move(rewardedInterstitialAdsManager)),
        Currencies(std::move(currencies)),
        VideoSource(videoSource),
        Title(std::move(title)),
        Description(std::move(description)),
        Callback(std::move(callback)) {}

  const std::shared_ptr<app::RewardedInterstitialAdsManager> RewardedInterstitialAdsManager;
  const app::Currencies Currencies;
  const foundation::VideoSource VideoSource;
  const foundation::LocalizedString Title;
  const foundation::LocalizedString Description;
  const std::function<void(bool adWatched)> Callback;
};

}  // namespace fernwake::app
