/*
 * Moves two step machines along as the player adds a first animal and a first item to a habitat.
 * The shared base looks up the story task and its building record; Begin, an island change or the
 * removal of the held habitat then leads to StartOnHabitat, which either finishes the run or
 * subscribes to the habitat and sets a first step. After that, popups, tab changes, the dialogs'
 * Continue and the habitat's own event choose the next step, and SetState stores and announces it.
 * The handlers that move a step check IsRunning first, because popups and events can arrive
 * outside a run.
 */
#include "tutorials/habitat_tutorials.h"

#include <string>

#include "app/popups/get_more_popup_request.h"
#include "app/popups/reward_popup_requests.h"
#include "habitats/habitat_add_family_member_popup_request.h"
#include "habitats/habitat_add_object_popup_request.h"
#include "host/core/log.h"
#include "quests/story_chapter.h"
#include "quests/story_chapter_task.h"
#include "quests/story_chapters_manager.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/tutorial_manager.h"

namespace fernwake::tutorials {

namespace {

// Null when the request is empty or of another type. The pointer is borrowed from the request and
// must not be kept longer than it.
template <class R>
const R* As(const app::PopupManager::RequestPtr& request) {
  return dynamic_cast<const R*>(request.get());
}

// An item the player bought: unlocked and not given by default. A food tray is never bought (it
// always reads unlocked, whatever its entry says), so it does not count.
bool HasBoughtItem(const habitats::HabitatObjectsBuildingModule& objects) {
  for (const habitats::HabitatBaseObject* object : objects.AllHabitatObjects()) {
    if (dynamic_cast<const habitats::HabitatFoodTrayObject*>(object) != nullptr) continue;
    if (object->Unlocked() && !object->HabitatBuildingObjectProperties().UnlockedByDefault()) return true;
  }
  return false;
}

// The logged number is the enum value, not the place in the run: the animal tutorial's Dialog2
// logs as 7 although it directly follows Dialog1, which is 1.
void LogIgnoredContinue(const char* tutorial, int32_t state) {
  host::EngineLog::Warning(std::string("[") + tutorial + "] Continue at step " + std::to_string(state) +
                           " ignored: no dialog of this step waits for it");
}

}  // namespace

// ---- HabitatPopupTutorial

HabitatPopupTutorial::HabitatPopupTutorial(const TutorialArguments& arguments,
                                           quests::StoryChaptersManager& storyChaptersManager)
    : BuildingTutorial(arguments), _storyChaptersManager(storyChaptersManager) {}

// Task and record are taken from the same match, so they always belong together; both stay null
// when no quest names the sequence. The constructors call this, and CanBegin calls it again so
// that a run starts from the story as it is then.
void HabitatPopupTutorial::FindStoryTask() {
  // Every match overwrites the last: the latest task naming the sequence wins.
  _storyChapterTask = nullptr;
  _buildingProperties = nullptr;
  for (const auto& chapter : _storyChaptersManager.StoryChapters()) {
    for (const auto& task : chapter->Tasks()) {
      if (const auto* quest = task->GetQuestWithTutorialTrigger(SequenceType())) {
        _storyChapterTask = task.get();
        _buildingProperties = quest->BuildingProperties();
      }
    }
  }
}

bool HabitatPopupTutorial::CanQuit() const { return Manager().SkipInitialTutorialEnabled(); }

// Without the null test, a null habitat would equal an empty Building() and count as held.
bool HabitatPopupTutorial::IsHeldHabitat(const habitats::HabitatBuilding* habitat) const {
  return habitat != nullptr && habitat == Building();
}

// Both sides are compared as TARNBuilding pointers. With no habitat held the answer is false, even
// for a popup that has no building either.
bool HabitatPopupTutorial::IsHeldBuildingPopup(const app::PopupManager::RequestPtr& request) const {
  const auto* popup = As<buildings::BuildingPopupRequest>(request);
  return popup != nullptr && Building() != nullptr &&
         popup->Building() == static_cast<const buildings::TARNBuilding*>(Building());
}

// When the base leaves the run stopped or without a habitat, _begun stays false and later restarts
// do nothing. It is set before StartOnHabitat because that call may already finish the run.
void HabitatPopupTutorial::Begin() {
  BuildingTutorial::Begin();
  if (!IsRunning() || Building() == nullptr) return;
  _begun = true;
  StartOnHabitat(*Building());
}

// Building() is read anew here, so the run continues on whatever habitat the base has chosen by
// now. The _begun test keeps an island change from showing a first step before Begin has got that
// far.
void HabitatPopupTutorial::Restart() {
  Unsubscribe();
  if (_begun && IsRunning() && Building() != nullptr) StartOnHabitat(*Building());
}

// The old habitat's event is dropped before the base handles the change, and Restart comes after
// it, once the base has settled which habitat is held.
void HabitatPopupTutorial::OnIslandChanged(island::Island* island) {
  Unsubscribe();
  BuildingTutorial::OnIslandChanged(island);
  Restart();
}

void HabitatPopupTutorial::OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId islandId) {
  // Decided before the base call, which may replace the held habitat; afterwards the comparison
  // would look at the wrong one. Removing any other building leaves the step alone.
  const bool held = Building() != nullptr && static_cast<island::IslandBuilding*>(Building()) == &building;
  if (held) Unsubscribe();
  BuildingTutorial::OnBuildingRemoved(building, islandId);
  if (held) Restart();
}

