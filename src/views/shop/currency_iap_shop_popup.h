#pragma once
// The shop for cash and gold: one tab per currency, each a scrolling row of the combined deals,
// then the currency's default offers (or all of them once asked), then a tile that reveals the
// rest. Each offer shows what a running sale puts on offer now, its value and bonus badges and its
// price; its button buys the product, which the product consumers grant. Each tab carries the
// countdown of a running sale of its currency.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/popups/currency_iap_shop_popup_request.h"
#include "app/popups/popup_types.h"
#include "app/records/iap_properties.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "host/ui/scroll_view.h"
#include "popups/frame_rate_hold.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "shop/shop_manager.h"
#include "ui/buttons/price_button.h"
#include "ui/collections/currency_sprites.h"
#include "ui/currency/currency_views.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/pool/template_pool.h"
#include "ui/tabs/tab_controller.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/sale_banner_view.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/event_image.h"
#include "views/hud/popup_currency_bars.h"

namespace fernwake::views {

// A tile of the row that tweens in after its place in the row times its offset.
class CurrencyIAPShopPopupTile : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::tweening::Tweener> _openTweener;
  float _tweenOffset = 0.05f;

  void StopOpenAnimation();

 protected:
  void PlayOpenAnimation(std::size_t index);
  // After the frame wait, before the delay.
  virtual void OnOpenFrame() {}

 private:
  host::Routine OpenRoutine(std::size_t index);
  std::optional<host::Routine> _openRoutine;
};

using BuyProductAction = std::function<void(const ui::StoreProductPtr& product)>;

// A combined gold-and-cash deal.
class CurrencyIAPShopPopupCombiDealView final : public CurrencyIAPShopPopupTile, public ui::IObjectPoolElement {
 public:
  static constexpr const char* MoreKey = "more";
  struct VisualisationSetting {
    app::CombiDealVisualisationType type = app::CombiDealVisualisationType::Suitcase;
    ui::SpritePtr sprite;
    host::Vector2 positionOffset{};
  };

  // Authored.
  host::Ref<host::Image> _combiImage;
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::CurrencyView> _goldView;
  host::Ref<ui::CurrencyView> _cashView;
  host::Ref<ui::VRNText> _priceText;
  host::Ref<host::GameObject> _dealBadge;
  host::Ref<ui::VRNText> _dealBadgeText;
  std::vector<VisualisationSetting> _visualisationSettings;

  void Initialize(const shop::CombiDealShopProductBundle& bundle, std::size_t index, foundation::decimal dealPercentage,
                  bool dealBadgeDisabled, BuyProductAction buy);
  void OnBuyClicked();
  void Deinitialize() override;

  const ui::StoreProductPtr& Product() const { return _product; }

  static const host::Template<CurrencyIAPShopPopupCombiDealView>& Template();

 private:
  ui::StoreProductPtr _product;
  BuyProductAction _buy;
};

// One amount group of an offer: its currency view (a discounted one shows the gain as a badge).
struct CurrencyIAPShopPopupAmountGroup {
  host::Ref<host::GameObject> root;
  host::Ref<ui::DiscountedCurrencyView> currencyView;
};

// A cash or gold offer.
class CurrencyIAPShopPopupItemView final : public CurrencyIAPShopPopupTile, public ui::IObjectPoolElement {
 public:
  static constexpr const char* MostPopularKey = "most_popular";
  static constexpr const char* BestValueKey = "iap.best_value";

  // Authored.
  host::Ref<host::Image> _offerImage;
  host::Ref<host::GameObject> _valueBanner;
  host::Ref<ui::VRNText> _valueBannerText;
  host::Ref<ui::buttons::PriceButton> _priceButton;
  host::Ref<ui::widgets::EventBonusCurrencyBadge> _bonusBadge;
  CurrencyIAPShopPopupAmountGroup _defaultGroup;
  CurrencyIAPShopPopupAmountGroup _multipliedGroup;
  host::Ref<ui::tweening::Tweener> _badgeTweener;

  // The bundle and the shop outlive the showing (until Deinitialize).
  void Initialize(const shop::CurrencyShopProductBundle& bundle, float amountFontSize, std::size_t index,
                  const shop::ShopManager& shopManager, BuyProductAction buy);
  void Refresh();
  void Deinitialize() override;

  const ui::StoreProductPtr& NormalProduct() const { return _normalProduct; }
  const ui::StoreProductPtr& ActiveProduct() const { return _activeProduct; }
  bool MultipliedShown() const { return _activeGroup == &_multipliedGroup; }

  static const host::Template<CurrencyIAPShopPopupItemView>& Template();

 protected:
  void OnOpenFrame() override;

 private:
  const shop::CurrencyShopProductBundle* _bundle = nullptr;
  const shop::ShopManager* _shopManager = nullptr;
  ui::StoreProductPtr _normalProduct;
  ui::StoreProductPtr _activeProduct;
  CurrencyIAPShopPopupAmountGroup* _activeGroup = nullptr;
  BuyProductAction _buy;
};

// The tile that reveals every offer of the currency.
class CurrencyIAPShopPopupMoreOffersView final : public CurrencyIAPShopPopupTile {
 public:
  // Authored.
  host::Ref<host::GameObject> _saleBadge;

