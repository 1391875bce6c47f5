#pragma once
// Ad views: videos, interstitials, rewarded interstitials and app-open ads, opened, watched and
// cancelled. Plain counters, each change reported to the ad analytics with delta 1 and the new
// value. The ad budgets raise them.

#include <cstdint>

#include "economy/stats/base_stats.h"
#include "foundation/text/enum_types.h"

namespace fernwake::economy {

class AdStats final : public BaseStats {
 public:
  static constexpr std::string_view StorageKey = "AdStats";

  explicit AdStats(persistence::StorageDictionary storage);

  void VideoOpened(foundation::VideoSource source);
  void VideoWatched(foundation::VideoSource source, bool completed);
  void RewardedInterstitialOpened(foundation::VideoSource source);
  void RewardedInterstitialWatched(foundation::VideoSource source, bool completed);
  void AppOpenAdOpened(foundation::VideoSource source);
  void AppOpenAdWatched(foundation::VideoSource source, bool completed);
  void InterstitialOpened();
  // Not completed: nothing (interstitials have no cancelled counter).
  void InterstitialWatched(bool completed);

  int32_t NumberOfVideosOpened() const { return _videosOpened; }
  int32_t NumberOfVideosWatched() const { return _videosWatched; }
  int32_t NumberOfVideosCanceled() const { return _videosCanceled; }
  int32_t NumberOfInterstitialsOpened() const { return _interstitialsOpened; }
  int32_t NumberOfInterstitialsWatched() const { return _interstitialsWatched; }
  int32_t NumberOfRewardedInterstitialsOpened() const { return _rewardedInterstitialsOpened; }
  int32_t NumberOfRewardedInterstitialsWatched() const { return _rewardedInterstitialsWatched; }
  int32_t NumberOfRewardedInterstitialsCanceled() const { return _rewardedInterstitialsCanceled; }
  int32_t NumberOfAppOpenAdsOpened() const { return _appOpenAdsOpened; }
  int32_t NumberOfAppOpenAdsWatched() const { return _appOpenAdsWatched; }
  int32_t NumberOfAppOpenAdsCanceled() const { return _appOpenAdsCanceled; }

  persistence::StorageDictionary Serialize() const override;

 private:
  int32_t _videosOpened, _videosWatched, _videosCanceled;
  int32_t _interstitialsOpened, _interstitialsWatched;
  int32_t _rewardedInterstitialsOpened, _rewardedInterstitialsWatched, _rewardedInterstitialsCanceled;
  int32_t _appOpenAdsOpened, _appOpenAdsWatched, _appOpenAdsCanceled;
};

}  // namespace fernwake::economy
