/*
 * Runs a real daily bonus manager on a small balance text, with a scripted level and clock, and
 * checks the popup that shows its two reward tracks. A test calls Start to create the manager,
 * NextDay to move the calendar on, and ShowViews to register the popup templates, at which point a
 * waiting request gets its view. The manager and the cards share the reward objects, so a change
 * of a reward's state is what repaints a card. Some tests skip the manager and paint a bare view
 * with rewards of their own.
 */
#include "views/economy/daily_bonus_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "economy_popup_fixture.h"
#include "economy/dailybonus/fake_player_level.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/enum_extensions.h"
#include "host/storage/resources.h"
#include "host/testing/pointer_actions.h"
#include "support/minimal_balance.h"

namespace fernwake::views {
using namespace economy;
namespace {

using economy::testing::FakeLevel;
using foundation::Localization;
using popups::testing::TestPopupTemplate;

// Writes one milestone entry, ending in a newline so that entries can be joined. A disabled
// milestone keeps its lines and only its enabled value changes. The count says how many of the
// listed rewards are given, so it should not exceed the list.
std::string Milestone(const std::string& key, int day, bool enabled, const std::string& rewards, int count) {
  const std::string k = "dailyBonus." + key + ".";
  return k + "type = dailyBonusMilestone\n" + k + "enabled = " + (enabled ? "true" : "false") + "\n" + k +
         "day = " + std::to_string(day) + "\n" + k + "randomRewards = " + rewards + "\n" + k +
         "numberOfRewards = " + std::to_string(count) + "\n" + k + "canContainBuilding = false\n" + k +
         "giftBoxType = WhiteRed\n";
}

// Unlocked at level 3; milestones on days 3 and 7 unless they are switched off.
std::string Balance(bool milestones = true) {
  // The daily bonus keys and their feature flag are removed from the minimal balance first, so
  // that the values appended below are the only ones for those keys.
  std::string text = fernwake::testing::WithoutKeys(
      fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(), "dailyBonus."),
      "featureFlags.dailyBonusEnabled");
  return text +
         "featureFlags.dailyBonusEnabled = true\n"
         "dailyBonus.unlockLevel = 3\n"
         "dailyBonus.randomDailyRewards = [Cash,100|Gold,2|XP,10|BasicToken,1]\n"
         "dailyBonus.daySevenRewardTotal = 3\n"
         "dailyBonus.finalRewardGiftBoxType = PurpleYellow\n" +
         Milestone("three", 3, milestones, "[Cash,500|Gold,5]", 2) + Milestone("seven", 7, milestones, "[Gold,20]", 1);
}

// Lets a test name an expected text by its key, without repeating the wording.
std::string T(const char* key) { return Localization::TranslateInternal(key); }

class DailyBonusPopupTest : public testing::EconomyPopupTest {
 protected:
  // Only the balance is set here. The manager and the views come later, because tests change the
  // level or the calendar before they need them.
  explicit DailyBonusPopupTest(bool milestones = true)
      : properties(app::PropertiesFileParser::ParsePropertyFileFormat(Balance(milestones)), "test") {
    fx.model.Balance = &properties;
  }
  // The manager is destroyed before the base fixture that holds fx, so the model has to drop its
  // pointer first.
  ~DailyBonusPopupTest() override { fx.model.DailyBonus = nullptr; }

