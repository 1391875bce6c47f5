#pragma once
// The balance of one ad budget (groups "videoAds1" to "videoAds3" and "appOpenAds"): the unlock
// after the budget's first start, the gap between two ads, the rolling window and how many ads it
// holds, and the lowest player level. Every key is required. A negative window count reads as 0
// (the budget is off) with a warning.

#include <cstdint>
#include <string_view>

#include "app/properties/property_dictionary.h"

namespace fernwake::app {

class VideoAdsProperties {
 public:
  static constexpr std::string_view VideoAds1PropertiesBaseKey = "videoAds1";
  static constexpr std::string_view VideoAds2PropertiesBaseKey = "videoAds2";
  static constexpr std::string_view VideoAds3PropertiesBaseKey = "videoAds3";
  static constexpr std::string_view AppOpenAdsPropertiesBaseKey = "appOpenAds";
  static constexpr std::string_view UnlockSecondsKey = "unlockSeconds";
  static constexpr std::string_view TimeoutSecondsKey = "timeoutSeconds";
  static constexpr std::string_view TimespanDurationHoursKey = "timespanDurationHours";
  static constexpr std::string_view MaxVideosPerTimespanKey = "maxVideosPerTimespan";
  static constexpr std::string_view LevelKey = "level";

  // From the group's node.
  explicit VideoAdsProperties(const IPropertyDictionary& node);
  // From the values (tests).
  VideoAdsProperties(int32_t unlockSeconds, double timeoutSeconds, int32_t timespanDurationHours,
                     int32_t maxVideosPerTimespan, int32_t level);

  int32_t UnlockSeconds() const { return _unlockSeconds; }
  double TimeoutSeconds() const { return _timeoutSeconds; }
  int32_t TimespanDurationHours() const { return _timespanDurationHours; }
  // 0 switches the budget off for good.
  int32_t MaxVideosPerTimespan() const { return _maxVideosPerTimespan; }
  int32_t Level() const { return _level; }

 private:
  int32_t _unlockSeconds;
  double _timeoutSeconds;
  int32_t _timespanDurationHours;
  int32_t _maxVideosPerTimespan;
  int32_t _level;
};

}  // namespace fernwake::app
