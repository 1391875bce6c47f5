/*
 * Each CanBegin looks up the story task and its building record afresh and keeps both for the run
 * that follows. BuildingPredicate accepts a habitat by comparing base keys with that record, and
 * Begin moves to HighlightBuilding once the base class holds a building. The closing of a
 * build-confirm popup finishes the run.
 */
#include "tutorials/move_first_habitat_tutorial.h"

#include "island/requests/island_popup_requests.h"
#include "quests/story_chapter.h"
#include "quests/story_chapter_task.h"
#include "quests/story_chapters_manager.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/tutorial_manager.h"

namespace fernwake::tutorials {

MoveFirstHabitatTutorial::MoveFirstHabitatTutorial(const TutorialArguments& arguments,
                                                   quests::StoryChaptersManager& storyChaptersManager)
    : BuildingTutorial(arguments), _storyChaptersManager(storyChaptersManager) {}

void MoveFirstHabitatTutorial::FindStoryTask() {
  // Every match overwrites the last: the latest task naming the sequence wins.
  _storyChapterTask = nullptr;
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

bool MoveFirstHabitatTutorial::CanBegin() {
  FindStoryTask();
  // A matching quest without a building record leaves the task set and the record null, so both
  // are tested before the task is asked whether it is active.
  if (_buildingProperties == nullptr || _storyChapterTask == nullptr || !_storyChapterTask->Active()) return false;
  return BuildingTutorial::CanBegin() && !DialogManager().HasDialogScheduled();
}

bool MoveFirstHabitatTutorial::CanQuit() const { return Manager().SkipInitialTutorialEnabled(); }

bool MoveFirstHabitatTutorial::BuildingPredicate(habitats::HabitatBuilding& building) {
  return _buildingProperties != nullptr && building.BaseKey() == _buildingProperties->BaseKey();
}

void MoveFirstHabitatTutorial::Begin() {
  BuildingTutorial::Begin();
  // After the base's Begin the run may have ended or hold no building; then no highlight is
  // announced.
  if (!IsRunning() || Building() == nullptr) return;
  SetState(TutorialState::HighlightBuilding);
}

void MoveFirstHabitatTutorial::SetState(TutorialState state) {
  _state = state;
  StateChanged(static_cast<int32_t>(state));
}

void MoveFirstHabitatTutorial::OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) {
  // The cast gives null for other requests, so their closing goes only to the base handler.
  if (dynamic_cast<const island::BuildConfirmPopupRequest*>(request.get()) != nullptr) Finish();
  BuildingTutorial::OnPopupClosed(request, instant);
}

}  // namespace fernwake::tutorials
