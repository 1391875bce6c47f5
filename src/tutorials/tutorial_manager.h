#pragma once
// The owner of the scripted tutorials, their sequences and triggers: at most one tutorial runs, and
// when none runs the first in priority order that can begin is started. While one runs,
// interstitial ads are held back and the triggers are off; when it ends they come back and the
// next tutorial is looked for at once. It also keeps the player's tutorial character.
//
// The tutorials come from a catalogue: a maker per type, given in priority order, each built on the
// child node of the manager's node named by its type number. A type given twice, out of order or
// not a tutorial is refused (std::logic_error). A type the catalogue lacks is simply not there: its
// node is left as it is, IsTutorialFinished answers false for it, and its sequence goes no further.
//
// Listeners of a finish see: stopped (it), possibly started (the next one), then finished (it).
// QuitTutorial raises TutorialFinishedEvent for every tutorial that was not completed, also for
// those that could not be quit and stay open; it raises no stopped event.
//
// The node "TutorialManager" is the player's data: "TutorialCharacter" of the wrong kind reads as
// Unknown, a child "1" … "27" of the wrong kind as an empty node, each logged; an unknown child or
// character number is kept and written back. Main thread only; events are raised synchronously and
// a listener may call back into the manager.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/tutorial/tutorial_intermediary.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "persistence/storage/storage_dictionary.h"
#include "tutorials/triggers/tutorial_trigger.h"
#include "tutorials/tutorial.h"
#include "tutorials/tutorial_sequence.h"

namespace fernwake::app {
class FeatureFlagProperties;
}  // namespace fernwake::app

namespace fernwake::tutorials {

class IEventDirector;
class IInterstitialAdsManager;

using TutorialMaker = std::function<std::unique_ptr<Tutorial>(const TutorialArguments&)>;
struct TutorialCatalogueEntry {
  foundation::TutorialType type;
  TutorialMaker make;
};
using TutorialCatalogue = std::vector<TutorialCatalogueEntry>;

// What the manager is built with; everything must outlive it.
struct TutorialManagerServices {
  const app::FeatureFlagProperties& featureFlags;
  IInterstitialAdsManager& interstitialAds;
  island::IslandsManager& islandsManager;
  app::PopupManager& popupManager;
  economy::GameStats& gameStats;
  economy::GameState& gameState;
  DialogManager& dialogManager;
  habitats::BreedingManager& breedingManager;
  IEventDirector& eventDirector;
};

class TutorialManager {
 public:
  static constexpr std::string_view StorageKey = "TutorialManager";
  static constexpr std::string_view TutorialCharacterKey = "TutorialCharacter";
  // The tutorial whose completion ends the initial tutorial.
  static constexpr foundation::TutorialType IntroductionTutorial = foundation::TutorialType::Outro;
  // Every tutorial type, highest priority first.
  static const std::vector<foundation::TutorialType>& PriorityOrder();

  // Builds the sequences, the catalogue's tutorials and the triggers, and may start a tutorial.
  TutorialManager(persistence::StorageDictionary storage, const TutorialManagerServices& services,
                  const TutorialCatalogue& catalogue);
  ~TutorialManager();
  TutorialManager(const TutorialManager&) = delete;
  TutorialManager& operator=(const TutorialManager&) = delete;

  // Starts the first tutorial in priority order that can begin, unless one runs; raises
  // NoNewTutorialStartedEvent when none can.
  void TryStartTutorial();
  // The same among the tutorials of the type.
  void TryStartTutorial(foundation::TutorialType type);
  void StartTutorial(Tutorial& tutorial);
  // Ends the run of the tutorial when it is the active one (nothing otherwise) and looks for the
  // next tutorial.
  void StopTutorial(Tutorial& tutorial);
  // StopTutorial, then TutorialFinishedEvent; nothing when the tutorial is not the active one.
  void FinishTutorial(Tutorial& tutorial);
  // The player gave up the tutorials: every tutorial not completed is quit.
  void QuitTutorial();

  // Whether the first tutorial of the type is completed; false when there is none.
  bool IsTutorialFinished(foundation::TutorialType type) const;
  // The first sequence holding the type, or none.
  const TutorialSequence* GetTutorialSequence(foundation::TutorialType type) const;
  // The first tutorial of the type, or none.
  Tutorial* GetTutorial(foundation::TutorialType type) const;

