/*
 * Draws a shop with a Cash and a Gold tab whose tiles start store purchases. A tab change, an
 * opening or a change of the product bundles ends in ShowContent, which hides the old content and
 * fills the new one with pooled tiles from the shop manager. A click on a tile travels back
 * through a callback to the popup, which passes the product to the purchase handler. Hide must
 * come before the next Show, because Show adds tiles without removing earlier ones. The static
 * templates and Build assemble the objects and set the fields that this logic reads.
 */
#include "views/shop/currency_iap_shop_popup.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/template_sprites.h"
#include "ui/flying/currency_animator.h"
#include "ui/layout/vrn_layout_group.h"
#include "views/shop/currency_shop_rules.h"
#include "views/shop/get_more_currency_iap_popup.h"

namespace fernwake::views {

using foundation::CurrencyType;
using foundation::Localization;
using foundation::EnumExtensions::ToLocalization;
namespace parts = popups::parts;

namespace {

// A string_view cannot be added to a std::string with +, so the log calls wrap it in std::string
// first.
constexpr std::string_view Prefix = "[CurrencyIAPShopPopup] ";

// Returns null for an empty list. Otherwise the pointer leads into the caller's vector, so it is
// valid only while that vector lives and is not changed.
const shop::CurrencyShopProductBundle* First(const std::vector<shop::CurrencyShopProductBundle>& bundles) {
  return bundles.empty() ? nullptr : &bundles.front();
}

}  // namespace

// ---- tiles ----

void CurrencyIAPShopPopupTile::StopOpenAnimation() {
  // A set _openRoutine means that the opening is still waiting to play. Without one there is
  // nothing to stop, so repeated calls do no harm.
  if (_openRoutine) {
    StopRoutine(*_openRoutine);
    _openRoutine.reset();
  }
}

// Restarts the opening from its beginning: a waiting routine is stopped and the tweener reset
// first, so a reused tile cannot run two openings at once. The index sets how long the tile waits
// for its turn.
void CurrencyIAPShopPopupTile::PlayOpenAnimation(std::size_t index) {
  StopOpenAnimation();
  if (ui::tweening::Tweener* tweener = _openTweener.get()) tweener->StopAndReset(false);
  _openRoutine = OpenRoutine(index);
  host::Routine routine = *_openRoutine;
  // If the host refuses to start the routine, the handle is dropped again, so that _openRoutine
  // does not claim a pending opening.
  if (!StartRoutine(routine)) _openRoutine.reset();
}

// Waits one frame, lets the tile adjust its layout in OnOpenFrame, then waits for its turn and
// plays the tween.
host::Routine CurrencyIAPShopPopupTile::OpenRoutine(std::size_t index) {
  co_yield host::NextFrame{};
  OnOpenFrame();
  // The delay grows with the tile's place in the row. With an offset of 0.1 the tile at index 0
  // waits 0 seconds more and the one at index 3 waits 0.3 seconds.
  co_yield host::Seconds{_tweenOffset * static_cast<float>(index)};
  // The waiting is over, so the routine forgets its own handle. A later StopOpenAnimation then
  // does not try to stop a routine that has ended.
  _openRoutine.reset();
  if (ui::tweening::Tweener* tweener = _openTweener.get()) tweener->Play();
}

// Fills a deal tile from its bundle. Missing data does not stop it: a missing product gives
// amounts from an empty currency set and an empty price, a missing picture falls back to the large
// Gold sprite, and the gap is logged.
void CurrencyIAPShopPopupCombiDealView::Initialize(const shop::CombiDealShopProductBundle& bundle, std::size_t index,
                                                   foundation::decimal dealPercentage, bool dealBadgeDisabled,
                                                   BuyProductAction buy) {
  _product = bundle.NormalStoreProduct();
  _buy = std::move(buy);
  // Stands in when there is no product. It is a named local because the reference below must stay
  // valid for both reads.
  const app::Currencies none;
  const app::Currencies& currencies = _product ? _product->Currencies : none;
  if (ui::CurrencyView* gold = _goldView.get()) gold->Initialize(CurrencyType::Gold, currencies.GetValue("Gold"));
  if (ui::CurrencyView* cash = _cashView.get()) cash->Initialize(CurrencyType::Cash, currencies.GetValue("Cash"));
  const auto type = bundle.CombiDealIapProperties().CombiDealVisualisationType();
  const VisualisationSetting* setting = nullptr;
  // The loop does not stop at a match, so if two settings share a type the later one wins. Without
  // a match the pointer stays null.
  for (const VisualisationSetting& s : _visualisationSettings) {
    if (s.type == type) setting = &s;
  }
  if (host::Image* image = _combiImage.get()) {
    image->SetSprite(setting != nullptr ? setting->sprite
                                         : ui::CurrencySpriteAssetCollection::GetCurrencySprite(
                                               CurrencyType::Gold, ui::CurrencySpriteSize::Large));
    // The position is written in the fallback case too, since a pooled tile may still carry the
    // offset of the deal it showed before.
    host::RectTransform::Ensure(image->gameObject())
        .SetAnchoredPosition(setting != nullptr ? setting->positionOffset : host::Vector2{0, 0});
  }
  const std::string& key = bundle.CombiDealIapProperties().StringReference();
  const bool priced = _product && !_product->FormattedPrice.empty();
  // One message is logged per call and names the first gap in the order picture, price, name. A
  // deal without both picture and price is therefore reported as lacking its picture.
  if (setting == nullptr || !priced || !Localization::ContainsKey(key)) {
    host::EngineLog::Error(std::string(Prefix) + "The deal '" + bundle.CombiDealIapProperties().Identifier() +
                           "' lacks its " + (setting == nullptr ? "picture" : !priced ? "price" : "name") +
                           "; it shows without it");
  }
  if (_titleText) _titleText->SetLocalizedString(Localization::Key(key));
  if (_priceText) _priceText->SetLocalizedString(Localization::Literal(_product ? _product->FormattedPrice : ""));
  const float percentage = static_cast<float>(dealPercentage.ToDouble());
  if (_dealBadgeText) {
    // The badge text is put together from the percentage without decimals, a space and the
    // localized MoreKey phrase, so the phrase can be translated on its own.
    _dealBadgeText->SetLocalizedString(Localization::Concat({Localization::Percentage(percentage, 0),
                                                             Localization::LiteralWhiteSpace(),
                                                             Localization::Key(MoreKey)}));
  }
  // The badge needs a gain above zero, so 0 or a negative percentage hides it. Show passes the
  // sale state as dealBadgeDisabled, which hides it during a sale as well.
  if (_dealBadge) _dealBadge->SetActive(dealPercentage > foundation::decimal(0) && !dealBadgeDisabled);
  PlayOpenAnimation(index);
}

void CurrencyIAPShopPopupCombiDealView::OnBuyClicked() {
  // Without a product, or after Deinitialize, a click does nothing.
  if (_buy && _product) _buy(_product);
}

// Stops a pending opening and lets go of the product and the callback, so the tile no longer keeps
// them alive or reacts to its button.
void CurrencyIAPShopPopupCombiDealView::Deinitialize() {
  StopOpenAnimation();
  _product.reset();
  _buy = nullptr;
}

// Sets up what stays fixed for the offer, then leaves the parts that depend on events and prices
// to Refresh. The tile stores the addresses of the bundle and the shop manager, not copies, so
// both must outlive its use of them, which ends at Deinitialize.
void CurrencyIAPShopPopupItemView::Initialize(const shop::CurrencyShopProductBundle& bundle, float amountFontSize,
                                              std::size_t index, const shop::ShopManager& shopManager,
                                              BuyProductAction buy) {
  _bundle = &bundle;
  _shopManager = &shopManager;
  _buy = std::move(buy);
  _normalProduct = bundle.NormalStoreProduct();
  _activeProduct = bundle.ActiveProduct();
  const app::Currency normal = bundle.NormalCurrency();
  const app::Currency active = bundle.ActiveCurrency();
  // Both amount groups are prepared and hidden here, because Refresh decides later which one to
  // show and may change its choice. The font size is cut to a whole number, so 42.7 becomes 42.
  for (CurrencyIAPShopPopupAmountGroup* group : {&_defaultGroup, &_multipliedGroup}) {
    if (ui::DiscountedCurrencyView* view = group->currencyView.get()) {
      if (ui::VRNText* text = view->AmountText()) text->SetFontSize(static_cast<int>(amountFontSize));
      view->Initialize(active, normal, false);
    }
    if (group->root) group->root->SetActive(false);
  }
  // The picture is looked up by the normal currency, so a multiplied amount does not change which
  // currency is pictured.
  const auto picture = ui::CurrencySpriteAssetCollection::GetCurrencyIapVisualisation(
      normal.ToCurrencyType(), ToPictureType(bundle.CurrencyIapProperties().IapVisualisationType()));
  const bool priced = _activeProduct && !_activeProduct->FormattedPrice.empty();
  // The message names the picture first when both are missing. The tile is still drawn, with the
  // large currency sprite in place of a missing picture.
  if (!picture || !priced) {
    host::EngineLog::Error(std::string(Prefix) + "The offer '" + bundle.CurrencyIapProperties().Identifier() +
                           "' has no " + (!picture ? "picture" : "price") + "; it shows without it");
  }
  if (host::Image* image = _offerImage.get()) {
    image->SetSprite(picture ? picture->Sprite
                             : ui::CurrencySpriteAssetCollection::GetCurrencySprite(
                                   normal.ToCurrencyType(), ui::CurrencySpriteSize::Large));
    host::RectTransform::Ensure(image->gameObject()).SetAnchoredPosition(picture ? picture->PositionOffset : host::Vector2{0, 0});
  }
  // Refresh chooses _activeGroup, which OnOpenFrame reads one frame after the opening starts.
  // Without that choice the icon would not be placed.
  Refresh();
  PlayOpenAnimation(index);
}

// Works out the bonus, the amount group, the value banner and the price button again from the
// stored bundle. It can run repeatedly, since each part is set for both outcomes, and it returns
// at once when the tile holds no bundle.
void CurrencyIAPShopPopupItemView::Refresh() {
  if (_bundle == nullptr || _shopManager == nullptr) return;
  const auto& entry = _bundle->CurrencyIapProperties();
  // An offer without bonus currencies is asked about with this empty list, so it takes the same
  // path as the others.
  static const std::vector<app::Currency> kNone;
  const auto [event, bonus] =
      _shopManager->GetFirstBonusCurrency(entry.BonusEventCurrencies() ? *entry.BonusEventCurrencies() : kNone);
  const events::IEventBase* bonusEvent = BonusEvent(event);
  // The badge needs both a bonus event and a valid amount. The same flag also goes to the amount
  // view and the price button, so the three agree.
  const bool bonusShown = bonusEvent != nullptr && bonus.IsValid();
  if (ui::widgets::EventBonusCurrencyBadge* badge = _bonusBadge.get()) {
    if (bonusShown) {
      badge->Show(const_cast<events::IEventBase&>(*bonusEvent), bonus);
    } else {
      badge->Hide();
    }
  }
  // An amount counts only when its store product is present; otherwise the invalid currency takes
  // its place in the comparison and the view.
  const app::Currency normal = _normalProduct ? _bundle->NormalCurrency() : app::Currency::Invalid();
  const app::Currency active = _activeProduct ? _bundle->ActiveCurrency() : app::Currency::Invalid();
  // Equal amounts are not a gain. A normal 500 with an active 750 shows the multiplied group,
  // while 500 with 500 shows the default one.
  const bool multiplied = normal.Value() < active.Value();
  _activeGroup = multiplied ? &_multipliedGroup : &_defaultGroup;
  CurrencyIAPShopPopupAmountGroup& other = multiplied ? _defaultGroup : _multipliedGroup;
  // The unused group is hidden explicitly, because an earlier Refresh may have shown it and both
  // groups sit at the same position.
  if (other.root) other.root->SetActive(false);
  if (_activeGroup->root) _activeGroup->root->SetActive(true);
  // This repeats the setup from Initialize for the chosen group, now with the bonus state known.
  if (ui::DiscountedCurrencyView* view = _activeGroup->currencyView.get()) view->Initialize(active, normal, bonusShown);
  // Only a multiplied amount gets the badge animation. Otherwise the tweener is reset, so that no
  // half-played state is left from an earlier offer.
  if (ui::tweening::Tweener* tweener = _badgeTweener.get()) {
    if (multiplied) {
      tweener->PlayFromStart();
    } else {
      tweener->StopAndReset(false);
    }
  }
  const app::IapValueType value = entry.IapValueType();
  // A lowered price takes precedence over the value banner. A ratio of 0.8 hides the banner, while
  // a ratio of exactly 1 leaves it to the offer's value type.
  const bool cheaper = ProductPriceRatio(_activeProduct.get(), _normalProduct.get()) < foundation::decimal(1);
  const bool banner = value != app::IapValueType::None && !cheaper;
  if (_valueBanner) _valueBanner->SetActive(banner);
  if (banner && _valueBannerText) {
    // None was ruled out above, so every type other than MostPopular gets the best-value text.
    _valueBannerText->SetLocalizedString(
        Localization::Key(value == app::IapValueType::MostPopular ? MostPopularKey : BestValueKey));
  }
  if (ui::buttons::PriceButton* price = _priceButton.get()) {
    // The button's callback reads _buy when it is called, not now, so once Deinitialize has
    // cleared it the callback does nothing. The lambda holds this, so the tile must outlive the
    // button's use of it.
    price->Initialize(
        _activeProduct, _normalProduct,
        [this](const ui::StoreProductPtr& product) {
          if (_buy) _buy(product);
        },
        bonusShown);
  }
}

void CurrencyIAPShopPopupItemView::OnOpenFrame() {
  // The icon sits left of the amount text, however wide the amount is.
  if (_activeGroup == nullptr) return;
  // The group is the one Refresh chose. If its view, icon or text is missing, the icon keeps its
  // place.
  ui::DiscountedCurrencyView* view = _activeGroup->currencyView.get();
  if (view == nullptr || view->Icon() == nullptr || view->AmountText() == nullptr) return;
  host::RectTransform& icon = host::RectTransform::Ensure(view->Icon()->gameObject());
  const host::RectTransform& text = host::RectTransform::Ensure(view->AmountText()->gameObject());
  // With centred pivots and a shared anchor the icon's right edge meets the text's left edge. For
  // a text 120 wide at x 20 and an icon 60 wide this gives -(60 + 30 - 20) = -70: the icon ends at
  // -40, where the text begins.
  const float x = -(view->AmountText()->preferredWidth() / 2 + icon.sizeDelta().x / 2 - text.anchoredPosition().x);
  icon.SetAnchoredPosition({x, icon.anchoredPosition().y});
}

// Stops the animations and the badge before dropping the pointers. Afterwards Refresh and
// OnOpenFrame return early, because _bundle and _activeGroup are null.
void CurrencyIAPShopPopupItemView::Deinitialize() {
  StopOpenAnimation();
  if (ui::widgets::EventBonusCurrencyBadge* badge = _bonusBadge.get()) badge->Hide();
  if (ui::tweening::Tweener* tweener = _badgeTweener.get()) tweener->StopAndReset(false);
  _bundle = nullptr;
  _shopManager = nullptr;
  _normalProduct.reset();
  _activeProduct.reset();
  _activeGroup = nullptr;
  _buy = nullptr;
}

void CurrencyIAPShopPopupMoreOffersView::Initialize(std::function<void()> showAllOffers, bool allShown,
                                                    std::size_t index, bool saleBadge) {
  // Set before the early return, so the badge matches the sale state even when the tile itself is
  // hidden.
  if (_saleBadge) _saleBadge->SetActive(saleBadge);
  // With all offers on display there is nothing more to reveal, so the tile drops its action and
  // leaves the row. Show then leaves it out of the row's width.
  if (allShown) {
    _showAllOffers = nullptr;
    gameObject().SetActive(false);
    return;
  }
  _showAllOffers = std::move(showAllOffers);
  gameObject().SetActive(true);
  // The tile stays in the row while pooled tiles come and go, so it has to be moved behind the
  // ones just added.
  gameObject().transform().SetAsLastSibling();
  PlayOpenAnimation(index);
}

void CurrencyIAPShopPopupMoreOffersView::OnClicked() {
  // The click redraws the content, so an opening that is still waiting must not play afterwards.
  StopOpenAnimation();
  // The action is moved out before it runs, because it leads through the redraw back to
  // Initialize, which overwrites _showAllOffers. Called in place, the function would be destroyed
  // while running. A second click finds nothing to call.
  if (auto action = std::exchange(_showAllOffers, nullptr)) action();
}

// ---- content ----

void CurrencyIAPShopPopupContent::Initialize(shop::ShopManager* shopManager, app::PopupManager* popupManager,
                                             economy::GameState* gameState, std::function<void()> redraw,
                                             BuyProductAction buy) {
  // The shop manager may be null; Show then adds no tiles and hides the more-offers tile.
  _shopManager = shopManager;
  _redraw = std::move(redraw);
  _buy = std::move(buy);
  if (StaticPopupCurrencyBarsCurrencyBarView* bar = _currencyBar.get()) {
    bar->Initialize(popupManager, gameState);
    // Each tab shows its own currency's bar.
    bar->gameObject().SetActive(false);
  }
}

// Fills the row with deals, then offers, then the more-offers tile, and sizes it to fit. It relies
// on Hide having returned the earlier tiles, since it only appends to _combiDeals and _items.
void CurrencyIAPShopPopupContent::Show() {
  gameObject().SetActive(true);
  // One counter runs through the whole row, so the tiles open one after another. With 2 deals and
  // 3 offers, the deals get 0 and 1, the offers 2 to 4 and the more-offers tile 5.
  std::size_t index = 0;
  if (_shopManager != nullptr) {
    const bool sale = _shopManager->HasAnyActiveSaleEvent(_currencyType);
    // The first Cash and Gold bundles are what FindDealAmount measures each deal against. Either
    // is null when its list is empty.
    const shop::CurrencyShopProductBundle* firstCash = First(_shopManager->CashBundles());
    const shop::CurrencyShopProductBundle* firstGold = First(_shopManager->GoldBundles());
    if (CurrencyIAPShopPopupCombiDealViewObjectPool* pool = _combiDealPool.get()) {
      for (const shop::CombiDealShopProductBundle& bundle : _shopManager->CombiDealBundles()) {
        CurrencyIAPShopPopupCombiDealView& view = pool->Pop(_combiDealParent.get());
        view.Initialize(bundle, index++, FindDealAmount(firstCash, firstGold, bundle.NormalStoreProduct().get()), sale,
                        _buy);
        _combiDeals.emplace_back(view);
      }
    }
    if (CurrencyIAPShopPopupItemViewObjectPool* pool = _itemPool.get()) {
      for (const shop::CurrencyShopProductBundle& bundle : _shopManager->GetShopBundles(_currencyType)) {
        // Until the player asks for all offers, only the default ones are drawn. Skipped offers
        // use no index, so they leave no gap in the opening sequence.
        if (!_showAllOffers && !bundle.CurrencyIapProperties().IsDefaultOffer()) continue;
        CurrencyIAPShopPopupItemView& view = pool->Pop(_itemParent.get());
        view.Initialize(bundle, _amountFontSize, index++, *_shopManager, _buy);
        _items.emplace_back(view);
      }
    }
    if (CurrencyIAPShopPopupMoreOffersView* more = _moreOffersView.get()) {
      // This must follow the loops: the index has then passed all tiles, and the tile can place
      // itself behind them.
      more->Initialize([this] { ShowAllOffers(); }, _showAllOffers, index, sale);
    }
  } else if (CurrencyIAPShopPopupMoreOffersView* more = _moreOffersView.get()) {
    more->gameObject().SetActive(false);
  }
  if (host::GameObject* row = _itemParent.get()) {
    // As wide as its tiles, so that the scroll view knows when it overflows.
    const bool more = _moreOffersView && _moreOffersView->gameObject().activeSelf();
    // The last tile has no spacing after it. Four tiles 300 wide with a spacing of 20 need 4 * 320
    // - 20 = 1260. With no tiles the formula gives -20, which the maximum raises to 0.
    const float tiles = static_cast<float>(_combiDeals.size() + _items.size() + (more ? 1 : 0));
    host::RectTransform& rect = host::RectTransform::Ensure(*row);
    rect.SetSizeDelta({std::max(0.0f, tiles * (TileWidth + TileSpacing) - TileSpacing), rect.sizeDelta().y});
  }
  if (StaticPopupCurrencyBarsCurrencyBarView* bar = _currencyBar.get()) {
    // The bar's object is switched on before the bar itself is shown; Hide undoes the two steps in
    // the opposite order.
    bar->gameObject().SetActive(true);
    bar->Show();
  }
  // Back to the left end, once the row has its new width, so a redraw does not keep the old scroll
  // position.
  if (host::ScrollView* scroll = _scrollView.get()) scroll->SetHorizontalNormalizedPosition(0);
}

// Undoes Show: the bar goes off, the tiles return to their pools and the content is switched off.
// _showAllOffers is kept, so a redraw or a change of tab does not fold the list again.
void CurrencyIAPShopPopupContent::Hide() {
  if (StaticPopupCurrencyBarsCurrencyBarView* bar = _currencyBar.get()) {
    bar->Hide();
    bar->gameObject().SetActive(false);
  }
  // This tile belongs to no pool, so its pending opening has to be stopped by hand.
  if (CurrencyIAPShopPopupMoreOffersView* more = _moreOffersView.get()) more->StopOpenAnimation();
  if (CurrencyIAPShopPopupItemViewObjectPool* pool = _itemPool.get()) pool->PushAll();
  if (CurrencyIAPShopPopupCombiDealViewObjectPool* pool = _combiDealPool.get()) pool->PushAll();
  // The lists are emptied along with the pools, because Show computes the row's width from their
  // sizes. Leftover entries would make it too wide.
  _items.clear();
  _combiDeals.clear();
  gameObject().SetActive(false);
}

// The flag is set before the redraw because Show reads it. It belongs to this content alone, so
// the other tab keeps its short list.
void CurrencyIAPShopPopupContent::ShowAllOffers() {
  _showAllOffers = true;
  if (_redraw) _redraw();
}

// Null when the content has no bar; the popup passes that on to whoever asked for a target.
ui::CurrencyAnimationTarget* CurrencyIAPShopPopupContent::CurrencyBarTarget() const {
  const StaticPopupCurrencyBarsCurrencyBarView* bar = _currencyBar.get();
  return bar != nullptr ? bar->CurrencyAnimationTarget() : nullptr;
}

// The root is made active before the banner gets its process, and HideSaleBanner releases the
// banner before switching the root off, so the banner is set up and shut down while its object is
// on.
void CurrencyIAPShopPopupContentTabView::ShowSaleBanner(foundation::IRoutineAction* process) {
  if (_saleBannerRoot) _saleBannerRoot->SetActive(true);
  if (ui::timers::SaleBannerView* banner = _saleBannerView.get()) banner->Initialize(process);
}

void CurrencyIAPShopPopupContentTabView::HideSaleBanner() {
  if (ui::timers::SaleBannerView* banner = _saleBannerView.get()) banner->DeInitialize();
  if (_saleBannerRoot) _saleBannerRoot->SetActive(false);
}

// ---- popup ----

void CurrencyIAPShopPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  // Connects the popup to the game's services once, ahead of any opening. The contents receive
  // callbacks that hold this popup, so it must outlive them.
  Popup::Initialize(model, popupViewModel);
  _shopManager = model.GameShopManager();
  _purchaseHandler = model.PurchaseHandler();
  // This weak handle lets later code ask whether the shop still exists without touching the raw
  // pointer. Without a shop manager it is empty and counts as expired.
  _shopLifetime = _shopManager != nullptr ? _shopManager->Lifetime() : std::weak_ptr<const void>{};
  // A repeated Initialize must not keep listening to an earlier shop, even when the new model has
  // none.
  _bundlesChanged.Reset();
  if (_shopManager != nullptr) {
    // This subscription stays in place while the popup is closed, so the handler checks IsOpen;
    // otherwise a bundle change would fill a shop that nobody sees.
    _bundlesChanged = host::EventSubscription<>::WhileAlive(_shopLifetime, _shopManager->ShopProductBundlesChangedEvent,
                                                            [this] {
                                                              if (IsOpen()) RedrawSelected();
                                                            });
  }
  for (const auto& content : _contents) {
    if (!content) continue;
    content->Initialize(_shopManager, model.GamePopupManager(), model.GameState(), [this] { RedrawSelected(); },
                        [this](const ui::StoreProductPtr& product) { Buy(product); });
    // Contents start switched off, and ShowContent turns on the one that is needed.
    content->gameObject().SetActive(false);
  }
  if (CurrencyIAPShopPopupTabController* tabs = _tabController.get()) {
    tabs->Initialize();
    // A tab change goes straight to ShowContent, the method that OnPopupOpen also calls when the
    // wanted tab is already selected.
    _tabChanged = host::EventSubscription<CurrencyType>::WhileAlive(*tabs, tabs->TabChangedEvent,
                                                                    {this, &CurrencyIAPShopPopup::ShowContent});
  }
  if (ui::CurrencyAnimator* animator = ui::CurrencyAnimator::Instance()) {
    animator->RegisterCurrencyAnimationTargetFinder(*this);
  }
}

void CurrencyIAPShopPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  // Paired with the Release in OnPopupClosed; OnDestroy releases too, in case the popup is
  // destroyed while open.
  _frameRate.Hold();
  const auto request = GetRequest<app::CurrencyIAPShopPopupRequest>();
  // The sale subscription lasts for one opening, unlike the one for bundle changes. The old one is
  // dropped first, so an opening without a shop does not keep it.
  _saleEventsChanged.Reset();
  if (_shopManager != nullptr && !_shopLifetime.expired()) {
    _saleEventsChanged = host::EventSubscription<>::WhileAlive(_shopLifetime, _shopManager->EventStateChangedEvent,
                                                               {this, &CurrencyIAPShopPopup::UpdateSaleBanners});
  } else {
    host::EngineLog::Error(std::string(Prefix) + "Opened without a running game's shop");
  }
  std::optional<CurrencyType> product;
  if (request && request->GameProductName() && _shopManager != nullptr) {
    product = _shopManager->GetCurrencyType(*request->GameProductName());
  }
  // Both hints are optional: the currency of the product named in the request and the tab it asks
  // for. ChooseCurrencyShopTab settles on one even when neither is given.
  const CurrencyType tab = ChooseCurrencyShopTab(product, request ? request->Tab() : std::nullopt);
  UpdateSaleBanners();
  CurrencyIAPShopPopupTabController* tabs = _tabController.get();
  // If the wanted tab is already selected, the content is drawn directly instead of counting on a
  // change event. The same holds when there is no tab controller. Otherwise SelectTab is left to
  // bring about ShowContent.
  if (tabs == nullptr || (tabs->SelectedTabId() && *tabs->SelectedTabId() == tab)) {
    ShowContent(tab);
  } else {
    tabs->SelectTab(tab);
  }
}

