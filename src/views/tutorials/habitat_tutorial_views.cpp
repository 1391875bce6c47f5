/*
 * Guides the player through four habitat tutorials: adding an animal, adding an item, breeding and
 * feeding. In each view CanShow checks that the popup the tutorial's state needs is on top, or
 * that none is open; Show then switches on that state to place a pointer or dialog, scroll the
 * camera and block input, and Hide gives the input back. Taps and popup events go to the tutorial,
 * which owns the state. Popups are fetched in Initialize and checked with Alive before use. The
 * shared template helpers are defined here too, so their instantiations stand at the end.
 */
#include "views/tutorials/habitat_tutorial_views.h"

#include "tutorials/collect_tutorials.h"
#include "tutorials/highlight_tutorials.h"

#include <string>

#include "app/popups/popup_types.h"
#include "buildings/breeding_center_overview_popup_request.h"
#include "habitats/breeding/breeding_park.h"
#include "habitats/breeding/breeding_popup_requests.h"
#include "habitats/habitat_add_family_member_popup_request.h"
#include "habitats/habitat_add_object_popup_request.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/ui/rect_transform.h"
#include "views/buildings/grid_tile_view.h"
#include "views/buildings/popup/tarn_building_popup.h"
#include "views/habitats/breeding/breed_popup.h"
#include "views/habitats/breeding/breeding_center_overview_popup.h"
#include "views/habitats/breeding/breeding_selection_popup.h"
#include "views/habitats/feed_mode_popup.h"
#include "views/habitats/habitat_building_view.h"
#include "views/habitats/habitat_purchase_popups.h"
#include "views/habitats/modules/habitat_objects_building_module_view.h"
#include "views/island/camera_operator_view.h"
#include "views/island/island_view.h"
#include "views/island/isometric_grid_view.h"
#include "views/tutorials/tutorial_manager_view.h"
#include "views/tutorials/tutorial_view_lookups.h"

