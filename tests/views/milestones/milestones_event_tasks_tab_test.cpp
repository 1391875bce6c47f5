/*
 * Drives the tasks tab end to end over a test event: Open turns text lines into a tasks module,
 * builds the tab's content under a canvas and shows it. The tests then spend gold, click buttons,
 * buy the pass or let time run, and check that the open views have followed the model. Daily and
 * Ongoing read through the content pointer, so Open has to come first in a test. Tabs that the
 * content asks to switch to collect in one shared vector.
 */
#include "views/milestones/milestones_event_tasks_tab.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/enum_extensions.h"
#include "host/testing/pointer_actions.h"
#include "host/ui/canvas.h"
#include "milestones/tasks/tasks_fixture.h"

namespace fernwake::views {
namespace {

using milestones::MilestonesEventOngoingTask;
using milestones::MilestonesEventTasksModule;
using milestones::testing::DailyTask;
using milestones::testing::Join;
using milestones::testing::OngoingTask;
using milestones::testing::TaskQuest;
using quests::QuestState;
using Tab = MilestonesEventTab;

// The tasks content of the stand-in template over a test event's tasks module, shown as the popup
// shows it.
class MilestonesEventTasksTabTest : public milestones::testing::TasksTest {
 protected:
  // Teardown goes from the inside out: the content is hidden, then released, and its tree is
  // destroyed after that, because content points into the tree under root. The null checks cover a
  // test that ends before Open has set the pointers. The last step gives the host a frame after
  // the destroy request.
  ~MilestonesEventTasksTabTest() override {
    if (content) {
      content->Hide();
      content->Release();
    }
    if (root) host::Destroy(*root);
    fx.Step();
  }
  // Call it once per test. A second call would overwrite root and content, and the destructor
  // would then clean up the later tree alone. A further opening goes through Setup and Show on the
  // same content, as the pool test does.
  MilestonesEventPopupTasksContentView& Open(const std::vector<std::string>& lines) {
    module = &Build(lines);
    root = &host::GameObject::Create("Popup");
    root->Add<host::Canvas>();
    host::RectTransform::Ensure(*root).SetSizeDelta({1080, 1920});
    content = &BuildMilestonesEventTasksContent(*root);
    content->Initialize(&popups);
    // The callback captures the fixture and the visuals go in by address, so both must live as
    // long as the content uses them; the destructor's Release runs before the members are
    // destroyed.
    content->Setup(event.get(), module, &visuals, [this](Tab tab) { switched.push_back(tab); });
    content->Show(false);
    return *content;
  }
  MilestonesEventPopupTasksContentDailyTasksContainerView& Daily() { return *content->_dailyContainer; }
  MilestonesEventPopupTasksContentOngoingTasksContainerView& Ongoing() { return *content->_ongoingContainer; }
  // Visibility is judged through the parents: an object whose own flag is on still counts as
  // hidden under an inactive panel. A null reference counts as hidden too.
  static bool Shown(const host::Ref<host::GameObject>& object) { return object && object->activeInHierarchy(); }
  template <class C>
  static bool Shown(const host::Ref<C>& component) {
    return component && component->gameObject().activeInHierarchy();
  }
  // A missing label reads as an empty string, so a text comparison fails with a message instead of
  // dereferencing null.
  static std::string Text(const host::Ref<ui::VRNText>& text) { return text ? text->text() : std::string(); }

