/*
 * Drives a TutorialManager over fake tutorials and checks what begins, ends, is saved and is
 * reported. A test puts flags per type into setups, Make builds the manager and searches at once
 * for a tutorial to begin, and Fake gives access to a type's tutorial for changes mid-test.
 * managerNode holds the saved state and outlives the managers, so a second Make acts like a
 * restart of the app. Its child nodes are keyed by type number: "1" is Introduction, "2"
 * BuildFirstHabitat, "16" BuildHabitatIntroduction and "22" Outro. Take and TutorialCalls hand
 * over what was recorded and empty the record, so a bare call drops earlier entries.
 */
#include "tutorials/tutorial_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/popups/popup_test_support.h"
#include "app/telemetry/telemetry.h"
#include "tutorials/tutorial_fixture.h"

namespace fernwake::tutorials::testing {
namespace {

using Strings = std::vector<std::string>;
using T = TutorialType;

TEST_F(TutorialTest, ANewGameWritesTheCharacterAndStartsTheFirstTutorialThatCanBeginWithTheTriggersOff) {
  setups[T::Introduction].canBegin = true;
  TutorialManager& m = Make({T::Introduction, T::BuildHabitatIntroduction});
  // A missing key would read as the default of -1, so 0 shows that Make really wrote the character
  // into the empty node.
  EXPECT_EQ(managerNode.Get<int32_t>(TutorialManager::TutorialCharacterKey, -1), 0);
  EXPECT_EQ(m.ActiveTutorial(), &Fake(T::Introduction));
  EXPECT_TRUE(TriggersOff());
  EXPECT_EQ(ads.held, (std::set<const void*>{&m}));
  EXPECT_TRUE(intermediary.HasActiveTutorial());
  EXPECT_EQ(intermediary.ActiveTutorialType(), T::Introduction);

  // With nothing to begin the triggers stay on and the search says so once.
  setups[T::Introduction].canBegin = false;
  Make({T::Introduction, T::BuildHabitatIntroduction});
  EXPECT_FALSE(manager->HasActiveTutorial());
  EXPECT_TRUE(TriggersOn());
  manager->TryStartTutorial();
  manager->TryStartTutorial();
  EXPECT_EQ(Take(), (Strings{"none", "none"}));
  EXPECT_EQ(intermediary.ActiveTutorialType(), T::None);

  // A search for one type passes over the others, whatever their priority.
  Fake(T::Introduction).canBegin = true;
  Fake(T::BuildHabitatIntroduction).canBegin = true;
  manager->TryStartTutorial(T::BuildHabitatIntroduction);
  EXPECT_EQ(manager->ActiveTutorial(), &Fake(T::BuildHabitatIntroduction));
}

TEST_F(TutorialTest, ACatalogueWithATypeTwiceOutOfOrderOrNoTutorialIsRefused) {
  // The second row runs from number 2 to number 16 and is refused all the same: the order a
  // catalogue has to follow is not that of the enum values. The check sits in the constructor, so
  // a refused catalogue leaves no manager behind.
  const std::vector<std::vector<T>> refused = {
      {T::Introduction, T::Introduction},
      {T::BuildFirstHabitat, T::BuildHabitatIntroduction},
      {T::None},
  };
  for (const auto& types : refused) {
    EXPECT_THROW(TutorialManager(managerNode, Services(), Fakes(types)), std::logic_error);
  }
}

TEST_F(TutorialTest, ATypeMissingFromTheCatalogueIsNotFinishedAndHoldsItsSequenceBack) {
  managerNode.GetStorageDict("2").Set("IsCompleted", true);
  setups[T::BuildHabitatRoad].canBegin = true;
  TutorialManager& m = Make({T::BuildHabitatIntroduction, T::BuildHabitatRoad});
  EXPECT_FALSE(m.IsTutorialFinished(T::BuildFirstHabitat));
  EXPECT_EQ(m.GetTutorial(T::BuildFirstHabitat), nullptr);
  // Its node is left as it was.
  EXPECT_TRUE(managerNode.GetStorageDict("2").Get<bool>("IsCompleted", false));
  // The fake's own flag is on, so it is the predecessor that holds it back. BuildFirstHabitat has
  // no tutorial here and counts as unfinished although its saved node says completed; leaving a
  // type out of the catalogue therefore blocks what comes after it in its sequence.
  EXPECT_FALSE(Fake(T::BuildHabitatRoad).CanBegin());
  EXPECT_FALSE(m.HasActiveTutorial());
}

TEST_F(TutorialTest, CanBeginNeedsAnIncompleteTutorialAFinishedPredecessorAndNoQueuedDialog) {
  struct Case {
    bool completed, previousFinished, dialogQueued, expected;
  };
  // Only the first row meets all three conditions. The next three break one each, so that each
  // condition is seen to matter alone, and the last breaks all of them.
  const Case cases[] = {
      {false, true, false, true},  {true, true, false, false},  {false, false, false, false},
      {false, true, true, false},  {true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.completed << c.previousFinished << c.dialogQueued);
    managerNode = StorageDictionary{};
    managerNode.GetStorageDict("16").Set("IsCompleted", c.previousFinished);
    managerNode.GetStorageDict("2").Set("IsCompleted", c.completed);
    Make({T::BuildHabitatIntroduction, T::BuildFirstHabitat});
    // Set after Make, whose own search therefore finds nothing to begin; CanBegin is then asked
    // directly.
    Fake(T::BuildFirstHabitat).canBegin = true;
    if (c.dialogQueued) QueueDialog();
    EXPECT_EQ(Fake(T::BuildFirstHabitat).CanBegin(), c.expected);
    // The dialog is played to its end because the rows share dialogManager, and one left in the
    // queue would block the rows that follow.
    if (c.dialogQueued) dialogManager.ActiveDialog()->TryNextDialogLine();
    EXPECT_FALSE(dialogManager.HasDialogScheduled());
  }
}

TEST_F(TutorialTest, AFinishRaisesStoppedThenTheNextStartedThenFinishedAndCountsIt) {
  setups[T::BuildHabitatIntroduction].canBegin = true;
  setups[T::BuildFirstHabitat].canBegin = true;
  TutorialManager& m = Make({T::BuildHabitatIntroduction, T::BuildFirstHabitat, T::BuildHabitatRoad});
  Take();
  TutorialCalls();
  Fake(T::BuildHabitatIntroduction).Finish();
  // The successor starts before the finished event goes out. A listener of that event who asks for
  // the active tutorial gets BuildFirstHabitat, not the one that has just ended.
  EXPECT_EQ(Take(), (Strings{"stopped BuildHabitatIntroduction", "started BuildFirstHabitat",
                             "finished BuildHabitatIntroduction"}));
  EXPECT_EQ(m.ActiveTutorial(), &Fake(T::BuildFirstHabitat));
  EXPECT_TRUE(Node(T::BuildHabitatIntroduction).Get<bool>("IsCompleted", false));
  // The statistics come in another order than the events: the finish is counted before the next
  // start. The third argument is the place in the sequence counted from 0, so it is 0 for
  // BuildHabitatIntroduction and 1 for BuildFirstHabitat.
  EXPECT_EQ(TutorialCalls(), (Strings{"Analytics.TutorialFinished(BuildHabitatIntroduction, BuildFirstHabitatSequence, "
                                      "0, 1, 1)",
                                      "Analytics.TutorialStarted(BuildFirstHabitat, BuildFirstHabitatSequence, 1, 1, 2)"}));
  // The last of a sequence: the run ends, nothing follows, the triggers come back.
  Fake(T::BuildFirstHabitat).Finish();
  EXPECT_EQ(Take(), (Strings{"stopped BuildFirstHabitat", "none", "finished BuildFirstHabitat"}));
  EXPECT_TRUE(TriggersOn());
  EXPECT_TRUE(ads.held.empty());
  EXPECT_EQ(ads.pushes, 2);
}

TEST_F(TutorialTest, AStopLeavesTheTutorialIncompleteAndItsNextBeginCountsAsARestart) {
  setups[T::Introduction].canBegin = true;
  Make({T::Introduction});
  FakeTutorial& intro = Fake(T::Introduction);
  EXPECT_TRUE(Node(T::Introduction).Get<bool>("HasSentBeginEvent", false));
  // Switched off before the stop, since a search following the stop could begin the tutorial again
  // at once and mix a restart into the calls checked next.
  intro.canBegin = false;
  TutorialCalls();
  intro.DoStop();
  EXPECT_FALSE(intro.IsCompleted());
  EXPECT_EQ(TutorialCalls(), (Strings{"Analytics.TutorialStopped(Introduction, IntroductionSequence, 0, 1, 1)"}));
  intro.canBegin = true;
  manager->TryStartTutorial();
  EXPECT_EQ(TutorialCalls(), (Strings{"Analytics.TutorialRestarted(Introduction, IntroductionSequence, 0, 1, 1)"}));
  // After a restart of the app too.
  intro.canBegin = false;
  intro.DoStop();
  // Only the old fake was switched off; setups still lets Introduction begin, so the new manager
  // starts it at once. HasSentBeginEvent is read from the same saved node, which makes this begin
  // a restart too.
  Make({T::Introduction});
  EXPECT_EQ(TutorialCalls().back(), "Analytics.TutorialRestarted(Introduction, IntroductionSequence, 0, 1, 2)");
}

TEST_F(TutorialTest, AStepIsStoredAndCountedOnceOverTheTutorialsLife) {
  setups[T::Introduction].canBegin = true;
  Make({T::Introduction});
  FakeTutorial& intro = Fake(T::Introduction);
  int raised = 0;
  host::EventSubscription<> changed(intro.StateChangedEvent, [&] { ++raised; });
  TutorialCalls();
  // The first step sets the highest to 2 and is counted. Step 1 lies below it and the second 2
  // merely equals it, so neither is counted or stored, yet both raise StateChangedEvent: 3 events,
  // 1 statistics call.
  intro.Step(2);
  intro.Step(1);
  intro.Step(2);
  EXPECT_EQ(raised, 3);
  EXPECT_EQ(intro.Highest(), 2);
  EXPECT_EQ(Node(T::Introduction).Get<int32_t>("HighestStepReached", 0), 2);
  EXPECT_EQ(TutorialCalls(), (Strings{"Analytics.TutorialStepReached(Introduction, IntroductionSequence, 0, 2, 1, 1)"}));
}

TEST_F(TutorialTest, ARepeatableTutorialNeverCountsAsCompletedAndMayBeginAgainAtOnce) {
  setups[T::ZovUzidEvent] = {.canBegin = true, .repeatable = true};
  TutorialManager& m = Make({T::ZovUzidEvent});
  Take();
  Fake(T::ZovUzidEvent).Finish();
  // The search comes before the finished event, and since the run was not saved as completed, the
  // same tutorial wins that search while its condition still holds.
  EXPECT_EQ(Take(), (Strings{"stopped ZovUzidEvent", "started ZovUzidEvent", "finished ZovUzidEvent"}));
  // The default is true here, so only a stored false passes; a missing key would fail the test.
  EXPECT_FALSE(Node(T::ZovUzidEvent).Get<bool>("IsCompleted", true));
  EXPECT_FALSE(m.IsTutorialFinished(T::ZovUzidEvent));
  EXPECT_FALSE(m.AllTutorialsFinished());
}

TEST_F(TutorialTest, WhenEveryTutorialIsCompletedTheTriggersStayOff) {
  managerNode.GetStorageDict("1").Set("IsCompleted", true);
  TutorialManager& m = Make({T::Introduction});
  EXPECT_TRUE(m.AllTutorialsFinished());
  // Triggers stay on when open tutorials merely cannot begin yet. Here none is left open, so no
  // event could make a search succeed and there is nothing to listen for.
  EXPECT_TRUE(TriggersOff());
}

TEST_F(TutorialTest, AStaleStopOrFinishOfAnEndedTutorialLeavesTheNextRunAlone) {
  setups[T::BuildHabitatIntroduction].canBegin = true;
  setups[T::BuildFirstHabitat].canBegin = true;
  TutorialManager& m = Make({T::BuildHabitatIntroduction, T::BuildFirstHabitat});
  FakeTutorial& first = Fake(T::BuildHabitatIntroduction);
  first.Finish();
  Take();
  ASSERT_EQ(m.ActiveTutorial(), &Fake(T::BuildFirstHabitat));
  TutorialCalls();
  // Counted in addition to held, because a withdrawal followed by a new request would leave held
  // looking the same.
  const int pops = ads.pops;
  // A late handler of the ended tutorial, and a direct call with it.
  first.DoStop();
  first.Finish();
  first.DoSilentFinish();
  m.StopTutorial(first);
  m.FinishTutorial(first);
  EXPECT_EQ(m.ActiveTutorial(), &Fake(T::BuildFirstHabitat));
  EXPECT_EQ(Take(), Strings{});
  EXPECT_EQ(TutorialCalls(), Strings{});
  EXPECT_TRUE(TriggersOff());
  EXPECT_EQ(ads.pops, pops);
  EXPECT_EQ(ads.held, (std::set<const void*>{&m}));
}

TEST_F(TutorialTest, ASilentFinishCompletesWithoutStatisticsOrFinishedEvent) {
  setups[T::Introduction].canBegin = true;
  Make({T::Introduction});
  Take();
  TutorialCalls();
  Fake(T::Introduction).DoSilentFinish();
  EXPECT_TRUE(Fake(T::Introduction).IsCompleted());
  // The manager still raises stopped and still searches. The search finds nothing although the
  // fake's canBegin flag is on, because a completed tutorial cannot begin.
  EXPECT_EQ(Take(), (Strings{"stopped Introduction", "none"}));
  EXPECT_EQ(TutorialCalls(), Strings{});
}

TEST_F(TutorialTest, AQuitEndsEveryQuittableTutorialAndOneThatCannotBeQuitMayStartAtOnce) {
  setups[T::Introduction] = {.canBegin = true};
  setups[T::BuildHabitatIntroduction] = {.canBegin = true, .canQuit = false};
  setups[T::ZovUzidEvent] = {.canBegin = false, .repeatable = true};
  managerNode.GetStorageDict("22").Set("IsCompleted", true);
  TutorialManager& m = Make({T::Introduction, T::BuildHabitatIntroduction, T::Outro, T::ZovUzidEvent});
  Take();
  TutorialCalls();
  m.QuitTutorial();
  EXPECT_EQ(TutorialCalls(), (Strings{"Analytics.TutorialQuit(Introduction, 1, 0)",
                                      "Analytics.TutorialStarted(BuildHabitatIntroduction, BuildFirstHabitatSequence, 0, "
                                      "1, 2)"}));
  // No stopped event; a finished event for each tutorial that was open, quittable or not.
  EXPECT_EQ(Take(), (Strings{"finished Introduction", "finished BuildHabitatIntroduction", "finished ZovUzidEvent",
                             "started BuildHabitatIntroduction"}));
  // Completion is saved for Introduction alone. BuildHabitatIntroduction refuses the quit and
  // ZovUzidEvent is repeatable, so both stay open although each got a finished event; after a
  // quit, that event does not prove completion.
  EXPECT_TRUE(Node(T::Introduction).Get<bool>("IsCompleted", false));
  EXPECT_FALSE(Node(T::BuildHabitatIntroduction).Get<bool>("IsCompleted", false));
  EXPECT_FALSE(Node(T::ZovUzidEvent).Get<bool>("IsCompleted", false));
  EXPECT_EQ(m.ActiveTutorial(), &Fake(T::BuildHabitatIntroduction));
  // The request was withdrawn, and taken again by the new run.
  EXPECT_EQ(ads.pops, 1);
  EXPECT_EQ(ads.held, (std::set<const void*>{&m}));

  // Without a running tutorial the quit is logged with none.
  Fake(T::BuildHabitatIntroduction).canBegin = false;
  Fake(T::BuildHabitatIntroduction).DoStop();
  TutorialCalls();
  m.QuitTutorial();
  EXPECT_EQ(TutorialCalls(), (Strings{"Analytics.TutorialQuit(None, 0, 0)"}));
}

// The quit forgets a run it cannot end; that run must not go on following popups as if it still
// ran (it would take steps and count them), but it stays open and may begin again.
TEST_F(TutorialTest, ARunTheQuitCouldNotEndFollowsNoPopupUntilItBeginsAgain) {
  setups[T::Introduction] = {.canBegin = true, .canQuit = false};
  TutorialManager& m = Make({T::Introduction, T::Outro});
  ASSERT_EQ(m.ActiveTutorial(), &Fake(T::Introduction));
  // Off before the quit, whose closing search would otherwise begin this still open tutorial
  // again, as happens in the test above.
  Fake(T::Introduction).canBegin = false;
  m.QuitTutorial();
  EXPECT_EQ(m.ActiveTutorial(), nullptr);
  EXPECT_FALSE(Fake(T::Introduction).IsCompleted());
  popups.RequestSinglePopup(app::testing::Request("A"));
  EXPECT_EQ(Fake(T::Introduction).popupsOpened, 0);
  popups.CloseAllPopups(true);

  Fake(T::Introduction).canBegin = true;
  m.TryStartTutorial();
  ASSERT_EQ(m.ActiveTutorial(), &Fake(T::Introduction));
  popups.RequestSinglePopup(app::testing::Request("B"));
  // One and not two: popup A, opened between the runs, is not made up for later, and the new run
  // subscribes once.
  EXPECT_EQ(Fake(T::Introduction).popupsOpened, 1);
}

TEST_F(TutorialTest, TheInitialTutorialIsFinishedWithTheOutroOrFromLevelFive) {
  struct Case {
    bool outroCompleted;
    int32_t level;
    bool expected;
  };
  // Levels 4 and 5 mark the edge of the level rule. With the outro completed even level 1 is
  // enough, so either condition does on its own.
  for (const Case& c : {Case{false, 4, false}, Case{false, 5, true}, Case{true, 1, true}, Case{true, 4, true}}) {
    SCOPED_TRACE(::testing::Message() << c.outroCompleted << " " << c.level);
    managerNode = StorageDictionary{};
    managerNode.GetStorageDict("22").Set("IsCompleted", c.outroCompleted);
    AtLevel(c.level);
    TutorialManager& m = Make({T::Outro});
    EXPECT_EQ(m.InitialTutorialFinished(), c.expected);
    EXPECT_EQ(intermediary.InitialTutorialFinished(), c.expected);
  }
}

TEST_F(TutorialTest, TheSequencesNumberTheirMembersAndChainThem) {
  TutorialManager& m = Make({T::BuildFacilityIntroduction, T::BuildFirstFacility});
  // BuildFacilitiesEpilogue is not in the catalogue, yet its sequence is found: sequences do not
  // depend on which tutorials the manager was given.
  const TutorialSequence* facilities = m.GetTutorialSequence(T::BuildFacilitiesEpilogue);
  ASSERT_NE(facilities, nullptr);
  EXPECT_EQ(facilities->SequenceType(), foundation::TutorialSequenceType::BuildFirstFacilitySequence);
  // Numbers start at 0, so 3 is the fourth member. A type from outside the sequence gets -1 and no
  // finished predecessor, whereas the first member has no predecessor to wait for and passes.
  EXPECT_EQ(facilities->GetTutorialNumberInSequence(T::BuildFacilitiesEpilogue), 3);
  EXPECT_TRUE(facilities->IsLastInSequence(T::BuildFacilitiesEpilogue));
  EXPECT_EQ(facilities->GetTutorialNumberInSequence(T::Outro), -1);
  EXPECT_FALSE(facilities->IsPreviousTutorialFinished(T::Outro));
  EXPECT_TRUE(facilities->IsPreviousTutorialFinished(T::BuildFacilityIntroduction));
  EXPECT_FALSE(facilities->IsPreviousTutorialFinished(T::BuildFirstFacility));
  EXPECT_EQ(m.Sequences().size(), 16u);
  // Every type but None in exactly one sequence, and each in the priority list once.
  for (int32_t n = 1; n <= 27; ++n) {
    int holders = 0;
    for (const auto& sequence : m.Sequences()) holders += sequence->Contains(static_cast<T>(n)) ? 1 : 0;
    EXPECT_EQ(holders, 1) << n;
  }
  EXPECT_EQ(TutorialManager::PriorityOrder().size(), 27u);
}

TEST_F(TutorialTest, TheCharacterIsStoredWhenChosenAndAnUnknownNumberIsKept) {
  TutorialManager& m = Make({T::Introduction});
  std::vector<std::pair<foundation::TutorialCharacterType, bool>> changes;
  host::EventSubscription<foundation::TutorialCharacterType, bool> changed(
      m.TutorialCharacterChangedEvent, [&](foundation::TutorialCharacterType c, bool show) { changes.push_back({c, show}); });
  m.ChooseTutorialCharacter(foundation::TutorialCharacterType::IlvenaDefault, false);
  EXPECT_EQ(managerNode.Get<int32_t>(TutorialManager::TutorialCharacterKey, -1), 1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].second);
  changed.Reset();

