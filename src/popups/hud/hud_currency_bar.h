#pragma once
// The cash or gold bar of the HUD, also embedded in popups (the generic popup's gold bar). It counts
// its number with a short tween: a loss at once, a gain when its flyers land (or at once when the
// gain has none). Once the tweens are over and no flyer counts, and whenever it is enabled again
// with none, it shows the real balance, which corrects any drift. Over it, the sale banner shows
// while the shop runs a sale of its currency; its plus button opens the currency shop.

#include <memory>
#include <optional>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/decimal.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "popups/hud/hud_currency_tween_helper.h"
#include "ui/buttons/vrn_button.h"
#include "ui/flying/interface_ref.h"
#include "ui/ports/shop.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/sale_banner_view.h"
#include "ui/tweening/tweener.h"

namespace fernwake::popups {

class HUDCurrencyBar : public HUDCurrencyTweenHelper {
 public:
  using decimal = foundation::decimal;

  explicit HUDCurrencyBar(ui::tweening::TweenHelperSettings settings = {})
      : HUDCurrencyTweenHelper(std::move(settings)) {}

  // Authored.
  host::Ref<ui::tweening::Tweener> _iconTweener;
  foundation::CurrencyType _currencyType = foundation::CurrencyType::Cash;
  host::Ref<ui::VRNText> _currencyLabel;
  host::Ref<host::GameObject> _salesBannerRoot;
  host::Ref<ui::timers::SaleBannerView> _saleBannerView;
  // Optional: clicks reach OnPlusButtonClicked.
  host::Ref<ui::buttons::VRNButton> _plusButton;

  // Once, by the owner. Each may be none: without a game state the bar shows nothing and skips
  // its resynchronisations, without a shop no sale banner shows, without a queue the plus button
  // does nothing. The game state and the shop must live as long as the queue (they go with the
  // game), or outlive the bar when no queue is given.
  void Initialize(app::PopupManager* popupManager, economy::GameState* gameState, ui::ShopManager* shopManager);

  // The currency shop on the bar's currency (cash and gold), the work-in-progress notice for any
  // other, in the active sequence.
  void OnPlusButtonClicked();

  // The number shown, and the one it counts towards.
  const decimal& ShownValue() const { return _currentValue; }
  const decimal& EndValue() const { return _endValue; }

  void FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency, const app::Currency& currency,
                                     bool animateHudElement) override;

 protected:
  void UpdateValue(const decimal& value) override;
  void FinishedTweening() override;
  void OnFlyersLost() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnBalanceChanged(const app::Currencies& oldBalance, const app::Currencies& newBalance,
                        const economy::OptionalFlyingData& flyingData);
  void UpdateSaleBanner();
  decimal Balance() const;
  // The real balance, when no flyer counts.
  void ResynchroniseWhenIdle();
  economy::GameState* GameState() const;
  ui::ShopManager* Shop() const;
  app::PopupManager* Manager() const;

  app::PopupManager* _popupManager = nullptr;
  economy::GameState* _gameState = nullptr;
  ui::ShopManager* _shopManager = nullptr;
  // The game's lifetime, when a queue gave it: the game state and the shop go with it.
  std::optional<std::weak_ptr<const void>> _gameLifetime;
  decimal _currentValue;
  decimal _endValue;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
  host::EventSubscription<> _shopEventStateChanged;
  host::EventSubscription<> _plusClicked;
};

}  // namespace fernwake::popups
