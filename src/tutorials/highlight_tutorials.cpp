/*
 * Points the player at the breeding requirements, at the story chapter button during the initial
 * tutorial, and at the zoo entrance with its info button. For each, CanBegin tests the conditions,
 * Begin takes hold of what the run follows, and popups or events then move the step through
 * SetState, which stores it before announcing it. Reaching the goal calls Finish, while a breeding
 * habitat or zoo entrance that cannot be found calls Stop. Deinitialize lets go of everything held
 * before the base does its own part.
 */
#include "tutorials/highlight_tutorials.h"

#include <string>
#include <vector>

#include "buildings/breeding_center_overview_popup_request.h"
#include "economy/stats/game_stats.h"
#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/breeding_popup_requests.h"
#include "habitats/breeding/breeding_slot.h"
#include "host/core/log.h"
#include "buildings/zoo_entrance_extension_building.h"
#include "island/requests/zoo_entrance_popup_request.h"
#include "quests/story_chapter.h"
#include "quests/story_chapter_task.h"
#include "quests/story_chapters_manager.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/tutorial_manager.h"

namespace fernwake::tutorials {

namespace {

// An empty request gives false, as the cast of a null pointer is null.
template <class R>
bool Is(const app::PopupManager::RequestPtr& request) {
  return dynamic_cast<const R*>(request.get()) != nullptr;
}

}  // namespace

// ---- HighlightBreedingRequirementsTutorial

HighlightBreedingRequirementsTutorial::HighlightBreedingRequirementsTutorial(
    const TutorialArguments& arguments, quests::StoryChaptersManager& storyChaptersManager,
    habitats::BreedingManager& breedingManager)
    : BuildingTutorial(arguments), _storyChaptersManager(storyChaptersManager), _breedingManager(breedingManager) {
  FindStoryTask();
  SetState(TutorialState::None);
}

HighlightBreedingRequirementsTutorial::~HighlightBreedingRequirementsTutorial() = default;

void HighlightBreedingRequirementsTutorial::FindStoryTask() { _target.Find(_storyChaptersManager, Sequence); }

habitats::IBreedingHabitat* HighlightBreedingRequirementsTutorial::TargetHabitatBuilding() const {
  return _target.Habitat(_breedingManager, false);
}

// Only for players who have finished the initial tutorial and never tried to breed: one attempt
// makes the counter 1 and rules the tutorial out. The story task must be active and its habitat
// must be found.
bool HighlightBreedingRequirementsTutorial::CanBegin() {
  FindStoryTask();
  if (!BuildingTutorial::CanBegin() || !Manager().InitialTutorialFinished()) return false;
  if (GameStats().Buildings().GetCounter("NumberOfTimesBreedingAttempted").Value() != 0) return false;
  if (DialogManager().HasDialogScheduled()) return false;
  if (_target.Task() == nullptr || !_target.Task()->Active()) return false;
  return TargetHabitatBuilding() != nullptr;
}

void HighlightBreedingRequirementsTutorial::Begin() {
  BuildingTutorial::Begin();
  if (!IsRunning()) return;
  // The habitat is looked up again, as it may have gone since CanBegin.
  if (TargetHabitatBuilding() == nullptr) {
    Stop();
    return;
  }
  // The step stays None here, and the popup handlers ignore a run at None.
  if (Building() == nullptr) return;
  const std::vector<habitats::BreedingSlot*> slots = _breedingManager.BreedingSlots();
  // The first slot is held until Deinitialize drops it. Without any slot the run still goes on to
  // the building highlight.
  if (!slots.empty() && slots.front() != nullptr) {
    _target.HoldSlot(*slots.front());
  }
  SetState(TutorialState::HighlightBuilding);
}

void HighlightBreedingRequirementsTutorial::SetState(TutorialState state) {
  _state = state;
  StateChanged(static_cast<int32_t>(state));
}

// The type of the popup alone picks the step: the overview leads to the empty slot, the selection
// to the requirements, and any other popup leaves the step as it is.
void HighlightBreedingRequirementsTutorial::UpdatePopupState(const app::PopupManager::RequestPtr& request) {
  if (!IsRunning() || request == nullptr || _state == TutorialState::None) return;
  if (Is<buildings::BreedingCenterOverviewPopupRequest>(request)) {
    SetState(TutorialState::HighlightEmptyBreedingSlot);
  } else if (Is<habitats::BreedingSelectionPopupRequest>(request)) {
    SetState(TutorialState::HighlightBreedingRequirements);
  }
}

void HighlightBreedingRequirementsTutorial::OnPopupOpened(const app::PopupManager::RequestPtr& request) {
  BuildingTutorial::OnPopupOpened(request);
  UpdatePopupState(request);
}

// Closing the selection with the overview on top goes back to the empty slot; with no popup left
// the building is highlighted again.
void HighlightBreedingRequirementsTutorial::OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) {
  if (IsRunning() && _state != TutorialState::None) {
    if (PopupManager().IsShowingPopup()) {
      UpdatePopupState(PopupManager().TopPopupRequest());
    } else {
      SetState(TutorialState::HighlightBuilding);
    }
  }
  BuildingTutorial::OnPopupClosed(request, instant);
}

