#pragma once
// The upgrade icons and the upgrade timer over a levelled building (facility, lounge, trash can):
// while the level icons are switched on (the HUD's upgrade toggle), whether a timed upgrade can be
// afforded now and whether the building is at its last level; the timer in Normal mode; the arrow
// while it upgrades and the ready icon while the finishing tap is due.
//
// Balance changes reach every such view, so each update only touches icons whose state changes.

#include <memory>

#include "app/currency/currency.h"
#include "buildings/modules/upgrade_building_module.h"
#include "economy/state/game_state.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "island/ports/gameplay_mode_manager.h"
#include "ui/ports/buildings.h"

namespace fernwake::buildings {
class TARNBuilding;
}

namespace fernwake::views {

class GridTileIconManager;
class Overlay;
class OverlayManager;

class UpgradeBuildingModuleView : public host::Behaviour {
 public:
  // The class-wide switch of the level icons (the HUD's port, kept in the UI library).
  static bool UpgradeIconsActive() { return ui::UpgradeBuildingModuleView::UpgradeIconsActive(); }
  static void ToggleUpgradeIcons(bool active) { ui::UpgradeBuildingModuleView::ToggleUpgradeIcons(active); }
  static host::Event<bool>& ToggleLevelIconEvent() { return ui::UpgradeBuildingModuleView::ToggleLevelIconEvent(); }

  // The building, module and services may go before the view; each handler then forgets itself.
  void Initialize(buildings::TARNBuilding& building, buildings::UpgradeBuildingModule& module,
                  OverlayManager* overlayManager, GridTileIconManager& iconManager,
                  island::IGameplayModeManager* gameplayModeManager, economy::GameState* gameState);
  void UpdateAvailableIcons();
  void UpdateProgressBar();
  void UpdateStateIcons();
  bool HasProgressBar() const;
  void Unsubscribe();

 protected:
  void OnDestroy() override;

 private:
  buildings::UpgradeBuildingModule* Module() const { return _lifetime.expired() ? nullptr : _module; }
  bool IsNormalMode() const;
  void PressPopup();

  buildings::TARNBuilding* _building = nullptr;
  buildings::UpgradeBuildingModule* _module = nullptr;
  std::weak_ptr<const void> _lifetime;
  host::Ref<OverlayManager> _overlayManager;
  host::Ref<GridTileIconManager> _iconManager;
  host::LifetimePtr<island::IGameplayModeManager> _gameplayModeManager;
  host::Ref<Overlay> _progressOverlay;
  bool _hasTimedIcon = false;
  bool _hasMaxLevelIcon = false;
  host::EventSubscription<island::GamePlayMode> _modeSubscription;
  host::EventSubscription<island::UpgradeState, island::UpgradeState> _stateSubscription;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceSubscription;
  host::EventSubscription<bool> _toggleSubscription;
};

}  // namespace fernwake::views
