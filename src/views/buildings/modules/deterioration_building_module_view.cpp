/*
 * Keeps a decoration's sprite and icons in line with whether its module is restored or
 * deteriorated. UpdateVisuals is the common point: binding, each state change and the end of the
 * watering animation lead to it, and it reads the module's current state afresh. Tapping the
 * needs-water icon requests the water mode popup, and a received reward shows as plings. Module
 * access depends on the building's lifetime token, set in Initialize before the subscriptions.
 */
#include "views/buildings/modules/deterioration_building_module_view.h"

#include "app/popups/water_mode_popup_request.h"
#include "buildings/tarn_building.h"
#include "host/core/game_object.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

using buildings::SpecialDecorationState;

void DeteriorationBuildingModuleView::Initialize(buildings::TARNBuilding& building,
                                                 buildings::DeteriorationBuildingModule& module,
                                                 app::PopupManager* popupManager, OverlayManager* overlayManager,
                                                 island::IGameplayModeManager* gameplayModeManager,
                                                 GridTileIconManager& iconManager, ui::PlingManager* plingManager) {
  // On a second binding the handlers of the former module go before its pointer is replaced.
  Unsubscribe();
  _module = &module;
  _lifetime = building.Lifetime();
  _popupManager = popupManager;
  // Held with a lifetime check because a tap may come long after binding; an empty pointer simply
  // means the water mode test is skipped.
  _gameplayModeManager = gameplayModeManager != nullptr
                             ? host::LifetimePtr<island::IGameplayModeManager>(*gameplayModeManager)
                             : host::LifetimePtr<island::IGameplayModeManager>();
  _iconManager = &iconManager;
  _plingManager = plingManager;
  _plingParent = overlayManager != nullptr ? &overlayManager->gameObject().transform() : nullptr;
  if (ui::CurrencyAnimationSource* source = parts.currencyAnimationSource.get()) source->Initialize(&module);
  _stateSubscription = host::EventSubscription<SpecialDecorationState, SpecialDecorationState>::WhileAlive(
      _lifetime, module.StateChangedEvent,
      [this](SpecialDecorationState from, SpecialDecorationState to) { OnStateChanged(from, to); });
  _rewardSubscription = host::EventSubscription<const app::Currency&>::WhileAlive(
      _lifetime, module.RewardReceivedEvent, [this](const app::Currency& reward) { OnRewardReceived(reward); });
  // Brings sprite and icon up to date at once, since the events report just later changes.
  UpdateVisuals();
}

void DeteriorationBuildingModuleView::UpdateVisuals() {
  buildings::DeteriorationBuildingModule* module = Module();
  GridTileIconManager* icons = _iconManager.get();
  if (module == nullptr) return;
  // Any state other than Restored counts as deteriorated, for the sprite as well as the icon.
  const bool restored = module->CurrentState() == SpecialDecorationState::Restored;
  const std::shared_ptr<host::Sprite>& sprite = restored ? parts.defaultSprite : parts.deterioratedSprite;
  // A template without one of the sprites keeps the picture it has instead of going blank.
  if (host::SpriteRendererComponent* renderer = parts.spriteRenderer.get(); renderer != nullptr && sprite) {
    renderer->sprite = sprite;
  }
  // Tested after the sprite is set, so the picture follows the state even when the icon manager is
  // gone.
  if (icons == nullptr) return;
  if (restored) {
    icons->RemoveIcon(GridTileIconType::NeedsWater);
    return;
  }
  if (auto* icon = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::NeedsWater, IconModes)) {
    // The click goes through a checked reference, so an icon that outlasts the view does nothing
    // when tapped.
    icon->SetOnClicked([self = host::Ref<DeteriorationBuildingModuleView>(this)] {
      if (DeteriorationBuildingModuleView* view = self.get()) view->OnNeedsWaterPressed();
    });
  }
}

void DeteriorationBuildingModuleView::OnNeedsWaterPressed() {
  if (Module() == nullptr || _popupManager == nullptr) return;
  // Water mode is open already: the drag waters, the icon opens nothing more.
  if (_gameplayModeManager && _gameplayModeManager->ActiveMode() == island::GamePlayMode::WaterMode) return;
  _popupManager->RequestSinglePopup(std::make_shared<app::WaterModePopupRequest>());
}

// On restoration the watering icon is added first, then UpdateVisuals swaps the sprite and takes
// the needs-water icon away. The watering icon stays until its completion callback arrives.
void DeteriorationBuildingModuleView::OnStateChanged(SpecialDecorationState, SpecialDecorationState to) {
  GridTileIconManager* icons = _iconManager.get();
  if (to == SpecialDecorationState::Restored && icons != nullptr) {
    if (auto* icon = icons->SetIcon<FlowerWateringGridTileIcon>(GridTileIconType::FlowerWatering, IconModes)) {
      icon->Initialize([self = host::Ref<DeteriorationBuildingModuleView>(this)] {
        if (DeteriorationBuildingModuleView* view = self.get()) view->OnWateringFinished();
      });
      // Set just when an icon was really obtained; OnDestroy relies on it to know whether there is
      // one to remove.
      _hasWateringIcon = true;
    }
  }
  UpdateVisuals();
}

void DeteriorationBuildingModuleView::OnWateringFinished() {
  // The state is read again rather than assumed: if the module has left Restored during the
  // animation, the deteriorated sprite and the needs-water icon are what appear.
  UpdateVisuals();
  if (GridTileIconManager* icons = _iconManager.get()) icons->RemoveIcon(GridTileIconType::FlowerWatering);
  _hasWateringIcon = false;
}

void DeteriorationBuildingModuleView::OnRewardReceived(const app::Currency& reward) {
  if (ui::PlingManager* plings = _plingManager.get()) {
    plings->ShowCurrencyPlings(_plingParent.get(), reward, foundation::decimal(1), foundation::decimal(1),
                               ui::Clip::CollectXP);
  }
}

void DeteriorationBuildingModuleView::Unsubscribe() {
  _stateSubscription.Reset();
  _rewardSubscription.Reset();
}

void DeteriorationBuildingModuleView::OnDestroy() {
  // Comes first so that a late state change can't add another watering icon after the cleanup
  // below.
  Unsubscribe();
  // The watering's completion acts on this view: it goes with it.
  if (_hasWateringIcon) {
    if (GridTileIconManager* icons = _iconManager.get()) icons->RemoveIcon(GridTileIconType::FlowerWatering);
    _hasWateringIcon = false;
  }
  if (ui::CurrencyAnimationSource* source = parts.currencyAnimationSource.get()) source->Deinitialize();
}

}  // namespace fernwake::views
