/*
 * Runs the premium shop popup, where tabs pick a content view and the content packs view lists
 * packs as pooled cards sold for store products or in-game currency. Opening the popup settles on
 * a tab, ShowContent swaps the view, and the view fills itself from PremiumShopListings,
 * initializing one card per listing. Live content pack events drive the sale state: cards and tab
 * banners listen for added and removed events and redraw from whatever is running then. A finished
 * purchase comes back through a callback that marks the card's event as purchased. Cards and views
 * are reused, so each new showing first clears what the last one left.
 */
#include "views/shop/premium_shop_popup.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/popups/content_pack_popup_request.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "ui/layout/vrn_layout_group.h"
#include "views/shop/content_pack_popup.h"
#include "views/shop/content_pack_rules.h"

namespace fernwake::views {

using foundation::Localization;
namespace parts = popups::parts;

namespace {

// True for a text of whitespace only and also for an empty one, since all_of holds on an empty
// range. The cast matters because isspace is undefined for negative char values.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Skips a view that was not authored, so callers can pass optional parts without checking them.
template <class T>
void ShowIf(const host::Ref<T>& view, bool shown) {
  if (view) view->gameObject().SetActive(shown);
}

}  // namespace

// ---- tabs ----

void PremiumShopPopupContentTabView::Initialize(OnClickedCallback onClicked, const ui::EventDirector* eventDirector) {
  TabView::Initialize(std::move(onClicked));
  _director = eventDirector;
}

// The base class decides whether this tab is the selected one, and its answer is passed on
// unchanged; the redraw only brings the sale banner up to date.
bool PremiumShopPopupContentTabView::ToggleSelection(PremiumShopTab tabId) {
  const bool matched = TabView::ToggleSelection(tabId);
  Redraw();
  return matched;
}

// Starts following the director's events. Old subscriptions are dropped first, so activating
// twice, or activating without a director, leaves none behind. The final redraw catches events
// that came or went while the tab was not listening.
void PremiumShopPopupContentTabView::Activate() {
  Unsubscribe();
  if (auto* director = const_cast<ui::EventDirector*>(_director)) {
    // Bound to the director's lifetime as well as to this tab, because either may go first.
    _added = host::EventSubscription<ui::EventBase&>::WhileAlive(director->Lifetime(), director->EventAddedEvent,
                                                                 [this](ui::EventBase&) { Redraw(); });
    _removed = host::EventSubscription<ui::EventBase&>::WhileAlive(director->Lifetime(), director->EventRemovedEvent,
                                                                   [this](ui::EventBase&) { Redraw(); });
  }
  Redraw();
}

void PremiumShopPopupContentTabView::Unsubscribe() {
  _added.Reset();
  _removed.Reset();
}

void PremiumShopPopupContentTabView::Redraw() {
  if (_saleBanner) _saleBanner->SetActive(HasActiveSale());
}

void PremiumShopPopupContentTabView::OnDisable() {
  Unsubscribe();
  TabView::OnDisable();
}

void PremiumShopPopupContentTabView::OnDestroy() {
  Unsubscribe();
  TabView::OnDestroy();
}

// The banner shows when at least one content pack event has properties that allow it in the
// premium shop. An event without properties is passed over rather than dereferenced.
bool PremiumShopPopupContentPacksContentTabView::HasActiveSale() const {
  return ui::HasEvent(Director(), [](const ui::ContentPackEvent& event) {
    return event.EventProperties() != nullptr && event.EventProperties()->AvailableInPremiumShop();
  });
}

// Tabs listen only while the controller is shown; HideInternal undoes this in reverse order, tabs
// first and then the base.
void PremiumShopPopupTabController::ShowInternal() {
  TabController::ShowInternal();
  for (const auto& tab : _tabs)
    if (tab) tab->Activate();
}

void PremiumShopPopupTabController::HideInternal() {
  for (const auto& tab : _tabs)
    if (tab) tab->Unsubscribe();
  TabController::HideInternal();
}

// ---- item ----

void PremiumShopPopupContentPacksContentItemView::Initialize(const app::ContentPackProperties& pack,
                                                             popups::PopupModel& model, app::PopupManager& popups,
                                                             int32_t position) {
  // Cards come from a pool, so the previous pack's subscriptions, watchers and entrance must go
  // before new ones are made.
  Deinitialize();
  _pack = &pack;
  // Only the first variant is sold here. A pack without variants leaves this null, which makes
  // both purchasable flags false, so no buy button shows.
  _variant = pack.ContentPackVariants().empty() ? nullptr : &pack.ContentPackVariants().front();
  _model = &model;
  _popups = &popups;
  _position = position;
  _purchaseRunning = false;
  // The full price product name alone decides whether the pack sells through the store; the sale
  // product's name is not checked.
  _purchasableWithIAP = _variant != nullptr && !Blank(_variant->FullPriceIAPGameProductName());
  _purchasableWithCurrency = _variant != nullptr && _variant->CurrencyCost().IsValid();
  if (_purchasableWithIAP) {
    if (ui::IAPStoreWatchers* store = model.IAPStore()) {
      const std::string sale = _variant->IAPGameProductName();
      const std::string full = _variant->FullPriceIAPGameProductName();
      // Builds a filter for content pack products with exactly this name. The name is captured by
      // copy because the watchers keep their filters after this block's strings are gone.
      auto named = [](std::string name) {
        return [name](const app::FERNStoreProduct& product) {
          return product.Category == app::StoreProductCategory::ContentPack && product.GameProductName == name;
        };
      };
      // The sale product comes first and the full price product second, as the old price that the
      // discount is reckoned from.
      _discountedWatcher = store->CreateIAPWatcher(named(sale), named(full));
      _fullPriceWatcher = store->CreateIAPWatcher(named(full));
      // Store prices can change while the card is showing, so the percentage is worked out again
      // on each change. This subscription points into the watcher and is reset before it in
      // Deinitialize.
      _discountedChanged = decltype(_discountedChanged)(
          _discountedWatcher->IAPsChangedEvent, [this](ui::StoreProductPtr, ui::StoreProductPtr) { UpdateDiscountText(); });
      auto clicked = [this](const ui::StoreProductPtr& product) { OnStoreButtonClicked(product); };
      if (_discountedStoreButton) _discountedStoreButton->Initialize(*_discountedWatcher, clicked);
      if (_fullPriceStoreButton) _fullPriceStoreButton->Initialize(*_fullPriceWatcher, clicked);
    }
  }
  if (_purchasableWithCurrency) {
    if (_discountedCurrencyView)
      _discountedCurrencyView->Initialize(_variant->DiscountedCurrencyCost(), _variant->CurrencyCost(), false);
    if (_fullPriceCurrencyView) _fullPriceCurrencyView->Initialize(_variant->CurrencyCost());
  }
  // Has to follow the watcher setup above, since it picks which of the two to enable.
  RedrawCosts();
  if (ui::EventDirector* director = model.EventDirector()) {
    _added = host::EventSubscription<ui::EventBase&>::WhileAlive(director->Lifetime(), director->EventAddedEvent,
                                                                 [this](ui::EventBase&) { RedrawCosts(); });
    _removed = host::EventSubscription<ui::EventBase&>::WhileAlive(director->Lifetime(), director->EventRemovedEvent,
                                                                   [this](ui::EventBase&) { RedrawCosts(); });
  }
  StopEntrance();
  if (ui::tweening::Tweener* tweener = _entranceTweener.get()) tweener->StopAndReset(false);
  // Cards enter one after another: with a step of 0.1, the card at position 0 waits 0 seconds and
  // the one at position 3 waits 0.3. If the routine cannot start, its handle is dropped so that
  // StopEntrance does not try to stop it.
  _entrance = EntranceRoutine(_delayStep * static_cast<float>(position));
  if (host::Routine routine = *_entrance; !StartRoutine(routine)) _entrance.reset();
}

// Finds the event for exactly this pack by comparing property pointers, so an event for another
// pack of the same type does not count. Returns null once the card is deinitialized.
ui::ContentPackEvent* PremiumShopPopupContentPacksContentItemView::ActiveEvent() const {
  if (_pack == nullptr || _model == nullptr) return nullptr;
  const app::ContentPackProperties* pack = _pack;
  return ui::GetContentPackEvent(_model->EventDirector(),
                                 [pack](const ui::ContentPackEvent& event) { return event.EventProperties() == pack; });
}

// Brings countdown, buttons, discount block and watchers in line with the events running now. It
// is called on setup and again whenever the director adds or removes an event.
void PremiumShopPopupContentPacksContentItemView::RedrawCosts() {
  if (_pack == nullptr) return;
  if (_countdown) {
    const foundation::ContentPackType type = _pack->ContentPackEventType();
    // The countdown goes by pack type and requires the Active state, whereas the sale below goes
    // by this exact pack. With two packs of one type, an event for the second also gives the first
    // a countdown.
    ui::ContentPackEvent* running = ui::GetContentPackEvent(
        _model != nullptr ? _model->EventDirector() : nullptr, [type](const ui::ContentPackEvent& event) {
          return event.State() == ui::EventState::Active && event.EventProperties() != nullptr &&
                 event.EventProperties()->ContentPackEventType() == type;
        });
    foundation::IRoutineAction* process = running != nullptr ? running->EventProcess() : nullptr;
    // An event without a process or without an end time has nothing to count down to, so the timer
    // is hidden.
    const bool shown = process != nullptr && process->EndTime().has_value();
    _countdown->gameObject().SetActive(shown);
    if (shown) _countdown->StartTimer(*process->EndTime(), true, nullptr);
  }
  // Sale and full price views are exclusive, while store and currency are independent. A pack sold
  // both ways shows two buttons: the discounted pair during its event, the full price pair
  // otherwise.
  const bool sale = ActiveEvent() != nullptr;
  ShowIf(_discountedStoreButton, sale && _purchasableWithIAP);
  ShowIf(_discountedCurrencyView, sale && _purchasableWithCurrency);
  if (_discountBlock) _discountBlock->SetActive(sale);
  ShowIf(_fullPriceStoreButton, !sale && _purchasableWithIAP);
  ShowIf(_fullPriceCurrencyView, !sale && _purchasableWithCurrency);
  // The old watcher is disabled before the new one is enabled, so at most one runs at a time. A
  // pack sold for currency only gets none.
  if (_enabledWatcher != nullptr) _enabledWatcher->Disable();
  _enabledWatcher = !_purchasableWithIAP ? nullptr : sale ? _discountedWatcher.get() : _fullPriceWatcher.get();
  if (_enabledWatcher != nullptr) _enabledWatcher->Enable();
  // Comes last because it reads the enabled watcher chosen just above.
  UpdateDiscountText();
}

// Shows a percentage only while the discounted watcher is the enabled one and the pack's event
// exists. A product the store has not supplied counts as price 0, and when
// ContentPackDiscountPercentage gives no value the label is hidden.
void PremiumShopPopupContentPacksContentItemView::UpdateDiscountText() {
  if (!_discountText) return;
  std::optional<int32_t> percentage;
  if (_enabledWatcher != nullptr && _enabledWatcher == _discountedWatcher.get() && ActiveEvent() != nullptr) {
    const ui::StoreProductPtr product = _enabledWatcher->IAP();
    const ui::StoreProductPtr oldPrice = _enabledWatcher->OldPriceIAP();
    percentage = ContentPackDiscountPercentage(product ? product->Price : foundation::decimal(0),
                                               oldPrice ? oldPrice->Price : foundation::decimal(0));
  }
  _discountText->gameObject().SetActive(percentage.has_value());
  if (percentage) _discountText->SetLocalizedString(Localization::Literal(ContentPackDiscountText(*percentage)));
}

host::Routine PremiumShopPopupContentPacksContentItemView::EntranceRoutine(float delay) {
  co_yield host::NextFrame{};
  co_yield host::Seconds{delay};
  // The routine forgets its own handle before playing, so a later StopEntrance finds nothing left
  // to stop.
  _entrance.reset();
  if (ui::tweening::Tweener* tweener = _entranceTweener.get()) tweener->Play();
}

void PremiumShopPopupContentPacksContentItemView::StopEntrance() {
  if (_entrance) {
    StopRoutine(*_entrance);
    _entrance.reset();
  }
}

// Opens the pack's own popup. After Deinitialize the pack is null and a tap does nothing.
void PremiumShopPopupContentPacksContentItemView::OnItemClicked() {
  if (_popups != nullptr && _pack != nullptr)
    _popups->RequestInActiveSequence(std::make_shared<app::ContentPackPopupRequest>(_pack));
}

void PremiumShopPopupContentPacksContentItemView::OnStoreButtonClicked(const ui::StoreProductPtr& product) {
  ui::PurchaseHandler* handler = _model != nullptr ? _model->PurchaseHandler() : nullptr;
  // One purchase at a time per card; further taps are ignored until a callback clears the flag.
  if (_purchaseRunning || handler == nullptr || !product) return;
  // Set before the purchase starts: if the handler answered at once and the flag were set
  // afterwards, it would stay set and block the card.
  _purchaseRunning = true;
  // The answer may arrive after the card is destroyed. The callbacks hold only this weak token and
  // check it before touching any member.
  std::weak_ptr<const void> alive = _lifetime.Get();
  const app::ContentPackProperties* pack = _pack;
  handler->InitiatePurchase(
      product,
      [this, alive, pack] {
        if (alive.expired()) return;
        _purchaseRunning = false;
        // The pooled card may show another pack by now, whose event must not be marked as
        // purchased.
        if (_pack != pack) return;
        // Looked up again rather than remembered, because the event may have ended during the
        // purchase; then there is nothing to mark.
        if (ui::ContentPackEvent* event = ActiveEvent()) event->SetPurchased();
      },
      [this, alive] {
        if (!alive.expired()) _purchaseRunning = false;
      });
}

// Both currency buttons, discounted and full price, lead here.
void PremiumShopPopupContentPacksContentItemView::OnPurchaseWithCurrencyClicked() {
  economy::GameState* gameState = _model != nullptr ? _model->GameState() : nullptr;
  const app::Properties* properties = _model != nullptr ? _model->Properties() : nullptr;
  if (_purchaseRunning || _variant == nullptr || !_purchasableWithCurrency || gameState == nullptr ||
      properties == nullptr || _popups == nullptr)
    return;
  // The price is settled at the tap, using the same test by which RedrawCosts picks the visible
  // button.
  const app::Currency cost = ActiveEvent() != nullptr ? _variant->DiscountedCurrencyCost() : _variant->CurrencyCost();
  // The purchasable flag vouches only for the full cost, so a discounted cost can still be invalid
  // and is refused here.
  if (!cost.IsValid()) return;
  _purchaseRunning = true;
  std::weak_ptr<const void> alive = _lifetime.Get();
  const app::ContentPackProperties* pack = _pack;
  PurchaseContentPackWithCurrency(*gameState, *_popups, *properties, *_variant, cost, [this, alive, pack](bool collected) {
    if (alive.expired()) return;
    _purchaseRunning = false;
    // When nothing was collected the card just becomes tappable again.
    if (!collected || _pack != pack) return;
    if (ui::ContentPackEvent* event = ActiveEvent()) event->SetPurchased();
  });
}

// Returns the card to an empty state; it can be called repeatedly, and Initialize and OnDestroy
// both rely on that. Listeners and buttons let go first because they refer to the watchers
// destroyed further down.
void PremiumShopPopupContentPacksContentItemView::Deinitialize() {
  _added.Reset();
  _removed.Reset();
  StopEntrance();
  _discountedChanged.Reset();
  if (_discountedStoreButton) _discountedStoreButton->Deinitialize();
  if (_fullPriceStoreButton) _fullPriceStoreButton->Deinitialize();
  if (_enabledWatcher != nullptr) _enabledWatcher->Disable();
  // This plain pointer aliases one of the two owned watchers, so it is cleared before they are
  // released.
  _enabledWatcher = nullptr;
  if (_discountedWatcher) _discountedWatcher->Disable();
  if (_fullPriceWatcher) _fullPriceWatcher->Disable();
  _discountedWatcher.reset();
  _fullPriceWatcher.reset();
  // A null pack turns later redraws and taps into no-ops.
  _pack = nullptr;
  _variant = nullptr;
}

void PremiumShopPopupContentPacksContentItemView::OnDestroy() {
  Deinitialize();
  host::Behaviour::OnDestroy();
}

// ---- content views ----

void PremiumShopPopupContentView::Initialize(popups::PopupModel& model, app::PopupManager& popups) {
  // The view starts hidden and stays so until ShowContent picks it.
  _model = &model;
  _popups = &popups;
  Hide();
}

void PremiumShopPopupContentView::Show() { gameObject().SetActive(true); }
void PremiumShopPopupContentView::Hide() { gameObject().SetActive(false); }

void PremiumShopPopupContentPacksContentView::Show() {
  // A second show lists the packs afresh.
  _items.clear();
  // The card pointers were dropped first, as pushed cards may be handed out again for other packs.
  if (_itemPool) _itemPool->PushAll();
  if (_exclusiveItemPool) _exclusiveItemPool->PushAll();
  PremiumShopPopupContentView::Show();
  popups::PopupModel* model = Model();
  const app::Properties* properties = model != nullptr ? model->Properties() : nullptr;
  // Without properties or a popup manager the view is still shown, but empty.
  if (properties == nullptr || Popups() == nullptr) return;
  ui::EventDirector* director = model->EventDirector();
  // The listing rules ask, for a pack type, whether an event of that type exists; each resulting
  // entry names its pack, its place and whether it belongs in the exclusive row.
  for (const PremiumShopListing& listing :
       PremiumShopListings(properties->ContentPacksProperties(), [director](foundation::ContentPackType type) {
         return ui::HasEvent(director, [type](const ui::ContentPackEvent& event) {
           return event.EventProperties() != nullptr && event.EventProperties()->ContentPackEventType() == type;
         });
       })) {
    auto* pool = listing.exclusive ? _exclusiveItemPool.get() : _itemPool.get();
    if (pool == nullptr) continue;
    auto& item = pool->Pop(listing.exclusive ? _exclusiveItemParent.get() : _itemParent.get());
    // A reused card may keep its old place among its siblings; moving it to the end puts exclusive
    // cards in listing order.
    if (listing.exclusive) item.gameObject().transform().SetAsLastSibling();
    item.Initialize(*listing.pack, *model, *Popups(), listing.position);
    _items.push_back(&item);
  }
  if (_scrollView) _scrollView->SetHorizontalNormalizedPosition(0);
  // The scroll position is set again at the end of the frame, so that a shift while the new cards
  // are laid out does not stick.
  host::Routine routine = ScrollToStartAtEndOfFrame();
  StartRoutine(routine);
}

host::Routine PremiumShopPopupContentPacksContentView::ScrollToStartAtEndOfFrame() {
  co_yield host::EndOfFrame{};
  if (_scrollView) _scrollView->SetHorizontalNormalizedPosition(0);
}

void PremiumShopPopupContentPacksContentView::Hide() {
  _items.clear();
  if (_itemPool) _itemPool->PushAll();
  if (_exclusiveItemPool) _exclusiveItemPool->PushAll();
  if (_scrollView) _scrollView->SetHorizontalNormalizedPosition(0);
  PremiumShopPopupContentView::Hide();
}

// ---- popup ----

void PremiumShopPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  app::PopupManager* popups = model.GamePopupManager();
  if (_contentPacksView && popups != nullptr) _contentPacksView->Initialize(model, *popups);
  if (PremiumShopPopupTabController* controller = _tabController.get()) {
    host::Ref<PremiumShopPopupTabController> self(controller);
    for (const auto& tab : controller->_tabs) {
      // Only content packs tabs get a click callback and a director. The cast also yields null for
      // an empty slot, which is skipped the same way.
      if (dynamic_cast<PremiumShopPopupContentPacksContentTabView*>(tab.get()) == nullptr) continue;
      tab->Initialize(
          [self](PremiumShopTab id) {
            if (self) self->SelectTab(id);
          },
          model.EventDirector());
    }
    controller->Show();
    // Subscribed after the controller is shown, so a selection made while showing does not open
    // content early; OnPopupOpen does that.
    _tabChanged = host::EventSubscription<PremiumShopTab>(controller->TabChangedEvent,
                                                          [this](PremiumShopTab tab) { ShowContent(tab); });
  }
}

void PremiumShopPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  // Paired with the release in OnPopupClosed, and in OnDestroy for a popup destroyed while open.
  _frameRate.Hold();
  auto request = GetRequest<app::PremiumShopPopupRequest>();
  PremiumShopPopupTabController* controller = _tabController.get();
  const std::optional<PremiumShopTab> selected =
      controller != nullptr ? controller->SelectedTabId() : std::optional<PremiumShopTab>{};
  // The requested tab wins, then the tab selected last time, then ContentPacks.
  const PremiumShopTab target =
      request && request->TargetTab() ? *request->TargetTab() : selected.value_or(PremiumShopTab::ContentPacks);
  // Content normally follows the tab changed event, but selecting the current tab is no change. On
  // a reopening with ContentPacks still selected and no tab requested, the view hidden at closing
  // is therefore shown directly.
  if (controller == nullptr || (selected && *selected == target))
    ShowContent(target);
  else
    controller->SelectTab(target);
}

void PremiumShopPopup::ShowContent(PremiumShopTab tab) {
  // The old view is hidden even when the same tab is shown again, so its cards are returned and
  // listed anew.
  if (_activeContentView) _activeContentView->Hide();
  _activeContentView = nullptr;
  if (tab == PremiumShopTab::ContentPacks && _contentPacksView) {
    _activeContentView = _contentPacksView.get();
    _activeContentView->Show();
  }
}

