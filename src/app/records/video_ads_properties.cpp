/*
 * Fills an ad budget's record, either from a balance node or from plain values. Both constructors
 * pass the window count through the same check, so a stored count is never negative; the other
 * fields are kept as given.
 */
#include "app/records/video_ads_properties.h"

#include <string>

#include "host/core/log.h"

namespace fernwake::app {
namespace {

// The node serves only to put its path in the warning and may be null. For a node with the full
// key "videoAds1", a count of -3 logs "videoAds1.maxVideosPerTimespan is -3" and returns 0.
int32_t NotNegative(int32_t count, const IPropertyDictionary* node) {
  if (count >= 0) return count;
  host::EngineLog::Warning("[VideoAdsProperties] " + (node ? node->FullBaseKey() + "." : std::string()) +
                           std::string(VideoAdsProperties::MaxVideosPerTimespanKey) + " is " + std::to_string(count) +
                           "; read as 0 (the budget shows no ads)");
  return 0;
}

}  // namespace

VideoAdsProperties::VideoAdsProperties(const IPropertyDictionary& node)
    : _unlockSeconds(node.GetProperty<int32_t>(UnlockSecondsKey)),
      _timeoutSeconds(node.GetProperty<double>(TimeoutSecondsKey)),
      _timespanDurationHours(node.GetProperty<int32_t>(TimespanDurationHoursKey)),
      _maxVideosPerTimespan(NotNegative(node.GetProperty<int32_t>(MaxVideosPerTimespanKey), &node)),
      _level(node.GetProperty<int32_t>(LevelKey)) {}

// No node exists here, so a warning names the bare key.
VideoAdsProperties::VideoAdsProperties(int32_t unlockSeconds, double timeoutSeconds, int32_t timespanDurationHours,
                                       int32_t maxVideosPerTimespan, int32_t level)
    : _unlockSeconds(unlockSeconds),
      _timeoutSeconds(timeoutSeconds),
      _timespanDurationHours(timespanDurationHours),
      _maxVideosPerTimespan(NotNegative(maxVideosPerTimespan, nullptr)),
      _level(level) {}

}  // namespace fernwake::app
