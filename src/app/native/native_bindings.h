#pragma once
// What the shell reads of the platform's native bindings: the device's ids, the install referrer,
// the country code and the system version, and the platform's busy indicator; and what the
// settings screens use of device integration: the notification channels the player may switch, and
// the app's store page. Device integration implements the port and installs it; until then every
// answer is the empty text, which callers take as "unknown", the busy indicator shows nothing, no
// channel exists and no store page opens.

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/localized_string.h"

namespace fernwake::app {

// What the settings show of one notification channel.
struct NotificationChannelSettings {
  foundation::LocalizedString Name;
  // The short action phrase of the channel ("ready_to_collect").
  foundation::LocalizedString Action;
  bool ShowInSettings = false;
};

// One channel of local notifications; its enabled flag is stored with the notification manager and
// read when notifications are scheduled.
class INotificationChannel {
 public:
  virtual ~INotificationChannel() = default;
  virtual const NotificationChannelSettings& Settings() const = 0;
  virtual bool IsEnabled() const = 0;
  virtual void ToggleEnabled() = 0;
};

class INativeBindings {
 public:
  virtual ~INativeBindings() = default;
  virtual std::string DeviceUUID() = 0;
  virtual std::string UniqueID() = 0;
  virtual std::string AdvertisingID() = 0;
  virtual std::string VendorID() = 0;
  virtual std::string Referrer() = 0;
  virtual std::string JsonReferrer() = 0;
  virtual std::string CountryCode() = 0;
  virtual std::string DeviceOSVersion() = 0;
  // The platform's native busy indicator.
  virtual void ShowSpinner() = 0;
  virtual void HideSpinner() = 0;
  // The game's notification channels, in table order.
  virtual std::vector<std::shared_ptr<INotificationChannel>> AllNotificationChannels() = 0;
  // Opens the app's page in the store.
  virtual void RateThisApp(const std::string& appIdentifier) = 0;
  // Opens the store's page of the player's subscriptions, or of one of them.
  virtual void OpenSubscriptions() = 0;
  virtual void OpenSubscription(const std::string& appId, const std::string& iapId) = 0;
};

// A device that knows none of its facts and shows no busy indicator: what the game has until device
// integration installs its bindings. Bindings that know only some facts derive from it.
class UnknownDeviceBindings : public INativeBindings {
 public:
  std::string DeviceUUID() override { return {}; }
  std::string UniqueID() override { return {}; }
  std::string AdvertisingID() override { return {}; }
  std::string VendorID() override { return {}; }
  std::string Referrer() override { return {}; }
  std::string JsonReferrer() override { return {}; }
  std::string CountryCode() override { return {}; }
  std::string DeviceOSVersion() override { return {}; }
  void ShowSpinner() override {}
  void HideSpinner() override {}
  std::vector<std::shared_ptr<INotificationChannel>> AllNotificationChannels() override { return {}; }
  // Logs that no store page is opened.
  void RateThisApp(const std::string& appIdentifier) override;
  void OpenSubscriptions() override {}
  void OpenSubscription(const std::string&, const std::string&) override {}
};

class NativeBindings {
 public:
  static std::string DeviceUUID();
  static std::string UniqueID();
  static std::string AdvertisingID();
  static std::string VendorID();
  static std::string Referrer();
  static std::string JsonReferrer();
  static std::string CountryCode();
  static std::string DeviceOSVersion();
  static void ShowSpinner();
  static void HideSpinner();
  static std::vector<std::shared_ptr<INotificationChannel>> AllNotificationChannels();
  static void RateThisApp(const std::string& appIdentifier);
  static void OpenSubscriptions();
  static void OpenSubscription(const std::string& appId, const std::string& iapId);

  // Returns the previous bindings; nullptr puts back the answers of an unknown device.
  static INativeBindings* Install(INativeBindings* bindings);
};

}  // namespace fernwake::app
