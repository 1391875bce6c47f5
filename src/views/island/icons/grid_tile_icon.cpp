/*
 * Shows and hides one icon at a time above an island object and picks which one it is. Icons sit
 * in slots; adding or removing one runs a walk over the slots that hides the losers and records
 * the winner as the current icon. Changes of interaction, tiles-hidden state or gameplay mode
 * don't choose again: they only hide or show that current icon. An icon's hide runs its tweener
 * backwards and switches the object off when the tweener reports its end, so showing and hiding
 * share the tweener and the showing flag.
 */
#include "views/island/icons/grid_tile_icon.h"

#include <string>

#include "foundation/text/enum_extensions.h"
#include "host/core/game_object.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

using island::GamePlayMode;
using ui::tweening::Tweener;

// ---- GridTileIcon ------------------------------------------------------------------------------

void GridTileIcon::TryStopTweener() {
  // Drops the pending end-of-hide handler before the tweener is stopped or reused. Left
  // subscribed, it would switch the object off at the end of a later play, such as the next show.
  if (Tweener* tweener = OverlayTweener(); tweener != nullptr && _hideHandler.MayBeOn(*tweener)) {
    tweener->FinishedPlaying.Unsubscribe({this, &GridTileIcon::OnHideFinished});
    _hideHandler.Removed(*tweener);
  }
  Overlay::TryStopTweener();
}

void GridTileIcon::Show() {
  if (_isShowing) return;
  Overlay::Show();
  _isShowing = true;
}

void GridTileIcon::Hide() {
  if (!_isShowing) return;
  TryStopTweener();
  // Cleared when the hide starts, not when it ends, so a Show during the animation is accepted and
  // a second Hide does nothing.
  _isShowing = false;
  Tweener* tweener = OverlayTweener();
  if (tweener == nullptr) {
    OnIconHidden();
    return;
  }
  // Subscribed before the play starts, so an end reported from within PlayReverse is still caught.
  tweener->FinishedPlaying.Subscribe({this, &GridTileIcon::OnHideFinished});
  _hideHandler.Added(*tweener);
  tweener->PlayReverse();
}

void GridTileIcon::HideInstant() {
  // An icon already playing its hide also returns here, and its animation runs to the end.
  if (!_isShowing) return;
  _isShowing = false;
  OnIconHidden();
}

void GridTileIcon::OnHideFinished(Tweener& tweener) {
  tweener.FinishedPlaying.Unsubscribe({this, &GridTileIcon::OnHideFinished});
  _hideHandler.Removed(tweener);
  OnIconHidden();
}

void GridTileIcon::OnIconHidden() { gameObject().SetActive(false); }

void ButtonGridTileIcon::OnClicked() {
  // Calling an empty std::function throws, so a tap before an action is set is ignored.
  if (_onClicked) _onClicked();
}

// ---- GridTileIconManager -----------------------------------------------------------------------

namespace {
constexpr const char* kPrefix = "[GridTileIconManager] ";
}  // namespace

void GridTileIconManager::Initialize(OverlayManager& overlayManager, island::IGameplayModeManager* gameplayModeManager) {
  _overlayManager = &overlayManager;
  _interactionSubscription = host::EventSubscription<bool>::WhileAlive(
      overlayManager, overlayManager.InteractionEnabledChangedEvent,
      {this, &GridTileIconManager::OnInteractionEnabledChanged});
  _tilesHiddenSubscription = {IsometricGridView::TilesHiddenChangedEvent, {this, &GridTileIconManager::OnTilesHiddenChanged}};
  // Both are cleared first, so initializing again without a mode manager leaves nothing of the
  // earlier one and CurrentMode falls back to Normal.
  _modeSubscription.Reset();
  _gameplayModeManager = {};
  if (gameplayModeManager != nullptr) {
    _gameplayModeManager = host::LifetimePtr<island::IGameplayModeManager>(*gameplayModeManager);
    _modeSubscription = host::EventSubscription<GamePlayMode>::WhileAlive(
        gameplayModeManager->Lifetime(), gameplayModeManager->ActiveModeChangedEvent,
        {this, &GridTileIconManager::OnActiveModeChanged});
  }
}