void HabitatPopupTutorial::Deinitialize() {
  Unsubscribe();
  // From here on Restart only unsubscribes, so a late island change cannot set a step again.
  _begun = false;
  BuildingTutorial::Deinitialize();
}

// ---- AddHabitatAnimalTutorial

AddHabitatAnimalTutorial::AddHabitatAnimalTutorial(const TutorialArguments& arguments,
                                                   quests::StoryChaptersManager& storyChaptersManager)
    : HabitatPopupTutorial(arguments, storyChaptersManager) {
  FindStoryTask();
}

AddHabitatAnimalTutorial::~AddHabitatAnimalTutorial() { _slotStateChanged.Reset(); }

// The task must be active as well as found, and no dialog may be scheduled, since the run opens
// with dialogs of its own.
bool AddHabitatAnimalTutorial::CanBegin() {
  FindStoryTask();
  if (BuildingProperties() == nullptr || StoryChapterTask() == nullptr || !StoryChapterTask()->Active()) return false;
  return BuildingTutorial::CanBegin() && !DialogManager().HasDialogScheduled();
}

bool AddHabitatAnimalTutorial::BuildingPredicate(habitats::HabitatBuilding& building) {
  return BuildingProperties() != nullptr && building.BaseKey() == BuildingProperties()->BaseKey();
}

// An animal still unlocking counts too. This makes StartOnHabitat finish at once for such a
// habitat, and stops OnPopupClosed from moving the step back after the purchase.
bool AddHabitatAnimalTutorial::HasFamilyMember() const {
  const habitats::HabitatBuilding* habitat = Building();
  return habitat != nullptr &&
         (habitat->FamilyModule().AnimalCount() >= 1 || habitat->FamilyModule().IsUnlockingAnimal());
}

std::optional<std::string> AddHabitatAnimalTutorial::SpeciesStringReference() const {
  const auto* habitat = dynamic_cast<const app::HabitatBuildingProperties*>(BuildingProperties());
  if (habitat == nullptr) return std::nullopt;
  return habitat->SpeciesStringReference();
}

// The step is stored before it is announced, so a listener that reads State() sees the new one.
// Setting the same step again announces it again.
void AddHabitatAnimalTutorial::SetState(TutorialState state) {
  _state = state;
  StateChanged(static_cast<int32_t>(state));
}

// The subscription is tied to the habitat's lifetime, and assigning it replaces the one for an
// earlier habitat.
void AddHabitatAnimalTutorial::Subscribe(habitats::HabitatBuilding& habitat) {
  _slotStateChanged = host::EventSubscription<>::WhileAlive(habitat.Lifetime(),
                                                            habitat.UpgradeModule().AnimalSlotStateChangedEvent,
                                                            {this, &AddHabitatAnimalTutorial::OnAnimalSlotStateChanged});
}

void AddHabitatAnimalTutorial::StartOnHabitat(habitats::HabitatBuilding& habitat) {
  if (HasFamilyMember()) {
    Finish();
    return;
  }
  Subscribe(habitat);
  SetState(TutorialState::Dialog1);
}

// Dialog1 leads to Dialog2 and then to HighlightBuilding, from where popups and tabs take over;
// Dialog3 closes the run.
void AddHabitatAnimalTutorial::Continue() {
  if (!IsRunning()) return;
  switch (_state) {
    case TutorialState::Dialog1:
      SetState(TutorialState::Dialog2);
      return;
    case TutorialState::Dialog2:
      SetState(TutorialState::HighlightBuilding);
      return;
    case TutorialState::Dialog3:
      Finish();
      return;
    default:
      // A second tap on a dialog that already moved on, say: an exception here would end the program.
      LogIgnoredContinue("AddHabitatAnimalTutorial", static_cast<int32_t>(_state));
  }
}

// Before the first step and after the goal the tab is ignored. Otherwise FamilyMembers gives
// OpenAddFamilyMember, and any other tab gives SelectTab.
void AddHabitatAnimalTutorial::UpdateTabSelected(buildings::BuildingInfoTab tab) {
  if (!IsRunning() || _state == TutorialState::None || _state == TutorialState::Dialog3) return;
  SetState(tab == buildings::BuildingInfoTab::FamilyMembers ? TutorialState::OpenAddFamilyMember
                                                            : TutorialState::SelectTab);
}

