/*
 * Binds habitat element views to their models and switches their game objects on or off as the
 * models change. Initialize stores a raw model pointer beside a weak lifetime, subscribes to the
 * model's state event and applies the current state at once; the accessors answer null when that
 * lifetime has expired. The food tray view also follows its tray's state, which drives its sprite,
 * collider and no-food balloon. The sleeping hut view follows the habitat's animal slots and
 * derives four balloons from them. Taps on the balloons end in popup requests, and OnDestroy drops
 * the subscriptions and pointers.
 */
#include "views/habitats/habitat_element_views.h"

#include "app/popups/hud_popup_requests.h"
#include "buildings/breeding_center_overview_popup_request.h"
#include "habitats/habitat_building.h"
#include "habitats/habitat_upgrade_building_module.h"
#include "host/core/game_object.h"
#include "views/habitats/habitat_element_sprites.h"
#include "views/island/icons/grid_tile_icon.h"

namespace fernwake::views {

using habitats::HabitatAnimalSlot;
using habitats::HabitatBaseObject;
using habitats::HabitatFoodTrayObject;
using island::GamePlayMode;
using SlotState = HabitatAnimalSlot::State;

// Null when the grid renderer is gone, when it has no sprite renderer, or when that one holds no
// sprite yet.
std::shared_ptr<host::Sprite> HabitatElementBaseView::ObjectSprite() const {
  const GridObjectRenderer* renderer = Renderer();
  const host::SpriteRendererComponent* sprite = renderer != nullptr ? renderer->Renderer() : nullptr;
  return sprite != nullptr ? sprite->sprite : nullptr;
}

// ---- animals ----

void HabitatAnimalObjectView::Initialize(HabitatAnimalSlot& slot) {
  _slot = &slot;
  // Slot() checks this before handing out the raw pointer, so the two must be set together. Before
  // Initialize the empty weak pointer counts as expired, and Slot() is null then as well.
  _lifetime = slot.Lifetime();
  _stateSubscription = host::EventSubscription<SlotState>::WhileAlive(_lifetime, slot.StateChangedEvent,
                                                                      [this](SlotState) { UpdateVisibility(); });
  // The event reports later changes only, so a slot that is already unlocked has to be shown here.
  UpdateVisibility();
}

bool HabitatAnimalObjectView::AnimalSlotIsUnlocked() const {
  const HabitatAnimalSlot* slot = Slot();
  return slot != nullptr && slot->IsUnlocked();
}

// Runs on binding, on a state change and when the hidden flag changes. All conditions are read
// afresh, so the order in which they change does not matter.
void HabitatAnimalObjectView::UpdateVisibility() {
  const HabitatAnimalSlot* slot = Slot();
  gameObject().SetActive(slot != nullptr && slot->CurrentState() == SlotState::Unlocked && !IsHidden());
}

void HabitatAnimalObjectView::OnDestroy() {
  // The handler captures this, so the subscription must not outlive the view.
  _stateSubscription.Reset();
  _slot = nullptr;
  _lifetime.reset();
}

// ---- objects ----

void HabitatObjectBaseView::Initialize(HabitatBaseObject& object) {
  _object = &object;
  _lifetime = object.Lifetime();
  _stateSubscription = host::EventSubscription<HabitatBaseObject&>::WhileAlive(
      _lifetime, object.StateChangedEvent, [this](HabitatBaseObject&) { UpdateVisibility(); });
  UpdateVisibility();
}

// Same rule as for the animals, with the object's Unlocked() in place of the slot state. An object
// whose lifetime has expired turns the view off at the next update.
void HabitatObjectBaseView::UpdateVisibility() {
  const HabitatBaseObject* object = Object();
  gameObject().SetActive(object != nullptr && object->Unlocked() && !IsHidden());
}

void HabitatObjectBaseView::OnDestroy() {
  _stateSubscription.Reset();
  _object = nullptr;
  _lifetime.reset();
}

// ---- the food tray ----

void HabitatFoodTrayObjectView::Initialize(HabitatBaseObject& object, app::PopupManager* popupManager,
                                           OverlayManager* overlayManager,
                                           island::IGameplayModeManager* gameplayModeManager) {
  // Must come first: it sets the object and lifetime that Tray() checks, and ApplyTrayState below
  // goes through Tray().
  HabitatObjectBaseView::Initialize(object);
  // An object of another kind gives null. The view then still shows and hides with its object but
  // follows no tray state.
  _tray = dynamic_cast<HabitatFoodTrayObject*>(&object);
  if (popupManager != nullptr) _popupManager = host::LifetimePtr<app::PopupManager>(*popupManager);
  if (gameplayModeManager != nullptr) {
    _gameplayModeManager = host::LifetimePtr<island::IGameplayModeManager>(*gameplayModeManager);
  }
  if (GridTileIconManager* icons = _parts.iconManager.get(); icons != nullptr && overlayManager != nullptr) {
    icons->Initialize(*overlayManager, gameplayModeManager);
  }
  if (_tray == nullptr) return;
  _traySubscription =
      host::EventSubscription<>::WhileAlive(_tray->Lifetime(), _tray->TrayStateChangedEvent, [this] { ApplyTrayState(); });
  ApplyTrayState();
}

// The tray is the same object the base view holds, so the base's lifetime check covers this
// pointer too.
HabitatFoodTrayObject* HabitatFoodTrayObjectView::Tray() const { return Object() != nullptr ? _tray : nullptr; }

std::shared_ptr<host::Sprite> HabitatFoodTrayObjectView::GetFoodTraySprite(const HabitatFoodTrayObjectView& view,
                                                                           const HabitatFoodTrayObject& tray) {
  return HabitatFoodTraySprites::Get(view.Parts().themeBaseKey, tray.FoodType());
}

// Brings sprite, collider and balloon in line with the tray. Emptying it turns the collider on and
// puts the balloon up; filling it turns the collider off and takes the balloon down.
void HabitatFoodTrayObjectView::ApplyTrayState() {
  const HabitatFoodTrayObject* tray = Tray();
  if (tray == nullptr) return;
  const bool empty = tray->TrayState() == HabitatFoodTrayObject::ETrayState::Empty;
  if (host::SpriteRendererComponent* renderer = _parts.spriteRenderer.get()) {
    // The picture goes by the food type, whereas the collider and the balloon go by the tray
    // state.
    renderer->sprite = GetFoodTraySprite(*this, *tray);
    // Off once it holds the sprite; the habitat's picture draws it.
    renderer->enabled = false;
  }
  if (host::PolygonCollider2D* collider = _parts.collider.get()) collider->SetEnabled(empty);
  GridTileIconManager* icons = _parts.iconManager.get();
  if (icons == nullptr) return;
  // The stored icon marks the balloon as up, so a repeated event with the tray still empty does
  // not set it again.
  if (empty && !_noFoodIcon) {
    if (auto* icon = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::NoFood, GamePlayMode::Normal | GamePlayMode::FeedMode)) {
      // Holds a Ref instead of a bare this, so a tap after the view has gone does nothing.
      icon->SetOnClicked([self = host::Ref<HabitatFoodTrayObjectView>(this)] {
        if (HabitatFoodTrayObjectView* view = self.get()) view->OnMissingFood();
      });
      _noFoodIcon = icon;
    }
  } else if (!empty && _noFoodIcon) {
    icons->RemoveIcon(GridTileIconType::NoFood);
    _noFoodIcon = nullptr;
  }
}

