/*
 * Ties a popup's life to a builder's process: opening starts placing or moving, the buttons pass
 * commands on, and closing cancels what still runs. OnPopupOpen takes the request, subscribes to
 * the builder's events and only then starts it; a start event refreshes the display through
 * UpdateVisuals, a stop event closes the popup. OnPopupClosed unsubscribes, cancels and drops the
 * request, so a set _request marks a popup that still has something to show. Builder and building
 * sit in lifetime pointers that the handlers fetch anew and check for null.
 */
#include "views/island/build_confirm_popup.h"

#include "app/popups/generic_popup_request.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "foundation/values/date_time.h"
#include "host/core/transform.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/popup_template.h"
#include "popups/template_parts.h"
#include "ui/audio/audio_manager.h"
#include "views/island/isometric_grid_view.h"
#include "views/island/island_popup_views.h"

namespace fernwake::views {

using foundation::BuildingType;
using foundation::Localization;
using island::BuildingBuilderRequestKind;

void BuildConfirmPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _islandsManagerView = popupViewModel.IslandsManagerView();
  _buildingWarehouseManager = model.BuildingWarehouseManager();
  _tutorialManager = model.TutorialManager();
  // A button missing from the layout is skipped, so the button references must be set before this
  // runs. The close button is not bound here; Build wires it to the base class.
  auto bind = [this](ui::buttons::VRNButton* button, void (BuildConfirmPopup::*handler)()) {
    if (button != nullptr) button->onClick.Subscribe({this, handler});
  };
  bind(_confirmButton.get(), &BuildConfirmPopup::OnConfirmClicked);
  bind(_cancelButton.get(), &BuildConfirmPopup::OnCancelClicked);
  bind(_flipButton.get(), &BuildConfirmPopup::OnFlipClicked);
  bind(_demolishButton.get(), &BuildConfirmPopup::OnDemolishClicked);
  bind(_warehouseButton.get(), &BuildConfirmPopup::OnWarehouseButtonClicked);
}

void BuildConfirmPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  // A confirm still pending from opening 3 finds 4 here and does nothing, so the next line has to
  // switch the button back on itself.
  ++_opening;
  if (_confirmButton) _confirmButton->SetInteractable(true);
  _request = GetRequest<island::BuildConfirmPopupRequest>();
  if (!_request) return;
  island::IBuildModeBuilder* builder = _request->BuildingBuilder();
  const std::shared_ptr<island::BuildingBuilderRequest>& builderRequest = _request->BuildingBuilderRequest();
  _buildingBuilder = builder != nullptr ? host::LifetimePtr<island::IBuildModeBuilder>(*builder)
                                        : host::LifetimePtr<island::IBuildModeBuilder>();
  _building = builderRequest && builderRequest->Building() != nullptr
                  ? host::LifetimePtr<island::ITARNBuilding>(*builderRequest->Building())
                  : host::LifetimePtr<island::ITARNBuilding>();
  // With nothing to start, the visuals are still refreshed, and neither event is subscribed.
  if (builder == nullptr || !builderRequest) {
    UpdateVisuals();
    return;
  }
  // Subscribing comes before the start calls below, so that a start or stop raised inside them
  // reaches this popup.
  Subscribe();
  // Only a move request takes this branch; shop and warehouse requests both go through
  // StartBuilding.
  if (auto move = std::dynamic_pointer_cast<island::MoveBuildingBuilderRequest>(builderRequest)) {
    builder->StartMoving(move, _request->MoveCameraToTarget());
  } else {
    // Placing starts where the camera looks.
    foundation::GridIndex hint = foundation::GridIndex::Invalid;
    // The hint stays Invalid when the view, its camera or its grid is absent, and the builder is
    // started with it all the same.
    if (const BaseIslandView* view = CurrentBaseIslandView(_islandsManagerView)) {
      const host::Camera* camera = view->IslandCamera();
      const IsometricGridView* grid = view->GridView();
      if (camera != nullptr && grid != nullptr) {
        hint = grid->WorldPositionToGridIndex(camera->gameObject().transform().position());
      }
    }
    builder->StartBuilding(builderRequest, hint, _request->MoveCameraToTarget());
  }
  // The builder may have stopped (and closed this popup) meanwhile.
  if (_request) UpdateVisuals();
}

