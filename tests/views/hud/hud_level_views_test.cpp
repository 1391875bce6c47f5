/*
 * Plays level-ups from the earned XP or appeal to the last popup and checks what the HUD shows on
 * the way. A test earns through the game state, lets the flyer land, steps frames until the view
 * has put its request in the popup manager, then closes popups to move the view on. A level-up
 * runs in a fixed order: bar full, level popup, close, reward popup, close, next level. Steps
 * matter because the views advance by frames, while a close takes effect within the call.
 */
#include "views/hud/hud_level_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hud_level_views_fixture.h"

namespace fernwake::views {
namespace {

using foundation::CurrencyType;

class HUDLevelViewTest : public testing::HudLevelViewsTest {
 protected:
  HUDLevelViewTest() {
    // Keeps each raise in order, so a test can tell one true and false pair over a whole chain
    // from a flicker between two levels.
    levelView.IsLevelingUpChangedEvent.Subscribe(host::Event<bool>::Handler([this](bool on) { levelingUp.push_back(on); }));
  }
  // Closes the top request as its button would; the level-up one once its continue button shows.
  void CloseTop() {
    // A close brings up the next request at once, so two calls in a row close a level-up and then
    // its reward. With nothing on top it does nothing.
    if (auto request = fx.Manager().TopPopupRequest()) fx.Manager().ClosePopup(request, true);
  }
  float Fill(const HUDLevelView& view) const { return view._levelProgressBar->fillAmount(); }
  std::string Label(const HUDLevelView& view) const { return Shown(view._levelLabel); }

  std::vector<bool> levelingUp;
};

TEST_F(HUDLevelViewTest, TwoLevelsAtOnceShowTwoPairsOfPopupsOneLevelAtATime) {
  EXPECT_EQ(Label(levelView), "1");
  // In a later test 100 XP gives level 2 and another 150 gives level 3, so 275 in one earn covers
  // both. Earning straight from the state leaves a gap before the landing in which the view may
  // only wait.
  state.EarnCurrencies(app::Currency("XP", 275), foundation::CurrenciesEarnedReason::CheatMenu);
  // The level rose before the flyer landed.
  EXPECT_TRUE(levelView.IsWaitingForLevelUp());
  EXPECT_FALSE(levelView.IsLevelingUp());
  levelView.FlyingCurrencyFinishedPlaying(nullptr, app::Currency("XP", 275), true);
  EXPECT_TRUE(levelView.IsLevelingUp());

  auto first = WaitFor<app::LevelUpPopupRequest>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Level, 2);
  EXPECT_EQ(Label(levelView), "2");
  EXPECT_FLOAT_EQ(Fill(levelView), 1.0f);
  EXPECT_TRUE(levelView.IsWaitingForPopup());
  std::vector<int> visuallyLevelled;
  // Subscribing this late still catches level 2, because the event is raised by the close of the
  // popup and not by its opening.
  state.VisuallyLevelledUpEvent.Subscribe(host::Event<int32_t>::Handler([&](int32_t l) { visuallyLevelled.push_back(l); }));
  // The reward waits behind it; the view does not continue while waiting.
  fx.Step(20);
  EXPECT_EQ(fx.Manager().TopPopupRequest(), first);
  EXPECT_EQ(Label(levelView), "2");

  CloseTop();
  // No frame is stepped between the close and these checks: the event and the reward popup both
  // come out of the close itself.
  EXPECT_EQ(visuallyLevelled, std::vector<int>{2});
  auto firstReward = std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(fx.Manager().TopPopupRequest());
  ASSERT_NE(firstReward, nullptr);
  EXPECT_EQ(firstReward->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::LevelUp);
  EXPECT_EQ(firstReward->WarehouseSource, foundation::WarehouseSource::Levelup);
  // The bar starts again from empty towards the next level while the reward shows.
  fx.Step();
  EXPECT_LT(Fill(levelView), 0.5f);
  EXPECT_EQ(fx.Manager().TopPopupRequest(), firstReward);
  CloseTop();

