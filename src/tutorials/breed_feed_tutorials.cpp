/*
 * Leads the player through a first breeding and a first feeding, each as a chain of steps on top
 * of BuildingTutorial. A story task naming the sequence supplies the target and is looked up again
 * whenever CanBegin runs. Begin subscribes to the breeding slot, or to the habitat's needs and the
 * player's balance. Popups opening and closing then move the steps through SetState, while those
 * subscriptions bring the run to its end.
 */
#include "tutorials/breed_feed_tutorials.h"

#include <string>

#include "app/popups/hud_popup_requests.h"
#include "app/popups/reward_popup_requests.h"
#include "buildings/breeding_center_overview_popup_request.h"
#include "economy/stats/game_stats.h"
#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/breeding_popup_requests.h"
#include "habitats/breeding/breeding_slot.h"
#include "host/core/log.h"
#include "quests/story_chapter.h"
#include "quests/story_chapter_task.h"
#include "quests/story_chapters_manager.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/tutorial_manager.h"

namespace fernwake::tutorials {

namespace {

// An empty request gives false, since dynamic_cast of a null pointer is null. Classes derived from
// R count as R.
template <class R>
bool Is(const app::PopupManager::RequestPtr& request) {
  return dynamic_cast<const R*>(request.get()) != nullptr;
}

}  // namespace

// ---- BreedFirstAnimalTutorial

BreedFirstAnimalTutorial::BreedFirstAnimalTutorial(const TutorialArguments& arguments,
                                                   quests::StoryChaptersManager& storyChaptersManager,
                                                   habitats::BreedingManager& breedingManager)
    : BuildingTutorial(arguments), _storyChaptersManager(storyChaptersManager), _breedingManager(breedingManager) {
  FindStoryTask();
}

BreedFirstAnimalTutorial::~BreedFirstAnimalTutorial() { DropSlot(); }

void BreedFirstAnimalTutorial::FindStoryTask() { _target.Find(_storyChaptersManager, Sequence); }

habitats::IBreedingHabitat* BreedFirstAnimalTutorial::TargetHabitatBuilding() const {
  return _target.Habitat(_breedingManager, true);
}

// Looks at the held slot only. A quest without animal properties accepts whatever is breeding
// there; otherwise type, age and gender must match, so breeding another animal does not count.
bool BreedFirstAnimalTutorial::IsBreeding() const {
  const habitats::BreedingSlot* slot = BreedingSlot();
  if (slot == nullptr || !slot->IsInProgress()) return false;
  const habitats::HabitatAnimalSlot* animal = slot->AnimalSlot();
  if (animal == nullptr) return false;
  if (_target.Quest() == nullptr || !_target.Quest()->QuestAnimalProperties()) return true;
  return _target.Quest()->QuestAnimalProperties()->IsMatch(animal->AnimalType(), animal->Age(),
                                                                     animal->Gender());
}

bool BreedFirstAnimalTutorial::CanBegin() {
  // Looked up again because the tests below read the task, and the one found in the constructor
  // may be out of date.
  FindStoryTask();
  if (!BuildingTutorial::CanBegin() || !Manager().InitialTutorialFinished()) return false;
  // One breeding attempt, whatever came of it, keeps this tutorial from beginning.
  if (GameStats().Buildings().GetCounter("NumberOfTimesBreedingAttempted").Value() != 0) return false;
  if (DialogManager().HasDialogScheduled()) return false;
  if (_target.Task() == nullptr || !_target.Task()->Active()) return false;
  return TargetHabitatBuilding() != nullptr;
}

void BreedFirstAnimalTutorial::Begin() {
  BuildingTutorial::Begin();
  if (!IsRunning()) return;
  // The habitat that CanBegin found may be gone by now; the run then stops before showing a step.
  if (TargetHabitatBuilding() == nullptr) {
    Stop();
    return;
  }
  if (Building() == nullptr) return;
  // Clears what an earlier run may still hold. Only the first slot is followed, and without one
  // nothing is subscribed.
  DropSlot();
  const std::vector<habitats::BreedingSlot*> slots = _breedingManager.BreedingSlots();
  if (!slots.empty() && slots.front() != nullptr) {
    habitats::BreedingSlot& slot = *slots.front();
    _target.HoldSlot(slot);
    _routineEnded = host::EventSubscription<habitats::BreedingSlot&>::WhileAlive(
        slot.Lifetime(), slot.OnBreedingRoutineEndedEvent, {this, &BreedFirstAnimalTutorial::OnBreedingRoutineEnded});
    _chanceChanged = host::EventSubscription<>::WhileAlive(slot.Lifetime(), slot.OnBreedingChanceChangedEvent,
                                                           {this, &BreedFirstAnimalTutorial::OnBreedingChanceChanged});
  }
  SetState(TutorialState::HighlightBuilding);
  const app::PopupManager::RequestPtr top = PopupManager().TopPopupRequest();
  // If the selection popup is already open, the requirements step is skipped and the breed button
  // comes first. Otherwise that step shows once, as UpdatePopupState clears the flag after using
  // it.
  _showRequirementsMet = !Is<habitats::BreedingSelectionPopupRequest>(top);
  if (top != nullptr) UpdatePopupState(top);
}

void BreedFirstAnimalTutorial::SetState(TutorialState state) {
  _state = state;
  StateChanged(static_cast<int32_t>(state));
}

// Chooses the step from the given popup and from whether the held slot is breeding. A popup of
// another kind leaves the step as it is.
void BreedFirstAnimalTutorial::UpdatePopupState(const app::PopupManager::RequestPtr& request) {
  if (!IsRunning() || request == nullptr) return;
  if (Is<buildings::BreedingCenterOverviewPopupRequest>(request)) {
    SetState(IsBreeding() ? TutorialState::HighlightFilledBreedingSlot : TutorialState::HighlightEmptyBreedingSlot);
  } else if (Is<habitats::BreedingSelectionPopupRequest>(request)) {
    if (IsBreeding()) return;
    SetState(_showRequirementsMet ? TutorialState::HighlightRequirementsMet : TutorialState::HighlightBreedButton);
    _showRequirementsMet = false;
  } else if (Is<habitats::BreedPopupRequest>(request)) {
    SetState(IsBreeding() ? TutorialState::HighlightIncreaseChance : TutorialState::StartBreeding);
  } else if (_state == TutorialState::StartBreeding && Is<app::GetMoreCurrencyIAPPopupRequest>(request)) {
    // An offer of more currency ends the tutorial at the StartBreeding step only; at other steps
    // the same popup changes nothing.
    Finish();
  }
}

void BreedFirstAnimalTutorial::OnPopupOpened(const app::PopupManager::RequestPtr& request) {
  BuildingTutorial::OnPopupOpened(request);
  UpdatePopupState(request);
}

void BreedFirstAnimalTutorial::OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) {
  BuildingTutorial::OnPopupClosed(request, instant);
  if (!IsRunning() || _state == TutorialState::None) return;
  // Closing one popup can uncover another, whose step is then taken up again. With none left, the
  // player is led from the building once more.
  if (PopupManager().IsShowingPopup()) {
    UpdatePopupState(PopupManager().TopPopupRequest());
  } else {
    SetState(TutorialState::HighlightBuilding);
  }
}