// Hides all banners first and then shows those with a running sale, so a sale that has ended loses
// its banner and repeated calls give the same result.
void CurrencyIAPShopPopup::UpdateSaleBanners() {
  CurrencyIAPShopPopupTabController* tabs = _tabController.get();
  if (tabs == nullptr) return;
  for (const auto& tab : tabs->_tabs) {
    if (tab) tab->HideSaleBanner();
  }
  // The check comes after the hiding, so the banners are off when the shop is gone.
  if (_shopManager == nullptr || _shopLifetime.expired()) return;
  for (CurrencyType currency : {CurrencyType::Cash, CurrencyType::Gold}) {
    foundation::IRoutineAction* process = nullptr;
    // The process is used only when the shop reports a running sale for this currency.
    if (!_shopManager->TryGetAnyActiveSaleEventProcess(currency, process)) continue;
    if (CurrencyIAPShopPopupContentTabView* tab = tabs->GetTab(currency, false)) tab->ShowSaleBanner(process);
  }
}

// Searches by currency, so the order of _contents does not matter. Without a match it returns
// null, and ShowContent then leaves the popup without content.
CurrencyIAPShopPopupContent* CurrencyIAPShopPopup::Content(CurrencyType type) const {
  for (const auto& content : _contents) {
    if (content && content->CurrencyType() == type) return content.get();
  }
  return nullptr;
}

