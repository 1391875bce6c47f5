#pragma once
// The popup that opens when a cash or gold price is short: how much is missing, and up to three
// offers of that currency that cover the gap, each in a frame with its picture, amount, price and
// value badge. Buying one pays the waiting price at once with the currency just granted; closing
// without buying reports failure once. A link opens the whole currency shop.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_types.h"
#include "app/popups/reward_popup_requests.h"
#include "app/shop/store_purchase.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "popups/iap_popup.h"
#include "popups/popup_template.h"
#include "shop/shop_manager.h"
#include "ui/buttons/price_button.h"
#include "ui/collections/currency_sprites.h"
#include "ui/pool/template_pool.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/sale_banner_view.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/event_image.h"
#include "views/shop/currency_shop_rules.h"

namespace fernwake::events {
class IEventBase;
}  // namespace fernwake::events

namespace fernwake::views {

// The store picture of an offer's balance kind.
ui::IapVisualisationType ToPictureType(app::IapVisualisationType type);
// The shop's bonus event as the badge shows it; none for an event that is not a live event.
const events::IEventBase* BonusEvent(const foundation::EventBase* event);

// One offer of the get-more popup.
class GetMoreCurrencyIAPPopupIAPFrameView final : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  using BuyAction = std::function<void(const ui::StoreProductPtr& product)>;
  static constexpr const char* AmountKey = "Xtimes";

  // Authored.
  host::Ref<ui::VRNText> _currencyTypeText;
  host::Ref<ui::VRNText> _amountText;
  host::Ref<host::Image> _offerImage;
  host::Ref<host::GameObject> _percentageBadge;
  host::Ref<host::Image> _percentageBadgeImage;
  host::Ref<ui::tweening::Tweener> _percentageBadgeTweener;
  host::Ref<ui::VRNText> _percentageText;
  ui::SpritePtr _redBadgeSprite;
  ui::SpritePtr _purpleBadgeSprite;
  host::Ref<ui::VRNText> _superText;
  host::Ref<host::GameObject> _superTextRoot;
  host::Ref<ui::buttons::PriceButton> _priceButton;
  host::Ref<ui::widgets::EventBonusCurrencyBadge> _bonusBadge;

  // The shop and the bundles outlive the frame's showing (until Deinitialize).
  void Initialize(BuyAction buy, const shop::CurrencyShopProductBundle& bundle, const shop::ShopManager& shopManager,
                  const shop::CurrencyShopProductBundle* comparison);
  // The sale in effect may have changed: badges and amounts anew (the products shown stay).
  void Refresh();
  void Deinitialize() override;

  const ui::StoreProductPtr& ActiveProduct() const { return _activeProduct; }
  const ui::StoreProductPtr& NormalProduct() const { return _normalProduct; }
  const FrameBadge& Badge() const { return _badge; }
  // Presses the price button, as a tap on it does.
  void Buy();

  static const host::Template<GetMoreCurrencyIAPPopupIAPFrameView>& Template();

 private:
  BuyAction _buy;
  const shop::CurrencyShopProductBundle* _bundle = nullptr;
  const shop::CurrencyShopProductBundle* _comparison = nullptr;
  const shop::ShopManager* _shopManager = nullptr;
  ui::StoreProductPtr _normalProduct;
  ui::StoreProductPtr _activeProduct;
  FrameBadge _badge;
};

class GetMoreCurrencyIAPPopupIAPFrameViewObjectPool final
    : public ui::TemplatePool<GetMoreCurrencyIAPPopupIAPFrameView> {
 public:
  using TemplatePool::TemplatePool;
};

class GetMoreCurrencyIAPPopup final : public popups::IAPPopup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::GetMoreCurrencyIAPPopup;
  static constexpr const char* ScreenName = "more_cash_gold";
  static constexpr std::size_t MaxShownIAPs = 3;
  static constexpr const char* TitleKey = "not_enough_0";
  static constexpr const char* DescriptionKey = "need_more_currency";

  // Authored.
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<GetMoreCurrencyIAPPopupIAPFrameViewObjectPool> _framePool;
  host::Ref<host::GameObject> _frameParent;
  host::Ref<host::GameObject> _saleBannerRoot;
  host::Ref<ui::timers::SaleBannerView> _saleBannerView;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  // The shown frames, first to last on screen.
  std::vector<GetMoreCurrencyIAPPopupIAPFrameView*> ShownFrames() const;
  // The currency whose offers show; none while closed.
  std::optional<foundation::CurrencyType> ShownCurrency() const { return _shownCurrency; }
  // Closes this popup and opens the currency shop on the missing currency's tab.
  void OnViewAllOffersClicked();

  static GetMoreCurrencyIAPPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  // One opening: what a purchase answered later checks before it touches the popup.
  struct Showing {
    GetMoreCurrencyIAPPopup* popup;
  };

  void ShowOffers(foundation::CurrencyType currency, int64_t missing);
  void Buy(const ui::StoreProductPtr& product);
  void FirePurchaseDone(bool success, const std::optional<app::StorePurchase>& purchase);
  void RefreshFrames();
  void Forget();
  // The shown request has reported to its callback.
  void MarkReported();
  bool Reported(const std::shared_ptr<app::PopupRequest>& request) const;

  popups::PopupModel* _model = nullptr;
  economy::GameState* _gameState = nullptr;
  shop::ShopManager* _shopManager = nullptr;
  std::weak_ptr<const void> _shopLifetime;
  std::optional<app::Currencies> _price;
  app::PurchaseCallback _callback;
  std::optional<foundation::CurrencyType> _shownCurrency;
  std::vector<host::Ref<GetMoreCurrencyIAPPopupIAPFrameView>> _frames;
  std::shared_ptr<Showing> _showing;
  std::vector<std::weak_ptr<app::PopupRequest>> _reported;
  host::EventSubscription<> _saleEventsChanged;
};

}  // namespace fernwake::views
