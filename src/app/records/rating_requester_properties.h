#pragma once
// The balance group "ratingRequester": when the store-rating question may be asked. Every key is
// required; "useInAppReview" is read and not used.

#include <cstdint>
#include <string_view>

#include "app/properties/property_dictionary.h"

namespace fernwake::app {

class RatingRequesterProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "ratingRequester";

  explicit RatingRequesterProperties(const IPropertyDictionary& node)
      : _minimumLevel(node.GetProperty<int32_t>("minimumLevel")),
        _minimumSessionLengthSeconds(node.GetProperty<int32_t>("minimumSessionLengthSeconds")),
        _delayAfterRatingDays(node.GetProperty<int32_t>("delayAfterRatingDays")),
        _useInAppReview(node.GetProperty<bool>("useInAppReview")) {}

  int32_t MinimumLevel() const { return _minimumLevel; }
  int32_t MinimumSessionLengthSeconds() const { return _minimumSessionLengthSeconds; }
  // Days to wait after a player agreed to rate.
  int32_t DelayAfterRatingDays() const { return _delayAfterRatingDays; }
  bool UseInAppReview() const { return _useInAppReview; }

 private:
  int32_t _minimumLevel;
  int32_t _minimumSessionLengthSeconds;
  int32_t _delayAfterRatingDays;
  bool _useInAppReview;
};

}  // namespace fernwake::app
