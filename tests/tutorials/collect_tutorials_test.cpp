// The first-food and first-appeal tutorials over the real tutorial manager, story campaign, food
// storage and habitats: when they may begin, the stack the food run makes, what the collection of
// the last stack does, and what becomes of a run whose building is moved or leaves the island.

#include "tutorials/collect_tutorials.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/stats/game_stats.h"
#include "tutorials/story_tutorial_fixture.h"

namespace fernwake::tutorials::testing {
namespace {

using Strings = std::vector<std::string>;
using T = TutorialType;
using Food = CollectFirstFoodTutorial::TutorialState;
using Appeal = CollectFirstAppealTutorial::TutorialState;

// Fixture for both collection tutorials. Buildings and waiting stacks are set up before MakeFood
// or MakeAppeal, because the run can already have started, or even finished, when these return.
class CollectTutorialsTest : public StoryTutorialTest {
 protected:
  // The defaults meet the story and prerequisite conditions; a test passes its own story or done
  // list to break one of them.
  CollectFirstFoodTutorial& MakeFood(const std::string& storyText = TriggerStory("c1", "task", "vegetableStore",
                                                                              "CollectFirstFoodSequence"),
                                     std::vector<TutorialType> done = {T::BuildFirstFacility}) {
    return MakeWith<CollectFirstFoodTutorial>(storyText, done, T::CollectFirstFood, [this](const TutorialArguments& a) {
      return std::make_unique<CollectFirstFoodTutorial>(a, *story);
    });
  }
  CollectFirstAppealTutorial& MakeAppeal(std::vector<TutorialType> done = {T::FeedFirstAnimal}) {
    return MakeWith<CollectFirstAppealTutorial>(TriggerStory("c1", "task", "quietPen", "HighlightZooEntranceSequence"),
                                                done, T::CollectFirstAppeal, [this](const TutorialArguments& a) {
                                                  return std::make_unique<CollectFirstAppealTutorial>(a, *story);
                                                });
  }
  int64_t Stacks(buildings::FacilityBuilding& f) { return f.ProfitModule().ProfitStackAmount(); }
  // Counts the step announcements of the tutorial from now on.
  void CountSteps(Tutorial& t) {
    // Zeroed before the new subscription replaces the old one, so a second call counts from
    // nothing and for the new tutorial alone.
    stepCount = 0;
    stepCounter = host::EventSubscription<>(t.StateChangedEvent, [this] { ++stepCount; });
  }
  bool Collect(island::IslandBuilding& building) {
    if (auto* f = dynamic_cast<buildings::FacilityBuilding*>(&building)) return f->ProfitModule().TryCollectProfit();
    // Whatever is not a facility must be a habitat: the reference cast throws std::bad_cast
    // otherwise, where the pointer cast above just yields null.
    return dynamic_cast<habitats::HabitatBuilding&>(building).ProfitModule().TryCollectProfit();
  }
  void TearDown() override {
    // The subscription is on an event owned by the tutorial, so it is dropped before the base
    // teardown can destroy that tutorial.
    stepCounter.Reset();
    StoryTutorialTest::TearDown();
  }