  void Initialize(std::function<void()> showAllOffers, bool allShown, std::size_t index, bool saleBadge);
  void OnClicked();

 private:
  std::function<void()> _showAllOffers;
};

class CurrencyIAPShopPopupCombiDealViewObjectPool final : public ui::TemplatePool<CurrencyIAPShopPopupCombiDealView> {
 public:
  using TemplatePool::TemplatePool;
};
class CurrencyIAPShopPopupItemViewObjectPool final : public ui::TemplatePool<CurrencyIAPShopPopupItemView> {
 public:
  using TemplatePool::TemplatePool;
};

// One currency's row of offers.
class CurrencyIAPShopPopupContent final : public host::Behaviour {
 public:
  static constexpr float TileWidth = 300;
  static constexpr float TileSpacing = 24;

  // Authored.
  foundation::CurrencyType _currencyType = foundation::CurrencyType::Gold;
  host::Ref<CurrencyIAPShopPopupCombiDealViewObjectPool> _combiDealPool;
  host::Ref<host::GameObject> _combiDealParent;
  host::Ref<CurrencyIAPShopPopupItemViewObjectPool> _itemPool;
  host::Ref<host::GameObject> _itemParent;
  host::Ref<CurrencyIAPShopPopupMoreOffersView> _moreOffersView;
  host::Ref<host::ScrollView> _scrollView;
  float _amountFontSize = 44;
  host::Ref<StaticPopupCurrencyBarsCurrencyBarView> _currencyBar;

  // Once per popup; everything outlives the popup. The shop may be none (nothing to show).
  void Initialize(shop::ShopManager* shopManager, app::PopupManager* popupManager, economy::GameState* gameState,
                  std::function<void()> redraw, BuyProductAction buy);
  void Show();
  void Hide();
  void ShowAllOffers();
  void ResetShowAllOffers() { _showAllOffers = false; }

  foundation::CurrencyType CurrencyType() const { return _currencyType; }
  bool AllOffersShown() const { return _showAllOffers; }
  const std::vector<host::Ref<CurrencyIAPShopPopupCombiDealView>>& CombiDeals() const { return _combiDeals; }
  const std::vector<host::Ref<CurrencyIAPShopPopupItemView>>& Items() const { return _items; }
  ui::CurrencyAnimationTarget* CurrencyBarTarget() const;

 private:
  shop::ShopManager* _shopManager = nullptr;
  std::function<void()> _redraw;
  BuyProductAction _buy;
  bool _showAllOffers = false;
  std::vector<host::Ref<CurrencyIAPShopPopupCombiDealView>> _combiDeals;
  std::vector<host::Ref<CurrencyIAPShopPopupItemView>> _items;
};

class CurrencyIAPShopPopupContentTabView final : public ui::tabs::TabView<foundation::CurrencyType> {
 public:
  // Authored.
  host::Ref<host::GameObject> _saleBannerRoot;
  host::Ref<ui::timers::SaleBannerView> _saleBannerView;

  void ShowSaleBanner(foundation::IRoutineAction* process);
  void HideSaleBanner();
  bool SaleBannerShown() const { return _saleBannerRoot && _saleBannerRoot->activeSelf(); }
};

class CurrencyIAPShopPopupTabController final
    : public ui::tabs::TabController<CurrencyIAPShopPopupContentTabView, foundation::CurrencyType> {};

class CurrencyIAPShopPopup final : public popups::Popup, public ui::ICurrencyAnimatorTargetFinder {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::CurrencyIAPShopPopup;
  static constexpr const char* ScreenName = "currency_iap_shop";
  static constexpr int32_t FinderPriority = 99;

  // Authored: one content per currency.
  std::vector<host::Ref<CurrencyIAPShopPopupContent>> _contents;
  host::Ref<CurrencyIAPShopPopupTabController> _tabController;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  int32_t Priority() const override { return FinderPriority; }
  bool IsActive() const override { return IsOpen(); }
  ui::CurrencyAnimationTarget* FindCurrencyAnimationTarget(const app::Currency& currency) override;

  CurrencyIAPShopPopupContent* ActiveContent() const { return _activeContent.get(); }
  CurrencyIAPShopPopupContent* Content(foundation::CurrencyType type) const;
  bool HoldsFrameRate() const { return _frameRate.Held(); }

  static CurrencyIAPShopPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void ShowContent(foundation::CurrencyType type);
  void RedrawSelected();
  void UpdateSaleBanners();
  void Buy(const ui::StoreProductPtr& product);

  shop::ShopManager* _shopManager = nullptr;
  std::weak_ptr<const void> _shopLifetime;
  ui::PurchaseHandler* _purchaseHandler = nullptr;
  host::Ref<CurrencyIAPShopPopupContent> _activeContent;
  popups::FrameRateHold _frameRate{app::FPSLimitRequestSource::CurrencyIAPShopPopup};
  host::EventSubscription<> _bundlesChanged;
  // The shop's news of sale events added or removed; a sale's own state change is not followed.
  host::EventSubscription<> _saleEventsChanged;
  host::EventSubscription<foundation::CurrencyType> _tabChanged;
};

}  // namespace fernwake::views