  template <class T>
  bool IsActiveTutorial(const std::function<bool(const T&)>& predicate = {}) const {
    return GetActiveTutorial<T>(predicate) != nullptr;
  }
  template <class T>
  T* GetActiveTutorial(const std::function<bool(const T&)>& predicate = {}) const {
    auto* typed = dynamic_cast<T*>(_activeTutorial);
    return typed != nullptr && (!predicate || predicate(*typed)) ? typed : nullptr;
  }

  // Stores the character and raises TutorialCharacterChangedEvent.
  void ChooseTutorialCharacter(foundation::TutorialCharacterType character, bool showCharacter);

  Tutorial* ActiveTutorial() const { return _activeTutorial; }
  bool HasActiveTutorial() const { return _activeTutorial != nullptr; }
  foundation::TutorialCharacterType TutorialCharacterType() const { return _tutorialCharacterType; }
  // Outro is completed or the player is at level 5 or above.
  bool InitialTutorialFinished() const;
  // Every tutorial is completed (true without tutorials); never while a repeatable one is there.
  bool AllTutorialsFinished() const;
  bool SkipInitialTutorialEnabled() const;

  // In priority order.
  const std::vector<std::unique_ptr<Tutorial>>& Tutorials() const { return _tutorials; }
  const std::vector<std::unique_ptr<TutorialSequence>>& Sequences() const { return _tutorialSequences; }
  const std::vector<std::unique_ptr<TutorialTrigger>>& Triggers() const { return _triggers; }

  // What the tutorial intermediary follows: the manager's answers, and its events by type.
  app::ITutorialManager& Intermediary() { return _intermediaryPort; }

  // Expires with the manager.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

  // (character, show the character)
  host::Event<foundation::TutorialCharacterType, bool> TutorialCharacterChangedEvent;
  host::Event<Tutorial&> TutorialStartedEvent;
  host::Event<Tutorial&> TutorialStoppedEvent;
  host::Event<Tutorial&> TutorialFinishedEvent;
  host::Event<> NoNewTutorialStartedEvent;

 private:
  class IntermediaryPort final : public app::ITutorialManager {
   public:
    explicit IntermediaryPort(TutorialManager& manager);
    bool InitialTutorialFinished() const override { return _manager.InitialTutorialFinished(); }
    bool HasActiveTutorial() const override { return _manager.HasActiveTutorial(); }
    foundation::TutorialType ActiveTutorialType() const override;
    bool IsTutorialFinished(foundation::TutorialType type) const override { return _manager.IsTutorialFinished(type); }
    host::Event<foundation::TutorialType>& TutorialStartedEvent() override { return _started; }
    host::Event<foundation::TutorialType>& TutorialStoppedEvent() override { return _stopped; }
    host::Event<foundation::TutorialType>& TutorialFinishedEvent() override { return _finished; }
    host::Event<>& NoNewTutorialStartedEvent() override { return _manager.NoNewTutorialStartedEvent; }

   private:
    void OnStarted(Tutorial& tutorial) { _started.Raise(tutorial.TutorialType()); }
    void OnStopped(Tutorial& tutorial) { _stopped.Raise(tutorial.TutorialType()); }
    void OnFinished(Tutorial& tutorial) { _finished.Raise(tutorial.TutorialType()); }
    TutorialManager& _manager;
    host::Event<foundation::TutorialType> _started, _stopped, _finished;
    host::EventSubscription<Tutorial&> _onStarted, _onStopped, _onFinished;
  };

  void ToggleTriggers(bool active);
  void TryStartTutorial(const foundation::TutorialType* type);
  persistence::StorageDictionary TutorialNode(foundation::TutorialType type);

  persistence::StorageDictionary _storage;
  TutorialManagerServices _services;
  foundation::TutorialCharacterType _tutorialCharacterType = foundation::TutorialCharacterType::Unknown;
  Tutorial* _activeTutorial = nullptr;
  host::LifetimeToken _lifetime;
  IntermediaryPort _intermediaryPort;
  std::vector<std::unique_ptr<TutorialSequence>> _tutorialSequences;
  // Never changed after construction.
  std::vector<std::unique_ptr<Tutorial>> _tutorials;
  // After the tutorials: they go first.
  std::vector<std::unique_ptr<TutorialTrigger>> _triggers;
};

}  // namespace fernwake::tutorials
