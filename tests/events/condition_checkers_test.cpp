/*
 * Puts concrete condition checkers behind a gate and asserts when the gate opens, how often its
 * action runs and which subscriptions are left. Many tests share the fixture's collection: Gate
 * adds a checker and tries once, the test changes the watched source, and the checker's report
 * runs the action, which tries again. Where a met checker has to go on watching, the test builds a
 * local collection whose action only counts. Sources declared inside a test die before the
 * fixture's collection, so such tests dispose it by hand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/popups/reward_popup_requests.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "economy/state/game_state_fixture.h"
#include "economy/tracked/tracked_property.h"
#include "events/condition_test_support.h"
#include "events/conditions/condition_checkers.h"
#include "events/conditions/condition_collection.h"
#include "support/tutorial_managers.h"

namespace fernwake::events {
namespace {

using foundation::TutorialType;

// One gate over one checker; counts how often the gate's action ran.
class CheckerTest : public economy::testing::GameStateTest {
 protected:
  CheckerTest() { tutorials.SetTutorialManager(&tutorialManager); }
  ~CheckerTest() override {
    // The checkers unsubscribe while the intermediary still has its manager, and only then is the
    // manager detached. Tests that disposed the collection themselves reach this as a second
    // Dispose.
    conditions.Dispose();
    tutorials.SetTutorialManager(nullptr);
  }

  // Adds the checker and tries the gate once.
  void Gate(const ConditionUtilityConstructor& constructor) {
    conditions.AddCondition(constructor);
    // The result is dropped because it can be false on the very call that opens the gate: a
    // checker met at once reports from inside this call, and it is the action's nested try that
    // passes. Tests read Met() instead.
    conditions.TryPassConditions();
  }
  bool Met() const { return conditions.GetConditionsPassed(); }

  fernwake::testing::SettableTutorials tutorialManager{false};
  app::TutorialIntermediary tutorials{persistence::StorageDictionary()};
  int actions = 0;
  // Last, so it goes first: its checkers unsubscribe from the sources above.
  ConditionCollection conditions{[this] {
    ++actions;
    // The retry finds the reporting checker met and disables it. Without it the checker would stay
    // enabled and report later changes too.
    conditions.TryPassConditions();
  }};
};

TEST_F(CheckerTest, PlayerLevelWaitsForTheLevelUpAndCountsAsMetAfterAReset) {
  auto state = Build();
  Gate(MakeCondition<PlayerLevelConditionChecker>(2, *state));
  EXPECT_FALSE(Met());
  EXPECT_EQ(actions, 0);
  // 100 XP is enough for level 2, so the level-up itself makes the checker report and the action
  // runs once.
  state->EarnCurrencies(app::Currency::XPCurrency(100), foundation::CurrenciesEarnedReason::Quest);
  EXPECT_TRUE(Met());
  EXPECT_EQ(actions, 1);
  conditions.Reset();
  // Reset keeps the met answer, so this try passes without enabling the checker again or running
  // the action.
  EXPECT_TRUE(conditions.TryPassConditions());
  EXPECT_FALSE(conditions.GetConditions()[0]->Enabled());
  state->EarnCurrencies(app::Currency::XPCurrency(200), foundation::CurrenciesEarnedReason::Quest);
  EXPECT_EQ(actions, 1);  // no longer watching
  conditions.Dispose();  // before the test's own sources go
}

TEST_F(CheckerTest, PlayerLevelAlreadyReachedIsMetAtEnable) {
  auto state = Build();
  // A fresh state already has level 1, so the report comes from inside the first try and no
  // level-up is needed.
  Gate(MakeCondition<PlayerLevelConditionChecker>(1, *state));
  EXPECT_TRUE(Met());
  EXPECT_EQ(actions, 1);
  conditions.Dispose();  // before the test's own sources go
}

TEST_F(CheckerTest, NoActiveTutorialWatchesBothWays) {
  // A gate whose action does not retry keeps its met checker enabled, watching for the way back.
  tutorialManager.initial = true;
  int runs = 0;
  ConditionCollection gate([&] { ++runs; });
  gate.AddCondition(MakeCondition<NoActiveTutorialConditionChecker>(tutorials));
  // False although the checker is met: its report ran the action, but that action does not retry,
  // so nothing passed the gate.
  EXPECT_FALSE(gate.TryPassConditions());
  ConditionUtilityBase& checker = *gate.GetConditions()[0];
  EXPECT_TRUE(checker.ConditionsMet());
  EXPECT_EQ(runs, 1);

  tutorialManager.active = TutorialType::FeedFirstAnimal;
  // The active tutorial is set before the event is raised, so a handler that reads the manager
  // sees the new value. Turning unmet is a report as well, which takes runs from 1 to 2.
  tutorialManager.started.Raise(TutorialType::FeedFirstAnimal);
  EXPECT_FALSE(checker.ConditionsMet());
  EXPECT_EQ(runs, 2);
  tutorialManager.started.Raise(TutorialType::FeedFirstAnimal);  // no longer subscribed
  EXPECT_EQ(runs, 2);
  tutorialManager.active = TutorialType::None;
  tutorialManager.noNew.Raise();
  EXPECT_TRUE(checker.ConditionsMet());
  EXPECT_EQ(runs, 3);
  // Once met, the checker holds a single subscription, to the next tutorial start; the one it used
  // while waiting is gone.
  EXPECT_EQ(tutorials.NoNewTutorialStartedEvent.Count(), 0u);
  EXPECT_EQ(tutorials.TutorialStartedEvent.Count(), 1u);
}

TEST_F(CheckerTest, NoActiveTutorialWaitsForTheInitialTutorial) {
  Gate(MakeCondition<NoActiveTutorialConditionChecker>(tutorials));
  EXPECT_FALSE(Met());
  tutorialManager.noNew.Raise();  // still not finished: nothing to report
  EXPECT_EQ(actions, 0);
  // Setting the field raises nothing, so the gate opens only with the raise that follows.
  tutorialManager.initial = true;
  tutorialManager.noNew.Raise();
  EXPECT_TRUE(Met());
  EXPECT_EQ(actions, 1);
}

TEST_F(CheckerTest, InitialTutorialFinishedListensOnlyWhenAsked) {
  for (const bool follow : {true, false}) {
    SCOPED_TRACE(follow);
    // The previous round left this true, which would meet the condition before the event.
    tutorialManager.initial = false;
    int runs = 0;
    ConditionCollection gate([&] { ++runs; });
    gate.AddCondition(MakeCondition<InitialTutorialFinishedConditionChecker>(tutorials, follow));
    EXPECT_FALSE(gate.TryPassConditions());
    tutorialManager.initial = true;
    tutorialManager.finished.Raise(TutorialType::Outro);
    EXPECT_EQ(runs, follow ? 1 : 0);
    EXPECT_EQ(gate.GetConditionsPassed(), follow);
    // With follow false the right side is already true, so either result is accepted; only the
    // round with follow true checks that the gate passes.
    EXPECT_TRUE(gate.TryPassConditions() || !follow);
  }
}

TEST_F(CheckerTest, EventStateFollowsTheEventBothWays) {
  testing::StateOnlyEvent event;
  Gate(MakeCondition<EventStateConditionChecker>(event, [](EventState s) { return s == EventState::Expired; }));
  EXPECT_FALSE(Met());
  event.Set(EventState::Expired);
  EXPECT_TRUE(Met());
  EXPECT_EQ(actions, 1);
  event.Set(EventState::Ended);  // disabled once met: no report
  EXPECT_EQ(actions, 1);
  conditions.Dispose();  // before the test's own sources go
}

TEST_F(CheckerTest, PopupClosedWatchesBothWays) {
  using Request = app::GetMoreCurrencyIAPPopupRequest;
  // The popup manager may have subscribers of its own, so the end of the test compares against
  // this count and not against zero.
  const size_t watchers = popups.PopupOpenedEvent.Count() + popups.PopupClosedEvent.Count();
  int runs = 0;
  ConditionCollection gate([&] { ++runs; });
  gate.AddCondition(MakeCondition<PopupClosedConditionChecker<Request>>(popups));
  EXPECT_FALSE(gate.TryPassConditions());
  ConditionUtilityBase& checker = *gate.GetConditions()[0];
  EXPECT_TRUE(checker.ConditionsMet());
  EXPECT_EQ(runs, 1);

  auto request = std::make_shared<Request>(app::Currencies{{"Cash", 5}}, nullptr);
  // The request is registered before the opened event fires, and below it is removed before the
  // closed event fires, so the checker is told only after the change has happened.
  popups.RequestSinglePopup(request);
  popups.FirePopupOpenedEvent(request);
  EXPECT_FALSE(checker.ConditionsMet());
  EXPECT_EQ(runs, 2);
  popups.RemovePopupRequest(request, true);
  popups.FirePopupClosedEvent(request, true);
  EXPECT_TRUE(checker.ConditionsMet());
  EXPECT_EQ(runs, 3);
  gate.Dispose();
  EXPECT_EQ(popups.PopupOpenedEvent.Count() + popups.PopupClosedEvent.Count(), watchers);
}

TEST_F(CheckerTest, RequestableAssetAsksForTheDownloadOnceAndWaitsForIt) {
  testing::FakeRequestableAsset asset("R-7");
  Gate(MakeCondition<RequestableAssetDownloadedConditionChecker>(asset));
  // Enabling the checker asks for the missing download; trying the gate again is not needed for
  // that.
  EXPECT_EQ(asset.downloadsAsked, 1);
  EXPECT_FALSE(Met());
  asset.Complete();
  EXPECT_TRUE(Met());
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(asset.AssetDownloadedEvent.Count(), 0u);
  conditions.Dispose();  // before the test's own sources go
}

TEST_F(CheckerTest, TrackedCheckersWatchTheirValueUntilMet) {
  economy::TrackedProperty<bool> flag(false);
  Gate(MakeCondition<TrackedBoolPropertyConditionChecker>(flag, true));
  flag.UpdateValue(false);
  EXPECT_EQ(actions, 0);
  flag.UpdateValue(true);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(Met());
  EXPECT_EQ(flag.ValueChangedEvent.Count(), 0u);
  conditions.Dispose();  // before the test's own sources go
}

TEST_F(CheckerTest, NoIAPsAndSessionsReadTheStatistics) {
  Gate(MakeCondition<NoIAPsConsumedConditionChecker>(stats));
  EXPECT_TRUE(Met());
  ConditionCollection sessions([] {});
  sessions.AddCondition(MakeCondition<SessionsPlayedConditionChecker>(stats.NumberOfTimesPlayed().Value() + 1, stats));
  EXPECT_FALSE(sessions.TryPassConditions());
  // This threshold equals the current count, so the checker would be met if asked. It still reads
  // unmet because the first one needs one session more and blocks the way.
  sessions.AddCondition(MakeCondition<SessionsPlayedConditionChecker>(stats.NumberOfTimesPlayed().Value(), stats));
  EXPECT_FALSE(sessions.GetConditions()[1]->ConditionsMet());  // not asked while the first waits
}

TEST_F(CheckerTest, DaysPlayedWaitsOnATimerEndingAtFirstPlayPlusTheDays) {
  persistence::StorageDictionary node;
  const foundation::DateTime firstPlay = clock.UtcNow().AddHours(-60);  // 2.5 days ago
  // Stored before the stats are built on the node, so that they start from this first play date.
  node.Set(economy::GameStats::FirstDateTimePlayedKey, firstPlay);
  economy::GameStats played(node, analytics, Records());
  Gate(MakeCondition<DaysPlayedConditionChecker>(3, played, &runner));
  EXPECT_FALSE(Met());
  auto* checker = dynamic_cast<DaysPlayedConditionChecker*>(conditions.GetConditions()[0]);
  ASSERT_NE(checker->Timer(), nullptr);
  EXPECT_EQ(checker->Timer()->EndTime(), firstPlay.AddDays(3));

  // Three days are 72 hours and 60 have passed, which leaves 43200 seconds. This advance stops at
  // 43198, two seconds short; the next 3 seconds reach 43201, past the end.
  clock.Advance(12 * 3600 - 2);
  fx.Step(1);
  EXPECT_EQ(actions, 0);
  clock.Advance(3);
  fx.Step(1);
  EXPECT_TRUE(Met());
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(checker->Timer(), nullptr);
  conditions.Dispose();  // before the test's own sources go
}

TEST_F(CheckerTest, DisablingDaysPlayedCancelsItsTimer) {
  Gate(MakeCondition<DaysPlayedConditionChecker>(3, stats, &runner));
  auto* checker = dynamic_cast<DaysPlayedConditionChecker*>(conditions.GetConditions()[0]);
  ASSERT_NE(checker->Timer(), nullptr);
  // Reset disables the waiting checker but keeps it in the collection, so the pointer can still be
  // used, which it could not after Dispose.
  conditions.Reset();
  EXPECT_EQ(checker->Timer(), nullptr);
}

}  // namespace
}  // namespace fernwake::events
