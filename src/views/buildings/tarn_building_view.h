#pragma once
// The view of a park building: on top of the grid tile view it shows the building's life cycle
// (the construction yard while it is built, the progress bar in Normal mode, the opening banner
// while the finishing tap is due, the demolish icon while it is demolished), plays particles when
// an upgrade completes and, after random waits, while the building is at its last level, shows the
// construction reward as plings, greys the building out on request and hosts the road module view.
//
// Everything follows the model's events; the view asks nothing per frame. A view destroyed before
// its building (the island view unloaded) leaves no handler on the building, its modules or the
// gameplay mode manager, and its icons go with it.

#include <memory>
#include <typeindex>
#include <vector>

#include "buildings/building_state.h"
#include "buildings/tarn_building.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/input/colliders2d.h"
#include "host/math/color.h"
#include "island/ports/gameplay_mode_manager.h"
#include "ui/particles/building_particles.h"
#include "ui/plings/pling_manager.h"
#include "views/buildings/construction_yard_animation_view.h"
#include "views/buildings/grid_tile_view.h"
#include "views/buildings/modules/action_based_event_reward_building_module_view.h"
#include "views/buildings/modules/deterioration_building_module_view.h"
#include "views/buildings/modules/employees_building_module_view.h"
#include "views/buildings/modules/power_module_view.h"
#include "views/buildings/modules/profit_building_module_view.h"
#include "views/buildings/modules/range_building_module_view.h"
#include "views/buildings/modules/road_building_module_view.h"
#include "views/buildings/modules/trash_collector_building_module_view.h"
#include "views/buildings/modules/upgrade_building_module_view.h"
#include "views/island/icons/grid_tile_icon.h"

namespace fernwake::views {

class ProgressOverlay;

// Set in the template; the particles may be absent.
struct TARNBuildingViewParts {
  host::Ref<GridTileIconManager> iconManager;
  host::Ref<ui::PlingManager> plingManager;
  host::Ref<host::PolygonCollider2D> collider;
  host::Ref<RoadBuildingModuleView> roadModuleView;
  // On the levelled kinds only.
  host::Ref<UpgradeBuildingModuleView> upgradeModuleView;
  host::Ref<ui::BuildingParticles> upgradeCompletedParticles;
  host::Ref<ui::BuildingParticles> maxLevelParticles;
  // The module views of the kinds that carry those modules; absent on the others.
  host::Ref<ActionBasedEventRewardBuildingModuleView> eventRewardModuleView;
  host::Ref<ProfitBuildingModuleView> profitModuleView;
  host::Ref<EmployeesBuildingModuleView> employeesModuleView;
  host::Ref<PowerModuleView> powerModuleView;
  host::Ref<DeteriorationBuildingModuleView> deteriorationModuleView;
  host::Ref<EmployeeProvisioningBuildingModuleView> employeeProvisioningModuleView;
  host::Ref<TrashCollectorBuildingModuleView> trashCollectorModuleView;
};

class TARNBuildingView : public GridTileView {
 public:
  static constexpr float PulseDuration = 0.5f;
  static constexpr float MaxLevelParticleMinWaitTime = 30;
  static constexpr float MaxLevelParticleMaxWaitTime = 60;
  // Added to the sprites: twice full strength on green and blue.
  static constexpr host::Color EmployeePulseColorTarget{0, 2, 2, 0};

  TARNBuildingView(GridTileViewParts tile, TARNBuildingViewParts parts);
  ~TARNBuildingView() override;

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  void OnSortingOrderChanged(int sortingOrder) override;
  host::Color UnderlayColor() const override { return host::Color{1, 1, 1, 0.35f}; }

  // Requests that change nothing do nothing.
  void SetBuildingGray(bool gray);
  bool IsGray() const { return _grayed; }
  host::Event<> BuildingGrayModeChangedEvent;
  void FireBuildingGrayModeChangedEvent() { BuildingGrayModeChangedEvent.Raise(); }

