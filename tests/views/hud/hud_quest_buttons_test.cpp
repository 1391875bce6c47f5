/*
 * Tests the HUD's strip of daily quest buttons and the pulse and badge for ongoing quests, with
 * quest doubles in place of the real ones. A test instantiates the strip, fills the doubles, calls
 * Initialize, then changes the doubles or raises their events and reads the strip's own members
 * back. Values set before Initialize test the first display, and values set afterwards test the
 * reaction to a change. The daily buttons come from an object pool, so the tests count parked
 * buttons as well as shown ones.
 */
#include "views/hud/hud_quest_buttons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/feature_popup_requests.h"
#include "host/scenes/template.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/hud/hud_fakes.h"

namespace fernwake::views {
namespace {

using testing::FakeQuest;
using ui::QuestState;

class HUDQuestButtonsTest : public testing::EconomyPopupTest {
 protected:
  // The strip as its template builds it, each daily button with an icon double.
  HUDQuestButtons& Strip() {
    auto& strip = host::Instantiate(HUDQuestButtons::Template(), &fx.ui.canvasObject);
    return strip;
  }
  // A button with no quest, or with one that is not a FakeQuest, yields "?", so a wrong binding
  // shows up as a readable mismatch instead of a null dereference.
  std::vector<std::string> ButtonQuests(const HUDQuestButtons& strip) const {
    std::vector<std::string> names;
    for (const auto& button : strip.DailyButtons()) {
      auto* quest = dynamic_cast<const FakeQuest*>(button->Quest());
      names.push_back(quest != nullptr ? quest->Name : "?");
    }
    return names;
  }
  bool Pulsing(const HUDQuestButtons& strip) const { return strip._ongoingQuestsButtonTweener->IsPlaying(); }

  testing::FakeQuests quests;
  FakeQuest a{"a"}, b{"b"}, c{"c"}, d{"d"}, e{"e"};
};

TEST_F(HUDQuestButtonsTest, AtMostThreeDailyButtonsFromThePoolForTheFirstQuests) {
  auto& strip = Strip();
  quests.Daily.Quests = {&a, &b, &c, &d, &e};
  strip.Initialize(fx.Manager(), quests);
  EXPECT_EQ(ButtonQuests(strip), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(strip._dailyQuestButtonParent->ChildCount(), 3u);

  // A renewed list rebuilds the buttons from the pool: no button is made or lost.
  quests.Daily.Quests = {&e, nullptr, &d};
  // The strip learns of the new list through this event, so the list has to be in place first. The
  // null entry takes up no button: the result is "e", "d" and not "e", "?", "d".
  quests.Daily.DailyQuestsChangedEvent.Raise();
  EXPECT_EQ(ButtonQuests(strip), (std::vector<std::string>{"e", "d"}));
  // Three buttons were made for the first list and two are in use now, which leaves 3 - 2 = 1 in
  // the pool.
  EXPECT_EQ(strip._dailyQuestButtonObjectPool->AvailableCount(), 1u);
  EXPECT_EQ(strip._dailyQuestButtonParent->ChildCount(), 2u);

  quests.Daily.Quests = {};
  quests.Daily.DailyQuestsChangedEvent.Raise();
  EXPECT_TRUE(strip.DailyButtons().empty());
  EXPECT_EQ(strip._dailyQuestButtonObjectPool->AvailableCount(), 3u);
  // A parked button no longer follows its quest.
  a.SetState(QuestState::Achieved);
}

TEST_F(HUDQuestButtonsTest, ADailyButtonFollowsItsQuestsStateAndProgress) {
  auto& strip = Strip();
  // Set before Initialize, so the first two checks cover what the button shows on binding, before
  // any change is announced.
  a.StateNow = QuestState::Achieved;
  quests.Daily.Quests = {&a};
  strip.Initialize(fx.Manager(), quests);
  DailyQuestButton& button = *strip.DailyButtons().front();
  EXPECT_TRUE(button._achievedRoot->activeSelf());
  EXPECT_FALSE(button._collectedRoot->activeSelf());

  a.SetState(QuestState::Completed);
  EXPECT_FALSE(button._achievedRoot->activeSelf());
  EXPECT_TRUE(button._collectedRoot->activeSelf());
  a.SetProgress(0.5f);
  EXPECT_FLOAT_EQ(button._progressBar->fillAmount(), 0.5f);

  // A tap opens the quest popup.
  button.OnClicked();
  EXPECT_TRUE(fx.Manager().IsPopupRequested<app::QuestPopupRequest>());
}

TEST_F(HUDQuestButtonsTest, ThePulseStartsOnlyAtInitializeAndStopsForTheQuestPopup) {
  struct Case {
    const char* what;
    bool flag;
    int32_t achievedAtStart;
    bool pulsingAtStart;
  };
  const Case cases[] = {
      {"achieved quests at start", true, 2, true},
      {"none at start", true, 0, false},
      {"balance flag off", false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& strip = Strip();
    testing::FakeQuests q;
    q.Ongoing.Pulse = c.flag;
    q.Ongoing.Achieved = c.achievedAtStart;
    strip.Initialize(fx.Manager(), q);
    EXPECT_EQ(Pulsing(strip), c.pulsingAtStart);
    EXPECT_EQ(strip._badgeView->gameObject().activeSelf(), c.achievedAtStart > 0);

    // More achieved quests later do not start it.
    q.Ongoing.SetAchieved(c.achievedAtStart + 1);
    // In the row that starts with 0 the count is now 1: the badge appears although the pulse stays
    // off.
    EXPECT_EQ(Pulsing(strip), c.pulsingAtStart);
    EXPECT_TRUE(strip._badgeView->gameObject().activeSelf());

    // Opening the quest popup, by any means, stops it for good.
    fx.Manager().FirePopupOpenedEvent(std::make_shared<app::QuestPopupRequest>());
    EXPECT_FALSE(Pulsing(strip));
    q.Ongoing.SetAchieved(c.achievedAtStart + 2);
    EXPECT_FALSE(Pulsing(strip));
    // The strip is destroyed and a frame is run while this case's quests still exist, and the next
    // row begins with a strip of its own.
    host::Destroy(strip.gameObject());
    fx.Step();
  }
}

TEST_F(HUDQuestButtonsTest, NoAchievedQuestLeftStopsThePulse) {
  auto& strip = Strip();
  quests.Ongoing.Achieved = 1;
  strip.Initialize(fx.Manager(), quests);
  // Without a running pulse the check after SetAchieved(0) would pass without proving anything. No
  // popup is opened here, so the count reaching zero is what stops it.
  ASSERT_TRUE(Pulsing(strip));
  quests.Ongoing.SetAchieved(0);
  EXPECT_FALSE(Pulsing(strip));
  EXPECT_FALSE(strip._badgeView->gameObject().activeSelf());
}

}  // namespace
}  // namespace fernwake::views
