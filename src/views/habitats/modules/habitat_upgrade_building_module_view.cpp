/*
 * Derives the balloons and the unlock timer of a habitat's animals from the states of its slots.
 * Initialize subscribes to slot, reward, building state and mode events and then refreshes once;
 * later events run UpdateIcons, UpdateProgressBar or both, which scan all the slots they need
 * again. Balloon clicks come back through PressHabitat or DeliverFirstReady, and a delivery shows
 * on screen through the slot event. Habitat and module are raw pointers under one lifetime token,
 * so Module() being non-null vouches for both.
 */
#include "views/habitats/modules/habitat_upgrade_building_module_view.h"

#include "habitats/habitat_building.h"
#include "habitats/habitat_upgrade_building_module.h"
#include "host/core/game_object.h"
#include "views/habitats/habitat_grid_tile_icons.h"
#include "views/habitats/modules/unlock_progress_bar.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

using island::GamePlayMode;
using SlotState = habitats::HabitatAnimalSlot::State;

void HabitatUpgradeBuildingModuleView::Initialize(habitats::HabitatBuilding& habitat,
                                                  habitats::HabitatUpgradeBuildingModule& module,
                                                  OverlayManager* overlayManager, GridTileIconManager& iconManager,
                                                  ui::PlingManager* plingManager,
                                                  island::IGameplayModeManager* gameplayModeManager) {
  // Initialize may run again for another habitat; handlers tied to the earlier one must be gone
  // before the pointers change.
  Unsubscribe();
  _habitat = &habitat;
  _module = &module;
  // The habitat's token also stands for the module, so the module passed in must live as long as
  // the habitat.
  _lifetime = habitat.Lifetime();
  _overlayManager = overlayManager;
  _iconManager = &iconManager;
  _plingManager = plingManager;
  if (gameplayModeManager != nullptr) {
    _gameplayModeManager = host::LifetimePtr<island::IGameplayModeManager>(*gameplayModeManager);
    _modeSubscription = host::EventSubscription<GamePlayMode>::WhileAlive(
        gameplayModeManager->Lifetime(), gameplayModeManager->ActiveModeChangedEvent,
        [this](GamePlayMode) { UpdateProgressBar(); });
  }
  // Any slot change can alter both the balloons and the timer, for instance when a slot enters
  // Unlocking, so both are refreshed.
  _slotSubscription = host::EventSubscription<>::WhileAlive(_lifetime, module.AnimalSlotStateChangedEvent, [this] {
    UpdateIcons();
    UpdateProgressBar();
  });
  _rewardSubscription = host::EventSubscription<const app::Currency&, const foundation::decimal&>::WhileAlive(
      _lifetime, module.AnimalSlotUnlockRewardReceivedEvent,
      [this](const app::Currency& reward, const foundation::decimal& multiplier) { OnRewardReceived(reward, multiplier); });
  _stateSubscription = host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState>::WhileAlive(
      _lifetime, habitat.StateChangedEvent, [this](buildings::TARNBuilding&, buildings::BuildingState) { UpdateIcons(); });
  // Events report only later changes, so the state the habitat already has is drawn here.
  UpdateIcons();
  UpdateProgressBar();
}

// Gathers three facts in one pass over the slots and then sets or removes each balloon on its own,
// so several can be wanted at once.
void HabitatUpgradeBuildingModuleView::UpdateIcons() {
  habitats::HabitatUpgradeBuildingModule* module = Module();
  GridTileIconManager* icons = _iconManager.get();
  if (module == nullptr || icons == nullptr) return;
  // _habitat is used without its own check because Module() has already tested the shared
  // lifetime. Outside Normal all three balloons are taken away; the state event brings them back.
  if (_habitat->State() != buildings::BuildingState::Normal) {
    icons->RemoveIcon(GridTileIconType::HabitatEmpty);
    icons->RemoveIcon(GridTileIconType::NewAnimalSlotAvailable);
    icons->RemoveIcon(GridTileIconType::AnimalReadyForDelivery);
    return;
  }
  // The adults are found by age, not by position: a habitat may hold fewer than two slots, and
  // one without an adult shows no balloon.
  const habitats::HabitatAnimalSlot* firstAdult = nullptr;
  bool adultBought = false;
  bool buyable = false, ready = false;
  for (const auto& slot : module->HabitatAnimalSlots()) {
    const SlotState state = slot->CurrentState();
    if (slot->Age() == foundation::AnimalAge::Adult) {
      if (firstAdult == nullptr) firstAdult = slot.get();
      // Relies on the order of the SlotState values: whatever comes after BuySlot counts as
      // bought. With one adult at BuySlot and the other Unlocked, adultBought is true, so the
      // empty balloon goes while the new-animal balloon shows.
      adultBought = adultBought || state > SlotState::BuySlot;
    }
    // Slots of any age count here, unlike the adult test above.
    buyable = buyable || state == SlotState::BuySlot;
    ready = ready || state == SlotState::ReadyForDelivery;
  }
  if (firstAdult == nullptr || adultBought) {
    icons->RemoveIcon(GridTileIconType::HabitatEmpty);
  } else if (auto* balloon = icons->SetIcon<HabitatEmptyGridTileIcon>(GridTileIconType::HabitatEmpty, GamePlayMode::Normal)) {
    // The balloon takes its animal type and rarity from the first adult slot in list order.
    balloon->Initialize(firstAdult->AnimalType(), firstAdult->AnimalRarity(),
                        [self = host::Ref<HabitatUpgradeBuildingModuleView>(this)] {
                          if (HabitatUpgradeBuildingModuleView* view = self.get()) view->PressHabitat();
                        });
  }
  if (!buyable) {
    icons->RemoveIcon(GridTileIconType::NewAnimalSlotAvailable);
  } else if (auto* icon = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::NewAnimalSlotAvailable, GamePlayMode::Normal)) {
    // The click goes through a Ref, so it does nothing if the view has been destroyed while the
    // icon remains.
    icon->SetOnClicked([self = host::Ref<HabitatUpgradeBuildingModuleView>(this)] {
      if (HabitatUpgradeBuildingModuleView* view = self.get()) view->PressHabitat();
    });
  }
  if (!ready) {
    icons->RemoveIcon(GridTileIconType::AnimalReadyForDelivery);
  } else if (auto* icon = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::AnimalReadyForDelivery, GamePlayMode::Normal)) {
    icon->SetOnClicked([self = host::Ref<HabitatUpgradeBuildingModuleView>(this)] {
      if (HabitatUpgradeBuildingModuleView* view = self.get()) view->DeliverFirstReady();
    });
  }
}