void HabitatFoodTrayObjectView::OnFrame() {
  // A tray change may have turned it on again.
  if (host::SpriteRendererComponent* renderer = _parts.spriteRenderer.get(); renderer != nullptr && renderer->enabled) {
    renderer->enabled = false;
  }
}

void HabitatFoodTrayObjectView::OnMissingFood() {
  // The balloon is also set for feed mode, where there is nothing left to open.
  if (_gameplayModeManager && _gameplayModeManager->ActiveMode() == GamePlayMode::FeedMode) return;
  if (app::PopupManager* popups = _popupManager.get()) popups->RequestSinglePopup(std::make_shared<app::FeedModePopupRequest>());
}

// The way in for taps on the tray itself. Unlike the balloon's handler it checks that the tray is
// still empty and that no feed mode popup is requested already.
void HabitatFoodTrayObjectView::RequestFeedMode() {
  const HabitatFoodTrayObject* tray = Tray();
  app::PopupManager* popups = _popupManager.get();
  if (tray == nullptr || popups == nullptr || tray->TrayState() != HabitatFoodTrayObject::ETrayState::Empty) return;
  if (popups->IsPopupRequested<app::FeedModePopupRequest>()) return;
  popups->RequestSinglePopup(std::make_shared<app::FeedModePopupRequest>());
}

void HabitatFoodTrayObjectView::OnPointerClick(host::PointerData&) { RequestFeedMode(); }