  // Pulses every grid tile view in the area.
  static void PulseBuildingsInArea(IsometricGridView& gridView, foundation::GridArea area, host::Color color,
                                   float duration);
  // Only views whose exact class is listed (a derived class does not match).
  static void PulseBuildingsOfTypeInArea(IsometricGridView& gridView, foundation::GridArea area, host::Color color,
                                         float duration, const std::vector<std::type_index>& viewClasses);

  buildings::TARNBuilding* Building() const { return _building; }
  host::PolygonCollider2D* Collider() const { return parts.collider.get(); }
  GridTileIconManager* IconManager() const { return parts.iconManager.get(); }
  ui::PlingManager* PlingManager() const { return parts.plingManager.get(); }
  ConstructionYardAnimationView* ConstructionYard() const { return _yard.get(); }
  ProgressOverlay* ConstructionProgressOverlay() const;
  views::OverlayManager* Overlays() const { return _overlayManager.get(); }
  island::IGameplayModeManager* GameplayModes() const { return _gameplayModeManager.get(); }
  // The material remembered while grey.
  const std::shared_ptr<host::Material>& RememberedMaterial() const { return _mainMaterial; }

  TARNBuildingViewParts parts;

 protected:
  void OnHiddenChanged(bool hidden) override;
  void OnDisable() override;
  void OnDestroy() override;

  const GridObjectViewDependencies* Services() const { return _services; }
  // For the kinds that carry these modules, after Initialize; each does nothing without its view.
  void InitializeUpgradeView(buildings::UpgradeBuildingModule& module);
  void InitializeEventRewardView(buildings::ActionBasedEventRewardBuildingModule& module);
  // The power module is a facility's; the others' profit views get none.
  void InitializeProfitView(buildings::ProfitBuildingModule& module, buildings::PowerModule* powerModule);
  void InitializeEmployeesView(buildings::EmployeesBuildingModule& module);
  void InitializePowerView(buildings::PowerModule& module);
  void InitializeDeteriorationView(buildings::DeteriorationBuildingModule& module);
  void InitializeEmployeeProvisioningView(buildings::EmployeeProvisioningBuildingModule& module, host::Color color);
  void InitializeTrashCollectorView(buildings::TrashCollectorBuildingModule& module, host::Color color);

 private:
  void OnStateChanged(buildings::TARNBuilding& building, buildings::BuildingState state);
  void ToggleConstructionAnimation(buildings::BuildingState state);
  void ToggleProgressBar();
  void ToggleFinishConstructionIcon(buildings::BuildingState state);
  void ToggleDemolishIcon(buildings::BuildingState state);
  void OnUpgradeStateChanged(island::UpgradeState from, island::UpgradeState to);
  void SetMaxLevelParticles(bool on);
  void OnConstructionRewardEarned(const app::Currency& reward, foundation::decimal xpMultiplier);
  void OnConstructionFinished();
  void OnActiveModeChanged(island::GamePlayMode mode);
  void PressFromIcon();
  void Unsubscribe();

  buildings::TARNBuilding* _building = nullptr;
  std::weak_ptr<const void> _buildingLifetime;
  const GridObjectViewDependencies* _services = nullptr;
  host::Ref<views::OverlayManager> _overlayManager;
  host::LifetimePtr<island::IGameplayModeManager> _gameplayModeManager;
  host::Ref<ConstructionYardAnimationView> _yard;
  host::Ref<Overlay> _progressOverlay;
  bool _hasOpeningBanner = false;
  bool _hasDemolishIcon = false;
  bool _grayed = false;
  std::shared_ptr<host::Material> _mainMaterial;
  host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState> _stateSubscription;
  host::EventSubscription<const app::Currency&, foundation::decimal> _rewardSubscription;
  host::EventSubscription<> _finishedSubscription;
  host::EventSubscription<island::UpgradeState, island::UpgradeState> _upgradeSubscription;
  host::EventSubscription<island::GamePlayMode> _modeSubscription;
};

}  // namespace fernwake::views
