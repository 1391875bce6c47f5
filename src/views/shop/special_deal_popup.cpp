/*
 * Fills a popup from the deal carried by its open request and sells that deal's product.
 * Initialize wires one purchase watcher whose filters ask for the shown deal each time they run,
 * so the same watcher serves later deals too. OnPopupOpen stores the deal, takes one pooled tile
 * per reward and then enables the watcher, whose reports drive the discount badge and the buy
 * button. OnPopupClosed undoes that showing, while the purchase flag and the watcher outlast it.
 * The reward tile picks its preview by kind and falls back to a currency look when a card has no
 * records.
 */
#include "views/shop/special_deal_popup.h"

#include <algorithm>
#include <utility>

#include "foundation/general/extensions.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/layout/vrn_layout_group.h"
#include "views/buildings/building_image.h"

namespace fernwake::views {

using foundation::Localization;
namespace parts = popups::parts;

namespace {

// A product's price sources as the price ratio reads them.
struct ProductPrices {
  // Held by reference, so the value must not outlive the product; PriceRatio keeps both products
  // alive through its own pointers for the length of the call.
  const app::FERNStoreProduct& product;
  foundation::decimal Price() const { return product.Price; }
  foundation::decimal EuroPrice() const { return product.EuroPrice; }
  foundation::decimal DollarPrice() const { return product.DollarPrice; }
};

// 0 when either product is missing.
foundation::decimal PriceRatio(const ui::StoreProductPtr& product, const ui::StoreProductPtr& oldPrice) {
  // Zero doubles as the "no discount" answer, which OnIAPsChanged tests for before it computes a
  // percentage.
  if (!product || !oldPrice) return foundation::decimal(0);
  const ProductPrices a{*product};
  const ProductPrices b{*oldPrice};
  return foundation::Extensions::GetPriceRatio(&a, &b);
}

}  // namespace

// ---- reward tile ----

void SpecialDealPopupItemView::ShowOnly(Kind kind) {
  // Every object is switched both on and off here, because a pooled tile still carries the state
  // of the reward it showed before.
  _kind = kind;
  if (_buildingPreview) _buildingPreview->SetActive(kind == Kind::Building);
  if (_cardPreview) _cardPreview->SetActive(kind == Kind::Card);
  if (_currencyPreview) _currencyPreview->SetActive(kind == Kind::Currency);
  // A building shows its name, a currency its amount, a card both (the amount on the card).
  if (_rewardNameText) _rewardNameText->gameObject().SetActive(kind == Kind::Building || kind == Kind::Card);
  if (_rewardAmountText) _rewardAmountText->gameObject().SetActive(kind == Kind::Currency);
}

// The name is set even without an image object, so such a tile still says what the reward is.
void SpecialDealPopupItemView::Initialize(const app::TARNBuildingProperties& building) {
  ShowOnly(Kind::Building);
  if (ui::IBuildingImage* image = _buildingImage.get()) {
    image->Initialize(building, ui::MaterialType::UIClip, ui::BuildingImageFilterFallback::FullyLocked, 0);
    // Remembered so that Deinitialize releases the image only when this tile really initialised
    // it, and not after a currency or card showing.
    _buildingShown = true;
  }
  if (_rewardNameText) _rewardNameText->SetLocalizedString(building.LocalizedName());
}

// Serves plain currencies and is also the fallback for cards. It calls ShowOnly itself, so it
// overrides whatever kind was chosen before.
void SpecialDealPopupItemView::ShowCurrency(const app::Currency& currency) {
  ShowOnly(Kind::Currency);
  if (host::Image* image = _currencyImage.get()) {
    image->SetSprite(ui::CurrencySpriteAssetCollection::GetCurrencySprite(currency, ui::CurrencySpriteSize::Large));
  }
  if (_rewardAmountText) _rewardAmountText->SetLocalizedString(Localization::Integer(currency.Value()));
}

void SpecialDealPopupItemView::Initialize(const app::Currency& currency, const app::Properties* properties) {
  // Everything but a card takes the plain path, so the record lookup below runs for card
  // currencies only.
  if (currency.ToCurrencyType() != foundation::CurrencyType::Card) {
    ShowCurrency(currency);
    return;
  }
  // Used as the card list when there are no properties: the search then ends at once and the
  // reward takes the fallback below.
  static const std::vector<app::CardProperties> kNoCards;
  const auto& cards = properties != nullptr ? properties->AllCardProperties() : kNoCards;
  const auto card = std::find_if(cards.begin(), cards.end(),
                                 [&](const app::CardProperties& c) { return c.CurrencyName() == currency.Name(); });
  // The card objects are switched on before the preview is initialised; if that fails,
  // ShowCurrency switches them off again.
  ShowOnly(Kind::Card);
  popups::AnimalCardPreviewView* preview = _animalCardPreviewView.get();
  // The order of the tests matters: a found card proves that properties is not null, so
  // AllAnimalProperties can be called on it. The preview's own result comes last and decides
  // whether the card tile stays.
  const bool shown = card != cards.end() && preview != nullptr &&
                     preview->Initialize(cards, properties->AllAnimalProperties(), currency,
                                         popups::CardFrameSize::Large, ui::MaterialType::UIClip,
                                         popups::CardFrameView::LockedState::None);
  if (!shown) {
    // The deal names a card the balance cannot show: its amount still shows, as a currency.
    host::EngineLog::Error("[SpecialDealPopup] The card reward " + currency.Name() +
                           " has no card or animal record; it shows as a currency");
    // Must come before ShowCurrency. In the built template the preview sits on the card object
    // itself, so activating it afterwards would show the card over the currency tile.
    if (preview != nullptr) preview->gameObject().SetActive(true);
    ShowCurrency(currency);
    return;
  }
  if (_cardAmountText) {
    _cardAmountText->SetLocalizedString(
        Localization::Format(Localization::Key(CardAmountFormatKey), {Localization::Integer(currency.Value())}));
  }
  // card is dereferenced only here, past the fallback's return, where it is known to point at a
  // record.
  if (_rewardNameText) _rewardNameText->SetLocalizedString(Localization::Key(card->StringReference()));
}

// May run more than once, as it does when a tile already deinitialised is destroyed: the cleared
// flag makes the second call skip the image.
void SpecialDealPopupItemView::Deinitialize() {
  if (_buildingShown) {
    if (ui::IBuildingImage* image = _buildingImage.get()) image->Deinitialize();
  }
  _buildingShown = false;
  _kind = Kind::None;
}

void SpecialDealPopupItemView::OnDestroy() {
  Deinitialize();
  host::Behaviour::OnDestroy();
}

// ---- popup ----

void SpecialDealPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  // The base runs first, before this class takes what it needs from the model. The model is kept
  // as a plain pointer, so it must outlive the popup's use of it.
  Popup::Initialize(model, popupViewModel);
  _model = &model;
  _purchaseHandler = model.PurchaseHandler();
  if (ui::DynamicScrollRect* scroll = _scrollRect.get(); scroll != nullptr && _itemParent) {
    // The anchor fraction is read from the row's pivot, so the two agree; Build sets the pivot to
    // 0.5, which centres a row narrower than the view.
    scroll->SetHorizontalAnchor(host::RectTransform::Ensure(*_itemParent).pivot().x);
  }
  // On a repeated Initialize the subscription and the button let go of the old watcher before it
  // is destroyed, since both were attached to it.
  _iapsChanged.Reset();
  if (_iapButton) _iapButton->Deinitialize();
  _iapWatcher.reset();
  if (ui::IAPStoreWatchers* store = model.IAPStore()) {
    // The products of the deal shown; none matches while no deal shows.
    _iapWatcher = store->CreateIAPWatcher(
        [this](const app::FERNStoreProduct& product) {
          // Asked at call time instead of captured, so the filter follows whichever deal is open
          // and matches nothing between showings.
          const shop::SpecialDeal* deal = ShownDeal();
          return deal != nullptr && product.Category == app::StoreProductCategory::SpecialDeal &&
                 product.GameProductName == deal->PriceIdentifier();
        },
        [this](const app::FERNStoreProduct& product) {
          const shop::SpecialDeal* deal = ShownDeal();
          return deal != nullptr && product.Category == app::StoreProductCategory::OriginalPrice &&
                 product.GameProductName == deal->OriginalPriceIdentifier();
        });
    // Subscribed while the watcher is still unused; OnPopupOpen enables it later, so its reports
    // find the handler in place.
    _iapsChanged = decltype(_iapsChanged)(_iapWatcher->IAPsChangedEvent, {this, &SpecialDealPopup::OnIAPsChanged});
    if (_iapButton) {
      _iapButton->Initialize(*_iapWatcher, [this](const ui::StoreProductPtr& product) { OnBuyClicked(product); });
    }
  }
  // Until a watcher tells of both products there is no discount to show.
  if (_discountContainer) _discountContainer->SetActive(false);
}

void SpecialDealPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  // Drops the deal of an earlier showing first, so a rejected request below leaves no old deal
  // that could still be bought.
  Forget();
  auto request = GetRequest<app::SpecialDealPopupRequest>();
  // A missing request and a deal of another type both end as null and take the same error path.
  auto* deal = request ? dynamic_cast<shop::SpecialDeal*>(request->Deal) : nullptr;
  if (deal == nullptr || !request->IsValid()) {
    host::EngineLog::Error("[SpecialDealPopup] Opened without a running special deal");
    ClosePopup(true);
    return;
  }
  _deal = host::LifetimePtr<shop::SpecialDeal>(*deal);
  // Tied to the deal's lifetime as well as to this popup, as the deal belongs to someone else and
  // may go first.
  _dealChanged = host::EventSubscription<>::WhileAlive(deal->Lifetime(), deal->StateChangedEvent,
                                                       {this, &SpecialDealPopup::OnDealStateChanged});
  // Tiles of an earlier showing go back to the pool, and the list is cleared with them, since its
  // entries would otherwise refer to tiles the pool may hand out again.
  if (SpecialDealPopupItemViewObjectPool* pool = _itemViewPool.get()) pool->PushAll();
  _shownItems.clear();
  if (ui::DynamicScrollRect* scroll = _scrollRect.get()) scroll->SetHorizontalNormalizedPosition(0);
  if (_titleText) _titleText->SetLocalizedString(Localization::Key(deal->Properties().StringReference()));

  const app::Reward& reward = deal->Reward();
  const app::Properties* properties = _model != nullptr ? _model->Properties() : nullptr;
  if (!reward.IsEmpty()) {
    for (const app::TARNBuildingProperties* building : reward.Buildings()) {
      if (building != nullptr) AddItem([building](SpecialDealPopupItemView& item) { item.Initialize(*building); });
    }
    const app::Currencies& currencies = reward.Currencies();
    for (int i = 0; i < currencies.KeyCount(); ++i) {
      const app::Currency currency = currencies[i];
      // The reference to the loop's local currency is sound only because AddItem runs the function
      // before it returns and does not store it.
      AddItem([&currency, properties](SpecialDealPopupItemView& item) { item.Initialize(currency, properties); });
    }
  }
  if (_itemParent) {
    // The row is as wide as its tiles, so the scroll view knows when it overflows.
    const float count = static_cast<float>(_shownItems.size());
    host::RectTransform& row = host::RectTransform::Ensure(*_itemParent);
    // Three tiles give 3 * 220 + 2 * 20 = 700, which fits the 900 wide view; four give 940 and
    // overflow it. With no tiles the sum is -20, which max raises to 0. The height is kept.
    row.SetSizeDelta({std::max(0.0f, count * ItemWidth + (count - 1) * ItemSpacing), row.sizeDelta().y});
  }
  if (ui::timers::DateTimeTimerView* timer = _timerView.get()) timer->StartTimer(deal->EndTime(), true, nullptr);
  // Enabled only after _deal is set, because until then both filters reject every product.
  if (_iapWatcher) _iapWatcher->Enable();
  if (ui::DynamicScrollRect* scroll = _scrollRect.get()) {
    _movementTypeChanged = host::EventSubscription<>::WhileAlive(*scroll, scroll->MovementTypeChangedEvent,
                                                                 {this, &SpecialDealPopup::ApplyMovementType});
  }
  // Applied once by hand, as the event tells only of later changes and the shadow needs a starting
  // state.
  ApplyMovementType();
}

