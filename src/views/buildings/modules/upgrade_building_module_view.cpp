/*
 * Turns the state of an upgrade module into a progress bar and icons over the building. Four
 * events drive it: the gameplay mode, the upgrade state, the balance and the level icon switch,
 * each leading to UpdateProgressBar, UpdateAvailableIcons or both. UpdateProgressBar ends in
 * UpdateStateIcons, because the arrow depends on whether a bar exists. The module is reached
 * through Module(), which gives null once the building's lifetime has expired, and the update
 * methods then add no icon or bar.
 */
#include "views/buildings/modules/upgrade_building_module_view.h"

#include "buildings/tarn_building.h"
#include "host/core/game_object.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

using island::GamePlayMode;
using island::UpgradeState;

void UpgradeBuildingModuleView::Initialize(buildings::TARNBuilding& building, buildings::UpgradeBuildingModule& module,
                                           OverlayManager* overlayManager, GridTileIconManager& iconManager,
                                           island::IGameplayModeManager* gameplayModeManager,
                                           economy::GameState* gameState) {
  // Lets Initialize run again: subscriptions to the former building, mode manager or game state go
  // before new ones are made, even where the new service is null.
  Unsubscribe();
  _building = &building;
  _module = &module;
  _lifetime = building.Lifetime();
  _overlayManager = overlayManager;
  _iconManager = &iconManager;
  if (gameplayModeManager != nullptr) {
    _gameplayModeManager = host::LifetimePtr<island::IGameplayModeManager>(*gameplayModeManager);
    _modeSubscription = host::EventSubscription<GamePlayMode>::WhileAlive(
        gameplayModeManager->Lifetime(), gameplayModeManager->ActiveModeChangedEvent,
        [this](GamePlayMode) { UpdateProgressBar(); });
  }
  // A state change can alter both sets: the bar with its arrow or ready icon, and the timed or
  // last-level icons.
  _stateSubscription = host::EventSubscription<UpgradeState, UpgradeState>::WhileAlive(
      _lifetime, module.UpgradeStateChangedEvent(), [this](UpgradeState, UpgradeState) {
        UpdateProgressBar();
        UpdateAvailableIcons();
      });
  if (gameState != nullptr) {
    _balanceSubscription =
        host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>::
            WhileAlive(gameState->Lifetime(), gameState->BalanceChangedEvent,
                       [this](const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) {
                         UpdateAvailableIcons();
                       });
  }
  // The switch is class-wide, not the building's, so this subscription has no lifetime to follow
  // and ends through Unsubscribe.
  _toggleSubscription =
      host::EventSubscription<bool>(ToggleLevelIconEvent(), [this](bool) { UpdateAvailableIcons(); });
  // The events tell only of later changes, so the present state is drawn once here.
  UpdateProgressBar();
  UpdateAvailableIcons();
}

// Without a mode manager, or once it is gone, the mode counts as Normal, so the bar is not held
// back.
bool UpgradeBuildingModuleView::IsNormalMode() const {
  return !_gameplayModeManager || _gameplayModeManager->ActiveMode() == GamePlayMode::Normal;
}

bool UpgradeBuildingModuleView::HasProgressBar() const { return static_cast<bool>(_progressOverlay); }

// Module() is asked first because _building is a raw pointer, valid only while the same lifetime
// holds.
void UpgradeBuildingModuleView::PressPopup() {
  if (Module() == nullptr) return;
  if (buildings::BuildingPopupBuildingModule* popup = _building->BuildingPopupModule()) popup->OnPressed();
}

// Compares the wanted icons with the two flags. For example, with the switch on, a balance change
// that makes the timed upgrade available gives timed = true against _hasTimedIcon = false, and the
// icon is set; the next balance change finds both true and touches nothing.
void UpgradeBuildingModuleView::UpdateAvailableIcons() {
  buildings::UpgradeBuildingModule* module = Module();
  GridTileIconManager* icons = _iconManager.get();
  if (module == nullptr || icons == nullptr) return;
  const bool active = UpgradeIconsActive();
  const bool timed = active && module->TimedUpgradeAvailable();
  const bool maxLevel = active && module->IsMaxLevel();
  // Only what changes is touched: a balance change reaches every such view.
  if (timed != _hasTimedIcon) {
    if (timed) {
      if (auto* icon = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::BuildingTimedUpgradeAvailable, GamePlayMode::Normal)) {
        // The icon can outlast this view, so its action holds a Ref and looks the view up at the
        // tap.
        icon->SetOnClicked([self = host::Ref<UpgradeBuildingModuleView>(this)] {
          if (UpgradeBuildingModuleView* view = self.get()) view->PressPopup();
        });
        // Set only when an icon was really made; after a null result the flag stays false and the
        // next update tries again.
        _hasTimedIcon = true;
      }
    } else {
      icons->RemoveIcon(GridTileIconType::BuildingTimedUpgradeAvailable);
      _hasTimedIcon = false;
    }
  }
  if (maxLevel != _hasMaxLevelIcon) {
    if (maxLevel) {
      if (auto* icon = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::BuildingMaxLevel, GamePlayMode::Normal)) {
        icon->SetOnClicked([self = host::Ref<UpgradeBuildingModuleView>(this)] {
          if (UpgradeBuildingModuleView* view = self.get()) view->PressPopup();
        });
        _hasMaxLevelIcon = true;
      }
    } else {
      icons->RemoveIcon(GridTileIconType::BuildingMaxLevel);
      _hasMaxLevelIcon = false;
    }
  }
}

