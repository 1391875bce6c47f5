/*
 * Draws the steps of the shop tutorial, one picture per state. CanShow lets a step appear only
 * when the popup it belongs to is on top, or when no popup is open for the steps on the island.
 * Show then starts from a common base of hidden HUD and enabled island input, and the switch adds
 * what the state needs. Initialize looks up the shop popup and its content event before it calls
 * the base, and Deinitialize drops them and takes back the HUD and input requests.
 */
#include "views/tutorials/building_shop_tutorial_view.h"

#include <optional>
#include <string>

#include "app/popups/popup_types.h"
#include "buildings/building_popup_request.h"
#include "buildings/tarn_building.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "island/requests/island_popup_requests.h"
#include "views/buildings/grid_tile_view.h"
#include "views/island/camera_operator_view.h"
#include "views/island/island_view.h"
#include "views/island/isometric_grid_view.h"
#include "views/tutorials/build_first_employee_lounge_tutorial_view.h"
#include "views/tutorials/tutorial_manager_view.h"

namespace fernwake::views {

using State = tutorials::SpecificBuildingShopTutorial::TutorialState;

// The member initializer of _hideAllExceptShopRequest reads this constant, so it has to be
// initialised before the first view is constructed.
const app::HUDRegionFlags SpecificBuildingShopTutorialView::AllExceptShopFlags =
    ~app::HUDRegionFlags{app::HUDRegionType::ShopButton};

bool SpecificBuildingShopTutorialView::Initialize(tutorials::Tutorial& tutorial,
                                                  const TutorialViewDependencies& dependencies) {
  // A tutorial that Accepts turns down goes straight to the base, and the shop button, the log
  // flag and the subscription stay as they were.
  if (!Accepts(tutorial)) return TutorialView::Initialize(tutorial, dependencies);
  _hudShopButton = dependencies.HUDView != nullptr ? dependencies.HUDView->ShopButton() : nullptr;
  _loggedUnlistedState = false;
  // The shop's view is needed before the first step shows.
  if (popups::PopupManagerView* popups = dependencies.PopupManagerView) {
    popups::Popup* popup = popups->GetPopup(app::PopupTypes::TARNShopPopup);
    // The cast gives null for a missing popup or one without the shop interface. The shop steps
    // then run without an arrow.
    if (auto* shop = dynamic_cast<ui::ITARNShopPopup*>(popup)) {
      _shopPopup = shop;
      // The interface pointer alone cannot tell that the popup was destroyed. This reference is
      // kept beside it, and ShopPopup() hands out the interface only while the reference is set.
      _shopPopupObject = popup;
      _shopContentChanged = host::EventSubscription<foundation::BuildingType>::WhileAlive(
          *popup, shop->ContentChangedEvent, {this, &SpecificBuildingShopTutorialView::OnShopContentChanged});
    }
  }
  return TutorialView::Initialize(tutorial, dependencies);
}

void SpecificBuildingShopTutorialView::Deinitialize() {
  _shopContentChanged.Reset();
  _shopPopup = nullptr;
  _shopPopupObject = nullptr;
  ShowHiddenHudRegion();
  // WaitForBuildingBuilt switches island input off. If the run ends during that step, this call is
  // what gives the input back.
  RequestEnableInput(_disableIslandInput);
  TutorialView::Deinitialize();
  _hudShopButton = nullptr;
}

void SpecificBuildingShopTutorialView::OnShopContentChanged(foundation::BuildingType type) {
  tutorials::SpecificBuildingShopTutorial* tutorial = Tutorial();
  ui::ITARNShopPopup* shop = ShopPopup();
  if (tutorial == nullptr || shop == nullptr) return;
  // The tab is read from the popup at the moment of the event, while the building type comes with
  // the event itself.
  tutorial->UpdateTabSelected(shop->SelectedTab(), type);
}

bool SpecificBuildingShopTutorialView::TopPopupIs(app::PopupType type) const {
  popups::PopupManagerView* popups = PopupManagerView();
  popups::Popup* top = popups != nullptr ? popups->TopPopup() : nullptr;
  return top != nullptr && top->ViewType() == type;
}

bool SpecificBuildingShopTutorialView::NoPopupShows() const {
  popups::PopupManagerView* popups = PopupManagerView();
  // Without a popup manager this answers true, while TopPopupIs answers false: the island steps
  // can still show, the shop steps cannot.
  return popups == nullptr || !popups->IsShowingPopup();
}

bool SpecificBuildingShopTutorialView::CanShow() {
  // The base check has to stay first, because Tutorial() is dereferenced right after it without a
  // null test.
  if (!TutorialView::CanShow()) return false;
  switch (Tutorial()->State()) {
    case State::None:
      return false;
    case State::SelectTab:
    case State::SelectContentTab:
    case State::HighlightBuyButton:
      return TopPopupIs(app::PopupTypes::TARNShopPopup);
    case State::ConfirmBuilding:
      return TopPopupIs(buildings::BuildingPopupTypes::TARNBuildingPopup);
    case State::ConfirmBuild:
      return TopPopupIs(island::IslandPopupTypes::BuildConfirmPopup);
    case State::OpenShop:
    case State::WaitForBuildingBuilt:
    case State::OpenBuilding:
      return NoPopupShows();
  }
  // A step of a subclass: Show says that it has no picture for it.
  return true;
}

void SpecificBuildingShopTutorialView::Show() {
  tutorials::SpecificBuildingShopTutorial& tutorial = *Tutorial();
  const State state = tutorial.State();
  // The test goes by enum order, so OpenShop must stay the first and OpenBuilding the last step
  // known here. A value after OpenBuilding ends in this branch.
  if (state < State::OpenShop || state > State::OpenBuilding) {
    // Raising here would end the program from a UI callback: say it once and show nothing.
    if (!_loggedUnlistedState) {
      _loggedUnlistedState = true;
      host::EngineLog::Error(std::string(UnlistedStateLog) + std::to_string(static_cast<int32_t>(state)));
    }
    // Takes down the picture of the step before, which would otherwise stay up beside a step that
    // has none.
    Hide();
    return;
  }
  // Each step starts from the same base, so no step has to undo another. Going from
  // WaitForBuildingBuilt to OpenBuilding, for example, gives island input back here and not in the
  // switch.
  HideHudRegion(_hideAllRequest, true);
  RequestEnableInput(_disableIslandInput);
  TutorialArrowPointer* arrow = ArrowPointer();
  const app::TARNBuildingProperties* building = tutorial.BuildingProperties();
  ui::ITARNShopPopup* shop = ShopPopup();
  switch (state) {
    case State::OpenShop:
      // Requested after the general one, because the arrow of this step needs the shop button on
      // screen.
      HideHudRegion(_hideAllExceptShopRequest, true);
      if (arrow != nullptr && _hudShopButton) {
        arrow->Show(this, _hudShopButton->MaskTransform(), 0, std::nullopt, true, true, false, nullptr, false);
      }
      break;
    case State::SelectTab:
      if (arrow != nullptr && shop != nullptr && building != nullptr) {
        arrow->Show(this, shop->GetTabMask(building->BuildingType()), 0, std::nullopt, true, true, false, nullptr,
                    false);
      }
      break;
    case State::SelectContentTab:
      if (arrow != nullptr && shop != nullptr && building != nullptr) {
        arrow->Show(this, shop->GetContentTabMask(building->BuildingType()), 0, std::nullopt, true, true, false,
                    nullptr, false);
      }
      break;
    case State::HighlightBuyButton:
      if (shop != nullptr && building != nullptr) {
        // The list scrolls to the building before the button's mask is read for the arrow, and it
        // scrolls even when there is no arrow.
        shop->ScrollToElement(*building);
        if (arrow != nullptr) {
          arrow->Show(this, shop->PurchaseButtonMaskTransform(), 0, std::nullopt, true, true, false, nullptr, false);
        }
      }
      break;
    case State::ConfirmBuilding:
      break;
    case State::ConfirmBuild:
      HandleConfirmBuild();
      break;
    case State::WaitForBuildingBuilt:
      // Has to come after the enable request above, which would otherwise cancel it.
      RequestDisableInput(_disableIslandInput);
      FocusOnBuilding(false);
      break;
    case State::OpenBuilding:
      FocusOnBuilding(true);
      break;
    case State::None:
      break;
  }
}

// Walks from the tutorial's building to its tile on the current island. If a link is missing, the
// method ends quietly and the step shows neither camera move nor arrow.
void SpecificBuildingShopTutorialView::FocusOnBuilding(bool showPointer) {
  buildings::TARNBuilding* building = Tutorial()->Building();
  ui::IIslandsManagerView* islands = IslandsManagerView();
  auto* islandView = islands != nullptr ? dynamic_cast<BaseIslandView*>(islands->CurrentIslandView()) : nullptr;
  if (building == nullptr || islandView == nullptr || islandView->GridView() == nullptr) return;
  GridObjectView* tileView = islandView->GridView()->GetGridObjectView(building);
  if (tileView == nullptr) return;
  if (IslandCameraOperatorView* camera = islandView->CameraOperatorView()) {
    camera->ScrollTo(tileView->gameObject(), 0, ScrollSeconds);
  }
  if (!showPointer) return;
  if (TutorialArrowPointer* arrow = ArrowPointer()) {
    host::SpriteRendererComponent* renderer = tileView->SpriteRenderer();
    // The callback captures this as a bare pointer, so the arrow must not call it after the view
    // is destroyed.
    arrow->ShowOnIsland(this, islandView, &tileView->gameObject().transform(),
                        renderer != nullptr ? renderer->sprite : nullptr, 0, std::nullopt, true, true, true,
                        [this] { OnFinishBuildingClicked(); }, false);
  }
}

void SpecificBuildingShopTutorialView::OnFinishBuildingClicked() {
  tutorials::SpecificBuildingShopTutorial* tutorial = Tutorial();
  if (tutorial == nullptr) return;
  // Construction is finished before the run ends. A run that no longer holds a building still ends
  // on the tap.
  if (buildings::TARNBuilding* building = tutorial->Building()) building->FinishConstruction();
  tutorial->Finish();
}

void AddBuildingShopTutorialViews(TutorialManagerView& managerView, host::GameObject& parent) {
  host::GameObject& object = host::GameObject::Create("SpecificBuildingShopTutorialView", &parent);
  auto& view = object.Add<SpecificBuildingShopTutorialView>();
  for (foundation::TutorialType type :
       {foundation::TutorialType::BuildFirstHabitat, foundation::TutorialType::BuildFirstFoodStorage,
        foundation::TutorialType::BuildFirstFacility}) {
    // The three types share one view object and therefore one set of members, so it can serve only
    // one of these tutorials at a time.
    managerView._tutorialViews[type] = &view;
  }
  AddBuildFirstEmployeeLoungeTutorialView(managerView, parent);
}

}  // namespace fernwake::views
