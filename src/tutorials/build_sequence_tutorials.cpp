#include "tutorials/build_sequence_tutorials.h"

#include <memory>

#include "app/popups/feature_popup_requests.h"
#include "buildings/tarn_building.h"
#include "island/island.h"
#include "island/islands_manager.h"
#include "tutorials/tutorial_manager.h"

namespace fernwake::tutorials {

BuildSequenceDialogTutorial::BuildSequenceDialogTutorial(const TutorialArguments& arguments, int32_t lineCount,
                                                         foundation::TutorialType requiredTutorial)
    : Tutorial(arguments), _lineCount(lineCount), _requiredTutorial(requiredTutorial) {}

bool BuildSequenceDialogTutorial::CanBegin() {
  if (!Tutorial::CanBegin()) return false;
  return _requiredTutorial == foundation::TutorialType::None || Manager().IsTutorialFinished(_requiredTutorial);
}

bool BuildSequenceDialogTutorial::CanQuit() const { return Manager().SkipInitialTutorialEnabled(); }

void BuildSequenceDialogTutorial::Begin() {
  Tutorial::Begin();
  // Needed on every run, as a step left by an earlier run of this object would otherwise be
  // carried on.
  SetStep(0);
}

void BuildSequenceDialogTutorial::SetStep(int32_t step) {
  _step = step;
  StateChanged(step);
}

void BuildSequenceDialogTutorial::Continue() {
  if (!IsRunning()) return;
  // With two lines, step 0 compares 1 with 2 and moves to step 1, where 2 against 2 finishes. With
  // one line the first continue already finishes.
  if (_step + 1 >= _lineCount) {
    Finish();
  } else {
    SetStep(_step + 1);
  }
}

void BuildHabitatIntroductionTutorial::RequestStoryChapterPopup() {
  if (PopupManager().IsPopupRequested<app::StoryChapterPopupRequest>()) return;
  PopupManager().RequestSinglePopup(std::make_shared<app::StoryChapterPopupRequest>(true));
}

buildings::TARNBuilding* BuildFirstEmployeeLoungeIntroductionTutorial::GetFoodStorageBuilding() const {
  island::Island* current = IslandsManager().CurrentIsland();
  if (current == nullptr) return nullptr;
  for (int32_t i = 0; i < current->BuildingCount(); ++i) {
    auto* building = dynamic_cast<buildings::TARNBuilding*>(current->GetBuilding(i));
    if (building != nullptr && building->BuildingProperties().BuildingType() == foundation::BuildingType::FoodStorage)
      return building;
  }
  return nullptr;
}

}  // namespace fernwake::tutorials