// The requirements step is the only one that waits for a continue, and it completes the tutorial.
void HighlightBreedingRequirementsTutorial::Continue() {
  if (!IsRunning()) return;
  if (_state == TutorialState::HighlightBreedingRequirements) {
    Finish();
  } else {
    host::EngineLog::Warning("[HighlightBreedingRequirementsTutorial] Continue at step " +
                             std::to_string(static_cast<int32_t>(_state)) + " ignored: no dialog of this step waits for it");
  }
}

void HighlightBreedingRequirementsTutorial::Deinitialize() {
  _target.DropSlot();
  BuildingTutorial::Deinitialize();
}

// ---- HighlightStoryChapterTaskCompletedTutorial

HighlightStoryChapterTaskCompletedTutorial::HighlightStoryChapterTaskCompletedTutorial(
    const TutorialArguments& arguments, quests::StoryChaptersManager& storyChaptersManager)
    : Tutorial(arguments), _storyChaptersManager(storyChaptersManager) {
  SetState(TutorialState::None);
}

HighlightStoryChapterTaskCompletedTutorial::~HighlightStoryChapterTaskCompletedTutorial() { _taskStateChanged.Reset(); }

bool HighlightStoryChapterTaskCompletedTutorial::CanQuit() const { return Manager().SkipInitialTutorialEnabled(); }

// Runs only while the initial tutorial is unfinished, the reverse of the breeding tutorial's
// condition. Without an active chapter or an active task there is nothing to highlight.
bool HighlightStoryChapterTaskCompletedTutorial::CanBegin() {
  if (!Tutorial::CanBegin() || DialogManager().HasDialogScheduled()) return false;
  if (Manager().InitialTutorialFinished()) return false;
  const quests::StoryChapter* chapter = _storyChaptersManager.ActiveChapter();
  const quests::StoryChapterTask* task = chapter != nullptr ? chapter->ActiveTask() : nullptr;
  return task != nullptr && task->ShouldHighlightStoryChapterButton();
}

void HighlightStoryChapterTaskCompletedTutorial::Begin() {
  Tutorial::Begin();
  if (!IsRunning()) return;
  SetState(TutorialState::HighlightStoryChapterButton);
  _activeChapter = _storyChaptersManager.ActiveChapter();
  // The task is remembered now, because the chapter may name another active task by the time this
  // one is reported completed.
  _activeTask = _activeChapter != nullptr ? _activeChapter->ActiveTask() : nullptr;
  if (_activeChapter != nullptr) {
    _taskStateChanged = host::EventSubscription<>(_activeChapter->TaskStateChangedEvent,
                                                  {this, &HighlightStoryChapterTaskCompletedTutorial::OnTaskStateChanged});
  }
}

// The event does not say which task changed, so the remembered one is asked; changes of other
// tasks pass by.
void HighlightStoryChapterTaskCompletedTutorial::OnTaskStateChanged() {
  if (!IsRunning() || _activeTask == nullptr || !_activeTask->Completed()) return;
  // Subscription and pointers are cleared before Finish, so a further task change raised while
  // finishing cannot finish the run twice.
  _taskStateChanged.Reset();
  _activeChapter = nullptr;
  _activeTask = nullptr;
  Finish();
}

void HighlightStoryChapterTaskCompletedTutorial::SetState(TutorialState state) {
  _state = state;
  StateChanged(static_cast<int32_t>(state));
}

// Covers the runs that end without the task being completed.
void HighlightStoryChapterTaskCompletedTutorial::Deinitialize() {
  _taskStateChanged.Reset();
  _activeChapter = nullptr;
  _activeTask = nullptr;
  Tutorial::Deinitialize();
}

// ---- HighlightZooEntranceTutorial

namespace {

// No island, no entrance and an entrance of another class all give null, so callers need one test
// only.
buildings::ZooEntranceBuilding* EntranceOf(island::Island* island) {
  return island != nullptr ? dynamic_cast<buildings::ZooEntranceBuilding*>(buildings::FindZooEntrance(*island))
                           : nullptr;
}

}  // namespace

HighlightZooEntranceTutorial::HighlightZooEntranceTutorial(const TutorialArguments& arguments) : Tutorial(arguments) {
  SetState(TutorialState::None);
}

HighlightZooEntranceTutorial::~HighlightZooEntranceTutorial() {
  _overlayChanged.Reset();
  _gridObjectRemoved.Reset();
}

bool HighlightZooEntranceTutorial::CanQuit() const { return Manager().SkipInitialTutorialEnabled(); }

// _followed is a plain pointer that may outlive its building; the lifetime token tells whether it
// may still be used.
buildings::ZooEntranceBuilding* HighlightZooEntranceTutorial::Building() const {
  return _followedAlive.expired() ? nullptr : _followed;
}