// Buildings and currencies share this path, so a tile is listed only after it has been filled.
// Without a pool nothing is added, and the row keeps a width of 0.
void SpecialDealPopup::AddItem(const std::function<void(SpecialDealPopupItemView&)>& initialize) {
  SpecialDealPopupItemViewObjectPool* pool = _itemViewPool.get();
  if (pool == nullptr) return;
  SpecialDealPopupItemView& item = pool->Pop(_itemParent.get());
  initialize(item);
  _shownItems.emplace_back(item);
}

std::vector<SpecialDealPopupItemView*> SpecialDealPopup::ShownItems() const {
  std::vector<SpecialDealPopupItemView*> items;
  for (const auto& item : _shownItems) {
    if (item) items.push_back(item.get());
  }
  return items;
}

void SpecialDealPopup::ApplyMovementType() {
  const ui::DynamicScrollRect* scroll = _scrollRect.get();
  if (_shadowContainer) {
    // The shadow shows only in the elastic mode; with no scroll view it is hidden.
    _shadowContainer->SetActive(scroll != nullptr && scroll->movementType == host::ScrollView::MovementType::Elastic);
  }
}

void SpecialDealPopup::OnIAPsChanged(ui::StoreProductPtr product, ui::StoreProductPtr oldPrice) {
  // Runs on each report of the watcher, and either product may be null; the badge is then hidden
  // again, so no old percentage stays in view.
  const foundation::decimal ratio = PriceRatio(product, oldPrice);
  const bool discounted = ratio != foundation::decimal(0);
  if (_discountContainer) _discountContainer->SetActive(discounted);
  if (discounted && _discountLabel) {
    // The ratio is the part still paid: 0.7 gives 30 percent off. Halves round up here, so 0.665
    // gives 33.5 and shows 34.
    const foundation::decimal percent = foundation::decimal::Round(
        (foundation::decimal(1) - ratio) * foundation::decimal(100), 0, foundation::DecimalRounding::AwayFromZero);
    _discountLabel->SetLocalizedString(
        Localization::Concat({Localization::Format(Localization::Key("percentage"), {Localization::Integer(percent)}),
                              Localization::LiteralWhiteSpace(), Localization::Literal("Off")}));
  }
}

