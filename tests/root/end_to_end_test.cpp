// A new install from the first scene to the game scene on the shipped balance file and a data
// folder on the disk: the starting currencies, a save on pause, a quit, and a second boot from the
// same folder.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "root/scene_fixture.h"
#include "app/popups/reward_popup_requests.h"
#include "views/economy/starting_currencies_popup.h"
#include "host/core/event_subscription.h"
#include "host/net/http.h"
#include "support/temp_folder.h"

namespace fernwake::root {
using namespace app;
namespace {

std::string ShippedBalance() {
  std::ifstream in(std::string(FERNWAKE_SOURCE_DIR) + "/data/fern.objects.properties");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class EndToEndTest : public testing::SceneTest {
 protected:
  EndToEndTest() {
    UseBalance(ShippedBalance());
    auto s = std::make_shared<ModelLoadingServices>(*services);
    s->createModel = [this] {
      return std::make_shared<Model>(folder.Path(), [this] { return clock.UtcNow(); }, nullptr, &prefs);
    };
    services = s;
  }

  // What a boot shows of the game the save holds.
  struct Park {
    Currencies balance;
    int32_t level = 0;
    int32_t zooLevel = 0;
    Currencies earned;
    bool collected = false;
  };
  static Park Read(Game& game) {
    return {game.GameState().Balance(), game.GameState().Level(), game.GameState().ZooLevel(),
            game.GameStats().CurrenciesEarned().TotalCurrenciesEarned().Value(),
            game.StartingCurrenciesManager().HasCollectedAllCurrencies()};
  }
  static views::StartingCurrenciesPopup* ShownStartingCurrencies(GameBootstrapper& game) {
    return dynamic_cast<views::StartingCurrenciesPopup*>(game._popupManagerView->TopPopup());
  }
  // The host quits; a new one starts from the first scene.
  void Reboot() {
    fx.host.Quit();
    fx.host.ResetForTesting();
    host::Http::PollEachFrame(fx.host);
    Loader::ResetForTesting();
    GameScenes::Register();
    GameScenes::BuildAssetCollections(assets);
  }

  fernwake::testing::TempFolder folder{"fernwake-e2e"};
};

TEST_F(EndToEndTest, InAListedCountryTheStartingCurrenciesPopupPaysOnceAndTheParkSurvivesAQuit) {
  bindings.countryCode = "DE";
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  ASSERT_NE(welcome->Model(), nullptr);
  // 1
  GameBootstrapper* scene = PlayToGame(*welcome);
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  EXPECT_FALSE(game.StartingCurrenciesManager().HasCollectedAllCurrencies());
  // The model read the shipped island setups and the game keeps the same ones.
  ASSERT_EQ(scene->Model()->IslandSetups().size(), 1u);
  EXPECT_EQ(&game.IslandSetups(), &scene->Model()->IslandSetups());
  EXPECT_EQ(game.IslandSetups().front().IslandId(), foundation::IslandId::Island01);

  // 2
  views::StartingCurrenciesPopup* popup = ShownStartingCurrencies(*scene);
  ASSERT_NE(popup, nullptr);
  const Currencies before = game.GameState().Balance();
  const Currency cash = game.StartingCurrenciesManager().StartingCashReward().Currency();
  const Currency gold = game.StartingCurrenciesManager().StartingGoldReward().Currency();
  EXPECT_GT(cash.Value(), 0);
  popup->OnCollectClicked();
  fx.Step(5);
  EXPECT_EQ(game.GameState().Balance().GetValue("Cash"), before.GetValue("Cash") + cash.Value());
  EXPECT_EQ(game.GameState().Balance().GetValue("Gold"), before.GetValue("Gold") + gold.Value());
  EXPECT_TRUE(game.StartingCurrenciesManager().HasCollectedAllCurrencies());
  EXPECT_EQ(scene->_popupManagerView->TopPopup(), nullptr);

  // 3: a pause saves, then the host quits (which saves again) and a new one starts.
  const Park paused = Read(game);
  int saves = 0;
  host::EventSubscription<> counting(scene->Model()->StorageController().SerializedEvent, [&saves] { ++saves; });
  fx.Background(5);
  EXPECT_EQ(saves, 1);
  counting.Reset();
  Reboot();

  // 4
  welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  scene = PlayToGame(*welcome);
  ASSERT_NE(scene, nullptr);
  Game& again = *scene->Model()->Game();
  const Park reread = Read(again);
  EXPECT_TRUE(reread.balance.Equals(paused.balance));
  EXPECT_EQ(reread.level, paused.level);
  EXPECT_EQ(reread.zooLevel, paused.zooLevel);
  EXPECT_TRUE(reread.earned.Equals(paused.earned));
  EXPECT_TRUE(reread.collected);
  EXPECT_EQ(ShownStartingCurrencies(*scene), nullptr);
  EXPECT_FALSE(again.PopupManager().IsPopupRequested<StartingCurrenciesPopupRequest>());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  Reboot();
}

TEST_F(EndToEndTest, OutsideTheListedCountriesTheStartingCurrenciesArePaidAtOnceWithoutAPopup) {
  bindings.countryCode = "FR";
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  GameBootstrapper* scene = PlayToGame(*welcome);
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  EXPECT_TRUE(game.StartingCurrenciesManager().HasCollectedAllCurrencies());
  EXPECT_EQ(ShownStartingCurrencies(*scene), nullptr);
  const Currency cash = game.StartingCurrenciesManager().StartingCashReward().Currency();
  EXPECT_GT(cash.Value(), 0);
  EXPECT_GE(game.GameState().Balance().GetValue("Cash"), cash.Value());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  Reboot();
}

}  // namespace
}  // namespace fernwake::root