void AddHabitatAnimalTutorial::UpdatePopupState(const app::PopupManager::RequestPtr& request) {
  if (!IsRunning() || request == nullptr || _state == TutorialState::None || _state == TutorialState::Dialog3) return;
  // At SelectTab the building popup is known to show another tab, so only UpdateTabSelected may
  // lead on from there.
  if (IsHeldBuildingPopup(request) && _state != TutorialState::SelectTab) {
    SetState(TutorialState::OpenAddFamilyMember);
  } else if (const auto* add = As<habitats::HabitatAddFamilyMemberPopupRequest>(request);
             add != nullptr && add->IsValid() && IsHeldHabitat(add->Building())) {
    SetState(TutorialState::BuyFamilyMember);
  } else if (_state == TutorialState::OpenAddFamilyMember && As<app::GetMorePopupRequest>(request) != nullptr) {
    // A get-more popup ends the run only from OpenAddFamilyMember; at the other steps it changes
    // nothing.
    Finish();
  }
}

void AddHabitatAnimalTutorial::OnPopupOpened(const app::PopupManager::RequestPtr& request) {
  HabitatPopupTutorial::OnPopupOpened(request);
  UpdatePopupState(request);
}

void AddHabitatAnimalTutorial::OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) {
  HabitatPopupTutorial::OnPopupClosed(request, instant);
  if (!IsRunning() || _state == TutorialState::None || HasFamilyMember()) return;
  // The opening lines wait for the popups to go: a popup that was up when the run began (the road
  // bar the road tutorial leaves, say) must not skip them on its way out.
  if (_state == TutorialState::Dialog1 || _state == TutorialState::Dialog2) return;
  // The popup now on top decides: when the add popup closes and the held building popup is on top,
  // BuyFamilyMember goes back to OpenAddFamilyMember. With no popup left, the player has to find
  // the building again.
  if (PopupManager().IsShowingPopup()) {
    UpdatePopupState(PopupManager().TopPopupRequest());
  } else {
    SetState(TutorialState::HighlightBuilding);
  }
}

// The event says nothing about what changed, so the module is read and the furthest stage wins.
// With no animal and one unlocking the step is WaitForAnimal, once it is ready HighlightBuilding,
// and with a count of 1 Dialog3, even if another is unlocking.
void AddHabitatAnimalTutorial::OnAnimalSlotStateChanged() {
  const habitats::HabitatBuilding* habitat = Building();
  if (!IsRunning() || habitat == nullptr) return;
  const habitats::HabitatUpgradeBuildingModule& family = habitat->FamilyModule();
  if (family.AnimalCount() >= 1) {
    SetState(TutorialState::Dialog3);
  } else if (family.IsReadyForDelivery()) {
    SetState(TutorialState::HighlightBuilding);
  } else if (family.IsUnlockingAnimal()) {
    SetState(TutorialState::WaitForAnimal);
  }
}

// ---- AddHabitatItemTutorial

AddHabitatItemTutorial::AddHabitatItemTutorial(const TutorialArguments& arguments,
                                               quests::StoryChaptersManager& storyChaptersManager)
    : HabitatPopupTutorial(arguments, storyChaptersManager) {
  FindStoryTask();
}

AddHabitatItemTutorial::~AddHabitatItemTutorial() { _objectStateChanged.Reset(); }

// Unlike the animal tutorial, this one does not ask for an active task; it waits for the zoo
// entrance tutorial to be finished instead.
bool AddHabitatItemTutorial::CanBegin() {
  FindStoryTask();
  if (BuildingProperties() == nullptr || !Manager().IsTutorialFinished(foundation::TutorialType::HighlightZooEntrance))
    return false;
  return BuildingTutorial::CanBegin() && !DialogManager().HasDialogScheduled();
}

bool AddHabitatItemTutorial::BuildingPredicate(habitats::HabitatBuilding& building) {
  if (BuildingProperties() == nullptr || building.BaseKey() != BuildingProperties()->BaseKey()) return false;
  // An animal on its way is enough, as in HasFamilyMember.
  const bool hasAnimal = building.FamilyModule().AnimalCount() >= 1 || building.FamilyModule().IsUnlockingAnimal();
  // Appeal waiting to be collected would be paid before the item's effect could be shown.
  return hasAnimal && !building.ProfitModule().HasProfitStacks();
}

void AddHabitatItemTutorial::SetState(TutorialState state) {
  _state = state;
  StateChanged(static_cast<int32_t>(state));
}

void AddHabitatItemTutorial::Subscribe(habitats::HabitatBuilding& habitat) {
  _objectStateChanged = host::EventSubscription<habitats::HabitatBaseObject&>::WhileAlive(
      habitat.Lifetime(), habitat.HabitatObjectsModule().ObjectStateChangeEvent,
      {this, &AddHabitatItemTutorial::OnObjectStateChanged});
}