namespace fernwake::views {

using foundation::Localization;
using tutorial_lookups::Alive;
using tutorial_lookups::FetchPopup;
using tutorial_lookups::RectOf;
using foundation::TutorialCharacterType;
using buildings::BuildingInfoTab;

namespace {

// The family or items section of the building popup's habitat details.
FamilyMembersItemsView* SectionsOf(TARNBuildingPopup* popup) {
  // Any missing link in the chain gives null, so callers test just the final result.
  HabitatDetailsContainer* details = popup != nullptr ? popup->GetHabitatDetailsContainer() : nullptr;
  return details != nullptr ? details->_familyMembersItemsView.get() : nullptr;
}

}  // namespace

// ---- shared ------------------------------------------------------------------------------------

template <class T>
BaseIslandView* HabitatTutorialViewBase<T>::ShownIsland() const {
  // A view comes back only when it is a BaseIslandView that has a grid, so callers may use
  // GridView() on the result without another check.
  ui::IIslandsManagerView* islands = this->IslandsManagerView();
  auto* view = islands != nullptr ? dynamic_cast<BaseIslandView*>(islands->CurrentIslandView()) : nullptr;
  return view != nullptr && view->GridView() != nullptr ? view : nullptr;
}

template <class T>
GridObjectView* HabitatTutorialViewBase<T>::BuildingView(const island::IGridObject* building) const {
  // Looked up afresh on each call, so a change of island cannot leave a stale view behind. A null
  // building gives null, which lets callers pass on a building they have not checked.
  BaseIslandView* island = ShownIsland();
  return island != nullptr && building != nullptr ? island->GridView()->GetGridObjectView(building) : nullptr;
}

template <class T>
void HabitatTutorialViewBase<T>::ScrollTo(const island::IGridObject* building) const {
  // Does nothing when the island, the building's view or the camera is missing; the stage then
  // goes on without the scroll.
  BaseIslandView* island = ShownIsland();
  GridObjectView* view = BuildingView(building);
  if (island == nullptr || view == nullptr) return;
  if (IslandCameraOperatorView* camera = island->CameraOperatorView()) camera->ScrollTo(view->gameObject(), 0, ScrollSeconds);
}

template <class T>
void HabitatTutorialViewBase<T>::PointAtBuilding(const island::IGridObject* building,
                                                 std::optional<host::Vector3> offset) {
  // The island, the building's view and the arrow must all be there, or nothing is shown. The
  // sprite is optional: without a renderer the arrow gets null for it.
  BaseIslandView* island = ShownIsland();
  GridObjectView* view = BuildingView(building);
  TutorialArrowPointer* arrow = this->ArrowPointer();
  if (island == nullptr || view == nullptr || arrow == nullptr) return;
  host::SpriteRendererComponent* renderer = view->SpriteRenderer();
  // The view passes itself as the first argument, the same one arrow->Hide takes where the item
  // tutorial drops its arrow.
  arrow->ShowOnIsland(this, island, &view->gameObject().transform(), renderer != nullptr ? renderer->sprite : nullptr,
                      0, offset, true, true, false, nullptr, false);
}

template <class T>
bool HabitatTutorialViewBase<T>::TopPopupIs(app::PopupType type) const {
  // Without a popup manager view the answer is no, so stages that need a popup cannot show.
  popups::PopupManagerView* popups = this->PopupManagerView();
  popups::Popup* top = popups != nullptr ? popups->TopPopup() : nullptr;
  return top != nullptr && top->ViewType() == type;
}

template <class T>
bool HabitatTutorialViewBase<T>::NoPopupShows() const {
  // Without a popup manager view the answer is yes, the reverse of TopPopupIs, so stages on the
  // open island can still show.
  popups::PopupManagerView* popups = this->PopupManagerView();
  return popups == nullptr || !popups->IsShowingPopup();
}

template <class T>
void HabitatTutorialViewBase<T>::ShowDialog(foundation::LocalizedString text, bool overlay,
                                            std::optional<TutorialCharacterType> character,
                                            std::function<void()> onContinue, bool quit) {
  // Fixes the position to the right and the name to CharacterNameKey, whatever character is given.
  // Callers that need another position call the dialog directly, as the breeding view does.
  TutorialDialog* dialog = this->Dialog();
  if (dialog == nullptr) return;
  dialog->Show(std::move(text), AdvisorPositionType::Right, overlay, true, quit, true, std::move(onContinue),
               Localization::Key(CharacterNameKey), character);
}

// ---- the first animal --------------------------------------------------------------------------

bool AddHabitatAnimalTutorialView::Initialize(tutorials::Tutorial& tutorial,
                                              const TutorialViewDependencies& dependencies) {
  // A tutorial of the wrong kind goes straight to the base, whose answer is returned; no popup is
  // fetched and no event is bound for it.
  if (!Accepts(tutorial)) return TutorialView::Initialize(tutorial, dependencies);
  // The popup pointer and its object are kept as a pair: Alive needs both to tell whether the
  // popup still exists, so they are set and cleared together.
  _buildingPopup = FetchPopup<TARNBuildingPopup>(dependencies.PopupManagerView, TARNBuildingPopup::Type,
                                                 _buildingPopupObject);
  _addFamilyMemberPopup = FetchPopup<HabitatAddFamilyMemberPopup>(
      dependencies.PopupManagerView, HabitatAddFamilyMemberPopup::Type, _addFamilyMemberPopupObject);
  if (_buildingPopup != nullptr) {
    // Bound to the popup's lifetime, and held in a member so that Deinitialize can end it sooner.
    _contentChanged = host::EventSubscription<BuildingInfoTab>::WhileAlive(
        *_buildingPopup, _buildingPopup->ContentChangedEvent, {this, &AddHabitatAnimalTutorialView::OnContentChanged});
  }
  return TutorialView::Initialize(tutorial, dependencies);
}

// The event goes first, so no tab change arrives while the popup pointers are being cleared. The
// HUD region is handed back here because this view's own Hide gives back just the input requests.
void AddHabitatAnimalTutorialView::Deinitialize() {
  _contentChanged.Reset();
  _buildingPopup = nullptr;
  _buildingPopupObject = nullptr;
  _addFamilyMemberPopup = nullptr;
  _addFamilyMemberPopupObject = nullptr;
  ShowHiddenHudRegion();
  TutorialView::Deinitialize();
}

void AddHabitatAnimalTutorialView::OnContentChanged(BuildingInfoTab tab) {
  tutorials::AddHabitatAnimalTutorial* tutorial = Tutorial();
  TARNBuildingPopup* popup = Alive(_buildingPopup, _buildingPopupObject);
  // The popup can show other buildings as well, so a tab change counts only when it shows the
  // tutorial's habitat.
  if (tutorial == nullptr || popup == nullptr || tutorial->Building() == nullptr) return;
  // Both sides are compared as TARNBuilding pointers; the cast adjusts the address where the
  // habitat's base does not sit at its start.
  if (popup->Building() == static_cast<buildings::TARNBuilding*>(tutorial->Building())) tutorial->UpdateTabSelected(tab);
}

void AddHabitatAnimalTutorialView::OnContinueClicked() {
  // The tutorial is read again at the tap, so a late tap with no tutorial set does nothing.
  if (tutorials::AddHabitatAnimalTutorial* tutorial = Tutorial()) tutorial->Continue();
}

bool AddHabitatAnimalTutorialView::CanShow() {
  // The base must be asked first: the switch uses Tutorial() without a null check, so a yes from
  // the base has to mean that a tutorial is set.
  if (!TutorialView::CanShow()) return false;
  using S = tutorials::AddHabitatAnimalTutorial::TutorialState;
  switch (Tutorial()->State()) {
    case S::None: return false;
    case S::SelectTab:
    case S::OpenAddFamilyMember: return TopPopupIs(TARNBuildingPopup::Type);
    case S::BuyFamilyMember: return TopPopupIs(HabitatAddFamilyMemberPopup::Type);
    // The dialogs, the building highlight and the wait for the animal land here. A newly added
    // state would too, so one that needs a popup must get its own case above.
    default: return NoPopupShows();
  }
}

void AddHabitatAnimalTutorialView::Show() {
  using S = tutorials::AddHabitatAnimalTutorial::TutorialState;
  // Dereferenced unchecked, so Show may run only after CanShow has agreed.
  tutorials::AddHabitatAnimalTutorial& tutorial = *Tutorial();
  // Asked for at every stage with the same request object, so the HUD region stays hidden from one
  // stage to the next.
  HideHudRegion(_hideAllRequest, true);
  TutorialArrowPointer* arrow = ArrowPointer();
  // Holds a plain pointer to this view, so the view must outlive any dialog that keeps the
  // callback.
  const auto onContinue = [this] { OnContinueClicked(); };
  switch (tutorial.State()) {
    case S::Dialog1:
      ShowDialog(Localization::Key("dialog_fern_habitat_3"), true, std::nullopt, onContinue, tutorial.CanQuit());
      break;
    case S::Dialog2: {
      // The species name is itself a localisation key, nested as the argument of the sentence. A
      // missing species falls back to an empty key, so the optional is not read while empty.
      const std::optional<std::string> species = tutorial.SpeciesStringReference();
      ShowDialog(Localization::Format(Localization::Key("dialog_fern_habitat_4"),
                                      {Localization::Key(species.value_or(std::string()))}),
                 true, std::nullopt, onContinue, tutorial.CanQuit());
      break;
    }
    case S::HighlightBuilding:
      // A static call, so it acts on the grid class and not on one island's view; Hide does not
      // reverse it.
      IsometricGridView::SetTilesHidden(false);
      PointAtBuilding(tutorial.Building(), std::nullopt);
      // Held until Hide, so it covers the whole scroll to the habitat and the time the arrow
      // stands there.
      RequestDisableInput(_cameraInputDisableRequest);
      ScrollTo(tutorial.Building());
      break;
    case S::SelectTab:
      // When the popup or its sections are gone, the stage shows no arrow but still counts as
      // shown; the checks keep the mask lookup off a dead popup.
      if (FamilyMembersItemsView* sections = SectionsOf(Alive(_buildingPopup, _buildingPopupObject));
          sections != nullptr && arrow != nullptr) {
        arrow->Show(this, sections->GetTabMask(BuildingInfoTab::FamilyMembers), 0, std::nullopt, true, true, false,
                    nullptr, false);
      }
      break;
    case S::OpenAddFamilyMember:
      // The family container is an extra link that may be unset, so it is checked before its mask
      // is taken.
      if (FamilyMembersItemsView* sections = SectionsOf(Alive(_buildingPopup, _buildingPopupObject));
          sections != nullptr && sections->_familyMembersContainer && arrow != nullptr) {
        arrow->Show(this, sections->_familyMembersContainer->GetMask(), 0, std::nullopt, true, true, false, nullptr,
                    false);
      }
      break;
    case S::BuyFamilyMember:
      // Points into a different popup from the two stages before, which is why CanShow waits for
      // that one to be on top. The sixth argument is false here and true for this view's other
      // arrows.
      if (HabitatAddFamilyMemberPopup* add = Alive(_addFamilyMemberPopup, _addFamilyMemberPopupObject);
          add != nullptr && arrow != nullptr) {
        arrow->Show(this, add->TimedBuyButtonMaskTransform(), 0, std::nullopt, true, false, false, nullptr, false);
      }
      break;
    // The one ShowDialog call in these views without the overlay. Input is blocked through the
    // request instead, until Hide.
    case S::Dialog3:
      RequestDisableInput(_cameraInputDisableRequest);
      ShowDialog(Localization::Key("dialog_fern_habitat_5"), false, std::nullopt, onContinue, tutorial.CanQuit());
      break;
    // Nothing is drawn: the stage just blocks input, with the wider of the two requests, until the
    // tutorial moves on and Hide lets go.
    case S::WaitForAnimal:
      RequestDisableInput(_allInputDisableRequest);
      break;
    case S::None:
      break;
  }
}

void AddHabitatAnimalTutorialView::Hide() {
  // Both requests are given back whichever stage took them, since the tutorial's state may already
  // have moved on by the time Hide runs.
  RequestEnableInput(_cameraInputDisableRequest);
  RequestEnableInput(_allInputDisableRequest);
  TutorialView::Hide();
}

// ---- the first item ----------------------------------------------------------------------------

bool AddHabitatItemTutorialView::Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) {
  // Same pattern as the animal view: a foreign tutorial skips the fetching, and the popups are in
  // place before the base sets up the rest.
  if (!Accepts(tutorial)) return TutorialView::Initialize(tutorial, dependencies);
  _buildingPopup = FetchPopup<TARNBuildingPopup>(dependencies.PopupManagerView, TARNBuildingPopup::Type,
                                                 _buildingPopupObject);
  _addObjectPopup =
      FetchPopup<HabitatAddObjectPopup>(dependencies.PopupManagerView, HabitatAddObjectPopup::Type, _addObjectPopupObject);
  if (_buildingPopup != nullptr) {
    _contentChanged = host::EventSubscription<BuildingInfoTab>::WhileAlive(
        *_buildingPopup, _buildingPopup->ContentChangedEvent, {this, &AddHabitatItemTutorialView::OnContentChanged});
  }
  return TutorialView::Initialize(tutorial, dependencies);
}

