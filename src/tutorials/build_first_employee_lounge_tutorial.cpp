/*
 * Adds a range rule to the building shop tutorial: a placement test is answered by the range
 * check, and the build confirmation resets that check. The check starts without a target and is
 * given the current record on every test.
 */
#include "tutorials/build_first_employee_lounge_tutorial.h"

namespace fernwake::tutorials {

BuildFirstEmployeeLoungeTutorial::BuildFirstEmployeeLoungeTutorial(const TutorialArguments& arguments,
                                                                   economy::GameState& gameState,
                                                                   quests::StoryChaptersManager& storyChaptersManager)
    : SpecificBuildingShopTutorial(arguments, gameState, storyChaptersManager, true), _rangeCheck(nullptr) {}

// The cast gives null both when no record is set and when the record belongs to another kind of
// building.
const app::EmployeeLoungeBuildingProperties* BuildFirstEmployeeLoungeTutorial::EmployeeLoungeBuildingProperties()
    const {
  return dynamic_cast<const app::EmployeeLoungeBuildingProperties*>(BuildingProperties());
}

bool BuildFirstEmployeeLoungeTutorial::CanPlace(const app::TARNBuildingProperties& buildingProperties,
                                                const foundation::GridArea& previewArea) {
  // The story names the record only when the run may begin, so the rule follows it here.
  _rangeCheck.SetTarget(BuildingProperties());
  return _rangeCheck.CanPlace(buildingProperties, previewArea, CurrentIsland());
}

void BuildFirstEmployeeLoungeTutorial::SetConfirmBuild() {
  SpecificBuildingShopTutorial::SetConfirmBuild();
  _rangeCheck.ResetRange();
}

}  // namespace fernwake::tutorials