void GridTileIconManager::OnDestroy() {
  _interactionSubscription.Reset();
  _tilesHiddenSubscription.Reset();
  _modeSubscription.Reset();
}

int GridTileIconManager::FindSlot(GridTileIconType type) const {
  for (size_t i = 0; i < _slots.size(); ++i) {
    if (_slots[i] && _slots[i]->type == type) return static_cast<int>(i);
  }
  return -1;
}

int GridTileIconManager::FindSlot(const GridTileIcon* icon) const {
  // Without this, a null argument would match a slot whose icon reference has become null.
  if (icon == nullptr) return -1;
  for (size_t i = 0; i < _slots.size(); ++i) {
    if (_slots[i] && _slots[i]->icon.get() == icon) return static_cast<int>(i);
  }
  return -1;
}

bool GridTileIconManager::WinsRefresh(size_t slot, int priority) const {
  // The refresh keeps the first icon of the highest priority it meets in slot order.
  for (size_t i = 0; i < _slots.size(); ++i) {
    if (i == slot || !_slots[i]) continue;
    const GridTileIcon* other = _slots[i]->icon.get();
    if (other == nullptr) continue;
    // Follows the tie rule of RefreshCurrentIcon: an earlier slot wins with an equal priority, a
    // later one needs a higher one. For priority 5 in slot 1, a 5 in slot 0 makes this false,
    // while a 5 in slot 2 does not.
    if (i < slot ? other->Priority() >= priority : other->Priority() > priority) return false;
  }
  return true;
}

GridTileIcon* GridTileIconManager::GetIcon(GridTileIconType type) const {
  const int slot = FindSlot(type);
  return slot >= 0 ? _slots[static_cast<size_t>(slot)]->icon.get() : nullptr;
}

GridTileIcon* GridTileIconManager::CreateIcon(GridTileIconType type, GamePlayMode mask, const std::type_info& wanted,
                                              const std::function<bool(GridTileIcon&)>& isWanted) {
  OverlayManager* overlayManager = _overlayManager.get();
  if (overlayManager == nullptr) {
    host::EngineLog::Error(std::string(kPrefix) + "SetIcon(" + foundation::EnumExtensions::EnumName(type) +
                           ") before Initialize");
    return nullptr;
  }
  OverlayTemplatePtr iconTemplate = GridTileIconAssetCollection::GetAsset(type);
  if (!iconTemplate) return nullptr;
  host::GameObject* instance = nullptr;
  {
    Overlay* overlay = overlayManager->CreateOverlay(gameObject(), *iconTemplate);
    instance = overlay != nullptr ? &overlay->gameObject() : nullptr;
  }
  GridTileIcon* icon = instance != nullptr ? instance->Get<GridTileIcon>() : nullptr;
  if (icon == nullptr || !isWanted(*icon)) {
    // A template of the wrong class is a data error: nothing of it stays and the setter gets none.
    host::EngineLog::Error(std::string(kPrefix) + "The template of the icon type " +
                           foundation::EnumExtensions::EnumName(type) + " is not a " + foundation::GetFriendlyName(wanted));
    if (instance != nullptr) host::DestroyNow(*instance);
    return nullptr;
  }
  // Set before CanShowIcon below, which tests this mask against the current mode.
  icon->SetGameplayMask(mask);
  // The slot is only picked here and filled after the icon's starting state is settled. With three
  // slots and slot 1 free this gives 1; with none free it gives 3, the index emplace_back will
  // create.
  const size_t at = _freeSlots.empty() ? _slots.size() : static_cast<size_t>(_freeSlots.back());
  // Most icons are set one per building as a park binds, and the refresh below shows them at
  // once: those stay active as made. The rest are switched off now, as before.
  if (WinsRefresh(at, icon->Priority()) && CanShowIcon(icon)) {
    icon->HideForShow();
  } else {
    icon->HideInstant();
  }
  Slot slot{type, host::Ref<GridTileIcon>(icon)};
  if (!_freeSlots.empty()) {
    _freeSlots.pop_back();
    _slots[at] = std::move(slot);
  } else {
    _slots.emplace_back(std::move(slot));
  }
  RefreshCurrentIcon();
  return icon;
}

