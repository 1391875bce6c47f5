#pragma once
// What the game scene's cloud-save resolver asks of the popup framework: the cloud conflict popup,
// which shows both sides and lets the player choose one, and message popups, each in the active
// popup sequence. The application library implements this over its popup manager.

#include <functional>
#include <optional>

#include "foundation/values/date_time.h"
#include "persistence/cloud/cloud_types.h"
#include "persistence/storage/save_warning_popups.h"

namespace fernwake::persistence {

// The chosen side's action gets a callback that closes the popup once the choice is carried out;
// closing the popup calls the close action once.
struct CloudConflictPopup {
  // Called by the resolver when it has carried out the choice.
  using ConflictResolutionCallback = std::function<void()>;
  using ChoiceAction = std::function<void(ConflictResolutionCallback)>;

  ChoiceAction LocalAction;
  ChoiceAction CloudAction;
  foundation::DateTime LocalSaveTime;
  std::optional<HavrelCloudGameState> CloudGameState;
  std::function<void()> CloseAction;
};

class ICloudConflictPopups {
 public:
  virtual ~ICloudConflictPopups() = default;
  // Each in the active popup sequence, or alone when none is active.
  virtual void RequestInActiveSequence(MessagePopup popup) = 0;
  virtual void RequestInActiveSequence(CloudConflictPopup popup) = 0;
};

}  // namespace fernwake::persistence
