#pragma once
// The balance group "crossPromo": how often the cross-promotion popup may open, how long after a
// scene loaded and from which level. All three keys are required.

#include <string_view>

#include "app/properties/property_dictionary.h"

namespace fernwake::app {

class CrossPromoProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "crossPromo";
  static constexpr std::string_view TimeBetweenPopupSecondsKey = "timeBetweenPopupSeconds";
  static constexpr std::string_view TimeSinceLevelLoadSecondsKey = "timeSinceBeginLevelSeconds";
  static constexpr std::string_view MinimumLevelKey = "minimumLevel";

  explicit CrossPromoProperties(const IPropertyDictionary& node);

  float TimeBetweenPopupSeconds() const { return _timeBetweenPopupSeconds; }
  float TimeSinceLevelLoadSeconds() const { return _timeSinceLevelLoadSeconds; }
  int MinimumLevel() const { return _minimumLevel; }

 private:
  float _timeBetweenPopupSeconds;
  float _timeSinceLevelLoadSeconds;
  int _minimumLevel;
};

}  // namespace fernwake::app
