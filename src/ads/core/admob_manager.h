#pragma once
// The ads SDK's provider group of the ad provider pool: initialises the SDK once per process, owns
// one cached provider per enabled format (rewarded video, rewarded interstitial, app-open,
// interstitial, in that order), passes the ads consent to the mediation adapters, and runs its
// providers' caching with one shared ad request. An initialisation that has not answered after
// 30 s counts as failed for this game; a later game of the process tries again.

#include <atomic>
#include <memory>
#include <vector>

#include "ads/core/ad_types.h"
#include "ads/core/admob_ads.h"
#include "app/records/admob_ads_properties.h"
#include "foundation/routines/routine_runner.h"

namespace fernwake::app {
class User;
}

namespace fernwake::ads {

using app::AdMobManagerProperties;

// The mediated networks' consent calls.
class IAdMobAdapter {
 public:
  virtual ~IAdMobAdapter() = default;
  virtual void UpdateConsent(bool hasConsent) = 0;
};

class AdMobAdapters {
 public:
  AdMobAdapters() = delete;
  // AppLovin, LiftOff, Meta, UnityAds, in that order.
  static const std::vector<std::unique_ptr<IAdMobAdapter>>& Adapters();
};

class AdMobManager final : public IAdProviderGroup {
 public:
  // How long the SDK's initialisation may take before this game gives up on it.
  static constexpr float InitializeTimeoutSeconds = 30;

  AdMobManager(foundation::RoutineRunner& routineRunner, const app::User& user, const AdMobManagerProperties& properties);
  ~AdMobManager() override;

  host::Routine Initialize() override;
  void Release() override;
  void UpdateConsent(bool hasConsent) override;
  bool TryGetAdProvider(AdType adType, IAdProvider*& adProvider) override;
  host::Routine StartCaching() override;
  void ClearCache() override;
  bool HasCachedSuccessfully() const override;

  const std::vector<std::unique_ptr<AdMobAdsProvider>>& Providers() const { return _providers; }
  static AdProviderState State();
  // Back to None (tests; a real process never resets it).
  static void ResetStateForTesting();

 private:
  static host::Routine InitializeRoutine(std::weak_ptr<bool> alive);
  static host::Routine CachingRoutine(AdMobManager* self, std::weak_ptr<bool> alive);

  std::vector<std::unique_ptr<AdMobAdsProvider>> _providers;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace fernwake::ads
