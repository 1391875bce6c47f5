/*
 * Keeps a currency button's amount and look in step with the game state and turns pointer input
 * into events. Initialize and each balance change run UpdateAmount and then UpdateVisuals, in that
 * order because the second reads what the first stored. The pointer handlers only check the lock
 * and raise an event; what a drag or tap means is up to the subscriber.
 */
#include "views/habitats/need_button.h"

#include <utility>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::views {

using foundation::Localization;

// Reads the level afresh on each call: with unlock level 5, level 4 is locked and 5 is open. After
// Release there is no game state, so a button that is not forced open counts as locked.
bool NeedButton::IsUnlocked() const {
  if (_forcedUnlocked) return true;
  return _gameState != nullptr && _gameState->Level() >= _unlockLevel;
}

void NeedButton::Initialize(economy::GameState& gameState, int32_t unlockLevel) {
  _gameState = &gameState;
  _unlockLevel = unlockLevel;
  UpdateAmount();
  UpdateVisuals();
  _balanceChanged = host::EventSubscription<const app::Currencies&, const app::Currencies&,
                                            const economy::OptionalFlyingData&>::WhileAlive(*this,
                                                                                           gameState.BalanceChangedEvent,
                                                                                           {this, &NeedButton::OnBalanceChanged});
}

void NeedButton::Release() {
  _balanceChanged.Reset();
  _gameState = nullptr;
}

void NeedButton::SetDraggingData(foundation::CurrencyType currencyType, int64_t amount,
                                 foundation::LocalizedString text) {
  _currencyType = currencyType;
  _amount = amount;
  _textOverride = std::move(text);
  // Nothing in this class sets it back, so a button once used as a floating copy stays unlocked.
  _forcedUnlocked = true;
  UpdateVisuals();
}

void NeedButton::UpdateAmount() {
  // Without a game state the last amount stays, which lets a floating copy keep the one it was
  // given.
  if (_gameState == nullptr) return;
  _amount = _gameState->Balance().GetValue(foundation::EnumExtensions::EnumName(_currencyType));
}

void NeedButton::UpdateVisuals() {
  const bool unlocked = IsUnlocked();
  if (_levelLockStar) _levelLockStar->SetActive(!unlocked);
  if (_levelLockText) _levelLockText->SetLocalizedString(Localization::Integer(_unlockLevel));
  if (_amountContainer) _amountContainer->SetActive(unlocked);
  if (_iconImage) {
    // An unknown currency leaves the icon's sprite as it is; the material is still set.
    if (_currencyType != foundation::CurrencyType::Unknown) {
      _iconImage->SetSprite(ui::CurrencySpriteAssetCollection::GetCurrencySprite(_currencyType, ui::CurrencySpriteSize::Large));
    }
    _iconImage->SetMaterial(ui::MaterialAssetCollection::GetAsset(unlocked ? ui::MaterialType::UITransparent
                                                                           : ui::MaterialType::UITransparentGreyscale));
  }
  // Separate from the lock: an unlocked button with amount 0 gets the disabled style and
  // background but still takes drags and taps.
  const bool enough = _amount >= 1;
  if (_amountText) {
    _amountText->SetLocalizedString(_textOverride ? *_textOverride : Localization::Integer(_amount));
    const ui::TextStyleType style = enough ? _enabledAmountTextStyle : _disabledAmountTextStyle;
    // None means no style was chosen, so the label keeps its own.
    if (style != ui::TextStyleType::None) _amountText->ApplyStyle(style);
  }
  if (_amountBackgroundImage) _amountBackgroundImage->SetSprite(enough ? _enabledBackgroundSprite : _disabledBackgroundSprite);
  if (_raycastTarget) _raycastTarget->raycastTarget = unlocked;
}

void NeedButton::OnBalanceChanged(const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) {
  UpdateAmount();
  UpdateVisuals();
}

// A locked button has its raycast target off, so the pointer module never reaches it; the checks
// keep a button without one (or a scripted event) from dragging while locked.
void NeedButton::OnBeginDrag(host::PointerData& data) {
  if (!IsUnlocked()) return;
  DraggingChangedEvent.Raise(*this, data, true);
}

void NeedButton::OnDrag(host::PointerData& data) {
  if (!IsUnlocked()) return;
  DragEvent.Raise(*this, data);
}

void NeedButton::OnEndDrag(host::PointerData& data) {
  if (!IsUnlocked()) return;
  DraggingChangedEvent.Raise(*this, data, false);
}

void NeedButton::OnPointerClick(host::PointerData& data) {
  if (!IsUnlocked()) return;
  TapEvent.Raise(*this, data);
}

void NeedButton::OnDestroy() {
  // Ends the balance subscription before the base teardown, so no balance change reaches a dying
  // button.
  Release();
  host::Behaviour::OnDestroy();
}

}  // namespace fernwake::views
