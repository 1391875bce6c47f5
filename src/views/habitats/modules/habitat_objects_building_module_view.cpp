/*
 * Keeps a habitat's element views, balloons and unlock timer in step with its objects and animal
 * slots. Initialize stores the services, binds views to models by key and subscribes to events;
 * most handlers rerun UpdateVisibility, UpdateIcons or UpdateProgressBar, which read the current
 * state afresh instead of patching what is on screen. The habitat is a raw pointer guarded by a
 * lifetime token, so code that runs later goes through Habitat() and stops on null. Balloon clicks
 * lead back into the view, to deliver an object or open the items tab. The definition queries near
 * the end use only the element views and their arguments.
 */
#include "views/habitats/modules/habitat_objects_building_module_view.h"

#include "buildings/building_popup_request.h"
#include "habitats/habitat_building.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/math/random.h"
#include "ui/audio/audio_manager.h"
#include "views/buildings/modules/upgrade_building_module_view.h"
#include "views/habitats/modules/unlock_progress_bar.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/isometric_grid_view.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

using habitats::HabitatAnimalSlot;
using habitats::HabitatBaseObject;
using island::GamePlayMode;
using ObjectState = HabitatBaseObject::State;
using SlotState = HabitatAnimalSlot::State;

// The order matters: services are stored before BindElementViews, which reads them from the
// members, and views are bound before the first refresh. The three pointer services may be null;
// the features that need them are then skipped.
void HabitatObjectsBuildingModuleView::Initialize(habitats::HabitatBuilding& habitat, app::PopupManager* popupManager,
                                                  OverlayManager* overlayManager, GridTileIconManager& iconManager,
                                                  island::IGameplayModeManager* gameplayModeManager,
                                                  economy::GameState* gameState) {
  // Object and slot subscriptions are appended to vectors, so initializing twice on the same
  // habitat without this would run each handler twice.
  Unsubscribe();
  _habitat = &habitat;
  // Habitat() tests this token before handing out the raw pointer, so the two must be set together
  // and from the same habitat.
  _lifetime = habitat.Lifetime();
  if (popupManager != nullptr) _popupManager = host::LifetimePtr<app::PopupManager>(*popupManager);
  _overlayManager = overlayManager;
  _iconManager = &iconManager;
  if (gameplayModeManager != nullptr) {
    _gameplayModeManager = host::LifetimePtr<island::IGameplayModeManager>(*gameplayModeManager);
  }
  if (gameState != nullptr) _gameState = host::LifetimePtr<economy::GameState>(*gameState);
  BindElementViews();
  for (HabitatBaseObject* object : habitat.HabitatObjectsModule().AllHabitatObjects()) {
    _objectSubscriptions.push_back(host::EventSubscription<HabitatBaseObject&>::WhileAlive(
        object->Lifetime(), object->StateChangedEvent, [this](HabitatBaseObject& o) { OnObjectStateChanged(o); }));
  }
  // Slots need their own subscriptions because animals are not among the habitat objects; their
  // handler only plays the arrival effect.
  for (const auto& slot : habitat.UpgradeModule().HabitatAnimalSlots()) {
    _slotSubscriptions.push_back(host::EventSubscription<SlotState>::WhileAlive(
        slot->Lifetime(), slot->StateChangedEvent, [this](SlotState s) { OnSlotStateChanged(s); }));
  }
  UpdateVisibility();
  UpdateIcons();
  // The event is static and has no owner whose lifetime could end the subscription, so it lasts
  // until Unsubscribe. The handler ignores the flag and reads TilesHidden() again, because
  // construction also decides whether the elements show.
  _tilesHiddenSubscription =
      host::EventSubscription<bool>(IsometricGridView::TilesHiddenChangedEvent, [this](bool) { UpdateVisibility(); });
  UpdateVisibility();
  _unlockStateSubscription =
      host::EventSubscription<>::WhileAlive(_lifetime, habitat.UnlockStateChangedEvent, [this] { UpdateIcons(); });
  _feedingSubscription = host::EventSubscription<habitats::FeedingResult, foundation::CurrencyType>::WhileAlive(
      _lifetime, habitat.HabitatNeedsModule().FeedingAttemptEvent,
      [this](habitats::FeedingResult result, foundation::CurrencyType type) { OnFeedingAttempted(result, type); });
  if (gameState != nullptr) {
    _balanceSubscription =
        host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>::
            WhileAlive(gameState->Lifetime(), gameState->BalanceChangedEvent,
                       [this](const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) {
                         UpdateIcons();
                       });
  }
  // A mode change refreshes only the timer. The balloons are given GamePlayMode::Normal when they
  // are set, while the timer compares the mode itself.
  if (gameplayModeManager != nullptr) {
    _modeSubscription = host::EventSubscription<GamePlayMode>::WhileAlive(
        gameplayModeManager->Lifetime(), gameplayModeManager->ActiveModeChangedEvent,
        [this](GamePlayMode) { UpdateProgressBar(); });
  }
  // UpdateIcons reads UpgradeIconsActive() itself, so the flag passed with the event is not
  // needed.
  _levelIconSubscription = host::EventSubscription<bool>(UpgradeBuildingModuleView::ToggleLevelIconEvent(),
                                                         [this](bool) { UpdateIcons(); });
}

