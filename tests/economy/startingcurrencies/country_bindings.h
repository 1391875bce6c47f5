#pragma once
// Native bindings that answer a country code, installed for the double's lifetime; the bindings
// installed before come back when it goes.

#include <string>
#include <utility>

#include "app/native/native_bindings.h"

namespace fernwake::economy::testing {

struct Country final : app::UnknownDeviceBindings {
  explicit Country(std::string code) : code(std::move(code)) { previous = app::NativeBindings::Install(this); }
  ~Country() override { app::NativeBindings::Install(previous); }
  Country(const Country&) = delete;
  Country& operator=(const Country&) = delete;
  std::string CountryCode() override { return code; }
  std::string code;
  app::INativeBindings* previous = nullptr;
};

}  // namespace fernwake::economy::testing