void CurrencyIAPShopPopup::ShowContent(CurrencyType type) {
  // Hiding comes first even when the same currency is shown again. That is how a redraw replaces
  // its tiles instead of adding a second set.
  if (CurrencyIAPShopPopupContent* active = _activeContent.get()) active->Hide();
  _activeContent = Content(type);
  if (CurrencyIAPShopPopupContent* content = _activeContent.get()) content->Show();
}

// Draws the current tab again, for instance after a bundle change or a click on the more-offers
// tile. It does nothing when the popup is closed or has no active content.
void CurrencyIAPShopPopup::RedrawSelected() {
  if (!IsOpen()) return;
  if (CurrencyIAPShopPopupContent* content = _activeContent.get()) ShowContent(content->CurrencyType());
}

void CurrencyIAPShopPopup::Buy(const ui::StoreProductPtr& product) {
  // The popup may have closed, or may lack a handler or product, by the time a tile reports a
  // click. No purchase starts then.
  if (_purchaseHandler == nullptr || !product || !IsOpen()) return;
  // What was bought arrives through the product consumers; the shop stays open.
  _purchaseHandler->InitiatePurchase(product, [] {}, [] {});
}

// Offers a landing place only for the currency on display. With the Cash tab open, a Gold amount
// gets null, because the Gold bar is switched off.
ui::CurrencyAnimationTarget* CurrencyIAPShopPopup::FindCurrencyAnimationTarget(const app::Currency& currency) {
  const CurrencyIAPShopPopupContent* content = _activeContent.get();
  if (content == nullptr || currency.ToCurrencyType() != content->CurrencyType()) return nullptr;
  return content->CurrencyBarTarget();
}

