#pragma once
// A quest's "go to" actions as the quests and the views see them: what leads the player to what a
// story or event task quest is about. The go-to actions of quests/actions/ implement it; the views
// know it as ui::QuestActions.

namespace fernwake::quests {

class IQuestActions {
 public:
  virtual ~IQuestActions() = default;
  // Closes the open popups and, unless a tutorial runs, starts leading the player to the target.
  virtual void Perform() = 0;
  // Stops what Perform started; the quest calls it when it is released.
  virtual void Release() = 0;
};

}  // namespace fernwake::quests
