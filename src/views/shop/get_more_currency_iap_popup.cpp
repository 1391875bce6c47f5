/*
 * Offers the player currency for a price they cannot pay yet, then spends that price once an offer
 * is bought. OnPopupOpen finds what is missing, ShowOffers fills pooled frames with offers, and a
 * tap runs from the frame's price button through Buy to FirePurchaseDone. The requester's callback
 * is moved out of its member before it is used, so one showing answers at most once, whether by
 * purchase, refusal or close. The frames point into the shop's own data, and Forget clears them
 * away both before a new showing and after a close.
 */
#include "views/shop/get_more_currency_iap_popup.h"

#include <utility>

#include "app/popups/currency_iap_shop_popup_request.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/ui/rect_transform.h"
#include "events/ports/live_events.h"
#include "popups/template_parts.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/template_sprites.h"
#include "ui/layout/vrn_layout_group.h"

namespace fernwake::views {

using foundation::CurrencyType;
using foundation::Localization;
using foundation::EnumExtensions::ToLocalization;
namespace parts = popups::parts;

namespace {

constexpr std::string_view Prefix = "[GetMoreCurrencyIAPPopup] ";

}  // namespace

// The cast goes by number alone, so both enums must give the same picture the same value; a value
// added to one needs its twin in the other.
ui::IapVisualisationType ToPictureType(app::IapVisualisationType type) {
  return static_cast<ui::IapVisualisationType>(static_cast<int32_t>(type));
}

// A null event, or one that does not implement IEventBase, gives null, which the frame treats as
// having no bonus.
const events::IEventBase* BonusEvent(const foundation::EventBase* event) {
  return dynamic_cast<const events::IEventBase*>(event);
}

// ---- frame ----

void GetMoreCurrencyIAPPopupIAPFrameView::Initialize(BuyAction buy, const shop::CurrencyShopProductBundle& bundle,
                                                     const shop::ShopManager& shopManager,
                                                     const shop::CurrencyShopProductBundle* comparison) {
  _buy = std::move(buy);
  // These are addresses, not copies: the bundle, the comparison and the shop manager must stay
  // alive until Deinitialize clears the pointers.
  _bundle = &bundle;
  _comparison = comparison;
  _shopManager = &shopManager;
  _normalProduct = bundle.NormalStoreProduct();
  _activeProduct = bundle.ActiveProduct();
  const app::Currency normal = bundle.NormalCurrency();
  const CurrencyType type = normal.ToCurrencyType();
  if (_currencyTypeText) _currencyTypeText->SetLocalizedString(ToLocalization(type, true));
  const auto picture =
      ui::CurrencySpriteAssetCollection::GetCurrencyIapVisualisation(type, ToPictureType(bundle.CurrencyIapProperties().IapVisualisationType()));
  const bool priced = _activeProduct && !_activeProduct->FormattedPrice.empty();
  if (!picture || !priced) {
    // Shown all the same: the stand-in picture or an empty price.
    host::EngineLog::Error(std::string(Prefix) + "The offer '" + bundle.CurrencyIapProperties().Identifier() +
                           "' has no " + (!picture ? "picture" : "price") + "; it shows without it");
  }
  if (host::Image* image = _offerImage.get()) {
    image->SetSprite(picture ? picture->Sprite
                             : ui::CurrencySpriteAssetCollection::GetCurrencySprite(
                                   normal.ToCurrencyType(), ui::CurrencySpriteSize::Large));
    host::RectTransform::Ensure(image->gameObject()).SetAnchoredPosition(picture ? picture->PositionOffset : host::Vector2{0, 0});
  }
  if (ui::buttons::PriceButton* price = _priceButton.get()) {
    // The handler reads _buy when it is clicked, not when it is set up, so a click after
    // Deinitialize finds it empty and does nothing.
    price->Initialize(_activeProduct, _normalProduct, [this](const ui::StoreProductPtr& product) {
      if (_buy) _buy(product);
    });
  }
  Refresh();
}

void GetMoreCurrencyIAPPopupIAPFrameView::Refresh() {
  // Makes a refresh harmless before Initialize and after Deinitialize, when both pointers are
  // null.
  if (_bundle == nullptr || _shopManager == nullptr) return;
  const auto& entry = _bundle->CurrencyIapProperties();
  // Static, so a reference to the empty list cannot outlive it.
  static const std::vector<app::Currency> kNone;
  const std::vector<app::Currency>& bonusCurrencies = entry.BonusEventCurrencies() ? *entry.BonusEventCurrencies() : kNone;
  const auto [event, bonus] = _shopManager->GetFirstBonusCurrency(bonusCurrencies);
  const events::IEventBase* bonusEvent = BonusEvent(event);
  // Needs both an event and a valid amount. The result also decides below whether the percentage
  // badge may show.
  const bool bonusShown = bonusEvent != nullptr && bonus.IsValid();
  if (ui::widgets::EventBonusCurrencyBadge* badge = _bonusBadge.get()) {
    // The badge follows the event's end itself; it never changes the event.
    if (bonusShown) {
      badge->Show(const_cast<events::IEventBase&>(*bonusEvent), bonus);
    } else {
      badge->Hide();
    }
  }
  const int64_t normalAmount = _normalProduct ? _bundle->NormalCurrency().Value() : 0;
  const int64_t activeAmount = _activeProduct ? _bundle->ActiveCurrency().Value() : 0;
  if (host::Image* image = _percentageBadgeImage.get()) {
    // An active price of 3.99 against a normal 4.99 gives about 0.8 and the purple sprite; equal
    // prices give 1 and the red one.
    const bool cheaper = ProductPriceRatio(_activeProduct.get(), _normalProduct.get()) < foundation::decimal(1);
    image->SetSprite(cheaper ? _purpleBadgeSprite : _redBadgeSprite);
  }
  // Offers are told apart by address. That works because the popup takes the comparison and each
  // frame's bundle from the same list, so the comparison's own frame sees equal pointers.
  FrameBadgeInput input{normalAmount, activeAmount, _comparison != nullptr && _comparison != _bundle, 0, {}};
  if (input.comparesWithOther) {
    const ui::StoreProductPtr comparisonActive = _comparison->ActiveProduct();
    input.comparisonActiveAmount = comparisonActive ? _comparison->ActiveCurrency().Value() : 0;
    // This offer's price is on top, so the comparison's amount times the ratio is what the
    // comparison would grant for this offer's price. Without an active product there, both amount
    // and ratio are 0 and no badge results.
    input.priceRatio = ProductPriceRatio(_activeProduct.get(), comparisonActive.get());
  }
  _badge = ComputeFrameBadge(input);
  if (_badge.multiplied) {
    if (_superText) {
      _superText->SetLocalizedString(
          Localization::Format(Localization::Key(AmountKey), {Localization::Integer(normalAmount)}));
    }
    if (_superTextRoot) _superTextRoot->SetActive(true);
    // The tween starts over on each refresh for as long as the sale grants more than the normal
    // product.
    if (ui::tweening::Tweener* tweener = _percentageBadgeTweener.get()) tweener->PlayFromStart();
  } else {
    // Undoes what an earlier refresh may have shown, since a sale can end while the frame is on
    // screen and the frame itself is reused.
    if (_superTextRoot) _superTextRoot->SetActive(false);
    if (ui::tweening::Tweener* tweener = _percentageBadgeTweener.get()) tweener->StopAndReset(false);
  }
  if (_percentageText) _percentageText->SetLocalizedString(Localization::Percentage(_badge.percentage, 0));
  // The bonus badge takes precedence: while it shows, a percentage that would otherwise be visible
  // is hidden.
  if (_percentageBadge) _percentageBadge->SetActive(_badge.shown && !bonusShown);
  if (_amountText) {
    _amountText->SetLocalizedString(
        Localization::Format(Localization::Key(AmountKey), {Localization::Integer(activeAmount)}));
  }
}

void GetMoreCurrencyIAPPopupIAPFrameView::Buy() {
  // Goes through the price button, the same path as a tap on it, rather than calling _buy
  // directly.
  if (ui::buttons::PriceButton* price = _priceButton.get()) price->OnClicked();
}

void GetMoreCurrencyIAPPopupIAPFrameView::Deinitialize() {
  // The badge and the tween are stopped first, as they run on their own and would carry over to
  // the frame's next offer. Clearing the pointers then turns Refresh into a no-op.
  if (ui::widgets::EventBonusCurrencyBadge* badge = _bonusBadge.get()) badge->Hide();
  if (ui::tweening::Tweener* tweener = _percentageBadgeTweener.get()) tweener->StopAndReset(false);
  _buy = nullptr;
  _bundle = nullptr;
  _comparison = nullptr;
  _shopManager = nullptr;
  _normalProduct.reset();
  _activeProduct.reset();
  _badge = {};
}

// ---- popup ----

void GetMoreCurrencyIAPPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  IAPPopup::Initialize(model, popupViewModel);
  // Just the model is kept here; game state and shop are read from it anew at each opening, as
  // either may be null.
  _model = &model;
}

void GetMoreCurrencyIAPPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  IAPPopup::OnPopupOpen(request);
  // Comes before the early returns below, so even a failed opening starts without old frames,
  // banner or subscription.
  Forget();
  // A token for this one showing. The popup holds the lasting reference and purchase answers hold
  // weak ones, so resetting it cuts off answers that are still on their way.
  _showing = std::make_shared<Showing>(Showing{this});
  const auto typed = GetRequest<app::GetMoreCurrencyIAPPopupRequest>();
  _gameState = _model != nullptr ? _model->GameState() : nullptr;
  _shopManager = _model != nullptr ? _model->GameShopManager() : nullptr;
  _shopLifetime = _shopManager != nullptr ? _shopManager->Lifetime() : std::weak_ptr<const void>{};
  if (!typed) {
    host::EngineLog::Error(std::string(Prefix) + "Opened without a price");
    // Without a request of the expected type there is no price and no callback to answer, so
    // closing is all that is left.
    ClosePopup(true);
    return;
  }
  _price = typed->PurchasePrice;
  // A request shown again after it reported (the popup manager may show it once more) reports nothing.
  _callback = Reported(request) ? nullptr : typed->PurchaseCallback;
  if (_gameState == nullptr || _shopManager == nullptr) {
    host::EngineLog::Error(std::string(Prefix) + "Opened without a running game's shop");
    // Answers the requester with a failure and closes the popup, so the caller is not left
    // waiting.
    FirePurchaseDone(false, std::nullopt);
    return;
  }
  // Gold comes first and one currency is handled per showing. A price of 500 gold and 2000 cash
  // against a balance of 300 and 1500 lacks 200 gold and 500 cash, so this showing offers gold for
  // the missing 200; the cash is left to a later one.
  const app::Currencies missing = _gameState->Balance().MissingCurrencies(*_price);
  if (missing.GetValue(CurrencyType::Gold) > 0) {
    ShowOffers(CurrencyType::Gold, missing.GetValue(CurrencyType::Gold));
  } else if (missing.GetValue(CurrencyType::Cash) > 0) {
    ShowOffers(CurrencyType::Cash, missing.GetValue(CurrencyType::Cash));
  } else {
    // Reached when nothing is missing or when what is missing is neither gold nor cash.
    host::EngineLog::Error("GetMoreCurrencyIAPPopup does not support currencies=" + missing.ToString());
    FirePurchaseDone(false, std::nullopt);
  }
}