void AddHabitatItemTutorialView::ForgetHabitatView() {
  // The subscription goes with the view, so the icon of a habitat that was let go can no longer
  // mark the item as delivered.
  _iconVisibilityChanged.Reset();
  _habitatView = nullptr;
}

// Besides the popups, the held habitat view and its icon event are let go here, since they outlast
// single stages. The HUD region is given back in case the tutorial ends between the delivery wait
// and the last dialog.
void AddHabitatItemTutorialView::Deinitialize() {
  _contentChanged.Reset();
  _buildingPopup = nullptr;
  _buildingPopupObject = nullptr;
  _addObjectPopup = nullptr;
  _addObjectPopupObject = nullptr;
  ForgetHabitatView();
  ShowHiddenHudRegion();
  TutorialView::Deinitialize();
}

// Returns the view of the tutorial's habitat, finding it on first need and keeping it. If habitat
// A's view is held and the tutorial now names B, A is dropped with its event, then B's view is
// looked up and bound. With no habitat the result is null.
HabitatBuildingView* AddHabitatItemTutorialView::HabitatView() {
  tutorials::AddHabitatItemTutorial* tutorial = Tutorial();
  habitats::HabitatBuilding* habitat = tutorial != nullptr ? tutorial->Building() : nullptr;
  // A view of another habitat (the held one went, the island changed) is let go.
  if (_habitatView && (habitat == nullptr || _habitatView->Habitat() != habitat)) ForgetHabitatView();
  if (!_habitatView && habitat != nullptr) {
    // Null when no island is shown or the building has no habitat view; nothing is stored then, so
    // the next call tries again.
    auto* view = dynamic_cast<HabitatBuildingView*>(BuildingView(habitat));
    if (view != nullptr) {
      _habitatView = view;
      if (HabitatObjectsBuildingModuleView* objects = view->ObjectsModuleView()) {
        // Made once, when the view is taken, and not on later calls that find the view already
        // held; repeated Shows therefore do not bind the event twice.
        _iconVisibilityChanged = host::EventSubscription<bool>::WhileAlive(
            *objects, objects->HabitatIconVisibilityChangedEvent,
            {this, &AddHabitatItemTutorialView::OnHabitatIconVisibilityChanged});
      }
    }
  }
  return _habitatView.get();
}

