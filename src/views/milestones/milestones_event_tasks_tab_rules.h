#pragma once
// The rules of the milestone event's tasks tab that need no UI tree: what a task item shows for its
// quest's state, and what an ongoing task item shows for its cooldown, the gold pass and the day's
// discards.

#include <cstdint>

#include "quests/quest_state.h"

namespace fernwake::views {

// What a task item shows for its quest's state.
struct TaskQuestItemVisuals {
  bool collectButton = false;
  // The fill shows the completed sprite (else the active one).
  bool completedFill = false;
  // Daily items.
  bool progressBar = true;
  bool checkmark = false;
  bool frameInteractable = false;
  // Ongoing items: the start button, which leads to what the quest asks.
  bool startButton = false;
  bool operator==(const TaskQuestItemVisuals&) const = default;
};
TaskQuestItemVisuals TaskQuestVisuals(quests::QuestState state, bool hasGoToActions);

// What an ongoing task's item is told about its task.
struct OngoingTaskFacts {
  bool cooldownRunning = false;
  bool goldPassPurchased = false;
  bool canDiscard = false;
  // The list's discard reset has an end time.
  bool discardResetScheduled = false;
};

// What an ongoing task's item shows: while a cooldown runs its cooldown face (with the video button
// only until the gold pass is bought, which ends cooldowns anyway), else its active face; the
// discard count while a discard is left, else the time until the discards come back.
struct OngoingTaskItemVisuals {
  bool activeContent = true;
  bool cooldownContent = false;
  bool cooldownTimer = false;
  bool watchVideoButton = false;
  bool discardInteractable = false;
  bool discardCount = false;
  bool discardResetTimer = false;
  bool operator==(const OngoingTaskItemVisuals&) const = default;
};
OngoingTaskItemVisuals OngoingTaskVisuals(const OngoingTaskFacts& facts);

}  // namespace fernwake::views