// Expects a non-null shop manager and a popup already cleared by Forget, because frames are added
// to whatever _frames holds.
void GetMoreCurrencyIAPPopup::ShowOffers(CurrencyType currency, int64_t missing) {
  _shownCurrency = currency;
  const foundation::LocalizedString name = ToLocalization(currency, missing != 1);
  if (_titleText) _titleText->SetLocalizedString(Localization::Format(Localization::Key(TitleKey), {name}));
  if (_descriptionText) {
    _descriptionText->SetLocalizedString(
        Localization::Format(Localization::Key(DescriptionKey), {Localization::Integer(missing), name}));
  }
  const std::vector<shop::CurrencyShopProductBundle>& bundles = _shopManager->GetShopBundles(currency);
  std::vector<int64_t> amounts;
  amounts.reserve(bundles.size());
  // The normal amounts decide, not those of a running sale: an offer of 400 that currently grants
  // 800 does not count as covering a missing 500.
  for (const auto& bundle : bundles) amounts.push_back(bundle.NormalCurrency().Value());
  const GetMoreOfferChoice choice = ChooseGetMoreOffers(amounts, missing, MaxShownIAPs);
  // The comparison and the bundles given to the frames are addresses inside the shop's list. The
  // list must therefore stay a reference here; a local copy would leave the frames with dangling
  // pointers after this method returns.
  const shop::CurrencyShopProductBundle* comparison = choice.comparison ? &bundles[*choice.comparison] : nullptr;
  if (GetMoreCurrencyIAPPopupIAPFrameViewObjectPool* pool = _framePool.get()) {
    // Walks backwards: the choice 1, 2, 3 is popped as 3, 2, 1, so the comparison offer, which is
    // the first chosen, is added last.
    for (auto it = choice.shown.rbegin(); it != choice.shown.rend(); ++it) {
      GetMoreCurrencyIAPPopupIAPFrameView& frame = pool->Pop(_frameParent.get());
      frame.Initialize([this](const ui::StoreProductPtr& product) { Buy(product); }, bundles[*it], *_shopManager,
                       comparison);
      _frames.emplace_back(frame);
    }
  }
  foundation::IRoutineAction* process = nullptr;
  // Gold is asked when there is no cash sale, so with both running the banner counts down the cash
  // sale. The currency being offered plays no part.
  const bool sale = _shopManager->TryGetAnyActiveSaleEventProcess(CurrencyType::Cash, process) ||
                    _shopManager->TryGetAnyActiveSaleEventProcess(CurrencyType::Gold, process);
  if (_saleBannerRoot) _saleBannerRoot->SetActive(sale && process != nullptr);
  if (ui::timers::SaleBannerView* banner = _saleBannerView.get(); banner != nullptr && sale && process != nullptr) {
    banner->Initialize(process);
  }
  // Subscribed last, when the frames exist. The subscription is tied to the shop's lifetime, since
  // the shop may go away before this popup does.
  _saleEventsChanged = host::EventSubscription<>::WhileAlive(_shopLifetime, _shopManager->EventStateChangedEvent,
                                                             {this, &GetMoreCurrencyIAPPopup::RefreshFrames});
}

