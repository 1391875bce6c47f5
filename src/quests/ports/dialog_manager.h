#pragma once
// How the story campaign starts a character dialog. The dialog manager of the tutorials library,
// which comes after the quests, implements it.

#include <functional>
#include <string_view>

namespace fernwake::quests {

class IDialogManager {
 public:
  virtual ~IDialogManager() = default;
  // Queues the dialog of that identifier; onDialogFinished (may be empty) runs when it ends, or at
  // once when no such dialog exists.
  virtual void StartDialog(std::string_view dialogIdentifier, std::function<void()> onDialogFinished) = 0;
};

}  // namespace fernwake::quests
