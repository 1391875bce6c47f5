/*
 * Draws the guided steps of three highlight tutorials: the breeding requirements, the story
 * chapter button and the park entrance. In each view CanShow matches the tutorial's current state
 * to what is on screen, and Show then draws that one state as an arrow, a dialog or both. The
 * views only read the tutorial's state; the one place here that moves it on is the continue
 * callback of the breeding requirements dialog. Popups and building views may be gone by the time
 * a step is drawn, so Show checks them again and leaves out what it can't place. Input requests
 * taken in Show are held in fields, so that Hide or Deinitialize can give back the same request.
 */
#include "views/tutorials/highlight_tutorial_views.h"

#include "habitats/breeding/breeding_park.h"
#include "host/core/game_object.h"
#include "host/ui/rect_transform.h"
#include "views/buildings/zoo_entrance_building_views.h"
#include "views/habitats/breeding/breeding_center_overview_popup.h"
#include "views/habitats/breeding/breeding_selection_popup.h"
#include "views/hud/hud_feature_buttons.h"
#include "views/island/island_view.h"
#include "views/island/isometric_grid_view.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/tutorials/tutorial_manager_view.h"
#include "views/tutorials/tutorial_view_lookups.h"

namespace fernwake::views {

using foundation::Localization;
using tutorial_lookups::Alive;
using tutorial_lookups::FetchPopup;
using tutorial_lookups::RectOf;

// ---- the breeding requirements -----------------------------------------------------------------

bool HighlightBreedingRequirementsTutorialView::Initialize(tutorials::Tutorial& tutorial,
                                                           const TutorialViewDependencies& dependencies) {
  // A tutorial this view doesn't accept still goes to the base, whose result is returned, but no
  // popup is fetched for it.
  if (!Accepts(tutorial)) return TutorialView::Initialize(tutorial, dependencies);
  // Each fetch fills two fields, the typed pointer and the object reference beside it. Show reads
  // the pointer only through Alive with that reference, so the two must be set and cleared as a
  // pair.
  _breedingCenterOverviewPopup = FetchPopup<BreedingCenterOverviewPopup>(
      dependencies.PopupManagerView, BreedingCenterOverviewPopup::Type, _overviewPopupObject);
  _breedingSelectionPopup = FetchPopup<BreedingSelectionPopup>(dependencies.PopupManagerView,
                                                               BreedingSelectionPopup::Type, _selectionPopupObject);
  return TutorialView::Initialize(tutorial, dependencies);
}

// The popups are forgotten before the base tears down, so nothing the base calls from there can
// reach them through this view.
void HighlightBreedingRequirementsTutorialView::Deinitialize() {
  _breedingCenterOverviewPopup = nullptr;
  _overviewPopupObject = nullptr;
  _breedingSelectionPopup = nullptr;
  _selectionPopupObject = nullptr;
  TutorialView::Deinitialize();
}

bool HighlightBreedingRequirementsTutorialView::CanShow() {
  // The base check has to come first, because the switch below dereferences Tutorial() without a
  // null test.
  if (!TutorialView::CanShow()) return false;
  using S = tutorials::HighlightBreedingRequirementsTutorial::TutorialState;
  switch (Tutorial()->State()) {
    case S::None: return false;
    case S::HighlightBuilding: return NoPopupShows();
    case S::HighlightEmptyBreedingSlot: return TopPopupIs(BreedingCenterOverviewPopup::Type);
    case S::HighlightBreedingRequirements: return TopPopupIs(BreedingSelectionPopup::Type);
  }
  // Reached only by a state value outside the enumerators above, since each case returns.
  return false;
}

void HighlightBreedingRequirementsTutorialView::Show() {
  using S = tutorials::HighlightBreedingRequirementsTutorial::TutorialState;
  tutorials::HighlightBreedingRequirementsTutorial& tutorial = *Tutorial();
  TutorialArrowPointer* arrow = ArrowPointer();
  switch (tutorial.State()) {
    case S::HighlightBuilding:
      IsometricGridView::SetTilesHidden(false);
      PointAtBuilding(tutorial.Building(), HighlightPointerOffset);
      // Of the three steps only this one takes the input request; the two popup steps leave input
      // as it is.
      RequestDisableInput(_inputDisableRequest);
      ScrollTo(tutorial.Building());
      break;
    case S::HighlightEmptyBreedingSlot: {
      BreedingCenterOverviewPopup* overview = Alive(_breedingCenterOverviewPopup, _overviewPopupObject);
      const habitats::BreedingSlot* slot = tutorial.BreedingSlot();
      // Any missing link, be it the popup, the slot or the slot's view, makes the mask null, and
      // the step then draws no arrow.
      BreedingSlotView* slotView = overview != nullptr && slot != nullptr ? overview->GetBreedingSlotView(*slot) : nullptr;
      host::RectTransform* mask = slotView != nullptr ? RectOf(slotView->ButtonMaskTransform()) : nullptr;
      if (arrow != nullptr && mask != nullptr) arrow->Show(this, mask, 0, std::nullopt, true, true, false, nullptr, false);
      break;
    }
    case S::HighlightBreedingRequirements: {
      BreedingSelectionPopup* selection = Alive(_breedingSelectionPopup, _selectionPopupObject);
      habitats::IBreedingHabitat* habitat = tutorial.TargetHabitatBuilding();
      // The gender may be empty. The list is still scrolled to the habitat then, but the longer
      // text is left out, as CanBreedAnimal needs a gender to ask about.
      const std::optional<foundation::AnimalGender> gender = tutorial.TargetGender();
      foundation::LocalizedString body = Localization::Key("dialog_before_you_can_start_breeding");
      // The habitat already meets them: the dialog says so after a blank line.
      if (gender.has_value() && habitat != nullptr && habitat->CanBreedAnimal(*gender)) {
        body = Localization::Concat({body, Localization::LiteralDoubleNewLineString(),
                                     Localization::Key("dialog_looks_like_you_already_took_care_of_that")});
      }
      if (selection != nullptr && habitat != nullptr) selection->ScrollToElement(*habitat, gender);
      if (TutorialDialog* dialog = Dialog()) {
        dialog->Show(std::move(body), AdvisorPositionType::TopRight, false, true, tutorial.CanQuit(), true,
                     [this] {
                       // The tutorial is looked up again at the click instead of capturing the
                       // reference from Show, so a click after the run has ended does nothing. The
                       // lambda does hold this view, which must outlive the callback.
                       if (tutorials::HighlightBreedingRequirementsTutorial* running = Tutorial()) running->Continue();
                     },
                     Localization::Key(CharacterNameKey), foundation::TutorialCharacterType::CorvelDefault);
      }
      // Dialog and arrow don't depend on each other: without the popup the dialog still shows, and
      // without a dialog the arrow still does.
      host::RectTransform* mask = selection != nullptr ? RectOf(selection->RequirementsMaskTransform()) : nullptr;
      if (arrow != nullptr && mask != nullptr) arrow->Show(this, mask, 0, std::nullopt, true, true, false, nullptr, true);
      break;
    }
    case S::None:
      break;
  }
}

// Runs the same for every state, so the request is given back even after a popup step that never
// took it.
void HighlightBreedingRequirementsTutorialView::Hide() {
  RequestEnableInput(_inputDisableRequest);
  TutorialView::Hide();
}

// ---- the story chapter button ------------------------------------------------------------------

bool HighlightStoryChapterTaskCompletedTutorialView::Initialize(tutorials::Tutorial& tutorial,
                                                                const TutorialViewDependencies& dependencies) {
  if (Accepts(tutorial) && dependencies.HUDView != nullptr)
    _hudStoryChapterButtonView = dependencies.HUDView->StoryChapterButtonView();
  return TutorialView::Initialize(tutorial, dependencies);
}

// Gives back both things Show takes, the HUD region and the island input, once the base has torn
// down. A new request added to Show needs its counterpart here.
void HighlightStoryChapterTaskCompletedTutorialView::Deinitialize() {
  TutorialView::Deinitialize();
  ShowHiddenHudRegion();
  RequestEnableInput(_disableIslandInput);
  _hudStoryChapterButtonView = nullptr;
}

bool HighlightStoryChapterTaskCompletedTutorialView::CanShow() {
  // The order of the operands matters: Tutorial() is dereferenced only after the base check has
  // passed.
  return TutorialView::CanShow() && NoPopupShows() &&
         Tutorial()->State() ==
             tutorials::HighlightStoryChapterTaskCompletedTutorial::TutorialState::HighlightStoryChapterButton;
}

void HighlightStoryChapterTaskCompletedTutorialView::Show() {
  HideHudRegion(_hideAllExceptShopAndChapterRequest, true);
  RequestDisableInput(_disableIslandInput);
  TutorialArrowPointer* arrow = ArrowPointer();
  // The button view is optional, as Initialize sets it only when there is a HUD view. Without it,
  // or without its mask, only the arrow is left out; the two requests above are already made.
  host::RectTransform* mask = _hudStoryChapterButtonView ? _hudStoryChapterButtonView->MaskTransform() : nullptr;
  if (arrow != nullptr && mask != nullptr) arrow->Show(this, mask, 0, std::nullopt, true, true, false, nullptr, false);
}

// ---- the park entrance -------------------------------------------------------------------------

void HighlightZooEntranceTutorialView::Forget() {
  // Subscription and view are dropped together. EntranceView subscribes only while it holds no
  // view, so clearing just the subscription would leave a held view whose overlay changes go
  // unheard.
  _overlayChanged.Reset();
  _zooEntranceBuildingView = nullptr;
}

void HighlightZooEntranceTutorialView::Deinitialize() {
  Forget();
  TutorialView::Deinitialize();
}

// Finds the entrance's view on first use and keeps it while it still belongs to the tutorial's
// building. If the tutorial moves from entrance A to entrance B, the held view still reports A, so
// it is forgotten and B's view is looked up and subscribed to in the same call. With no entrance
// the result is null.
ZooEntranceBuildingView* HighlightZooEntranceTutorialView::EntranceView() {
  tutorials::HighlightZooEntranceTutorial* tutorial = Tutorial();
  buildings::ZooEntranceBuilding* entrance = tutorial != nullptr ? tutorial->Building() : nullptr;
  if (_zooEntranceBuildingView && (entrance == nullptr || _zooEntranceBuildingView->Entrance() != entrance)) Forget();
  if (!_zooEntranceBuildingView && entrance != nullptr) {
    // A building view that is absent or of another type gives null here. Nothing is stored then,
    // so the next call tries again.
    if (auto* view = dynamic_cast<ZooEntranceBuildingView*>(BuildingView(entrance))) {
      _zooEntranceBuildingView = view;
      _overlayChanged = host::EventSubscription<bool>::WhileAlive(
          *view, view->ZooEntranceButtonsOverlayVisibilityChangedEvent,
          {this, &HighlightZooEntranceTutorialView::OnOverlayVisibilityChanged});
    }
  }
  return _zooEntranceBuildingView.get();
}

bool HighlightZooEntranceTutorialView::CanShow() {
  // Past this test the switch may look up the view and subscribe to it, so asking CanShow can
  // change the fields of this view.
  if (!TutorialView::CanShow() || !NoPopupShows()) return false;
  using S = tutorials::HighlightZooEntranceTutorial::TutorialState;
  switch (Tutorial()->State()) {
    case S::None: return false;
    case S::HighlightZooEntrance: return EntranceView() != nullptr;
    // Needs more than the step before: with the entrance's view found but no buttons overlay on
    // it, HighlightZooEntrance can show and this step can't.
    case S::HighlightInfoButton: return EntranceView() != nullptr && EntranceView()->ButtonsOverlay() != nullptr;
  }
  return false;
}

void HighlightZooEntranceTutorialView::Show() {
  using S = tutorials::HighlightZooEntranceTutorial::TutorialState;
  tutorials::HighlightZooEntranceTutorial& tutorial = *Tutorial();
  ZooEntranceBuildingView* view = EntranceView();
  if (view == nullptr) return;
  switch (tutorial.State()) {
    case S::HighlightZooEntrance:
      IsometricGridView::SetTilesHidden(false);
      PointAtBuilding(tutorial.Building(), HighlightPointerOffset);
      RequestDisableInput(_inputDisableRequest);
      ScrollTo(tutorial.Building());
      if (TutorialDialog* dialog = Dialog()) {
        // The callback is null, so this dialog doesn't advance the tutorial, unlike the one for
        // the breeding requirements.
        dialog->Show(Localization::Key("dialog_popularity_3"), AdvisorPositionType::Right, false, false,
                     tutorial.CanQuit(), true, nullptr, Localization::Key(CharacterNameKey),
                     foundation::TutorialCharacterType::CorvelDefault);
      }
      break;
    case S::HighlightInfoButton: {
      // The cast gives null both for no overlay and for an overlay of another kind, so the single
      // test below covers the two cases.
      auto* overlay = dynamic_cast<ZooEntranceButtonsOverlay*>(view->ButtonsOverlay());
      TutorialArrowPointer* arrow = ArrowPointer();
      BaseIslandView* island = ShownIsland();
      if (overlay != nullptr && arrow != nullptr && island != nullptr && overlay->InfoButtonMaskTransform() != nullptr) {
        // This mask sits on an overlay of a building, not in a popup or the HUD, so the arrow is
        // given the island view along with it.
        arrow->ShowOnIsland(this, island, overlay->InfoButtonMaskTransform(), 0, std::nullopt, true, true, false,
                            nullptr, false);
      }
      break;
    }
    case S::None:
      break;
  }
}

// Gives the request back after either step, though only HighlightZooEntrance takes it.
void HighlightZooEntranceTutorialView::Hide() {
  RequestEnableInput(_inputDisableRequest);
  TutorialView::Hide();
}

// ---- the scene ---------------------------------------------------------------------------------

void AddHighlightTutorialViews(TutorialManagerView& managerView, host::GameObject& parent) {
  using foundation::TutorialType;
  // Each view gets its own object under the parent and is entered under its tutorial type.
  // Assigning by type replaces an entry already there, so a type can have only one view.
  auto& views = managerView._tutorialViews;
  views[TutorialType::HighlightBreedingRequirements] =
      &host::GameObject::Create("HighlightBreedingRequirementsTutorialView", &parent)
           .Add<HighlightBreedingRequirementsTutorialView>();
  views[TutorialType::HighlightStoryChapterTaskCompleted] =
      &host::GameObject::Create("HighlightStoryChapterTaskCompletedTutorialView", &parent)
           .Add<HighlightStoryChapterTaskCompletedTutorialView>();
  views[TutorialType::HighlightZooEntrance] =
      &host::GameObject::Create("HighlightZooEntranceTutorialView", &parent).Add<HighlightZooEntranceTutorialView>();
}

}  // namespace fernwake::views