// Pairs each view with its model through LinkedObjectBaseKey. Animal views look among the slots
// and the others among the habitat objects, so the type of the view decides where a key is
// searched. One missing model does not stop the rest from being bound.
void HabitatObjectsBuildingModuleView::BindElementViews() {
  habitats::HabitatBuilding& habitat = *_habitat;
  OverlayManager* overlays = _overlayManager.get();
  island::IGameplayModeManager* modes = _gameplayModeManager.get();
  app::PopupManager* popups = _popupManager.get();
  for (const auto& ref : _elementViews) {
    HabitatElementBaseView* view = ref.get();
    // An entry may be empty or its view already gone; the loops over _elementViews all allow for
    // that.
    if (view == nullptr) continue;
    const std::string& key = view->LinkedObjectBaseKey();
    if (auto* animal = dynamic_cast<HabitatAnimalObjectView*>(view)) {
      if (HabitatAnimalSlot* slot = habitat.TryGetHabitatAnimal(key)) {
        animal->Initialize(*slot);
        continue;
      }
      // Without a model the view has no state to show. Being inactive also keeps it out of the
      // delivery and feeding bursts, which skip inactive animals.
      view->gameObject().SetActive(false);
      host::EngineLog::Error(std::string(LogPrefix) + "Could not initialize " + view->gameObject().name +
                             " because there is no HabitatAnimalSlot for key " + key);
      continue;
    }
    HabitatBaseObject* object = habitat.TryGetHabitatObject(std::string_view(key));
    if (object == nullptr) {
      view->gameObject().SetActive(false);
      host::EngineLog::Error(std::string(LogPrefix) + "Could not initialize " + view->gameObject().name +
                             " because there is no HabitatBaseObject for key " + key);
      continue;
    }
    // The tray and the hut take extra services, so they are tested before the general
    // HabitatObjectBaseView. Were that test first, a view deriving from it would get the plain
    // Initialize instead.
    if (auto* tray = dynamic_cast<HabitatFoodTrayObjectView*>(view)) {
      tray->Initialize(*object, popups, overlays, modes);
    } else if (auto* hut = dynamic_cast<HabitatSleepingHutObjectView*>(view)) {
      hut->Initialize(*object, habitat, habitat.UpgradeModule(), overlays, modes, popups);
    } else if (auto* other = dynamic_cast<HabitatObjectBaseView*>(view)) {
      other->Initialize(*object);
    }
  }
}

// Two causes can hide the elements, and either is enough: with the tiles visible but the habitat
// in Constructing, hidden is still true. Both are read on each call, so the end of one cause
// cannot reveal the elements while the other lasts.
void HabitatObjectsBuildingModuleView::UpdateVisibility() {
  habitats::HabitatBuilding* habitat = Habitat();
  if (habitat == nullptr) return;
  const bool constructing = habitat->State() == buildings::BuildingState::Constructing;
  const bool hidden = IsometricGridView::TilesHidden() || constructing;
  for (const auto& ref : _elementViews) {
    if (HabitatElementBaseView* view = ref.get()) view->SetIsHidden(hidden);
  }
  // The Active() test keeps repeated calls, such as tile toggles during construction, from
  // subscribing again. If the next state is still Constructing, the handler's own call to
  // UpdateVisibility arms a new subscription, since the old one was reset first.
  if (constructing && !_constructionSubscription.Active()) {
    // Once: the next state change shows the elements again.
    _constructionSubscription = host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState>::WhileAlive(
        _lifetime, habitat->StateChangedEvent, [this](buildings::TARNBuilding&, buildings::BuildingState) {
          _constructionSubscription.Reset();
          UpdateVisibility();
        });
  }
}

