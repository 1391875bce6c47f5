#include "tutorials/dialogs/dialog.h"

namespace fernwake::tutorials {

Dialog::Dialog(std::shared_ptr<const DialogSettings> dialogSettings, const app::AboutYouData& aboutYouData,
               std::function<void()> onDialogFinished)
    : _dialogSettings(std::move(dialogSettings)),
      _aboutYouData(aboutYouData),
      _onDialogFinished(std::move(onDialogFinished)) {}

void Dialog::TryNextDialogLine() {
  const std::vector<DialogLineSettings>& lines = _dialogSettings->DialogLines();
  if (_currentLine >= lines.size()) return;
  // The finished event's listener drops its reference to this dialog; keep it until the raise is over.
  const std::shared_ptr<Dialog> keep = weak_from_this().lock();
  ++_currentLine;
  if (_currentLine < lines.size()) {
    if (lines[_currentLine].ShouldPauseDialog()) {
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
