/*
 * Checks when a queued dialog may take the screen, which events its progress raises, and how it
 * shares the screen with popups and tutorials. The tests start dialogs from the fixture's table,
 * advance them with TryNextDialogLine as a tap would, and compare the recorded events in order.
 * Take is called before a step under test, because the list would otherwise still hold the events
 * of the setup. A pausing line is the special case: it gives up the popup queue while its dialog
 * stays active.
 */
#include "tutorials/dialogs/dialog_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tutorials/dialogs/dialog_fixture.h"

namespace fernwake::tutorials::testing {
namespace {

using Strings = std::vector<std::string>;

// What holds a started dialog back, and what lets it go.
struct Gate {
  const char* name;
  std::function<void(DialogTest&)> hold;
  std::function<void(DialogTest&)> release;
  // The exact order of events expected during release. The row that holds nothing leaves it empty,
  // and the test does not compare it there.
  Strings eventsOnRelease;
};

class DialogGatingTest : public DialogTest {};

TEST_F(DialogGatingTest, AStartedDialogWaitsForTheScreenAndStartsWithOneChangeWhenItIsFree) {
  std::shared_ptr<app::testing::TestRequest> popup;
  // The popup row captures the local request by reference, since the request that hold opens is
  // the one release has to close.
  const Gate gates[] = {
      {"nothing", [](DialogTest&) {}, [](DialogTest&) {}, {}},
      {"a popup open", [&](DialogTest& t) { popup = t.OpenPopup("A"); },
       [&](DialogTest& t) { t.popups.ClosePopup(popup, true); }, {"changed"}},
      {"a tutorial running", [](DialogTest& t) { t.tutorials.Active = true; },
       [](DialogTest& t) { t.tutorials.Finish(); }, {"changed"}},
      {"another dialog active", [](DialogTest& t) { t.manager.StartDialog("second", nullptr); },
       [](DialogTest& t) { t.manager.ActiveDialog()->TryNextDialogLine(); }, {"changed", "finished"}},
  };
  for (const Gate& gate : gates) {
    SCOPED_TRACE(gate.name);
    DialogTest& t = *this;
    gate.hold(t);
    const bool held = std::string(gate.name) != "nothing";
    // Holding can raise events itself, as starting "second" on a free screen does, so they are
    // dropped before "intro" is queued.
    Take();
    manager.StartDialog("intro", nullptr);
    EXPECT_TRUE(manager.HasDialogScheduled());
    EXPECT_TRUE(dialogIntermediary.HasDialogScheduled());
    if (held) {
      EXPECT_EQ(Take(), Strings{});
      // In the row with another dialog the active line is "second.1" here, so the check can only
      // say that it is not "intro.1" yet.
      EXPECT_NE(ActiveLine(), "intro.1");
      gate.release(t);
      // When "second" ends and "intro" takes over, a single "changed" stands for both, followed by
      // "finished" for the one that ended.
      EXPECT_EQ(Take(), gate.eventsOnRelease);
    } else {
      EXPECT_EQ(Take(), Strings{"changed"});
    }
    EXPECT_EQ(ActiveLine(), "intro.1");
    EXPECT_TRUE(dialogIntermediary.HasActiveDialog());
    // Play it out so the next row starts from an empty queue.
    for (int i = 0; i < 3; ++i) manager.ActiveDialog()->TryNextDialogLine();
    // Three taps for three lines: two move on and the third ends the dialog.
    EXPECT_FALSE(manager.HasDialogScheduled());
    Take();
  }
}

// With "intro" on screen, a queue report, a finished tutorial and a newly queued dialog all leave
// the same dialog active. Listeners must not be told of a change in any of these cases, not even
// for "second", which now waits its turn.
TEST_F(DialogGatingTest, AStartAttemptThatChangesNothingRaisesNothing) {
  manager.StartDialog("intro", nullptr);
  Take();
  // The queue reports and a tutorial ends while the dialog plays: it stays the same, silently.
  popups.FirePopupSequenceUpdatedEvent();
  tutorials.Finish();
  manager.StartDialog("second", nullptr);
  EXPECT_EQ(Take(), Strings{});
  EXPECT_EQ(ActiveLine(), "intro.1");
}

TEST_F(DialogTest, AnUnknownOrEmptyDialogRunsItsCallbackAtOnceAndQueuesNothing) {
  for (const char* id : {"nowhere", "empty"}) {
    SCOPED_TRACE(id);
    int called = 0;
    // The count is read right after the call, so the callback has to run inside StartDialog. A
    // caller that goes on only when its dialog is over would otherwise wait for lines that never
    // show.
    manager.StartDialog(id, [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(manager.HasDialogScheduled());
    EXPECT_EQ(Take(), Strings{});
  }
  manager.StartDialog("nowhere", nullptr);  // no callback is fine too
}

TEST_F(DialogTest, EachLineNeedsATapAndTheLastRunsTheCallbackOnceBeforeTheFinish) {
  Strings order;
  manager.StartDialog("intro", [&] { order.push_back("callback"); });
  // Writes into the same list as the callback, which raises no event of its own, so that the two
  // can be put in order against each other.
  manager.DialogFinishedEvent().Subscribe([&] { order.push_back("finished event"); });
  // The pointer is kept because the manager lets go of its active dialog on the last tap, and the
  // test goes on tapping this same object afterwards.
  std::shared_ptr<Dialog> dialog = manager.ActiveDialog();
  Take();
  dialog->TryNextDialogLine();
  dialog->TryNextDialogLine();
  EXPECT_EQ(ActiveLine(), "intro.3");
  EXPECT_EQ(Take(), (Strings{"updated", "updated"}));
  EXPECT_TRUE(order.empty());

  dialog->TryNextDialogLine();
  EXPECT_EQ(order, (Strings{"callback", "finished event"}));
  // The active dialog is gone before the finish is announced.
  EXPECT_EQ(Take(), (Strings{"changed", "finished"}));
  EXPECT_FALSE(manager.HasActiveDialog());
  EXPECT_FALSE(manager.HasDialogScheduled());

  // A double tap on the last line does nothing more.
  dialog->TryNextDialogLine();
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(Take(), Strings{});
  EXPECT_EQ(dialog->CurrentDialogLine(), nullptr);
}

TEST_F(DialogTest, TheNextQueuedDialogStartsInTheCallThatFinishesTheFirst) {
  manager.StartDialog("second", nullptr);
  manager.StartDialog("intro", nullptr);
  Take();
  // "second" has one line, so this one tap ends it, and "intro" must be active by the time the
  // call returns, without the runner or the clock moving.
  manager.ActiveDialog()->TryNextDialogLine();
  EXPECT_EQ(Take(), (Strings{"changed", "finished"}));
  EXPECT_EQ(ActiveLine(), "intro.1");
}

TEST_F(DialogTest, APopupQueuedBehindAnActiveDialogOpensWhenTheDialogFinishes) {
  manager.StartDialog("second", nullptr);
  auto popup = OpenPopup("Reward");
  EXPECT_FALSE(popups.IsShowingPopup());
  // No other dialog is queued, so the finishing tap gives the screen to the waiting popup before
  // it returns.
  manager.ActiveDialog()->TryNextDialogLine();
  EXPECT_TRUE(popups.IsShowingPopup());
  EXPECT_EQ(popups.TopPopupRequest(), popup);
}

TEST_F(DialogTest, TheIntermediaryAnswersFalseBeforeAManagerIsSet) {
  app::DialogIntermediary fresh;
  EXPECT_FALSE(fresh.HasActiveDialog());
  EXPECT_FALSE(fresh.IsPaused());
  EXPECT_FALSE(fresh.HasDialogScheduled());
}

// A pausing line lets the popup queue open what waited behind the dialog; the dialog stays active
// and keeps tutorials out, and resumes once the queue is done and no tutorial runs.
TEST_F(DialogTest, APausedDialogLetsPopupsOpenAndResumesWhenTheQueueIsDone) {
  manager.StartDialog("pausing", nullptr);
  std::shared_ptr<Dialog> dialog = manager.ActiveDialog();
  int pausedEvents = 0;
  // The event comes on both edges: the count is 1 after the pause and 2 after the resume. A
  // listener has to ask IsPaused to know which of them it got.
  dialog->DialogPausedEvent.Subscribe([&](Dialog&) { ++pausedEvents; });
  auto popup = OpenPopup("Reward");
  EXPECT_FALSE(popups.IsShowingPopup());
  Take();

  dialog->TryNextDialogLine();
  EXPECT_EQ(pausedEvents, 1);
  EXPECT_TRUE(dialog->IsPaused());
  EXPECT_TRUE(dialogIntermediary.IsPaused());
  EXPECT_EQ(popups.TopPopupRequest(), popup);
  EXPECT_EQ(Take(), Strings{"updated"});  // the pause's update, and no plain one
  EXPECT_TRUE(manager.HasActiveDialog());
  EXPECT_TRUE(manager.HasDialogScheduled());

  // A tutorial that starts meanwhile keeps the dialog paused past the popup's close.
  tutorials.Active = true;
  popups.ClosePopup(popup, true);
  EXPECT_TRUE(dialog->IsPaused());

  tutorials.Active = false;
  // Clearing Active by hand raised nothing, so the dialog is still paused until this report has
  // the conditions looked at again.
  popups.FirePopupSequenceUpdatedEvent();
  EXPECT_FALSE(dialog->IsPaused());
  EXPECT_EQ(pausedEvents, 2);
  EXPECT_EQ(Take(), Strings{"updated"});
  // Resuming shows the line that paused, not the one after it.
  EXPECT_EQ(ActiveLine(), "pausing.2");

  // Resumed, it holds the popup queue again and plays to its end, which frees the tutorials.
  auto later = OpenPopup("Later");
  EXPECT_FALSE(popups.IsShowingPopup());
  dialog->TryNextDialogLine();
  dialog->TryNextDialogLine();
  EXPECT_FALSE(manager.HasDialogScheduled());
  EXPECT_EQ(popups.TopPopupRequest(), later);
}

// With no popup queued and no tutorial running, the pause and the resume both fall inside the one
// tap. The caller finds the dialog unpaused on the flagged line.
TEST_F(DialogTest, APauseWithNothingWaitingResumesAtOnce) {
  manager.StartDialog("pausing", nullptr);
  std::shared_ptr<Dialog> dialog = manager.ActiveDialog();
  dialog->TryNextDialogLine();
  EXPECT_FALSE(dialog->IsPaused());
  EXPECT_FALSE(dialogIntermediary.IsPaused());
  EXPECT_EQ(ActiveLine(), "pausing.2");
}

// The flag takes effect when a tap moves on to a line. Starting a dialog shows its first line
// unpaused, flag or not.
TEST_F(DialogTest, TheFirstLineShowsEvenWithThePauseFlag) {
  table.Dialogs["pauseFirst"] = Lines("pauseFirst", 2, {1});
  manager.StartDialog("pauseFirst", nullptr);
  EXPECT_FALSE(manager.ActiveDialog()->IsPaused());
  EXPECT_EQ(ActiveLine(), "pauseFirst.1");
}

TEST_F(DialogTest, ALineSpeaksWithItsCharacterAndFillsInThePlayerName) {
  host::Resources::SetOverrideForTesting("Localization/Cultures",
                                         foundation::testing::CultureXml({{"English", "en-US", "T/English"}}));
  host::Resources::SetOverrideForTesting("T/English",
                                         "greet = {0}, meet {1}!\nzoo = the zoo\nok = Go on\nveskar = Veskar\n");
  foundation::Localization::ResetForTesting();

  // Parameter {0} is the player name: its own text "ignored" goes unused and "Mira" comes from
  // aboutYou. Parameter {1} is custom, and its text is itself a key, so "zoo" becomes "the zoo".
  const Line line(DialogCharacterData(foundation::DialogCharacterType::Ilvena),
                  DialogCharacterData(foundation::DialogCharacterType::Veskar), Line::TalkingCharacterType::Extra,
                  DialogVisualisationType::Ring, "greet",
                  {DialogParameterData(Line::ParameterType::PlayerName, "ignored"),
                   DialogParameterData(Line::ParameterType::Custom, "zoo")},
                  "ok", false);
  EXPECT_EQ(line.GetLocalizedDialog(aboutYou)->Translate(), "Mira, meet the zoo!");
  // Extra picks the second character as the speaker, while MainCharacter still answers with the
  // first.
  EXPECT_EQ(line.TalkingCharacter().CharacterType(), foundation::DialogCharacterType::Veskar);
  EXPECT_EQ(line.TalkingCharacter().LocalizedName()->Translate(), "Veskar");
  EXPECT_EQ(line.LocalizedButton()->Translate(), "Go on");
  EXPECT_EQ(line.MainCharacter().CharacterType(), foundation::DialogCharacterType::Ilvena);
}

}  // namespace
}  // namespace fernwake::tutorials::testing