void GridTileIconManager::RemoveIcon(GridTileIconType type) {
  const int slot = FindSlot(type);
  if (slot < 0) return;
  // A copy of the reference, since resetting the slot destroys the one it holds. The slot is
  // emptied before the refresh so the removed icon can't be chosen again.
  host::Ref<GridTileIcon> icon = _slots[static_cast<size_t>(slot)]->icon;
  _slots[static_cast<size_t>(slot)].reset();
  _freeSlots.push_back(slot);
  if (GridTileIcon* i = icon.get()) i->Remove();
  RefreshCurrentIcon();
}

GamePlayMode GridTileIconManager::CurrentMode() const {
  island::IGameplayModeManager* manager = _gameplayModeManager.get();
  return manager != nullptr ? manager->ActiveMode() : GamePlayMode::Normal;
}

bool GridTileIconManager::CanShowIcon(const GridTileIcon* icon) const {
  if (icon == nullptr) return false;
  if (OverlayManager* overlays = _overlayManager.get(); overlays != nullptr && overlays->InteractionDisabled()) return false;
  if (IsometricGridView::TilesHidden() && !icon->ShowWhileTilesHidden()) return false;
  return island::MaskContainsMode(icon->GameplayModeMask(), CurrentMode());
}

void GridTileIconManager::HideLosing(GridTileIcon& icon) {
  // An icon that is allowed on screen leaves with its animation; one that is blocked goes at once.
  if (CanShowIcon(&icon)) {
    icon.Hide();
  } else {
    icon.HideInstant();
  }
}

void GridTileIconManager::RefreshCurrentIcon() {
  GridTileIcon* best = nullptr;
  for (const auto& slot : _slots) {
    if (!slot) continue;
    GridTileIcon* icon = slot->icon.get();
    if (icon == nullptr) continue;
    // Priority alone decides here. With 1, 3, 3 in slots 0 to 2, slot 1 displaces slot 0 and slot
    // 2 loses the tie. Whether the winner may be seen is tested only in ShowIcon, so a blocked
    // winner still keeps lower icons hidden.
    if (best != nullptr && best->Priority() >= icon->Priority()) {
      HideLosing(*icon);
      continue;
    }
    if (best != nullptr) HideLosing(*best);
    best = icon;
  }
  _currentIcon = best;
  ShowIcon();
}

void GridTileIconManager::ShowIcon() {
  GridTileIcon* current = _currentIcon.get();
  // The slot test keeps an icon that has left its slot from being shown while it is still recorded
  // as current.
  if (current != nullptr && FindSlot(current) >= 0 && CanShowIcon(current)) current->Show();
}

void GridTileIconManager::HideIcon() {
  // The current icon stays recorded, so a later ShowIcon can bring the same one back.
  if (GridTileIcon* current = _currentIcon.get()) current->Hide();
}

void GridTileIconManager::OnInteractionEnabledChanged(bool interactionEnabled) {
  if (interactionEnabled) {
    ShowIcon();
  } else {
    HideIcon();
  }
}

void GridTileIconManager::OnTilesHiddenChanged(bool hidden) {
  GridTileIcon* current = _currentIcon.get();
  if (hidden && current != nullptr && !current->ShowWhileTilesHidden()) {
    HideIcon();
  } else {
    ShowIcon();
  }
}

void GridTileIconManager::OnActiveModeChanged(GamePlayMode mode) {
  // The visitor-quest balloon (the icon set under VisitorQuestAvailable) stays as it is between the
  // Normal and the visitor-quest modes.
  if (mode == GamePlayMode::Normal || mode == GamePlayMode::VisitorQuestMode) {
    const int slot = FindSlot(_currentIcon.get());
    if (slot >= 0 && _slots[static_cast<size_t>(slot)]->type == GridTileIconType::VisitorQuestAvailable) return;
  }
  // The hide clears the showing flag, so the show that follows takes effect if the icon's mask has
  // the new mode; otherwise the icon stays hidden.
  HideIcon();
  ShowIcon();
}

}  // namespace fernwake::views
