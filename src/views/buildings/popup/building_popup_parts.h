#pragma once
// The small parts of the building popup that other building views reuse: the level pips, the tab
// views and controller of the popup's tabs, the upgrade and styles tabs of the upgradable kinds,
// and the power replenish button of a facility.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/popups/popup_sequence.h"
#include "app/records/building_properties.h"
#include "buildings/building_popup_request.h"
#include "buildings/modules/power_module.h"
#include "buildings/modules/upgrade_building_module.h"
#include "economy/state/game_state.h"
#include "foundation/text/localized_string.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/ui/rect_transform.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/tabs/tab_controller.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {

using buildings::BuildingInfoTab;

// One level pip.
class LevelIcon : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::GameObject> _fillImage;

  bool IsFilled() const { return _fillImage && _fillImage->activeSelf(); }
  void SetFilled(bool filled) {
    if (_fillImage) _fillImage->SetActive(filled);
  }
};

class BuildingLevelContainer : public host::Behaviour {
 public:
  // Authored.
  std::vector<host::Ref<LevelIcon>> _levelIcons;

  // Pip i (from 0) is filled exactly when i is below the level.
  void Initialize(int32_t level);
};

// A tab of the building popup, with the rectangle tutorials point at.
class BuildingInfoContentTabView : public ui::tabs::TabView<BuildingInfoTab> {
 public:
  // Authored.
  host::Ref<host::RectTransform> _tutorialMaskTarget;
};

class BuildingInfoTabController : public ui::tabs::TabController<BuildingInfoContentTabView, BuildingInfoTab> {};

// The Upgrade and Styles tabs of the facilities, lounges and trash cans: the two upgrade buttons
// with their costs, duration and rewards while the building can be upgraded, else the shop button.
class UpgradeStylesView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<BuildingInfoTabController> _tabController;
  host::Ref<host::GameObject> _upgradeContent;
  host::Ref<host::GameObject> _stylesContent;
  host::Ref<ui::buttons::VRNButton> _timedUpgradeButton;
  host::Ref<ui::CurrencyView> _timedUpgradeCostView;
  host::Ref<ui::buttons::VRNButton> _instantUpgradeButton;
  host::Ref<ui::CurrencyView> _instantUpgradeCostView;
  host::Ref<ui::VRNText> _upgradeDurationText;
  host::Ref<ui::CurrencyView> _timedUpgradeRewardView;
  host::Ref<ui::CurrencyView> _instantUpgradeRewardView;
  host::Ref<ui::buttons::VRNButton> _shopButton;

  // The record outlives the view; the module says when it goes, the manager is followed by its
  // lifetime too.
  void Show(const app::TARNBuildingProperties& buildingProperties, buildings::UpgradeBuildingModule& upgradeModule,
            app::PopupManager& popupManager, std::shared_ptr<app::PopupSequence> sequence);
  void Hide();
  void UpdateVisuals();

  void OnTimedUpgradeClicked();
  void OnInstantUpgradeClicked();
  void OnShopClicked();

  bool IsShown() const { return _upgradeModule.get() != nullptr; }

 protected:
  void OnDestroy() override;

 private:
  void BindButtons();
  void OnTabChanged(BuildingInfoTab tab);
  void CloseAllOpenPopups();

  const app::TARNBuildingProperties* _buildingProperties = nullptr;
  host::LifetimePtr<buildings::UpgradeBuildingModule> _upgradeModule;
  app::PopupManager* _popupManager = nullptr;
  std::weak_ptr<const void> _popupManagerLifetime;
  std::weak_ptr<app::PopupSequence> _sequence;
  host::EventSubscription<BuildingInfoTab> _tabChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

// The replenish button of a facility's limited power: its Cash price, paid with reason
// ReplenishPower; the stock fills only when the spend succeeds.
class PowerView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::buttons::VRNButton> _replenishButton;
  host::Ref<ui::CurrencyView> _replenishCostView;

  // The module's building must say when it goes (its lifetime); the game state outlives the view.
  void Initialize(buildings::PowerModule& powerModule, std::weak_ptr<const void> buildingLifetime,
                  economy::GameState& gameState);
  void Deinitialize();
  void OnReplenishClicked();

 protected:
  void OnDestroy() override;

 private:
  host::LifetimePtr<buildings::PowerModule> _powerModule;
  economy::GameState* _gameState = nullptr;
  host::EventSubscription<> _click;
};

}  // namespace fernwake::views
