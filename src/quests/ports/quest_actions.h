#pragma once
// A quest's "go to" actions: what leads the player to what a story or event task quest is about.
// The quest actions implement this (they need the islands view, the popups and the tutorials, which
// come after the quest model); until they land no quest holds actions, and only tests provide them.

namespace fernwake::quests {

class QuestActions {
 public:
  virtual ~QuestActions() = default;
  // Closes the open popups and, unless a tutorial runs, starts leading the player to the target.
  virtual void Perform() = 0;
  // Stops what Perform started; the quest calls it when it is released.
  virtual void Release() = 0;
};

}  // namespace fernwake::quests
