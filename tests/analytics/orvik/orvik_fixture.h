#pragma once
// What the analytics package tests stand on: a headless host whose web requests go to its fake
// transport, a trusted clock moved by hand, a fresh data folder, the shipped settings file, the
// package's addresses set to a test host and a seeded event-id generator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/orvik/TQAnalyticsEvent.pb.h"
#include "analytics/orvik/internal/analytics.h"
#include "analytics/orvik/orvik_analytics.h"
#include "analytics/orvik/utilities.h"
#include "foundation/time/trusted_clock.h"
#include "host/net/fake_transport.h"
#include "host/storage/prefs.h"
#include "host/storage/resources.h"
#include "host/testing/headless_host.h"
#include "support/temp_folder.h"

namespace fernwake::analytics::testing {

class OrvikTest : public ::testing::Test {
 protected:
  static constexpr const char* kBase = "https://analytics.fern.test/analytics/";
  static constexpr const char* kEvents = "https://analytics.fern.test/analytics/events";
  static constexpr const char* kProperties = "https://analytics.fern.test/analytics/get_properties";

  OrvikTest() {
    OrvikAnalytics::ResetForTesting();
    Utilities::Settings() = OrvikSettings{folder.Path(), kBase};
    Utilities::SeedEventIds(7);
    host::Resources::SetOverrideForTesting("OrvikAnalytics/OrvikAnalyticsSettings", R"({"tablePrefix": "fern_test"})");
  }
  ~OrvikTest() override {
    OrvikAnalytics::ResetForTesting();
    fx.Step(1);  // the released objects go
    host::Resources::ClearOverridesForTesting();
    Utilities::Settings() = OrvikSettings{};
    Utilities::UnseedEventIds();
  }

  internal::Analytics& Start() {
    OrvikAnalytics::Initialize();
    EXPECT_NE(OrvikAnalytics::Core(), nullptr);
    return *OrvikAnalytics::Core();
  }
  // The package ends as the process would: no last save unless asked.
  void Stop(bool save = false) {
    if (save && OrvikAnalytics::Core()) OrvikAnalytics::Core()->SaveNow();
    OrvikAnalytics::ResetForTesting();
    fx.Step(1);
  }
  void Frames(int n, double clockSecondsPerFrame = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(clockSecondsPerFrame);
      fx.Step(1);
    }
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  // The uploads the transport was asked for, decoded.
  std::vector<TQAnalyticsContainer> Uploads() const {
    std::vector<TQAnalyticsContainer> out;
    for (const auto& spec : fx.http->Requests()) {
      if (spec.url != kEvents) continue;
      TQAnalyticsContainer c;
      EXPECT_TRUE(c.ParseFromString(spec.body));
      out.push_back(std::move(c));
    }
    return out;
  }
  std::vector<std::string> UploadedNames() const {
    std::vector<std::string> names;
    for (const auto& c : Uploads()) {
      for (const auto& e : c.tqanalyticsevents()) names.push_back(e.event_name());
    }
    return names;
  }
  void AnswerUploads(host::FakeTransport::Reply reply) { fx.http->On("POST", kEvents, std::move(reply)); }

  host::HeadlessHost fx;
  host::MemoryPrefStore prefs;
  host::ScopedEnginePrefs prefsScope{prefs};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::TempFolder folder{"orvik-test"};
};

}  // namespace fernwake::analytics::testing
