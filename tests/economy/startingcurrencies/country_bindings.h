#pragma once
// Native bindings that answer a country code, installed for the double's lifetime; the bindings
// installed before come back when it goes.

#include <string>
#include <utility>

#include "app/native/native_bindings.h"

namespace fernwake::economy::testing {

struct Country final : app::INativeBindings {
  explicit Country(std::string code) : code(std::move(code)) { previous = app::NativeBindings::Install(this); }
  ~Country() override { app::NativeBindings::Install(previous); }
  Country(const Country&) = delete;
  Country& operator=(const Country&) = delete;
  std::string DeviceUUID() override { return {}; }
  std::string UniqueID() override { return {}; }
  std::string AdvertisingID() override { return {}; }
  std::string VendorID() override { return {}; }
  std::string Referrer() override { return {}; }
  std::string JsonReferrer() override { return {}; }
  std::string CountryCode() override { return code; }
  std::string DeviceOSVersion() override { return {}; }
  void ShowSpinner() override {}
  void HideSpinner() override {}
  std::string code;
  app::INativeBindings* previous = nullptr;
};

}  // namespace fernwake::economy::testing