// Takes the first slot with an unlock process and wants a bar only if that slot is Unlocking and
// the mode is Normal. If the habitat is gone, timed stays null and the call below still runs, with
// no process to show.
void HabitatUpgradeBuildingModuleView::UpdateProgressBar() {
  habitats::HabitatUpgradeBuildingModule* module = Module();
  const habitats::HabitatAnimalSlot* timed = nullptr;
  if (module != nullptr) {
    for (const auto& slot : module->HabitatAnimalSlots()) {
      if (slot->UnlockProcess()) {
        timed = slot.get();
        break;
      }
    }
  }
  // A missing mode manager counts as Normal mode.
  const bool normal = !_gameplayModeManager || _gameplayModeManager->ActiveMode() == GamePlayMode::Normal;
  const bool wanted = timed != nullptr && timed->CurrentState() == SlotState::Unlocking && normal;
  // Linked to the picture's outline, which the icon manager sits on.
  host::GameObject& linked = _iconManager ? _iconManager->gameObject() : gameObject();
  SyncUnlockProgressBar(_progressOverlay, _overlayManager.get(), linked,
                        wanted ? timed->UnlockProcess().get() : nullptr);
}

// Without a pling manager the reward is simply not shown; only the display happens here. Without
// an overlay manager the plings are requested with a null parent.
void HabitatUpgradeBuildingModuleView::OnRewardReceived(const app::Currency& reward,
                                                        const foundation::decimal& multiplier) {
  if (ui::PlingManager* plings = _plingManager.get()) {
    host::Transform* parent = _overlayManager ? &_overlayManager->gameObject().transform() : nullptr;
    plings->ShowCurrencyPlings(parent, reward, multiplier, foundation::decimal(1), ui::Clip::CollectXP);
  }
}

// Hands the click on as a press on the habitat itself, so both buying balloons behave like tapping
// the building.
void HabitatUpgradeBuildingModuleView::PressHabitat() {
  if (Module() != nullptr) _habitat->OnPressed();
}

// Delivers one animal per click, the first ready one in slot order; others keep waiting for a
// further click.
void HabitatUpgradeBuildingModuleView::DeliverFirstReady() {
  habitats::HabitatUpgradeBuildingModule* module = Module();
  if (module == nullptr) return;
  for (const auto& slot : module->HabitatAnimalSlots()) {
    if (slot->CurrentState() == SlotState::ReadyForDelivery) {
      slot->Deliver();
      return;
    }
  }
}

// Handlers capture a bare this, so a subscription added to the class has to be reset here as well.
void HabitatUpgradeBuildingModuleView::Unsubscribe() {
  _modeSubscription.Reset();
  _slotSubscription.Reset();
  _rewardSubscription.Reset();
  _stateSubscription.Reset();
}

// Unsubscribing first keeps a late event from creating a new bar. Clearing _module makes Module()
// return null even while the habitat lives on.
void HabitatUpgradeBuildingModuleView::OnDestroy() {
  Unsubscribe();
  if (Overlay* bar = _progressOverlay.get()) host::DestroyNow(bar->gameObject());
  _progressOverlay = nullptr;
  _module = nullptr;
  _habitat = nullptr;
}

}  // namespace fernwake::views