  auto second = WaitFor<app::LevelUpPopupRequest>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Level, 3);
  EXPECT_EQ(Label(levelView), "3");
  EXPECT_TRUE(levelView.IsLevelingUp());
  // The first close ends the level 3 popup, the second its reward.
  CloseTop();
  CloseTop();
  fx.Step(20);
  EXPECT_FALSE(levelView.IsLevelingUp());
  EXPECT_FALSE(levelView.IsWaitingForLevelUp());
  EXPECT_FALSE(fx.Manager().IsShowingPopup());
  // Interactable again only at the end.
  EXPECT_EQ(levelingUp, (std::vector<bool>{true, false}));
  EXPECT_EQ(visuallyLevelled, (std::vector<int>{2, 3}));
  // One payment for each level, in level order: 25 for level 2, then 40 for level 3.
  EXPECT_EQ(Queued(), (std::vector<std::string>{"LevelUp: {[Cash, 25]}", "LevelUp: {[Cash, 40]}"}));
  EXPECT_EQ(levelView.HeldRewardRequests(), 0u);
}

TEST_F(HUDLevelViewTest, OnlyTheCloseOfItsOwnLevelUpContinues) {
  Earn(CurrencyType::XP, 100);
  auto levelUp = WaitFor<app::LevelUpPopupRequest>();
  ASSERT_NE(levelUp, nullptr);
  // Closes of other requests, also of another level-up request, are not this view's.
  fx.Manager().FirePopupClosedEvent(std::make_shared<app::LevelUpPopupRequest>(2), true);
  fx.Manager().FirePopupClosedEvent(popups::testing::Request("other"), true);
  // A few frames give a wrongly accepted close time to show before the view is checked.
  fx.Step(3);
  EXPECT_TRUE(levelView.IsWaitingForPopup());
  EXPECT_TRUE(fx.Manager().IsPopupRequested(levelUp));
}

TEST_F(HUDLevelViewTest, AnXpLandingTweensFromTheFillShownToTheProgress) {
  // Level 1 spans 100 XP, so 50 fills half the bar and 25 more brings it to 0.75.
  Earn(CurrencyType::XP, 50);
  fx.Step(5);
  EXPECT_GT(Fill(levelView), 0.0f);
  EXPECT_LT(Fill(levelView), 0.5f);
  fx.Step(10);
  EXPECT_FLOAT_EQ(Fill(levelView), 0.5f);
  Earn(CurrencyType::XP, 25);
  fx.Step(2);
  // A tween that started again from empty would still be below 0.5 after two frames.
  EXPECT_GT(Fill(levelView), 0.5f);
  EXPECT_LT(Fill(levelView), 0.75f);
  fx.Step(10);
  EXPECT_FLOAT_EQ(Fill(levelView), 0.75f);
  EXPECT_EQ(Label(levelView), "1");
  EXPECT_FALSE(levelView.IsLevelingUp());
  EXPECT_TRUE(levelingUp.empty());
}

TEST_F(HUDLevelViewTest, ALevelReachedWhileTheBarFillsIsShownWhenTheFillEnds) {
  Earn(CurrencyType::XP, 50);
  // Five frames do not finish this fill in the test above, so after two it is surely still
  // running.
  fx.Step(2);
  // The flyer of the next level lands while the first fill still runs, and finds the bar busy.
  state.EarnCurrencies(app::Currency("XP", 100), foundation::CurrenciesEarnedReason::CheatMenu);
  levelView.FlyingCurrencyFinishedPlaying(nullptr, app::Currency("XP", 100), true);
  auto levelUp = WaitFor<app::LevelUpPopupRequest>();
  ASSERT_NE(levelUp, nullptr);
  EXPECT_EQ(levelUp->Level, 2);
  EXPECT_EQ(Label(levelView), "2");
}

