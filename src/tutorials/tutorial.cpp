/*
 * Carries one tutorial through a run and keeps its progress in storage. Begin subscribes to popups
 * and island changes and counts the start, StateChanged records steps, and Finish, Stop,
 * SilentFinish or Quit ends the run through Deinitialize. The first three of these then hand
 * control to the manager, which may start another tutorial before it returns, so completion has to
 * be stored before that call. The saved values are read once at construction and written through
 * on each change.
 */
#include "tutorials/tutorial.h"

#include <stdexcept>
#include <string>

#include "economy/stats/game_stats.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "island/islands_manager.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/tutorial_manager.h"
#include "tutorials/tutorial_sequence.h"

namespace fernwake::tutorials {

namespace {

// Runs while the tutorial is being constructed, so the manager must have built its sequences
// before it makes the first tutorial.
const TutorialSequence& SequenceOf(const TutorialManager& manager, foundation::TutorialType type) {
  const TutorialSequence* sequence = manager.GetTutorialSequence(type);
  if (sequence == nullptr)
    throw std::logic_error("Tutorial " + foundation::EnumExtensions::EnumName(type) + " is not part of a sequence!");
  return *sequence;
}

}  // namespace

// Only a StorageError is turned into the default; other exceptions pass through. The damaged value
// itself is not overwritten here.
template <class T>
T Tutorial::Read(std::string_view key, T defaultValue) const {
  try {
    return _storage.Get<T>(key, defaultValue);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error("[Tutorial] " + foundation::EnumExtensions::EnumName(_type) + ": damaged \"" +
                           std::string(key) + "\" read as its default: " + error.what());
    return defaultValue;
  }
}

// Members are initialised in the order the header declares them: _storage and _type come before
// the three saved values because Read uses both.
Tutorial::Tutorial(const TutorialArguments& arguments)
    : _storage(arguments.storage),
      _type(arguments.type),
      _tutorialManager(arguments.tutorialManager),
      _islandsManager(arguments.islandsManager),
      _popupManager(arguments.popupManager),
      _gameStats(arguments.gameStats),
      _dialogManager(arguments.dialogManager),
      _tutorialSequence(SequenceOf(arguments.tutorialManager, arguments.type)),
      _isCompleted(Read<bool>(IsCompletedKey, false)),
      _highestStepReached(Read<int32_t>(HighestStepReachedKey, 0)),
      _hasSentBeginEvent(Read<bool>(HasSentBeginEventKey, false)) {}

Tutorial::~Tutorial() = default;

foundation::TutorialSequenceType Tutorial::SequenceType() const { return _tutorialSequence.SequenceType(); }

int32_t Tutorial::TutorialNumber() const { return _tutorialSequence.GetTutorialNumberInSequence(_type); }

// A repeatable tutorial reports false even if true is stored for it.
bool Tutorial::IsCompleted() const { return !IsRepeatable() && _isCompleted; }

bool Tutorial::IsRunning() const { return _tutorialManager.ActiveTutorial() == this; }

void Tutorial::SetIsCompleted(bool completed) {
  _isCompleted = completed;
  _storage.Set(IsCompletedKey, completed);
}

int32_t Tutorial::HighestStepReached() const { return _highestStepReached; }

void Tutorial::SetHighestStepReached(int32_t step) {
  _highestStepReached = step;
  _storage.Set(HighestStepReachedKey, step);
}

bool Tutorial::CanBegin() {
  return !IsCompleted() && _tutorialSequence.IsPreviousTutorialFinished(_type) && !_dialogManager.HasDialogScheduled();
}

void Tutorial::Begin() {
  _popupOpened = host::EventSubscription<app::PopupManager::RequestPtr>(_popupManager.PopupOpenedEvent,
                                                                         {this, &Tutorial::OnPopupOpenedEvent});
  _popupClosed = host::EventSubscription<app::PopupManager::RequestPtr, bool>(_popupManager.PopupClosedEvent,
                                                                               {this, &Tutorial::OnPopupClosedEvent});
  _islandChanged = host::EventSubscription<island::Island*>(_islandsManager.IslandChangedEvent,
                                                             {this, &Tutorial::OnCurrentIslandChanged});
  // The subscription tells only of later changes, so the island shown now is passed on by hand.
  OnIslandChanged(_islandsManager.CurrentIsland());
  // An untracked tutorial returns before the begin flag is touched, so nothing is stored for it
  // here.
  if (!IsTracked()) return;
  if (_hasSentBeginEvent) {
    _gameStats.Tutorials().TutorialRestarted(_type, SequenceType(), TutorialNumber());
  } else {
    _gameStats.Tutorials().TutorialStarted(_type, SequenceType(), TutorialNumber());
    _hasSentBeginEvent = true;
    _storage.Set(HasSentBeginEventKey, true);
  }
}

// With 3 as the highest step, step 2 raises the event and stops there, while step 4 is also stored
// and, if tracked, counted. A replayed step is therefore not counted twice. The highest defaults
// to 0, so step 0 only raises the event.
void Tutorial::StateChanged(int32_t stepNumber) {
  StateChangedEvent.Raise();
  if (HighestStepReached() >= stepNumber) return;
  SetHighestStepReached(stepNumber);
  if (IsTracked()) _gameStats.Tutorials().TutorialStepReached(_type, SequenceType(), TutorialNumber(), stepNumber);
}

void Tutorial::Finish() {
  if (!IsRunning()) return;
  Deinitialize();
  // Must come before FinishTutorial: the manager reads the flag to decide whether the triggers go
  // back on and which tutorial can begin next, and would otherwise find this one unfinished.
  SetIsCompleted(!IsRepeatable());
  if (IsTracked())
    _gameStats.Tutorials().TutorialFinished(_type, SequenceType(), TutorialNumber(),
                                            _tutorialSequence.IsLastInSequence(_type));
  _tutorialManager.FinishTutorial(*this);
}

// The completed flag stays as it was, so the search that ends StopTutorial may pick this same
// tutorial again.
void Tutorial::Stop() {
  if (!IsRunning()) return;
  Deinitialize();
  _tutorialManager.StopTutorial(*this);
  if (IsTracked()) _gameStats.Tutorials().TutorialStopped(_type, SequenceType(), TutorialNumber());
}

void Tutorial::SilentFinish() {
  if (!IsRunning()) return;
  // Stored before StopTutorial for the same reason as in Finish. Calling StopTutorial instead of
  // FinishTutorial is what leaves out the finished event; the stopped event is still raised.
  SetIsCompleted(!IsRepeatable());
  Deinitialize();
  _tutorialManager.StopTutorial(*this);
}

// Does not test IsRunning, since the manager calls it on every uncompleted tutorial, and does not
// call back into the manager, which clears the active tutorial itself.
void Tutorial::Quit() {
  if (!CanQuit()) return;
  Deinitialize();
  SetIsCompleted(!IsRepeatable());
}

void Tutorial::Deinitialize() {
  _popupOpened.Reset();
  _popupClosed.Reset();
  _islandChanged.Reset();
  _currentIsland = nullptr;
}

}  // namespace fernwake::tutorials
