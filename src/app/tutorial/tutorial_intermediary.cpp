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

TutorialIntermediary::~TutorialIntermediary() { Unsubscribe(); }

void TutorialIntermediary::Unsubscribe() {
  if (_tutorialManager == nullptr) return;
  _tutorialManager->TutorialStartedEvent().Unsubscribe({this, &TutorialIntermediary::OnTutorialStarted});
  _tutorialManager->TutorialStoppedEvent().Unsubscribe({this, &TutorialIntermediary::OnTutorialStopped});
  _tutorialManager->TutorialFinishedEvent().Unsubscribe({this, &TutorialIntermediary::OnTutorialFinished});
  _tutorialManager->NoNewTutorialStartedEvent().Unsubscribe({this, &TutorialIntermediary::OnNoNewTutorialStarted});
}

void TutorialIntermediary::SetTutorialManager(ITutorialManager* tutorialManager) {
  Unsubscribe();
  _tutorialManager = tutorialManager;
  if (_tutorialManager == nullptr) return;
  _tutorialManager->TutorialStartedEvent().Subscribe({this, &TutorialIntermediary::OnTutorialStarted});
  _tutorialManager->TutorialStoppedEvent().Subscribe({this, &TutorialIntermediary::OnTutorialStopped});
  _tutorialManager->TutorialFinishedEvent().Subscribe({this, &TutorialIntermediary::OnTutorialFinished});
  _tutorialManager->NoNewTutorialStartedEvent().Subscribe({this, &TutorialIntermediary::OnNoNewTutorialStarted});
  TutorialManagerSetEvent.Raise();
}

bool TutorialIntermediary::InitialTutorialFinished() const {
  return _tutorialManager != nullptr ? _tutorialManager->InitialTutorialFinished() : _initialTutorialFinishedCached;
}

bool TutorialIntermediary::HasActiveTutorial() const {
  return _tutorialManager != nullptr && _tutorialManager->HasActiveTutorial();
}

std::optional<TutorialType> TutorialIntermediary::ActiveTutorialType() const {
  if (_tutorialManager == nullptr || !_tutorialManager->HasActiveTutorial()) return TutorialType::None;
  return _tutorialManager->ActiveTutorialType();
}

bool TutorialIntermediary::TryGetIsTutorialFinished(TutorialType type) const {
  return _tutorialManager != nullptr && _tutorialManager->IsTutorialFinished(type);
}

persistence::StorageDictionary TutorialIntermediary::Serialize() {
  _storage.Set(InitialTutorialFinishedCachedKey, InitialTutorialFinished());
  return _storage;
}

}  // namespace fernwake::app
