#pragma once
// What the views use of the quests. The quests subsystem implements it; until it lands only tests
// provide it.

namespace fernwake::ui {

// A quest's "go to" actions.
class QuestActions {
 public:
  virtual ~QuestActions() = default;
  // Closes popups and, when no tutorial runs, shows the target on the island or opens the target
  // popup.
  virtual void Perform() = 0;
};

}  // namespace fernwake::ui