bool HighlightZooEntranceTutorial::CanBegin() {
  return Tutorial::CanBegin() && Manager().IsTutorialFinished(foundation::TutorialType::CollectFirstAppeal) &&
         EntranceOf(IslandsManager().CurrentIsland()) != nullptr;
}

void HighlightZooEntranceTutorial::Begin() {
  Tutorial::Begin();
  if (!IsRunning()) return;
  buildings::ZooEntranceBuilding* entrance = EntranceOf(CurrentIsland());
  // CanBegin saw an entrance, but it may be gone by now.
  if (entrance == nullptr) {
    Stop();
    return;
  }
  _begun = true;
  FollowEntrance(*entrance);
}

// The order matters: the old entrance is let go first, then the button overlay is hidden while
// nothing listens, so that hiding it does not come back as a step change. The run thus starts with
// hidden buttons, which is what HighlightZooEntrance stands for.
void HighlightZooEntranceTutorial::FollowEntrance(buildings::ZooEntranceBuilding& entrance) {
  LetGoOfEntrance();
  entrance.UpdateZooEntranceButtonOverlay(false);
  _followed = &entrance;
  _followedAlive = static_cast<island::IZooEntranceBuilding&>(entrance).Lifetime();
  _overlayChanged = host::EventSubscription<bool>::WhileAlive(
      _followedAlive, entrance.ZooEntranceButtonsOverlayVisibilityChangedEvent,
      {this, &HighlightZooEntranceTutorial::OnZooEntranceButtonOverlayVisibilityChanged});
  // Tied to the island's lifetime, not the entrance's, since the grid raises this event.
  if (island::Island* current = CurrentIsland()) {
    _gridObjectRemoved = host::EventSubscription<island::IGridObject&>::WhileAlive(
        current->Lifetime(), current->Grid().GridObjectRemovedEvent, {this, &HighlightZooEntranceTutorial::OnGridObjectRemoved});
  }
  // Announced last: the view reads the followed entrance as the step changes.
  SetState(TutorialState::HighlightZooEntrance);
}

// Both pointers are compared as IGridObject. The entrance is forgotten without touching its
// overlay, unlike in LetGoOfEntrance, and before Stop, so that a later Deinitialize finds no
// building to update.
void HighlightZooEntranceTutorial::OnGridObjectRemoved(island::IGridObject& object) {
  if (_followed == nullptr || &object != static_cast<island::IGridObject*>(_followed)) return;
  _overlayChanged.Reset();
  _gridObjectRemoved.Reset();
  _followed = nullptr;
  _followedAlive.reset();
  Stop();
}

// Unsubscribing comes first, so hiding the overlay is not answered by this tutorial. Building()
// skips an entrance that no longer exists, and a second call does nothing more.
void HighlightZooEntranceTutorial::LetGoOfEntrance() {
  _overlayChanged.Reset();
  _gridObjectRemoved.Reset();
  if (buildings::ZooEntranceBuilding* entrance = Building()) entrance->UpdateZooEntranceButtonOverlay(false);
  _followed = nullptr;
  _followedAlive.reset();
}

// Visible buttons lead from the entrance to the info button, and hidden ones lead back. A repeated
// report of the same visibility matches neither case and announces nothing.
void HighlightZooEntranceTutorial::OnZooEntranceButtonOverlayVisibilityChanged(bool buttonsActive) {
  if (!IsRunning()) return;
  if (buttonsActive && _state == TutorialState::HighlightZooEntrance) {
    SetState(TutorialState::HighlightInfoButton);
  } else if (!buttonsActive && _state == TutorialState::HighlightInfoButton) {
    SetState(TutorialState::HighlightZooEntrance);
  }
}

// The entrance popup is the goal at any step, however the player opened it.
void HighlightZooEntranceTutorial::OnPopupOpened(const app::PopupManager::RequestPtr& request) {
  Tutorial::OnPopupOpened(request);
  if (IsRunning() && Is<island::ZooEntrancePopupRequest>(request)) Finish();
}

void HighlightZooEntranceTutorial::OnIslandChanged(island::Island* island) {
  Tutorial::OnIslandChanged(island);
  // Before Begin has found an entrance there is nothing to move to the new island.
  if (!_begun || !IsRunning()) return;
  LetGoOfEntrance();
  if (buildings::ZooEntranceBuilding* entrance = EntranceOf(island)) {
    FollowEntrance(*entrance);
  } else {
    Stop();
  }
}

void HighlightZooEntranceTutorial::SetState(TutorialState state) {
  _state = state;
  StateChanged(static_cast<int32_t>(state));
}

void HighlightZooEntranceTutorial::Deinitialize() {
  // Cleared first, so an island change during the teardown cannot follow a new entrance.
  _begun = false;
  LetGoOfEntrance();
  Tutorial::Deinitialize();
}

}  // namespace fernwake::tutorials
