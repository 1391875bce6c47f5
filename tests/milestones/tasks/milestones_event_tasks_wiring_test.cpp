/*
 * Checks that a milestones event builds its tasks module from its properties text and from the
 * quest factory in its dependencies, and that the module survives a save. The fixture supplies the
 * world, the runner and the factory; the test chooses whether the factory is handed over. The
 * event is first run without it, then with it, then written to text, read back and initialized
 * again. Gold spending drives the one quest, so its progress shows whether the restored event is
 * still connected to the game state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/model/event_dependencies.h"
#include "milestones/tasks/milestones_event_tasks_module.h"
#include "milestones/test_milestones_kind.h"
#include "persistence/storage/storage.h"
#include "quests/quest_factory_fixture.h"

namespace fernwake::milestones {
namespace {

using testing::EventLines;
using testing::Join;
using testing::MilestoneLines;
using testing::RequiredLines;
using testing::TestMilestonesEvent;

// The event over the game's quest factory in the park world: the tasks come with the properties
// text and the factory that the events' dependencies carry.
class MilestonesEventTasksWiringTest : public quests::testing::QuestFactoryWorldTest {
 protected:
  void TearDown() override {
    // The event holds raw pointers to the world, runner and popups, so it is released and
    // destroyed before the base class tears those down.
    if (event) event->Release();
    event.reset();
    QuestFactoryWorldTest::TearDown();
  }
  events::EventDirector::EventDependencies Dependencies(bool withFactory) {
    events::EventDirector::EventDependencies dependencies;
    dependencies.RoutineRunner = &runner;
    dependencies.PopupManager = &popups;
    dependencies.GameState = &*world->gameState;
    dependencies.Properties = &world->parts.properties;
    // A null factory is the one difference between the two setups, so a change in the outcome can
    // only come from it.
    dependencies.QuestFactory = withFactory ? factory.get() : nullptr;
    return dependencies;
  }
  std::vector<std::string> Lines() const {
    // One daily task and one quest share the difficulty Easy, so the draw has a single outcome.
    // The equal range ends fix the target at 3 and the reward at 40.
    return Join({RequiredLines(), MilestoneLines("m1", 100, "Gold,1", ""),
                 EventLines({"milestonesEventTasks.ongoingTaskRepetitionCooldown = 1",
                             "milestonesEventTasks.d1.type = milestonesEventDailyTask",
                             "milestonesEventTasks.d1.difficulties = Easy",
                             "milestonesEventTasks.q1.type = milestonesEventTaskQuest",
                             "milestonesEventTasks.q1.questType = SpendGold", "milestonesEventTasks.q1.targetRange = 3~3",
                             "milestonesEventTasks.q1.targetStepSize = 1",
                             "milestonesEventTasks.q1.levelMultiplierRange = 1~1",
                             "milestonesEventTasks.q1.rewardRange = 40~40", "milestonesEventTasks.q1.difficulty = Easy"})});
  }
  void SpendGold(int64_t amount) {
    // The same amount is earned first, so the spending is covered and the balance ends where it
    // began.
    world->gameState->EarnCurrencies(app::Currency("Gold", amount), foundation::CurrenciesEarnedReason::CheatMenu);
    world->gameState->SpendCurrencies(app::Currency("Gold", amount), foundation::CurrenciesSpentReason::CheatMenu);
  }

  std::unique_ptr<TestMilestonesEvent> event;
};

TEST_F(MilestonesEventTasksWiringTest, TheEventBuildsItsTasksOverTheQuestFactoryAndKeepsThemInItsSave) {
  event = std::make_unique<TestMilestonesEvent>(3600, events::ZovUzidEventSpecs("R-1", "", Lines()), Dependencies(false));
  event->Initialize();
  // Without the quest factory there is nothing to draw with, and no tasks.
  EXPECT_EQ(event->TasksModule(), nullptr);
  EXPECT_FALSE(event->Serialize().Contains("TasksModule"));
  event->Release();

  event = std::make_unique<TestMilestonesEvent>(3600, events::ZovUzidEventSpecs("R-1", "", Lines()), Dependencies(true));
  event->Initialize();
  ASSERT_NE(event->TasksModule(), nullptr);
  // d1 is the only task in the group, so index 0 is safe to read once the module exists.
  MilestonesEventTaskQuest* quest = event->TasksModule()->DailyTasks().Tasks()[0]->Quest();
  ASSERT_NE(quest, nullptr);
  EXPECT_EQ(quest->Identifier(), "q1");
  // Two of the three Gold needed, which leaves the quest unfinished when it is saved.
  SpendGold(2);

  const std::string text = persistence::Storage::DictToString(*event->Serialize().InternalDictionary());
  event->Release();
  // This constructor takes only the stored data, so the dependencies have to be resolved before
  // Initialize can build the module again.
  event = events::RestoreEvent<TestMilestonesEvent>(persistence::StorageDictionary(persistence::Storage::StringToDict(text)));
  event->ResolveDependencies(Dependencies(true));
  event->Initialize();
  ASSERT_NE(event->TasksModule(), nullptr);
  quest = event->TasksModule()->DailyTasks().Tasks()[0]->Quest();
  ASSERT_NE(quest, nullptr);
  EXPECT_EQ(quest->Progress(), 2);
  // 2 restored and 1 new make 3, the target, so the task now counts as unclaimed.
  SpendGold(1);
  // The HUD's count of what waits to be collected.
  EXPECT_EQ(event->TasksModule()->UnclaimedTasks(), 1);
}

}  // namespace
}  // namespace fernwake::milestones
