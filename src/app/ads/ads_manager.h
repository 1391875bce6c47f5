#pragma once
// The ad budgets as the rest of the game sees them: whether a rewarded ad can show now, showing one
// with a callback told whether it was watched to the end, the wait until the next one, and an event
// whenever that may have changed. The ads subsystem implements them (ads/core/): the game holds
// the three rewarded-video budgets; a budget it does not hold yet, and a feature built without a
// budget, has the absent form, which is never ready, as when no ad can be loaded.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/currency/currency.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::app {

using foundation::SecondarySource;
using foundation::VideoSource;

class PopupSequence;

class BaseAdsManager {
 public:
  // Told whether the ad was watched to the end; called on the main thread.
  using AdWatchedDelegate = std::function<void(bool success)>;

  virtual ~BaseAdsManager() = default;

  // Nothing critical runs, nothing makes the player wait, and an ad is loaded.
  virtual bool IsReady() const = 0;
  // The player has the budget's level.
  virtual bool CanShowAd() const = 0;
  // Shows an ad when ready; otherwise the callback (which may be empty) receives false at once.
  virtual void ShowAd(AdWatchedDelegate callback, VideoSource source, SecondarySource secondarySource) = 0;
  // Seconds until the budget lets the next ad show; 0 when nothing holds it back.
  virtual float RemainingSecondsUntilNextVideo() const = 0;

  // The availability may have changed.
  host::Event<> AvailabilityChangedEvent;
  // Expires with the budget, which the game owns: views that follow it may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// A rewarded-video budget.
class BaseVideoAdsManager : public BaseAdsManager {
 public:
  // Below the budget's level nothing happens and the callback is never called. Otherwise the watch
  // confirmation popup showing the reward is requested in the given sequence (a missing or
  // finished one makes it a single popup), and confirming it shows the ad. Closing the popup
  // without confirming never calls the callback.
  virtual void ShowAdWithConfirmation(AdWatchedDelegate callback, VideoSource source,
                                      SecondarySource secondarySource,
                                      const std::shared_ptr<PopupSequence>& activeSequence, Currency reward) = 0;
};

// The rewarded-interstitial budget.
class RewardedInterstitialAdsManager : public BaseAdsManager {
 public:
  // The countdown its popup runs before the ad starts by itself.
  virtual int32_t CountdownSeconds() const = 0;
};

// What a budget answers while the ads subsystem is absent.
template <class Budget>
class AbsentAdsBudget : public Budget {
 public:
  bool IsReady() const override { return false; }
  // No level is known, and a confirmation for an ad that never shows would only mislead.
  bool CanShowAd() const override { return false; }
  void ShowAd(BaseAdsManager::AdWatchedDelegate callback, VideoSource, SecondarySource) override {
    if (callback) callback(false);
  }
  float RemainingSecondsUntilNextVideo() const override { return 0; }
};

class AbsentVideoAdsManager final : public AbsentAdsBudget<BaseVideoAdsManager> {
 public:
  void ShowAdWithConfirmation(AdWatchedDelegate, VideoSource, SecondarySource, const std::shared_ptr<PopupSequence>&,
                              Currency) override {}
};

class AbsentRewardedInterstitialAdsManager final : public AbsentAdsBudget<RewardedInterstitialAdsManager> {
 public:
  int32_t CountdownSeconds() const override { return 0; }
};

}  // namespace fernwake::app