void SpecialDealPopup::OnDealStateChanged() {
  // A state change that leaves the deal active is ignored. A deal that is already gone counts as
  // ended and closes the popup as well.
  const shop::SpecialDeal* deal = ShownDeal();
  if (deal != nullptr && deal->Active()) return;
  // Expired or bought: nothing is left to offer.
  if (IsOpen() && !IsClosing()) ClosePopup(true);
}

void SpecialDealPopup::OnBuyClicked(const ui::StoreProductPtr& product) {
  // One purchase at a time: a second press while the first runs would buy twice.
  if (_purchaseRunning || _purchaseHandler == nullptr || !product || ShownDeal() == nullptr) return;
  // Neither closing nor reopening clears this flag, only the purchase's answer does. A popup
  // reopened with another deal therefore still refuses to buy until the first purchase has ended.
  _purchaseRunning = true;
  if (_iapButton) _iapButton->SetInteractable(false);
  // A weak handle, so a waiting purchase does not prolong the view's life but can tell that it
  // ended.
  std::weak_ptr<const void> alive = _lifetime.Get();
  // Keeping the request itself alive means a later request cannot take its address, so the
  // comparison in the success callback reliably tells the two showings apart.
  const std::shared_ptr<app::PopupRequest> shown = Request();
  auto finished = [this, alive] {
    // Tested before any member is touched, as this may be a dangling pointer by then. The returned
    // false also stops the success callback before it calls IsOpen.
    if (alive.expired()) return false;
    _purchaseRunning = false;
    if (_iapButton) _iapButton->SetInteractable(true);
    return true;
  };
  // Both outcomes run finished, which gives the button back; only the granted one goes on to close
  // the popup, and it skips the animation when none can play.
  _purchaseHandler->InitiatePurchase(
      product,
      [this, finished, shown] {
        // Granted: only the popup still showing that deal closes.
        if (finished() && IsOpen() && !IsClosing() && Request() == shown) ClosePopup(!CanPlayCloseAnimation());
      },
      [finished] { finished(); });
}

