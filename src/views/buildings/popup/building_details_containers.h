#pragma once
// The details of the building popup for facilities, employee lounges and trash cans: paged stat
// rows, the upgrade and styles tabs and, for facilities, the employee and power state, the power
// replenish button and the profit timer. Each container follows its building only between Show and
// Hide; a building that goes meanwhile ends those subscriptions by itself.

#include <array>
#include <memory>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/popups/popup_sequence.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/facility_building.h"
#include "buildings/trash_can_building.h"
#include "economy/state/game_state.h"
#include "foundation/time/event_query.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/timer_view.h"
#include "ui/widgets/event_image.h"
#include "views/buildings/building_stat.h"
#include "views/buildings/popup/building_popup_parts.h"
#include "views/island/building_info_elements.h"

namespace fernwake::views {

// The row of the upgrade's completion reward, shared by the three containers: the reward with its
// currency's medium icon, registered only while the module pays one and is below its last level.
void RegisterUpgradeRewardRow(BuildingStat* row, const buildings::UpgradeBuildingModule& module,
                              BuildingStatsContainer& container);

class FacilityDetailsContainer : public host::Behaviour {
 public:
  static constexpr const char* EventBadgeImageKey = "PopupTimerDurationIcon";

  // Authored.
  host::Ref<BuildingStatsContainer> _statsContainer;
  std::vector<host::Ref<host::GameObject>> _employeesObjects;
  std::vector<host::Ref<host::GameObject>> _noEmployeesObjects;
  std::vector<host::Ref<host::GameObject>> _noPowerObjects;
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<ui::VRNText> _subtitleText;
  host::Ref<BuildingStat> _powerStat;
  host::Ref<BuildingStat> _profitStat;
  host::Ref<BuildingStat> _timeUntilProfitStat;
  host::Ref<BuildingStat> _maxStacksStat;
  host::Ref<BuildingStat> _employeesStat;
  host::Ref<BuildingStat> _upgradeRewardStat;
  host::Ref<PowerView> _powerView;
  host::Ref<ui::VRNText> _powerLevelUpText;
  host::Ref<UpgradeStylesView> _upgradeStylesView;
  host::Ref<ui::timers::TimingTimerView> _profitTimerView;
  host::Ref<ui::widgets::EventBadge> _profitTimerEventBadge;
  host::Ref<ui::buttons::VRNButton> _shopButton;

  // Once, when the popup view is made: the food events' queries (none: no event ever runs).
  void Initialize(foundation::EventQuerier* eventQuerier);
  // The managers and the game state outlive the container; the building says when it goes.
  void Show(buildings::FacilityBuilding& building, app::PopupManager& popupManager,
            std::shared_ptr<app::PopupSequence> sequence, economy::GameState& gameState);
  void Hide();
  void UpdateVisuals();
  void OnShopClicked();

  buildings::FacilityBuilding* Building() const { return _building.get(); }
  bool HoldsSubscriptions() const;

 protected:
  void OnDestroy() override;

 private:
  using FoodQuery = foundation::IEventQuery<foundation::MunchingMadnessEvent>;
  void OnActiveFoodEventChanged(const foundation::EventBase* oldEvent);
  void OnPowerChanged() { UpdateVisuals(); }
  void UnsubscribeQueries();
  void UpdateEventBadge(buildings::FacilityBuilding& building);

  std::array<std::shared_ptr<FoodQuery>, 3> _foodQueries{};
  bool _queriesSubscribed = false;
  host::LifetimePtr<buildings::FacilityBuilding> _building;
  app::PopupManager* _popupManager = nullptr;
  std::weak_ptr<const void> _popupManagerLifetime;
  std::weak_ptr<app::PopupSequence> _sequence;
  economy::GameState* _gameState = nullptr;
  host::EventSubscription<> _powerChanged;
  host::EventSubscription<> _shopClick;
};

class EmployeeLoungeDetailsContainer : public host::Behaviour {
 public:
  // Authored.
  host::Ref<BuildingStatsContainer> _statsContainer;
  host::Ref<BuildingStat> _providesStat;
  host::Ref<BuildingStat> _rangeStat;
  host::Ref<BuildingStat> _upgradeRewardStat;
  host::Ref<UpgradeStylesView> _upgradeStylesView;

  void Show(buildings::EmployeeLoungeBuilding& building, app::PopupManager& popupManager,
            std::shared_ptr<app::PopupSequence> sequence);
  void Hide();
};

class TrashCanDetailsContainer : public host::Behaviour {
 public:
  // Authored.
  host::Ref<BuildingStatsContainer> _statsContainer;
  host::Ref<BuildingStat> _capacityStat;
  host::Ref<BuildingStat> _rangeStat;
  host::Ref<BuildingStat> _xpStat;
  host::Ref<BuildingStat> _appealStat;
  host::Ref<BuildingStat> _upgradeRewardStat;
  host::Ref<UpgradeStylesView> _upgradeStylesView;

  // The building says when it goes.
  void Show(buildings::TrashCanBuilding& building, app::PopupManager& popupManager,
            std::shared_ptr<app::PopupSequence> sequence);
  void Hide();
  void UpdateVisuals();

  bool HoldsSubscriptions() const { return _trashCollected.Active(); }

 protected:
  void OnDestroy() override { _trashCollected.Reset(); }

 private:
  host::LifetimePtr<buildings::TrashCanBuilding> _building;
  host::EventSubscription<> _trashCollected;
};

}  // namespace fernwake::views
