/*
 * Turns a failed save into one message popup. Construction and the controller's failure event lead
 * to the same method, which picks the texts from the current warning and sets a flag that stops
 * further popups from this object. Controller and popup manager are held by reference and must
 * outlive it.
 */
#include "persistence/storage/save_warning_handler.h"

#include "foundation/text/localization.h"
#include "foundation/build/game_constants.h"
#include "persistence/storage/storage_controller.h"

namespace fernwake::persistence {

using foundation::Localization;
using foundation::LocalizedString;

StorageWarningHandler::StorageWarningHandler(ISaveWarningPopups& popupManager, StorageController& storageController)
    : _popupManager(popupManager), _storageController(storageController) {
  _storageController.SaveFailedEvent.Subscribe({this, &StorageWarningHandler::OnSaveFailed});
  TryShowStorageWarningPopup(_storageController.GetStorageWarning());
}

StorageWarningHandler::~StorageWarningHandler() { Release(); }

void StorageWarningHandler::Release() {
  if (_released) return;
  _released = true;
  // Without this, the event could still call a destroyed handler.
  _storageController.SaveFailedEvent.Unsubscribe({this, &StorageWarningHandler::OnSaveFailed});
}

void StorageWarningHandler::OnSaveFailed() { TryShowStorageWarningPopup(_storageController.GetStorageWarning()); }

void StorageWarningHandler::TryShowStorageWarningPopup(StorageWarning storageWarning) {
  // None leaves the flag unset, so a later failure can still show the popup.
  if (storageWarning == StorageWarning::None || _hasShownPopupThisSession) return;

  // Unknown and CreateDirectoryUnauthorizedException both count as not full and get the
  // cannot-save text with the support address.
  const bool diskFull = storageWarning == StorageWarning::DiskFull;
  LocalizedString title = Localization::Key(diskFull ? "disk_full_title" : "disk_warning_title");
  LocalizedString body;
  if (diskFull) {
    body = Localization::Key("storage.disk_full_warning");
  } else {
    body = std::make_shared<foundation::FormatString>(
        Localization::Key("storage.cannot_save_warning"),
        foundation::LocalizedStrings{
            Localization::Literal(foundation::VRNGameConstants::Settings().SupportEmailAddress)});
  }

  _popupManager.RequestSinglePopup(MessagePopup{"storage_warning", std::move(title), std::move(body), true, nullptr});
  // Set after the request, so one that throws leaves the next failed save free to try again.
  _hasShownPopupThisSession = true;
}

}  // namespace fernwake::persistence
