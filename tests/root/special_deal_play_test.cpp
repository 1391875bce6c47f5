// The shipped special deal play script on the game's scenes, over the shipped balance with the
// skip-tutorial flag on (the tutorials are quit, so the deals may start): it plays to its end, the
// starter deal is bought once and its cooldown runs, a crane is hired once when the park is short of
// them, and a fresh start reads the bought deal and its cooldown back without starting another.
#include <gtest/gtest.h>

#include <string>

#include "host/billing/billing_service.h"
#include "host/render/frame_renderer.h"
#include "host/testing/play_script.h"
#include "host/testing/play_script_runner.h"
#include "root/installed_analytics.h"
#include "root/scene_fixture.h"
#include "support/temp_folder.h"

namespace fernwake::root {
namespace {

std::string FlaggedShippedBalance() {
  std::string text = testing::SceneTest::ShippedBalanceText();
  const std::string off = "featureFlags.skipInitialTutorialEnabled = false";
  const size_t at = text.find(off);
  if (at == std::string::npos) {
    ADD_FAILURE() << "the shipped balance has no line '" << off << "'";
    return text;
  }
  return text.replace(at, off.size(), "featureFlags.skipInitialTutorialEnabled = true");
}

class SpecialDealPlayTest : public testing::InstalledAnalyticsFacade, public testing::SceneTest {
 protected:
  SpecialDealPlayTest() {
    host::BillingService::ResetForTesting();
    UseBalance(FlaggedShippedBalance());
  }
  ~SpecialDealPlayTest() override { host::BillingService::ResetForTesting(); }
  int Count(const std::string& text) const {
    int count = 0;
    for (const std::string& line : fx.logs.Texts(host::LogLevel::Log)) count += line.find(text) != std::string::npos;
    return count;
  }
  fernwake::testing::TempFolder shots{"fernwake-special-deal-play"};
};

TEST_F(SpecialDealPlayTest, TheFirstDealIsBoughtOnceAndStaysBoughtAfterARestart) {
  if (!host::FrameRenderer::Get().Available()) GTEST_SKIP() << "the script takes screenshots: no renderer here";
  std::string error;
  const host::PlayScript script = host::PlayScript::Parse(SourceFileText("data/scripts/special-deal.fws"), error);
  ASSERT_EQ(error, "");
  GameScenes::BuildFirstScene(services);
  host::PlayScriptRunner runner = FixedTimeRunner();
  runner.SetScreenshotFolder(shots.Path());
  ASSERT_TRUE(runner.Play(script)) << runner.Failure();

  GameBootstrapper* scene = Find<GameBootstrapper>("Game");
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->Model(), nullptr);
  Game& game = *scene->Model()->Game();
  const shop::SpecialDealsManager& deals = game.SpecialDealsManager();
  ASSERT_FALSE(deals.SpecialDeals().empty());
  const shop::SpecialDeal& starter = *deals.SpecialDeals().front();
  EXPECT_EQ(starter.Identifier(), "starterDeal");
  EXPECT_TRUE(starter.Purchased());
  EXPECT_EQ(starter.TimesStarted(), 1);
  EXPECT_EQ(deals.ActiveSpecialDeal(), nullptr);
  EXPECT_TRUE(deals.OnCooldown());
  EXPECT_EQ(game.GameStats().IAP().NumberOfIAPsConsumed().Value(), 1);
  // One gift box, one grant, and a bought deal is never reported as expired.
  EXPECT_EQ(Count("UpdateScreenView((none), gift_box_reward)"), 1);
  EXPECT_EQ(Count("[GameState] Earned Gold 50, Cash 5000 (SpecialDeal)"), 1);
  EXPECT_EQ(Count("special_deal_expired"), 0);
  EXPECT_EQ(Count("UpdateScreenView((none), crane_hire)"), 1);
  EXPECT_EQ(Count("[GameState] Spent Gold 25 (CraneHire)"), 1);
  for (const std::string& e : Errors()) ADD_FAILURE() << e;

  Reboot();
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  ASSERT_NE(welcome->Model(), nullptr);
  const shop::SpecialDealsManager& reread = welcome->Model()->Game()->SpecialDealsManager();
  ASSERT_FALSE(reread.SpecialDeals().empty());
  EXPECT_TRUE(reread.SpecialDeals().front()->Purchased());
  EXPECT_EQ(reread.ActiveSpecialDeal(), nullptr);
  EXPECT_TRUE(reread.OnCooldown());
  Reboot();
}

}  // namespace
}  // namespace fernwake::root