void BuildConfirmPopup::Subscribe() {
  island::IBuildModeBuilder* builder = Builder();
  if (builder == nullptr) return;
  // Each subscription is bound to the builder's lifetime, and Unsubscribe ends it earlier when the
  // popup closes first.
  _startBuilding = decltype(_startBuilding)::WhileAlive(builder->Lifetime(), builder->StartBuildingEvent,
                                                        {this, &BuildConfirmPopup::OnStartBuilding});
  _stopBuilding = decltype(_stopBuilding)::WhileAlive(builder->Lifetime(), builder->StopBuildingEvent,
                                                      {this, &BuildConfirmPopup::OnStopBuilding});
}

// One closing can run this twice and OnDestroy once more, so it has to stay harmless on
// subscriptions already reset.
void BuildConfirmPopup::Unsubscribe() {
  _startBuilding.Reset();
  _stopBuilding.Reset();
}

void BuildConfirmPopup::OnStartBuilding(island::TARNBuildingPreview&, bool) {
  // The request is gone once OnPopupClosed has run, and there is then nothing to draw.
  if (_request) UpdateVisuals();
}

void BuildConfirmPopup::OnStopBuilding(island::TARNBuildingPreview&) { CloseIfOpen(); }

// Several routes can meet here: cancelling may raise the stop event, which closes the popup,
// before OnCancelClicked asks for the same. The check lets only the first one through. The
// argument is true when no close animation can play.
void BuildConfirmPopup::CloseIfOpen() {
  if (IsOpen() && !IsClosing()) ClosePopup(!CanPlayCloseAnimation());
}

void BuildConfirmPopup::UpdateVisuals() {
  // Only UpdateMovingVisuals turns the subtitle back on, so text from an earlier move does not
  // linger over a shop or warehouse request.
  if (_subtitleText) _subtitleText->gameObject().SetActive(false);
  const std::shared_ptr<island::BuildingBuilderRequest> builderRequest =
      _request ? _request->BuildingBuilderRequest() : nullptr;
  if (!builderRequest) return;
  const BuildingBuilderRequestKind kind = builderRequest->Kind();
  if (_titleText) _titleText->SetLocalizedString(Localization::Key(kind == BuildingBuilderRequestKind::Warehouse ? "warehouse" : "build_mode"));

  const app::TARNBuildingProperties& properties = builderRequest->BuildingProperties();
  // Without a warehouse manager the count is 0, which leaves the name plain.
  const int32_t stored =
      _buildingWarehouseManager != nullptr ? _buildingWarehouseManager->GetBuildingCount(properties.BaseKey()) : 0;
  // Types are compared as bit masks: sharing one bit with AllDecorations is enough.
  const bool decoration = (static_cast<int32_t>(properties.BuildingType()) & static_cast<int32_t>(BuildingType::AllDecorations)) != 0;
  if (_buildingNameText) {
    foundation::LocalizedString name = properties.LocalizedName();
    // A decoration named Oak with 3 stored reads "Oak (x3)"; with 0 stored, or for another type of
    // building, the name stands alone. Only one branch runs, so the name is moved once.
    _buildingNameText->SetLocalizedString(stored >= 1 && decoration
                                              ? Localization::Format(Localization::Literal(StoredCountFormat),
                                                                     {std::move(name), Localization::Integer(stored)})
                                              : std::move(name));
  }

  auto show = [](const host::Ref<host::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
  };
  auto showButton = [](const host::Ref<ui::buttons::VRNButton>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
  };
  // The cases set the parts they hide as well as those they show, because an earlier opening may
  // have left them in another state.
  switch (kind) {
    case BuildingBuilderRequestKind::Shop: {
      if (_buildingNameText) _buildingNameText->gameObject().SetActive(true);
      // Should the object not match its kind, the cast gives null, the price becomes invalid and
      // the price container is hidden.
      const auto* shop = dynamic_cast<const island::ShopBuildingBuilderRequest*>(builderRequest.get());
      const app::Currency price = shop != nullptr ? shop->Price() : app::Currency::Invalid();
      show(_buildingPriceContainer, price.IsValid());
      if (price.IsValid() && _costCurrencyView) _costCurrencyView->Initialize(price);
      show(_buildingTimeContainer, false);
      showButton(_demolishButton, false);
      showButton(_warehouseButton, false);
      break;
    }
    case BuildingBuilderRequestKind::Warehouse: {
      if (_buildingNameText) _buildingNameText->gameObject().SetActive(true);
      show(_buildingPriceContainer, false);
      show(_buildingTimeContainer, true);
      const auto* warehouse = dynamic_cast<const island::WarehouseBuildingBuilderRequest*>(builderRequest.get());
      // A request that is not a warehouse request counts as instant. A timed one of 90 seconds
      // shows the icon and the time span; a timed one of 0 seconds shows the span without the
      // icon.
      const bool instant = warehouse == nullptr || warehouse->IsInstantBuild();
      const double seconds = warehouse != nullptr ? warehouse->DurationSeconds() : 0;
      show(_buildingTimeIcon, !instant && seconds > 0);
      if (_buildingTimeText) {
        _buildingTimeText->SetLocalizedString(
            instant ? Localization::Key("instant")
                    : Localization::TimeSpan(foundation::TimeSpan::FromSeconds(seconds), true));
      }
      showButton(_demolishButton, false);
      showButton(_warehouseButton, false);
      break;
    }
    case BuildingBuilderRequestKind::Move:
      UpdateMovingVisuals(builderRequest->Building());
      break;
  }
  const popups::ITutorial* active = _tutorialManager != nullptr ? _tutorialManager->ActiveTutorial() : nullptr;
  // The null test on the active tutorial keeps "none active" from matching a first-habitat
  // tutorial that is itself null. While that tutorial runs, a move offers no close button.
  const bool movingFirstHabitat = kind == BuildingBuilderRequestKind::Move && active != nullptr &&
                                  active == _tutorialManager->MoveFirstHabitatTutorial();
  show(_closeButton, !movingFirstHabitat);
}