void AddHabitatItemTutorialView::OnHabitatIconVisibilityChanged(bool isActive) {
  // The icon coming up is the sign of delivery; its going away is ignored.
  if (!isActive) return;
  if (tutorials::AddHabitatItemTutorial* tutorial = Tutorial()) tutorial->SetItemDelivered();
}

void AddHabitatItemTutorialView::OnContentChanged(BuildingInfoTab tab) {
  tutorials::AddHabitatItemTutorial* tutorial = Tutorial();
  TARNBuildingPopup* popup = Alive(_buildingPopup, _buildingPopupObject);
  if (tutorial == nullptr || popup == nullptr || tutorial->Building() == nullptr) return;
  // As in the animal view, tab changes made while the popup shows another building are dropped.
  if (popup->Building() == static_cast<buildings::TARNBuilding*>(tutorial->Building())) tutorial->UpdateTabSelected(tab);
}

void AddHabitatItemTutorialView::OnContinueClicked() {
  if (tutorials::AddHabitatItemTutorial* tutorial = Tutorial()) tutorial->Continue();
}

bool AddHabitatItemTutorialView::CanShow() {
  // Guards the unchecked use of Tutorial() in the switch below.
  if (!TutorialView::CanShow()) return false;
  using S = tutorials::AddHabitatItemTutorial::TutorialState;
  switch (Tutorial()->State()) {
    case S::None: return false;
    case S::SelectTab:
    case S::OpenItems: return TopPopupIs(TARNBuildingPopup::Type);
    case S::BuyItem: return TopPopupIs(HabitatAddObjectPopup::Type);
    // Covers the two dialogs, the building highlight and the three delivery stages, which play on
    // the open island.
    default: return NoPopupShows();
  }
}

