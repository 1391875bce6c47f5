/*
 * Counts ad views in plain integers that are loaded from the part's save node, raised by one per
 * report and written back by Serialize. Each report updates its counter first and then sends the
 * analytics event, so the event carries the new value. A new counter needs a key, a read in the
 * constructor and a write in Serialize, all with the same key. Between two Serialize calls the
 * fields are ahead of the save node.
 */
#include "economy/stats/ad_stats.h"

#include "app/telemetry/telemetry.h"
#include "economy/tracked/counter_math.h"

namespace fernwake::economy {

using app::AdAnalyticsEvents;
using foundation::VideoSource;

namespace {
constexpr const char* kVideosOpened = "NumberOfVideosOpened";
// The text matches neither the constant's name nor its neighbours, but it is what saves contain.
// With another text the key would be missing on load and the counter would restart at 0.
constexpr const char* kVideosWatched = "GoldVideosWatched";
constexpr const char* kVideosCanceled = "NumberOfVideosCanceled";
constexpr const char* kInterstitialsOpened = "NumberOfInterstitialsOpened";
constexpr const char* kInterstitialsWatched = "InterstitialsWatched";
constexpr const char* kRewardedInterstitialsOpened = "NumberOfRewardedInterstitialsOpened";
constexpr const char* kRewardedInterstitialsWatched = "RewardedInterstitialsWatched";
constexpr const char* kRewardedInterstitialsCanceled = "NumberOfRewardedInterstitialsCanceled";
constexpr const char* kAppOpenAdsOpened = "AppOpenAdsOpened";
constexpr const char* kAppOpenAdsWatched = "AppOpenAdsWatched";
constexpr const char* kAppOpenAdsCanceled = "AppOpenAdsCanceled";
}  // namespace

// The base is built first and takes over the storage, so the reads below go through the base's
// copy and not the moved-from argument.
AdStats::AdStats(persistence::StorageDictionary storage)
    : BaseStats(std::move(storage), StorageKey),
      _videosOpened(ReadInt(kVideosOpened)),
      _videosWatched(ReadInt(kVideosWatched)),
      _videosCanceled(ReadInt(kVideosCanceled)),
      _interstitialsOpened(ReadInt(kInterstitialsOpened)),
      _interstitialsWatched(ReadInt(kInterstitialsWatched)),
      _rewardedInterstitialsOpened(ReadInt(kRewardedInterstitialsOpened)),
      _rewardedInterstitialsWatched(ReadInt(kRewardedInterstitialsWatched)),
      _rewardedInterstitialsCanceled(ReadInt(kRewardedInterstitialsCanceled)),
      _appOpenAdsOpened(ReadInt(kAppOpenAdsOpened)),
      _appOpenAdsWatched(ReadInt(kAppOpenAdsWatched)),
      _appOpenAdsCanceled(ReadInt(kAppOpenAdsCanceled)) {}

// With 7 videos opened so far, the counter becomes 8 and the event gets delta 1 and total 8.
void AdStats::VideoOpened(VideoSource source) {
  Raise(_videosOpened);
  AdAnalyticsEvents::VideoOpened(1, _videosOpened, source);
}

// Ends a view either way, raising exactly one of two counters. The opened counter stays as it is,
// so each view needs its own VideoOpened call as well.
void AdStats::VideoWatched(VideoSource source, bool completed) {
  if (completed) {
    Raise(_videosWatched);
    AdAnalyticsEvents::VideoWatched(1, _videosWatched, source);
  } else {
    Raise(_videosCanceled);
    AdAnalyticsEvents::VideoCanceled(1, _videosCanceled, source);
  }
}

void AdStats::RewardedInterstitialOpened(VideoSource source) {
  Raise(_rewardedInterstitialsOpened);
  AdAnalyticsEvents::RewardedInterstitialOpened(1, _rewardedInterstitialsOpened, source);
}

// Follows the same split as VideoWatched but on its own counters, so a rewarded interstitial never
// shows up in the video totals.
void AdStats::RewardedInterstitialWatched(VideoSource source, bool completed) {
  if (completed) {
    Raise(_rewardedInterstitialsWatched);
    AdAnalyticsEvents::RewardedInterstitialWatched(1, _rewardedInterstitialsWatched, source);
  } else {
    Raise(_rewardedInterstitialsCanceled);
    AdAnalyticsEvents::RewardedInterstitialCanceled(1, _rewardedInterstitialsCanceled, source);
  }
}

void AdStats::AppOpenAdOpened(VideoSource source) {
  Raise(_appOpenAdsOpened);
  AdAnalyticsEvents::AppOpenAdOpened(1, _appOpenAdsOpened, source);
}

void AdStats::AppOpenAdWatched(VideoSource source, bool completed) {
  if (completed) {
    Raise(_appOpenAdsWatched);
    AdAnalyticsEvents::AppOpenAdWatched(1, _appOpenAdsWatched, source);
  } else {
    Raise(_appOpenAdsCanceled);
    AdAnalyticsEvents::AppOpenAdCanceled(1, _appOpenAdsCanceled, source);
  }
}

void AdStats::InterstitialOpened() {
  Raise(_interstitialsOpened);
  AdAnalyticsEvents::InterstitialOpened(1, _interstitialsOpened);
}

void AdStats::InterstitialWatched(bool completed) {
  // An interstitial that was not completed therefore shows only as the gap between the opened and
  // watched counters.
  if (!completed) return;
  // Taken before the raise because this event reports the previous value where the others report a
  // source: going from 4 to 5 sends 1, 5, 4.
  const int32_t old = _interstitialsWatched;
  Raise(_interstitialsWatched);
  AdAnalyticsEvents::InterstitialWatched(1, _interstitialsWatched, old);
}

persistence::StorageDictionary AdStats::Serialize() const {
  // This is the node shared with the save tree, not a detached copy, so the writes below reach the
  // save even if the caller drops the result.
  persistence::StorageDictionary storage = Storage();
  // Every counter is written each time, changed or not. One left out here would still count during
  // play but fall back to its old saved value on the next load.
  storage.Set(kVideosOpened, _videosOpened);
  storage.Set(kVideosWatched, _videosWatched);
  storage.Set(kVideosCanceled, _videosCanceled);
  storage.Set(kInterstitialsOpened, _interstitialsOpened);
  storage.Set(kInterstitialsWatched, _interstitialsWatched);
  storage.Set(kRewardedInterstitialsOpened, _rewardedInterstitialsOpened);
  storage.Set(kRewardedInterstitialsWatched, _rewardedInterstitialsWatched);
  storage.Set(kRewardedInterstitialsCanceled, _rewardedInterstitialsCanceled);
  storage.Set(kAppOpenAdsOpened, _appOpenAdsOpened);
  storage.Set(kAppOpenAdsWatched, _appOpenAdsWatched);
  storage.Set(kAppOpenAdsCanceled, _appOpenAdsCanceled);
  return storage;
}

}  // namespace fernwake::economy
