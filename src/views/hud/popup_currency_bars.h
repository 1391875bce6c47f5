#pragma once
// The currency bars that popups show inside themselves (a shop's cash and gold, the get-more
// popup's missing currency or card), the crane bar and the level view beside them, and the
// containers that group them. A popup initialises its bars once, shows them when it opens and
// hides them when it closes; a bar follows the balance only while shown.
//
// Flyers are counted by the HUD's own base: only flyers that started towards a bar count, never
// below 0, so a gain applied at once cannot make a bar resynchronise to a balance that still holds
// a flyer in the air.

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/decimal.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/core/game_object.h"
#include "host/ui/image.h"
#include "island/cranes/crane_manager.h"
#include "popups/card_frame_view.h"
#include "popups/hud/hud_currency_tween_helper.h"
#include "ui/buttons/vrn_button.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views {

// The punch of the icon and the shared flyer count; Show and Hide are the popup's life cycle.
class PopupCurrencyBarsTweenHelper : public popups::HUDCurrencyTweenHelper {
 public:
  using decimal = foundation::decimal;

  explicit PopupCurrencyBarsTweenHelper(ui::tweening::TweenHelperSettings settings = {})
      : HUDCurrencyTweenHelper(std::move(settings)) {}

  // Authored: the icon's punch.
  host::Ref<ui::tweening::Tweener> _tweener;

  virtual void Show() {}
  virtual void Hide() {}

 protected:
  void InitializeTarget() { popups::HUDCurrencyTweenHelper::Initialize(_tweener.get()); }
};

class BasePopupCurrencyBarsCurrencyBarView : public PopupCurrencyBarsTweenHelper {
 public:
  using PopupCurrencyBarsTweenHelper::PopupCurrencyBarsTweenHelper;

  // Authored.
  host::Ref<ui::VRNText> _amountText;
  // Optional: clicks reach OnPlusButtonClicked.
  host::Ref<ui::buttons::VRNButton> _plusButton;

  // Once, by the popup. Either may be none: the bar then shows 0 and its plus button does nothing.
  virtual void Initialize(app::PopupManager* popupManager, economy::GameState* gameState);
  virtual void UpdateCurrency(const std::string& currency);
  void Show() override;
  void Hide() override;
  // "Cash" and "Gold" open the currency shop, "Ticket" the get-more popup, any other currency the
  // work-in-progress notice, all in the active sequence.
  void OnPlusButtonClicked();

  const std::string& Currency() const { return _currency; }
  ui::CurrencyAnimationTarget* CurrencyAnimationTarget() const { return _animationTarget.get(); }
  const decimal& ShownValue() const { return _currentValue; }

  void FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency, const app::Currency& currency,
                                     bool animateHudElement) override;

 protected:
  void UpdateValue(const decimal& value) override;
  void FinishedTweening() override;
  void OnFlyersLost() override;
  void OnDestroy() override;
  economy::GameState* GameState() const;

 private:
  void OnBalanceChanged(const app::Currencies& oldBalance, const app::Currencies& newBalance,
                        const economy::OptionalFlyingData& flyingData);
  decimal Balance() const;
  void Resynchronise();

  app::PopupManager* _popupManager = nullptr;
  economy::GameState* _gameState = nullptr;
  std::optional<std::weak_ptr<const void>> _gameLifetime;
  decimal _currentValue;
  decimal _endValue;
  std::string _currency;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
  host::EventSubscription<> _plusClicked;
};

// A bar of one currency set in the scene.
class StaticPopupCurrencyBarsCurrencyBarView : public BasePopupCurrencyBarsCurrencyBarView {
 public:
  using BasePopupCurrencyBarsCurrencyBarView::BasePopupCurrencyBarsCurrencyBarView;

  // Authored: the currency name.
  std::string _currencyType;

  void Initialize(app::PopupManager* popupManager, economy::GameState* gameState) override;
};

// A bar whose icon follows the currency it is given, in the size set in the scene.
class DynamicPopupCurrencyBarView : public BasePopupCurrencyBarsCurrencyBarView {
 public:
  using BasePopupCurrencyBarsCurrencyBarView::BasePopupCurrencyBarsCurrencyBarView;

  // Authored.
  host::Ref<host::Image> _currencyIcon;
  ui::CurrencySpriteSize _currencySpriteSize = ui::CurrencySpriteSize::Smallest;

  void UpdateCurrency(const std::string& currency) override;
};

// A bar whose icon is the sprite of the currency in the size the caller gives.
class DynamicPopupCurrencyBarsCurrencyBarView : public BasePopupCurrencyBarsCurrencyBarView {
 public:
  using BasePopupCurrencyBarsCurrencyBarView::BasePopupCurrencyBarsCurrencyBarView;

  // Authored.
  host::Ref<host::Image> _currencyImage;

  using BasePopupCurrencyBarsCurrencyBarView::UpdateCurrency;
  void UpdateCurrency(const app::Currency& currency, ui::CurrencySpriteSize size);
};

// A card's balance with the card's small preview.
class CardPopupCurrencyBarsCurrencyBarView : public BasePopupCurrencyBarsCurrencyBarView {
 public:
  using BasePopupCurrencyBarsCurrencyBarView::BasePopupCurrencyBarsCurrencyBarView;

  // Authored.
  host::Ref<popups::AnimalCardPreviewView> _animalCardPreview;

  using BasePopupCurrencyBarsCurrencyBarView::UpdateCurrency;
  void UpdateCardCurrency(const std::string& cardCurrency, foundation::AnimalType animalType,
                          foundation::AnimalRarity animalRarity);
};

// Free and total cranes, "{0}/{1}"; free is never below 0.
class PopupCurrencyBarsCraneBarView : public PopupCurrencyBarsTweenHelper {
 public:
  using PopupCurrencyBarsTweenHelper::PopupCurrencyBarsTweenHelper;