  // The daily bonus of a new game, then the popup views with stand-ins for the reward popups.
  void Start() {
    // Called by the test and not by the constructor, so that the level can still be changed
    // beforehand. With the default level the first day begins right here, so the milestone
    // progress starts at 1.
    manager = std::make_unique<DailyBonusManager>(node, properties, level, fx.Manager(), stats, runner);
    fx.model.DailyBonus = manager.get();
  }
  void ShowViews() {
    // The reward popups only need to be requested and closed in these tests, so plain test
    // templates take the place of their real views.
    fx.Initialize({DailyBonusPopup::Template(), TestPopupTemplate(app::PopupTypes::ReceiveRewardPopup),
                   TestPopupTemplate(app::PopupTypes::GiftBoxRewardPopup)});
    fx.Step();
  }
  // The next UTC day, an hour in.
  void NextDay() {
    // Moves the clock one hour past the end of the current day and has the manager act on it at
    // once. Needs a running day, since the end time is dereferenced.
    fx.ui.clock.Set(manager->EndTimestampUTC()->AddHours(1));
    manager->TryLapseDay();
  }
  // Null until the view has been created. A closed view is still found, so callers check IsOpen as
  // well.
  DailyBonusPopup* Popup() const {
    auto it = fx.view.CreatedPopups().find(std::string(DailyBonusPopup::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<DailyBonusPopup*>(it->second.get());
  }
  // What the receive-reward popup does when the player closes it.
  void CollectShownReward() {
    // The local shared pointer keeps the request alive after it is closed, so its callback can
    // still run. The popup closes before the callback, which may change what is shown next. A
    // failed ASSERT leaves only this helper, not the calling test.
    auto receive = std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(fx.Manager().TopPopupRequest());
    ASSERT_NE(receive, nullptr);
    fx.Manager().ClosePopup(receive, true);
    if (receive->OnCollect) receive->OnCollect(receive->Reward);
  }
  void Press(const host::Ref<ui::buttons::VRNButton>& button) {
    host::Click(button->gameObject());
    fx.Step();
  }

  // The order matters: stats is built from statsNode and properties, and the manager comes last so
  // that it is destroyed before the objects it was given.
  app::Properties properties;
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  persistence::StorageDictionary statsNode;
  GameStats stats{statsNode, CurrencyAnalyticsSettings{}, CardRecords::From(properties)};
  FakeLevel level;
  persistence::StorageDictionary node;
  std::unique_ptr<DailyBonusManager> manager;
};

// Day 1 is due from the start and day 2 after one lapse, which makes two rewards. Each press
// reveals one of them; the button asks for another reveal after the first and reads done after the
// second, and only then does a press close the popup.
TEST_F(DailyBonusPopupTest, TheButtonRevealsEachDueDailyRewardThenCloses) {
  Start();
  NextDay();
  ASSERT_EQ(manager->RewardsModule().UnclaimedRewards().size(), 2u);
  ShowViews();
  DailyBonusPopup* popup = Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(Shown(popup->_collectButtonText), T("ready_to_reveal"));

  for (int day = 1; day <= 2; ++day) {
    SCOPED_TRACE(day);
    Press(popup->_collectButton);
    ASSERT_NE(std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(fx.Manager().TopPopupRequest()), nullptr);
    CollectShownReward();
    EXPECT_EQ(manager->RewardsModule().DailyBonusRewards()[day - 1]->State(), DailyRewardState::Collected);
    // The card of the revealed day shows its contents.
    EXPECT_FALSE(popup->_rewardItems[day - 1]->_lockedIcon->activeSelf());
    EXPECT_EQ(Shown(popup->_collectButtonText), T(day == 1 ? "ready_to_reveal" : "button.done"));
  }
  EXPECT_TRUE(popup->IsOpen());
  Press(popup->_collectButton);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(fx.Manager().IsPopupRequested<app::DailyBonusPopupRequest>());
}

// Progress starts at 1, so three lapses bring it to 4. That passes the milestone of day 3 but not
// that of day 7, which leaves one box, and it opens without a press.
TEST_F(DailyBonusPopupTest, ADueMilestoneOpensItsGiftBoxOverThePopupOncePerOpening) {
  Start();
  NextDay();
  NextDay();
  NextDay();
  ASSERT_EQ(manager->CurrentMilestoneProgress(), 4);
  ASSERT_EQ(manager->ProgressModule().UnclaimedRewards().size(), 1u);
  ShowViews();
  auto box = std::dynamic_pointer_cast<app::GiftBoxRewardPopupRequest>(fx.Manager().TopPopupRequest());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GiftBoxType, foundation::GiftBoxType::WhiteRed);
  EXPECT_TRUE(Popup()->IsOpen());
}

// D opens over C in the same view: C's close callback waits until C itself closes, and each runs once.
TEST_F(DailyBonusPopupTest, EachRequestsCloseCallbackRunsWhenThatRequestCloses) {
  Start();
  ShowViews();
  fx.Manager().CloseAllPopups(true);  // the first day's own opening
  ASSERT_FALSE(fx.Manager().IsShowingPopup());
  std::vector<std::string> closed;
  auto c = std::make_shared<app::DailyBonusPopupRequest>([&] { closed.push_back("C"); });
  auto d = std::make_shared<app::DailyBonusPopupRequest>([&] { closed.push_back("D"); });
  fx.Manager().RequestSinglePopup(c);
  // Queued behind C in its sequence, D opens over it at the next scheduler run.
  fx.Manager().RequestInActiveSequence(d);
  fx.Manager().RequestSequence(c->ParentPopupSequence());
  // One view serves both requests, and Request() tells which of them it shows now. Closing D must
  // hand the view back to C and not close it.
  ASSERT_EQ(Popup()->Request(), d);
  EXPECT_TRUE(closed.empty()) << "C is only covered";
  fx.Manager().ClosePopup(d, true);
  EXPECT_EQ(closed, (std::vector<std::string>{"D"}));
  ASSERT_EQ(Popup()->Request(), c);
  fx.Manager().ClosePopup(c, true);
  EXPECT_FALSE(Popup()->IsOpen());
  EXPECT_EQ(closed, (std::vector<std::string>{"D", "C"}));
}

TEST_F(DailyBonusPopupTest, DayCardsPaintTheirRewardsState) {
  struct Case {
    int card;
    DailyRewardState state;
    const char* header;
    bool lockedIcon;
    int currenciesShown;
    const char* day7Text;
  };
  const Case cases[] = {
      {3, DailyRewardState::Locked, "Day 3", true, 0, nullptr},
      {3, DailyRewardState::Unlocked, "Today", true, 0, nullptr},
      {3, DailyRewardState::Collected, "Day 3", false, 1, nullptr},
      {7, DailyRewardState::Locked, "Day 7", true, 0, "Play 7 days in a row to open the special gift"},
      {7, DailyRewardState::Unlocked, "Today", true, 0, "You can now open the special gift!"},
      {7, DailyRewardState::Collected, "Day 7", false, 3, "Play 7 days in a row to open the special gift"},
  };
  // Made straight from the template, without a manager or a request, so nothing but the reward
  // given to a card decides what it paints.
  popups::Popup& view = DailyBonusPopup::Template().Instantiate(&fx.popupsObject);
  auto& popup = static_cast<DailyBonusPopup&>(view);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.card) + " state " + std::to_string(static_cast<int>(c.state)));
    app::Currencies parts =
        c.card == 7 ? app::Currencies{{"Cash", 300}, {"Gold", 4}, {"XP", 20}} : app::Currencies{{"Gold", 2}};
    DailyBonusReward reward(parts, c.card, DailyBonusReward::DailyBonusRewardType::Daily,
                            foundation::GiftBoxType::PurpleYellow);
    DailyBonusPopupRewardItem& card = *popup._rewardItems[static_cast<size_t>(c.card - 1)];
    card.Initialize(&reward);
    // The card follows the reward's state.
    reward.SetState(c.state);
    EXPECT_TRUE(card.gameObject().activeSelf());
    EXPECT_EQ(Shown(card._dayHeaderText), c.header);
    EXPECT_EQ(card._lockedIcon->activeSelf(), c.lockedIcon);
    // There are only two backgrounds: an unlocked reward that is not yet collected keeps the
    // locked one.
    EXPECT_EQ(card._background->sprite(),
              c.state == DailyRewardState::Collected ? card._collectedSprite : card._lockedSprite);
    int shown = 0;
    for (const auto& currency : card._currencyViews) shown += currency->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.currenciesShown);
    if (c.currenciesShown > 0) {
      EXPECT_EQ(card._currencyViews[0]->_currencyType, parts.GetCurrency(0).ToCurrencyType());
    }
    if (c.day7Text != nullptr) {
      EXPECT_EQ(Shown(card._day7Text), c.day7Text);
      ASSERT_NE(card._giftBoxIcon->sprite(), nullptr);
      // The sprite name is built around the gift box type, here PurpleYellow, with the medium size
      // at the end.
      EXPECT_EQ(card._giftBoxIcon->sprite()->name, "GiftBoxPurpleYellowMedium");
    } else {
      EXPECT_FALSE(card._day7Text);
    }
    // The reward is a local of this loop pass, so the card lets go of it before it is destroyed.
    card.Deinitialize();
  }
  EXPECT_EQ(Logs().Count(host::LogLevel::Error), 0u);
}

