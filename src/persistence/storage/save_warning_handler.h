#pragma once
// Tells the player once per game that the disk is full or that the game cannot save. It reads the
// classification the storage keeps of its last failed save, which stays set for the rest of the run,
// so a new game shows the popup again at once.

#include "persistence/storage/save_warning_popups.h"
#include "persistence/storage/storage.h"

namespace fernwake::persistence {

class StorageController;

class StorageWarningHandler {
 public:
  // Subscribes to the controller's failed saves and at once tries the popup for a warning left by an
  // earlier failed save of this run.
  StorageWarningHandler(ISaveWarningPopups& popupManager, StorageController& storageController);
  ~StorageWarningHandler();
  StorageWarningHandler(const StorageWarningHandler&) = delete;
  StorageWarningHandler& operator=(const StorageWarningHandler&) = delete;

  // Unsubscribes; a second call does nothing.
  void Release();

 private:
  void OnSaveFailed();
  void TryShowStorageWarningPopup(StorageWarning storageWarning);

  ISaveWarningPopups& _popupManager;
  StorageController& _storageController;
  bool _hasShownPopupThisSession = false;
  bool _released = false;
};

}  // namespace fernwake::persistence