void PremiumShopPopup::OnPopupClosed() {
  _frameRate.Release();
  // Hiding gives the cards back to their pools, while the tab selection stays for the next
  // opening.
  if (_activeContentView) _activeContentView->Hide();
  Popup::OnPopupClosed();
}

void PremiumShopPopup::OnDestroy() {
  // The handler captures this popup, so it must be gone before the base tears down.
  _tabChanged.Reset();
  _frameRate.Release();
  Popup::OnDestroy();
}

// ---- templates (stand-in art) ----

namespace {

// Builds a store button with an old price label above it. The price goes into the button's own
// first text, or nowhere if it has none.
ui::buttons::IAPButton& ItemStoreButton(const std::string& name, host::GameObject& parent, host::Vector2 at) {
  ui::buttons::VRNButton& buy = parts::Button(name, parent, {260, 100}, at, "");
  host::GameObject& oldPrice = parts::Element("OldPrice", buy.gameObject(), {200, 36}, {0, 44});
  ui::VRNText& oldPriceLabel = parts::Label("Label", oldPrice, {200, 36});
  auto& iap = buy.gameObject().Add<ui::buttons::IAPButton>(ui::buttons::IAPButtonSettings{
      .button = &buy,
      .oldPriceContainer = &oldPrice,
      .oldPriceLabel = &oldPriceLabel,
      .priceLabel = buy.texts().empty() ? nullptr : buy.texts().front().get()});
  // Taps go through the IAPButton, which has the click callback that the card's Initialize passes
  // in.
  buy.onClick.Subscribe({&iap, &ui::buttons::IAPButton::OnClicked});
  return iap;
}

PremiumShopPopupContentTabView& Tab(host::GameObject& parent, const std::string& name, PremiumShopTab id,
                                    host::Vector2 at, bool contentPacks) {
  auto& button = parts::Button(name, parent, {300, 100}, at, name);
  PremiumShopPopupContentTabView* tab = nullptr;
  // The component type chosen here is what the popup's Initialize later tests for, so it decides
  // whether the tab is wired.
  if (contentPacks)
    tab = &button.gameObject().Add<PremiumShopPopupContentPacksContentTabView>();
  else
    tab = &button.gameObject().Add<PremiumShopPopupContentTabView>();
  tab->_tabId = id;
  tab->_button = &button;
  host::GameObject& banner = parts::Element("SaleBanner", button.gameObject(), {120, 50}, {110, 40});
  parts::WithSprite(banner.Add<host::Image>(), "PremiumShopSaleBanner");
  // Hidden until a redraw finds a sale.
  banner.SetActive(false);
  tab->_saleBanner = &banner;
  return *tab;
}

}  // namespace

