#pragma once
// The first employee lounge's shop tutorial view: the building shop tutorial's pictures, and at the
// build confirmation, while the island has a facility, the advisor's line about where the lounge
// must stand ("move it towards" until a placement was tested, then "move it closer to").

#include "host/core/event_subscription.h"
#include "tutorials/build_first_employee_lounge_tutorial.h"
#include "views/tutorials/building_shop_tutorial_view.h"

namespace fernwake::views {

class BuildFirstEmployeeLoungeTutorialView final : public SpecificBuildingShopTutorialView {
 public:
  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;

 protected:
  bool Accepts(tutorials::Tutorial& tutorial) const override;
  void HandleConfirmBuild() override;

 private:
  void OnRangeChecked() { UpdateTutorialVisibility(); }

  tutorials::BuildFirstEmployeeLoungeTutorial* _loungeTutorial = nullptr;
  host::EventSubscription<> _rangeCheckedChanged;
};

// The lounge tutorial's view under `parent`, listed in the manager view for its type.
void AddBuildFirstEmployeeLoungeTutorialView(TutorialManagerView& managerView, host::GameObject& parent);

}  // namespace fernwake::views
