/*
 * Turns a quest's state, or an ongoing task's facts, into one flag for each part of the item,
 * without reading or changing anything else.
 */
#include "views/milestones/milestones_event_tasks_tab_rules.h"

namespace fernwake::views {

TaskQuestItemVisuals TaskQuestVisuals(quests::QuestState state, bool hasGoToActions) {
  TaskQuestItemVisuals visuals;
  const bool inProgress = state == quests::QuestState::InProgress;
  visuals.collectButton = state == quests::QuestState::Achieved;
  // Achieved and Completed share this fill; a completed item still keeps its bar, with the
  // checkmark.
  visuals.completedFill = !inProgress;
  visuals.progressBar = state != quests::QuestState::Achieved;
  visuals.checkmark = state == quests::QuestState::Completed;
  visuals.frameInteractable = inProgress;
  visuals.startButton = inProgress && hasGoToActions;
  return visuals;
}

OngoingTaskItemVisuals OngoingTaskVisuals(const OngoingTaskFacts& facts) {
  OngoingTaskItemVisuals visuals;
  visuals.activeContent = !facts.cooldownRunning;
  visuals.cooldownContent = facts.cooldownRunning;
  visuals.cooldownTimer = facts.cooldownRunning;
  visuals.watchVideoButton = facts.cooldownRunning && !facts.goldPassPurchased;
  visuals.discardInteractable = facts.canDiscard;
  visuals.discardCount = facts.canDiscard;
  // With no discard left and no reset scheduled, neither the count nor the timer shows.
  visuals.discardResetTimer = !facts.canDiscard && facts.discardResetScheduled;
  return visuals;
}

}  // namespace fernwake::views
