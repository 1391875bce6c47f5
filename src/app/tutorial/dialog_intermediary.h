#pragma once
// What the managers built before the dialog manager hold instead of it: whether a dialog is active
// and paused, and the manager's two change events, forwarded once the manager is set. A manager
// that goes without being unset first is let go of unseen; the intermediary then answers false.

#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"

namespace fernwake::app {

// What the intermediary reads of the dialog manager; the tutorials and dialogs subsystem implements it.
class IDialogManager {
 public:
  virtual ~IDialogManager() = default;
  virtual bool HasActiveDialog() const = 0;
  // Whether the active dialog is paused; false without one.
  virtual bool IsActiveDialogPaused() const = 0;
  // The dialog queue is not empty.
  virtual bool HasDialogScheduled() const = 0;
  // The active dialog changed.
  virtual host::Event<>& DialogChangedEvent() = 0;
  // The active dialog's line or pause state changed.
  virtual host::Event<>& DialogUpdatedEvent() = 0;
  // Expires with the manager: the intermediary, built first, may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class DialogIntermediary {
 public:
  DialogIntermediary() = default;
  DialogIntermediary(const DialogIntermediary&) = delete;
  DialogIntermediary& operator=(const DialogIntermediary&) = delete;

  // Forwards the new manager's events instead of the old one's. None stops forwarding, as the game
  // does before the manager goes away.
  void SetDialogManager(IDialogManager* dialogManager);

  bool HasActiveDialog() const;
  bool IsPaused() const;
  // False while no manager is set: nothing can be queued before the manager exists.
  bool HasDialogScheduled() const;

  void FireDialogChangedEvent() { DialogChangedEvent.Raise(); }
  void FireDialogUpdatedEvent() { DialogUpdatedEvent.Raise(); }

  host::Event<> DialogChangedEvent;
  host::Event<> DialogUpdatedEvent;

 private:
  host::LifetimePtr<IDialogManager> _dialogManager;
  host::EventSubscription<> _changed;
  host::EventSubscription<> _updated;
};

}  // namespace fernwake::app
