#pragma once
// The first employee lounge's shop tutorial: the building shop tutorial for the story's lounge,
// which while the island has a facility lets the lounge stand only where a building that takes
// employees lies within its first level's range (see EmployeeLoungeRangeCheck). Its view changes
// the placement line once a placement was tested; the build confirmation starts it over.

#include "tutorials/employee_lounge_range.h"
#include "tutorials/specific_building_shop_tutorial.h"

namespace fernwake::tutorials {

class BuildFirstEmployeeLoungeTutorial final : public SpecificBuildingShopTutorial {
 public:
  // The game state and the story must outlive the tutorial.
  BuildFirstEmployeeLoungeTutorial(const TutorialArguments& arguments, economy::GameState& gameState,
                                   quests::StoryChaptersManager& storyChaptersManager);

  bool CanPlace(const app::TARNBuildingProperties& buildingProperties,
                const foundation::GridArea& previewArea) override;

  // The target record when it is a lounge's; none before the story names it.
  const app::EmployeeLoungeBuildingProperties* EmployeeLoungeBuildingProperties() const;
  bool FacilityRequirementMet() const { return EmployeeLoungeRangeCheck::FacilityRequirementMet(CurrentIsland()); }
  bool RangeChecked() const { return _rangeCheck.RangeChecked(); }
  // Raised on every change of RangeChecked.
  host::Event<>& RangeCheckedEvent() { return _rangeCheck.RangeCheckedEvent; }

 protected:
  void SetConfirmBuild() override;

 private:
  EmployeeLoungeRangeCheck _rangeCheck;
};

}  // namespace fernwake::tutorials