void BreedFirstAnimalTutorial::OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId islandId) {
  // Read before the base call, which may put another building in place of the removed one.
  // Afterwards the comparison could no longer tell that the held one went.
  const bool held = Building() != nullptr && static_cast<island::IslandBuilding*>(Building()) == &building;
  BuildingTutorial::OnBuildingRemoved(building, islandId);
  // Another centre: the run starts over at it.
  if (held && IsRunning() && Building() != nullptr && _state != TutorialState::None)
    SetState(TutorialState::HighlightBuilding);
}

// Only two steps wait for a text: the chance step finishes the tutorial and the requirements step
// moves on to the breed button.
void BreedFirstAnimalTutorial::TextDismissed() {
  if (!IsRunning()) return;
  if (_state == TutorialState::HighlightIncreaseChance) {
    Finish();
  } else if (_state == TutorialState::HighlightRequirementsMet) {
    SetState(TutorialState::HighlightBreedButton);
  } else {
    host::EngineLog::Warning("[BreedFirstAnimalTutorial] Continue at step " +
                             std::to_string(static_cast<int32_t>(_state)) + " ignored: no dialog of this step waits for it");
  }
}

void BreedFirstAnimalTutorial::OnBreedingRoutineEnded(habitats::BreedingSlot& slot) {
  // Finishes at whatever step is showing, but only for the held slot. The subscription is dropped
  // first, so the event cannot finish the run twice.
  if (&slot != BreedingSlot()) return;
  _routineEnded.Reset();
  Finish();
}