void AddHabitatItemTutorialView::Show() {
  using S = tutorials::AddHabitatItemTutorial::TutorialState;
  tutorials::AddHabitatItemTutorial& tutorial = *Tutorial();
  // Called for its side effect: it binds the icon event at whatever stage comes first, so the
  // tutorial can hear of the delivery before the delivery stage is shown.
  if (SubscribedIsland() != nullptr) HabitatView();
  TutorialArrowPointer* arrow = ArrowPointer();
  const auto onContinue = [this] { OnContinueClicked(); };
  switch (tutorial.State()) {
    case S::AddDecorationDialog:
      ShowDialog(Localization::Key("dialog_popularity_1"), true, TutorialCharacterType::CorvelDefault, onContinue,
                 tutorial.CanQuit());
      RequestDisableInput(_inputDisableRequest);
      break;
    case S::HighlightBuilding:
      IsometricGridView::SetTilesHidden(false);
      PointAtBuilding(tutorial.Building(), std::nullopt);
      // One request serves every blocking stage of this tutorial, and Hide gives it back between
      // stages.
      RequestDisableInput(_inputDisableRequest);
      ScrollTo(tutorial.Building());
      break;
    case S::SelectTab:
      // The tab is pointed at only while the popup and its habitat sections exist; otherwise the
      // stage shows nothing.
      if (FamilyMembersItemsView* sections = SectionsOf(Alive(_buildingPopup, _buildingPopupObject));
          sections != nullptr && arrow != nullptr) {
        arrow->Show(this, sections->GetTabMask(BuildingInfoTab::Items), 0, std::nullopt, true, true, false, nullptr,
                    false);
      }
      break;
    case S::OpenItems:
      if (FamilyMembersItemsView* sections = SectionsOf(Alive(_buildingPopup, _buildingPopupObject));
          sections != nullptr && sections->_itemsContainer && arrow != nullptr) {
        arrow->Show(this, sections->_itemsContainer->GetMask(), 0, std::nullopt, true, true, false, nullptr, false);
      }
      break;
    case S::BuyItem:
      // Reads the second popup, the one CanShow demands for this state, and checks that it is
      // still alive.
      if (HabitatAddObjectPopup* add = Alive(_addObjectPopup, _addObjectPopupObject); add != nullptr && arrow != nullptr)
        arrow->Show(this, add->GetMask(), 0, std::nullopt, true, true, false, nullptr, false);
      break;
    case S::WaitForDelivery:
      ScrollTo(tutorial.Building());
      RequestDisableInput(_inputDisableRequest);
      // The HUD stays hidden through the delivery stages, because Hide does not undo this; the
      // last dialog or Deinitialize does.
      HideHudRegion(_hideAllRequest, true);
      break;
    case S::Delivery:
      ScrollTo(tutorial.Building());
      // Uses the view that HabitatView() stored at the top of Show. Without it the arrow is left
      // out, while the scroll and the input block still apply.
      if (HabitatBuildingView* view = _habitatView.get(); view != nullptr && arrow != nullptr) {
        if (BaseIslandView* island = ShownIsland())
          arrow->ShowOnIsland(this, island, view->HabitatItemReadyMaskTransform(), 0, std::nullopt, true, true, false,
                              nullptr, false);
      }
      RequestDisableInput(_inputDisableRequest);
      break;
    case S::WaitForDeliveryComplete:
      ScrollTo(tutorial.Building());
      RequestDisableInput(_inputDisableRequest);
      // Takes down the arrow of the delivery stage explicitly, as this stage draws none of its own
      // to replace it.
      if (arrow != nullptr) arrow->Hide(this);
      break;
    case S::PopularityExplanationDialog:
      ShowDialog(Localization::Format(Localization::Key("dialog_popularity_2"), {Localization::Key("stat.appeal")}),
                 true, TutorialCharacterType::CorvelDefault, onContinue, tutorial.CanQuit());
      RequestDisableInput(_inputDisableRequest);
      // Ends the hiding that began at the wait for delivery.
      ShowHiddenHudRegion();
      break;
    case S::None:
      break;
  }
}

void AddHabitatItemTutorialView::Hide() {
  // The hidden HUD region is deliberately not touched here, since it has to last across several
  // stages.
  RequestEnableInput(_inputDisableRequest);
  TutorialView::Hide();
}