  MilestonesEventTasksVisuals visuals;
  // Not owned here: Open takes the address of what Build returns, and before that the pointer is
  // null.
  MilestonesEventTasksModule* module = nullptr;
  host::GameObject* root = nullptr;
  MilestonesEventPopupTasksContentView* content = nullptr;
  std::vector<Tab> switched;
};

TEST_F(MilestonesEventTasksTabTest, TheRowsShowTheTasksInOrderAndTheOngoingEntrancesFollowTheDailyOnes) {
  // Five quests for three daily and two ongoing tasks, enough for each task to hold one of its
  // own. In a TaskQuest line the first number is the target amount and the second the reward, so
  // "a" asks for 3 and pays 40. The number of an ongoing task is its cooldown in minutes.
  Open(Join({DailyTask("d1", "Easy"), DailyTask("d2", "Easy"), DailyTask("d3", "Easy"), OngoingTask("o1", "Easy", 30),
             OngoingTask("o2", "Easy", 30), TaskQuest("a", "SpendGold", "Easy", 3, 40),
             TaskQuest("b", "FeedAnimals", "Easy", 5, 25), TaskQuest("c", "CollectProfit", "Easy", 2, 10),
             TaskQuest("d", "PlaySessions", "Easy", 4, 15), TaskQuest("e", "Speedup", "Easy", 6, 30)}));
  ASSERT_EQ(Daily().Items().size(), 3u);
  ASSERT_EQ(Ongoing().Items().size(), 2u);
  // Addresses are compared, so a row has to show the very task at its index, not one with equal
  // data.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(Daily().Items()[i]->Task(), module->DailyTasks().Tasks()[i].get()) << i;
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(Ongoing().Items()[i]->Task(), module->OngoingTasks().Tasks()[i].get()) << i;
  EXPECT_EQ(content->ShowsCompleted(), false);
  EXPECT_TRUE(Shown(content->_activeContent));
  EXPECT_FALSE(Shown(content->_completedContent));

  // Each entrance waits a frame, then its index times the offset: the first ongoing item is the
  // fourth of the tab.
  auto& firstOngoing = *Ongoing().Items()[0];
  const float offset = firstOngoing._tweenOffset;
  EXPECT_TRUE(firstOngoing.WaitsAFrame());
  // The three daily items take places 0 to 2 and the ongoing ones 3 and 4, which gives delays of 3
  // and 4 offsets here. The fallback of -1 makes an item with no pending entrance fail, even where
  // the expected delay is 0.
  EXPECT_NEAR(firstOngoing.PendingShowDelay().value_or(-1), 3 * offset, 1e-5f);
  EXPECT_NEAR(Daily().Items()[0]->PendingShowDelay().value_or(-1), 0.0f, 1e-5f);
  EXPECT_NEAR(Daily().Items()[2]->PendingShowDelay().value_or(-1), 2 * offset, 1e-5f);
  EXPECT_NEAR(Ongoing().Items()[1]->PendingShowDelay().value_or(-1), 4 * offset, 1e-5f);

  // Each item shows its own quest's progress and reward.
  for (const auto& item : Daily().Items()) {
    const milestones::MilestonesEventTaskQuest* quest = item->Task()->Quest();
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(item->ShownQuest(), quest);
    // The expected texts come from the item's own quest, so the check holds whichever quest a task
    // was given. Nothing has been done yet, hence the leading 0.
    EXPECT_EQ(Text(item->_progressLabel), "0/" + std::to_string(quest->TargetAmount()));
    EXPECT_EQ(Text(item->_rewardView->_valueLabel), std::to_string(quest->Reward()->Currency().Value()));
    EXPECT_FALSE(Shown(item->_collectButton));
  }
  // The tutorials' areas.
  EXPECT_EQ(content->DailyTasksMaskTransform(), Daily().MaskTransform());
  EXPECT_EQ(content->OngoingTasksMaskTransform(), Ongoing().MaskTransform());
  EXPECT_EQ(content->OngoingTasksDiscardButtonMaskTransform(), Ongoing().Items()[0]->DiscardButtonMaskTransform());
  // Without this check the comparison above would also pass with null on both sides.
  EXPECT_NE(content->OngoingTasksDiscardButtonMaskTransform(), nullptr);
}

TEST_F(MilestonesEventTasksTabTest, UnlockingTheLastMilestoneWhileTheTabIsOpenSwapsInTheCompletedPanel) {
  Open(Join({DailyTask("d1", "Easy"), OngoingTask("o1", "Easy", 30), TaskQuest("a", "SpendGold", "Easy", 3, 40),
             TaskQuest("b", "FeedAnimals", "Easy")}));
  ASSERT_EQ(content->ShowsCompleted(), false);
  auto& completed = *content->_completedContainer;
  // Points that reach the last milestone take the tasks' quests back, and the tab follows that
  // change: the rows give way to the panel, which offers the pass while it is not bought.
  SetPoints(300);
  ASSERT_TRUE(event->LastMilestoneUnlocked());
  EXPECT_EQ(content->ShowsCompleted(), true);
  EXPECT_FALSE(Shown(content->_activeContent));
  EXPECT_TRUE(Shown(content->_completedContent));
  EXPECT_TRUE(Shown(completed._goldPassMessage));
  // Without content the points' plural name stands in.
  const std::string plural =
      foundation::EnumExtensions::ToLocalization(foundation::CurrencyType::ZovUzidEventPoint, true)->Translate();
  // Searching for an empty string succeeds at position 0 in any text, so the next check would
  // prove nothing with an empty plural.
  ASSERT_FALSE(plural.empty());
  EXPECT_NE(Text(completed._completedEnoughText).find(plural), std::string::npos) << Text(completed._completedEnoughText);
  // The hidden rows follow their tasks no longer: a later change of a task leaves them as they are.
  auto& daily = *Daily().Items()[0];
  EXPECT_FALSE(daily.PendingShowDelay().has_value());
  // The purchase reaches the panel while it is open and without a frame in between: the offer
  // goes, and the panel itself stays.
  event->SetGoldPassPurchased();
  EXPECT_FALSE(Shown(completed._goldPassMessage));
  EXPECT_EQ(content->ShowsCompleted(), true);
}

TEST_F(MilestonesEventTasksTabTest, ADailyQuestReachedIsCollectedOnceThenShowsItsCheckmark) {
  Open(Join({DailyTask("d1", "Easy"), TaskQuest("a", "SpendGold", "Easy", 3, 40)}));
  auto& item = *Daily().Items()[0];
  // The target is 3, so 2 gold gives "2/3" and a fill of two thirds, with the frame still open to
  // taps. One more reaches the target, and the collect button takes the place of the bar.
  SpendGold(2);
  EXPECT_EQ(Text(item._progressLabel), "2/3");
  EXPECT_NEAR(item._progressBarMask->fillAmount(), 2.0f / 3.0f, 1e-4f);
  EXPECT_TRUE(item._frameButton->interactable());
  SpendGold(1);
  ASSERT_EQ(item.ShownQuest()->State(), QuestState::Achieved);
  EXPECT_TRUE(Shown(item._collectButton));
  EXPECT_FALSE(Shown(item._progressBarObject));
  EXPECT_FALSE(item._frameButton->interactable());

  host::Click(item._collectButton->gameObject());
  // The first click has already collected and hidden the button. The repeated one must not pay
  // again: the balance stays at 40 and does not become 80.
  host::Click(item._collectButton->gameObject());
  EXPECT_EQ(Owned(milestones::testing::Points), 40);
  EXPECT_EQ(item.ShownQuest()->State(), QuestState::Completed);
  EXPECT_TRUE(Shown(item._checkmarkIcon));
  EXPECT_FALSE(Shown(item._collectButton));
  EXPECT_TRUE(Shown(item._progressBarObject));
}

TEST_F(MilestonesEventTasksTabTest, ATapOnADailyTaskInProgressOpensItsTooltipAtTheItem) {
  Open(Join({DailyTask("d1", "Easy"), TaskQuest("a", "SpendGold", "Easy", 3, 40)}));
  auto& item = *Daily().Items()[0];
  auto& tooltip = *Daily()._tooltip;
  // The first item's entrance waits one frame and then has no further delay, so two frames take it
  // past that wait before the tap.
  fx.Step(2);
  host::Click(item._frameButton->gameObject());
  fx.Step(3);
  EXPECT_TRUE(tooltip.gameObject().activeSelf());
  EXPECT_EQ(tooltip.CurrentTarget(), item._tooltipAnchor.get());
  EXPECT_EQ(Text(tooltip._descriptionText), item.ShownQuest()->Description()->Translate());
  // These quests have no "go to" actions.
  EXPECT_FALSE(tooltip._startButton->activeSelf());
  // Hiding the tab closes it.
  content->Hide();
  fx.Step(3);
  EXPECT_FALSE(tooltip.gameObject().activeSelf());
}

TEST_F(MilestonesEventTasksTabTest, ADiscardGivesTheItemItsNewQuestOrItsCooldownAndTheLastDiscardShowsTheResetTimer) {
  Open(Join({OngoingTask("o1", "Easy", 30), TaskQuest("a", "SpendGold", "Easy", 3, 40),
             TaskQuest("b", "FeedAnimals", "Easy", 5, 25)}));
  auto& item = *Ongoing().Items()[0];
  auto& task = *module->OngoingTasks().Tasks()[0];
  EXPECT_TRUE(Shown(Ongoing()._goldPassBanner));
  // The count is discards left over the allowance. Through this test it goes 3/3, 2/3, 1/3, is
  // hidden after the third discard, and returns as 3/3 after the reset.
  EXPECT_EQ(Text(item._discardCountText), "3/3");
  EXPECT_TRUE(Shown(item._activeContent));

  // Without the premium currency a discard starts the cooldown: its timer and the video button.
  host::Click(item._discardButton->gameObject());
  // Checked first so that the timer comparison below can't pass by matching null with null.
  ASSERT_NE(task.CooldownProcess(), nullptr);
  EXPECT_FALSE(Shown(item._activeContent));
  EXPECT_TRUE(Shown(item._cooldownContent));
  EXPECT_EQ(item._cooldownTimer->RoutineAction(), task.CooldownProcess());
  EXPECT_TRUE(Shown(item._watchVideoButton));
  EXPECT_EQ(Text(item._discardCountText), "2/3");
  // The skip button offers the gold pass.
  host::Click(item._skipButton->gameObject());
  // Before the pass is bought, skip asks for no tab change; with the pass the same button leads to
  // the rewards tab.
  EXPECT_TRUE(switched.empty());

  // The cooldown's end brings a quest in at once: icon, title, progress and reward.
  Pass(30 * 60 + 1);
  ASSERT_NE(task.Quest(), nullptr);
  EXPECT_EQ(item.ShownQuest(), task.Quest());
  EXPECT_TRUE(Shown(item._activeContent));
  EXPECT_FALSE(Shown(item._watchVideoButton));
  EXPECT_EQ(Text(item._titleText), task.Quest()->Description()->Translate());
  EXPECT_EQ(Text(item._progressLabel), "0/" + std::to_string(task.Quest()->TargetAmount()));
  EXPECT_EQ(Text(item._rewardView->_valueLabel), std::to_string(task.Quest()->Reward()->Currency().Value()));

  // Held, the premium currency replaces a discarded quest at once; the last discard of the day
  // hides the count and counts down to midnight, when the allowance comes back.
  EarnPremium();
  host::Click(item._discardButton->gameObject());
  fx.Step();
  EXPECT_EQ(Text(item._discardCountText), "1/3");
  host::Click(item._discardButton->gameObject());
  // The last discard still swaps the quest, because the allowance is checked before a discard and
  // the premium currency spares the item its cooldown.
  EXPECT_EQ(item.ShownQuest(), task.Quest());
  EXPECT_FALSE(module->OngoingTasks().CanDiscardTask());
  EXPECT_FALSE(Shown(item._discardCountText));
  EXPECT_FALSE(item._discardButton->interactable());
  EXPECT_TRUE(Shown(item._discardResetTimer));
  EXPECT_EQ(item._discardResetTimer->RoutineAction(), module->OngoingTasks().ResetProcess());
  // The remaining time is read from the running process, so the test works from whatever time of
  // day its clock shows.
  const double toMidnight = module->OngoingTasks().ResetProcess()->RemainingTimeSeconds();
  Pass(toMidnight + 1);
  EXPECT_TRUE(Shown(item._discardCountText));
  EXPECT_EQ(Text(item._discardCountText), "3/3");
  EXPECT_FALSE(Shown(item._discardResetTimer));
  EXPECT_TRUE(item._discardButton->interactable());
}

TEST_F(MilestonesEventTasksTabTest, WithTheGoldPassTheCooldownOffersNoVideoAndSkipLeadsToTheRewardsTab) {
  Open(Join({OngoingTask("o1", "Easy", 30), TaskQuest("a", "SpendGold", "Easy", 3, 40)}));
  auto& item = *Ongoing().Items()[0];
  // Bought after Open, so the banner's going shows that the open tab follows the purchase.
  event->SetGoldPassPurchased();
  EXPECT_FALSE(Shown(Ongoing()._goldPassBanner));
  host::Click(item._discardButton->gameObject());
  ASSERT_NE(module->OngoingTasks().Tasks()[0]->CooldownProcess(), nullptr);
  EXPECT_TRUE(Shown(item._cooldownContent));
  EXPECT_FALSE(Shown(item._watchVideoButton));
  host::Click(item._skipButton->gameObject());
  // Comparing the whole vector also proves that one tap asks for one switch.
  EXPECT_EQ(switched, std::vector<Tab>{Tab::Rewards});
}

TEST_F(MilestonesEventTasksTabTest, ItemsGoBackToTheirPoolsOnReleaseAndComeBackForTheNextOpening) {
  Open(Join({DailyTask("d1", "Easy"), DailyTask("d2", "Easy"), OngoingTask("o1", "Easy", 30),
             TaskQuest("a", "SpendGold", "Easy"), TaskQuest("b", "FeedAnimals", "Easy"),
             TaskQuest("c", "CollectProfit", "Easy")}));
  // The pool is held by reference across the release: Release empties the container's items into
  // it but leaves the pool itself in place.
  auto& dailyPool = *Daily()._itemPool;
  content->Hide();
  content->Release();
  EXPECT_EQ(dailyPool.AvailableCount(), 2u);
  EXPECT_TRUE(Daily().Items().empty());
  // A task change after the release reaches no parked item.
  SpendGold(3);
  // Setup is enough to open again; Initialize is not repeated after a Release. The empty callback
  // will do because nothing here asks for another tab.
  content->Setup(event.get(), module, &visuals, {});
  content->Show(false);
  // Two parked items for two daily tasks: a count of 0 shows that both were taken out again.
  EXPECT_EQ(dailyPool.AvailableCount(), 0u);
  ASSERT_EQ(Daily().Items().size(), 2u);
  EXPECT_EQ(Daily().Items()[0]->ShownQuest(), module->DailyTasks().Tasks()[0]->Quest());
}

}  // namespace
}  // namespace fernwake::views