// Works out the three object balloons from the current state, so it can be called after any event
// and in any order. HabitatIconVisibilityChangedEvent is raised on each run that gets past the
// null checks, even if nothing changed, so listeners must accept repeats.
void HabitatObjectsBuildingModuleView::UpdateIcons() {
  habitats::HabitatBuilding* habitat = Habitat();
  GridTileIconManager* icons = _iconManager.get();
  if (habitat == nullptr || icons == nullptr) return;
  if (habitat->State() != buildings::BuildingState::Normal) {
    // The reference is cleared along with the icon, so HabitatItemReadyIconMaskTransform stops
    // pointing at a removed balloon.
    _objectReadyIcon = nullptr;
    icons->RemoveIcon(GridTileIconType::HabitatObjectReadyForDelivery);
    HabitatIconVisibilityChangedEvent.Raise(false);
    return;
  }
  const habitats::HabitatObjectsBuildingModule& module = habitat->HabitatObjectsModule();
  if (module.IsReadyForDilveryObject()) {
    if (auto* icon = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::HabitatObjectReadyForDelivery, GamePlayMode::Normal)) {
      // The handler holds a Ref and not a bare this, because the icon belongs to the icon manager
      // and a click may come after the view is gone; it then does nothing.
      icon->SetOnClicked([self = host::Ref<HabitatObjectsBuildingModuleView>(this)] {
        if (HabitatObjectsBuildingModuleView* view = self.get()) view->DeliverFirstReadyObject();
      });
      _objectReadyIcon = icon;
    }
  } else {
    _objectReadyIcon = nullptr;
    icons->RemoveIcon(GridTileIconType::HabitatObjectReadyForDelivery);
  }
  const bool levelIcons = UpgradeBuildingModuleView::UpgradeIconsActive();
  // Shared by the two item balloons, which differ only in type and condition. Both open the same
  // tab, and neither affects the visibility event, which reports the ready balloon alone.
  auto itemsIcon = [&](GridTileIconType type, bool shown) {
    if (!shown) {
      icons->RemoveIcon(type);
    } else if (auto* icon = icons->SetIcon<ButtonGridTileIcon>(type, GamePlayMode::Normal)) {
      icon->SetOnClicked([self = host::Ref<HabitatObjectsBuildingModuleView>(this)] {
        if (HabitatObjectsBuildingModuleView* view = self.get()) view->OpenItemsTab();
      });
    }
  };
  // All four conditions must hold. At level 0 the balloon stays away even if an object could be
  // bought, and at level 1 it also stays away while the habitat is unlocking something.
  itemsIcon(GridTileIconType::HabitatItemAvailable, levelIcons && habitat->UpgradeModule().Level() >= 1 &&
                                                        !habitat->IsUnlockingAnything() && module.HasPurchasableObject());
  itemsIcon(GridTileIconType::HabitatMaxItems, levelIcons && !module.HasUnlockableObject());
  HabitatIconVisibilityChangedEvent.Raise(static_cast<bool>(_objectReadyIcon));
}

// Picks the first object that has an unlock process and shows its timer only if that object is in
// Unlocking. Later objects are not considered once one is found, so the bar follows a single
// process.
void HabitatObjectsBuildingModuleView::UpdateProgressBar() {
  habitats::HabitatBuilding* habitat = Habitat();
  const HabitatBaseObject* timed = nullptr;
  if (habitat != nullptr) {
    for (HabitatBaseObject* object : habitat->HabitatObjectsModule().AllHabitatObjects()) {
      if (object->UnlockProcess()) {
        timed = object;
        break;
      }
    }
  }
  // Without a mode manager the mode counts as Normal, so the timer can still show.
  const bool normal = !_gameplayModeManager || _gameplayModeManager->ActiveMode() == GamePlayMode::Normal;
  const bool wanted = timed != nullptr && timed->CurrentState() == ObjectState::Unlocking && normal;
  // Linked to the picture's outline, which the icon manager sits on.
  host::GameObject& linked = _iconManager ? _iconManager->gameObject() : gameObject();
  // A null process stands for "no bar wanted". _progressOverlay is handed over as the slot that
  // keeps the bar between calls.
  SyncUnlockProgressBar(_progressOverlay, _overlayManager.get(), linked,
                        wanted ? timed->UnlockProcess().get() : nullptr);
}