  // Make writes the default character only where none is stored, so 9 stays in the node and is
  // handed out unchanged. Key "99" belongs to no tutorial, as the type numbers end at 27, and has
  // to survive as well.
  managerNode.Set(TutorialManager::TutorialCharacterKey, 9);
  managerNode.Set("99", std::string("kept"));
  Make({T::Introduction});
  EXPECT_EQ(static_cast<int32_t>(manager->TutorialCharacterType()), 9);
  EXPECT_EQ(managerNode.Get<int32_t>(TutorialManager::TutorialCharacterKey, -1), 9);
  EXPECT_EQ(managerNode.Get<std::string>("99", ""), "kept");
}

TEST_F(TutorialTest, SavedValuesOfTheWrongKindReadAsTheirDefaultsWithALog) {
  // Three values have the wrong kind: a text for the character, a number in place of
  // Introduction's node, and a text for IsCompleted. HighestStepReached sits beside the last one
  // and is sound, so it must still read as 3: damage costs one value, not its neighbours. Each of
  // the three gives one error in the count below.
  managerNode.Set(TutorialManager::TutorialCharacterKey, std::string("Dureve"));
  managerNode.Set("1", 5);
  managerNode.GetStorageDict("16").Set("IsCompleted", std::string("yes"));
  managerNode.GetStorageDict("16").Set("HighestStepReached", 3);
  TutorialManager& m = Make({T::Introduction, T::BuildHabitatIntroduction});
  EXPECT_EQ(m.TutorialCharacterType(), foundation::TutorialCharacterType::Unknown);
  EXPECT_FALSE(m.IsTutorialFinished(T::BuildHabitatIntroduction));
  EXPECT_EQ(Fake(T::BuildHabitatIntroduction).Highest(), 3);
  // The damaged node is replaced by a working one.
  Fake(T::Introduction).canBegin = true;
  m.TryStartTutorial();
  Fake(T::Introduction).Finish();
  EXPECT_TRUE(Node(T::Introduction).Get<bool>("IsCompleted", false));
  int errors = 0;
  for (const std::string& line : logs.Texts(host::LogLevel::Error))
    if (line.find("read as") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 3);
}

TEST_F(TutorialTest, TheActiveTutorialIsFoundByClassAndPredicate) {
  setups[T::Introduction].canBegin = true;
  TutorialManager& m = Make({T::Introduction});
  // A base class matches as well as the tutorial's own class, and the predicate receives it
  // already cast. After one begin, begins is 1, so the third check fails on its predicate although
  // the class fits.
  EXPECT_TRUE(m.IsActiveTutorial<FakeTutorial>());
  EXPECT_TRUE(m.IsActiveTutorial<Tutorial>([](const Tutorial& t) { return t.TutorialType() == T::Introduction; }));
  EXPECT_FALSE(m.IsActiveTutorial<FakeTutorial>([](const FakeTutorial& t) { return t.begins > 1; }));
  EXPECT_EQ(m.GetActiveTutorial<FakeTutorial>(), &Fake(T::Introduction));
}

TEST_F(TutorialTest, TheIntermediaryFollowsTheManagersEventsByType) {
  std::vector<std::string> seen;
  // Subscribed before Make: the intermediary exists first and passes on the events of a manager
  // created later, so its listeners need neither the manager nor a Tutorial, just the type.
  host::EventSubscription<T> started(intermediary.TutorialStartedEvent, [&](T t) { seen.push_back("started " + Name(t)); });
  host::EventSubscription<T> stopped(intermediary.TutorialStoppedEvent, [&](T t) { seen.push_back("stopped " + Name(t)); });
  host::EventSubscription<T> finished(intermediary.TutorialFinishedEvent,
                                      [&](T t) { seen.push_back("finished " + Name(t)); });
  Make({T::Introduction, T::BuildHabitatIntroduction});
  Fake(T::Introduction).canBegin = true;
  manager->TryStartTutorial();
  EXPECT_TRUE(intermediary.HasActiveTutorial());
  Fake(T::Introduction).Finish();
  EXPECT_EQ(seen, (Strings{"started Introduction", "stopped Introduction", "finished Introduction"}));
  EXPECT_TRUE(intermediary.TryGetIsTutorialFinished(T::Introduction));
}

TEST_F(TutorialTest, ARunningTutorialHearsPopupsAndTheIslandUntilItEnds) {
  setups[T::Introduction].canBegin = true;
  Make({T::Introduction});
  FakeTutorial& intro = Fake(T::Introduction);
  // The island is held for the length of the run. After the stop it reads null, so an ended run
  // keeps no pointer to it.
  EXPECT_EQ(intro.HeldIsland(), islands->CurrentIsland());
  auto request = app::testing::Request("A");
  popups.RequestSinglePopup(request);
  EXPECT_EQ(intro.popupsOpened, 1);
  intro.canBegin = false;
  intro.DoStop();
  EXPECT_EQ(intro.HeldIsland(), nullptr);
  popups.ClosePopup(request, true);
  popups.RequestSinglePopup(app::testing::Request("B"));
  EXPECT_EQ(intro.popupsOpened, 1);
}

}  // namespace
}  // namespace fernwake::tutorials::testing