void CurrencyIAPShopPopup::OnPopupClosed() {
  _frameRate.Release();
  // Only the subscription made in OnPopupOpen ends here. Those for bundles and tabs were made in
  // Initialize and must survive for the next opening.
  _saleEventsChanged.Reset();
  // _activeContent stays set after closing. The next ShowContent hides it once more before
  // drawing.
  if (CurrencyIAPShopPopupContent* content = _activeContent.get()) content->Hide();
  for (const auto& content : _contents) {
    // Both tabs fold back to their default offers, not just the visible one, so the next opening
    // starts with the short list.
    if (content) content->ResetShowAllOffers();
  }
  Popup::OnPopupClosed();
}

void CurrencyIAPShopPopup::OnDestroy() {
  // The subscriptions call back into this popup, so they are cut before the base class tears it
  // down.
  _bundlesChanged.Reset();
  _tabChanged.Reset();
  _saleEventsChanged.Reset();
  _frameRate.Release();
  Popup::OnDestroy();
}

// ---- templates ----

namespace {

// Laid out for the 1080 x 1920 reference screen, inside the safe area.
constexpr float kTileWidth = CurrencyIAPShopPopupContent::TileWidth;
// Positions count from the tile's centre, so content fits between -310 and 310. A title 60 high at
// y 270 ends at 300.
constexpr float kTileHeight = 620;
// The width and spacing come from the content class because Show computes the row's width from
// them. Separate values here would make the scroll area too wide or too narrow.
constexpr float kTileSpacing = CurrencyIAPShopPopupContent::TileSpacing;

// The multiplied group also shows the old amount and the gain.
ui::DiscountedCurrencyView& AmountView(host::GameObject& parent, const std::string& name, host::Vector2 position,
                                       bool oldAmount) {
  host::GameObject& root = parts::Element(name, parent, {280, 120}, position);
  auto& view = root.Add<ui::DiscountedCurrencyView>();
  view._amountText = &parts::Label("Amount", root, {200, 60}, {20, 10});
  view._icon = &parts::Element("Icon", root, {60, 60}, {-100, 10}).Add<host::Image>();
  view._badgeType = ui::DiscountBadgeType::MoreValue;
  // The default group stops here, so its view has no old-amount label or gain badge set.
  if (!oldAmount) return view;
  view._discountedAmountText = &parts::Label("OldAmount", root, {200, 40}, {20, -40});
  host::GameObject& badge = parts::Element("GainBadge", root, {90, 50}, {100, 50});
  parts::WithSprite(badge.Add<host::Image>(), "SpecialDealDiscountBadge");
  view._discountPercentageBadge = &badge;
  view._discountPercentageLabel = &parts::Label("Label", badge, {90, 50});
  // The badge starts hidden, so it does not appear before the view has been given amounts.
  badge.SetActive(false);
  return view;
}

}  // namespace

