#pragma once
// The warehouse popup: the stored buildings in tabs by building type, one content per tab. Opening
// switches to warehouse mode, holds the full frame rate and marks that building starts from the
// warehouse, so the popup comes back when a build mode begun here ends. Dragging an item onto the
// island closes it and starts placing that building (see BuildingWarehouseRecyclerScrollRect);
// the close and shop buttons end building from the warehouse first.
//
// Whatever an opening started (the frame-rate hold, the tab listener) ends once on every close,
// however the popup closes, and on destroy.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/hud_popup_requests.h"
#include "buildings/modes/gameplay_mode_manager.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "foundation/text/enum_types.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "popups/frame_rate_hold.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/ports/islands.h"
#include "ui/text/vrn_text.h"
#include "views/buildings/warehouse/building_warehouse_list.h"

namespace fernwake::views {

class BuildingWarehousePopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::BuildingWarehousePopup;
  static constexpr const char* EmptyWarehouseKey = "you_dont_have_any_0_stored_in_your_1";
  static constexpr const char* WarehouseKey = "warehouse";

  // Authored.
  host::Ref<BuildingWarehouseContentTabController> _tabController;
  // In order: the last one whose mask meets a tab's type shows for it.
  std::vector<host::Ref<BuildingWarehouseContent>> _contents;
  host::Ref<host::GameObject> _emptyWarehouseObject;
  host::Ref<ui::VRNText> _emptyWarehouseText;
  host::Ref<ui::buttons::VRNButton> _closeButton;
  host::Ref<ui::buttons::VRNButton> _shopButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(app::BuildingWarehousePopupRequest::AnalyticsScreenName);
  }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void UpdateSortingOrder() override;

  void OnCloseButtonClicked();
  void OnShopButtonClicked();

  // None while closed or before any tab showed.
  BuildingWarehouseContent* ActiveContent() const { return _activeContent.get(); }
  const std::optional<foundation::BuildingType>& LastActiveTab() const { return _lastActiveTab; }
  bool HoldsFrameRate() const { return _frameRate.Held(); }
  bool ListensToTabs() const { return _tabChanged.Active(); }

  static BuildingWarehousePopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void ShowContent(foundation::BuildingType type);
  void OnTabChanged(foundation::BuildingType type);
  void HideContents();
  void EndShowing();

  buildings::BuildingWarehouseManager* _warehouse = nullptr;
  buildings::GameplayModeManager* _gameplayModeManager = nullptr;
  const ui::IIslandsManagerView* _islandsManagerView = nullptr;
  host::Ref<BuildingWarehouseContent> _activeContent;
  std::optional<foundation::BuildingType> _lastActiveTab;
  popups::FrameRateHold _frameRate{app::FPSLimitRequestSource::BuildingWarehousePopup};
  host::EventSubscription<foundation::BuildingType> _tabChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