// ---- the first breeding ------------------------------------------------------------------------

bool BreedFirstAnimalTutorialView::Initialize(tutorials::Tutorial& tutorial,
                                              const TutorialViewDependencies& dependencies) {
  if (!Accepts(tutorial)) return TutorialView::Initialize(tutorial, dependencies);
  // Three popups are followed, one for each step of the breeding flow: overview, selection, breed.
  // No event is bound to them; their progress reaches this view through the tutorial's state.
  _overviewPopup = FetchPopup<BreedingCenterOverviewPopup>(dependencies.PopupManagerView,
                                                           BreedingCenterOverviewPopup::Type, _overviewPopupObject);
  _selectionPopup = FetchPopup<BreedingSelectionPopup>(dependencies.PopupManagerView, BreedingSelectionPopup::Type,
                                                       _selectionPopupObject);
  _breedPopup = FetchPopup<BreedPopup>(dependencies.PopupManagerView, BreedPopup::Type, _breedPopupObject);
  return TutorialView::Initialize(tutorial, dependencies);
}

void BreedFirstAnimalTutorialView::Deinitialize() {
  _overviewPopup = nullptr;
  _overviewPopupObject = nullptr;
  _selectionPopup = nullptr;
  _selectionPopupObject = nullptr;
  _breedPopup = nullptr;
  _breedPopupObject = nullptr;
  TutorialView::Deinitialize();
}

bool BreedFirstAnimalTutorialView::CanShow() {
  if (!TutorialView::CanShow()) return false;
  using S = tutorials::BreedFirstAnimalTutorial::TutorialState;
  // Without a default, so a compiler that warns about unhandled enum values can point out a new
  // state here. The return after the switch covers values outside the enum.
  switch (Tutorial()->State()) {
    case S::None: return false;
    case S::HighlightEmptyBreedingSlot:
    case S::HighlightFilledBreedingSlot: return TopPopupIs(BreedingCenterOverviewPopup::Type);
    case S::HighlightRequirementsMet:
    case S::HighlightBreedButton: return TopPopupIs(BreedingSelectionPopup::Type);
    case S::StartBreeding:
    case S::HighlightIncreaseChance: return TopPopupIs(BreedPopup::Type);
    case S::HighlightBuilding: return NoPopupShows();
  }
  return false;
}

// The last flag goes to the arrow pointer: true for the two stages where a dialog explains an
// area, false where the player has something to tap.
void BreedFirstAnimalTutorialView::PointAt(host::GameObject* target, bool hideArrow) {
  TutorialArrowPointer* arrow = ArrowPointer();
  host::RectTransform* rect = RectOf(target);
  if (arrow != nullptr && rect != nullptr) arrow->Show(this, rect, 0, std::nullopt, true, true, false, nullptr, hideArrow);
}

void BreedFirstAnimalTutorialView::ScrollSelection() {
  BreedingSelectionPopup* selection = Alive(_selectionPopup, _selectionPopupObject);
  // Tutorial() is used unchecked, which holds because Show is the caller and has already
  // dereferenced it. Without a target habitat the list stays where it is.
  habitats::IBreedingHabitat* habitat = Tutorial()->TargetHabitatBuilding();
  if (selection != nullptr && habitat != nullptr) selection->ScrollToElement(*habitat, Tutorial()->TargetGender());
}