// The template object is created on the first call and lives until the program ends, so the
// returned reference stays valid. Its function builds and wires one tile.
const host::Template<CurrencyIAPShopPopupCombiDealView>& CurrencyIAPShopPopupCombiDealView::Template() {
  static const host::Template<CurrencyIAPShopPopupCombiDealView> kTemplate(
      "CurrencyIAPShopPopupCombiDealView", []() -> CurrencyIAPShopPopupCombiDealView& {
        host::GameObject& root = host::GameObject::Create("CurrencyIAPShopPopupCombiDealView");
        host::RectTransform::Ensure(root).SetSizeDelta({kTileWidth, kTileHeight});
        auto& view = root.Add<CurrencyIAPShopPopupCombiDealView>();
        parts::WithSprite(parts::Element("Frame", root, {kTileWidth, kTileHeight}).Add<host::Image>(), "SpecialDealTile");
        view._openTweener = &root.Add<ui::tweening::Tweener>();
        view._titleText = &parts::Label("Title", root, {280, 60}, {0, 270});
        // The picture moves by its setting's offset inside its slot.
        host::GameObject& slot = parts::Element("PictureSlot", root, {220, 200}, {0, 130});
        view._combiImage = &parts::Element("Picture", slot, {220, 200}).Add<host::Image>();
        // Each entry pairs a deal type with a sprite and an offset. Initialize looks the type up
        // here and falls back to the Gold sprite for types not listed.
        view._visualisationSettings = {
            {app::CombiDealVisualisationType::Suitcase, ui::TemplateSpriteCollection::Get("IapGoldSuitcase"), {0, 8}},
            {app::CombiDealVisualisationType::Chest, ui::TemplateSpriteCollection::Get("IapGoldChest"), {0, 4}},
        };
        // Builds the two amount rows in the same way. Each is 60 high: Gold at y -10 reaches down
        // to -40 and Cash at -80 starts at -50, which leaves a gap of 10.
        for (const auto& [name, y, type] : {std::tuple{"Gold", -10.0f, CurrencyType::Gold},
                                            std::tuple{"Cash", -80.0f, CurrencyType::Cash}}) {
          host::GameObject& amount = parts::Element(std::string(name) + "Amount", root, {260, 60}, {0, y});
          auto& currency = amount.Add<ui::CurrencyView>();
          currency._amountText = &parts::Label("Amount", amount, {180, 60}, {30, 0});
          currency._icon = &parts::Element("Icon", amount, {56, 56}, {-100, 0}).Add<host::Image>();
          currency._currencyType = type;
          (type == CurrencyType::Gold ? view._goldView : view._cashView) = &currency;
        }
        host::GameObject& badge = parts::Element("DealBadge", root, {130, 130}, {110, 250});
        parts::WithSprite(badge.Add<host::Image>(), "SpecialDealDiscountBadge");
        view._dealBadge = &badge;
        view._dealBadgeText = &parts::Label("Label", badge, {120, 80});
        ui::buttons::VRNButton& buy = parts::Button("BuyButton", root, {240, 90}, {0, -240}, "");
        // The price is written into the button's first text. A button without texts leaves the
        // field null, which Initialize checks before writing.
        view._priceText = buy.texts().empty() ? nullptr : buy.texts().front().get();
        buy.onClick.Subscribe({&view, &CurrencyIAPShopPopupCombiDealView::OnBuyClicked});
        return view;
      });
  return kTemplate;
}

