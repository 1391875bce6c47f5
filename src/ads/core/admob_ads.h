#pragma once
// The layer between the ad provider pool and the ads SDK: one wrapper per loaded ad of the four
// full-screen formats, and one cached provider per format that keeps up to "cacheSize" loaded ads
// in a queue and shows the first one that still can show.
//
// The SDK calls back on threads of its own: the wrappers' flags are atomics, and everything that
// reaches game logic (the show's result, the revenue reports, availability) is handed to the main
// thread through the routine runner. A rewarded ad counts as completed only once the SDK has
// granted its reward; every format reports the show's result when it closes (or fails to show),
// not when it opens. A shown ad is destroyed once its revenue is reported, or 60 s after it closed
// when the revenue never comes.

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/core/ad_types.h"
#include "app/records/admob_ads_properties.h"
#include "foundation/routines/routine_runner.h"
#include "host/routines/routine.h"
#include "host/sdk/ads_sdk.h"

namespace fernwake::app {
class User;
}

namespace fernwake::ads {

// The ad-call breadcrumbs, filled with a provider kind's name.
namespace AdMobBreadcrumbKeys {
inline constexpr std::string_view AdMobCreateAd = "admob_create_ad_{0}";
inline constexpr std::string_view AdMobLoadAd = "admob_load_ad_{0}";
inline constexpr std::string_view AdMobShowAd = "admob_show_ad_{0}";
inline constexpr std::string_view AdMobReleaseAd = "admob_release_ad_{0}";
std::string Fill(std::string_view key, AdProviderType type);
}  // namespace AdMobBreadcrumbKeys

class IAdMobAd {
 public:
  // Once, on the main thread: (impression recorded, completed).
  using AdShownEventHandler = std::function<void(bool impressionRecorded, bool completed)>;
  virtual ~IAdMobAd() = default;
  virtual const std::string& UniqueIdentifier() const = 0;
  virtual std::string AdapterName() const = 0;
  virtual bool IsLoaded() const = 0;
  virtual bool IsPaid() const = 0;
  virtual void Release() = 0;
  virtual host::Routine LoadAd(const host::sdk::AdRequest& request) = 0;
  virtual bool ShowAd(VideoSource videoSource, SecondarySource secondarySource, AdShownEventHandler callback) = 0;
};

class IAdMobAdProvider {
 public:
  virtual ~IAdMobAdProvider() = default;
  virtual ads::AdType AdType() const = 0;
  virtual void Release() = 0;
  virtual host::Routine StartCaching(host::sdk::AdRequest request) = 0;
  virtual void ClearCache() = 0;
};

// One ad of one format. Build it with std::make_shared: the SDK's callbacks hold it weakly.
class AdMobAd : public IAdMobAd, public std::enable_shared_from_this<AdMobAd> {
 public:
  // How long a closed ad waits for its revenue before it is destroyed anyway.
  static constexpr float ReleaseUnpaidAfterSeconds = 60;

  AdMobAd(foundation::RoutineRunner& routineRunner, std::string adUnitId, AdProviderType providerType,
          std::string loggerTag, bool useSmartSegmentation = false);
  ~AdMobAd() override;

  const std::string& UniqueIdentifier() const override { return _uniqueIdentifier; }
  std::string AdapterName() const override;
  bool IsLoaded() const override;
  bool IsPaid() const override { return _isPaid.load(); }
  void Release() override;
  host::Routine LoadAd(const host::sdk::AdRequest& request) override;
  bool ShowAd(VideoSource videoSource, SecondarySource secondarySource, AdShownEventHandler callback) override;

  AdProviderType ProviderType() const { return _providerType; }
  ads::AdType AdType() const;
  bool Rewarded() const;
  // The SDK's events; public so tests and fuzzing can drive a wrapper without an SDK ad.
  void OnAdLoaded(std::shared_ptr<host::sdk::FullScreenAd> ad, std::optional<host::sdk::AdError> error);
  void OnAdOpened();
  void OnAdClosed();
  void OnAdFailedToShow(const host::sdk::AdError& error);
  void OnImpressionRecorded();
  void OnAdPaid(const host::sdk::AdValue& value);
  void OnAdRewarded(const host::sdk::AdReward& reward);

 private:
  host::sdk::AdFormat Format() const;
  std::shared_ptr<host::sdk::FullScreenAd> SdkAd() const;
  void Subscribe(const std::shared_ptr<host::sdk::FullScreenAd>& ad);
  void QueueClosed();
  void ExecuteAdClosedOnMainThread();
  void ReportPaid(const host::sdk::AdValue& value, const std::string& adSource, const std::string& adapter);
  void PredictSmartSegmentation(const std::string& failedReason);
  static host::Routine ReleaseWhenPaidRoutine(std::shared_ptr<AdMobAd> ad);
  void Warning(const std::string& text) const;