void GetMoreCurrencyIAPPopup::RefreshFrames() {
  for (const auto& frame : _frames) {
    if (frame) frame->Refresh();
  }
}

// Follows the order of _frames, which is the reverse of the chosen offers. The pointers are good
// until Forget hands the frames back to the pool.
std::vector<GetMoreCurrencyIAPPopupIAPFrameView*> GetMoreCurrencyIAPPopup::ShownFrames() const {
  std::vector<GetMoreCurrencyIAPPopupIAPFrameView*> frames;
  for (const auto& frame : _frames) {
    if (frame) frames.push_back(frame.get());
  }
  return frames;
}

void GetMoreCurrencyIAPPopup::Buy(const ui::StoreProductPtr& product) {
  ui::PurchaseHandler* purchases = PurchaseHandler();
  // Also ignores taps made while the popup is closing, when its price may already have been
  // answered for.
  if (purchases == nullptr || !product || !IsOpen() || IsClosing()) return;
  // The purchase may be answered after this popup closed (the back key during the store's flow);
  // the answer then finds no showing and touches neither the popup nor a frame.
  std::weak_ptr<Showing> showing = _showing;
  // Copied so that the warning can still name the product without the handler holding on to the
  // product or the popup.
  const std::string productId = product->ProductId;
  // The last handler is empty on purpose of state: when it runs, the popup stays open with its
  // price and callback intact, and another offer can be tapped.
  purchases->InitiatePurchase(
      product,
      [showing, productId](const app::StorePurchase& purchase) {
        // Holding the token for the whole call matters, because FirePurchaseDone closes the popup
        // and the close can reset _showing. OnDestroy resets it too, so a token that still locks
        // means the popup pointer is valid.
        const std::shared_ptr<Showing> alive = showing.lock();
        if (!alive) {
          host::EngineLog::Warning(std::string(Prefix) + "'" + productId +
                                   "' was granted after the popup closed; the price was not paid with it");
          return;
        }
        alive->popup->FirePurchaseDone(true, purchase);
      },
      [] {});
}

