#pragma once
// One button of the needs bar (food in feed mode, Water in water mode): the player's balance of its
// currency, locked below the player level that unlocks its first building, and the source of the
// drags that carry the currency onto the island. A locked button takes no pointer at all; the
// popup's floating copy of a dragged button is a NeedButton shown through SetDraggingData.

#include <cstdint>
#include <optional>

#include "app/currency/currency.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/input/event_handlers.h"
#include "host/render/sprite.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "ui/ports/content.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {

class NeedButton : public host::Behaviour,
                   public host::IBeginDragHandler,
                   public host::IDragHandler,
                   public host::IEndDragHandler,
                   public host::IPointerClickHandler {
 public:
  // Authored.
  foundation::CurrencyType _currencyType = foundation::CurrencyType::Unknown;
  host::Ref<host::Image> _iconImage;
  host::Ref<host::GameObject> _amountContainer;
  host::Ref<ui::VRNText> _amountText;
  host::Ref<host::Image> _amountBackgroundImage;
  std::shared_ptr<host::Sprite> _enabledBackgroundSprite;
  std::shared_ptr<host::Sprite> _disabledBackgroundSprite;
  host::Ref<host::GameObject> _levelLockStar;
  host::Ref<ui::VRNText> _levelLockText;
  ui::TextStyleType _enabledAmountTextStyle = ui::TextStyleType::None;
  ui::TextStyleType _disabledAmountTextStyle = ui::TextStyleType::None;
  host::Ref<host::Image> _raycastTarget;
  host::Ref<host::RectTransform> _maskTransform;

  foundation::CurrencyType CurrencyType() const { return _currencyType; }
  int32_t UnlockLevel() const { return _unlockLevel; }
  int64_t Amount() const { return _amount; }
  bool IsUnlocked() const;
  host::RectTransform* MaskTransform() const { return _maskTransform.get(); }

  // Shows the balance of the button's currency and follows it. The game state must outlive the
  // binding (Release, or the button's end).
  void Initialize(economy::GameState& gameState, int32_t unlockLevel);
  void Release();
  // The floating copy: that currency and amount with that text, unlocked whatever the level.
  void SetDraggingData(foundation::CurrencyType currencyType, int64_t amount, foundation::LocalizedString text);
  void UpdateAmount();
  void UpdateVisuals();

  // ---- pointer
  void OnBeginDrag(host::PointerData& data) override;
  void OnDrag(host::PointerData& data) override;
  void OnEndDrag(host::PointerData& data) override;
  void OnPointerClick(host::PointerData& data) override;

  // (button, pointer, isDragging): true on begin drag, false on end drag.
  host::Event<NeedButton&, host::PointerData&, bool> DraggingChangedEvent;
  host::Event<NeedButton&, host::PointerData&> DragEvent;
  host::Event<NeedButton&, host::PointerData&> TapEvent;

 protected:
  void OnDestroy() override;

 private:
  void OnBalanceChanged(const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&);

  economy::GameState* _gameState = nullptr;
  int32_t _unlockLevel = 0;
  bool _forcedUnlocked = false;
  std::optional<foundation::LocalizedString> _textOverride;
  int64_t _amount = 0;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
};

}  // namespace fernwake::views
