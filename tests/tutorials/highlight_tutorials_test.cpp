// The highlight tutorials over the real tutorial manager, story campaign and park entrance: when
// the story chapter button's highlight may begin (and begin again), how it ends with its task, and
// the entrance's steps with its button overlay, closed again however the run ends.

#include "tutorials/highlight_tutorials.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "island/requests/zoo_entrance_popup_request.h"
#include "tutorials/story_tutorial_fixture.h"

namespace fernwake::tutorials::testing {
namespace {

using Strings = std::vector<std::string>;
using T = TutorialType;
using Entrance = HighlightZooEntranceTutorial::TutorialState;
using Chapter = HighlightStoryChapterTaskCompletedTutorial::TutorialState;

// The helpers here build the real chapter tutorial over a two-task story and finish a task's quest
// by moving a real pen, so a test controls when the highlight's conditions come true.
class HighlightTutorialsTest : public StoryTutorialTest {
 protected:
  // Two tasks that each ask for a move of the pen and highlight the chapter button when done.
  static std::string TwoTasks(bool highlight) {
    // Both tasks ask for the same move of the same pen, so MovePen can finish whichever one is
    // active. The highlight flag goes to both, which lets the second task bring the button
    // highlight back.
    return TriggerStory("c1", "t1", "quietPen", "MoveFirstHabitatSequence", highlight) +
           TriggerTask("c1", "t2", "quietPen", "MoveFirstHabitatSequence", highlight);
  }
  // The story is dereferenced when the factory runs, not when the lambda is written, so the
  // tutorial gets the story that exists at that moment. The returned reference must not be used
  // after Unmake.
  HighlightStoryChapterTaskCompletedTutorial& MakeChapter(bool highlight, std::vector<TutorialType> done = {T::Introduction}) {
    return MakeWith<HighlightStoryChapterTaskCompletedTutorial>(
        TwoTasks(highlight), done, T::HighlightStoryChapterTaskCompleted,
        [this](const TutorialArguments& a) { return std::make_unique<HighlightStoryChapterTaskCompletedTutorial>(a, *story); });
  }
  // The pen moved: the active task's move quest is done.
  void MovePen(habitats::HabitatBuilding& pen, foundation::GridIndex to) {
    // A fatal assertion in a helper leaves only the helper. If the move is refused the test is
    // marked failed but carries on, so later failures may stem from this one.
    ASSERT_TRUE(islands->CurrentIsland()->MoveBuilding(pen, to, false));
  }
  quests::StoryChapter* ActiveChapter() const { return story->ActiveChapter(); }
};

// The entrance's tutorial on the small island, where the kit's entrance fits, with the tutorials
// open to being quit.
class EntranceTutorialTest : public TutorialTest {
 protected:
  // The key is removed from the base text before it is appended, so the balance holds one value
  // for it and not two.
  std::string Balance() const override {
    return fernwake::testing::WithoutKeys(TutorialTest::Balance(), "featureFlags.skipInitialTutorialEnabled") +
           "featureFlags.skipInitialTutorialEnabled = true\n";
  }
  void TearDown() override {
    Unmake();
    TutorialTest::TearDown();
  }
  // Builds a fresh manager in which the given tutorials are already completed and the entrance
  // tutorial is the only addition to the fakes. Each call starts with Unmake, so a reference
  // returned by an earlier call is stale after the next one.
  HighlightZooEntranceTutorial& MakeEntrance(std::vector<TutorialType> done = {T::CollectFirstAppeal}) {
    Unmake();
    // Completion flags from an earlier call are dropped here. Without this, a second call in one
    // test would still see tutorials that its own list leaves out.
    managerNode = StorageDictionary{};
    for (TutorialType d : done) Node(d).Set("IsCompleted", true);
    TutorialCatalogue catalogue = Fakes(done);
    HighlightZooEntranceTutorial* made = nullptr;
    // The lambda captures locals by reference and records the raw pointer before giving up
    // ownership. It has to run before this method returns, as the final dereference relies on the
    // pointer being set.
    catalogue.push_back({T::HighlightZooEntrance, [&](const TutorialArguments& a) {
                           auto tutorial = std::make_unique<HighlightZooEntranceTutorial>(a);
                           made = tutorial.get();
                           return tutorial;
                         }});
    MakeFrom(catalogue);
    return *made;
  }
};

// Each row after the first changes exactly one condition of the row that begins, so a wrong result
// points to that condition.
TEST_F(HighlightTutorialsTest, TheChapterButtonHighlightBeginsOnlyDuringTheInitialTutorialOnceTheTaskIsDone) {
  struct Case {
    const char* name;
    bool highlight;
    bool questsDone;
    int32_t level;
    bool dialog;
    bool begins;
  };
  const Case cases[] = {
      {"the task's quests done", true, true, 1, false, true},
      {"the quests not done yet", true, false, 1, false, false},
      {"the task does not ask for it", false, true, 1, false, false},
      // Past level 4 the initial tutorial counts as finished.
      {"the initial tutorial finished", true, true, 5, false, false},
      {"a dialog queued", true, true, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    habitats::HabitatBuilding& pen = PlacePen({1, 1});
    if (c.level > 1) AtLevel(c.level);
    HighlightStoryChapterTaskCompletedTutorial& t = MakeChapter(c.highlight);
    ASSERT_NE(ActiveChapter(), nullptr);
    // Checked before the quests are done, so CanBegin is asked of a tutorial that is still idle.
    ASSERT_FALSE(t.IsRunning());
    if (c.questsDone) MovePen(pen, {1, 4});
    if (c.dialog) QueueDialog();
    EXPECT_EQ(t.CanBegin(), c.begins);
    // The queued dialog is moved on before the teardown below, and only if one is active.
    if (c.dialog && dialogManager.ActiveDialog()) dialogManager.ActiveDialog()->TryNextDialogLine();
    // The tutorial goes before the game state, and the pen is taken back last so that the next row
    // can place its own at the same cell.
    Unmake();
    gameState.reset();
    TakePen(pen);
  }
}

TEST_F(HighlightTutorialsTest, TheChapterButtonHighlightEndsWithItsTaskAndBeginsAgainForTheNext) {
  habitats::HabitatBuilding& pen = PlacePen({1, 1});
  HighlightStoryChapterTaskCompletedTutorial& t = MakeChapter(true);
  MovePen(pen, {1, 4});
  manager->TryStartTutorial();
  ASSERT_TRUE(t.IsRunning());
  EXPECT_EQ(t.State(), Chapter::HighlightStoryChapterButton);
  // Kept to compare with the second run's task, which must be a different one.
  quests::StoryChapterTask* first = t.ActiveTask();
  ASSERT_NE(first, nullptr);
  // Discards the events of the start, so the next Take returns only what completing the task
  // produced.
  Take();
  ActiveChapter()->TryCompleteActiveTask({});
  ASSERT_TRUE(first->Completed());
  EXPECT_EQ(Take(), (Strings{"stopped HighlightStoryChapterTaskCompleted", "none",
                             "finished HighlightStoryChapterTaskCompleted"}));
  // The run was reported as finished, yet the tutorial is not marked completed, which is what
  // allows the second start below.
  EXPECT_FALSE(t.IsCompleted()) << "repeatable";
  // The next task's quest done: the same tutorial begins again, on that task.
  MovePen(pen, {4, 4});
  manager->TryStartTutorial();
  ASSERT_TRUE(t.IsRunning());
  EXPECT_NE(t.ActiveTask(), first);
  EXPECT_EQ(t.ActiveTask(), ActiveChapter()->ActiveTask());
  TakePen(pen);
}

TEST_F(EntranceTutorialTest, TheEntranceStepsFollowItsOverlayAndTheEntrancePopupFinishesTheRun) {
  buildings::ZooEntranceBuilding& entrance = PlaceEntrance();
  // Opened before any tutorial exists, so the later check that the overlay is closed shows that
  // starting the run closed it.
  entrance.UpdateZooEntranceButtonOverlay(true);
  HighlightZooEntranceTutorial& waiting = MakeEntrance({T::Introduction});
  EXPECT_FALSE(waiting.CanBegin()) << "the appeal tutorial not done";
  HighlightZooEntranceTutorial& t = MakeEntrance();
  ASSERT_TRUE(t.IsRunning());
  EXPECT_EQ(t.State(), Entrance::HighlightZooEntrance);
  EXPECT_FALSE(entrance.IsButtonsOverlayShown()) << "the run starts with the overlay closed";
  entrance.UpdateZooEntranceButtonOverlay(true);
  EXPECT_EQ(t.State(), Entrance::HighlightInfoButton);
  entrance.UpdateZooEntranceButtonOverlay(false);
  EXPECT_EQ(t.State(), Entrance::HighlightZooEntrance);
  // The popup opened straight from the first step finishes the run too.
  Take();
  // The overlay is closed at this point, so the popup arrives while the run is on its first step
  // and the info button step is skipped.
  popups.RequestInActiveSequence(std::make_shared<island::ZooEntrancePopupRequest>(entrance));
  EXPECT_EQ(Take(), (Strings{"stopped HighlightZooEntrance", "none", "finished HighlightZooEntrance"}));
  EXPECT_TRUE(t.IsCompleted());
  popups.CloseAllPopups(true);
}

TEST_F(EntranceTutorialTest, TheEntranceOverlayIsClosedHoweverTheRunEnds) {
  struct Case {
    const char* name;
    std::function<void(HighlightZooEntranceTutorial&)> end;
  };
  const Case cases[] = {
      {"the entrance popup", [this](HighlightZooEntranceTutorial&) {
         // The fixture's entrance is read when the row runs, after the loop has placed it, not
         // when the table is built.
         popups.RequestInActiveSequence(std::make_shared<island::ZooEntrancePopupRequest>(*entrance));
       }},
      {"the player quits the tutorials", [this](HighlightZooEntranceTutorial& t) {
         manager->QuitTutorial();
         EXPECT_TRUE(t.IsCompleted()) << "quit, not begun again";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    buildings::ZooEntranceBuilding& placed = PlaceEntrance();
    HighlightZooEntranceTutorial& t = MakeEntrance();
    ASSERT_TRUE(t.IsRunning());
    placed.UpdateZooEntranceButtonOverlay(true);
    // Confirms that the overlay is open and the run has followed it, so the closed overlay after
    // the ending is a real change.
    ASSERT_EQ(t.State(), Entrance::HighlightInfoButton);
    c.end(t);
    EXPECT_FALSE(placed.IsButtonsOverlayShown());
    popups.CloseAllPopups(true);
    Unmake();
  }
}

// Removal gives a stop without a finish: the event list lacks the finished entry, the tutorial
// lets go of its building and it stays uncompleted.
TEST_F(EntranceTutorialTest, AnEntranceLeavingMidRunStopsItWithoutTouchingTheEntrance) {
  PlaceEntrance().UpdateZooEntranceButtonOverlay(true);
  HighlightZooEntranceTutorial& t = MakeEntrance();
  ASSERT_TRUE(t.IsRunning());
  Take();
  RemoveEntrance();
  EXPECT_EQ(Take(), (Strings{"stopped HighlightZooEntrance", "none"}));
  EXPECT_EQ(t.Building(), nullptr);
  EXPECT_FALSE(t.IsCompleted());
}

}  // namespace
}  // namespace fernwake::tutorials::testing
