#pragma once
// The small popup that stays open while the player places a building from the shop or the
// warehouse, or moves a placed one: it starts the builder when it opens, shows what is placed, and
// offers confirm, cancel, flip and, when moving, demolish and store in the warehouse. The builder's
// stop and the popup's close end each other.

#include <memory>
#include <string>

#include "island/ports/building_builder.h"
#include "island/ports/building_warehouse.h"
#include "island/requests/island_popup_requests.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "popups/popup.h"
#include "popups/tutorial_manager_port.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/ports/islands.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {

class BuildConfirmPopup : public popups::Popup {
 public:
  static constexpr app::PopupType Type = island::IslandPopupTypes::BuildConfirmPopup;
  // Decorations of both kinds show how many more wait in the warehouse.
  static constexpr const char* StoredCountFormat = "{0} (x{1})";

  // Authored.
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _subtitleText;
  host::Ref<ui::VRNText> _buildingNameText;
  host::Ref<ui::VRNText> _buildingTimeText;
  host::Ref<ui::buttons::VRNButton> _demolishButton;
  host::Ref<ui::buttons::VRNButton> _warehouseButton;
  host::Ref<host::GameObject> _closeButton;
  host::Ref<host::GameObject> _buildingPriceContainer;
  host::Ref<host::GameObject> _buildingTimeContainer;
  host::Ref<host::GameObject> _buildingTimeIcon;
  host::Ref<ui::CurrencyView> _costCurrencyView;
  host::Ref<ui::buttons::VRNButton> _confirmButton;
  host::Ref<ui::buttons::VRNButton> _cancelButton;
  host::Ref<ui::buttons::VRNButton> _flipButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(island::BuildConfirmPopupRequest::AnalyticsScreenName);
  }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnConfirmClicked();
  void OnCancelClicked();
  void OnFlipClicked();
  void OnDemolishClicked();
  void OnWarehouseButtonClicked();

  // The moved building; none unless moving.
  island::ITARNBuilding* Building() const { return _building.get(); }

  static BuildConfirmPopup& Build();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void OnStartBuilding(island::TARNBuildingPreview& preview, bool moveCameraToTarget);
  void OnStopBuilding(island::TARNBuildingPreview& preview);
  void UpdateVisuals();
  void UpdateMovingVisuals(island::ITARNBuilding* building);
  void CloseIfOpen();
  void Subscribe();
  void Unsubscribe();
  island::IBuildModeBuilder* Builder() const { return _buildingBuilder.get(); }

  ui::IIslandsManagerView* _islandsManagerView = nullptr;
  island::IBuildingWarehouseCounts* _buildingWarehouseManager = nullptr;
  popups::ITutorialManagerCharacter* _tutorialManager = nullptr;
  std::shared_ptr<island::BuildConfirmPopupRequest> _request;
  host::LifetimePtr<island::IBuildModeBuilder> _buildingBuilder;
  host::LifetimePtr<island::ITARNBuilding> _building;
  host::EventSubscription<island::TARNBuildingPreview&, bool> _startBuilding;
  host::EventSubscription<island::TARNBuildingPreview&> _stopBuilding;
  // Counts the openings, so that a confirm answered after the popup showed another request
  // leaves the new one's button alone.
  uint64_t _opening = 0;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::views