// Shared by opening, closing and destruction, and harmless when nothing is held. It leaves the
// watcher and the purchase flag alone, since those are not part of a single showing.
void SpecialDealPopup::Forget() {
  _movementTypeChanged.Reset();
  _dealChanged.Reset();
  _deal.reset();
}

void SpecialDealPopup::OnPopupClosed() {
  _movementTypeChanged.Reset();
  if (ui::timers::DateTimeTimerView* timer = _timerView.get()) timer->StopTimer();
  // The counterpart of Enable in OnPopupOpen. The watcher object itself stays, ready for the next
  // opening.
  if (_iapWatcher) _iapWatcher->Disable();
  Forget();
  // Returned here so that a closed popup holds no tiles; the list is cleared along with it for the
  // same reason as on opening.
  if (SpecialDealPopupItemViewObjectPool* pool = _itemViewPool.get()) pool->PushAll();
  _shownItems.clear();
  Popup::OnPopupClosed();
}

void SpecialDealPopup::OnDestroy() {
  Forget();
  // The subscription and the button are detached before the watcher is destroyed below, because
  // both work on it.
  _iapsChanged.Reset();
  if (_iapButton) _iapButton->Deinitialize();
  if (_iapWatcher) _iapWatcher->Disable();
  _iapWatcher.reset();
  Popup::OnDestroy();
}

// ---- templates ----

const host::Template<SpecialDealPopupItemView>& SpecialDealPopupItemView::Template() {
  // Built once on first use and shared from then on; the function inside makes a new tile object
  // each time it is run.
  static const host::Template<SpecialDealPopupItemView> kTemplate(
      "SpecialDealPopupItemView", []() -> SpecialDealPopupItemView& {
        host::GameObject& root = host::GameObject::Create("SpecialDealPopupItemView");
        host::RectTransform::Ensure(root).SetSizeDelta({SpecialDealPopup::ItemWidth, 300});
        auto& item = root.Add<SpecialDealPopupItemView>();
        parts::WithSprite(parts::Element("Frame", root, {SpecialDealPopup::ItemWidth, 300}).Add<host::Image>(),
                          "SpecialDealTile");
        host::GameObject& building = parts::Element("BuildingPreview", root, {180, 180}, {0, 30});
        // The three preview objects registered here are the ones ShowOnly switches, so each kind's
        // parts must sit under its own object to appear and vanish with it.
        item._buildingPreview = &building;
        item._buildingImage = &BuildingImage::Build(building, {180, 180});
        host::GameObject& card = parts::Element("CardPreview", root, {150, 200}, {0, 30});
        item._cardPreview = &card;
        item._animalCardPreviewView = &card.Add<popups::AnimalCardPreviewView>();
        // A child of the card object, so it needs no switch of its own in ShowOnly.
        item._cardAmountText = &parts::Label("CardAmount", card, {150, 50}, {0, -80});
        host::GameObject& currency = parts::Element("CurrencyPreview", root, {160, 160}, {0, 30});
        item._currencyPreview = &currency;
        item._currencyImage = &currency.Add<host::Image>();
        // The amount and the name take the same place on the tile, which works because ShowOnly
        // never shows both. They hang on the root, outside the previews, as the name serves
        // buildings and cards alike.
        item._rewardAmountText = &parts::Label("Amount", root, {200, 60}, {0, -110});
        item._rewardNameText = &parts::Label("Name", root, {200, 60}, {0, -110});
        return item;
      });
  return kTemplate;
}