// A run can start midway. An item ready for delivery is tested before one still unlocking, so when
// both exist the step is Delivery; only with neither does the opening dialog show.
void AddHabitatItemTutorial::StartOnHabitat(habitats::HabitatBuilding& habitat) {
  const habitats::HabitatObjectsBuildingModule& objects = habitat.HabitatObjectsModule();
  if (HasBoughtItem(objects)) {
    Finish();
    return;
  }
  Subscribe(habitat);
  if (objects.IsReadyForDilveryObject()) {
    SetState(TutorialState::Delivery);
  } else if (objects.IsUnlockingObject()) {
    SetState(TutorialState::WaitForDelivery);
  } else {
    SetState(TutorialState::AddDecorationDialog);
  }
}

void AddHabitatItemTutorial::Continue() {
  if (!IsRunning()) return;
  if (_state == TutorialState::PopularityExplanationDialog) {
    Finish();
  } else if (_state == TutorialState::AddDecorationDialog) {
    SetState(TutorialState::HighlightBuilding);
  } else {
    LogIgnoredContinue("AddHabitatItemTutorial", static_cast<int32_t>(_state));
  }
}

void AddHabitatItemTutorial::UpdateTabSelected(buildings::BuildingInfoTab tab) {
  if (!IsRunning() || _state == TutorialState::None || _state == TutorialState::PopularityExplanationDialog) return;
  SetState(tab == buildings::BuildingInfoTab::Items ? TutorialState::OpenItems : TutorialState::SelectTab);
}

void AddHabitatItemTutorial::UpdatePopupState(const app::PopupManager::RequestPtr& request) {
  if (!IsRunning() || request == nullptr) return;
  // Popups must not disturb these steps: object events lead on from the two waiting steps,
  // Continue from the closing dialog, and None has not started.
  switch (_state) {
    case TutorialState::None:
    case TutorialState::WaitForDelivery:
    case TutorialState::WaitForDeliveryComplete:
    case TutorialState::PopularityExplanationDialog:
      return;
    default:
      break;
  }
  const auto* add = As<habitats::HabitatAddObjectPopupRequest>(request);
  // The request names an object and not its habitat, so the held habitat's objects are searched
  // for the same address. An add popup of another habitat leaves the step alone.
  bool heldObject = false;
  if (add != nullptr && add->IsValid() && Building() != nullptr) {
    for (const habitats::HabitatBaseObject* object : Building()->HabitatObjectsModule().AllHabitatObjects())
      heldObject = heldObject || object == &add->HabitatObject();
  }
  if (IsHeldBuildingPopup(request) && _state != TutorialState::SelectTab) {
    SetState(TutorialState::OpenItems);
  } else if (heldObject) {
    SetState(TutorialState::BuyItem);
  } else if (_state == TutorialState::BuyItem && As<app::GetMoreCurrencyIAPPopupRequest>(request) != nullptr) {
    // The currency popup ends the run only when it comes up while the item is being bought.
    Finish();
  }
}

void AddHabitatItemTutorial::OnPopupOpened(const app::PopupManager::RequestPtr& request) {
  HabitatPopupTutorial::OnPopupOpened(request);
  UpdatePopupState(request);
}

// The step follows the popup left on top; with none left it stays as it is.
void AddHabitatItemTutorial::OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) {
  HabitatPopupTutorial::OnPopupClosed(request, instant);
  if (IsRunning() && PopupManager().IsShowingPopup()) UpdatePopupState(PopupManager().TopPopupRequest());
}

// Only the wait for delivery moves on, so a repeated or late report cannot pull the step back from
// WaitForDeliveryComplete or the closing dialog.
void AddHabitatItemTutorial::SetItemDelivered() {
  if (IsRunning() && _state == TutorialState::WaitForDelivery) SetState(TutorialState::Delivery);
}

// Unlocking, Delivering and Unlocked map to steps 6, 8 and 9. Step 7, Delivery, is not set here
// but by SetItemDelivered or StartOnHabitat.
void AddHabitatItemTutorial::OnObjectStateChanged(habitats::HabitatBaseObject& object) {
  if (!IsRunning()) return;
  switch (object.CurrentState()) {
    case habitats::HabitatBaseObject::State::Unlocking:
      SetState(TutorialState::WaitForDelivery);
      break;
    case habitats::HabitatBaseObject::State::Delivering:
      SetState(TutorialState::WaitForDeliveryComplete);
      break;
    case habitats::HabitatBaseObject::State::Unlocked:
      SetState(TutorialState::PopularityExplanationDialog);
      break;
    default:
      break;
  }
}

}  // namespace fernwake::tutorials