void BreedFirstAnimalTutorial::OnBreedingChanceChanged() {
  _chanceChanged.Reset();
  Finish();
}

// Unsubscribes before giving up the slot. It may run with nothing held, as Begin, Deinitialize and
// the destructor all call it.
void BreedFirstAnimalTutorial::DropSlot() {
  _routineEnded.Reset();
  _chanceChanged.Reset();
  _target.DropSlot();
}

void BreedFirstAnimalTutorial::Deinitialize() {
  DropSlot();
  BuildingTutorial::Deinitialize();
}

// ---- FeedFirstAnimalTutorial

FeedFirstAnimalTutorial::FeedFirstAnimalTutorial(const TutorialArguments& arguments, economy::GameState& gameState,
                                                 quests::StoryChaptersManager& storyChaptersManager)
    : BuildingTutorial(arguments), _gameState(gameState), _storyChaptersManager(storyChaptersManager) {
  FindStoryTask();
}

FeedFirstAnimalTutorial::~FeedFirstAnimalTutorial() { Unsubscribe(); }

void FeedFirstAnimalTutorial::FindStoryTask() {
  // Every match overwrites the last: the latest task naming the sequence wins.
  _storyChapterTask = nullptr;
  // Cleared with the task, so if no task names the sequence, CanBegin fails and BuildingPredicate
  // matches nothing. If tasks in the second and fifth chapters name it, the fifth chapter's is
  // kept.
  _buildingProperties = nullptr;
  for (const auto& chapter : _storyChaptersManager.StoryChapters()) {
    for (const auto& task : chapter->Tasks()) {
      if (const auto* quest = task->GetQuestWithTutorialTrigger(Sequence)) {
        _storyChapterTask = task.get();
        _buildingProperties = quest->BuildingProperties();
      }
    }
  }
}

bool FeedFirstAnimalTutorial::CanQuit() const { return Manager().SkipInitialTutorialEnabled(); }

bool FeedFirstAnimalTutorial::BuildingPredicate(habitats::HabitatBuilding& building) {
  return _buildingProperties != nullptr && building.BaseKey() == _buildingProperties->BaseKey();
}

bool FeedFirstAnimalTutorial::CanBegin() {
  // Must come before the building checks, because BuildingPredicate compares against the
  // properties found here.
  FindStoryTask();
  if (_buildingProperties == nullptr || _storyChapterTask == nullptr || !_storyChapterTask->Active()) return false;
  if (!Manager().IsTutorialFinished(foundation::TutorialType::CollectFirstFood)) return false;
  if (GameStats().Buildings().GetCounter("NumberOfTimesAnimalsFed").Value() != 0) return false;
  if (!BuildingTutorial::CanBegin() || DialogManager().HasDialogScheduled()) return false;
  // The first habitat of the kind decides, even when another one of it is hungry.
  return Building() != nullptr && !Building()->HabitatNeedsModule().IsFulfilled();
}

// Also false when no needs module is held, so OnBalanceChanged tests for the module before reading
// this as too little to pay with.
bool FeedFirstAnimalTutorial::CanAffordFeedingHabitat() const {
  return _needsModule != nullptr && _gameState.CanAfford(_needsModule->RequiredNeedsCost());
}

void FeedFirstAnimalTutorial::Begin() {
  BuildingTutorial::Begin();
  if (!IsRunning() || Building() == nullptr) return;
  // Lets Restart act from here on. An island change before Begin or after Deinitialize therefore
  // does not start the steps.
  _begun = true;
  StartOnHabitat(*Building());
}

void FeedFirstAnimalTutorial::StartOnHabitat(habitats::HabitatBuilding& habitat) {
  // Has to come first, because it also clears the two module pointers set next.
  Unsubscribe();
  _needsModule = &habitat.HabitatNeedsModule();
  _profitModule = &habitat.ProfitModule();
  _needsChanged = host::EventSubscription<>::WhileAlive(habitat.Lifetime(), _needsModule->NeedsChangedEvent,
                                                        {this, &FeedFirstAnimalTutorial::OnNeedsChanged});
  _balanceChanged =
      host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>(
          _gameState.BalanceChangedEvent, {this, &FeedFirstAnimalTutorial::OnBalanceChanged});
  SetState(TutorialState::Intro);
}

