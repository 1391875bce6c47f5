#pragma once
// The analytics events about ads: a rewarded video, rewarded interstitial or app-open ad opened,
// watched or cancelled, an interstitial opened or watched, a shown ad's revenue, a load's result
// and the SDK's prediction of a missing interstitial fill. Each goes to both sinks through
// `Analytics::LogEvent`. Main thread only: the ad wrappers hand their revenue reports over.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "app/telemetry/telemetry.h"
#include "foundation/text/enum_types.h"

namespace fernwake::analytics {

class AdAnalyticsEvents final : public app::IAdAnalyticsEvents {
 public:
  static const std::map<foundation::VideoSource, std::string_view>& VideoSourceItems();
  static const std::map<foundation::SecondarySource, std::string_view>& SecondarySourceItems();
  // "unknown", with an error log, for a value without an entry.
  static std::string GetVideoSourceString(foundation::VideoSource source);
  static std::string GetSecondarySourceString(foundation::SecondarySource secondarySource);

  void VideoOpened(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void VideoWatched(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void VideoCanceled(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void RewardedInterstitialOpened(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void RewardedInterstitialWatched(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void RewardedInterstitialCanceled(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void AppOpenAdOpened(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void AppOpenAdWatched(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void AppOpenAdCanceled(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void InterstitialOpened(int32_t delta, int32_t absolute) override;
  void InterstitialWatched(int32_t delta, int32_t absolute, int32_t oldValue) override;
  void AdmobAdRevenue(int64_t revenue, const std::string& currency, const std::string& precision,
                      foundation::VideoSource source, foundation::SecondarySource secondarySource,
                      const std::string& adType) override;
  void AdmobAdPaid(int64_t adValue, const std::string& currency, const std::string& adUnitId,
                   const std::string& adapter, const std::string& adSource, const std::string& adType) override;
  void AdLoadedEvent(bool success, const std::string& message) override;
  void AdmobSmartSegmentationPredication() override;

 private:
  static void FireVideoEvent(const std::string& eventName, int32_t delta, int32_t absolute,
                             foundation::VideoSource source);
};

}  // namespace fernwake::analytics
