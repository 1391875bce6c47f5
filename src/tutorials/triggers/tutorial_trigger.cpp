/*
 * Turns game events into requests for a tutorial. While a trigger is enabled it holds
 * subscriptions whose handlers lead to TryStartTutorial, which tests the enabled flag and CanStart
 * before it calls the tutorial manager. Enable and Disable own that flag and leave the subscribing
 * itself to each kind's EnableImpl and DisableImpl. The habitat profit kind also attaches a
 * handler to every habitat by hand, so its Subscribe and Unsubscribe calls have to stay paired;
 * the other kinds rely on EventSubscription members alone.
 */
#include "tutorials/triggers/tutorial_trigger.h"

#include "habitats/breeding/breeding_manager.h"
#include "habitats/habitat_building.h"
#include "island/islands_manager.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/ports/event_director.h"
#include "tutorials/tutorial_manager.h"

namespace fernwake::tutorials {

// The flag is set only after EnableImpl returns, so an event raised during the subscribing asks
// for nothing, and an EnableImpl that throws leaves the trigger disabled.
void TutorialTrigger::Enable() {
  if (_enabled) return;
  EnableImpl();
  _enabled = true;
}

// A call on a disabled trigger returns at once, so the destructors of the derived kinds can call
// this in either state.
void TutorialTrigger::Disable() {
  if (!_enabled) return;
  DisableImpl();
  _enabled = false;
}

void TutorialTrigger::TryStartTutorial() {
  if (_enabled && CanStart()) _tutorialManager.TryStartTutorial();
}

// Narrows the request to one tutorial type under the same two conditions; the manager still asks
// that tutorial's CanBegin.
void TutorialTrigger::TryStartTutorial(foundation::TutorialType type) {
  if (_enabled && CanStart()) _tutorialManager.TryStartTutorial(type);
}

DialogTutorialTrigger::DialogTutorialTrigger(TutorialManager& tutorialManager, DialogManager& dialogManager)
    : TutorialTrigger(tutorialManager), _dialogManager(dialogManager) {}

// The three events share one handler. Tutorial::CanBegin refuses while a dialog is scheduled, so a
// change in the dialogs may let a tutorial begin that was held back before.
void DialogTutorialTrigger::EnableImpl() {
  _changed = host::EventSubscription<>(_dialogManager.DialogChangedEvent(), {this, &DialogTutorialTrigger::OnDialogEvent});
  _updated = host::EventSubscription<>(_dialogManager.DialogUpdatedEvent(), {this, &DialogTutorialTrigger::OnDialogEvent});
  _finished =
      host::EventSubscription<>(_dialogManager.DialogFinishedEvent(), {this, &DialogTutorialTrigger::OnDialogEvent});
}

void DialogTutorialTrigger::DisableImpl() {
  _changed.Reset();
  _updated.Reset();
  _finished.Reset();
}

LevelUpTutorialTrigger::LevelUpTutorialTrigger(TutorialManager& tutorialManager, economy::GameState& gameState)
    : TutorialTrigger(tutorialManager), _gameState(gameState) {}

void LevelUpTutorialTrigger::EnableImpl() {
  _levelledUp = host::EventSubscription<int32_t>(_gameState.VisuallyLevelledUpEvent,
                                                 {this, &LevelUpTutorialTrigger::OnVisuallyLevelledUp});
}

BreedingTutorialTrigger::BreedingTutorialTrigger(TutorialManager& tutorialManager,
                                                 habitats::BreedingManager& breedingManager)
    : TutorialTrigger(tutorialManager), _breedingManager(breedingManager) {}

void BreedingTutorialTrigger::EnableImpl() {
  _updated = host::EventSubscription<>(_breedingManager.BreedingStateUpdatedEvent,
                                       {this, &BreedingTutorialTrigger::OnBreedingStateUpdated});
}

BalanceChangedTutorialTrigger::BalanceChangedTutorialTrigger(TutorialManager& tutorialManager,
                                                             economy::GameState& gameState)
    : TutorialTrigger(tutorialManager), _gameState(gameState) {}

void BalanceChangedTutorialTrigger::EnableImpl() {
  _balanceChanged =
      BalanceSubscription(_gameState.BalanceChangedEvent, {this, &BalanceChangedTutorialTrigger::OnBalanceChanged});
}

HabitatProfitTutorialTrigger::HabitatProfitTutorialTrigger(TutorialManager& tutorialManager,
                                                           island::IslandsManager& islandsManager)
    : TutorialTrigger(tutorialManager), _islandsManager(islandsManager) {}

void HabitatProfitTutorialTrigger::EnableImpl() {
  using Subscription = host::EventSubscription<island::IslandBuilding&, foundation::IslandId>;
  _added = Subscription(_islandsManager.BuildingAddedEvent, {this, &HabitatProfitTutorialTrigger::OnBuildingAdded});
  _removed = Subscription(_islandsManager.BuildingRemovedEvent, {this, &HabitatProfitTutorialTrigger::OnBuildingRemoved});
  // _added reports only buildings that come later, so the habitats already standing are walked and
  // subscribed here.
  for (habitats::HabitatBuilding* habitat : _islandsManager.FindAllBuildingsOfType<habitats::HabitatBuilding>())
    habitat->ProfitModule().AvailableProfitChangedEvent.Subscribe(ProfitHandler());
}

// Has to undo both halves of EnableImpl. ProfitHandler builds a new handler on each call, so
// Unsubscribe must match it by object and method, not by identity.
void HabitatProfitTutorialTrigger::DisableImpl() {
  _added.Reset();
  _removed.Reset();
  // The habitats there now: a removed one was let go when it left.
  for (habitats::HabitatBuilding* habitat : _islandsManager.FindAllBuildingsOfType<habitats::HabitatBuilding>())
    habitat->ProfitModule().AvailableProfitChangedEvent.Unsubscribe(ProfitHandler());
}

void HabitatProfitTutorialTrigger::OnBuildingAdded(island::IslandBuilding& building, foundation::IslandId) {
  if (auto* habitat = dynamic_cast<habitats::HabitatBuilding*>(&building)) {
    // Placed again after a move out and back: followed once.
    habitat->ProfitModule().AvailableProfitChangedEvent.Unsubscribe(ProfitHandler());
    habitat->ProfitModule().AvailableProfitChangedEvent.Subscribe(ProfitHandler());
  }
}

// The pointer cast gives null for a building that is no habitat, and such a building is skipped.
void HabitatProfitTutorialTrigger::OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId) {
  if (auto* habitat = dynamic_cast<habitats::HabitatBuilding*>(&building))
    habitat->ProfitModule().AvailableProfitChangedEvent.Unsubscribe(ProfitHandler());
}

template <foundation::EventType Kind>
EventTutorialTrigger<Kind>::EventTutorialTrigger(TutorialManager& tutorialManager, IEventDirector& eventDirector)
    : TutorialTrigger(tutorialManager), _eventDirector(eventDirector) {}

// The handler ignores which event was added; this check does the filtering. If an event of another
// kind is added while one of Kind is active, the trigger still asks the manager for a tutorial.
template <foundation::EventType Kind>
bool EventTutorialTrigger<Kind>::CanStart() const {
  return _eventDirector.HasActiveEvent(Kind);
}

template <foundation::EventType Kind>
void EventTutorialTrigger<Kind>::EnableImpl() {
  _added = host::EventSubscription<foundation::EventBase&>(_eventDirector.EventAddedEvent(),
                                                           {this, &EventTutorialTrigger::OnEventAdded});
}

// The member templates are defined in this .cpp and the header declares these instantiations
// extern, so a trigger for a further kind needs a line in both places or it will not link.
template class EventTutorialTrigger<foundation::EventType::ZovUzid>;
template class EventTutorialTrigger<foundation::EventType::ZuderAdazuv>;

}  // namespace fernwake::tutorials