// Works out whether the moved building may be demolished or stored, and why not. The interactable
// flag starts true and is only ever lowered, so the checks can be added to in any order; the
// message explains some of the refusals.
void BuildConfirmPopup::UpdateMovingVisuals(island::ITARNBuilding* building) {
  if (_buildingNameText) _buildingNameText->gameObject().SetActive(false);
  if (_buildingPriceContainer) _buildingPriceContainer->SetActive(false);
  if (_buildingTimeContainer) _buildingTimeContainer->SetActive(false);
  // Demolishing acts on this pointer, so it follows the building of the request on each refresh
  // and is emptied when there is none.
  _building = building != nullptr ? host::LifetimePtr<island::ITARNBuilding>(*building)
                                  : host::LifetimePtr<island::ITARNBuilding>();
  bool interactable = true;
  foundation::LocalizedString message;
  // A building without an upgrade state skips these checks and gets no message.
  if (building != nullptr && building->UpgradeModuleState().has_value()) {
    const BuildingType type = building->BuildingProperties().BuildingType();
    foundation::LocalizedString text =
        Localization::ToLower(foundation::EnumExtensions::ToLocalizedString(type, false));
    if (type != BuildingType::Habitat) {
      if (*building->UpgradeModuleState() == island::UpgradeState::Upgrading) {
        message = Localization::Format(Localization::Key("this_0_is_upgrading"), {text});
        interactable = false;
      }
    } else if (building->IsUnlockingAnimal() || building->IsUnlockingObject()) {
      // The first match wins: with an animal and an item both in transfer the message names the
      // animal, and a transfer hides the message about breeding.
      const char* what = building->IsUnlockingAnimal() ? "animal" : "item";
      message = Localization::Format(Localization::Key("this_0_has_a_1_transferral_in_progress"),
                                     {text, Localization::ToLower(Localization::Key(what))});
      interactable = false;
    } else if (building->HasBabyAnimalInBreedingCenter()) {
      message = Localization::Key("habitat_has_breeding_in_progress");
      interactable = false;
    }
  }
  if (_subtitleText) {
    // A null message means no reason was found, and the subtitle stays hidden.
    _subtitleText->gameObject().SetActive(message != nullptr);
    if (message != nullptr) _subtitleText->SetLocalizedString(message);
  }
  // These two types, and any active tutorial below, block the buttons without giving a reason in
  // the subtitle.
  if (building != nullptr) {
    const BuildingType type = building->BuildingProperties().BuildingType();
    if (type == BuildingType::BreedingCenter || type == BuildingType::MovieTheater) interactable = false;
  }
  if (_tutorialManager != nullptr && _tutorialManager->ActiveTutorial() != nullptr) interactable = false;

  // False for a null building too, which lets the demolish line read the properties without
  // another null check.
  const bool onIsland = building != nullptr && building->IsOnIsland();
  if (_demolishButton) {
    _demolishButton->gameObject().SetActive(onIsland && building->BuildingProperties().Destructible());
    _demolishButton->SetInteractable(interactable && building != nullptr);
  }
  if (_warehouseButton) {
    // Being on the island decides whether the button is seen, the flag whether it can be pressed:
    // a placed movie theater shows it, but switched off.
    _warehouseButton->gameObject().SetActive(onIsland);
    _warehouseButton->SetInteractable(interactable && building != nullptr);
  }
}

