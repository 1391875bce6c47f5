#pragma once
// The queue of character dialogs. A started dialog waits until no other dialog is active, no popup
// is open and no tutorial runs, then becomes the active dialog at the head of the queue until it
// finishes. Nothing of it is saved: after a restart the queue is empty.
//
// A dialog that reaches a pausing line lets the popup queue open its popups; it resumes when the
// popup queue next reports its sequences updated while no popup shows and no tutorial runs, so a
// pause never keeps the dialog (and with it every tutorial) waiting for good.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/tutorial/dialog_intermediary.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "quests/ports/dialog_manager.h"
#include "tutorials/dialogs/dialog.h"

namespace fernwake::app {
class AboutYouData;
class PopupManager;
class TutorialIntermediary;
}  // namespace fernwake::app

namespace fernwake::tutorials {

class DialogManager final : public app::IDialogManager, public quests::IDialogManager {
 public:
  // Everything given must outlive the manager.
  DialogManager(app::PopupManager& popupManager, app::TutorialIntermediary& tutorialIntermediary,
                const app::AboutYouData& aboutYouData, const IDialogSettingsSource& dialogSettings);
  DialogManager(const DialogManager&) = delete;
  DialogManager& operator=(const DialogManager&) = delete;

  // An unknown identifier, or a dialog without lines, runs the callback at once and queues nothing.
  void StartDialog(std::string_view dialogIdentifier, std::function<void()> onDialogFinished) override;

  bool HasActiveDialog() const override { return _activeDialog != nullptr; }
  bool IsActiveDialogPaused() const override { return _activeDialog != nullptr && _activeDialog->IsPaused(); }
  // True also while the active dialog plays.
  bool HasDialogScheduled() const override { return !_dialogQueue.empty(); }
  bool CanStartDialog() const;
  const std::shared_ptr<Dialog>& ActiveDialog() const { return _activeDialog; }

  // The scene's dialog view follows the manager, and a scene may outlive the game.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

  host::Event<>& DialogChangedEvent() override { return _dialogChangedEvent; }
  host::Event<>& DialogUpdatedEvent() override { return _dialogUpdatedEvent; }
  host::Event<>& DialogFinishedEvent() { return _dialogFinishedEvent; }
  void FireDialogChangedEvent() { _dialogChangedEvent.Raise(); }
  void FireDialogUpdatedEvent() { _dialogUpdatedEvent.Raise(); }
  void FireDialogFinishedEvent() { _dialogFinishedEvent.Raise(); }

 private:
  struct QueuedDialog {
    std::shared_ptr<Dialog> dialog;
    host::EventSubscription<Dialog&> finished;
    host::EventSubscription<Dialog&> updated;
  };

  // Makes the head of the queue active when the screen is free; raises DialogChangedEvent when the
  // active dialog is no longer the finished one (or the one active before, without one).
  void TryStartDialog(const Dialog* finishedDialog);
  void OnDialogFinished(Dialog& dialog);
  void OnDialogUpdated(Dialog&) { FireDialogUpdatedEvent(); }
  void OnPopupSequenceUpdated();
  void OnTutorialFinished(foundation::TutorialType) { TryStartDialog(nullptr); }

  app::PopupManager& _popupManager;
  app::TutorialIntermediary& _tutorialIntermediary;
  const app::AboutYouData& _aboutYouData;
  const IDialogSettingsSource& _dialogSettings;
  std::vector<QueuedDialog> _dialogQueue;
  std::shared_ptr<Dialog> _activeDialog;
  host::Event<> _dialogChangedEvent;
  host::Event<> _dialogUpdatedEvent;
  host::Event<> _dialogFinishedEvent;
  host::EventSubscription<foundation::TutorialType> _tutorialFinished;
  host::EventSubscription<> _popupSequenceUpdated;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::tutorials
