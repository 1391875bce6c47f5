/*
 * Draws the advisor lines of the building sequences and the road hint, choosing what to show from
 * the bound tutorial's state. A Show override maps the state to a line, ShowLine hands it to the
 * shared dialog, and the continue button or a closing popup calls back into the tutorial. Hide
 * requests for the HUD are paired with a release in Deinitialize. The last function creates the
 * views and lists them by tutorial type, which is how the manager view finds them.
 */
#include "views/tutorials/build_sequence_tutorial_views.h"

#include <string>

#include "buildings/tarn_building.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "views/buildings/grid_tile_view.h"
#include "views/island/camera_operator_view.h"
#include "views/island/island_view.h"
#include "views/island/isometric_grid_view.h"
#include "views/island/road_selection_popup.h"
#include "views/quests/story_chapter_popup.h"
#include "views/tutorials/tutorial_manager_view.h"

namespace fernwake::views {

using foundation::Localization;
using foundation::TutorialType;

namespace {

// The island view shown, when it is a player island's with a grid.
BaseIslandView* ShownIsland(ui::IIslandsManagerView* islands) {
  // The cast gives null both when no island is shown and when the shown one is of another kind, so
  // callers need a single null test.
  auto* view = islands != nullptr ? dynamic_cast<BaseIslandView*>(islands->CurrentIslandView()) : nullptr;
  return view != nullptr && view->GridView() != nullptr ? view : nullptr;
}

// Scrolls the island camera to the building's view; nothing when either is not there.
void ScrollToBuilding(ui::IIslandsManagerView* islands, const island::IGridObject& building, float seconds) {
  BaseIslandView* islandView = ShownIsland(islands);
  if (islandView == nullptr) return;
  GridObjectView* tileView = islandView->GridView()->GetGridObjectView(&building);
  IslandCameraOperatorView* camera = islandView->CameraOperatorView();
  // The grid may hold no view for the building; the camera then stays where it is.
  if (tileView == nullptr || camera == nullptr) return;
  camera->ScrollTo(tileView->gameObject(), 0, seconds);
}

// Without a popup manager no popup can be in the way, so a null one counts as none showing.
bool NoPopupShowing(popups::PopupManagerView* popups) { return popups == nullptr || !popups->IsShowingPopup(); }

}  // namespace

// ---- the lines ---------------------------------------------------------------------------------

template <class T>
bool BuildSequenceDialogTutorialView<T>::CanShow() {
  return TutorialView<T>::CanShow() && NoPopupShowing(this->PopupManagerView());
}

// Does nothing without a dialog or a bound tutorial. The text is moved into the dialog, so it must
// not be used after the call.
template <class T>
void BuildSequenceDialogTutorialView<T>::ShowLine(foundation::LocalizedString text, bool continues) {
  TutorialDialog* dialog = this->Dialog();
  T* tutorial = this->Tutorial();
  if (dialog == nullptr || tutorial == nullptr) return;
  TutorialDialog::Action callback;
  // The callback captures the view, not the tutorial: OnContinueClicked looks the tutorial up at
  // the click, so a click after unbinding does nothing. Left empty, the line waits for something
  // else to move the tutorial on.
  if (continues) callback = [this] { OnContinueClicked(); };
  dialog->Show(std::move(text), AdvisorPositionType::Right, true, true, tutorial->CanQuit(), true, std::move(callback),
               Localization::Key(CharacterNameKey));
}

template <class T>
void BuildSequenceDialogTutorialView<T>::UnknownStep(int32_t step) {
  // A step no view lists would be a new step without its line: the dialog stays hidden, and the
  // tutorial can still be quit from the HUD.
  this->Hide();
  // The flag is per view and is not reset here, so after step 7 is logged an unknown step 8 stays
  // silent too.
  if (_unknownStepLogged) return;
  _unknownStepLogged = true;
  host::EngineLog::Error("[TutorialView] " + this->gameObject().name + " has no line for step " +
                         std::to_string(step));
}

void BuildHabitatIntroductionTutorialView::Show() {
  using S = tutorials::BuildHabitatIntroductionTutorial::TutorialState;
  // Needs a bound tutorial, since the pointer is dereferenced at once. Each known state returns
  // from the switch, so reaching its end means an unknown step.
  tutorials::BuildHabitatIntroductionTutorial& tutorial = *Tutorial();
  switch (tutorial.State()) {
    case S::Dialog1: ShowLine(Localization::Key(FirstLineKey), true); return;
    case S::Dialog2:
      // The line first: a popup shown at once hides it again.
      ShowLine(Localization::Key(SecondLineKey), false);
      // This line has no continue action; OnPopupHidden moves the tutorial on when the requested
      // popup closes.
      tutorial.RequestStoryChapterPopup();
      return;
  }
  UnknownStep(static_cast<int32_t>(tutorial.State()));
}

void BuildHabitatIntroductionTutorialView::OnPopupHidden(popups::Popup& popup) {
  if (dynamic_cast<StoryChapterPopup*>(&popup) != nullptr) {
    // Continue runs before the base handler, which therefore sees the tutorial's new state. It may
    // also have ended the tutorial, so the pointer is not used afterwards.
    if (tutorials::BuildHabitatIntroductionTutorial* tutorial = Tutorial()) tutorial->Continue();
  }
  HudHidingDialogTutorialView::OnPopupHidden(popup);
}

void BuildFirstFoodStorageIntroductionTutorialView::Show() {
  using S = tutorials::BuildFirstFoodStorageIntroductionTutorial::TutorialState;
  tutorials::BuildFirstFoodStorageIntroductionTutorial& tutorial = *Tutorial();
  if (tutorial.State() == S::Dialog1) {
    ShowLine(Localization::Key(LineKey), true);
    return;
  }
  UnknownStep(static_cast<int32_t>(tutorial.State()));
}

void BuildFirstEmployeeLoungeIntroductionTutorialView::FocusOnVegetableBuilding() {
  tutorials::BuildFirstEmployeeLoungeIntroductionTutorial* tutorial = Tutorial();
  if (tutorial == nullptr) return;
  // Without a food storage the camera stays put and the line still shows.
  if (const buildings::TARNBuilding* storage = tutorial->GetFoodStorageBuilding())
    ScrollToBuilding(IslandsManagerView(), *storage, ScrollSeconds);
}

void BuildFirstEmployeeLoungeIntroductionTutorialView::Show() {
  using S = tutorials::BuildFirstEmployeeLoungeIntroductionTutorial::TutorialState;
  tutorials::BuildFirstEmployeeLoungeIntroductionTutorial& tutorial = *Tutorial();
  if (tutorial.State() == S::Dialog1) {
    // The camera move is part of showing, so it is repeated whenever the line is shown again.
    FocusOnVegetableBuilding();
    // The lounge's localized name fills the line's placeholder.
    ShowLine(Localization::Format(Localization::Key(LineKey), {Localization::Key(LoungeNameKey)}), true);
    return;
  }
  UnknownStep(static_cast<int32_t>(tutorial.State()));
}

void BuildFacilityIntroductionTutorialView::Show() {
  using S = tutorials::BuildFacilityIntroductionTutorial::TutorialState;
  tutorials::BuildFacilityIntroductionTutorial& tutorial = *Tutorial();
  switch (tutorial.State()) {
    case S::Dialog1:
      ShowLine(Localization::Format(Localization::Key(FirstLineKey), {Localization::Key(GardenNameKey)}), true);
      return;
    case S::Dialog2: ShowLine(Localization::Key(SecondLineKey), true); return;
  }
  UnknownStep(static_cast<int32_t>(tutorial.State()));
}

void BuildFacilitiesEpilogueTutorialView::Show() {
  using S = tutorials::BuildFacilitiesEpilogueTutorial::TutorialState;
  tutorials::BuildFacilitiesEpilogueTutorial& tutorial = *Tutorial();
  // The hide left by an earlier showing is released before a new one is made, so repeated showings
  // do not pile up requests.
  ShowHiddenHudRegion();
  HideHudRegion(_hideAllRequest, true);
  if (tutorial.State() == S::Dialog1) {
    // The same line as the facility introduction's first.
    ShowLine(Localization::Format(Localization::Key(BuildFacilityIntroductionTutorialView::FirstLineKey),
                                  {Localization::Key(BuildFacilityIntroductionTutorialView::GardenNameKey)}),
             true);
    return;
  }
  UnknownStep(static_cast<int32_t>(tutorial.State()));
}

void BuildFacilitiesEpilogueTutorialView::OnPopupHidden(popups::Popup& popup) {
  // The base handler goes first and may lead to unbinding, hence the fresh look at Tutorial()
  // before Show, which dereferences it.
  BuildSequenceDialogTutorialView::OnPopupHidden(popup);
  // Unbound (the tutorial ended with the popup) there is nothing to show.
  if (Tutorial() != nullptr) Show();
}

void BuildFacilitiesEpilogueTutorialView::Deinitialize() {
  // Releases the last showing's hide; without this the HUD would stay hidden after the tutorial
  // ends.
  ShowHiddenHudRegion();
  BuildSequenceDialogTutorialView::Deinitialize();
}

// ---- the road ----------------------------------------------------------------------------------

bool BuildRoadTutorialView::Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) {
  // Fetched before the base binds, so the arrow's target is ready if binding leads to a showing.
  // Without a HUD view it is null.
  _roadsButton = dependencies.HUDView != nullptr ? dependencies.HUDView->RoadsButtonMaskTransform() : nullptr;
  return TutorialView::Initialize(tutorial, dependencies);
}

