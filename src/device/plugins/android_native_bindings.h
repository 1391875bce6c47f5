#pragma once
// The device facts and platform actions over the phone's Java classes. The country and the device
// id are kept in memory once read non-empty; a failed read logs and answers "" (not kept, so the
// next read asks again). The advertising id, or the random id that replaces it without an
// advertising client, is stored once and never changes.

#include <string>
#include <string_view>

#include "app/native/native_bindings.h"
#include "host/storage/prefs.h"

namespace fernwake::device {

class AndroidNativeBindings final : public app::INativeBindings {
 public:
  static constexpr std::string_view UniqueIdKey = "nativebindings_uniqueID";
  static constexpr std::string_view StoreDetailsLink = "market://details?id=";

  // `subscriptionsPage` is the build's address of the store's subscriptions page; empty: not opened.
  explicit AndroidNativeBindings(host::PrefStore& prefs, std::string subscriptionsPage = {});

  std::string CountryCode() override;
  std::string DeviceUUID() override;
  std::string UniqueID() override { return GetAdvertisingID(); }
  std::string AdvertisingID() override { return GetAdvertisingID(); }
  std::string VendorID() override { return {}; }
  std::string Referrer() override;
  std::string JsonReferrer() override { return {}; }
  std::string DeviceOSVersion() override;
  void ShowSpinner() override;
  void HideSpinner() override;
  // The newest notification manager's channels, in table order (none before a game is built).
  std::vector<std::shared_ptr<app::INotificationChannel>> AllNotificationChannels() override;
  void RateThisApp(const std::string& appId) override;
  void OpenSubscriptions() override;
  void OpenSubscription(const std::string& appId, const std::string& iapId) override;

 private:
  std::string GetAdvertisingID();
  void CallSpinner(const char* method);

  host::PrefStore& _prefs;
  std::string _subscriptionsPage;
  std::string _countryCode;
  std::string _deviceUuid;
};

}  // namespace fernwake::device
