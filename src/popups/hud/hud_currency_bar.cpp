/*
 * Keeps two numbers, the one on the label and the target it is heading for. Spending lowers the
 * target through the balance event, a landing raises it, and a resynchronisation overwrites both
 * with the stored balance. UpdateValue writes the label together with _currentValue, so the next
 * tween starts from what is on screen. The game state, shop and popup manager are raw pointers,
 * read through accessors that turn null once the shared lifetime has expired.
 */
#include "popups/hud/hud_currency_bar.h"

#include "app/popups/currency_iap_shop_popup_request.h"
#include "app/popups/generic_popup_request.h"
#include "foundation/text/localization.h"

namespace fernwake::popups {

using foundation::CurrencyType;
using foundation::Localization;

void HUDCurrencyBar::Initialize(app::PopupManager* popupManager, economy::GameState* gameState,
                                ui::ShopManager* shopManager) {
  _popupManager = popupManager;
  _gameState = gameState;
  _shopManager = shopManager;
  // Cleared first, so that a call without a manager does not keep the lifetime of an earlier one.
  _gameLifetime.reset();
  if (popupManager != nullptr) _gameLifetime = popupManager->Lifetime();
  HUDCurrencyTweenHelper::Initialize(_iconTweener.get());

  using BalanceSubscription = decltype(_balanceChanged);
  _balanceChanged.Reset();
  _shopEventStateChanged.Reset();
  if (gameState != nullptr) {
    const BalanceSubscription::Handler handler{this, &HUDCurrencyBar::OnBalanceChanged};
    _balanceChanged = _gameLifetime ? BalanceSubscription::WhileAlive(*_gameLifetime, gameState->BalanceChangedEvent, handler)
                                    : BalanceSubscription(gameState->BalanceChangedEvent, handler);
    // Shown number and target start equal, so the bar opens on the balance without counting up to
    // it.
    _endValue = Balance();
    UpdateValue(_endValue);
  }
  if (shopManager != nullptr) {
    const host::Event<>::Handler handler{this, &HUDCurrencyBar::UpdateSaleBanner};
    _shopEventStateChanged = _gameLifetime
                                 ? host::EventSubscription<>::WhileAlive(*_gameLifetime, shopManager->EventStateChangedEvent, handler)
                                 : host::EventSubscription<>(shopManager->EventStateChangedEvent, handler);
  }
  UpdateSaleBanner();
  // Unlike the two subscriptions above, this one is kept when already active, so one click is
  // handled once even after a repeated call.
  if (ui::buttons::VRNButton* plus = _plusButton.get(); plus != nullptr && !_plusClicked.Active()) {
    _plusClicked = host::EventSubscription<>::WhileAlive(*plus, plus->onClick, {this, &HUDCurrencyBar::OnPlusButtonClicked});
  }
}

economy::GameState* HUDCurrencyBar::GameState() const {
  // An unset lifetime differs from an expired one: without a lifetime there is nothing to check,
  // and the raw pointer is handed out as it is.
  if (_gameLifetime && _gameLifetime->expired()) return nullptr;
  return _gameState;
}

ui::ShopManager* HUDCurrencyBar::Shop() const {
  if (_gameLifetime && _gameLifetime->expired()) return nullptr;
  return _shopManager;
}

app::PopupManager* HUDCurrencyBar::Manager() const {
  if (_gameLifetime && _gameLifetime->expired()) return nullptr;
  return _popupManager;
}

foundation::decimal HUDCurrencyBar::Balance() const {
  economy::GameState* gameState = GameState();
  return gameState != nullptr ? decimal(static_cast<long long>(gameState->Balance().GetValue(_currencyType))) : decimal();
}

void HUDCurrencyBar::UpdateValue(const decimal& value) {
  // The fraction is kept here and cut only for the label: at 12.7 the text reads 12, while the
  // next tween starts from 12.7.
  _currentValue = value;
  if (ui::VRNText* label = _currencyLabel.get()) label->SetLocalizedString(Localization::Integer(decimal::Truncate(value)));
}

void HUDCurrencyBar::OnBalanceChanged(const app::Currencies& oldBalance, const app::Currencies& newBalance,
                                      const economy::OptionalFlyingData&) {
  const int64_t delta = newBalance.GetValue(_currencyType) - oldBalance.GetValue(_currencyType);
  // Gains arrive as flyers, or as a finish without one.
  if (delta >= 0) return;
  // The loss is added to the target instead of copying the balance, which may include gains still
  // in the air. With 100 shown and 50 flying, the balance is 150; spending 30 makes it 120 and the
  // target 70, and the landing then brings the target to 120.
  _endValue = _endValue + decimal(static_cast<long long>(delta));
  TweenTo(_currentValue, _endValue);
}

void HUDCurrencyBar::FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency, const app::Currency& currency,
                                                   bool animateHudElement) {
  _endValue = _endValue + decimal(static_cast<long long>(currency.Value()));
  if (animateHudElement) {
    TweenTo(_currentValue, _endValue);
  } else {
    UpdateValue(_endValue);
  }
  // Last, because the base may find lost flyers and end in OnFlyersLost, which copies the balance
  // into _endValue; adding the currency after that could count it twice.
  HUDCurrencyTweenHelper::FlyingCurrencyFinishedPlaying(flyingCurrency, currency, animateHudElement);
}