bool BuildRoadTutorialView::CanShow() {
  return TutorialView::CanShow() && NoPopupShowing(PopupManagerView());
}

void BuildRoadTutorialView::Show() {
  HideHudRegion(_hudRegionHideRequest, true);
  // Arrow and dialog are independent: with no roads button the arrow is skipped and the line still
  // shows.
  if (TutorialArrowPointer* arrow = ArrowPointer(); arrow != nullptr && _roadsButton) {
    arrow->Show(this, _roadsButton.get(), 0, std::nullopt, true, true, false, nullptr, false);
  }
  if (TutorialDialog* dialog = Dialog()) {
    dialog->Show(Localization::Key(LineKey), AdvisorPositionType::Right, true, true, Tutorial()->CanQuit(), true,
                 nullptr, Localization::Key(BuildHabitatIntroductionTutorialView::CharacterNameKey));
  }
}

void BuildRoadTutorialView::OnPopupShown(popups::Popup& popup) {
  TutorialView::OnPopupShown(popup);
  // Popups other than the road bar get the base handling alone.
  if (dynamic_cast<RoadSelectionPopup*>(&popup) == nullptr) return;
  tutorials::BuildRoadTutorial* tutorial = Tutorial();
  // The tutorial never holds a building that left the island.
  if (tutorial != nullptr && tutorial->Building() != nullptr)
    ScrollToBuilding(IslandsManagerView(), *tutorial->Building(), ScrollSeconds);
}

