#include "device/plugins/android_native_bindings.h"

#include <exception>

#include "app/native/install_referrer.h"
#include "device/notifications/local_notification_manager.h"
#include "host/core/log.h"
#include "host/loop/app.h"
#include "host/math/guid.h"
#include "host/native/device_plugins.h"
#include "host/native/java.h"

namespace fernwake::device {
namespace {

using host::java::Class;
using host::java::Object;

void LogFailure(const std::exception& e) { host::EngineLog::Error(std::string("[VRN] Got Exception ") + e.what()); }

Object CurrentActivity() {
  Class player = Class::ForName(host::DevicePlugins::ActivityHolderClass);
  return Object::From(player.GetStaticFieldValue("currentActivity"));
}

// Query values keep to the unreserved characters; anything else is percent-encoded.
std::string Escaped(const std::string& text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

AndroidNativeBindings::AndroidNativeBindings(host::PrefStore& prefs, std::string subscriptionsPage)
    : _prefs(prefs), _subscriptionsPage(std::move(subscriptionsPage)) {}

std::string AndroidNativeBindings::CountryCode() {
  if (!_countryCode.empty()) return _countryCode;
  try {
    Class locale = Class::ForName(host::DevicePlugins::LocaleClass);
    _countryCode = locale.CallStaticObject("getDefault").Call<std::string>("getCountry");
  } catch (const std::exception& e) {
    LogFailure(e);
  }
  return _countryCode;
}

std::string AndroidNativeBindings::DeviceUUID() {
  if (!_deviceUuid.empty()) return _deviceUuid;
  try {
    Object resolver = CurrentActivity().CallObject("getContentResolver");
    Class secure = Class::ForName(host::DevicePlugins::SecureSettingsClass);
    _deviceUuid = secure.CallStatic<std::string>("getString", {resolver.Ref(), std::string("android_id")});
  } catch (const std::exception& e) {
    LogFailure(e);
  }
  return _deviceUuid;
}

std::string AndroidNativeBindings::Referrer() { return app::InstallReferrers::GooglePlayInstallReferrer().ReferrerUrl(); }

std::string AndroidNativeBindings::DeviceOSVersion() {
  try {
    return Class::ForName(host::DevicePlugins::BuildVersionClass).GetStaticField<std::string>("RELEASE");
  } catch (const std::exception& e) {
    LogFailure(e);
    return {};
  }
}

void AndroidNativeBindings::CallSpinner(const char* method) {
  try {
    Class::ForName(host::DevicePlugins::SpinnerClass).CallStaticValue(method);
  } catch (const std::exception& e) {
    LogFailure(e);
  }
}

void AndroidNativeBindings::ShowSpinner() { CallSpinner("AddSpinner"); }
void AndroidNativeBindings::HideSpinner() { CallSpinner("RemoveSpinner"); }

std::string AndroidNativeBindings::GetAdvertisingID() {
  if (_prefs.HasKey(UniqueIdKey)) {
    std::string stored = _prefs.GetString(UniqueIdKey);
    if (!stored.empty()) return stored;
    host::EngineLog::Warning("[NativeBindings] The stored \"nativebindings_uniqueID\" is empty or not a text; a new id is made");
  }
  std::string id;
  try {
    Class client = Class::ForName(host::DevicePlugins::AdvertisingIdClientClass);
    id = client.CallStaticObject("getAdvertisingIdInfo", {CurrentActivity().Ref()}).Call<std::string>("getId");
  } catch (const std::exception&) {
    id.clear();
  }
  if (id.empty()) id = host::NewGuid();
  _prefs.SetString(UniqueIdKey, id);
  _prefs.Save();
  return id;
}

void AndroidNativeBindings::RateThisApp(const std::string& appId) {
  host::Application::OpenURL(std::string(StoreDetailsLink) + Escaped(appId));
}

void AndroidNativeBindings::OpenSubscriptions() {
  if (_subscriptionsPage.empty()) {
    host::EngineLog::Log("[NativeBindings] No subscriptions page is set for this build");
    return;
  }
  host::Application::OpenURL(_subscriptionsPage);
}

void AndroidNativeBindings::OpenSubscription(const std::string& appId, const std::string& iapId) {
  if (_subscriptionsPage.empty()) {
    host::EngineLog::Log("[NativeBindings] No subscriptions page is set for this build");
    return;
  }
  host::Application::OpenURL(_subscriptionsPage + "?sku=" + Escaped(iapId) + "&package=" + Escaped(appId));
}

std::vector<std::shared_ptr<app::INotificationChannel>> AndroidNativeBindings::AllNotificationChannels() {
  const auto& channels = notifications::LocalNotificationManager::AllNotificationChannels();
  return {channels.begin(), channels.end()};
}

}  // namespace fernwake::device