  foundation::RoutineRunner& _routineRunner;
  const std::string _adUnitId;
  const AdProviderType _providerType;
  const std::string _loggerTag;
  const bool _useSmartSegmentation;
  const std::string _uniqueIdentifier;
  mutable std::mutex _adMutex;
  std::shared_ptr<host::sdk::FullScreenAd> _ad;
  VideoSource _source = VideoSource::Unknown;
  SecondarySource _secondarySource = SecondarySource::Unknown;
  AdShownEventHandler _callback;  // main thread only
  // -1 while loading, 0 failed, 1 loaded.
  std::atomic<int> _loadStatus{-1};
  std::atomic<bool> _shown{false};
  std::atomic<bool> _opened{false};
  std::atomic<bool> _isPaid{false};
  std::atomic<bool> _completedAd{false};
  std::atomic<bool> _impressionRecorded{false};
  std::atomic<bool> _released{false};
  bool _releaseStarted = false;  // main thread only
  // Set while shown and not yet closed (main thread only).
  std::shared_ptr<AdMobAd> _keepAlive;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

using AdMobVideoAd = AdMobAd;
using AdMobRewardedInterstitialAd = AdMobAd;
using AdMobAppOpenAd = AdMobAd;
using AdMobInterstitialAd = AdMobAd;

// One format's cached provider.
class AdMobAdsProvider : public IAdProvider, public IAdMobAdProvider {
 public:
  ~AdMobAdsProvider() override;

  // IAdProvider
  AdAvailabilityChangedEvent& AvailabilityChangedEvent() override { return _availabilityChanged; }
  ads::AdProviderType AdProviderType() const override { return _providerType; }
  ads::AdState AdState() const override { return _adState; }
  bool IsReady() const override { return HasLoadedAd(); }
  bool ShowAd(VideoSource videoSource, SecondarySource secondarySource, AdWatchedCallback callback) override;
  // IAdMobAdProvider
  ads::AdType AdType() const override { return _adType; }
  void Release() override { ReleaseAllAds(); }
  host::Routine StartCaching(host::sdk::AdRequest request) override;
  void ClearCache() override { ReleaseAllAds(); }

  bool HasLoadedAd() const;
  size_t QueuedAds() const { return _loadedAds.size(); }
  const std::string& LoggerTag() const { return _loggerTag; }

 protected:
  AdMobAdsProvider(foundation::RoutineRunner& routineRunner, int32_t queueSize, ads::AdType adType,
                   ads::AdProviderType providerType, std::string loggerTag);
  virtual std::string GetAdId() const = 0;
  virtual std::shared_ptr<IAdMobAd> CreateAd(const std::string& adUnitId) = 0;

  foundation::RoutineRunner& _routineRunner;

 private:
  void UpdateAdState(ads::AdState fallbackState);
  void OnAdShown(uint64_t show, bool impressionRecorded, bool completed);
  void ReleaseAllAds();
  static host::Routine CachingRoutine(AdMobAdsProvider* self, std::weak_ptr<bool> alive, host::sdk::AdRequest request);

  const int32_t _queueSize;
  const ads::AdType _adType;
  const ads::AdProviderType _providerType;
  const std::string _loggerTag;
  std::deque<std::shared_ptr<IAdMobAd>> _loadedAds;
  // Shown ads keep themselves alive until they close and are paid; the provider releases any still
  // on screen or waiting when it goes, so that an ad whose close never comes does not outlive it.
  std::vector<std::weak_ptr<IAdMobAd>> _shownAds;
  ads::AdState _adState = ads::AdState::None;
  AdWatchedCallback _callback;
  // Numbers the shows, so that only the latest show's ad answers its callback.
  uint64_t _lastShow = 0;
  AdAvailabilityChangedEvent _availabilityChanged;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class AdMobVideoAdsProvider final : public AdMobAdsProvider {
 public:
  AdMobVideoAdsProvider(foundation::RoutineRunner& routineRunner, const app::AdMobVideoAdsProperties& properties);

 protected:
  std::string GetAdId() const override { return _adId; }
  std::shared_ptr<IAdMobAd> CreateAd(const std::string& adUnitId) override;

 private:
  std::string _adId;
};

class AdMobRewardedInterstitialAdsProvider final : public AdMobAdsProvider {
 public:
  AdMobRewardedInterstitialAdsProvider(foundation::RoutineRunner& routineRunner,
                                       const app::AdMobRewardedInterstitialAdsProperties& properties);

 protected:
  std::string GetAdId() const override { return _adId; }
  std::shared_ptr<IAdMobAd> CreateAd(const std::string& adUnitId) override;

 private:
  std::string _adId;
};

class AdMobAppOpenAdsProvider final : public AdMobAdsProvider {
 public:
  AdMobAppOpenAdsProvider(foundation::RoutineRunner& routineRunner, const app::AdMobAppOpenAdsProperties& properties);

 protected:
  std::string GetAdId() const override { return _adId; }
  std::shared_ptr<IAdMobAd> CreateAd(const std::string& adUnitId) override;

 private:
  std::string _adId;
};

class AdMobInterstitialAdsProvider final : public AdMobAdsProvider {
 public:
  AdMobInterstitialAdsProvider(foundation::RoutineRunner& routineRunner, const app::User& user,
                               const app::AdMobInterstitialAdsProperties& properties);

 protected:
  // The paying status of the moment: asked once per caching run.
  std::string GetAdId() const override;
  std::shared_ptr<IAdMobAd> CreateAd(const std::string& adUnitId) override;

 private:
  const app::User& _user;
  app::AdMobInterstitialAdsProperties _properties;
};

class AdMobUtilities {
 public:
  AdMobUtilities() = delete;
  static std::string ToDebugString(const host::sdk::AdError& error);
  static std::string ToDebugString(const host::sdk::AdValue& value);
  static std::string ToDebugString(const host::sdk::AdReward& reward);
};

}  // namespace fernwake::ads
