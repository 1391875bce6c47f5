/*
 * Leads the player to a building's profit icon with a camera move, an arrow and an advisor dialog,
 * once for food and once for appeal. Both views look up the building's view lazily, keep it, and
 * listen to its profit icon, whose visibility event makes them check again whether they can show.
 * CanShow starts that lookup, so the listening begins even while the answer is still no. Forget
 * drops the kept view and its subscription together, both at unbind and when the tutorial's
 * building changes.
 */
#include "views/tutorials/collect_tutorial_views.h"

#include "host/core/game_object.h"
#include "host/ui/rect_transform.h"
#include "views/buildings/modules/profit_building_module_view.h"
#include "views/buildings/park_building_views.h"
#include "views/habitats/habitat_building_view.h"
#include "views/hud/hud_level_views.h"
#include "views/island/camera_operator_view.h"
#include "views/island/island_view.h"
#include "views/island/isometric_grid_view.h"
#include "views/tutorials/tutorial_manager_view.h"

namespace fernwake::views {

using foundation::Localization;

namespace {

// Null at any link, be it the view, its profit module or the icon, comes out as null, which
// callers read as nothing to point at yet.
host::Transform* ProfitIconMask(const TARNBuildingView* view) {
  ProfitBuildingModuleView* profit = view != nullptr ? view->parts.profitModuleView.get() : nullptr;
  return profit != nullptr ? profit->ProfitIconMaskTransform() : nullptr;
}

// The arrow at the building's profit icon on the island.
void PointAtProfitIcon(const void* owner, TutorialArrowPointer* arrow, BaseIslandView* island, host::Transform* mask) {
  if (arrow == nullptr || island == nullptr || mask == nullptr) return;
  // An icon laid out as UI takes the rect overload of ShowOnIsland. Any other transform takes the
  // overload that also accepts a sprite, and none is passed here.
  if (auto* rect = dynamic_cast<host::RectTransform*>(mask)) {
    arrow->ShowOnIsland(owner, island, rect, 0, std::nullopt, true, true, false, nullptr, false);
  } else {
    arrow->ShowOnIsland(owner, island, mask, nullptr, 0, std::nullopt, true, true, false, nullptr, false);
  }
}

void ScrollToObject(BaseIslandView* island, host::GameObject& object) {
  if (island == nullptr) return;
  if (IslandCameraOperatorView* camera = island->CameraOperatorView()) camera->ScrollTo(object, 0, 0.6f);
}

void ShowAdvisor(TutorialDialog* dialog, foundation::LocalizedString text, bool quit, TutorialDialog::Action onContinue) {
  if (dialog == nullptr) return;
  // Read before the call below, which moves onContinue away. Inside the argument list the order of
  // evaluation is not fixed, so the test could see an emptied action. A null action gives a dialog
  // without a continue button.
  const bool continueButton = static_cast<bool>(onContinue);
  dialog->Show(std::move(text), AdvisorPositionType::Right, false, continueButton, quit, true, std::move(onContinue),
               Localization::Key("character_corvel"), foundation::TutorialCharacterType::CorvelDefault);
}

}  // namespace

// ---- the first food ----------------------------------------------------------------------------

void CollectFirstFoodTutorialView::Forget() {
  // The subscription belongs to the kept view, so the two are dropped together. Otherwise the icon
  // of a building no longer followed would keep triggering this tutorial.
  _iconVisibilityChanged.Reset();
  _foodBuildingView = nullptr;
}

void CollectFirstFoodTutorialView::Deinitialize() {
  Forget();
  TutorialView::Deinitialize();
}

// A getter with side effects: it lets go of a stale view, looks up the current one and subscribes
// to its icon. If the tutorial moves from facility A to B, the first test forgets A and the second
// finds B in the same call.
FacilityBuildingView* CollectFirstFoodTutorialView::FoodBuildingView() {
  tutorials::CollectFirstFoodTutorial* tutorial = Tutorial();
  buildings::FacilityBuilding* facility = tutorial != nullptr ? tutorial->Building() : nullptr;
  // A view of another facility (the held one went, the island changed) is let go.
  if (_foodBuildingView && (facility == nullptr || _foodBuildingView->Building() != facility)) Forget();
  if (!_foodBuildingView && facility != nullptr) {
    // When the island has no view for the facility yet, or one of another type, nothing is kept
    // and the next call tries again.
    if (auto* view = dynamic_cast<FacilityBuildingView*>(BuildingView(facility))) {
      _foodBuildingView = view;
      if (ProfitBuildingModuleView* profit = view->parts.profitModuleView.get()) {
        _iconVisibilityChanged = host::EventSubscription<bool>::WhileAlive(
            *profit, profit->ProfitIconVisibilityChangedEvent,
            {this, &CollectFirstFoodTutorialView::OnProfitIconVisibilityChanged});
      }
    }
  }
  return _foodBuildingView.get();
}

bool CollectFirstFoodTutorialView::CanShow() {
  if (!TutorialView::CanShow() || !NoPopupShows()) return false;
  if (Tutorial()->State() != tutorials::CollectFirstFoodTutorial::TutorialState::HighlightFood) return false;
  // Called even though the icon may still be hidden, because the lookup sets up the subscription.
  // When the icon appears later, its event leads back to this check.
  FacilityBuildingView* view = FoodBuildingView();
  return view != nullptr && view->ProfitIconMaskTransform() != nullptr;
}

void CollectFirstFoodTutorialView::Show() {
  tutorials::CollectFirstFoodTutorial& tutorial = *Tutorial();
  FacilityBuildingView* view = FoodBuildingView();
  // The building's view is looked up afresh and may be gone since CanShow, so nothing is changed
  // before this test.
  if (view == nullptr) return;
  IsometricGridView::SetTilesHidden(false);
  ScrollToObject(ShownIsland(), view->gameObject());
  // Locks the camera so that the player cannot scroll away from the icon. The request names only
  // the island camera, not island input as a whole.
  RequestDisableInput(_inputDisableRequest);
  PointAtProfitIcon(this, ArrowPointer(), ShownIsland(), view->ProfitIconMaskTransform());
  // The null action leaves out the continue button, so this dialog offers no way to move the step
  // on by itself.
  ShowAdvisor(Dialog(),
              Localization::Format(Localization::Key("dialog_food"), {Localization::Key("building_vegetable_garden")}),
              tutorial.CanQuit(), nullptr);
}

void CollectFirstFoodTutorialView::Hide() {
  // Show can return before it asks for the camera lock, so this may run with no request out.
  RequestEnableInput(_inputDisableRequest);
  TutorialView::Hide();
}

// ---- the first appeal --------------------------------------------------------------------------

bool CollectFirstAppealTutorialView::Initialize(tutorials::Tutorial& tutorial,
                                                const TutorialViewDependencies& dependencies) {
  // Set before the base binds, so the button is known if a step shows at once. Without a HUD the
  // appeal step still shows its dialog, only without the arrow.
  if (Accepts(tutorial) && dependencies.HUDView != nullptr) _hudAppealView = dependencies.HUDView->AppealView();
  return TutorialView::Initialize(tutorial, dependencies);
}

void CollectFirstAppealTutorialView::Forget() {
  _iconVisibilityChanged.Reset();
  _habitatBuildingView = nullptr;
}

void CollectFirstAppealTutorialView::Deinitialize() {
  Forget();
  _hudAppealView = nullptr;
  TutorialView::Deinitialize();
}

// Works like FoodBuildingView, with the habitat as the key: a changed or missing habitat drops the
// kept view, and an empty slot is filled and subscribed.
HabitatBuildingView* CollectFirstAppealTutorialView::HabitatView() {
  tutorials::CollectFirstAppealTutorial* tutorial = Tutorial();
  habitats::HabitatBuilding* habitat = tutorial != nullptr ? tutorial->Building() : nullptr;
  if (_habitatBuildingView && (habitat == nullptr || _habitatBuildingView->Habitat() != habitat)) Forget();
  if (!_habitatBuildingView && habitat != nullptr) {
    if (auto* view = dynamic_cast<HabitatBuildingView*>(BuildingView(habitat))) {
      _habitatBuildingView = view;
      if (ProfitBuildingModuleView* profit = view->parts.profitModuleView.get()) {
        _iconVisibilityChanged = host::EventSubscription<bool>::WhileAlive(
            *profit, profit->ProfitIconVisibilityChangedEvent,
            {this, &CollectFirstAppealTutorialView::OnProfitIconVisibilityChanged});
      }
    }
  }
  return _habitatBuildingView.get();
}

void CollectFirstAppealTutorialView::OnContinueClicked() {
  if (tutorials::CollectFirstAppealTutorial* tutorial = Tutorial()) tutorial->Continue();
}

bool CollectFirstAppealTutorialView::CanShow() {
  if (!TutorialView::CanShow() || !NoPopupShows()) return false;
  using S = tutorials::CollectFirstAppealTutorial::TutorialState;
  switch (Tutorial()->State()) {
    // The call to HabitatView also subscribes to the icon, so a no given here is asked again once
    // the icon changes.
    case S::HighlightProfitPin: return ProfitIconMask(HabitatView()) != nullptr;
    // This step points at the HUD, so it does not wait for an icon on the island.
    case S::HighlightAppeal: return true;
    case S::None: return false;
  }
  // Reached only by a value outside the listed states, which shows nothing.
  return false;
}

void CollectFirstAppealTutorialView::Show() {
  using S = tutorials::CollectFirstAppealTutorial::TutorialState;
  tutorials::CollectFirstAppealTutorial& tutorial = *Tutorial();
  switch (tutorial.State()) {
    case S::HighlightProfitPin: {
      host::Transform* mask = ProfitIconMask(HabitatView());
      if (mask == nullptr) return;
      IsometricGridView::SetTilesHidden(false);
      // The camera goes to the icon's own object here, while the food view scrolls to the
      // building's object.
      ScrollToObject(ShownIsland(), mask->gameObject());
      RequestDisableInput(_inputDisableRequest);
      PointAtProfitIcon(this, ArrowPointer(), ShownIsland(), mask);
      ShowAdvisor(Dialog(), Localization::Format(Localization::Key("dialog_popularity_1"), {Localization::Key("habitat$1")}),
                  tutorial.CanQuit(), nullptr);
      break;
    }
    case S::HighlightAppeal:
      if (TutorialArrowPointer* arrow = ArrowPointer(); arrow != nullptr && _hudAppealView)
        arrow->Show(this, _hudAppealView->MaskTransform(), 0, std::nullopt, true, true, false, nullptr, true);
      // Passing an action makes ShowAdvisor add the continue button. The dialog does not depend on
      // the arrow above, so the player can continue even when the appeal counter is missing.
      ShowAdvisor(Dialog(), Localization::Format(Localization::Key("dialog_popularity_2"), {Localization::Key("stat.appeal")}),
                  tutorial.CanQuit(), [this] { OnContinueClicked(); });
      break;
    case S::None:
      break;
  }
}

void CollectFirstAppealTutorialView::Hide() {
  RequestEnableInput(_inputDisableRequest);
  TutorialView::Hide();
}

// ---- the scene ---------------------------------------------------------------------------------

void AddCollectTutorialViews(TutorialManagerView& managerView, host::GameObject& parent) {
  using foundation::TutorialType;
  auto& views = managerView._tutorialViews;
  // Each type gets its own view object here, because each view keeps a building view and a
  // subscription of its own.
  views[TutorialType::CollectFirstFood] =
      &host::GameObject::Create("CollectFirstFoodTutorialView", &parent).Add<CollectFirstFoodTutorialView>();
  views[TutorialType::CollectFirstAppeal] =
      &host::GameObject::Create("CollectFirstAppealTutorialView", &parent).Add<CollectFirstAppealTutorialView>();
}

}  // namespace fernwake::views
