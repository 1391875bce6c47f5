#pragma once
// The request for the cloud conflict popup: it shows both sides, lets the player choose one, and
// calls the chosen side's action with a callback that closes the popup once the choice is carried
// out. Closing the popup calls the close action once.

#include <functional>
#include <optional>
#include <utility>

#include "foundation/util/date_time.h"
#include "persistence/cloud/cloud_types.h"
#include "persistence/storage/save_warning_popups.h"

namespace fernwake::persistence {

class CloudStorageConflictPopupRequest final : public PopupRequest {
 public:
  // Called by the resolver when it has carried out the choice.
  using ConflictResolutionCallback = std::function<void()>;
  using ChoiceAction = std::function<void(ConflictResolutionCallback)>;

  CloudStorageConflictPopupRequest(ChoiceAction localAction, ChoiceAction cloudAction, foundation::DateTime localSaveTime,
                                   std::optional<HavrelCloudGameState> cloudGameState, std::function<void()> closeAction)
      : LocalAction(std::move(localAction)),
        CloudAction(std::move(cloudAction)),
        LocalSaveTime(localSaveTime),
        CloudGameState(std::move(cloudGameState)),
        CloseAction(std::move(closeAction)) {}

  ChoiceAction LocalAction;
  ChoiceAction CloudAction;
  foundation::DateTime LocalSaveTime;
  std::optional<HavrelCloudGameState> CloudGameState;
  std::function<void()> CloseAction;
};

}  // namespace fernwake::persistence