// Builds an offer tile with both amount groups, all badges and the price button. Which of them are
// seen is decided when the tile is filled.
const host::Template<CurrencyIAPShopPopupItemView>& CurrencyIAPShopPopupItemView::Template() {
  static const host::Template<CurrencyIAPShopPopupItemView> kTemplate(
      "CurrencyIAPShopPopupItemView", []() -> CurrencyIAPShopPopupItemView& {
        host::GameObject& root = host::GameObject::Create("CurrencyIAPShopPopupItemView");
        host::RectTransform::Ensure(root).SetSizeDelta({kTileWidth, kTileHeight});
        auto& view = root.Add<CurrencyIAPShopPopupItemView>();
        parts::WithSprite(parts::Element("Frame", root, {kTileWidth, kTileHeight}).Add<host::Image>(), "SpecialDealTile");
        view._openTweener = &root.Add<ui::tweening::Tweener>();
        host::GameObject& banner = parts::Element("ValueBanner", root, {280, 56}, {0, 270});
        parts::WithSprite(banner.Add<host::Image>(), "SpecialDealBanner");
        view._valueBanner = &banner;
        view._valueBannerText = &parts::Label("Label", banner, {270, 56});
        host::GameObject& slot = parts::Element("PictureSlot", root, {220, 220}, {0, 110});
        view._offerImage = &parts::Element("Picture", slot, {220, 220}).Add<host::Image>();
        // The group's root is created first because AmountView needs it as parent; the view is
        // filled in on the next line. Both groups share this position, so only one may be visible
        // at a time.
        view._defaultGroup = {&parts::Element("DefaultAmount", root, {280, 120}, {0, -60}), nullptr};
        view._defaultGroup.currencyView = &AmountView(*view._defaultGroup.root, "Currency", {0, 0}, false);
        view._multipliedGroup = {&parts::Element("MultipliedAmount", root, {280, 120}, {0, -60}), nullptr};
        view._multipliedGroup.currencyView = &AmountView(*view._multipliedGroup.root, "Currency", {0, 0}, true);
        // The tweener sits on the multiplied group's root, so the default group is not moved by
        // it.
        view._badgeTweener = &view._multipliedGroup.root->Add<ui::tweening::Tweener>();
        host::GameObject& bonus = parts::Element("BonusBadge", root, {120, 60}, {-90, 200});
        // The settings go into the component as it is added, so the label has to exist before
        // that.
        ui::widgets::EventBonusCurrencyBadgeSettings bonusSettings;
        bonusSettings.currencyAmountText = &parts::Label("Amount", bonus, {110, 50});
        view._bonusBadge = &bonus.Add<ui::widgets::EventBonusCurrencyBadge>(bonusSettings);
        bonus.SetActive(false);
        ui::buttons::VRNButton& buy = parts::Button("BuyButton", root, {240, 90}, {0, -240}, "");
        ui::buttons::PriceButtonSettings price;
        host::GameObject& old = parts::Element("OldPrice", buy.gameObject(), {200, 36}, {0, 62});
        price.comparisonPriceContainer = &old;
        price.comparisonPriceLabel = &parts::Label("Label", old, {200, 36});
        host::GameObject& off = parts::Element("OffBadge", buy.gameObject(), {120, 50}, {110, 50});
        parts::WithSprite(off.Add<host::Image>(), "SpecialDealDiscountBadge");
        price.discountPercentageBadge = &off;
        price.discountPercentageLabel = &parts::Label("Label", off, {120, 50});
        price.priceLabel = buy.texts().empty() ? nullptr : buy.texts().front().get();
        auto& priceButton = buy.gameObject().Add<ui::buttons::PriceButton>(price);
        // The click goes to the price button, not to the tile. The price button holds the purchase
        // callback it was given in Refresh.
        buy.onClick.Subscribe({&priceButton, &ui::buttons::PriceButton::OnClicked});
        view._priceButton = &priceButton;
        return view;
      });
  return kTemplate;
}