TEST_F(DailyBonusPopupTest, ACardOutlivesItsReward) {
  popups::Popup& view = DailyBonusPopup::Template().Instantiate(&fx.popupsObject);
  DailyBonusPopupRewardItem& card = *static_cast<DailyBonusPopup&>(view)._rewardItems[0];
  {
    DailyBonusReward reward(app::Currencies{{"Gold", 2}}, 1, DailyBonusReward::DailyBonusRewardType::Daily,
                            foundation::GiftBoxType::BlueYellow);
    card.Initialize(&reward);
  }
  // A track regenerated while the popup was open: the card lets go without touching the old reward.
  EXPECT_EQ(card.Reward(), nullptr);
  card.Deinitialize();
  host::DestroyNow(view.gameObject());
}

// A track that never ran, a damaged save and a balance without milestones: the popup opens,
// paints and closes, and shows only what exists.
TEST_F(DailyBonusPopupTest, ShortTracksHideTheirCardsAndLongRewardsShowWhatFits) {
  level.level = 1;  // below the unlock level: neither track has run
  Start();
  ShowViews();
  // Below the unlock level the popup does not come up by itself, so the test asks for it.
  manager->OpenPopup();
  DailyBonusPopup* popup = Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  for (const auto& card : popup->_rewardItems) EXPECT_FALSE(card->gameObject().activeSelf());
  popups::CardProgressBar& bar = *popup->_milestoneBar->_progressBar;
  // Progress and goal are both 0, and the fill must come out as 0 and not as the result of 0
  // divided by 0.
  EXPECT_EQ(bar._fillImage->fillAmount(), 0.0f);
  EXPECT_EQ(Shown(bar._progressText), "0/0");
  EXPECT_EQ(Shown(popup->_collectButtonText), T("button.done"));

  // Four currencies for a card with three views: the first three are shown and the fourth is
  // reported in the log. The reward is for day 2, so it goes to the card at index 1.
  DailyBonusReward wide(app::Currencies{{"Cash", 1}, {"Gold", 2}, {"XP", 3}, {"BasicToken", 4}}, 2,
                        DailyBonusReward::DailyBonusRewardType::Daily, foundation::GiftBoxType::BlueYellow);
  wide.SetState(DailyRewardState::Collected);
  DailyBonusPopupRewardItem& card = *popup->_rewardItems[1];
  card.Initialize(&wide);
  int shown = 0;
  for (const auto& currency : card._currencyViews) shown += currency->gameObject().activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, DailyBonusPopup::CurrencyViewsPerCard);
  EXPECT_TRUE(
      Logs().Contains(host::LogLevel::Error, "The reward of day 2 has 4 parts but its card only 3 currency views"));
  card.Deinitialize();

  Press(popup->_collectButton);
  EXPECT_FALSE(popup->IsOpen());
}