// Makes the bar when a timer runs in Normal mode and none exists, and destroys it as soon as
// either condition fails. A bar already there is kept, so repeated calls neither restart nor
// double it. A module that has gone counts as no timer.
void UpgradeBuildingModuleView::UpdateProgressBar() {
  buildings::UpgradeBuildingModule* module = Module();
  app::VIPUpspeedableProcess* timer = module != nullptr ? module->UpgradeUpspeedableProcess() : nullptr;
  const bool wanted = timer != nullptr && IsNormalMode();
  if (wanted && !_progressOverlay && _overlayManager) {
    // Over the picture's outline, which the icon manager sits on, as the building's other bars.
    GridTileIconManager* icons = _iconManager.get();
    host::GameObject& linked = icons != nullptr ? icons->gameObject() : gameObject();
    if (auto* bar = _overlayManager->CreateOverlay<ProgressOverlay>(linked, OverlayType::Progress)) {
      bar->Initialize(*timer);
      bar->Show();
      _progressOverlay = bar;
    }
  } else if (!wanted) {
    if (Overlay* bar = _progressOverlay.get()) host::DestroyNow(bar->gameObject());
    _progressOverlay = nullptr;
  }
  // Comes after the bar is made or destroyed: in the Upgrading state the arrow is set or removed
  // by what _progressOverlay now holds.
  UpdateStateIcons();
}

void UpgradeBuildingModuleView::UpdateStateIcons() {
  buildings::UpgradeBuildingModule* module = Module();
  GridTileIconManager* icons = _iconManager.get();
  if (module == nullptr || icons == nullptr) return;
  switch (module->UpgradeState()) {
    case UpgradeState::Idle:
      icons->RemoveIcon(GridTileIconType::UpgradeArrow);
      icons->RemoveIcon(GridTileIconType::BuildingUpgradeReady);
      break;
    case UpgradeState::Upgrading:
      // Outside Normal mode there is no bar, and the arrow goes with it.
      if (_progressOverlay) {
        icons->SetIcon<GridTileIcon>(GridTileIconType::UpgradeArrow, GamePlayMode::Normal);
      } else {
        icons->RemoveIcon(GridTileIconType::UpgradeArrow);
      }
      break;
    case UpgradeState::WaitingForUpgradeFinish:
      // The arrow from the Upgrading state would otherwise stay beside the ready icon.
      icons->RemoveIcon(GridTileIconType::UpgradeArrow);
      if (auto* icon = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::BuildingUpgradeReady, GamePlayMode::Normal)) {
        icon->SetOnClicked([self = host::Ref<UpgradeBuildingModuleView>(this)] {
          UpgradeBuildingModuleView* view = self.get();
          // Goes through Module() again at the tap, as the building may have gone since the icon
          // was set.
          if (buildings::UpgradeBuildingModule* m = view != nullptr ? view->Module() : nullptr) m->OnPressed();
        });
      }
      break;
  }
}

void UpgradeBuildingModuleView::Unsubscribe() {
  _modeSubscription.Reset();
  _stateSubscription.Reset();
  _balanceSubscription.Reset();
  _toggleSubscription.Reset();
}

// Unsubscribing first keeps a late event from building a new bar while the view is being taken
// down.
void UpgradeBuildingModuleView::OnDestroy() {
  Unsubscribe();
  // The bar reads the module's timer: it goes with the view, not after a hide animation.
  if (Overlay* bar = _progressOverlay.get()) host::DestroyNow(bar->gameObject());
  _progressOverlay = nullptr;
}

}  // namespace fernwake::views