namespace {

// Builds one tab's content around a bar made by the caller. The content is returned switched off
// and without tiles.
CurrencyIAPShopPopupContent& BuildContent(host::GameObject& parent, CurrencyType currency,
                                          StaticPopupCurrencyBarsCurrencyBarView& bar) {
  const std::string name = foundation::EnumExtensions::EnumName(currency);
  host::GameObject& root = parts::Element(name + "Content", parent, {1040, 700}, {0, -80});
  auto& content = root.Add<CurrencyIAPShopPopupContent>();
  content._currencyType = currency;
  content._currencyBar = &bar;
  host::GameObject& scrollObject = parts::Element("Row", root, {1040, 680});
  // The row starts with no width, and Show sets it once the number of tiles is known.
  host::GameObject& row = parts::Element("Tiles", scrollObject, {0, kTileHeight});
  host::RectTransform& rowRect = host::RectTransform::Ensure(row);
  // The row grows to the right from the view's left edge.
  rowRect.SetAnchorMin({0, 0.5f});
  rowRect.SetAnchorMax({0, 0.5f});
  rowRect.SetPivot({0, 0.5f});
  rowRect.SetAnchoredPosition({kTileSpacing, 0});
  auto& layout = row.Add<ui::layout::HorizontalLayoutGroup>();
  layout.SetSpacing(kTileSpacing);
  // The layout group only places the tiles. They keep the size from their templates, which the
  // width computed in Show depends on.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildAlignment(host::TextAnchor::MiddleLeft);
  auto& scroll = scrollObject.Add<host::ScrollView>();
  scroll.content = &rowRect;
  scroll.horizontal = true;
  scroll.vertical = false;
  content._scrollView = &scroll;
  // Deals, offers and the more-offers tile share the row.
  content._combiDealParent = &row;
  content._itemParent = &row;
  // This tile is created in the row before any pooled tile is added, which is why its Initialize
  // moves it to the end.
  host::GameObject& more = parts::Element("MoreOffers", row, {kTileWidth, kTileHeight});
  parts::WithSprite(more.Add<host::Image>(), "SpecialDealTile");
  auto& moreView = more.Add<CurrencyIAPShopPopupMoreOffersView>();
  moreView._openTweener = &more.Add<ui::tweening::Tweener>();
  ui::buttons::VRNButton& moreButton = parts::Button("MoreOffersButton", more, {260, 120}, {0, 0}, "more_offers");
  moreButton.onClick.Subscribe({&moreView, &CurrencyIAPShopPopupMoreOffersView::OnClicked});
  host::GameObject& saleBadge = parts::Element("SaleBadge", more, {160, 60}, {0, 200});
  parts::WithSprite(saleBadge.Add<host::Image>(), "SpecialDealBanner");
  parts::Label("Label", saleBadge, {150, 60}, {0, 0}, "sale");
  moreView._saleBadge = &saleBadge;
  saleBadge.SetActive(false);
  content._moreOffersView = &moreView;
  // The pools get an object of their own under the content, outside the scrolling row, so it is
  // not laid out as a tile.
  host::GameObject& pools = host::GameObject::Create("Pools", &root);
  content._combiDealPool =
      &pools.Add<CurrencyIAPShopPopupCombiDealViewObjectPool>(CurrencyIAPShopPopupCombiDealView::Template());
  content._itemPool = &pools.Add<CurrencyIAPShopPopupItemViewObjectPool>(CurrencyIAPShopPopupItemView::Template());
  root.SetActive(false);
  return content;
}

}  // namespace

// Assembles the popup and fills the fields that Initialize and OnPopupOpen use. The bars come
// before the contents because BuildContent needs them.
CurrencyIAPShopPopup& CurrencyIAPShopPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("CurrencyIAPShopPopup", {1080, 1920});
  auto& popup = frame.root.Add<CurrencyIAPShopPopup>();
  popups::AttachFrame(popup, frame);
  // Everything lies inside the safe area of the screen.
  host::GameObject& panel = parts::SafeAreaLayout(frame.panel, {1080, 1920});

  parts::Label("Title", panel, {600, 90}, {0, 600}, "shop");
  ui::buttons::VRNButton& close = parts::Button("CloseButton", panel, {90, 90}, {480, 600}, "");
  // The handler is bound through the base class, where OnCloseClicked is declared. As the method
  // is virtual, an override would still be called.
  close.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});

  host::GameObject& barsRoot = parts::Element("CurrencyBars", panel, {1040, 90}, {0, 500});
  StaticPopupCurrencyBarsCurrencyBarView& cashBar = BuildStaticPopupCurrencyBar("CashBar", barsRoot, "Cash", {-250, 0});
  StaticPopupCurrencyBarsCurrencyBarView& goldBar = BuildStaticPopupCurrencyBar("GoldBar", barsRoot, "Gold", {250, 0});

  host::GameObject& tabsObject = parts::Element("Tabs", panel, {1040, 100}, {0, 380});
  auto& tabs = tabsObject.Add<CurrencyIAPShopPopupTabController>();
  // Each pass makes a tab button, its sale banner and the tab view that joins them to a currency.
  // UpdateSaleBanners finds the tab through that currency.
  for (const auto& [currency, x, key] : {std::tuple{CurrencyType::Cash, -250.0f, "iap.tab.cash"},
                                          std::tuple{CurrencyType::Gold, 250.0f, "iap.tab.gold"}}) {
    const std::string name = foundation::EnumExtensions::EnumName(currency);
    ui::buttons::VRNButton& button = parts::Button(name + "Tab", tabsObject, {420, 100}, {x, 0}, key);
    auto& tab = button.gameObject().Add<CurrencyIAPShopPopupContentTabView>();
    tab._tabId = currency;
    tab._button = &button;
    host::GameObject& banner = parts::Element("SaleBanner", button.gameObject(), {300, 44}, {0, -70});
    parts::WithSprite(banner.Add<host::Image>(), "SpecialDealBanner");
    ui::timers::SaleBannerViewSettings settings;
    settings.bannerText = &parts::Label("Headline", banner, {290, 44}, {0, 0}, "sale");
    tab._saleBannerView = &banner.Add<ui::timers::SaleBannerView>(settings);
    tab._saleBannerRoot = &banner;
    // The banner stays off until UpdateSaleBanners finds a running sale for the tab.
    banner.SetActive(false);
    tabs._tabs.emplace_back(&tab);
  }
  popup._tabController = &tabs;
  // Each content gets the bar of its own currency, since FindCurrencyAnimationTarget sends a
  // currency to the bar of the content that matches it.
  popup._contents.emplace_back(&BuildContent(panel, CurrencyType::Cash, cashBar));
  popup._contents.emplace_back(&BuildContent(panel, CurrencyType::Gold, goldBar));
  return popup;
}

// Passes on the Build function rather than a finished popup, so the building is left to the
// template.
popups::PopupTemplate CurrencyIAPShopPopup::Template() {
  return popups::PopupTemplate::Of<CurrencyIAPShopPopup>(&CurrencyIAPShopPopup::Build);
}

}  // namespace fernwake::views
