/*
 * Ties the shop tutorial view to the lounge tutorial's range checks. Initialize subscribes once
 * the base view has bound, a reported check asks for a visibility update, and HandleConfirmBuild
 * picks the wording from the tutorial's current state.
 */
#include "views/tutorials/build_first_employee_lounge_tutorial_view.h"

#include "host/core/game_object.h"
#include "views/tutorials/build_sequence_tutorial_views.h"
#include "views/tutorials/tutorial_manager_view.h"

namespace fernwake::views {

using foundation::Localization;

bool BuildFirstEmployeeLoungeTutorialView::Initialize(tutorials::Tutorial& tutorial,
                                                      const TutorialViewDependencies& dependencies) {
  // The base binds first: when it refuses, nothing is cast or subscribed.
  if (!SpecificBuildingShopTutorialView::Initialize(tutorial, dependencies)) return false;
  _loungeTutorial = static_cast<tutorials::BuildFirstEmployeeLoungeTutorial*>(&tutorial);
  _rangeCheckedChanged = host::EventSubscription<>::WhileAlive(
      dependencies.GameLifetime, _loungeTutorial->RangeCheckedEvent(),
      {this, &BuildFirstEmployeeLoungeTutorialView::OnRangeChecked});
  return true;
}

void BuildFirstEmployeeLoungeTutorialView::Deinitialize() {
  // The subscription goes before the pointer and the base's binding, so no range check reaches a
  // half-unbound view.
  _rangeCheckedChanged.Reset();
  _loungeTutorial = nullptr;
  SpecificBuildingShopTutorialView::Deinitialize();
}

bool BuildFirstEmployeeLoungeTutorialView::Accepts(tutorials::Tutorial& tutorial) const {
  return dynamic_cast<tutorials::BuildFirstEmployeeLoungeTutorial*>(&tutorial) != nullptr;
}

void BuildFirstEmployeeLoungeTutorialView::HandleConfirmBuild() {
  // Accepts binds only the lounge tutorial.
  auto* tutorial = static_cast<tutorials::BuildFirstEmployeeLoungeTutorial*>(Tutorial());
  TutorialDialog* dialog = Dialog();
  // Before the facility requirement is met this returns without touching the dialog.
  if (tutorial == nullptr || dialog == nullptr || !tutorial->FacilityRequirementMet()) return;
  // RangeChecked is read on each call, so a call after the first tested placement switches from
  // the towards line to the closer line.
  dialog->Show(EmployeeLoungePlacementLine::Text(tutorial->RangeChecked()), AdvisorPositionType::TopRight, false,
               true, tutorial->CanQuit(), true, nullptr,
               Localization::Key(BuildHabitatIntroductionTutorialView::CharacterNameKey));
}

void AddBuildFirstEmployeeLoungeTutorialView(TutorialManagerView& managerView, host::GameObject& parent) {
  host::GameObject& object = host::GameObject::Create("BuildFirstEmployeeLoungeTutorialView", &parent);
  // Assigning through the index replaces an entry already listed for this type.
  managerView._tutorialViews[foundation::TutorialType::BuildFirstEmployeeLounge] =
      &object.Add<BuildFirstEmployeeLoungeTutorialView>();
}

}  // namespace fernwake::views
