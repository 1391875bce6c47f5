// The shipped first-session play script on the game's scenes over the shipped balance: it plays to
// its end, the building it placed from the warehouse, its road, upgrades and level stand, its
// wallet is what its log says, and the park it leaves is the one a fresh start reads back from the
// save.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "root/installed_analytics.h"
#include "root/scene_fixture.h"
#include "host/net/http.h"
#include "buildings/trash_can_building.h"
#include "island/island.h"
#include "island/ports/expansion_tiles.h"
#include "host/render/frame_renderer.h"
#include "host/testing/play_script.h"
#include "host/testing/play_script_runner.h"
#include "support/temp_folder.h"

namespace fernwake::root {
using namespace app;
namespace {

// The analytics as the game installs it, which the script's level-up expects.
class PlaySessionTest : public testing::InstalledAnalyticsFacade, public testing::SceneTest {
 protected:
  PlaySessionTest() { UseBalance(ShippedBalanceText()); }

  // What the save holds of the park.
  struct Park {
    Currencies balance;
    int32_t level = 0;
    bool startingCurrenciesCollected = false;
    // "baseKey at (x,y)" of every tile of the first island, scenery included, and of its roads.
    std::vector<std::string> buildings;
    std::vector<std::string> roads;
    // The trash bin's upgrade level, counted from 0; -1 when it is not there.
    int32_t trashBinLevel = -1;
  };
  static Park Read(Game& game) {
    Park park{game.GameState().Balance(), game.GameState().Level(),
              game.StartingCurrenciesManager().HasCollectedAllCurrencies(), {}, {}, -1};
    if (island::Island* first = game.IslandsManager().GetIsland(foundation::IslandId::Island01)) {
      const auto named = [](const island::IGridObject& tile) {
        return std::string(tile.BaseKey()) + " at " + tile.Area().Index.ToString();
      };
      for (island::IGridObject* tile : first->Buildings()) park.buildings.push_back(named(*tile));
      for (island::IGridObject* road : first->Roads()) park.roads.push_back(named(*road));
      for (buildings::TrashCanBuilding* bin : first->FindBuildingsOfType<buildings::TrashCanBuilding>()) {
        if (bin->Area().Index == foundation::GridIndex(82, 104)) park.trashBinLevel = bin->UpgradeModule().Level();
      }
    }
    return park;
  }
  // Every wallet change the game logged: "[GameState] Earned Cash 250, Gold 1 (LevelUp)" adds,
  // "[GameState] Spent Cash 120 (BuildingUpgrade)" takes away.
  Currencies Ledger() const {
    Currencies sum;
    for (const std::string& line : fx.logs.Texts(host::LogLevel::Log)) {
      int64_t sign = 0;
      std::string_view rest;
      for (const auto& [prefix, s] : {std::pair{std::string_view("[GameState] Earned "), int64_t{1}},
                                      std::pair{std::string_view("[GameState] Spent "), int64_t{-1}}}) {
        if (line.starts_with(prefix)) {
          sign = s;
          rest = std::string_view(line).substr(prefix.size());
        }
      }
      if (sign == 0) continue;
      rest = rest.substr(0, rest.rfind(" ("));
      std::istringstream entries{std::string(rest)};
      std::string entry;
      while (std::getline(entries, entry, ',')) {
        std::istringstream words(entry);
        std::string name;
        int64_t amount = 0;
        if (!(words >> name >> amount)) ADD_FAILURE() << "unreadable wallet line: " << line;
        sum.SetValue(name, sum.GetValue(name) + sign * amount);
      }
    }
    return sum;
  }
  fernwake::testing::TempFolder shots{"fernwake-play-session"};
};

TEST_F(PlaySessionTest, TheFirstSessionPlaysToItsEndAndItsParkIsReadBackFromTheSave) {
  if (!host::FrameRenderer::Get().Available()) GTEST_SKIP() << "the script takes screenshots: no renderer here";
  std::string error;
  const host::PlayScript script = host::PlayScript::Parse(SourceFileText("data/scripts/first-session.fws"), error);
  ASSERT_EQ(error, "");
  GameScenes::BuildFirstScene(services);
  host::PlayScriptRunner runner = FixedTimeRunner();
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
  // Two upgrades of the trash bin (a timed one finished by a tap, an instant one) reached level 2.
  EXPECT_EQ(played.level, 2);
  EXPECT_EQ(played.trashBinLevel, 2);
  // The wallet holds exactly what the log says was earned and spent: the starting currencies, the
  // welcome task's reward, the upgrades' costs and rewards, the experience, the level-up reward and
  // the habitat bought in the shop.
  const Currencies ledger = Ledger();
  for (const char* name : {"Cash", "Gold", "XP"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(ledger.GetValue(name), 0);
    EXPECT_EQ(played.balance.GetValue(name), ledger.GetValue(name));
  }
  EXPECT_EQ(played.balance.GetValue("Cash"), cash.Value() + 300 - 120 + 250 - 800);
  EXPECT_EQ(cash.Value(), 1000);
  // The trash bin's upgrades, then the first animal's (the father's) arrival.
  EXPECT_EQ(played.balance.GetValue("XP"), 15 + 30 + 10);
  // The island's starting park stands, the bench taken through the warehouse now out on the grass;
  // the road tutorial's two roads join the starting paths, one beside each oak tree.
  const auto has = [](const std::vector<std::string>& tiles, const std::string& tile) {
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
  };
  EXPECT_TRUE(has(played.buildings, "parkBench at (70,102)"));
  EXPECT_FALSE(has(played.buildings, "parkBench at (82,106)"));
  EXPECT_TRUE(has(played.buildings, "trashBin at (82,104)"));
  // The first habitat bought in the shop, still under construction, beside the starting one.
  EXPECT_TRUE(has(played.buildings, "triceratopsHabitat at (69,102)"));
  EXPECT_TRUE(has(played.buildings, "triceratopsHabitat at (79,108)"));
  for (const char* cell : {"path at (79,103)", "path at (83,103)"}) EXPECT_TRUE(has(played.roads, cell)) << cell;
  EXPECT_EQ(played.roads.size(), 18u + 2u);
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
  // The same tiles; the save lists a building placed during play among the others, not last.
  const auto sorted = [](std::vector<std::string> tiles) {
    std::sort(tiles.begin(), tiles.end());
    return tiles;
  };
  EXPECT_EQ(sorted(reread.buildings), sorted(played.buildings));
  EXPECT_EQ(sorted(reread.roads), sorted(played.roads));
  EXPECT_EQ(reread.trashBinLevel, played.trashBinLevel);
  Reboot();
}

}  // namespace
}  // namespace fernwake::root