void BuildRoadTutorialView::Deinitialize() {
  ShowHiddenHudRegion();
  TutorialView::Deinitialize();
  // Cleared after the base has unbound, so the button remains valid for whatever the base does
  // while unbinding.
  _roadsButton = nullptr;
}

foundation::LocalizedString EmployeeLoungePlacementLine::Text(bool rangeChecked) {
  // The names are passed in a fixed order: lounge, facility, employees. With rangeChecked true the
  // key is tutorial_move_x_closer_to_y, with false tutorial_move_x_towards_y; both lines take the
  // same arguments.
  return Localization::Format(Localization::Key(rangeChecked ? CloserKey : TowardsKey),
                              {Localization::Key(LoungeNameKey), Localization::Key(FacilityNameKey),
                               Localization::Key(EmployeesNameKey)});
}

// ---- the scene ---------------------------------------------------------------------------------

template class BuildSequenceDialogTutorialView<tutorials::BuildHabitatIntroductionTutorial>;
// The template's CanShow, ShowLine and UnknownStep are defined in this source file, so other
// sources can link only against the instantiations listed here. A further tutorial type used with
// the template needs its own line.
template class BuildSequenceDialogTutorialView<tutorials::BuildFirstFoodStorageIntroductionTutorial>;
template class BuildSequenceDialogTutorialView<tutorials::BuildFirstEmployeeLoungeIntroductionTutorial>;
template class BuildSequenceDialogTutorialView<tutorials::BuildFacilityIntroductionTutorial>;
template class BuildSequenceDialogTutorialView<tutorials::BuildFacilitiesEpilogueTutorial>;

namespace {

// Creates a child object of the parent and returns its new component. The object owns the
// component; callers keep just its address.
template <class V>
V& AddView(host::GameObject& parent, const char* name) {
  return host::GameObject::Create(name, &parent).Add<V>();
}

}  // namespace

void AddBuildSequenceTutorialViews(TutorialManagerView& managerView, host::GameObject& parent) {
  auto& views = managerView._tutorialViews;
  views[TutorialType::BuildHabitatIntroduction] =
      &AddView<BuildHabitatIntroductionTutorialView>(parent, "BuildHabitatIntroductionTutorialView");
  views[TutorialType::BuildFirstFoodStorageIntroduction] =
      &AddView<BuildFirstFoodStorageIntroductionTutorialView>(parent, "BuildFirstFoodStorageIntroductionTutorialView");
  views[TutorialType::BuildFirstEmployeeLoungeIntroduction] = &AddView<BuildFirstEmployeeLoungeIntroductionTutorialView>(
      parent, "BuildFirstEmployeeLoungeIntroductionTutorialView");
  views[TutorialType::BuildFacilityIntroduction] =
      &AddView<BuildFacilityIntroductionTutorialView>(parent, "BuildFacilityIntroductionTutorialView");
  views[TutorialType::BuildFacilitiesEpilogue] =
      &AddView<BuildFacilitiesEpilogueTutorialView>(parent, "BuildFacilitiesEpilogueTutorialView");
  // One view for the four road tutorials: one of them runs at a time.
  BuildRoadTutorialView& road = AddView<BuildRoadTutorialView>(parent, "BuildRoadTutorialView");
  // The four types map to the same address, so looking up BuildFoodRoad or BuildFacilityRoad
  // yields one object. State kept from one road tutorial would reach the next, which is why
  // Deinitialize clears the button and the HUD request.
  for (TutorialType type : {TutorialType::BuildHabitatRoad, TutorialType::BuildFoodRoad, TutorialType::BuildEmployeeRoad,
                            TutorialType::BuildFacilityRoad})
    views[type] = &road;
}

}  // namespace fernwake::views