void BuildConfirmPopup::OnConfirmClicked() {
  island::IBuildModeBuilder* builder = Builder();
  if (!IsOpen() || IsClosing() || builder == nullptr) return;
  // The handler is public, so it tests the button's state itself instead of relying on the press
  // having been filtered.
  if (_confirmButton && !_confirmButton->interactable()) return;
  ui::AudioManager::PlayClip(ui::Clip::Click, false, 1.0f, 0.0f);
  // A purchase may wait for the get-more popup: one press places or buys once, so the button
  // stays off until the builder has dealt with it.
  if (_confirmButton) _confirmButton->SetInteractable(false);
  // The button is switched off before FinishProcess because the answer may come during the call;
  // the other order would leave it off afterwards. The lifetime and the opening number are
  // captured by value for an answer that comes late.
  std::weak_ptr<const void> alive = _lifetime.Get();
  const uint64_t opening = _opening;
  builder->FinishProcess([this, alive, opening] {
    // The lifetime is tested first: once the popup is destroyed, reading _opening through this
    // would touch freed memory.
    if (alive.expired() || opening != _opening) return;
    if (_confirmButton) _confirmButton->SetInteractable(true);
  });
}

void BuildConfirmPopup::OnCancelClicked() {
  if (island::IBuildModeBuilder* builder = Builder()) builder->CancelProcess();
  // Needed even after CancelProcess, since with no builder left there is no stop event to close
  // the popup.
  CloseIfOpen();
}

void BuildConfirmPopup::OnFlipClicked() {
  island::IBuildModeBuilder* builder = Builder();
  if (builder == nullptr) return;
  ui::AudioManager::PlayClip(ui::Clip::Click, false, 1.0f, 0.0f);
  // Flipping changes only the preview; the process goes on and the popup stays open.
  builder->FlipPreviewBuilding();
}

void BuildConfirmPopup::OnWarehouseButtonClicked() {
  island::IBuildModeBuilder* builder = Builder();
  if (builder == nullptr) return;
  ui::AudioManager::PlayClip(ui::Clip::Click, false, 1.0f, 0.0f);
  // Storing must precede closing, because OnPopupClosed cancels the builder's process.
  builder->StoreBuildingInWarehouse();
  CloseIfOpen();
}

void BuildConfirmPopup::OnDemolishClicked() {
  // Null when the request carries no building, so a plain shop or warehouse placement goes no
  // further.
  island::ITARNBuilding* building = Building();
  app::PopupManager* popupManager = PopupManager();
  if (building == nullptr || popupManager == nullptr || !_request) return;
  auto confirmation = app::GenericPopupRequest::DemolishPopupRequest(building->BuildingProperties().BuildingType(),
                                                                     building->ObtainSource());
  // The player may answer the confirmation long after this returns. The building and the popup are
  // therefore held by references that can be tested, not by raw pointers, and either may be gone
  // without stopping the other's step.
  host::LifetimePtr<island::ITARNBuilding> target(*building);
  host::Ref<BuildConfirmPopup> self(*this);
  confirmation->SetGreenButton(Localization::Key("timewarp_confirm"), nullptr,
                               [target, self] {
                                 if (island::ITARNBuilding* b = target.get()) b->StartDemolishing();
                                 if (self) self->CloseIfOpen();
                               })
      .SetRedCancelButton();
  // The confirmation joins the sequence this popup was requested in; without one it goes to the
  // active sequence.
  if (std::shared_ptr<app::PopupSequence> sequence = _request->ParentPopupSequence()) {
    popupManager->RequestInSequence(sequence, confirmation);
  } else {
    popupManager->RequestInActiveSequence(confirmation);
  }
}