// Icons and timer are refreshed on any change, but the burst is kept for the step to Unlocked.
void HabitatObjectsBuildingModuleView::OnObjectStateChanged(HabitatBaseObject& object) {
  UpdateIcons();
  UpdateProgressBar();
  if (object.CurrentState() == ObjectState::Unlocked) PlayDeliveredEffect();
}

// No icon or timer refresh here: those of the animals are handled by
// HabitatUpgradeBuildingModuleView.
void HabitatObjectsBuildingModuleView::OnSlotStateChanged(SlotState state) {
  if (state == SlotState::Unlocked) PlayDeliveredEffect();
}

// The burst appears on every active animal view, not on the thing that arrived, so a delivered
// object is greeted by all the animals on show. With no active animals nothing appears.
void HabitatObjectsBuildingModuleView::PlayDeliveredEffect() {
  OverlayManager* overlays = _overlayManager.get();
  if (overlays == nullptr) return;
  for (HabitatAnimalObjectView* animal : GetElementViews<HabitatAnimalObjectView>()) {
    if (!animal->gameObject().activeSelf()) continue;
    if (Overlay* burst = overlays->CreateOverlay<Overlay>(animal->gameObject(), OverlayType::AnimalDelivered)) burst->Show();
  }
}

// Only a successful attempt has an effect. The bursts and the flying food need the overlay
// manager, but the sound lies outside that test and plays without it.
void HabitatObjectsBuildingModuleView::OnFeedingAttempted(habitats::FeedingResult result, foundation::CurrencyType type) {
  if (result != habitats::FeedingResult::Success) return;
  if (OverlayManager* overlays = _overlayManager.get()) {
    for (HabitatAnimalObjectView* animal : GetElementViews<HabitatAnimalObjectView>()) {
      if (!animal->gameObject().activeSelf()) continue;
      if (Overlay* burst = overlays->CreateOverlay<Overlay>(animal->gameObject(), OverlayType::FeedingSuccessful)) {
        burst->Show();
      }
    }
    const std::vector<HabitatFoodTrayObjectView*> trays = GetElementViews<HabitatFoodTrayObjectView>();
    // One food overlay is made per feeding, aimed at the first tray view in list order, however
    // many trays there are.
    if (!trays.empty()) {
      if (auto* food = overlays->CreateOverlay<FoodToFeedingTrayOverlay>(trays.front()->gameObject(), OverlayType::FoodToTray)) {
        food->Initialize(type);
        food->Show();
      }
    }
  }
  // Indexing relies on Range leaving out its upper bound: with the five clips, pick must run from
  // 0 to 4.
  const int pick = host::Random::Range(0, static_cast<int>(std::size(FeedClips)));
  ui::AudioManager::PlayClip(FeedClips[pick], false, 1.0f, 0.0f);
}

// Runs from a balloon click, possibly long after Initialize, so both the habitat and the popup
// manager are checked again.
void HabitatObjectsBuildingModuleView::OpenItemsTab() {
  habitats::HabitatBuilding* habitat = Habitat();
  app::PopupManager* popups = _popupManager.get();
  if (habitat == nullptr || popups == nullptr) return;
  popups->RequestSinglePopup(std::make_shared<buildings::BuildingPopupRequest>(
      *habitat, habitat->Lifetime(), habitat->HabitatProperties(), false, buildings::BuildingInfoTab::Items));
}

// Delivers one object per click. With two ready, the first in list order goes and the second waits
// for another click. The icons are not touched here; the object's state change event refreshes
// them.
void HabitatObjectsBuildingModuleView::DeliverFirstReadyObject() {
  habitats::HabitatBuilding* habitat = Habitat();
  if (habitat == nullptr) return;
  for (HabitatBaseObject* object : habitat->HabitatObjectsModule().AllHabitatObjects()) {
    if (object->CurrentState() == ObjectState::ReadyForDelivery) {
      object->Deliver();
      return;
    }
  }
}