TEST_F(HUDLevelViewTest, ALevelUpDroppedBehindAnOpenPopupRecoversAndPaysOnce) {
  auto blocking = popups::testing::Request("blocking");
  fx.Manager().RequestSinglePopup(blocking);
  Earn(CurrencyType::XP, 100);
  // The blocking popup keeps the top, so the test polls the view's own flag and gives up after 30
  // frames.
  for (int i = 0; i < 30 && !levelView.IsWaitingForPopup(); ++i) fx.Step();
  ASSERT_TRUE(levelView.IsWaitingForPopup());
  EXPECT_EQ(fx.Manager().TopPopupRequest(), blocking);
  EXPECT_EQ(levelView.HeldRewardRequests(), 1u);

  // The queued level-up and reward leave without a close.
  fx.Manager().CloseAllPopups(true);
  fx.Step(15);
  EXPECT_FALSE(levelView.IsWaitingForPopup());
  EXPECT_FALSE(levelView.IsLevelingUp());
  EXPECT_EQ(levelingUp, (std::vector<bool>{true, false}));
  // The reward popup never opened, so this payment comes from the held request, which is then let
  // go.
  EXPECT_EQ(Queued(), std::vector<std::string>{"LevelUp: {[Cash, 25]}"});
  EXPECT_EQ(levelView.HeldRewardRequests(), 0u);
  // Further frames must not pay the same reward a second time.
  fx.Step(10);
  EXPECT_EQ(Queued().size(), 1u);

  // The next level runs as usual.
  Earn(CurrencyType::XP, 150);
  auto next = WaitFor<app::LevelUpPopupRequest>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Level, 3);
}

TEST_F(HUDLevelViewTest, ARewardPaidByItsPopupIsNotPaidAgain) {
  Earn(CurrencyType::XP, 100);
  ASSERT_NE(WaitFor<app::LevelUpPopupRequest>(), nullptr);
  // Leaves the reward popup open on top, which is the state that separates this case from the
  // dropped one above.
  CloseTop();
  ASSERT_NE(std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(fx.Manager().TopPopupRequest()), nullptr);
  // Closed by a later CloseAllPopups while it shows: the popup pays, the view does not.
  fx.Manager().CloseAllPopups(true);
  fx.Step(20);
  EXPECT_EQ(Queued(), std::vector<std::string>{"LevelUp: {[Cash, 25]}"});
}

TEST_F(HUDLevelViewTest, TheZooLevelOpensItsPopupWithTheNextRecordsProfit) {
  Earn(CurrencyType::Appeal, 10);
  auto appeal = WaitFor<app::AppealLevelUpPopupRequest>();
  ASSERT_NE(appeal, nullptr);
  // The record at index 2 (the third): Cash 5 over 6 stacks.
  EXPECT_EQ(appeal->Level, 2);
  // The capacity is the profit times the stacks: 5 * 6 = 30.
  EXPECT_EQ(appeal->ProfitReward, 5);
  EXPECT_EQ(appeal->CapacityReward, 30);
  EXPECT_TRUE(appealView.IsLevelingUp());
  CloseTop();
  auto reward = std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(fx.Manager().TopPopupRequest());
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::AppealLevelUp);
  CloseTop();
  fx.Step(20);
  EXPECT_FALSE(appealView.IsLevelingUp());
  EXPECT_EQ(Queued(), std::vector<std::string>{"AppealLevelUp: {[Gold, 2]}"});
}

// Needs no view or fixture, since the rewards are worked out from the properties and a level
// alone.
TEST(HUDAppealViewRewards, TheZooRecordAtTheLevelClampedToTheLast) {
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(testing::HudLevelBalance()), "test"};
  struct Case {
    int level;
    int64_t profit, capacity;
  };
  // The level serves as a zero-based index: 1 reads the second record, while 3 and 99 lie past the
  // third and fall back to it.
  for (const Case& c : {Case{0, 1, 1}, Case{1, 3, 12}, Case{2, 5, 30}, Case{3, 5, 30}, Case{99, 5, 30}}) {
    const auto rewards = HUDAppealView::GetZooLevelRewards(properties.GameStateProperties(), c.level);
    EXPECT_EQ(rewards.profitReward, c.profit) << c.level;
    EXPECT_EQ(rewards.capacityReward, c.capacity) << c.level;
  }
}

}  // namespace
}  // namespace fernwake::views