  int stepCount = 0;
  host::EventSubscription<> stepCounter;
};

TEST_F(CollectTutorialsTest, TheFoodTutorialBeginsOnlyWithItsStoryFacilityAndTheFacilityTutorialDone) {
  struct Case {
    const char* name;
    std::string story;
    std::vector<TutorialType> done;
    bool place;
    bool dialog;
    bool begins;
  };
  const std::string naming = TriggerStory("c1", "task", "vegetableStore", "CollectFirstFoodSequence");
  // The first row meets every condition and each later row breaks a single one, so a failing row
  // points at the condition at fault.
  const Case cases[] = {
      {"everything in place", naming, {T::BuildFirstFacility}, true, false, true},
      {"no quest names the sequence", TriggerStory("c1", "task", "vegetableStore", "FeedFirstAnimalSequence"),
       {T::BuildFirstFacility}, true, false, false},
      {"the facility tutorial not done", naming, {T::Introduction}, true, false, false},
      {"no facility of the kind", naming, {T::BuildFirstFacility}, false, false, false},
      {"a dialog queued", naming, {T::BuildFirstFacility}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    buildings::FacilityBuilding* facility = c.place ? &PlaceFacility({1, 1}) : nullptr;
    if (c.dialog) QueueDialog();
    CollectFirstFoodTutorial& t = MakeFood(c.story, c.done);
    EXPECT_EQ(t.CanBegin(), c.begins);
    // MakeFood gives the manager its chance to start the run, so being able to begin and running
    // must agree here.
    EXPECT_EQ(t.IsRunning(), c.begins);
    if (c.dialog && dialogManager.ActiveDialog()) dialogManager.ActiveDialog()->TryNextDialogLine();
    // Unmade before the tile is taken; otherwise the facility's leaving would reach a running
    // tutorial and make it search or stop.
    Unmake();
    if (facility != nullptr) TakeTile(*facility);
  }
}

TEST_F(CollectTutorialsTest, TheFoodRunMakesAStackOnlyWhenNoneWaitsAndEndsOnTheLastOne) {
  struct Case {
    int waiting;
    int64_t atBegin;
  };
  buildings::FacilityBuilding* facility = nullptr;
  CollectFirstFoodTutorial* t = nullptr;
  // With 0 waiting the run makes one stack, 0 to 1; with 1 waiting it adds none and the count
  // stays 1. Nothing is collected inside the loop, since an earlier collection would complete the
  // next run at once.
  for (const Case c : {Case{0, 1}, Case{1, 1}}) {
    SCOPED_TRACE(c.waiting);
    if (facility != nullptr) {
      // Released before Unmake, as the event it listens to goes away with the tutorial.
      stepCounter.Reset();
      Unmake();
      TakeTile(*facility);
    }
    facility = &PlaceFacility({1, 1});
    for (int i = 0; i < c.waiting; ++i) facility->ProfitModule().ForceGenerateProfit();
    t = &MakeFood();
    ASSERT_EQ(t->State(), Food::HighlightFood);
    EXPECT_EQ(t->Building(), facility);
    EXPECT_EQ(Stacks(*facility), c.atBegin);
    // A change that leaves stacks waiting keeps the step and draws it again.
    CountSteps(*t);
    // Raised by hand with the stack count unchanged, so the handler has to look at the remaining
    // stacks and not take the event itself as a collection.
    facility->ProfitModule().AvailableProfitChangedEvent.Raise();
    EXPECT_EQ(stepCount, 1);
    EXPECT_TRUE(t->IsRunning());
  }
  // The collection takes every waiting stack at once: the last one ends the run.
  Take();
  ASSERT_TRUE(Collect(*facility));
  EXPECT_EQ(Take(), (Strings{"stopped CollectFirstFood", "none", "finished CollectFirstFood"}));
  EXPECT_TRUE(t->IsCompleted());
  TakeTile(*facility);
}

TEST_F(CollectTutorialsTest, EachRunFinishesAtOnceWhenThePlayerCollectedBefore) {
  buildings::FacilityBuilding& facility = PlaceFacility({1, 1});
  habitats::HabitatBuilding& pen = PlacePen({4, 1});
  // The stack is made and collected before the tutorial exists, so the run can learn of it from
  // recorded progress alone, not from an event.
  facility.ProfitModule().ForceGenerateProfit();
  ASSERT_TRUE(Collect(facility));
  CollectFirstFoodTutorial& food = MakeFood();
  EXPECT_TRUE(food.IsCompleted());
  EXPECT_EQ(Stacks(facility), 0) << "no stack made for a run that ends at once";

  pen.ProfitModule().ForceGenerateProfit();
  ASSERT_TRUE(Collect(pen));
  CollectFirstAppealTutorial& appeal = MakeAppeal();
  EXPECT_TRUE(appeal.IsCompleted());
  // The state is still None: the run completes without ever entering the pin step.
  EXPECT_EQ(appeal.State(), Appeal::None);
}

TEST_F(CollectTutorialsTest, AFoodFacilityThatLeavesHandsTheRunToAnotherWithAStackOrStopsIt) {
  buildings::FacilityBuilding& first = PlaceFacility({1, 1});
  buildings::FacilityBuilding& second = PlaceFacility({4, 1});
  CollectFirstFoodTutorial& t = MakeFood();
  ASSERT_EQ(t.Building(), &first);
  // The run gives a stack to the facility it holds and leaves other matching ones empty.
  ASSERT_EQ(Stacks(second), 0);
  TakeTile(first);
  ASSERT_TRUE(t.IsRunning());
  EXPECT_EQ(t.Building(), &second);
  EXPECT_EQ(t.State(), Food::HighlightFood);
  EXPECT_EQ(Stacks(second), 1) << "the facility found in its place gets a stack to collect";
  // The facility that left no longer moves the run.
  ASSERT_TRUE(first.ProfitModule().TryCollectProfit());
  // The first facility left with the stack made at the start, so its collection above truly
  // succeeds and empties it. A subscription left on it would have ended the run here.
  EXPECT_TRUE(t.IsRunning());
  Take();
  TakeTile(second);
  // No "finished" entry follows: losing the last facility stops the run without completing it.
  EXPECT_EQ(Take(), (Strings{"stopped CollectFirstFood", "none"}));
  EXPECT_FALSE(t.IsCompleted());
}

TEST_F(CollectTutorialsTest, AMovedFoodFacilityIsPointedAtAgainAndItsStackStillEndsTheRun) {
  buildings::FacilityBuilding& facility = PlaceFacility({1, 1});
  CollectFirstFoodTutorial& t = MakeFood();
  CountSteps(t);
  // A move keeps the same building object, so the run announces its step once more instead of
  // searching for another facility.
  ASSERT_TRUE(islands->CurrentIsland()->MoveBuilding(facility, {1, 5}, false));
  EXPECT_EQ(stepCount, 1);
  EXPECT_EQ(t.State(), Food::HighlightFood);
  Take();
  // Succeeds with the stack made at the start, which shows that the move neither lost it nor cut
  // the run off from the facility's events.
  ASSERT_TRUE(Collect(facility));
  EXPECT_EQ(Take(), (Strings{"stopped CollectFirstFood", "none", "finished CollectFirstFood"}));
  TakeTile(facility);
}

TEST_F(CollectTutorialsTest, TheAppealRunGoesFromThePinToTheCounterAndEndsOnItsContinue) {
  // Placed first and of another kind than the story's "quietPen", so holding the second pen proves
  // that the kind decides and not the order.
  PlacePen({1, 1}, "otherPen");
  habitats::HabitatBuilding& pen = PlacePen({4, 1});
  CollectFirstAppealTutorial& t = MakeAppeal({T::Introduction});
  EXPECT_FALSE(t.CanBegin()) << "the feeding tutorial not done";
  CollectFirstAppealTutorial& ready = MakeAppeal();
  ASSERT_EQ(ready.State(), Appeal::HighlightProfitPin);
  EXPECT_EQ(ready.Building(), &pen);
  EXPECT_EQ(pen.ProfitModule().ProfitStackAmount(), 0) << "the appeal run makes no stack";
  ready.Continue();
  EXPECT_EQ(ready.State(), Appeal::HighlightProfitPin) << "no continue at the pin";
  // A waiting stack alone does not advance the step; the collection below does.
  pen.ProfitModule().ForceGenerateProfit();
  EXPECT_EQ(ready.State(), Appeal::HighlightProfitPin);
  // Unlike the food run, collecting here moves on to the appeal counter, and the run lasts until
  // Continue is called there.
  ASSERT_TRUE(Collect(pen));
  EXPECT_EQ(ready.State(), Appeal::HighlightAppeal);
  Take();
  ready.Continue();
  EXPECT_EQ(Take(), (Strings{"stopped CollectFirstAppeal", "none", "finished CollectFirstAppeal"}));
  EXPECT_TRUE(ready.IsCompleted());
}

TEST_F(CollectTutorialsTest, AnAppealHabitatThatLeavesAtThePinHandsTheRunToAnother) {
  habitats::HabitatBuilding& first = PlacePen({1, 1});
  habitats::HabitatBuilding& second = PlacePen({4, 1});
  CollectFirstAppealTutorial& t = MakeAppeal();
  // Made while the pen still stands, so that its collection after leaving has something to take
  // and would advance a run still listening to it.
  first.ProfitModule().ForceGenerateProfit();
  TakePen(first);
  ASSERT_TRUE(t.IsRunning());
  EXPECT_EQ(t.Building(), &second);
  EXPECT_EQ(t.State(), Appeal::HighlightProfitPin);
  ASSERT_TRUE(first.ProfitModule().TryCollectProfit());
  EXPECT_EQ(t.State(), Appeal::HighlightProfitPin) << "the habitat that left no longer moves the run";
  // The appeal run makes no stack for the replacement either, so the test supplies one; collecting
  // it proves that the run now follows the second pen.
  second.ProfitModule().ForceGenerateProfit();
  ASSERT_TRUE(Collect(second));
  EXPECT_EQ(t.State(), Appeal::HighlightAppeal);
}

}  // namespace
}  // namespace fernwake::tutorials::testing
