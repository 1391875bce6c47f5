#include "app/records/balance_groups.h"

#include <algorithm>

#include "host/core/log.h"

namespace fernwake::app {

namespace {

void LogDefaultUsed(std::string_view group, std::string_view key, const std::string& problem) {
  host::EngineLog::Error("[Properties] " + std::string(group) + "." + std::string(key) + ": " + problem +
                         " The default is used.");
}

// A required value; one of the wrong kind gives the default, logged.
template <class T>
T ReadOrDefault(const IPropertyDictionary& node, std::string_view group, std::string_view key, T defaultValue) {
  const std::string& text = node.GetProperty(key);
  T value{};
  std::string error;
  if (PropertiesParser::TryParse<T>(text, value, error)) return value;
  LogDefaultUsed(group, key, error);
  return defaultValue;
}

// A list; missing gives an empty one unless required, and one of the wrong kind an empty one, logged.
template <class T>
std::vector<T> ReadListOrEmpty(const IPropertyDictionary& node, std::string_view group, std::string_view key,
                               bool required) {
  if (!required && !node.HasProperty(key)) return {};
  const std::string& text = node.GetProperty(key);
  std::vector<T> value;
  std::string error;
  if (PropertiesParser::TryParseList<T>(text, value, error)) return value;
  LogDefaultUsed(group, key, error);
  return {};
}

}  // namespace

NewsletterProperties::NewsletterProperties(const IPropertyDictionary& node)
    : _subscribeReward(node.GetProperty<Currencies>("reward")) {}

CraneManagerProperties::CraneManagerProperties(const IPropertyDictionary& node)
    : _cranePurchaseLimit(node.GetProperty<int32_t>("cranePurchaseLimit")),
      _craneIAPs(node.GetPropertyList<std::string>("craneIAPs")),
      _hireCraneCost(node.GetProperty<Currency>("hireCraneCost")) {}

std::string CraneManagerProperties::GetCraneProductName(int32_t cranesPurchased) const {
  if (_craneIAPs.empty()) return {};
  const int32_t last = static_cast<int32_t>(_craneIAPs.size()) - 1;
  return _craneIAPs[static_cast<size_t>(std::clamp(cranesPurchased, 0, last))];
}

SessionRestarterProperties::SessionRestarterProperties(const IPropertyDictionary& node)
    : _restartAfterReturnFromBackgroundSeconds(node.GetProperty<float>("restartAfterReturnFromBackgroundSeconds")) {}

SplashScreenTriggerProperties::SplashScreenTriggerProperties(const IPropertyDictionary& node)
    : _showAfterReturnFromBackgroundSeconds(node.GetProperty<float>("showAfterReturnFromBackgroundSeconds")) {}

WelcomeSceneSocialButtonsProperties::WelcomeSceneSocialButtonsProperties(const IPropertyDictionary& node)
    : _buttons(node.GetPropertyList<foundation::WelcomeSceneSocialButtonType>(ButtonsKey)) {}

NativeSharingButtonProperties::NativeSharingButtonProperties(const IPropertyDictionary& node) {
  _buttonEnabledStatus.insert({NativeSharingButtonType::CardPack, node.GetProperty<bool>("cardPackButtonIsEnabled")});
}

PerformanceMonitorProperties::PerformanceMonitorProperties(const IPropertyDictionary& node)
    : _minimumAcceptableFrameRate(node.GetProperty<float>("minimumAcceptableFrameRate")),
      _rollingAverageFrameRateSeconds(node.GetProperty<int32_t>("rollingAverageFrameRateSeconds")),
      _featureDisabledCooldownSeconds(node.GetProperty<double>("featureDisabledCooldownSeconds")) {}

PhotoModeProperties::PhotoModeProperties(const IPropertyDictionary& node)
    : _isEnabled(node.GetProperty<bool>("isEnabled")),
      _downloadURL(node.GetProperty<std::string>("downloadURL")),
      _shareText(node.GetProperty<std::string>("shareText")) {}

AnalyticsProperties::AnalyticsProperties(const IPropertyDictionary& node)
    : _virtualCurrencyEventParticipantsPercentage(ReadOrDefault<float>(
          node, PropertiesBaseKey, "virtualCurrencyEventParticipantsPercentage", 0.0f)),
      _firebaseTrackedCurrencies(
          ReadListOrEmpty<foundation::CurrencyType>(node, PropertiesBaseKey, "firebaseTrackedCurrencies", false)),
      _orvikTrackedCurrencies(
          ReadListOrEmpty<foundation::CurrencyType>(node, PropertiesBaseKey, "orvikTrackedCurrencies", false)) {}

IOSDeviceProperties::IOSDeviceProperties(const IPropertyDictionary& node)
    : _iPadNames(ReadListOrEmpty<std::string>(node, PropertiesBaseKey, "iPads", true)),
      _highEndDeviceNames(ReadListOrEmpty<std::string>(node, PropertiesBaseKey, "HighEndDevice", true)) {}

NotificationProperties::NotificationProperties(const IPropertyDictionary& node)
    : _notificationMode(node.GetProperty<foundation::NotificationMode>("notificationMode")),
      _notificationTimeAddSeconds(-node.GetProperty<double>("notificationTimeSubtractSeconds")) {}

AllEventsProperties::AllEventsProperties(const IPropertyDictionary& node)
    : _festivalTerrainUnlockLevel(node.GetProperty<int32_t>("festivalTerrainUnlockLevel")),
      _eventCalendarDaysLimit(node.GetProperty<double>("eventCalendarDaysLimit")),
      _notificationProps(node) {}

TrashManagerProperties::TrashManagerProperties(const IPropertyDictionary& node)
    : _trashPickUpReward(node.GetProperty<Currency>("trashPickUpReward")),
      _unlockLevel(node.GetProperty<int32_t>("unlockLevel")),
      _maxRoadTrashedPercentage(node.GetProperty<float>("maxRoadTrashedPercentage")) {}

BreedingManagerProperties::BreedingManagerProperties(const IPropertyDictionary& node)
    : _breedingSlotStartCount(node.GetProperty<int32_t>("breedingSlotStartCount")),
      _breedingSlotCashUnlockCost(node.GetPropertyList<int64_t>("breedingSlotCashUnlockCost")),
      _breedingSlotGoldUnlockCost(node.GetPropertyList<int64_t>("breedingSlotGoldUnlockCost")),
      _breedingBaseChanceMaximum(node.GetProperty<float>("breedingBaseChanceMaximum")) {}

int32_t BreedingManagerProperties::MaxSlots() const {
  const size_t longest = std::max(_breedingSlotCashUnlockCost.size(), _breedingSlotGoldUnlockCost.size());
  return _breedingSlotStartCount + static_cast<int32_t>(longest);
}

}  // namespace fernwake::app