const host::Template<PremiumShopPopupContentPacksContentItemView>& PremiumShopPopupContentPacksContentItemView::Template() {
  // Built once and shared by the regular and exclusive pools, so both rows show the same card.
  static const host::Template<PremiumShopPopupContentPacksContentItemView> kTemplate(
      "PremiumShopPopupContentPacksContentItemView", []() -> PremiumShopPopupContentPacksContentItemView& {
        host::GameObject& root = host::GameObject::Create("PremiumShopPopupContentPacksContentItemView");
        host::RectTransform::Ensure(root).SetSizeDelta({400, 640});
        auto& item = root.Add<PremiumShopPopupContentPacksContentItemView>();
        auto& open = parts::Button("Item", root, {400, 640}, {0, 0}, "");
        open.onClick.Subscribe({&item, &PremiumShopPopupContentPacksContentItemView::OnItemClicked});
        item._bannerImage = &parts::WithSprite(parts::Element("Banner", root, {380, 420}, {0, 90}).Add<host::Image>(),
                                               "PremiumShopPackBanner");
        item._titleText = &parts::Label("Title", root, {380, 60}, {0, 260});
        item._fullPriceStoreButton = &ItemStoreButton("FullPriceStoreButton", root, {0, -190});
        // Sits at the same spot as the full price button, as the two currency buttons below do;
        // RedrawCosts keeps only one of each pair visible.
        item._discountedStoreButton = &ItemStoreButton("DiscountedStoreButton", root, {0, -190});
        auto& discounted = parts::Button("DiscountedCurrencyButton", root, {260, 90}, {0, -280}, "");
        discounted.onClick.Subscribe(
            {&item, &PremiumShopPopupContentPacksContentItemView::OnPurchaseWithCurrencyClicked});
        item._discountedCurrencyView = &discounted.gameObject().Add<ui::DiscountedCurrencyView>();
        auto& full = parts::Button("FullPriceCurrencyButton", root, {260, 90}, {0, -280}, "");
        full.onClick.Subscribe({&item, &PremiumShopPopupContentPacksContentItemView::OnPurchaseWithCurrencyClicked});
        item._fullPriceCurrencyView = &full.gameObject().Add<ui::CurrencyView>();
        host::GameObject& block = parts::Element("Discount", root, {150, 150}, {140, 240});
        parts::WithSprite(block.Add<host::Image>(), "ContentPackDiscountBadge");
        item._discountBlock = &block;
        item._discountText = &parts::Label("DiscountText", block, {140, 100});
        ui::VRNText& countdown = parts::Label("Countdown", root, {300, 50}, {0, -110});
        item._countdown = &countdown.gameObject().Add<ui::timers::DateTimeTimerView>(
            ui::timers::TimerViewSettings{.timerLabel = &countdown});
        return item;
      });
  return kTemplate;
}

