// The game with the in-house analytics against the backend stand-in on 127.0.0.1: a new game's
// "first_open" arrives once with the shipped table prefix, also when the app ends before the upload
// that carried it was answered.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "analytics/orvik/internal/analytics.h"
#include "analytics/orvik/orvik_analytics.h"
#include "analytics/orvik/utilities.h"
#include "host/net/curl_transport.h"
#include "root/scene_fixture.h"
#include "support/backend_standin.h"
#include "support/temp_folder.h"

namespace fernwake::root::testing {
namespace {

class AnalyticsStandinTest : public SceneTest {
 protected:
  AnalyticsStandinTest() {
    analytics::OrvikAnalytics::ResetForTesting();
    analytics::Utilities::Settings() = analytics::OrvikSettings{packageFolder.Path(), standin.Url() + "analytics/"};
    auto s = std::make_shared<ModelLoadingServices>(*services);
    s->initializePackages = [] { analytics::OrvikAnalytics::Initialize(); };
    s->sendFirstOpen = [] { analytics::OrvikAnalytics::TrySendFirstOpen(); };
    services = s;
    host::Http::SetTransport(curl);
  }
  ~AnalyticsStandinTest() override {
    analytics::OrvikAnalytics::ResetForTesting();
    host::Http::SetTransport(fx.http);
    analytics::Utilities::Settings() = analytics::OrvikSettings{};
  }

  int FirstOpens() const {
    int n = 0;
    for (const auto& row : standin.Received()) {
      if (row.name == "first_open") {
        EXPECT_EQ(row.prefix, "fernwake");
        ++n;
      }
    }
    return n;
  }
  // Frames (each a 60th of a second of host time, with a short real pause for the loopback) until
  // `done` holds, for at most `seconds` of host time.
  bool FramesUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (i % 30 == 0 && done()) return true;
      fx.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }

  fernwake::testing::BackendStandin standin;
  fernwake::testing::TempFolder packageFolder{"orvik-game"};
  std::shared_ptr<host::CurlTransport> curl = std::make_shared<host::CurlTransport>();
};

TEST_F(AnalyticsStandinTest, ANewGamesFirstOpenArrivesOnceAlsoAcrossARestartBeforeTheUploadEnded) {
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  ASSERT_NE(BootToGame(), nullptr);
  ASSERT_TRUE(analytics::OrvikAnalytics::IsAvailable());
  // The upload starts once the send interval has passed; the app ends before its answer counts.
  FramesUntil([] { return analytics::OrvikAnalytics::Core()->Queue().IsSendingData(); }, 15);
  analytics::OrvikAnalytics::ResetForTesting();
  Reboot();

  ASSERT_NE(BootToGame(), nullptr);
  EXPECT_TRUE(FramesUntil([this] { return FirstOpens() > 0; }, 20));
  EXPECT_TRUE(FramesUntil([] { return analytics::OrvikAnalytics::Core()->Queue().PendingCount() == 0; }, 15));
  EXPECT_EQ(FirstOpens(), 1);
}

}  // namespace
}  // namespace fernwake::root::testing