  host::Ref<ui::VRNText> _amountText;

  // Once; none shows nothing.
  void Initialize(island::CraneManager* craneManager);
  void Show() override;
  void Hide() override;
  ui::CurrencyAnimationTarget* CurrencyAnimationTarget() const { return _animationTarget.get(); }

  void FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency, const app::Currency& currency,
                                     bool animateHudElement) override;

 protected:
  void UpdateValue(const decimal& value) override;
  void OnDestroy() override;

 private:
  island::CraneManager* Cranes() const;
  void OnJobCountChanged(int32_t, int32_t) { UpdateValue(_currentValue); }

  island::CraneManager* _craneManager = nullptr;
  std::weak_ptr<const void> _cranesLifetime;
  decimal _currentValue;
  host::EventSubscription<int32_t, int32_t> _jobCountChanged;
};

// The player's level and XP progress. After a landing that raises the level the fill stays full
// and the old number stays until the next Show.
class PopupCurrencyBarsLevelView : public PopupCurrencyBarsTweenHelper {
 public:
  using PopupCurrencyBarsTweenHelper::PopupCurrencyBarsTweenHelper;

  host::Ref<ui::VRNText> _levelText;
  host::Ref<host::Image> _fill;

  void Initialize(economy::GameState* gameState);
  void Show() override;
  ui::CurrencyAnimationTarget* CurrencyAnimationTarget() const { return _animationTarget.get(); }
  int32_t ShownLevel() const { return _currentLevel; }
  const decimal& ShownProgress() const { return _currentProgress; }

  void FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency, const app::Currency& currency,
                                     bool animateHudElement) override;

 protected:
  void UpdateValue(const decimal& value) override;

 private:
  economy::GameState* GameState() const;

  economy::GameState* _gameState = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  decimal _currentProgress;
  int32_t _currentLevel = 0;
};

// The fixed set: cash, gold, cranes and level.
class PopupCurrencyBarsView : public host::Behaviour {
 public:
  // Authored.
  std::vector<ui::SerializedCurrencyAnimationTarget> _currencyAnimationTargets;
  host::Ref<StaticPopupCurrencyBarsCurrencyBarView> _cashCurrencyBarView;
  host::Ref<StaticPopupCurrencyBarsCurrencyBarView> _goldCurrencyBarView;
  host::Ref<PopupCurrencyBarsCraneBarView> _craneCurrencyBarView;
  host::Ref<PopupCurrencyBarsLevelView> _levelView;

  const std::vector<ui::SerializedCurrencyAnimationTarget>& CurrencyAnimationTargets() const {
    return _currencyAnimationTargets;
  }
  virtual void Initialize(app::PopupManager* popupManager, economy::GameState* gameState,
                          island::CraneManager* craneManager);
  virtual void Show();
  virtual void Hide();
};

// A row of bars, of which a popup shows those of the currencies it needs.
class StaticPopupCurrencyBarsView : public host::Behaviour {
 public:
  // Authored, in display order.
  std::vector<host::Ref<StaticPopupCurrencyBarsCurrencyBarView>> _staticCurrencyBarViews;

  virtual void Initialize(app::PopupManager* popupManager, economy::GameState* gameState);
  virtual void Show();
  // Shows every bar, then keeps active the first bars (in order) whose currency is available, at
  // most the maximum of them.
  virtual void Show(const std::vector<std::string>& availableCurrencies, std::optional<int32_t> maximum);
  virtual void Hide();
  // The target of the first bar of that currency; none without one.
  ui::CurrencyAnimationTarget* GetAnimationTarget(const std::string& currency) const;
};

// The row plus one card bar.
class GetMorePopupCurrencyBarsView final : public StaticPopupCurrencyBarsView {
 public:
  host::Ref<CardPopupCurrencyBarsCurrencyBarView> _cardCurrencyBarView;

  void Initialize(app::PopupManager* popupManager, economy::GameState* gameState) override;
  using StaticPopupCurrencyBarsView::Show;
  void Show(const std::vector<std::string>& availableCurrencies, std::optional<int32_t> maximum) override;
  void ShowCardCurrency(const std::string& cardCurrency, foundation::AnimalType animalType,
                        foundation::AnimalRarity animalRarity);
  void Hide() override;
};

// While the get-more popup shows a content, its bars receive the flyers instead of the HUD's.
class GetMorePopupCurrencyAnimationTargetFinder final : public ui::CurrencyAnimatorTargetFinderBase {
 public:
  static constexpr int32_t FinderPriority = 5;

  // Authored.
  std::vector<ui::SerializedCurrencyAnimationTarget> _currencyAnimationTargets;

  int32_t Priority() const override { return FinderPriority; }
  // The first entry of the currency's type; none without one.
  ui::CurrencyAnimationTarget* FindCurrencyAnimationTarget(const app::Currency& currency) override;
};

// Stand-in scene parts: a bar with its icon, number, plus button, flyer target and punch, under
// `parent`. The card bar shows the card's preview in place of the icon.
StaticPopupCurrencyBarsCurrencyBarView& BuildStaticPopupCurrencyBar(const std::string& name, host::GameObject& parent,
                                                                    const std::string& currency, host::Vector2 position);
CardPopupCurrencyBarsCurrencyBarView& BuildCardPopupCurrencyBar(const std::string& name, host::GameObject& parent,
                                                                host::Vector2 position);
// A bar whose icon follows the currency the popup gives it.
DynamicPopupCurrencyBarsCurrencyBarView& BuildDynamicPopupCurrencyBar(const std::string& name, host::GameObject& parent,
                                                                      host::Vector2 position);

}  // namespace fernwake::views