PremiumShopPopup& PremiumShopPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("PremiumShopPopup", {1600, 1000});
  auto& popup = frame.root.Add<PremiumShopPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::WithSprite(parts::Element("Background", panel, {1600, 1000}).Add<host::Image>(), "PremiumShopBackground");

  host::GameObject& tabs = parts::Element("Tabs", panel, {1000, 110}, {0, 430});
  auto& controller = tabs.Add<PremiumShopPopupTabController>();
  controller._tabs = {&Tab(tabs, "ContentPacks", PremiumShopTab::ContentPacks, {-170, 0}, true),
                      &Tab(tabs, "ZooEntranceStyles", PremiumShopTab::ZooEntranceStyles, {170, 0}, false)};
  popup._tabController = &controller;

  host::GameObject& content = parts::Element("ContentPacks", panel, {1500, 700}, {0, -40});
  auto& view = content.Add<PremiumShopPopupContentPacksContentView>();
  host::GameObject& scrollObject = parts::Element("Scroll", content, {1500, 700});
  host::GameObject& row = parts::Element("Row", scrollObject, {0, 660});
  host::RectTransform& rowRect = host::RectTransform::Ensure(row);
  // A pivot at the left edge keeps the start of the row in place when its width changes, matching
  // the scroll position 0 used as the start.
  rowRect.SetPivot({0, 0.5f});
  auto& layout = row.Add<ui::layout::HorizontalLayoutGroup>();
  layout.SetSpacing(30);
  // The outer layout only places the two groups and leaves their sizes alone; Regular is added
  // first, so exclusive packs follow it.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  host::GameObject& regular = parts::Element("Regular", row, {0, 660});
  regular.Add<ui::layout::HorizontalLayoutGroup>().SetSpacing(30);
  host::GameObject& exclusive = parts::Element("Exclusive", row, {0, 660});
  exclusive.Add<ui::layout::HorizontalLayoutGroup>().SetSpacing(30);
  auto& scroll = scrollObject.Add<host::ScrollView>();
  scroll.content = &rowRect;
  scroll.horizontal = true;
  scroll.vertical = false;
  view._scrollView = &scroll;
  view._itemParent = &regular;
  view._exclusiveItemParent = &exclusive;
  // The pools hang under the popup's root rather than in the row, where the layout group would
  // place them as content.
  host::GameObject& pools = host::GameObject::Create("PremiumShopPools", &frame.root);
  view._itemPool = &pools.Add<PremiumShopPopupContentPacksContentItemViewObjectPool>(
      PremiumShopPopupContentPacksContentItemView::Template());
  host::GameObject& exclusivePools = host::GameObject::Create("PremiumShopExclusivePools", &frame.root);
  view._exclusiveItemPool = &exclusivePools.Add<PremiumShopPopupContentPacksContentItemViewObjectPool>(
      PremiumShopPopupContentPacksContentItemView::Template());
  popup._contentPacksView = &view;

  auto& close = parts::Button("CloseButton", panel, {100, 100}, {740, 440}, "");
  close.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});
  return popup;
}

popups::PopupTemplate PremiumShopPopup::Template() {
  return popups::PopupTemplate::Of<PremiumShopPopup>(&PremiumShopPopup::Build);
}

}  // namespace fernwake::views