// Assembles the whole object tree in code and fills the authored references that the other methods
// read. No deal or model is involved yet; those arrive with Initialize and OnPopupOpen.
SpecialDealPopup& SpecialDealPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("SpecialDealPopup", {1000, 1000});
  auto& popup = frame.root.Add<SpecialDealPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::WithSprite(parts::Element("Banner", panel, {1000, 200}, {0, 400}).Add<host::Image>(), "SpecialDealBanner");
  popup._titleText = &parts::Label("Title", panel, {800, 90}, {0, 420});
  ui::VRNText& timerLabel = parts::Label("TimerLabel", panel, {400, 60}, {0, 320});
  popup._timerView = &timerLabel.gameObject().Add<ui::timers::DateTimeTimerView>(
      ui::timers::TimerViewSettings{.timerLabel = &timerLabel});

  host::GameObject& scrollObject = parts::Element("Rewards", panel, {900, 320}, {0, 80});
  host::GameObject& row = parts::Element("Items", scrollObject, {0, 300});
  host::RectTransform& rowRect = host::RectTransform::Ensure(row);
  // Anchored at the view's left edge: the scroll view pins the row's pivot at its anchor fraction of
  // the view's width, so a row that fits stands centred.
  rowRect.SetAnchorMin({0, 0.5f});
  rowRect.SetAnchorMax({0, 0.5f});
  rowRect.SetPivot({0.5f, 0.5f});
  auto& layout = row.Add<ui::layout::HorizontalLayoutGroup>();
  // The same spacing constant enters the row width computed in OnPopupOpen; a different value here
  // would make the row's size disagree with its tiles.
  layout.SetSpacing(ItemSpacing);
  // The tiles keep their own size, so each stays ItemWidth wide as the row width calculation
  // assumes.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildAlignment(host::TextAnchor::MiddleCenter);
  auto& scroll = scrollObject.Add<ui::DynamicScrollRect>();
  scroll.content = &rowRect;
  scroll.horizontal = true;
  scroll.vertical = false;
  popup._scrollRect = &scroll;
  popup._itemParent = &row;
  host::GameObject& shadow = parts::Element("Shadow", scrollObject, {40, 320}, {430, 0});
  parts::WithSprite(shadow.Add<host::Image>(), "SpecialDealShadow");
  popup._shadowContainer = &shadow;

  host::GameObject& discount = parts::Element("Discount", panel, {220, 220}, {360, 300});
  parts::WithSprite(discount.Add<host::Image>(), "SpecialDealDiscountBadge");
  popup._discountContainer = &discount;
  popup._discountLabel = &parts::Label("Label", discount, {200, 80});

  ui::buttons::VRNButton& buy = parts::Button("BuyButton", panel, {360, 130}, {0, -300}, "");
  host::GameObject& oldPrice = parts::Element("OldPrice", buy.gameObject(), {200, 40}, {0, 50});
  ui::VRNText& oldPriceLabel = parts::Label("Label", oldPrice, {200, 40});
  // The price is written on the buy button's own first text; a button without texts leaves the
  // label null.
  auto& iap = buy.gameObject().Add<ui::buttons::IAPButton>(ui::buttons::IAPButtonSettings{
      .button = &buy,
      .oldPriceContainer = &oldPrice,
      .oldPriceLabel = &oldPriceLabel,
      .priceLabel = buy.texts().empty() ? nullptr : buy.texts().front().get()});
  // Clicks go to the IAP button first, which was given OnBuyClicked as its handler in Initialize.
  buy.onClick.Subscribe({&iap, &ui::buttons::IAPButton::OnClicked});
  popup._iapButton = &iap;
  auto& close = parts::Button("CloseButton", panel, {100, 100}, {440, 440}, "");
  // The handler is a member of the base popup, so the receiver is passed as that base type.
  close.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});

  host::GameObject& poolObject = host::GameObject::Create("SpecialDealPopupItemViewPool", &frame.root);
  // The pool sits on its own object under the popup's root and makes its tiles from the shared
  // tile template.
  popup._itemViewPool = &poolObject.Add<SpecialDealPopupItemViewObjectPool>(SpecialDealPopupItemView::Template());
  return popup;
}

popups::PopupTemplate SpecialDealPopup::Template() {
  return popups::PopupTemplate::Of<SpecialDealPopup>(&SpecialDealPopup::Build);
}

}  // namespace fernwake::views