// Lists the pictures of what has arrived, in the order of the element views. Animals count when
// their slot is Unlocked, objects when Unlocked() holds; views without a renderer or model are
// left out.
std::vector<BuildingImageChildDefinition> HabitatObjectsBuildingModuleView::GetUnlockedHabitatObjectDefinitions(
    const habitats::HabitatBuilding& habitat, const app::HabitatBuildingProperties&) const {
  std::vector<BuildingImageChildDefinition> out;
  for (const auto& ref : _elementViews) {
    const HabitatElementBaseView* view = ref.get();
    const GridObjectRenderer* renderer = view != nullptr ? view->Renderer() : nullptr;
    if (renderer == nullptr) continue;
    const std::string& key = view->LinkedObjectBaseKey();
    if (dynamic_cast<const HabitatAnimalObjectView*>(view) != nullptr) {
      const HabitatAnimalSlot* slot = habitat.TryGetHabitatAnimal(key);
      if (slot != nullptr && slot->CurrentState() == SlotState::Unlocked) out.emplace_back(*renderer);
      continue;
    }
    const HabitatBaseObject* object = habitat.TryGetHabitatObject(std::string_view(key));
    if (object == nullptr || !object->Unlocked()) continue;
    // A tray's picture depends on the tray's own state, so it carries a sprite chosen for it. If
    // the model is not a tray object, nothing is added.
    if (const auto* trayView = dynamic_cast<const HabitatFoodTrayObjectView*>(view)) {
      if (const auto* tray = dynamic_cast<const habitats::HabitatFoodTrayObject*>(object)) {
        out.emplace_back(*renderer, HabitatFoodTrayObjectView::GetFoodTraySprite(*trayView, *tray));
      }
      continue;
    }
    out.emplace_back(*renderer);
  }
  return out;
}

// Works from the record alone, with no habitat. If fullyUnlocked is false and the record lists A
// as unlocked by default and B not, only the view with key A is added; if it is true, every view
// with a renderer is.
std::vector<BuildingImageChildDefinition> HabitatObjectsBuildingModuleView::GetAllHabitatObjectDefinitions(
    const app::HabitatBuildingProperties& record, bool fullyUnlocked) const {
  std::vector<BuildingImageChildDefinition> out;
  for (const auto& ref : _elementViews) {
    const HabitatElementBaseView* view = ref.get();
    const GridObjectRenderer* renderer = view != nullptr ? view->Renderer() : nullptr;
    if (renderer == nullptr) continue;
    bool counted = fullyUnlocked;
    for (const auto& entry : record.ObjectPropertiesList()) {
      counted = counted || (entry.UnlockedByDefault() && entry.ObjectKey() == view->LinkedObjectBaseKey());
    }
    if (counted) out.emplace_back(*renderer);
  }
  return out;
}

// Compares addresses, so an equal but separate renderer does not match.
bool HabitatObjectsBuildingModuleView::IsHabitatObjectRenderer(const GridObjectRenderer& renderer) const {
  for (const auto& ref : _elementViews) {
    if (const HabitatElementBaseView* view = ref.get(); view != nullptr && view->Renderer() == &renderer) return true;
  }
  return false;
}

host::RectTransform* HabitatObjectsBuildingModuleView::HabitatItemReadyIconMaskTransform() const {
  const Overlay* icon = _objectReadyIcon.get();
  return icon != nullptr ? icon->MaskTransform() : nullptr;
}

// The handlers capture a bare this, so each new subscription member must be released here too, or
// it could call into a destroyed view.
void HabitatObjectsBuildingModuleView::Unsubscribe() {
  _objectSubscriptions.clear();
  _slotSubscriptions.clear();
  _tilesHiddenSubscription.Reset();
  _constructionSubscription.Reset();
  _unlockStateSubscription.Reset();
  _feedingSubscription.Reset();
  _balanceSubscription.Reset();
  _modeSubscription.Reset();
  _levelIconSubscription.Reset();
}

// Subscriptions go first so that no event can build the bar again after it is destroyed. The bar
// is its own game object and is destroyed explicitly.
void HabitatObjectsBuildingModuleView::OnDestroy() {
  Unsubscribe();
  if (Overlay* bar = _progressOverlay.get()) host::DestroyNow(bar->gameObject());
  _progressOverlay = nullptr;
  _habitat = nullptr;
  _gameState.reset();
}

}  // namespace fernwake::views
