/*
 * Checks how the task group of an event's property lines is parsed into daily tasks, ongoing tasks
 * and quest records. Each test joins the required event lines with task lines, parses them and
 * reads the resulting lists, counts or error. Negative counts are tolerated and logged, while a
 * missing required key leaves no properties at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "milestones/tasks/tasks_fixture.h"

namespace fernwake::milestones {
namespace {

using foundation::MilestonesEventTaskDifficulty;
using testing::DailyTask;
using testing::Join;
using testing::OngoingTask;
using testing::RequiredLines;
using testing::TaskLines;
using testing::TaskQuest;

using MilestonesEventTasksPropertiesTest = testing::MilestonesTest;

TEST_F(MilestonesEventTasksPropertiesTest, TheGroupListsItsTasksAndQuestsInTreeOrder) {
  // "later" is written before "first" on purpose: the lists keep the order of the lines, so a
  // sorted result would fail the checks below.
  auto properties = Parse(Join({RequiredLines(), TaskLines({"ongoingTaskRepetitionCooldown = 2"}),
                                DailyTask("later", "Hard"), DailyTask("first", "Easy, Medium"),
                                OngoingTask("o1", "All", 45), TaskQuest("q1", "SpendGold", "Medium", 7, 30)}));
  ASSERT_NE(properties, nullptr);
  const MilestonesEventTasksProperties* tasks = properties->MilestonesEventTasksProperties();
  ASSERT_NE(tasks, nullptr);
  EXPECT_EQ(tasks->OngoingTaskRepetitionCooldown(), 2);
  EXPECT_EQ(tasks->OngoingTasksDiscardAmountPerDay(), MilestonesEventTasksProperties::DefaultOngoingTasksDiscardAmountPerDay);
  ASSERT_EQ(tasks->DailyTasks().size(), 2u);
  // A task is identified by its full path in the tree, whereas a quest record further down goes by
  // its own key alone.
  EXPECT_EQ(tasks->DailyTasks()[0].Identifier(), "testMilestonesEvent.milestonesEventTasks.later");
  EXPECT_EQ(tasks->DailyTasks()[1].Difficulties(), MilestonesEventTaskDifficulty::Easy | MilestonesEventTaskDifficulty::Medium);
  ASSERT_EQ(tasks->OngoingTasks().size(), 1u);
  EXPECT_EQ(tasks->OngoingTasks()[0].CooldownInMinutes(), 45);
  ASSERT_EQ(tasks->Quests().size(), 1u);
  const app::MilestonesEventTaskQuestProperties& quest = tasks->Quests()[0];
  EXPECT_EQ(quest.Identifier(), "q1");
  EXPECT_EQ(quest.QuestType(), foundation::QuestType::SpendGold);
  // The single number 7 reads as a range with equal ends, and so does the reward of 30.
  EXPECT_EQ(quest.TargetRange(), (foundation::Range<int32_t>{7, 7}));
  EXPECT_EQ(quest.RewardRange(), (foundation::Range<int32_t>{30, 30}));
  EXPECT_EQ(quest.Difficulty(), MilestonesEventTaskDifficulty::Medium);

  // Without the group the event has no tasks.
  EXPECT_FALSE(Parse(RequiredLines())->HasMilestonesEventTasksProperties());
}

TEST_F(MilestonesEventTasksPropertiesTest, NegativeCountsReadAsNone) {
  struct Case {
    const char* key;
    int32_t repetition;
    int32_t discards;
  };
  // Each case spoils one key and expects the other count unharmed: -2 reads as 0 beside the
  // default 3 discards, and -1 reads as 0 beside a repetition of 1.
  for (const Case c : {Case{"ongoingTaskRepetitionCooldown = -2", 0, 3},
                       Case{"ongoingTasksDiscardAmountPerDay = -1", 1, 0}}) {
    std::vector<std::string> keys = {c.key};
    // The line is added only when the case does not set this key itself, so that the key never
    // appears twice. It supplies the repetition of 1 that the second case expects.
    if (std::string(c.key).rfind("ongoingTaskRepetitionCooldown", 0) != 0) keys.push_back("ongoingTaskRepetitionCooldown = 1");
    auto properties = Parse(Join({RequiredLines(), TaskLines(keys)}));
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->MilestonesEventTasksProperties()->OngoingTaskRepetitionCooldown(), c.repetition) << c.key;
    EXPECT_EQ(properties->MilestonesEventTasksProperties()->OngoingTasksDiscardAmountPerDay(), c.discards) << c.key;
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "; it reads as 0")) << c.key;
  }
}

TEST_F(MilestonesEventTasksPropertiesTest, AMissingRequiredKeyFailsTheEventsProperties) {
  std::string error;
  // The parser is called directly here to get at its error text. Task "d" has a type but no
  // difficulties.
  auto properties = ParseMilestonesEventProperties<testing::TestMilestonesEventProperties>(
      Join({RequiredLines(), TaskLines({"ongoingTaskRepetitionCooldown = 1", "d.type = milestonesEventDailyTask"})}),
      balance->BuildingPropertiesList(), testing::TestMilestonesEventProperties::RootGroupKey, "TestMilestonesEventProperties",
      error);
  EXPECT_EQ(properties, nullptr);
  // The message has to name the missing key, so that whoever edits the lines can find it.
  EXPECT_NE(error.find("difficulties"), std::string::npos) << error;
}

}  // namespace
}  // namespace fernwake::milestones