class DailyBonusWithoutMilestonesTest : public DailyBonusPopupTest {
 protected:
  DailyBonusWithoutMilestonesTest() : DailyBonusPopupTest(false) {}
};

// The first day counts as progress 1, but with both milestones switched off the goal is 0, hence
// the text 1/0 beside an empty bar. The daily track does not depend on milestones, so its cards
// stay visible while the pins are hidden.
TEST_F(DailyBonusWithoutMilestonesTest, TheBarShowsEmptyWithItsText) {
  Start();
  ShowViews();
  DailyBonusPopup* popup = Popup();
  ASSERT_TRUE(popup != nullptr && popup->IsOpen());
  popups::CardProgressBar& bar = *popup->_milestoneBar->_progressBar;
  EXPECT_EQ(bar._fillImage->fillAmount(), 0.0f);
  EXPECT_EQ(Shown(bar._progressText), "1/0");
  for (const auto& pin : popup->_milestoneBar->Pins()) EXPECT_FALSE(pin->gameObject().activeSelf());
  for (const auto& card : popup->_rewardItems) EXPECT_TRUE(card->gameObject().activeSelf());
}

// Ties the popup's layout to the shipped balance. A card drops the currencies it has no view for,
// so raising the day seven total above the number of views has to fail here before a player misses
// part of a reward.
TEST_F(DailyBonusPopupTest, TheShippedCardsHoldTheShippedDaySevenReward) {
  const app::Properties shipped(
      app::PropertiesFileParser::ParsePropertyFileFormat(*host::Resources::LoadText("fern.objects.properties")),
      "Resources");
  popups::Popup& view = DailyBonusPopup::Template().Instantiate(&fx.popupsObject);
  const auto& cards = static_cast<DailyBonusPopup&>(view)._rewardItems;
  ASSERT_EQ(cards.size(), static_cast<size_t>(DailyBonusPopup::RewardItemCount));
  for (const auto& card : cards) {
    EXPECT_GE(static_cast<int32_t>(card->_currencyViews.size()), shipped.DailyBonusProperties().DaySevenRewardTotal());
  }
}