void FeedFirstAnimalTutorial::Restart() {
  if (!_begun || !IsRunning() || Building() == nullptr) return;
  // A habitat found in place of the held one that is fed already has nothing to show.
  if (Building()->HabitatNeedsModule().IsFulfilled()) {
    Stop();
    return;
  }
  StartOnHabitat(*Building());
}

void FeedFirstAnimalTutorial::OnIslandChanged(island::Island* island) {
  // Lets go of the old habitat's modules before the base call can change the building. Restart
  // then begins again at Intro if a hungry habitat is held.
  Unsubscribe();
  BuildingTutorial::OnIslandChanged(island);
  Restart();
}

void FeedFirstAnimalTutorial::OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId islandId) {
  const bool held = Building() != nullptr && static_cast<island::IslandBuilding*>(Building()) == &building;
  // Only the loss of the held habitat resets the run; removing another building leaves the step
  // and subscriptions alone.
  if (held) Unsubscribe();
  BuildingTutorial::OnBuildingRemoved(building, islandId);
  if (held) Restart();
}

void FeedFirstAnimalTutorial::SetState(TutorialState state) {
  _state = state;
  StateChanged(static_cast<int32_t>(state));
}

void FeedFirstAnimalTutorial::Continue() {
  if (!IsRunning()) return;
  if (_state == TutorialState::Outro) {
    Finish();
  } else if (_state == TutorialState::Intro) {
    SetState(TutorialState::HighlightFeedModeButton);
  } else {
    host::EngineLog::Warning("[FeedFirstAnimalTutorial] Continue at step " +
                             std::to_string(static_cast<int32_t>(_state)) + " ignored: no dialog of this step waits for it");
  }
}

void FeedFirstAnimalTutorial::OnPopupOpened(const app::PopupManager::RequestPtr& request) {
  BuildingTutorial::OnPopupOpened(request);
  // Outro is final: opening feed mode there must not bring the feeding step back.
  if (!IsRunning() || _state == TutorialState::None || _state == TutorialState::Outro) return;
  if (Is<app::FeedModePopupRequest>(request)) SetState(TutorialState::FeedAnimal);
}

void FeedFirstAnimalTutorial::OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) {
  // The closing dialog stays: the run itself closed the popups on its way there.
  if (IsRunning() && _state != TutorialState::None && _state != TutorialState::Outro &&
      !PopupManager().IsShowingPopup()) {
    // With no popup left, the player goes back to the feed mode button, even if Intro was still
    // showing.
    SetState(TutorialState::HighlightFeedModeButton);
  }
  BuildingTutorial::OnPopupClosed(request, instant);
}

void FeedFirstAnimalTutorial::OnNeedsChanged() {
  // A change that leaves the needs unfulfilled keeps the current step, so partial feeding does not
  // end the run.
  if (!IsRunning() || _needsModule == nullptr || !_needsModule->IsFulfilled()) return;
  if (_profitModule != nullptr) _profitModule->FinishTimerForTutorial();
  _needsChanged.Reset();
  _needsModule = nullptr;
  _balanceChanged.Reset();
  // Outro is set after the closing. A close reported during this call may set
  // HighlightFeedModeButton, which Outro then replaces; one reported later is ignored by
  // OnPopupClosed.
  PopupManager().CloseAllPopups(false);
  SetState(TutorialState::Outro);
}

void FeedFirstAnimalTutorial::OnBalanceChanged(const app::Currencies&, const app::Currencies&,
                                               const economy::OptionalFlyingData&) {
  if (!IsRunning() || _needsModule == nullptr || _state == TutorialState::Outro) return;
  // If feeding costs 50 and the balance falls from 60 to 40, the run goes to Outro. _needsChanged
  // stays subscribed, so needs met afterwards still reach OnNeedsChanged.
  if (CanAffordFeedingHabitat()) return;
  // The missing food can no longer be paid: the feeding is given up.
  _balanceChanged.Reset();
  PopupManager().CloseAllPopups(false);
  SetState(TutorialState::Outro);
}

// Leaves _begun as it is, because OnIslandChanged and OnBuildingRemoved call this and then rely on
// Restart. Only Deinitialize clears that flag.
void FeedFirstAnimalTutorial::Unsubscribe() {
  _needsChanged.Reset();
  _balanceChanged.Reset();
  _needsModule = nullptr;
  _profitModule = nullptr;
}

void FeedFirstAnimalTutorial::Deinitialize() {
  Unsubscribe();
  _begun = false;
  BuildingTutorial::Deinitialize();
}

}  // namespace fernwake::tutorials