void BreedFirstAnimalTutorialView::Show() {
  using S = tutorials::BreedFirstAnimalTutorial::TutorialState;
  tutorials::BreedFirstAnimalTutorial& tutorial = *Tutorial();
  const habitats::BreedingSlot* slot = tutorial.BreedingSlot();
  BreedingCenterOverviewPopup* overview = Alive(_overviewPopup, _overviewPopupObject);
  // The slot's view needs both a living overview and a slot in the tutorial. When either is
  // missing it is null, and the two slot stages point at nothing.
  BreedingSlotView* slotView = overview != nullptr && slot != nullptr ? overview->GetBreedingSlotView(*slot) : nullptr;
  BreedingSelectionPopup* selection = Alive(_selectionPopup, _selectionPopupObject);
  BreedPopup* breed = Alive(_breedPopup, _breedPopupObject);
  // Looks the tutorial up when the text is dismissed, so a dismissal that comes after the tutorial
  // is gone has no effect.
  const auto onDismissed = [this] {
    if (tutorials::BreedFirstAnimalTutorial* running = Tutorial()) running->TextDismissed();
  };
  switch (tutorial.State()) {
    case S::HighlightBuilding:
      IsometricGridView::SetTilesHidden(false);
      // Passes an offset for the arrow, where the animal and item views leave it to the pointer.
      PointAtBuilding(tutorial.Building(), HighlightPointerOffset);
      RequestDisableInput(_inputDisableRequest);
      ScrollTo(tutorial.Building());
      break;
    case S::HighlightEmptyBreedingSlot:
      if (slotView != nullptr) PointAt(slotView->ButtonMaskTransform(), false);
      break;
    case S::HighlightRequirementsMet:
      // The target is scrolled to before the pointer is aimed inside the selection popup.
      ScrollSelection();
      if (TutorialDialog* dialog = Dialog()) {
        // Matches ShowDialog without overlay or quit, apart from the top-right position, which
        // that helper cannot give.
        dialog->Show(Localization::Key("dialog_completed_all_requirements_for_this_breeding"),
                     AdvisorPositionType::TopRight, false, true, false, true, onDismissed,
                     Localization::Key(CharacterNameKey), TutorialCharacterType::CorvelDefault);
      }
      if (selection != nullptr) PointAt(selection->RequirementsMaskTransform(), true);
      break;
    case S::HighlightBreedButton:
      ScrollSelection();
      if (selection != nullptr) PointAt(selection->ActionButtonMaskTransform(), false);
      break;
    case S::StartBreeding:
      // Follows the breed popup, which has to be on top by now according to CanShow.
      if (breed != nullptr) PointAt(breed->StartBreedingButtonMaskTransform(), false);
      break;
    case S::HighlightFilledBreedingSlot:
      if (slotView != nullptr) PointAt(slotView->FrameMaskTransform(), false);
      break;
    case S::HighlightIncreaseChance:
      if (TutorialDialog* dialog = Dialog()) {
        dialog->Show(Localization::Key("dialog_breeding_attempt_is_not_guaranteerd_to_succeed"),
                     AdvisorPositionType::TopRight, false, true, false, true, onDismissed,
                     Localization::Key(CharacterNameKey), TutorialCharacterType::CorvelDefault);
      }
      // The dialog does not depend on the popup: with the popup gone, the text still shows and
      // just the highlight is left out.
      if (breed != nullptr) PointAt(breed->ChanceContainerMaskTransform(), true);
      break;
    case S::None:
      break;
  }
}

void BreedFirstAnimalTutorialView::Hide() {
  // Taken by the building highlight alone, but given back after any stage.
  RequestEnableInput(_inputDisableRequest);
  TutorialView::Hide();
}

// ---- the first feeding -------------------------------------------------------------------------

bool FeedFirstAnimalTutorialView::Initialize(tutorials::Tutorial& tutorial,
                                             const TutorialViewDependencies& dependencies) {
  if (!Accepts(tutorial)) return TutorialView::Initialize(tutorial, dependencies);
  // Taken from the HUD once; without a HUD view it stays null, and the button stage then shows no
  // arrow.
  _feedModeButtonMaskTransform =
      dependencies.HUDView != nullptr ? dependencies.HUDView->FeedModeButtonMaskTransform() : nullptr;
  _feedModePopup = FetchPopup<FeedModePopup>(dependencies.PopupManagerView, FeedModePopup::Type, _feedModePopupObject);
  return TutorialView::Initialize(tutorial, dependencies);
}

void FeedFirstAnimalTutorialView::Deinitialize() {
  // The base goes first here, unlike in the other views; this view's Hide does not read the fields
  // cleared afterwards.
  TutorialView::Deinitialize();
  _feedModeButtonMaskTransform = nullptr;
  _feedModePopup = nullptr;
  _feedModePopupObject = nullptr;
}

void FeedFirstAnimalTutorialView::OnContinueClicked() {
  if (tutorials::FeedFirstAnimalTutorial* tutorial = Tutorial()) tutorial->Continue();
}

bool FeedFirstAnimalTutorialView::CanShow() {
  if (!TutorialView::CanShow()) return false;
  using S = tutorials::FeedFirstAnimalTutorial::TutorialState;
  switch (Tutorial()->State()) {
    case S::None: return false;
    case S::FeedAnimal: return TopPopupIs(FeedModePopup::Type);
    // The intro, the feed mode button and the outro need a clear screen; just the feeding itself
    // takes place under a popup.
    default: return NoPopupShows();
  }
}

