/*
 * Answers questions about the active dialog through a lifetime-bound pointer and raises the
 * manager's two events again as its own, so listeners can subscribe before any manager exists.
 * SetDialogManager drops the old bindings before it makes new ones, and each query fetches the
 * pointer afresh.
 */
#include "app/tutorial/dialog_intermediary.h"

namespace fernwake::app {

void DialogIntermediary::SetDialogManager(IDialogManager* dialogManager) {
  _changed.Reset();
  _updated.Reset();
  _dialogManager.reset();
  if (dialogManager == nullptr) return;
  _dialogManager = host::LifetimePtr<IDialogManager>(*dialogManager);
  _changed = host::EventSubscription<>::WhileAlive(dialogManager->Lifetime(), dialogManager->DialogChangedEvent(),
                                                   {this, &DialogIntermediary::FireDialogChangedEvent});
  _updated = host::EventSubscription<>::WhileAlive(dialogManager->Lifetime(), dialogManager->DialogUpdatedEvent(),
                                                   {this, &DialogIntermediary::FireDialogUpdatedEvent});
}

bool DialogIntermediary::HasActiveDialog() const {
  const IDialogManager* manager = _dialogManager.get();
  return manager != nullptr && manager->HasActiveDialog();
}

bool DialogIntermediary::IsPaused() const {
  const IDialogManager* manager = _dialogManager.get();
  // The pause state counts only while a dialog is active, so a manager without one gives false
  // whatever it says about pausing.
  return manager != nullptr && manager->HasActiveDialog() && manager->IsActiveDialogPaused();
}

bool DialogIntermediary::HasDialogScheduled() const {
  const IDialogManager* manager = _dialogManager.get();
  return manager != nullptr && manager->HasDialogScheduled();
}

}  // namespace fernwake::app