void GetMoreCurrencyIAPPopup::FirePurchaseDone(bool success, const std::optional<app::StorePurchase>& purchase) {
  // Both members are emptied before the popup closes. OnPopupClose answers a callback it still
  // finds with a failure, so with the callback left in place a successful purchase would be
  // reported as a refusal first.
  app::PurchaseCallback callback = std::exchange(_callback, nullptr);
  const std::optional<app::Currencies> price = std::exchange(_price, std::nullopt);
  // Marked before the callback runs, so the same request shown again as a result is already known
  // as answered.
  MarkReported();
  // Closed before the spend: a price still short asks for this popup again, with the same callback.
  if (IsOpen() && !IsClosing()) ClosePopup(!CanPlayCloseAnimation());
  if (!callback) return;
  if (success && _gameState != nullptr && price) {
    // The callback is passed on together with the purchase instead of being called here, so the
    // requester hears about the spend and not merely about the purchase.
    _gameState->SpendCurrencies(*price, foundation::CurrenciesSpentReason::CashExchange, callback, purchase);
  } else {
    callback(false, std::nullopt, std::nullopt);
  }
}

void GetMoreCurrencyIAPPopup::MarkReported() {
  // Drops requests that no longer exist, which keeps the list from growing with each showing. The
  // entries are weak, so remembering a request does not keep it alive.
  std::erase_if(_reported, [](const std::weak_ptr<app::PopupRequest>& r) { return r.expired(); });
  if (std::shared_ptr<app::PopupRequest> request = Request()) _reported.push_back(request);
}

bool GetMoreCurrencyIAPPopup::Reported(const std::shared_ptr<app::PopupRequest>& request) const {
  for (const auto& r : _reported) {
    // Compares identity, not content: two requests for the same price are separate. An expired
    // entry locks to null and so matches no live request.
    if (r.lock() == request) return true;
  }
  return false;
}

void GetMoreCurrencyIAPPopup::OnViewAllOffersClicked() {
  if (!IsOpen() || IsClosing()) return;
  if (app::PopupManager* manager = PopupManager()) {
    // Any currency other than gold, or none, opens the cash tab. The shop is requested before this
    // popup closes.
    manager->RequestInActiveSequence(std::make_shared<app::CurrencyIAPShopPopupRequest>(
        _shownCurrency.value_or(CurrencyType::Cash) == CurrencyType::Gold ? CurrencyType::Gold : CurrencyType::Cash));
  }
  // Leaving for the shop counts as closing without a purchase, so OnPopupClose answers a waiting
  // callback with a failure. The argument makes the close instant when no close animation can
  // play.
  ClosePopup(!CanPlayCloseAnimation());
}

void GetMoreCurrencyIAPPopup::OnPopupClose(bool instant) {
  // Closed without a purchase: the waiting price was not paid.
  if (_callback) {
    // Emptied before the call, so a callback that leads back into this popup finds nothing left to
    // answer. After FirePurchaseDone the member is already null and this block is skipped.
    app::PurchaseCallback callback = std::exchange(_callback, nullptr);
    _price.reset();
    MarkReported();
    callback(false, std::nullopt, std::nullopt);
  }
  IAPPopup::OnPopupClose(instant);
}

