#pragma once
// What every other manager holds instead of the tutorial manager, which the game builds late. Until
// the manager is set the intermediary answers from a flag cached in the save; afterwards it
// forwards the manager's answers and events. A manager that goes without being unset first is let
// go of unseen, and the intermediary answers from the flag as the manager last gave it.

#include <optional>

#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

using foundation::TutorialType;

// What the intermediary reads of the tutorial manager; the tutorials subsystem implements it. The
// events carry the type of the tutorial they are about.
class ITutorialManager {
 public:
  virtual ~ITutorialManager() = default;
  virtual bool InitialTutorialFinished() const = 0;
  virtual bool HasActiveTutorial() const = 0;
  // None when no tutorial runs.
  virtual TutorialType ActiveTutorialType() const = 0;
  virtual bool IsTutorialFinished(TutorialType type) const = 0;
  virtual host::Event<TutorialType>& TutorialStartedEvent() = 0;
  virtual host::Event<TutorialType>& TutorialStoppedEvent() = 0;
  virtual host::Event<TutorialType>& TutorialFinishedEvent() = 0;
  virtual host::Event<>& NoNewTutorialStartedEvent() = 0;
  // Expires with the manager: the intermediary, built first, may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class TutorialIntermediary {
 public:
  static constexpr const char* InitialTutorialFinishedCachedKey = "InitialTutorialFinishedCached";

  // Reads the cached flag; a damaged value reads as false, with the error logged.
  explicit TutorialIntermediary(persistence::StorageDictionary storage);
  TutorialIntermediary(const TutorialIntermediary&) = delete;
  TutorialIntermediary& operator=(const TutorialIntermediary&) = delete;

  // Moves forwarding to the new manager and raises TutorialManagerSetEvent. None stops forwarding,
  // as the game does before the manager goes away.
  void SetTutorialManager(ITutorialManager* tutorialManager);

  bool InitialTutorialFinished() const;
  bool HasActiveTutorial() const;
  // Always a value: None without a manager or without a running tutorial.
  std::optional<TutorialType> ActiveTutorialType() const;
  // False while no manager is set.
  bool TryGetIsTutorialFinished(TutorialType type) const;

  // Writes the live flag once a manager is set, else the cached one.
  persistence::StorageDictionary Serialize();

  host::Event<TutorialType> TutorialStartedEvent;
  host::Event<TutorialType> TutorialStoppedEvent;
  host::Event<TutorialType> TutorialFinishedEvent;
  host::Event<> NoNewTutorialStartedEvent;
  host::Event<> TutorialManagerSetEvent;

 private:
  void OnTutorialStarted(TutorialType type) { TutorialStartedEvent.Raise(type); }
  void OnTutorialStopped(TutorialType type) { TutorialStoppedEvent.Raise(type); }
  void OnTutorialFinished(TutorialType type);
  void OnNoNewTutorialStarted() { NoNewTutorialStartedEvent.Raise(); }
  void Unsubscribe();

  persistence::StorageDictionary _storage;
  host::LifetimePtr<ITutorialManager> _tutorialManager;
  // The saved flag, then the manager's answer each time it was read.
  mutable bool _initialTutorialFinishedCached = false;
  host::EventSubscription<TutorialType> _started;
  host::EventSubscription<TutorialType> _stopped;
  host::EventSubscription<TutorialType> _finished;
  host::EventSubscription<> _noNewStarted;
};

}  // namespace fernwake::app
