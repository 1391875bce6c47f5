/*
 * Checks that game events lead to a search for a tutorial only through triggers that are switched
 * on. Each test builds a manager with Make, raises events on the fixture's world or event
 * director, and reads the outcome with Take: "none" is a search that found nothing, an empty list
 * means no search at all. The manager switches its triggers off while a tutorial runs and on again
 * when it stops incomplete.
 */
#include "tutorials/triggers/tutorial_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tutorials/tutorial_fixture.h"

namespace fernwake::tutorials::testing {
namespace {

using Strings = std::vector<std::string>;
using T = TutorialType;

class TutorialTriggerTest : public TutorialTest {
 protected:
  economy::GameState& State() { return *world->gameState; }
};

TEST_F(TutorialTriggerTest, EachWatchedEventAsksForATutorialOnlyWhileNoneRuns) {
  struct Row {
    const char* name;
    std::function<void()> fire;
  };
  const Row rows[] = {
      {"level-up", [this] { State().FireVisuallyLevelledUpEvent(2); }},
      {"balance", [this] { State().FireBalanceChangedEvent({}, {}, {}); }},
      {"breeding", [this] { breeding->BreedingStateUpdatedEvent.Raise(); }},
      {"dialog", [this] { dialogManager.FireDialogUpdatedEvent(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Make({T::Introduction});
    FakeTutorial& intro = Fake(T::Introduction);
    row.fire();
    // Exactly one entry: although all the triggers are on, one event leads to one search.
    EXPECT_EQ(Take(), (Strings{"none"}));
    intro.canBegin = true;
    row.fire();
    EXPECT_EQ(Take(), (Strings{"started Introduction"}));
    EXPECT_TRUE(TriggersOff());
    // While it runs the event asks for nothing.
    row.fire();
    EXPECT_EQ(Take(), Strings{});
    intro.canBegin = false;
    intro.DoStop();
    EXPECT_TRUE(TriggersOn());
    Take();
  }
}

TEST_F(TutorialTriggerTest, AnAddedEventAsksOnlyWhileAnActiveEventOfTheKindRuns) {
  Make({T::ZovUzidEvent, T::ZuderAdazuvEvent});
  director.Add();
  EXPECT_EQ(Take(), Strings{});
  director.active.insert(foundation::EventType::ZuderAdazuv);
  // Add only raises the added event. What is running is read from director.active, where each of
  // the two event triggers looks for its own kind.
  director.Add();
  // One trigger of the two asks.
  EXPECT_EQ(Take(), (Strings{"none"}));
  director.active.insert(foundation::EventType::ZovUzid);
  director.Add();
  EXPECT_EQ(Take(), (Strings{"none", "none"}));
}

TEST_F(TutorialTriggerTest, SwitchingTheTriggersOnTwiceSubscribesEachOnce) {
  Make({T::Introduction});
  const size_t levelUps = State().VisuallyLevelledUpEvent.Count();
  const size_t added = director.added.Count();
  for (const auto& trigger : manager->Triggers()) trigger->Enable();
  EXPECT_EQ(State().VisuallyLevelledUpEvent.Count(), levelUps);
  EXPECT_EQ(director.added.Count(), added);
  State().FireVisuallyLevelledUpEvent(3);
  EXPECT_EQ(Take(), (Strings{"none"}));
  for (const auto& trigger : manager->Triggers()) trigger->Disable();
  for (const auto& trigger : manager->Triggers()) trigger->Disable();
  EXPECT_EQ(State().VisuallyLevelledUpEvent.Count(), levelUps - 1);
  // Two fewer, since both event triggers listen to the added event; they exist although the
  // catalogue holds Introduction alone. The second round of Disable takes nothing more away.
  EXPECT_EQ(director.added.Count(), added - 2);
}

TEST_F(TutorialTriggerTest, ATriggerSwitchedOffDuringItsOwnEventAsksForNothingInThatRaise) {
  // A handler that runs before the trigger's quits every tutorial: all are completed, so the
  // triggers stay off, but the trigger's handler is still in the raise.
  host::EventSubscription<int32_t> first(State().VisuallyLevelledUpEvent, [this](int32_t) { manager->QuitTutorial(); });
  Make({T::Introduction, T::BuildHabitatIntroduction});
  Take();
  State().FireVisuallyLevelledUpEvent(2);
  // The single "none" is the search the quit makes at its end. The trigger's handler is still
  // called after that, and a second "none" would show that it had asked although switched off.
  EXPECT_EQ(Take(), (Strings{"finished Introduction", "finished BuildHabitatIntroduction", "none"}));
  EXPECT_TRUE(manager->AllTutorialsFinished());
  EXPECT_TRUE(TriggersOff());
}

}  // namespace
}  // namespace fernwake::tutorials::testing
