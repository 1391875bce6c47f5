#pragma once
// The popups persistence asks for, built as the real requests and handed to the running game's
// popup manager: the save warnings' message popup and the cloud resolver's conflict and message
// popups.

#include "app/popups/popup_manager.h"
#include "persistence/cloud/conflict_popups.h"
#include "persistence/storage/save_warning_popups.h"

namespace fernwake::app {

class PersistencePopups final : public persistence::ISaveWarningPopups, public persistence::ICloudConflictPopups {
 public:
  explicit PersistencePopups(PopupManager& popupManager) : _popupManager(popupManager) {}

  void RequestSinglePopup(persistence::MessagePopup popup) override;
  void RequestInActiveSequence(persistence::MessagePopup popup) override;
  void RequestInActiveSequence(persistence::CloudConflictPopup popup) override;

 private:
  PopupManager& _popupManager;
};

}  // namespace fernwake::app
