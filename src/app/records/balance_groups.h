#pragma once
// Small balance groups, each read from one top-level node of the balance by its group key: the
// newsletter reward, crane purchases, the session restart and splash timings, the title screen's
// social buttons, the share buttons, the performance monitor, photo mode, the analytics currency
// events, the events' shared values, road trash and the breeding center's slots. Every key is required unless its accessor names a default; a missing group or
// key throws KeyNotFoundError when Properties is built.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

class NewsletterProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "newsletter";

  explicit NewsletterProperties(const IPropertyDictionary& node);

  // "reward": given once for subscribing.
  const Currencies& SubscribeReward() const { return _subscribeReward; }

 private:
  Currencies _subscribeReward;
};

class CraneManagerProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "craneManager";

  explicit CraneManagerProperties(const IPropertyDictionary& node);

  int32_t CranePurchaseLimit() const { return _cranePurchaseLimit; }
  // The store products of the crane purchases, in purchase order.
  const std::vector<std::string>& CraneIAPs() const { return _craneIAPs; }
  const Currency& HireCraneCost() const { return _hireCraneCost; }

  // The product of the next purchase: the entry at that index clamped into the list, so every
  // purchase beyond the list uses the last one; empty when the list is.
  std::string GetCraneProductName(int32_t cranesPurchased) const;

 private:
  int32_t _cranePurchaseLimit;
  std::vector<std::string> _craneIAPs;
  Currency _hireCraneCost;
};

class SessionRestarterProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "sessionRestarter";

  explicit SessionRestarterProperties(const IPropertyDictionary& node);

  float RestartAfterReturnFromBackgroundSeconds() const { return _restartAfterReturnFromBackgroundSeconds; }

 private:
  float _restartAfterReturnFromBackgroundSeconds;
};

class SplashScreenTriggerProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "splashScreen";

  explicit SplashScreenTriggerProperties(const IPropertyDictionary& node);

  float ShowAfterReturnFromBackgroundSeconds() const { return _showAfterReturnFromBackgroundSeconds; }

 private:
  float _showAfterReturnFromBackgroundSeconds;
};

class WelcomeSceneSocialButtonsProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "socialButtons";
  static constexpr std::string_view ButtonsKey = "buttons";

  explicit WelcomeSceneSocialButtonsProperties(const IPropertyDictionary& node);

  // The buttons to show, in the order they appear.
  const std::vector<foundation::WelcomeSceneSocialButtonType>& Buttons() const { return _buttons; }

 private:
  std::vector<foundation::WelcomeSceneSocialButtonType> _buttons;
};

enum class NativeSharingButtonType : int32_t { CardPack = 0 };

class NativeSharingButtonProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "nativeSharingButtons";

  explicit NativeSharingButtonProperties(const IPropertyDictionary& node);

  // One switch per button kind ("cardPackButtonIsEnabled" for CardPack).
  const OrderedMap<NativeSharingButtonType, bool>& ButtonEnabledStatus() const { return _buttonEnabledStatus; }

 private:
  OrderedMap<NativeSharingButtonType, bool> _buttonEnabledStatus;
};

class PerformanceMonitorProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "performanceMonitor";

  explicit PerformanceMonitorProperties(const IPropertyDictionary& node);
  PerformanceMonitorProperties(float minimumAcceptableFrameRate, int32_t rollingAverageFrameRateSeconds,
                               double featureDisabledCooldownSeconds)
      : _minimumAcceptableFrameRate(minimumAcceptableFrameRate),
        _rollingAverageFrameRateSeconds(rollingAverageFrameRateSeconds),
        _featureDisabledCooldownSeconds(featureDisabledCooldownSeconds) {}

  float MinimumAcceptableFrameRate() const { return _minimumAcceptableFrameRate; }
  // The number of one-second samples in the averaging window.
  int32_t RollingAverageFrameRateSeconds() const { return _rollingAverageFrameRateSeconds; }
  double FeatureDisabledCooldownSeconds() const { return _featureDisabledCooldownSeconds; }

 private:
  float _minimumAcceptableFrameRate;
  int32_t _rollingAverageFrameRateSeconds;
  double _featureDisabledCooldownSeconds;
};

class PhotoModeProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "photoMode";

  explicit PhotoModeProperties(const IPropertyDictionary& node);

  bool IsEnabled() const { return _isEnabled; }
  // The store address shown on the photo and in shared screenshots.
  const std::string& DownloadURL() const { return _downloadURL; }
  const std::string& ShareText() const { return _shareText; }

 private:
  bool _isEnabled;
  std::string _downloadURL;
  std::string _shareText;
};