void HabitatFoodTrayObjectView::OnDestroy() {
  _traySubscription.Reset();
  _tray = nullptr;
  _popupManager.reset();
  HabitatObjectBaseView::OnDestroy();
}

// ---- the sleeping hut ----

void HabitatSleepingHutObjectView::Initialize(HabitatBaseObject& object, habitats::HabitatBuilding& habitat,
                                              habitats::HabitatUpgradeBuildingModule& upgradeModule,
                                              OverlayManager* overlayManager,
                                              island::IGameplayModeManager* gameplayModeManager,
                                              app::PopupManager* popupManager) {
  HabitatObjectBaseView::Initialize(object);
  _upgradeModule = &upgradeModule;
  // The module is guarded by the habitat's lifetime: UpgradeModule() answers null once the habitat
  // is gone.
  _habitatLifetime = habitat.Lifetime();
  if (popupManager != nullptr) _popupManager = host::LifetimePtr<app::PopupManager>(*popupManager);
  if (GridTileIconManager* icons = _iconManager.get(); icons != nullptr && overlayManager != nullptr) {
    icons->Initialize(*overlayManager, gameplayModeManager);
  }
  _slotSubscription = host::EventSubscription<>::WhileAlive(_habitatLifetime, upgradeModule.AnimalSlotStateChangedEvent,
                                                           [this] { UpdateIcons(); });
  UpdateIcons();
}

habitats::HabitatUpgradeBuildingModule* HabitatSleepingHutObjectView::UpgradeModule() const {
  return _habitatLifetime.expired() ? nullptr : _upgradeModule;
}

// Recomputes all four balloons from the slots on each change. With one male slot breeding and one
// female baby ready to reveal, the male crib and the girl reveal are shown and the other two
// removed.
void HabitatSleepingHutObjectView::UpdateIcons() {
  const habitats::HabitatUpgradeBuildingModule* module = UpgradeModule();
  GridTileIconManager* icons = _iconManager.get();
  if (module == nullptr || icons == nullptr) return;
  bool maleCrib = false, femaleCrib = false, boyReveal = false, girlReveal = false;
  for (const auto& slot : module->HabitatAnimalSlots()) {
    const bool male = slot->Gender() == foundation::AnimalGender::Male;
    const bool female = slot->Gender() == foundation::AnimalGender::Female;
    if (slot->CurrentState() == SlotState::Breeding) {
      // Or-ed together, so several slots of one gender share one balloon and a later slot cannot
      // clear it.
      maleCrib = maleCrib || male;
      femaleCrib = femaleCrib || female;
    }
    if (slot->BabyIsReadyToReveal() && slot->Age() == foundation::AnimalAge::Baby) {
      boyReveal = boyReveal || male;
      girlReveal = girlReveal || female;
    }
  }
  auto toggle = [&](GridTileIconType type, bool shown) {
    if (!shown) {
      icons->RemoveIcon(type);
      return;
    }
    if (auto* icon = icons->SetIcon<ButtonGridTileIcon>(type, GamePlayMode::Normal)) {
      icon->SetOnClicked([self = host::Ref<HabitatSleepingHutObjectView>(this)] {
        if (HabitatSleepingHutObjectView* view = self.get()) view->OnCribPressed();
      });
    }
  };
  toggle(GridTileIconType::MaleCrib, maleCrib);
  toggle(GridTileIconType::FemaleCrib, femaleCrib);
  toggle(GridTileIconType::BabyBoyReveal, boyReveal);
  toggle(GridTileIconType::BabyGirlReveal, girlReveal);
}

// All four balloons lead here, and the one tapped is not passed on: the first slot ready to reveal
// gets the overview popup. While babies are still being bred and none is ready, a tap does
// nothing.
void HabitatSleepingHutObjectView::OnCribPressed() {
  habitats::HabitatUpgradeBuildingModule* module = UpgradeModule();
  app::PopupManager* popups = _popupManager.get();
  if (module == nullptr || popups == nullptr) return;
  for (const auto& slot : module->HabitatAnimalSlots()) {
    if (slot->CurrentState() != SlotState::BreedingReadyToReveal) continue;
    popups->RequestInActiveSequence(
        std::make_shared<buildings::BreedingCenterOverviewPopupRequest>(*slot, slot->Lifetime()));
    return;
  }
}

void HabitatSleepingHutObjectView::OnDestroy() {
  HabitatObjectBaseView::OnDestroy();
  _slotSubscription.Reset();
  _upgradeModule = nullptr;
  _popupManager.reset();
}

}  // namespace fernwake::views
