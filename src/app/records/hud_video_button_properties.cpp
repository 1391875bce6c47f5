/*
 * Reads the timing of the video button's offers and their nested reward entries. Each entry
 * repairs its own range and weight while it is constructed, so code that draws from the list can
 * rely on both without checking again.
 */
#include "app/records/hud_video_button_properties.h"

#include "host/core/log.h"

namespace fernwake::app {

HUDVideoButtonRewardProperties::HUDVideoButtonRewardProperties(const IPropertyDictionary& node)
    : _currencyType(node.BaseKey()),
      _minimumAmount(node.GetProperty<int32_t>("minimumAmount")),
      _maximumAmount(node.GetProperty<int32_t>("maximumAmount")),
      _weight(node.GetProperty<float>("weight")),
      _enabled(node.GetProperty<bool>("enabled")) {
  // Runs after all fields are read, since it compares two of them. A range of 10 to 4 becomes 10
  // to 10.
  if (_maximumAmount < _minimumAmount) {
    host::EngineLog::Warning("[HUDVideoButtonRewardProperties] " + node.GetFullKey("maximumAmount") + " " +
                             std::to_string(_maximumAmount) + " is below the minimum " +
                             std::to_string(_minimumAmount) + "; the minimum is used.");
    _maximumAmount = _minimumAmount;
  }
  // Written as a negated comparison so that NaN, for which every ordering test is false, also
  // becomes 0; a plain test for below zero would let it through.
  if (!(_weight >= 0.0f)) _weight = 0.0f;
}

std::vector<HUDVideoButtonRewardProperties> HUDVideoButtonRewardProperties::CreateAllNested(
    const IPropertyDictionary& node) {
  return node.GetAllNestedPropertyDictionariesWithType(
      PropertiesTypeKey, [](const IPropertyDictionary& child) { return HUDVideoButtonRewardProperties(child); });
}

HUDVideoButtonProperties::HUDVideoButtonProperties(const IPropertyDictionary& node)
    : _availableIntervalMinutes(node.GetProperty<int64_t>("availableIntervalMinutes")),
      _availableDurationSeconds(node.GetProperty<double>("availableDurationSeconds")),
      _showAfterSeconds(node.GetProperty<double>("showAfterSeconds")),
      _rewardProperties(HUDVideoButtonRewardProperties::CreateAllNested(node)) {}

}  // namespace fernwake::app