void BuildConfirmPopup::OnPopupClosed() {
  // Closing by any route ends building or moving without placing.
  if (island::IBuildModeBuilder* builder = Builder()) {
    // Unsubscribing first keeps the stop event of CancelProcess from calling back into a popup
    // that is already closing.
    Unsubscribe();
    builder->CancelProcess();
  }
  // Covers the case where the builder is already gone and the block above was skipped.
  Unsubscribe();
  _buildingBuilder.reset();
  _building.reset();
  _request.reset();
  Popup::OnPopupClosed();
}

void BuildConfirmPopup::OnDestroy() {
  // Repeated here for a popup destroyed without having been closed.
  Unsubscribe();
  Popup::OnDestroy();
}

// Assembles the popup in code and fills the references that the other methods read. It has to
// finish before Initialize, which binds only the buttons it finds.
BuildConfirmPopup& BuildConfirmPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("BuildConfirmPopup", {1000, 420});
  auto& popup = frame.root.Add<BuildConfirmPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  namespace parts = popups::parts;
  // The popup sits at the bottom, leaving the island free above it.
  host::RectTransform::Ensure(panel).SetAnchoredPosition({0, -700});
  popup._titleText = &parts::Label("Title", panel, {600, 70}, {0, 160});
  popup._subtitleText = &parts::Label("Subtitle", panel, {900, 50}, {0, 100});
  popup._buildingNameText = &parts::Label("BuildingName", panel, {600, 60}, {0, 40});
  popup._buildingPriceContainer = &parts::Element("Price", panel, {240, 60}, {0, -20});
  auto& cost = popup._buildingPriceContainer->Add<ui::CurrencyView>();
  cost._icon = &parts::Element("Icon", *popup._buildingPriceContainer, {50, 50}, {-80, 0}).Add<host::Image>();
  cost._amountText = &parts::Label("Amount", *popup._buildingPriceContainer, {160, 50}, {40, 0});
  popup._costCurrencyView = &cost;
  // Shares its position with the price container, which works because at most one is shown: price
  // for the shop, time for the warehouse, neither for a move.
  popup._buildingTimeContainer = &parts::Element("Time", panel, {300, 60}, {0, -20});
  popup._buildingTimeIcon = &parts::Element("Icon", *popup._buildingTimeContainer, {50, 50}, {-110, 0});
  popup._buildingTimeIcon->Add<host::Image>();
  popup._buildingTimeText = &parts::Label("Text", *popup._buildingTimeContainer, {220, 50}, {40, 0});
  // The five buttons are 160 wide and placed 200 apart, from -400 to 400, which leaves gaps of 40.
  popup._cancelButton = &parts::Button("CancelButton", panel, {160, 120}, {-400, -130}, "cancel");
  popup._flipButton = &parts::Button("FlipButton", panel, {160, 120}, {-200, -130}, "flip");
  popup._demolishButton = &parts::Button("DemolishButton", panel, {160, 120}, {0, -130}, "demolish");
  popup._warehouseButton = &parts::Button("WarehouseButton", panel, {160, 120}, {200, -130}, "warehouse");
  popup._confirmButton = &parts::Button("ConfirmButton", panel, {160, 120}, {400, -130}, "confirm");
  auto& close = parts::Button("CloseButton", panel, {90, 90}, {450, 160}, "");
  // The handler belongs to the base class, so the popup pointer is cast to match it. Only the game
  // object is kept afterwards, as UpdateVisuals merely shows or hides the button.
  close.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});
  popup._closeButton = &close.gameObject();
  return popup;
}

}  // namespace fernwake::views
