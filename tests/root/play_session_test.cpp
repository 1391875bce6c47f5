// The shipped first-session play script on the game's scenes over the shipped balance: it plays to
// its end, and the park it leaves is the one a fresh start reads back from the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "root/scene_fixture.h"
#include "host/net/http.h"
#include "island/island.h"
#include "island/ports/expansion_tiles.h"
#include "host/render/frame_renderer.h"
#include "host/testing/play_script.h"
#include "host/testing/play_script_runner.h"
#include "support/temp_folder.h"

namespace fernwake::root {
using namespace app;
namespace {

std::string ShippedFile(const std::string& relative) {
  std::ifstream in(std::string(FERNWAKE_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PlaySessionTest : public testing::SceneTest {
 protected:
  PlaySessionTest() { UseBalance(ShippedFile("data/fern.objects.properties")); }

  // What the save holds of the park.
  struct Park {
    Currencies balance;
    int32_t level = 0;
    bool startingCurrenciesCollected = false;
    // "baseKey at (x,y)" of every tile of the first island, scenery included.
    std::vector<std::string> buildings;
  };
  static Park Read(Game& game) {
    Park park{game.GameState().Balance(), game.GameState().Level(),
              game.StartingCurrenciesManager().HasCollectedAllCurrencies(), {}};
    if (island::Island* first = game.IslandsManager().GetIsland(foundation::IslandId::Island01)) {
      for (island::IGridObject* tile : first->Buildings()) {
        park.buildings.push_back(std::string(tile->BaseKey()) + " at " + tile->Area().Index.ToString());
      }
    }
    return park;
  }
  fernwake::testing::TempFolder shots{"fernwake-play-session"};
};

TEST_F(PlaySessionTest, TheFirstSessionPlaysToItsEndAndItsParkIsReadBackFromTheSave) {
  if (!host::FrameRenderer::Get().Available()) GTEST_SKIP() << "the script takes screenshots: no renderer here";
  std::string error;
  const host::PlayScript script = host::PlayScript::Parse(ShippedFile("data/scripts/first-session.fws"), error);
  ASSERT_EQ(error, "");
  GameScenes::BuildFirstScene(services);
  host::PlayScriptRunner runner([this] { return fx.host.Tick(fx.frameDelta); }, fx.frameDelta);
  runner.SetScreenshotFolder(shots.Path());
  ASSERT_TRUE(runner.Play(script)) << runner.Failure();

  GameBootstrapper* scene = Find<GameBootstrapper>("Game");
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->Model(), nullptr);
  Game& game = *scene->Model()->Game();
  const Park played = Read(game);
  // The new player's wallet: what the balance starts a game with, and the starting currencies
  // paid on entering the park.
  EXPECT_TRUE(played.startingCurrenciesCollected);
  const Currency cash = game.StartingCurrenciesManager().StartingCashReward().Currency();
  EXPECT_GT(cash.Value(), 0);
  EXPECT_GE(played.balance.GetValue("Cash"), cash.Value());
  EXPECT_EQ(played.level, 1);
  // The island's starting park stands.
  EXPECT_FALSE(played.buildings.empty());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[Model] Saving on pause"));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "screenshot written: " + shots.Path() + "/game-scene.png"));
  for (const std::string& e : Errors()) ADD_FAILURE() << e;

  Reboot();
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  ASSERT_NE(welcome->Model(), nullptr);
  const Park reread = Read(*welcome->Model()->Game());
  EXPECT_EQ(reread.balance.ToString(), played.balance.ToString());
  EXPECT_EQ(reread.level, played.level);
  EXPECT_TRUE(reread.startingCurrenciesCollected);
  EXPECT_EQ(reread.buildings, played.buildings);
  Reboot();
}

}  // namespace
}  // namespace fernwake::root
