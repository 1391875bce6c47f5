// A new install from the first scene to the game scene on the shipped balance file and a data
// folder on the disk: the starting currencies, a save on pause, a quit, and a second boot from the
// same folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "root/scene_fixture.h"
#include "app/popups/reward_popup_requests.h"
#include "views/economy/daily_bonus_popup.h"
#include "views/economy/level_up_popups.h"
#include "views/economy/receive_reward_popup.h"
#include "views/economy/starting_currencies_popup.h"
#include "host/core/event_subscription.h"
#include "host/net/http.h"
#include "host/testing/pointer_actions.h"
#include "support/temp_folder.h"

namespace fernwake::root {
using namespace app;
namespace {

class EndToEndTest : public testing::SceneTest {
 protected:
  EndToEndTest() {
    UseBalance(ShippedBalanceText());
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
  // Frames until a popup of that view is on top (none after a limit).
  template <class P>
  P* WaitForTopPopup(GameBootstrapper& scene) {
    for (int i = 0; i < 300; ++i) {
      if (auto* popup = dynamic_cast<P*>(scene._popupManagerView->TopPopup())) return popup;
      fx.Step();
    }
    return nullptr;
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
  host::Click(popup->_collectButton->gameObject());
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
  scene = BootToGame();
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
  GameBootstrapper* scene = BootToGame();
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

// The HUD in the game scene: XP earned to level 2 lands in the level view, which shows the level-up
// popup and then the level's reward, and the reward is paid once.
TEST_F(EndToEndTest, XPEarnedToTheNextLevelShowsBothPopupsAndQueuesTheLevelRewardOnce) {
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  // Past the introduction, the habitat sequence's advisor, its road tutorial, the first animal's
  // tutorial and the food storage's advisor line, whose hidden HUD holds the level-up back (the
  // habitat's shop tutorial ends at once: the habitat stands).
  for (foundation::TutorialType type :
       {foundation::TutorialType::Introduction, foundation::TutorialType::BuildHabitatIntroduction,
        foundation::TutorialType::BuildHabitatRoad, foundation::TutorialType::AddFirstHabitatAnimal,
        foundation::TutorialType::BuildFirstFoodStorageIntroduction}) {
    ASSERT_NE(game.TutorialManager().ActiveTutorial(), nullptr);
    EXPECT_EQ(game.TutorialManager().ActiveTutorial()->TutorialType(), type);
    game.TutorialManager().ActiveTutorial()->Finish();
  }
  ASSERT_FALSE(game.TutorialManager().HasActiveTutorial());
  views::HUDView* hud = scene->_hudView.get();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->LevelView(), nullptr);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[GameBootstrapper] HUD rows left out: helicopter bar"));
  fx.Run(10);
  ASSERT_EQ(game.GameState().Level(), 1);
  ASSERT_EQ(scene->_popupManagerView->TopPopup(), nullptr);

  const int64_t cashBefore = game.GameState().Balance().GetValue("Cash");
  const Currencies earnedBefore = game.GameStats().CurrenciesEarned().TotalCurrenciesEarned().Value();
  game.GameState().EarnCurrencies(Currencies{Currency("XP", 40)}, foundation::CurrenciesEarnedReason::Quest,
                                  economy::FlyingCurrenciesData(nullptr, 3, 1));
  EXPECT_EQ(game.GameState().Level(), 2);
  views::LevelUpPopup* levelUp = nullptr;
  for (int i = 0; i < 300 && levelUp == nullptr; ++i) {
    fx.Step();
    levelUp = dynamic_cast<views::LevelUpPopup*>(scene->_popupManagerView->TopPopup());
  }
  ASSERT_NE(levelUp, nullptr) << "the XP lands in the level view and its level-up plays";
  EXPECT_EQ(hud->LevelView()->CurrentlyShowingLevel(), 2);
  EXPECT_FALSE(hud->_hudCanvasGroup->interactable) << "the HUD does not react during the level-up";
  fx.Run(3);
  host::Click(levelUp->_continueButton->gameObject());

  views::ReceiveRewardPopup* reward = nullptr;
  std::shared_ptr<ReceiveRewardPopupRequest> rewardRequest;
  for (int i = 0; i < 300 && reward == nullptr; ++i) {
    fx.Step();
    reward = dynamic_cast<views::ReceiveRewardPopup*>(scene->_popupManagerView->TopPopup());
  }
  ASSERT_NE(reward, nullptr);
  rewardRequest = std::dynamic_pointer_cast<ReceiveRewardPopupRequest>(game.PopupManager().TopPopupRequest());
  ASSERT_NE(rewardRequest, nullptr);
  const Currencies levelReward = rewardRequest->Reward.Currencies();
  EXPECT_GT(levelReward.GetValue("Cash"), 0);
  fx.Run(3);
  host::Click(reward->_collectButton->gameObject());
  fx.Run(20);
  EXPECT_EQ(scene->_popupManagerView->TopPopup(), nullptr);
  EXPECT_TRUE(hud->_hudCanvasGroup->interactable);
  EXPECT_EQ(hud->LevelView()->HeldRewardRequests(), 0u);
  // The popup hands the reward to the game's reward queue, once, which pays it out at once.
  EXPECT_TRUE(game.RewardDistributor().PendingRewards().empty());
  EXPECT_EQ(game.GameState().Balance().GetValue("Cash"), cashBefore + levelReward.GetValue("Cash"));
  EXPECT_EQ(game.GameStats().CurrenciesEarned().TotalCurrenciesEarned().Value().GetValue("Cash"),
            earnedBefore.GetValue("Cash") + levelReward.GetValue("Cash"));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "UpdateScreenView((none), level_up)"));
}

// The daily bonus unlocked from the first level and paying only cash or gold, so that its reward
// moves the wallet and nothing else.
std::string DueDailyBonusBalance() {
  std::string text = fernwake::testing::WithoutKeys(
      fernwake::testing::WithoutKeys(testing::GameRootTest::ShippedBalanceText(), "dailyBonus.unlockLevel"),
      "dailyBonus.randomDailyRewards");
  return text + "dailyBonus.unlockLevel = 1\ndailyBonus.randomDailyRewards = [Cash,500|Gold,5]\n";
}

// A new game whose daily bonus is due: its popup opens in the game scene, the day's reward lands in
// the wallet through the receive-reward popup and the reward queue, and after a save and a new
// start the wallet still holds it and the bonus is not due again that day.
TEST_F(EndToEndTest, ADueDailyBonusIsCollectedIntoTheWalletAndIsNotDueAgainAfterARestart) {
  UseBalance(DueDailyBonusBalance());
  bindings.countryCode = "FR";  // the starting currencies are paid at once, without a popup
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  economy::DailyBonusManager& bonus = game.DailyBonusManager();
  ASSERT_TRUE(bonus.IsUnlocked());
  ASSERT_TRUE(bonus.RewardsModule().CanCollectReward());

  auto* popup = WaitForTopPopup<views::DailyBonusPopup>(*scene);
  ASSERT_NE(popup, nullptr) << "the due bonus opens its popup in the game scene";
  fx.Run(3);
  const Currencies before = game.GameState().Balance();
  host::Click(popup->_collectButton->gameObject());
  auto* receive = WaitForTopPopup<views::ReceiveRewardPopup>(*scene);
  ASSERT_NE(receive, nullptr);
  auto request = std::dynamic_pointer_cast<ReceiveRewardPopupRequest>(game.PopupManager().TopPopupRequest());
  ASSERT_NE(request, nullptr);
  const Currencies reward = request->Reward.Currencies();
  ASSERT_FALSE(reward.IsEmpty());
  fx.Run(3);
  host::Click(receive->_collectButton->gameObject());
  fx.Run(20);
  EXPECT_TRUE(game.RewardDistributor().PendingRewards().empty()) << "the queue is handed out at once";
  for (const char* currency : {"Cash", "Gold"}) {
    EXPECT_EQ(game.GameState().Balance().GetValue(currency), before.GetValue(currency) + reward.GetValue(currency))
        << currency;
  }
  EXPECT_FALSE(bonus.RewardsModule().CanCollectReward());
  const Currencies collected = game.GameState().Balance();

  fx.Background(5);
  Reboot();
  scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& again = *scene->Model()->Game();
  EXPECT_TRUE(again.GameState().Balance().Equals(collected));
  EXPECT_FALSE(again.DailyBonusManager().RewardsModule().CanCollectReward());
  EXPECT_FALSE(again.DailyBonusManager().ProgressModule().CanCollectReward());
  EXPECT_FALSE(again.PopupManager().IsPopupRequested<DailyBonusPopupRequest>());
  fx.Run(3);
  EXPECT_EQ(dynamic_cast<views::DailyBonusPopup*>(scene->_popupManagerView->TopPopup()), nullptr);
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  Reboot();
}

// A reward that holds a building, received through the receive-reward popup in the game scene: the
// building lands in the warehouse as a reward slot and is there again after a save and a new start.
TEST_F(EndToEndTest, ARewardedBuildingLandsInTheWarehouseAndSurvivesARestart) {
  bindings.countryCode = "FR";
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  fx.Run(3);
  ASSERT_EQ(scene->_popupManagerView->TopPopup(), nullptr);
  const TARNBuildingProperties* bench = game.Properties().BuildingPropertiesList().GetBuildingProperties("parkBench");
  ASSERT_NE(bench, nullptr);
  ASSERT_EQ(game.BuildingWarehouseManager().GetBuildingCount("parkBench"), 0);

  game.PopupManager().RequestSinglePopup(std::make_shared<ReceiveRewardPopupRequest>(
      Reward(Currencies{{"Cash", 50}}, bench), foundation::CurrenciesEarnedReason::ServerGift,
      foundation::WarehouseSource::Gift, game.Properties(), false, nullptr, true));
  auto* receive = WaitForTopPopup<views::ReceiveRewardPopup>(*scene);
  ASSERT_NE(receive, nullptr);
  fx.Run(3);
  host::Click(receive->_collectButton->gameObject());
  fx.Run(20);
  EXPECT_TRUE(game.RewardDistributor().PendingRewards().empty());
  buildings::BuildingWarehouseSlot* slot = game.BuildingWarehouseManager().FindBuilding("parkBench");
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->IsReward());
  EXPECT_EQ(slot->Source(), foundation::WarehouseSource::Gift);
  EXPECT_TRUE(game.BuildingWarehouseManager().HasNewBuildings());

  fx.Background(5);
  Reboot();
  scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  buildings::BuildingWarehouseManager& warehouse = scene->Model()->Game()->BuildingWarehouseManager();
  EXPECT_EQ(warehouse.GetBuildingCount("parkBench"), 1);
  slot = warehouse.FindBuilding("parkBench");
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->IsReward());
  EXPECT_EQ(slot->Source(), foundation::WarehouseSource::Gift);
  // The shipped English texts hold no building names yet: the popup's missing name is the only
  // error allowed.
  for (const std::string& error : Errors())
    if (error.find("has a translation for parkbench") == std::string::npos) ADD_FAILURE() << error;
  Reboot();
}

}  // namespace
}  // namespace fernwake::root
