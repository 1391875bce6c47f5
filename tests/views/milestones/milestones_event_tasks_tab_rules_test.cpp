#include "views/milestones/milestones_event_tasks_tab_rules.h"

#include <gtest/gtest.h>

namespace fernwake::views {
namespace {

using quests::QuestState;

TEST(MilestonesEventTasksTabRulesTest, AnOngoingItemShowsItsCooldownFaceAndItsDiscardCountOrResetTimer) {
  struct Case {
    const char* name;
    OngoingTaskFacts facts;
    OngoingTaskItemVisuals expected;
  } cases[] = {
      // {cooldown, gold pass, can discard, reset scheduled}
      // {active, cooldown, timer, video, discard interactable, count, reset timer}
      {"ready, discards left", {false, false, true, true}, {true, false, false, false, true, true, false}},
      {"cooldown without the pass offers a video", {true, false, true, true}, {false, true, true, true, true, true, false}},
      {"cooldown with the pass offers none", {true, true, true, true}, {false, true, true, false, true, true, false}},
      {"no discards left counts down to the reset", {false, false, false, true}, {true, false, false, false, false, false, true}},
      // Between a reset's end and its successor nothing counts down, and the count stays hidden.
      {"no discards left and no reset", {false, true, false, false}, {true, false, false, false, false, false, false}},
      {"cooldown and no discards left", {true, false, false, true}, {false, true, true, true, false, false, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(OngoingTaskVisuals(c.facts), c.expected) << c.name;
}

TEST(MilestonesEventTasksTabRulesTest, AQuestsStateDecidesCollectProgressCheckmarkFrameAndStart) {
  struct Case {
    QuestState state;
    bool goTo;
    TaskQuestItemVisuals expected;
  } cases[] = {
      // {collect, completed fill, progress bar, checkmark, frame interactable, start}
      {QuestState::InProgress, true, {false, false, true, false, true, true}},
      {QuestState::InProgress, false, {false, false, true, false, true, false}},
      {QuestState::Achieved, true, {true, true, false, false, false, false}},
      {QuestState::Completed, true, {false, true, true, true, false, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TaskQuestVisuals(c.state, c.goTo), c.expected) << static_cast<int>(c.state) << " go to " << c.goTo;
}

}  // namespace
}  // namespace fernwake::views