// A value of the wrong kind reads as its default (no currency events, no tracked currencies) with
// a logged error; a missing share fails the build like any required key.
class AnalyticsProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "analytics";

  explicit AnalyticsProperties(const IPropertyDictionary& node);

  // The share of installs, 0 to 1, that report currency earns and spends.
  float VirtualCurrencyEventParticipantsPercentage() const { return _virtualCurrencyEventParticipantsPercentage; }
  // Empty when the balance lists none.
  const std::vector<foundation::CurrencyType>& FirebaseTrackedCurrencies() const { return _firebaseTrackedCurrencies; }
  const std::vector<foundation::CurrencyType>& OrvikTrackedCurrencies() const { return _orvikTrackedCurrencies; }

 private:
  float _virtualCurrencyEventParticipantsPercentage;
  std::vector<foundation::CurrencyType> _firebaseTrackedCurrencies;
  std::vector<foundation::CurrencyType> _orvikTrackedCurrencies;
};

}  // namespace fernwake::app

namespace fernwake::foundation {
// How event notifications pick their time of day: the event's own, or the mean or median time of the
// player's daily first app opens.
enum class NotificationMode : int32_t { Default = 0, Mean = 1, Median = 2 };
template <>
struct EnumInfo<NotificationMode> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, NotificationMode> Values[] = {
      {"Default", NotificationMode::Default}, {"Mean", NotificationMode::Mean}, {"Median", NotificationMode::Median}};
};
}  // namespace fernwake::foundation

namespace fernwake::app {

// When event notifications come: the mode that picks their time of day, and the seconds added to
// that time (negative: earlier).
class NotificationProperties {
 public:
  explicit NotificationProperties(const IPropertyDictionary& node);

  foundation::NotificationMode NotificationMode() const { return _notificationMode; }
  double NotificationTimeAddSeconds() const { return _notificationTimeAddSeconds; }

 private:
  foundation::NotificationMode _notificationMode;
  double _notificationTimeAddSeconds;
};

// Two device-name lists of the device check that runs only on the other mobile platform; nothing
// here reads them. Both keys are required; a value that is not a list reads as an empty list, with
// a logged error.
class IOSDeviceProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "IOSDevice";

  explicit IOSDeviceProperties(const IPropertyDictionary& node);

  const std::vector<std::string>& IPadNames() const { return _iPadNames; }
  const std::vector<std::string>& HighEndDeviceNames() const { return _highEndDeviceNames; }

 private:
  std::vector<std::string> _iPadNames;
  std::vector<std::string> _highEndDeviceNames;
};

// The values every live event shares that buildings read too.
class AllEventsProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "allEvents";

  explicit AllEventsProperties(const IPropertyDictionary& node);

  // The player level at which the festival terrain unlocks.
  int32_t FestivalTerrainUnlockLevel() const { return _festivalTerrainUnlockLevel; }
  // How many days ahead the event calendar and the festival terrain look for scheduled events.
  double EventCalendarDaysLimit() const { return _eventCalendarDaysLimit; }
  const NotificationProperties& NotificationProps() const { return _notificationProps; }

 private:
  int32_t _festivalTerrainUnlockLevel;
  double _eventCalendarDaysLimit;
  NotificationProperties _notificationProps;
};

// Trash on the roads: when roads get it, how much of them may hold it, and what picking it up pays.
class TrashManagerProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "trashManager";

  explicit TrashManagerProperties(const IPropertyDictionary& node);

  // Paid for picking up the trash of one road.
  const Currency& TrashPickUpReward() const { return _trashPickUpReward; }
  // The lowest player level at which roads get trash.
  int32_t UnlockLevel() const { return _unlockLevel; }
  // The share of an island's roads, 0 to 1, that may hold trash at once.
  float MaxRoadTrashedPercentage() const { return _maxRoadTrashedPercentage; }

 private:
  Currency _trashPickUpReward;
  int32_t _unlockLevel;
  float _maxRoadTrashedPercentage;
};

// The islands' weather: from which player level it runs.
class WeatherManagerProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "weatherManager";

  explicit WeatherManagerProperties(const IPropertyDictionary& node)
      : _unlockLevel(node.GetProperty<int32_t>("unlockLevel")) {}

  int32_t UnlockLevel() const { return _unlockLevel; }

 private:
  int32_t _unlockLevel;
};

// The breeding center's slots: how many it may hold and what the further ones cost.
class BreedingManagerProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "breedingManager";

  explicit BreedingManagerProperties(const IPropertyDictionary& node);

  // Counts towards MaxSlots only: a new game starts with one slot whatever it says.
  int32_t BreedingSlotStartCount() const { return _breedingSlotStartCount; }
  // The cash and gold prices of the further slots, in order.
  const std::vector<int64_t>& BreedingSlotCashUnlockCost() const { return _breedingSlotCashUnlockCost; }
  const std::vector<int64_t>& BreedingSlotGoldUnlockCost() const { return _breedingSlotGoldUnlockCost; }
  // The highest base chance that failed attempts can raise a baby to.
  float BreedingBaseChanceMaximum() const { return _breedingBaseChanceMaximum; }
  // The start count and the longer of the two price lists.
  int32_t MaxSlots() const;

 private:
  int32_t _breedingSlotStartCount;
  std::vector<int64_t> _breedingSlotCashUnlockCost;
  std::vector<int64_t> _breedingSlotGoldUnlockCost;
  float _breedingBaseChanceMaximum;
};

}  // namespace fernwake::app
