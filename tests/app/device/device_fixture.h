#pragma once
// What the per-install record tests stand on: a headless host (the user's runner is a scene
// object), a trusted clock moved by hand, the engine's random source and preference store
// scripted, two cultures, native bindings the test sets, and the telemetry recorder emptied.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/native/native_bindings.h"
#include "app/telemetry/telemetry.h"
#include "foundation/text/localization.h"
#include "foundation/text/localization_fixture.h"
#include "foundation/time/trusted_clock.h"
#include "host/loop/app.h"
#include "host/loop/device_facts.h"
#include "host/loop/screen.h"
#include "host/storage/prefs.h"
#include "host/storage/resources.h"
#include "host/testing/headless_host.h"
#include "persistence/storage/storage_dictionary.h"
#include "support/scripted_random.h"

namespace fernwake::app::testing {

// Native bindings whose answers the test sets.
struct FakeBindings final : INativeBindings {
  std::string deviceUUID, uniqueID, advertisingID, vendorID, referrer, jsonReferrer, countryCode, osVersion;
  std::string DeviceUUID() override { return deviceUUID; }
  std::string UniqueID() override { return uniqueID; }
  std::string AdvertisingID() override { return advertisingID; }
  std::string VendorID() override { return vendorID; }
  std::string Referrer() override { return referrer; }
  std::string JsonReferrer() override { return jsonReferrer; }
  std::string CountryCode() override { return countryCode; }
  std::string DeviceOSVersion() override { return osVersion; }
  void ShowSpinner() override {}
  void HideSpinner() override {}
  std::vector<std::shared_ptr<INotificationChannel>> AllNotificationChannels() override { return {}; }
  void RateThisApp(const std::string&) override {}
  void OpenSubscriptions() override {}
  void OpenSubscription(const std::string&, const std::string&) override {}
};

class DeviceRecordTest : public ::testing::Test {
 protected:
  DeviceRecordTest() {
    host::Application::ResetForTesting();
    host::SystemInfo::ResetForTesting();
    host::Screen::ResetForTesting();
    host::SystemInfo::Facts() = host::DeviceFacts{"Pixel Test", "Test phone", host::DeviceType::Handheld, 4,
                                                  "Test GPU", 2048, "ARM64", 8, 6144, "Test Vendor"};
    host::Resources::ClearOverridesForTesting();
    host::Resources::SetOverrideForTesting(
        "Localization/Cultures",
        foundation::testing::CultureXml({{"English", "en-US", ""}, {"Other", "de-DE", ""}}));
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    foundation::Localization::ResetForTesting();
    NativeBindings::Install(&bindings);
    TelemetryRecorder::Default().Clear();
  }
  ~DeviceRecordTest() override {
    NativeBindings::Install(nullptr);
    TelemetryRecorder::Default().Clear();
    foundation::Localization::ResetForTesting();
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::nullopt);
    host::Resources::ClearOverridesForTesting();
    host::Screen::ResetForTesting();
    host::SystemInfo::ResetForTesting();
    host::Application::ResetForTesting();
  }

  std::vector<std::string> Sent(std::string_view facade = {}) const {
    return TelemetryRecorder::Default().Texts(facade);
  }

  host::HeadlessHost fx;
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ScriptedRandom random;
  fernwake::testing::ScopedGlobalRandom randomScope{random};
  host::MemoryPrefStore prefs;
  host::ScopedEnginePrefs prefsScope{prefs};
  FakeBindings bindings;
};

}  // namespace fernwake::app::testing
