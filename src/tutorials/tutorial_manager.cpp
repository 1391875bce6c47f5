/*
 * Owns the tutorials, their sequences and the triggers, and lets one tutorial run at a time. A
 * trigger or the end of a run leads to TryStartTutorial, which starts the first tutorial in
 * priority order that can begin. _activeTutorial is the shared state: it blocks further starts,
 * and Tutorial::IsRunning compares against it. Starting a run turns the triggers and interstitial
 * ads off; ending it turns the triggers back on while any tutorial is uncompleted, lifts the ad
 * request and searches again. Many of these calls raise events or re-enter the manager, so the
 * order of their steps matters.
 */
#include "tutorials/tutorial_manager.h"

#include <stdexcept>
#include <string>

#include "app/records/feature_flag_properties.h"
#include "app/telemetry/telemetry.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "tutorials/ports/event_director.h"
#include "tutorials/ports/interstitial_ads_manager.h"

namespace fernwake::tutorials {

using foundation::TutorialCharacterType;
using foundation::TutorialSequenceType;
using foundation::TutorialType;

namespace {

constexpr const char* kLog = "[TutorialManager] ";

// The order of the members counts: Tutorial::CanBegin waits for the previous member, so
// BuildHabitatRoad has to wait for BuildFirstHabitat.
struct SequenceRow {
  TutorialSequenceType type;
  std::vector<TutorialType> members;
};

// Every type in PriorityOrder needs a place in one row here, since the Tutorial constructor throws
// for a type without a sequence. The table is built on the first call and shared afterwards.
const std::vector<SequenceRow>& SequenceTable() {
  using T = TutorialType;
  using S = TutorialSequenceType;
  static const std::vector<SequenceRow> table = {
      {S::IntroductionSequence, {T::Introduction}},
      {S::BuildFirstHabitatSequence, {T::BuildHabitatIntroduction, T::BuildFirstHabitat, T::BuildHabitatRoad}},
      {S::MoveFirstHabitatSequence, {T::MoveFirstHabitat}},
      {S::AddFirstHabitatAnimalSequence, {T::AddFirstHabitatAnimal}},
      {S::HighlightStoryChapterTaskCompletedSequence, {T::HighlightStoryChapterTaskCompleted}},
      {S::BuildFirstFoodStorageSequence,
       {T::BuildFirstFoodStorageIntroduction, T::BuildFirstFoodStorage, T::BuildFoodRoad}},
      {S::BuildFirstEmployeeLoungeSequence,
       {T::BuildFirstEmployeeLoungeIntroduction, T::BuildFirstEmployeeLounge, T::BuildEmployeeRoad}},
      {S::BuildFirstFacilitySequence,
       {T::BuildFacilityIntroduction, T::BuildFirstFacility, T::BuildFacilityRoad, T::BuildFacilitiesEpilogue}},
      {S::CollectFirstFoodSequence, {T::CollectFirstFood}},
      {S::FeedFirstAnimalSequence, {T::FeedFirstAnimal}},
      {S::HighlightZooEntranceSequence, {T::CollectFirstAppeal, T::HighlightZooEntrance}},
      {S::AddFirstHabitatItemSequence, {T::AddFirstHabitatItem}},
      {S::OutroSequence, {T::Outro}},
      {S::BreedFirstAnimalSequence, {T::HighlightBreedingRequirements, T::BreedFirstAnimal}},
      {S::ZovUzidEventSequence, {T::ZovUzidEvent}},
      {S::ZuderAdazuvEventSequence, {T::ZuderAdazuvEvent}},
  };
  return table;
}

std::string NameOf(TutorialType type) { return foundation::EnumExtensions::EnumName(type); }

}  // namespace

// The order in which tutorials are offered a start, and the order the catalogue must follow. It is
// separate from the sequences: MoveFirstHabitat stands between BuildFirstHabitat and
// BuildHabitatRoad, though those two share a sequence and it has its own.
const std::vector<TutorialType>& TutorialManager::PriorityOrder() {
  using T = TutorialType;
  static const std::vector<TutorialType> order = {
      T::Introduction,
      T::BuildHabitatIntroduction,
      T::BuildFirstHabitat,
      T::MoveFirstHabitat,
      T::BuildHabitatRoad,
      T::HighlightStoryChapterTaskCompleted,
      T::AddFirstHabitatAnimal,
      T::BuildFirstFoodStorageIntroduction,
      T::BuildFirstFoodStorage,
      T::BuildFoodRoad,
      T::BuildFirstEmployeeLoungeIntroduction,
      T::BuildFirstEmployeeLounge,
      T::BuildEmployeeRoad,
      T::BuildFacilityIntroduction,
      T::BuildFirstFacility,
      T::BuildFacilityRoad,
      T::BuildFacilitiesEpilogue,
      T::CollectFirstFood,
      T::FeedFirstAnimal,
      T::CollectFirstAppeal,
      T::HighlightZooEntrance,
      T::AddFirstHabitatItem,
      T::Outro,
      T::HighlightBreedingRequirements,
      T::BreedFirstAnimal,
      T::ZovUzidEvent,
      T::ZuderAdazuvEvent,
  };
  return order;
}

// Subscribes to the manager's events at once, while the manager is still being constructed, so the
// manager has to declare those three events ahead of its port.
TutorialManager::IntermediaryPort::IntermediaryPort(TutorialManager& manager)
    : _manager(manager),
      _onStarted(manager.TutorialStartedEvent, {this, &IntermediaryPort::OnStarted}),
      _onStopped(manager.TutorialStoppedEvent, {this, &IntermediaryPort::OnStopped}),
      _onFinished(manager.TutorialFinishedEvent, {this, &IntermediaryPort::OnFinished}) {}

TutorialType TutorialManager::IntermediaryPort::ActiveTutorialType() const {
  const Tutorial* active = _manager.ActiveTutorial();
  return active != nullptr ? active->TutorialType() : TutorialType::None;
}

TutorialManager::TutorialManager(persistence::StorageDictionary storage, const TutorialManagerServices& services,
                                 const TutorialCatalogue& catalogue)
    : _storage(std::move(storage)), _services(services), _intermediaryPort(*this) {
  try {
    _tutorialCharacterType = _storage.GetEnum(TutorialCharacterKey, TutorialCharacterType::Unknown);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error(std::string(kLog) + "Damaged \"TutorialCharacter\" read as Unknown: " + error.what());
  }

  // Sequences come before tutorials because each Tutorial constructor looks up its own through
  // GetTutorialSequence.
  for (const SequenceRow& row : SequenceTable())
    _tutorialSequences.push_back(std::make_unique<TutorialSequence>(row.type, row.members, *this));

  const std::vector<TutorialType>& order = PriorityOrder();
  // The search for each entry begins just after the previous match, so one forward pass catches
  // duplicates, wrong order and unknown types. Introduction matches at 0 and sets next to 1;
  // BuildFirstHabitat matches at 2 and sets it to 3; BuildHabitatIntroduction, at 1, is then no
  // longer found and throws. Types may be left out.
  size_t next = 0;
  for (const TutorialCatalogueEntry& entry : catalogue) {
    size_t at = next;
    while (at < order.size() && order[at] != entry.type) ++at;
    if (at == order.size())
      throw std::logic_error(std::string(kLog) + "Tutorial " + NameOf(entry.type) +
                             " is given twice, out of priority order or is no tutorial");
    next = at + 1;
    if (!entry.make) throw std::logic_error(std::string(kLog) + "Tutorial " + NameOf(entry.type) + " has no maker");
    std::unique_ptr<Tutorial> tutorial =
        entry.make(TutorialArguments{TutorialNode(entry.type), entry.type, *this, _services.islandsManager,
                                     _services.popupManager, _services.gameStats, _services.dialogManager});
    // Lookups and storage nodes go by type, so a maker that returns null or a tutorial of another
    // type is refused.
    if (!tutorial || tutorial->TutorialType() != entry.type)
      throw std::logic_error(std::string(kLog) + "The maker of " + NameOf(entry.type) + " made no such tutorial");
    _tutorials.push_back(std::move(tutorial));
  }

  // Triggers are created disabled; none of them subscribes before ToggleTriggers below.
  _triggers.push_back(std::make_unique<DialogTutorialTrigger>(*this, _services.dialogManager));
  _triggers.push_back(std::make_unique<LevelUpTutorialTrigger>(*this, _services.gameState));
  _triggers.push_back(std::make_unique<BreedingTutorialTrigger>(*this, _services.breedingManager));
  _triggers.push_back(std::make_unique<BalanceChangedTutorialTrigger>(*this, _services.gameState));
  _triggers.push_back(std::make_unique<HabitatProfitTutorialTrigger>(*this, _services.islandsManager));
  _triggers.push_back(
      std::make_unique<EventTutorialTrigger<foundation::EventType::ZovUzid>>(*this, _services.eventDirector));
  _triggers.push_back(
      std::make_unique<EventTutorialTrigger<foundation::EventType::ZuderAdazuv>>(*this, _services.eventDirector));

  // With no character chosen yet, this stores Unknown and raises the change event with
  // showCharacter false.
  if (_tutorialCharacterType == TutorialCharacterType::Unknown)
    ChooseTutorialCharacter(TutorialCharacterType::Unknown, false);
  // Has to precede TryStartTutorial: a tutorial that starts there switches the triggers off again,
  // and the reverse order would leave them on during its run.
  ToggleTriggers(!AllTutorialsFinished());
  TryStartTutorial();
}

TutorialManager::~TutorialManager() {
  // The triggers let go of the game's events while the tutorials are still there.
  _triggers.clear();
}

// The key is the number behind the enum value, so renumbering TutorialType would attach saved
// progress to other tutorials. A damaged node is replaced by an empty one, which costs that
// tutorial its progress but lets the game load; the node is then fetched again under its key.
persistence::StorageDictionary TutorialManager::TutorialNode(TutorialType type) {
  const std::string key = std::to_string(static_cast<int32_t>(type));
  try {
    return _storage.GetStorageDict(key);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error(std::string(kLog) + "Damaged node \"" + key + "\" of " + NameOf(type) +
                           " read as an empty one: " + error.what());
    persistence::StorageDictionary fresh;
    _storage.Set(key, fresh);
    return _storage.GetStorageDict(key);
  }
}

// A null pointer stands for any type.
void TutorialManager::TryStartTutorial() { TryStartTutorial(static_cast<const TutorialType*>(nullptr)); }

void TutorialManager::TryStartTutorial(TutorialType type) { TryStartTutorial(&type); }

// While a tutorial is active this returns without raising anything. Otherwise
// NoNewTutorialStartedEvent tells that no candidate could begin; with a type given, that holds
// even if a tutorial of another type could have begun.
void TutorialManager::TryStartTutorial(const TutorialType* type) {
  if (_activeTutorial != nullptr) return;
  // The list never changes, but a start may end and start tutorials before it returns.
  for (const std::unique_ptr<Tutorial>& tutorial : _tutorials) {
    if (type != nullptr && tutorial->TutorialType() != *type) continue;
    if (tutorial->CanBegin()) {
      StartTutorial(*tutorial);
      return;
    }
  }
  NoNewTutorialStartedEvent.Raise();
}

void TutorialManager::StartTutorial(Tutorial& tutorial) {
  // Set before the event is raised, so a listener already sees the tutorial as running and a
  // nested TryStartTutorial does nothing.
  _activeTutorial = &tutorial;
  TutorialStartedEvent.Raise(tutorial);
  _services.interstitialAds.PushDisableInterstitialsRequest(this);
  ToggleTriggers(false);
  // Last, because Begin may end the run before it returns. StopTutorial then switches the triggers
  // on and pops the ad request, which only works out if both steps above are already done.
  tutorial.Begin();
}

void TutorialManager::StopTutorial(Tutorial& tutorial) {
  // A stop from a tutorial that is no longer the active one would end the next run.
  if (_activeTutorial != &tutorial) return;
  // Cleared first, since TryStartTutorial below returns at once while a tutorial is active.
  _activeTutorial = nullptr;
  ToggleTriggers(!AllTutorialsFinished());
  TutorialStoppedEvent.Raise(tutorial);
  _services.interstitialAds.PopDisableInterstitialsRequest(this);
  // Comes after the pop, so the request pushed by the next run is not the one taken away here.
  TryStartTutorial();
}

// StopTutorial may already have started the next tutorial when the finished event is raised.
// Listeners can hear stopped for A, started for B, then finished for A, so they should go by the
// argument and not by the active tutorial.
void TutorialManager::FinishTutorial(Tutorial& tutorial) {
  if (_activeTutorial != &tutorial) return;
  StopTutorial(tutorial);
  TutorialFinishedEvent.Raise(tutorial);
}

// Ends the tutorials as a whole: each one not yet completed is asked to quit, whether it ran or
// not. The analytics call comes first, while the active tutorial is still known, and reports None
// and 0 without one.
void TutorialManager::QuitTutorial() {
  if (const Tutorial* active = _activeTutorial) {
    app::Analytics::TutorialQuit(active->TutorialType(), active->SequenceType(), active->TutorialNumber());
  } else {
    app::Analytics::TutorialQuit(TutorialType::None, TutorialSequenceType::None, 0);
  }
  // Kept in a local because _activeTutorial is cleared before the last check needs it. Until then
  // the member stays set, so a listener of the finished events cannot start a tutorial in the
  // middle of the loop.
  Tutorial* const active = _activeTutorial;
  for (const std::unique_ptr<Tutorial>& tutorial : _tutorials) {
    if (tutorial->IsCompleted()) continue;
    tutorial->Quit();
    TutorialFinishedEvent.Raise(*tutorial);
  }
  _activeTutorial = nullptr;
  // A run that could not be quit stays open but is no longer the active one: it stops following
  // popups, islands and its event, as a stopped run does, and may begin again below.
  if (active != nullptr && !active->CanQuit()) active->Deinitialize();
  _services.interstitialAds.PopDisableInterstitialsRequest(this);
  ToggleTriggers(!AllTutorialsFinished());
  // Tutorials that refused to quit and repeatable ones are still uncompleted, so one of them may
  // start here.
  TryStartTutorial();
}

// May be called with the state already in force, since Enable and Disable ignore a call that
// changes nothing.
void TutorialManager::ToggleTriggers(bool active) {
  for (const std::unique_ptr<TutorialTrigger>& trigger : _triggers) {
    if (active)
      trigger->Enable();
    else
      trigger->Disable();
  }
}

// Also false for a type that the catalogue left out and for a repeatable tutorial.
bool TutorialManager::IsTutorialFinished(TutorialType type) const {
  const Tutorial* tutorial = GetTutorial(type);
  return tutorial != nullptr && tutorial->IsCompleted();
}

// Gives null for a type without a tutorial, and during construction for one whose turn has not
// come yet.
Tutorial* TutorialManager::GetTutorial(TutorialType type) const {
  for (const std::unique_ptr<Tutorial>& tutorial : _tutorials)
    if (tutorial->TutorialType() == type) return tutorial.get();
  return nullptr;
}

// Searches the full table, so a type left out of the catalogue still has a sequence although
// GetTutorial gives null for it.
const TutorialSequence* TutorialManager::GetTutorialSequence(TutorialType type) const {
  for (const std::unique_ptr<TutorialSequence>& sequence : _tutorialSequences)
    if (sequence->Contains(type)) return sequence.get();
  return nullptr;
}

// The choice is stored before the event is raised, so listeners that ask the manager find the new
// character. The event is raised even if the character is the same as before.
void TutorialManager::ChooseTutorialCharacter(foundation::TutorialCharacterType character, bool showCharacter) {
  _tutorialCharacterType = character;
  _storage.SetEnum(TutorialCharacterKey, character);
  TutorialCharacterChangedEvent.Raise(character, showCharacter);
}

// From level 5 on this is true whatever the introduction's state; at level 4 or below the
// introduction must be completed.
bool TutorialManager::InitialTutorialFinished() const {
  return IsTutorialFinished(IntroductionTutorial) || _services.gameState.Level() > 4;
}

// True for an empty list. A repeatable tutorial never counts as completed, so with one in the list
// this stays false and the triggers come back on after every run.
bool TutorialManager::AllTutorialsFinished() const {
  for (const std::unique_ptr<Tutorial>& tutorial : _tutorials)
    if (!tutorial->IsCompleted()) return false;
  return true;
}

bool TutorialManager::SkipInitialTutorialEnabled() const { return _services.featureFlags.SkipInitialTutorialEnabled(); }

}  // namespace fernwake::tutorials
