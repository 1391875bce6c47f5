// The game with the in-house analytics against the backend stand-in on 127.0.0.1: a new game's
// "first_open" arrives once with the shipped table prefix, also when the app ends before the upload
// that carried it was answered; with the analytics facade installed as the game installs it, a
// level-up reaches both the stand-in backend and the analytics service as "level_up".

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "analytics/orvik/internal/analytics.h"
#include "analytics/orvik/orvik_analytics.h"
#include "analytics/orvik/utilities.h"
#include "host/sdk/analytics_service.h"
#include "host/net/curl_transport.h"
#include "root/installed_analytics.h"
#include "root/scene_fixture.h"
#include "support/backend_standin.h"
#include "support/split_transport.h"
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
    host::Http::SetTransport(std::make_shared<fernwake::testing::LoopbackSplitTransport>(standin.Url(), curl, fx.http));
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

class AnalyticsFacadeStandinTest : public InstalledAnalyticsFacade, public AnalyticsStandinTest {
 protected:
  // The shipped levels, so that experience raises the level.
  AnalyticsFacadeStandinTest() { UseBalance(ShippedBalanceText()); }
};

TEST_F(AnalyticsFacadeStandinTest, ALevelUpReachesTheBackendStandInAndTheServiceAsLevelUp) {
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(firebase.IsAvailable());
  Game& game = *scene->Model()->Game();
  const int32_t level = game.GameState().Level();
  game.GameState().EarnCurrencies(app::Currency("XP", 100000), foundation::CurrenciesEarnedReason::CheatMenu);
  ASSERT_GT(game.GameState().Level(), level);

  bool serviceHeard = false;
  for (const auto& event : host::sdk::AnalyticsService::Events()) serviceHeard = serviceHeard || event.name == "level_up";
  EXPECT_TRUE(serviceHeard);
  EXPECT_EQ(host::sdk::AnalyticsService::UserProperties().at("level"), std::to_string(game.GameState().Level()));
  EXPECT_TRUE(FramesUntil(
      [this] {
        for (const auto& row : standin.Received()) {
          if (row.name == "level_up") return true;
        }
        return false;
      },
      30));
}

}  // namespace
}  // namespace fernwake::root::testing
