#include "tutorials/dialogs/dialog.h"

namespace fernwake::tutorials {

Dialog::Dialog(std::shared_ptr<const DialogSettings> dialogSettings, const app::AboutYouData& aboutYouData,
               std::function<void()> onDialogFinished)
    : _dialogSettings(std::move(dialogSettings)),
      _aboutYouData(aboutYouData),
      _onDialogFinished(std::move(onDialogFinished)),
      _dialogLines(_dialogSettings->DialogLines()) {}

void Dialog::TryNextDialogLine() {
  if (_dialogLines.empty()) return;
  // The finished event's listener drops its reference to this dialog; keep it until the raise is over.
  const std::shared_ptr<Dialog> keep = weak_from_this().lock();
  _dialogLines.erase(_dialogLines.begin());
  if (!_dialogLines.empty()) {
    if (_dialogLines.front().ShouldPauseDialog()) {
      Pause();
    } else {
      FireDialogUpdatedEvent();
    }
    return;
  }
  if (_onDialogFinished) {
    // Run once: the dialog is over whatever the callback does.
    const std::function<void()> callback = std::move(_onDialogFinished);
    _onDialogFinished = nullptr;
    callback();
  }
  FireDialogFinishedEvent();
}

void Dialog::Pause() {
  _isPaused = true;
  FireDialogPausedEvent();
  FireDialogUpdatedEvent();
}

void Dialog::Resume() {
  _isPaused = false;
  FireDialogPausedEvent();
  FireDialogUpdatedEvent();
}

}  // namespace fernwake::tutorials
