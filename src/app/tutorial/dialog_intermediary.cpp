#include "app/tutorial/dialog_intermediary.h"

namespace fernwake::app {

DialogIntermediary::~DialogIntermediary() { SetDialogManager(nullptr); }

void DialogIntermediary::SetDialogManager(IDialogManager* dialogManager) {
  if (_dialogManager != nullptr) {
    _dialogManager->DialogChangedEvent().Unsubscribe({this, &DialogIntermediary::FireDialogChangedEvent});
    _dialogManager->DialogUpdatedEvent().Unsubscribe({this, &DialogIntermediary::FireDialogUpdatedEvent});
  }
  _dialogManager = dialogManager;
  if (_dialogManager != nullptr) {
    _dialogManager->DialogChangedEvent().Subscribe({this, &DialogIntermediary::FireDialogChangedEvent});
    _dialogManager->DialogUpdatedEvent().Subscribe({this, &DialogIntermediary::FireDialogUpdatedEvent});
  }
}

bool DialogIntermediary::HasActiveDialog() const {
  return _dialogManager != nullptr && _dialogManager->HasActiveDialog();
}

bool DialogIntermediary::IsPaused() const {
  return _dialogManager != nullptr && _dialogManager->HasActiveDialog() && _dialogManager->IsActiveDialogPaused();
}

}  // namespace fernwake::app
