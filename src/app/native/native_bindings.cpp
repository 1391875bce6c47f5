#include "app/native/native_bindings.h"

#include <utility>

namespace fernwake::app {

namespace {

// A device that knows none of its facts.
class UnknownDevice final : public INativeBindings {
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
};

INativeBindings*& Installed() {
  static INativeBindings* installed = nullptr;
  return installed;
}

INativeBindings& Current() {
  static UnknownDevice unknown;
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

INativeBindings* NativeBindings::Install(INativeBindings* bindings) { return std::exchange(Installed(), bindings); }

}  // namespace fernwake::app
