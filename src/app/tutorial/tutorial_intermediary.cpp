/*
 * Stands between listeners and a tutorial manager that may come late, change or expire. Queries go
 * to the manager while it lives; without one, only the question about the initial tutorial keeps a
 * remembered answer, which Serialize writes to the save. Events pass through subscriptions tied to
 * the manager's lifetime.
 */
#include "app/tutorial/tutorial_intermediary.h"

#include "host/core/log.h"

namespace fernwake::app {

TutorialIntermediary::TutorialIntermediary(persistence::StorageDictionary storage) : _storage(std::move(storage)) {
  try {
    _initialTutorialFinishedCached = _storage.Get<bool>(InitialTutorialFinishedCachedKey, false);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error(std::string("[TutorialIntermediary] Damaged saved flag read as false: ") + error.what());
  }
}

void TutorialIntermediary::Unsubscribe() {
  // The manager's last answer stays for the next save.
  InitialTutorialFinished();
  _started.Reset();
  _stopped.Reset();
  _finished.Reset();
  _noNewStarted.Reset();
  // Must follow the read at the top: with the pointer gone, InitialTutorialFinished could only
  // repeat the old cached flag.
  _tutorialManager.reset();
}

void TutorialIntermediary::SetTutorialManager(ITutorialManager* tutorialManager) {
  Unsubscribe();
  // With null the work ends here: the flag is refreshed, the bindings are gone and
  // TutorialManagerSetEvent is not raised.
  if (tutorialManager == nullptr) return;
  ITutorialManager& manager = *tutorialManager;
  _tutorialManager = host::LifetimePtr<ITutorialManager>(manager);
  const std::weak_ptr<const void> lifetime = manager.Lifetime();
  using TypeSubscription = host::EventSubscription<TutorialType>;
  _started = TypeSubscription::WhileAlive(lifetime, manager.TutorialStartedEvent(),
                                          {this, &TutorialIntermediary::OnTutorialStarted});
  _stopped = TypeSubscription::WhileAlive(lifetime, manager.TutorialStoppedEvent(),
                                          {this, &TutorialIntermediary::OnTutorialStopped});
  _finished = TypeSubscription::WhileAlive(lifetime, manager.TutorialFinishedEvent(),
                                           {this, &TutorialIntermediary::OnTutorialFinished});
  _noNewStarted = host::EventSubscription<>::WhileAlive(lifetime, manager.NoNewTutorialStartedEvent(),
                                                        {this, &TutorialIntermediary::OnNoNewTutorialStarted});
  // Raised last, so a listener that queries at once gets the new manager's answers.
  TutorialManagerSetEvent.Raise();
}

void TutorialIntermediary::OnTutorialFinished(TutorialType type) {
  // Called for its side effect: the cached flag is brought up to date before listeners run and
  // stays right if the manager later expires unseen.
  InitialTutorialFinished();
  TutorialFinishedEvent.Raise(type);
}

// Const, yet it overwrites the mutable cache whenever a manager is alive, so each call also
// decides what is answered after that manager is gone.
bool TutorialIntermediary::InitialTutorialFinished() const {
  if (const ITutorialManager* manager = _tutorialManager.get()) {
    _initialTutorialFinishedCached = manager->InitialTutorialFinished();
  }
  return _initialTutorialFinishedCached;
}

bool TutorialIntermediary::HasActiveTutorial() const {
  const ITutorialManager* manager = _tutorialManager.get();
  return manager != nullptr && manager->HasActiveTutorial();
}

std::optional<TutorialType> TutorialIntermediary::ActiveTutorialType() const {
  const ITutorialManager* manager = _tutorialManager.get();
  // This None sits inside a filled optional, so callers must compare the value; has_value() does
  // not tell whether a tutorial runs.
  if (manager == nullptr || !manager->HasActiveTutorial()) return TutorialType::None;
  return manager->ActiveTutorialType();
}

bool TutorialIntermediary::TryGetIsTutorialFinished(TutorialType type) const {
  const ITutorialManager* manager = _tutorialManager.get();
  return manager != nullptr && manager->IsTutorialFinished(type);
}

persistence::StorageDictionary TutorialIntermediary::Serialize() {
  _storage.Set(InitialTutorialFinishedCachedKey, InitialTutorialFinished());
  return _storage;
}

}  // namespace fernwake::app