void HUDCurrencyBar::ResynchroniseWhenIdle() {
  // While a flyer counts, the balance may already hold what it carries, and its landing would add
  // that again.
  if (GameState() == nullptr || FlyingCurrencyIsPlaying()) return;
  _endValue = Balance();
  UpdateValue(_endValue);
}

void HUDCurrencyBar::FinishedTweening() {
  HUDCurrencyTweenHelper::FinishedTweening();
  ForgetLostFlyers();
  // If the line above ended the count, OnFlyersLost has already done this; repeating it just
  // copies the balance again.
  ResynchroniseWhenIdle();
}

void HUDCurrencyBar::OnFlyersLost() {
  // Stopped before the copy, so that no running tween carries the label on towards the old target.
  StopTweening();
  ResynchroniseWhenIdle();
}

void HUDCurrencyBar::OnEnable() {
  HUDCurrencyTweenHelper::OnEnable();
  ForgetLostFlyers();
  // The tween is stopped only when a resynchronisation is sure to follow; otherwise the label
  // could be left half-way.
  if (GameState() != nullptr && !FlyingCurrencyIsPlaying()) {
    StopTweening();
    ResynchroniseWhenIdle();
  }
  if (Shop() != nullptr) UpdateSaleBanner();
}

void HUDCurrencyBar::UpdateSaleBanner() {
  foundation::IRoutineAction* process = nullptr;
  ui::ShopManager* shop = Shop();
  // Both the result and the pointer are tested, since the banner is initialised with the process.
  const bool onSale = shop != nullptr && shop->TryGetAnyActiveSaleEventProcess(_currencyType, process) && process != nullptr;
  if (onSale) {
    if (ui::timers::SaleBannerView* banner = _saleBannerView.get()) banner->Initialize(process);
  }
  if (host::GameObject* root = _salesBannerRoot.get()) root->SetActive(onSale);
}

void HUDCurrencyBar::OnPlusButtonClicked() {
  app::PopupManager* manager = Manager();
  if (manager == nullptr) return;
  if (_currencyType == CurrencyType::Cash || _currencyType == CurrencyType::Gold) {
    manager->RequestInActiveSequence(std::make_shared<app::CurrencyIAPShopPopupRequest>(_currencyType));
  } else {
    manager->RequestInActiveSequence(app::GenericPopupRequest::CreateWIPRequest());
  }
}

void HUDCurrencyBar::OnDestroy() {
  _balanceChanged.Reset();
  _shopEventStateChanged.Reset();
  _plusClicked.Reset();
  _gameState = nullptr;
  _shopManager = nullptr;
  HUDCurrencyTweenHelper::OnDestroy();
}

}  // namespace fernwake::popups
