/*
 * Forwards each static call to the bindings installed at that moment, or to a built-in fallback
 * when there are none. Install swaps a single pointer that Current reads on every call, so a
 * change takes effect from the next call on.
 */
#include "app/native/native_bindings.h"

#include <utility>

#include "host/core/log.h"

namespace fernwake::app {

namespace {

// Returns a reference to the pointer itself, which lets Install replace it through the same
// function that Current reads.
INativeBindings*& Installed() {
  static INativeBindings* installed = nullptr;
  return installed;
}

INativeBindings& Current() {
  static UnknownDeviceBindings unknown;
  return Installed() ? *Installed() : unknown;
}

}  // namespace

std::string NativeBindings::DeviceUUID() { return Current().DeviceUUID(); }
std::string NativeBindings::UniqueID() { return Current().UniqueID(); }
std::string NativeBindings::AdvertisingID() { return Current().AdvertisingID(); }
std::string NativeBindings::VendorID() { return Current().VendorID(); }
std::string NativeBindings::Referrer() { return Current().Referrer(); }
std::string NativeBindings::JsonReferrer() { return Current().JsonReferrer(); }
std::string NativeBindings::CountryCode() { return Current().CountryCode(); }
std::string NativeBindings::DeviceOSVersion() { return Current().DeviceOSVersion(); }
void NativeBindings::ShowSpinner() { Current().ShowSpinner(); }
void NativeBindings::HideSpinner() { Current().HideSpinner(); }
std::vector<std::shared_ptr<INotificationChannel>> NativeBindings::AllNotificationChannels() {
  return Current().AllNotificationChannels();
}
void NativeBindings::RateThisApp(const std::string& appIdentifier) { Current().RateThisApp(appIdentifier); }

void NativeBindings::OpenSubscriptions() { Current().OpenSubscriptions(); }
void NativeBindings::OpenSubscription(const std::string& appId, const std::string& iapId) {
  Current().OpenSubscription(appId, iapId);
}

void UnknownDeviceBindings::RateThisApp(const std::string& appIdentifier) {
  host::EngineLog::Log("[NativeBindings] No store page is opened for " + appIdentifier +
                       ": this device has no store bindings");
}

// The pointer is not owned: the bindings must live until they are replaced. Installing A first
// returns nullptr, installing B then returns A, so a caller can put the earlier bindings back.
INativeBindings* NativeBindings::Install(INativeBindings* bindings) { return std::exchange(Installed(), bindings); }

}  // namespace fernwake::app