void FeedFirstAnimalTutorialView::Show() {
  using S = tutorials::FeedFirstAnimalTutorial::TutorialState;
  tutorials::FeedFirstAnimalTutorial& tutorial = *Tutorial();
  // May be null: the intro then names no habitat, and ScrollTo and BuildingView both accept null.
  habitats::HabitatBuilding* habitat = tutorial.Building();
  const auto onContinue = [this] { OnContinueClicked(); };
  switch (tutorial.State()) {
    case S::Intro:
      ShowDialog(Localization::Format(Localization::Key("dialog_feeding_1"),
                                      {habitat != nullptr ? habitat->HabitatProperties().LocalizedName()
                                                          : foundation::LocalizedString(nullptr)}),
                 true, TutorialCharacterType::CorvelDefault, onContinue, tutorial.CanQuit());
      RequestDisableInput(_inputDisableRequest);
      break;
    case S::HighlightFeedModeButton:
      IsometricGridView::SetTilesHidden(false);
      // No input request is taken at this stage, unlike at the intro and the feeding.
      ScrollTo(habitat);
      if (TutorialArrowPointer* arrow = ArrowPointer(); arrow != nullptr && _feedModeButtonMaskTransform)
        arrow->Show(this, _feedModeButtonMaskTransform.get(), 0, std::nullopt, true, true, false, nullptr, false);
      break;
    case S::FeedAnimal: {
      BaseIslandView* island = ShownIsland();
      GridObjectView* view = BuildingView(habitat);
      FeedModePopup* feedMode = Alive(_feedModePopup, _feedModePopupObject);
      TutorialSwipingPointer* swipe = SwipingPointer();
      // A view is found only for a building that is not null, so this check also covers the use of
      // habitat just below.
      if (island != nullptr && view != nullptr && feedMode != nullptr && swipe != nullptr) {
        host::SpriteRendererComponent* renderer = view->SpriteRenderer();
        // The swipe runs from the button for the kind of need this habitat has to the building on
        // the island, so the popup and the island view are both required.
        swipe->ShowUIToWorld(this, island, feedMode->GetNeedsButtonMaskTransform(habitat->HabitatNeedsModule().NeedsType()),
                             &view->gameObject().transform(), renderer != nullptr ? renderer->sprite : nullptr,
                             SwipeRotation, std::nullopt, SwipeSeconds, SwipeLoopDelay);
      }
      // Taken even when a part is missing and no swipe is shown; Hide releases it.
      RequestDisableInput(_inputDisableRequest);
      break;
    }
    case S::Outro:
      ShowDialog(Localization::Format(Localization::Key("dialog_feeding_2"), {Localization::Key("stat.appeal")}), true,
                 TutorialCharacterType::CorvelDefault, onContinue, tutorial.CanQuit());
      break;
    case S::None:
      break;
  }
}

void FeedFirstAnimalTutorialView::Hide() {
  // The outro and the button stage take no request, yet it is given back after them as well.
  RequestEnableInput(_inputDisableRequest);
  TutorialView::Hide();
}

// ---- the scene ---------------------------------------------------------------------------------

template class HabitatTutorialViewBase<tutorials::AddHabitatAnimalTutorial>;
// The template's members are defined in this source file, so a type without a line here would
// compile against the header and then fail to link.
template class HabitatTutorialViewBase<tutorials::AddHabitatItemTutorial>;
template class HabitatTutorialViewBase<tutorials::BreedFirstAnimalTutorial>;
template class HabitatTutorialViewBase<tutorials::FeedFirstAnimalTutorial>;
// These five tutorials use the shared helpers as well, though AddHabitatTutorialViews registers no
// view for them.
template class HabitatTutorialViewBase<tutorials::CollectFirstFoodTutorial>;
template class HabitatTutorialViewBase<tutorials::CollectFirstAppealTutorial>;
template class HabitatTutorialViewBase<tutorials::HighlightBreedingRequirementsTutorial>;
template class HabitatTutorialViewBase<tutorials::HighlightStoryChapterTaskCompletedTutorial>;
template class HabitatTutorialViewBase<tutorials::HighlightZooEntranceTutorial>;

void AddHabitatTutorialViews(TutorialManagerView& managerView, host::GameObject& parent) {
  using foundation::TutorialType;
  // Must be a reference: a copy would leave the manager without the views.
  auto& views = managerView._tutorialViews;
  // Each view gets its own object under the parent, and the key has to be the type of the tutorial
  // the view accepts. An entry already stored under a key is replaced.
  views[TutorialType::AddFirstHabitatAnimal] =
      &host::GameObject::Create("AddHabitatAnimalTutorialView", &parent).Add<AddHabitatAnimalTutorialView>();
  views[TutorialType::AddFirstHabitatItem] =
      &host::GameObject::Create("AddHabitatItemTutorialView", &parent).Add<AddHabitatItemTutorialView>();
  views[TutorialType::BreedFirstAnimal] =
      &host::GameObject::Create("BreedFirstAnimalTutorialView", &parent).Add<BreedFirstAnimalTutorialView>();
  views[TutorialType::FeedFirstAnimal] =
      &host::GameObject::Create("FeedFirstAnimalTutorialView", &parent).Add<FeedFirstAnimalTutorialView>();
}

}  // namespace fernwake::views
