#pragma once
// The base of every tutorial: its saved progress ("IsCompleted", "HighestStepReached",
// "HasSentBeginEvent" in its own node), its place in a sequence, the common start condition, the
// ways a run ends (finish, stop, silent finish, quit) with their statistics, and the hooks through
// which a running tutorial hears of popups and island changes. A subclass keeps its steps in an
// enumeration of its own and announces each through StateChanged.
//
// A run ends once: Finish, Stop and SilentFinish do nothing unless this tutorial is the manager's
// active one, so a late handler of a tutorial that already ended cannot end the next one.
// Repeatable tutorials never count as completed. A saved key of the wrong kind reads as its
// default, logged. Main thread only.

#include <cstdint>
#include <string_view>

#include "app/popups/popup_manager.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {
class GameStats;
}  // namespace fernwake::economy

namespace fernwake::island {
class Island;
class IslandsManager;
}  // namespace fernwake::island

namespace fernwake::tutorials {

class DialogManager;
class TutorialManager;
class TutorialSequence;

// What every tutorial is built with; all but the node must outlive it.
struct TutorialArguments {
  persistence::StorageDictionary storage;
  foundation::TutorialType type;
  TutorialManager& tutorialManager;
  island::IslandsManager& islandsManager;
  app::PopupManager& popupManager;
  economy::GameStats& gameStats;
  DialogManager& dialogManager;
};

class Tutorial {
 public:
  static constexpr std::string_view IsCompletedKey = "IsCompleted";
  static constexpr std::string_view HighestStepReachedKey = "HighestStepReached";
  static constexpr std::string_view HasSentBeginEventKey = "HasSentBeginEvent";

  // Throws std::logic_error "Tutorial {type} is not part of a sequence!" for a type that belongs
  // to no sequence of the manager.
  explicit Tutorial(const TutorialArguments& arguments);
  virtual ~Tutorial();
  Tutorial(const Tutorial&) = delete;
  Tutorial& operator=(const Tutorial&) = delete;

  foundation::TutorialType TutorialType() const { return _type; }
  foundation::TutorialSequenceType SequenceType() const;
  int32_t TutorialNumber() const;
  const TutorialSequence& Sequence() const { return _tutorialSequence; }
  // False for a repeatable tutorial, else the stored flag.
  bool IsCompleted() const;
  // This tutorial is the manager's active one.
  bool IsRunning() const;

  // Not completed, the previous member of the sequence finished and no dialog queued.
  virtual bool CanBegin();
  virtual bool CanQuit() const = 0;
  // Called by the manager after its started event: follows popups and the current island, then
  // counts the start (the first one) or a restart.
  virtual void Begin();
  // Completes the run (unless repeatable), counts it, and has the manager stop it and raise its
  // finished event. Nothing unless the tutorial is running.
  virtual void Finish();
  // The player gave up the tutorials: when it may be quit, it lets go and is marked completed
  // (unless repeatable). Not counted.
  void Quit();

  // Raised on every step change.
  host::Event<> StateChangedEvent;

 protected:
  virtual bool IsTracked() const { return true; }
  virtual bool IsRepeatable() const { return false; }
  // Undoes Begin's subscriptions and forgets the island; safe when Begin never ran. The manager
  // also calls it when it forgets a run it could not quit.
  virtual void Deinitialize();
  friend class TutorialManager;
  virtual void OnPopupOpened(const app::PopupManager::RequestPtr&) {}
  virtual void OnPopupClosed(const app::PopupManager::RequestPtr&, bool /*instant*/) {}
  // Keeps the island (a player island, or none).
  virtual void OnIslandChanged(island::Island* island) { _currentIsland = island; }

  // Announces a step: always raises StateChangedEvent; a step above the highest so far is stored
  // and counted.
  void StateChanged(int32_t stepNumber);
  // Ends the run without completing it (counted as stopped). Nothing unless running.
  void Stop();
  // Completes the run without statistics and without the finished event. Nothing unless running.
  void SilentFinish();

  int32_t HighestStepReached() const;
  void SetHighestStepReached(int32_t step);
  island::Island* CurrentIsland() const { return _currentIsland; }
  persistence::StorageDictionary& Storage() { return _storage; }
  TutorialManager& Manager() const { return _tutorialManager; }
  island::IslandsManager& IslandsManager() const { return _islandsManager; }
  app::PopupManager& PopupManager() const { return _popupManager; }
  economy::GameStats& GameStats() const { return _gameStats; }
  tutorials::DialogManager& DialogManager() const { return _dialogManager; }

 private:
  template <class T>
  T Read(std::string_view key, T defaultValue) const;
  void SetIsCompleted(bool completed);
  void OnCurrentIslandChanged(island::Island* island) { OnIslandChanged(island); }
  void OnPopupOpenedEvent(app::PopupManager::RequestPtr request) { OnPopupOpened(request); }
  void OnPopupClosedEvent(app::PopupManager::RequestPtr request, bool instant) { OnPopupClosed(request, instant); }

  persistence::StorageDictionary _storage;
  foundation::TutorialType _type;
  TutorialManager& _tutorialManager;
  island::IslandsManager& _islandsManager;
  app::PopupManager& _popupManager;
  economy::GameStats& _gameStats;
  tutorials::DialogManager& _dialogManager;
  const TutorialSequence& _tutorialSequence;
  // The saved keys, read once; each change is written at once.
  bool _isCompleted;
  int32_t _highestStepReached;
  bool _hasSentBeginEvent;
  island::Island* _currentIsland = nullptr;
  host::EventSubscription<app::PopupManager::RequestPtr> _popupOpened;
  host::EventSubscription<app::PopupManager::RequestPtr, bool> _popupClosed;
  host::EventSubscription<island::Island*> _islandChanged;
};

}  // namespace fernwake::tutorials