// Can be run repeatedly: each step copes with having nothing to clear. It leaves the price and the
// callback alone, which its callers handle themselves.
void GetMoreCurrencyIAPPopup::Forget() {
  // Ends the shop's news first, so no refresh can reach frames that are being handed back.
  _saleEventsChanged.Reset();
  // From here on, a purchase answer of this showing logs its warning and does nothing more.
  _showing.reset();
  if (GetMoreCurrencyIAPPopupIAPFrameViewObjectPool* pool = _framePool.get()) pool->PushAll();
  _frames.clear();
  _shownCurrency.reset();
  if (ui::timers::SaleBannerView* banner = _saleBannerView.get()) banner->DeInitialize();
  if (_saleBannerRoot) _saleBannerRoot->SetActive(false);
}

void GetMoreCurrencyIAPPopup::OnPopupClosed() {
  Forget();
  // Dropped without a call; answering the requester is the task of OnPopupClose and
  // FirePurchaseDone.
  _callback = nullptr;
  _price.reset();
  IAPPopup::OnPopupClosed();
}

void GetMoreCurrencyIAPPopup::OnDestroy() {
  // Cuts the two ways by which the shop and the store could still call into a destroyed popup.
  _saleEventsChanged.Reset();
  _showing.reset();
  IAPPopup::OnDestroy();
}

// ---- templates ----

const host::Template<GetMoreCurrencyIAPPopupIAPFrameView>& GetMoreCurrencyIAPPopupIAPFrameView::Template() {
  // Built on the first call and shared from then on, so the returned reference stays valid.
  static const host::Template<GetMoreCurrencyIAPPopupIAPFrameView> kTemplate(
      "GetMoreCurrencyIAPPopupIAPFrameView", []() -> GetMoreCurrencyIAPPopupIAPFrameView& {
        host::GameObject& root = host::GameObject::Create("GetMoreCurrencyIAPPopupIAPFrameView");
        host::RectTransform::Ensure(root).SetSizeDelta({280, 460});
        auto& frame = root.Add<GetMoreCurrencyIAPPopupIAPFrameView>();
        parts::WithSprite(parts::Element("Frame", root, {280, 460}).Add<host::Image>(), "SpecialDealTile");
        frame._currencyTypeText = &parts::Label("CurrencyType", root, {260, 50}, {0, 195});
        // The picture moves by its offset inside its slot.
        host::GameObject& slot = parts::Element("PictureSlot", root, {200, 180}, {0, 70});
        // A child of the slot, so an offset of 0, 0 centres it there and the offset leaves the
        // slot itself in place.
        frame._offerImage = &parts::Element("Picture", slot, {200, 180}).Add<host::Image>();
        host::GameObject& super = parts::Element("SuperText", root, {240, 44}, {0, -50});
        frame._superTextRoot = &super;
        frame._superText = &parts::Label("OldAmount", super, {240, 44});
        frame._amountText = &parts::Label("Amount", root, {260, 60}, {0, -95});
        host::GameObject& badge = parts::Element("PercentageBadge", root, {110, 110}, {100, 180});
        // Image, tweener and label share this object, so hiding it takes the percentage text along
        // with the badge.
        frame._percentageBadge = &badge;
        frame._percentageBadgeImage = &badge.Add<host::Image>();
        frame._percentageBadgeTweener = &badge.Add<ui::tweening::Tweener>();
        frame._percentageText = &parts::Label("Percentage", badge, {100, 60});
        frame._redBadgeSprite = ui::TemplateSpriteCollection::Get("SpecialDealDiscountBadge");
        frame._purpleBadgeSprite = ui::TemplateSpriteCollection::Get("HUDVIPBadge");
        host::GameObject& bonus = parts::Element("BonusBadge", root, {110, 60}, {-90, 180});
        ui::widgets::EventBonusCurrencyBadgeSettings bonusSettings;
        bonusSettings.currencyAmountText = &parts::Label("Amount", bonus, {100, 50});
        frame._bonusBadge = &bonus.Add<ui::widgets::EventBonusCurrencyBadge>(bonusSettings);
        // Starts hidden; Refresh shows it when an event grants a bonus.
        bonus.SetActive(false);
        ui::buttons::VRNButton& buy = parts::Button("BuyButton", root, {240, 90}, {0, -180}, "");
        ui::buttons::PriceButtonSettings price;
        host::GameObject& old = parts::Element("OldPrice", buy.gameObject(), {200, 36}, {0, 60});
        price.comparisonPriceContainer = &old;
        price.comparisonPriceLabel = &parts::Label("Label", old, {200, 36});
        // A button without a text gets no price label rather than a read of an empty list.
        price.priceLabel = buy.texts().empty() ? nullptr : buy.texts().front().get();
        auto& priceButton = buy.gameObject().Add<ui::buttons::PriceButton>(price);
        // A tap runs from here to the price button, then to the handler set in Initialize, and
        // from there to the popup's Buy.
        buy.onClick.Subscribe({&priceButton, &ui::buttons::PriceButton::OnClicked});
        frame._priceButton = &priceButton;
        return frame;
      });
  return kTemplate;
}

