#pragma once
// One playing of a character dialog: the lines still to show (the first is the current one), the
// pause state and the callback run when the last line is acknowledged. Every event passes the
// dialog and is raised synchronously.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "host/core/event.h"
#include "tutorials/dialogs/dialog_settings.h"

namespace fernwake::app {
class AboutYouData;
}

namespace fernwake::tutorials {

class Dialog : public std::enable_shared_from_this<Dialog> {
 public:
  // The profile must outlive the dialog; the callback may be empty.
  Dialog(std::shared_ptr<const DialogSettings> dialogSettings, const app::AboutYouData& aboutYouData,
         std::function<void()> onDialogFinished);
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  DialogSettings::DialogCinematicModeType DialogCinematicMode() const { return _dialogSettings->DialogCinematicMode(); }
  // None once every line was shown. Each line of the dialog has an address of its own (its record in
  // the settings), so a view tells the next line from the one it shows, even when both read alike.
  const DialogLineSettings* CurrentDialogLine() const {
    const std::vector<DialogLineSettings>& lines = _dialogSettings->DialogLines();
    return _currentLine < lines.size() ? &lines[_currentLine] : nullptr;
  }
  const app::AboutYouData& AboutYouData() const { return _aboutYouData; }
  bool IsPaused() const { return _isPaused; }

  // The current line was acknowledged: the next one becomes current (pausing when it says so), or
  // the callback runs and the dialog finishes. Once finished, a further call (a double tap on the
  // last line) does nothing.
  void TryNextDialogLine();
  void Pause();
  void Resume();

  void FireDialogUpdatedEvent() { DialogUpdatedEvent.Raise(*this); }
  void FireDialogFinishedEvent() { DialogFinishedEvent.Raise(*this); }
  void FireDialogPausedEvent() { DialogPausedEvent.Raise(*this); }

  host::Event<Dialog&> DialogUpdatedEvent;
  host::Event<Dialog&> DialogFinishedEvent;
  host::Event<Dialog&> DialogPausedEvent;

 private:
  std::shared_ptr<const DialogSettings> _dialogSettings;
  const app::AboutYouData& _aboutYouData;
  std::function<void()> _onDialogFinished;
  // The settings' line shown now; past the last one when finished.
  size_t _currentLine = 0;
  bool _isPaused = false;
};

}  // namespace fernwake::tutorials
