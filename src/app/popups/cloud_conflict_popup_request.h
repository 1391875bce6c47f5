#pragma once
// The cloud conflict popup's request: both sides of the conflict and the player's two choices. Each
// choice gets a callback that closes the popup once the choice is carried out; closing the popup
// calls the close action once.

#include <functional>
#include <optional>

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"
#include "foundation/values/date_time.h"
#include "persistence/cloud/cloud_types.h"

namespace fernwake::app {

class CloudStorageConflictPopupRequest final : public PopupRequest {
 public:
  using ConflictResolutionCallback = std::function<void(std::function<void()> onResolved)>;

  CloudStorageConflictPopupRequest(ConflictResolutionCallback localAction, ConflictResolutionCallback remoteAction,
                                   foundation::DateTime utcSaveTime,
                                   std::optional<persistence::HavrelCloudGameState> remoteGameState,
                                   std::function<void()> closeAction)
      : PopupRequest(PopupTypes::CloudStorageConflictPopup, false, false, true, false, false),
        LocalAction(std::move(localAction)),
        RemoteAction(std::move(remoteAction)),
        UTCSaveTime(utcSaveTime),
        RemoteGameState(std::move(remoteGameState)),
        CloseAction(std::move(closeAction)) {}

  const ConflictResolutionCallback LocalAction;
  const ConflictResolutionCallback RemoteAction;
  const foundation::DateTime UTCSaveTime;
  const std::optional<persistence::HavrelCloudGameState> RemoteGameState;
  const std::function<void()> CloseAction;
};

}  // namespace fernwake::app
