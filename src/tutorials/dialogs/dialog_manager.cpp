/*
 * Plays character dialogs one at a time, in the order they were started. StartDialog queues a
 * valid dialog and TryStartDialog promotes the front entry once nothing blocks it. The entry stays
 * queued while it plays; OnDialogFinished removes it and tries the next. The end of a tutorial and
 * a popup sequence update retry too, since either may free a waiting queue.
 */
#include "tutorials/dialogs/dialog_manager.h"

#include <algorithm>
#include <string>

#include "app/popups/popup_manager.h"
#include "app/tutorial/tutorial_intermediary.h"

namespace fernwake::tutorials {

DialogManager::DialogManager(app::PopupManager& popupManager, app::TutorialIntermediary& tutorialIntermediary,
                             const app::AboutYouData& aboutYouData, const IDialogSettingsSource& dialogSettings)
    : _popupManager(popupManager),
      _tutorialIntermediary(tutorialIntermediary),
      _aboutYouData(aboutYouData),
      _dialogSettings(dialogSettings),
      _tutorialFinished(tutorialIntermediary.TutorialFinishedEvent, {this, &DialogManager::OnTutorialFinished}),
      _popupSequenceUpdated(host::EventSubscription<>::WhileAlive(popupManager.Lifetime(),
                                                                  popupManager.PopupSequenceUpdatedEvent,
                                                                  {this, &DialogManager::OnPopupSequenceUpdated})) {}

void DialogManager::StartDialog(std::string_view dialogIdentifier, std::function<void()> onDialogFinished) {
  std::shared_ptr<const DialogSettings> settings = _dialogSettings.FindDialogSettings(dialogIdentifier);
  if (!settings || !settings->IsValid()) {
    if (onDialogFinished) onDialogFinished();
    return;
  }
  auto dialog = std::make_shared<Dialog>(std::move(settings), _aboutYouData, std::move(onDialogFinished));
  QueuedDialog queued{dialog, {}, {}};
  queued.finished = host::EventSubscription<Dialog&>(dialog->DialogFinishedEvent, {this, &DialogManager::OnDialogFinished});
  queued.updated = host::EventSubscription<Dialog&>(dialog->DialogUpdatedEvent, {this, &DialogManager::OnDialogUpdated});
  _dialogQueue.push_back(std::move(queued));
  // When dialog A's callback starts B, A is still active here, so B only queues; A's finished
  // event, raised after the callback, then promotes B.
  TryStartDialog(nullptr);
}

bool DialogManager::CanStartDialog() const {
  return _activeDialog == nullptr && !_dialogQueue.empty() && !_popupManager.IsShowingPopup() &&
         !_tutorialIntermediary.HasActiveTutorial();
}

void DialogManager::TryStartDialog(const Dialog* finishedDialog) {
  // OnDialogFinished has already cleared the active dialog, so it passes the finished one for
  // comparison. A ending with B queued, or with nothing queued, raises one change; a call while A
  // keeps playing raises none.
  const Dialog* before = finishedDialog != nullptr ? finishedDialog : _activeDialog.get();
  if (CanStartDialog()) _activeDialog = _dialogQueue.front().dialog;
  if (before != _activeDialog.get()) FireDialogChangedEvent();
}

void DialogManager::OnDialogFinished(Dialog& dialog) {
  // Held until this handler is done: the queue entry below is its last other owner.
  const std::shared_ptr<Dialog> finished = dialog.shared_from_this();
  auto it = std::find_if(_dialogQueue.begin(), _dialogQueue.end(),
                         [&](const QueuedDialog& q) { return q.dialog.get() == &dialog; });
  if (it != _dialogQueue.end()) _dialogQueue.erase(it);
  // Must be cleared before the next attempt, because CanStartDialog refuses while a dialog is
  // active.
  if (_activeDialog.get() == &dialog) _activeDialog = nullptr;
  TryStartDialog(&dialog);
  FireDialogFinishedEvent();
}

void DialogManager::OnPopupSequenceUpdated() {
  if (_activeDialog && _activeDialog->IsPaused() && !_popupManager.IsShowingPopup() &&
      !_tutorialIntermediary.HasActiveTutorial()) {
    // Resume raises events whose listeners may finish the dialog and clear the active pointer, so
    // this copy keeps it alive through the call.
    const std::shared_ptr<Dialog> paused = _activeDialog;
    paused->Resume();
  }
  TryStartDialog(nullptr);
}

}  // namespace fernwake::tutorials