GetMoreCurrencyIAPPopup& GetMoreCurrencyIAPPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("GetMoreCurrencyIAPPopup", {1000, 1000});
  auto& popup = frame.root.Add<GetMoreCurrencyIAPPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._titleText = &parts::Label("Title", panel, {800, 90}, {0, 420});
  popup._descriptionText = &parts::Label("Description", panel, {860, 80}, {0, 330});
  host::GameObject& banner = parts::Element("SaleBanner", panel, {300, 50}, {0, 260});
  parts::WithSprite(banner.Add<host::Image>(), "SpecialDealBanner");
  ui::timers::SaleBannerViewSettings bannerSettings;
  bannerSettings.bannerText = &parts::Label("Headline", banner, {290, 50}, {0, 0}, "sale");
  popup._saleBannerView = &banner.Add<ui::timers::SaleBannerView>(bannerSettings);
  popup._saleBannerRoot = &banner;
  // Hidden until ShowOffers finds a running sale with a countdown.
  banner.SetActive(false);

  host::GameObject& row = parts::Element("Frames", panel, {900, 460}, {0, -20});
  auto& layout = row.Add<ui::layout::HorizontalLayoutGroup>();
  layout.SetSpacing(20);
  // The layout places the frames but leaves them at their own 280 width. Three frames with two
  // gaps take 3 * 280 + 2 * 20 = 880 of the row's 900, so a fourth would not fit.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildAlignment(host::TextAnchor::MiddleCenter);
  popup._frameParent = &row;

  ui::buttons::VRNButton& all = parts::Button("ViewAllOffersButton", panel, {420, 90}, {0, -360}, "view_all_offers");
  all.onClick.Subscribe({&popup, &GetMoreCurrencyIAPPopup::OnViewAllOffersClicked});
  ui::buttons::VRNButton& close = parts::Button("CloseButton", panel, {100, 100}, {440, 440}, "");
  // The cast gives the handler an object pointer of the class that declares OnCloseClicked.
  close.onClick.Subscribe({static_cast<popups::BasePopup*>(&popup), &popups::BasePopup::OnCloseClicked});
  popup._buttons = {&all, &close};

  // Hangs from the root and not from the row, where the layout group would treat it as one more
  // child to place.
  host::GameObject& poolObject = host::GameObject::Create("GetMoreCurrencyIAPPopupIAPFrameViewPool", &frame.root);
  popup._framePool =
      &poolObject.Add<GetMoreCurrencyIAPPopupIAPFrameViewObjectPool>(GetMoreCurrencyIAPPopupIAPFrameView::Template());
  return popup;
}

popups::PopupTemplate GetMoreCurrencyIAPPopup::Template() {
  return popups::PopupTemplate::Of<GetMoreCurrencyIAPPopup>(&GetMoreCurrencyIAPPopup::Build);
}

}  // namespace fernwake::views
