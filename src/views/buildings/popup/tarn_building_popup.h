#pragma once
// The information popup of a placed park building: its picture, name, rarity, a level line (for
// habitats the player's cards of its animal) and the details container of its kind. One view
// serves every building: each balance change and each finished upgrade rebuilds it, and the
// containers follow their building only while shown, so at most one holds subscriptions. Its
// buttons move the building or store it in the warehouse through the builder of the building's
// island.

#include <memory>
#include <string>

#include "app/popups/popup_manager.h"
#include "buildings/building_popup_request.h"
#include "buildings/tarn_building.h"
#include "economy/state/game_state.h"
#include "foundation/time/timing.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "island/islands_manager.h"
#include "popups/base_info_popup.h"
#include "popups/card_frame_view.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "views/buildings/building_image.h"
#include "views/buildings/popup/building_details_containers.h"
#include "views/buildings/popup/habitat_details_container.h"

namespace fernwake::views {

class TARNBuildingPopup : public popups::BaseInfoPopup {
 public:
  static constexpr app::PopupType Type = buildings::BuildingPopupTypes::TARNBuildingPopup;
  static constexpr const char* LevelFormatKey = "teams.x_out_of_y";
  static constexpr const char* MoveErrorMessage = "Building is NULL and cannot be moved!";

  // Authored.
  host::Ref<BuildingImage> _buildingImage;
  host::Ref<host::GameObject> _specialFacilityBadge;
  host::Ref<popups::AnimalCardPreviewView> _animalCardPreview;
  host::Ref<ui::VRNText> _contextText;
  host::Ref<host::GameObject> _upgradeArrowIcon;
  host::Ref<host::GameObject> _genderContextContainer;
  host::Ref<ui::VRNText> _maleText;
  host::Ref<ui::VRNText> _femaleText;
  host::Ref<HabitatDetailsContainer> _habitatDetailsContainer;
  host::Ref<EmployeeLoungeDetailsContainer> _employeeLoungeDetailsContainer;
  host::Ref<FacilityDetailsContainer> _facilityDetailsContainer;
  host::Ref<TrashCanDetailsContainer> _trashCanDetailsContainer;
  host::Ref<ui::buttons::VRNButton> _moveButton;
  host::Ref<ui::buttons::VRNButton> _warehouseButton;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  TARNBuildingPopup() { _analyticsScreenName = std::string(buildings::BuildingPopupRequest::AnalyticsScreenName); }

  app::PopupType ViewType() const override { return Type; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnMoveButtonClicked();
  void OnWarehouseButtonClicked();
  void OnManageTrashCansClicked();

  // None while closed.
  buildings::TARNBuilding* Building() const { return _building.get(); }
  HabitatDetailsContainer* GetHabitatDetailsContainer() const { return _habitatDetailsContainer.get(); }
  // Whether the warehouse would take the building now (what the warehouse button follows).
  static bool CanStoreInWarehouse(const buildings::TARNBuilding& building);
  // Whether anything of the popup still follows a building or the balance.
  bool HoldsSubscriptions() const;

  // (the tab whose content the habitat details now show) Tutorials listen to it.
  host::Event<BuildingInfoTab> ContentChangedEvent;

  static TARNBuildingPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void UpdateVisuals();
  void UpdateDetailsContainer();
  void ShowBuildingImage();
  void HideAllContainers();
  void Unsubscribe();
  void OnUpgraded(island::GridTile&) { UpdateVisuals(); }
  void OnBalanceChanged(const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) {
    UpdateVisuals();
  }
  void OnHabitatContentChanged(BuildingInfoTab tab) { ContentChangedEvent.Raise(tab); }
  HabitatSlotServices SlotServices();

  const foundation::Timing* _timing = nullptr;
  economy::GameState* _gameState = nullptr;
  island::IslandsManager* _islandsManager = nullptr;
  std::shared_ptr<buildings::BuildingPopupRequest> _request;
  host::LifetimePtr<buildings::TARNBuilding> _building;
  const app::TARNBuildingProperties* _buildingProperties = nullptr;
  host::EventSubscription<island::GridTile&> _upgraded;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
  host::EventSubscription<BuildingInfoTab> _habitatContentChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