// The bubble over the milestone pins, tapped as the script says.
TEST_F(DailyBonusPopupTest, TheBubbleTogglesWithItsPins) {
  enum class Do { TapFirst, TapSecond, CollectFirst, Frames, Seconds, Shown, Hidden };
  // The amount is a number of frames for Frames and a time for Seconds; the other steps ignore it.
  struct Step {
    Do what;
    float amount = 0;
  };
  struct Case {
    const char* what;
    std::vector<Step> script;
    bool bubbleShown;
    int overPin;  // -1: none checked
    const char* header;
  };
  // The first day gives progress 1, so the headers read 3 - 1 = 2 and 7 - 1 = 6 days to go. A
  // second tap on the same pin leaves the bubble visible while it plays backwards, and four frames
  // later it is gone. Left alone, it is still there after 2.9 seconds and gone by 3.6.
  const Case cases[] = {
      {"a tap shows the bubble", {{Do::TapFirst}, {Do::Frames, 3}}, true, 0, "2 days to go"},
      {"the same pin twice closes it backwards",
       {{Do::TapFirst}, {Do::Frames, 3}, {Do::TapFirst}, {Do::Shown}, {Do::Frames, 4}},
       false,
       -1,
       nullptr},
      {"another pin moves it at once", {{Do::TapFirst}, {Do::Frames, 3}, {Do::TapSecond}}, true, 1, "6 days to go"},
      {"a collected pin does nothing", {{Do::CollectFirst}, {Do::TapFirst}, {Do::Frames, 3}}, false, -1, nullptr},
      {"it closes by itself",
       {{Do::TapFirst}, {Do::Seconds, 2.9f}, {Do::Shown}, {Do::Seconds, 0.7f}},
       false,
       -1,
       nullptr},
  };
  Start();
  ShowViews();
  DailyBonusPopup* popup = Popup();
  ASSERT_TRUE(popup != nullptr && popup->IsOpen());
  const auto& pins = popup->_milestoneBar->Pins();
  ASSERT_EQ(pins.size(), 2u);
  DailyBonusPopupMilestoneRewardView& bubble = *popup->_rewardView;
  EXPECT_FALSE(bubble.gameObject().activeSelf());
  // With both pins at the same x, the position check below could not tell which one the bubble is
  // over.
  ASSERT_NE(pins[0]->gameObject().transform().position().x, pins[1]->gameObject().transform().position().x);
  // The last milestone's pin is the large one.
  EXPECT_FLOAT_EQ(pins[1]->_giftImage->gameObject().transform().localScale().x,
                  DailyBonusPopupMilestoneItem::LargeScale);
  EXPECT_FLOAT_EQ(pins[0]->_giftImage->gameObject().transform().localPosition().y,
                  DailyBonusPopupMilestoneItem::SmallPosition);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one popup and one manager, so the bubble and the milestone states are reset
    // each time. Otherwise the pin collected in one case would ignore the taps of the next.
    bubble.HideRewardsInstant();
    for (auto& milestone : manager->ProgressModule().DailyBonusRewards()) milestone->SetState(DailyRewardState::Locked);
    for (const Step& step : c.script) {
      switch (step.what) {
        case Do::TapFirst:
          host::Click(pins[0]->gameObject());
          break;
        case Do::TapSecond:
          host::Click(pins[1]->gameObject());
          break;
        case Do::CollectFirst:
          manager->ProgressModule().DailyBonusRewards()[0]->SetState(DailyRewardState::Collected);
          break;
        case Do::Frames:
          fx.Step(static_cast<int>(step.amount));
          break;
        case Do::Seconds:
          fx.ui.fx.Run(step.amount);
          break;
        case Do::Shown:
          EXPECT_TRUE(bubble.gameObject().activeSelf());
          break;
        case Do::Hidden:
          EXPECT_FALSE(bubble.gameObject().activeSelf());
          break;
      }
    }
    EXPECT_EQ(bubble.gameObject().activeSelf(), c.bubbleShown);
    if (c.overPin >= 0) {
      const host::Vector3 pin = pins[static_cast<size_t>(c.overPin)]->gameObject().transform().position();
      const host::Vector3 at = bubble.gameObject().transform().position();
      EXPECT_FLOAT_EQ(at.x, pin.x + DailyBonusPopupMilestoneRewardView::XAxisOffset);
      EXPECT_FLOAT_EQ(at.y, pin.y + DailyBonusPopupMilestoneRewardView::YAxisOffset);
      EXPECT_EQ(Shown(bubble._headerText), c.header);
      const app::Reward& shown =
          *manager->ProgressModule().DailyBonusRewards()[static_cast<size_t>(c.overPin)]->Reward();
      // The bubble shows one item for each part of the milestone's reward, with none left over
      // from the pin shown before.
      EXPECT_EQ(static_cast<int>(bubble.Items().size()), shown.RewardCount());
    }
  }
  EXPECT_EQ(Logs().Count(host::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace fernwake::views
