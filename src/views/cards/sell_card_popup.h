#pragma once
// Turns surplus copies of one card into the card's sell-value currency: the player picks an amount
// between 0 and the copies held with a minus and a plus button (both repeat while held), sees what
// it yields and confirms. The popup stays open after a sale, at amount 0.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/popups/cards_popup_requests.h"
#include "cards/card.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "popups/card_frame_view.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/text/vrn_text.h"
#include "views/hud/popup_currency_bars.h"
#include "views/island/road_builder_view.h"

namespace fernwake::views {

class SellCardPopup final : public popups::Popup, public ui::ICurrencyAnimatorTargetFinder {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::SellCardPopup;
  static constexpr int32_t FinderPriority = 4;
  static constexpr const char* ScreenName = "sell_card";

  // Authored.
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<DynamicPopupCurrencyBarsCurrencyBarView> _currencyBar;
  host::Ref<popups::AnimalCardPreviewView> _cardPreview;
  host::Ref<popups::AnimalCardPreviewView> _sellPreview;
  host::Ref<ui::VRNText> _cardCountText;
  host::Ref<ui::VRNText> _cardNameText;
  host::Ref<ui::buttons::VRNButton> _minusButton;
  host::Ref<HoldAndLoopBehaviour> _minusBehaviour;
  host::Ref<ui::VRNText> _amountText;
  host::Ref<ui::buttons::VRNButton> _plusButton;
  host::Ref<HoldAndLoopBehaviour> _plusBehaviour;
  host::Ref<ui::VRNText> _sellCurrencyText;
  host::Ref<ui::CurrencyView> _sellValueView;
  host::Ref<ui::buttons::VRNButton> _confirmButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnConfirmClicked();
  void HandleMinusBehaviour();
  void HandlePlusBehaviour();

  int64_t AmountToSell() const { return _amountToSell; }

  int32_t Priority() const override { return FinderPriority; }
  bool IsActive() const override { return IsOpen(); }
  // The bar's target when the bar shows that currency.
  ui::CurrencyAnimationTarget* FindCurrencyAnimationTarget(const app::Currency& currency) override;

  static SellCardPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  // Also on every balance change while open: cards spent elsewhere lower the amount with them.
  void Redraw();
  int64_t Held() const;

  cards::Card* _card = nullptr;
  int64_t _amountToSell = 0;
  bool _initialized = false;
  host::LifetimeToken _lifetime;
  economy::GameState* _gameState = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
  host::EventSubscription<> _confirmClicked;
};

}  // namespace fernwake::views
