/*
 * Shows a content pack's variants in a popup, sells the shown one for store money or currency, and
 * closes once the purchase has gone through. Opening picks a variant, and ShowVariantByRecord
 * fills the reward row and then refreshes prices for it. The shown pack and variant are the shared
 * state: the store watchers' filters, the sale check and the purchase handlers read them, so they
 * must be set before a refresh. Two routines run beside this, one sweeping the row and one
 * swapping the subtitle, and closing stops both.
 */
#include "views/shop/content_pack_popup.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/popups/reward_popup_requests.h"
#include "app/popups/reward_preview_popup_request.h"
#include "app/telemetry/telemetry.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/ui/layout_queue.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "ui/layout/vrn_layout_group.h"

namespace fernwake::views {

using foundation::Localization;
namespace parts = popups::parts;

namespace {

// Empty text counts as blank, because all_of holds for an empty range. The cast is needed since
// isspace is undefined for negative char values, which bytes of UTF-8 text can have.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

template <class T>
void ShowIf(const host::Ref<T>& view, bool shown) {
  if (view) view->gameObject().SetActive(shown);
}

}  // namespace

// Runs as a chain: spend the currency, show the gift box, show the reward, then report. finished
// gets true when the reward popup calls back, and false when the spend fails. The records are kept
// as plain pointers through the whole chain, so properties and variant must outlive it. The popup
// that started the purchase may be gone by then, so finished has to check that for itself.
void PurchaseContentPackWithCurrency(economy::GameState& gameState, app::PopupManager& popups,
                                     const app::Properties& properties,
                                     const app::ContentPackVariantProperties& variant, const app::Currency& cost,
                                     std::function<void(bool collected)> finished) {
  app::PopupManager* queue = &popups;
  const app::Properties* balance = &properties;
  const app::ContentPackVariantProperties* bought = &variant;
  std::weak_ptr<const void> queueAlive = popups.Lifetime();
  gameState.SpendCurrencies(
      cost, foundation::CurrenciesSpentReason::ContentPack,
      [queue, balance, bought, queueAlive, cost, finished](bool success, const std::optional<app::Currencies>&,
                                                           const std::optional<app::StorePurchase>&) {
        // The spend may answer later, so the queue pointer is not touched before its lifetime has
        // been checked.
        if (!success || queueAlive.expired()) {
          if (finished) finished(false);
          return;
        }
        // The box owns its continue action, which holds the box only weakly.
        auto giftBox = std::make_shared<std::weak_ptr<app::PopupRequest>>();
        // The continue action is created before the box it has to close. It therefore captures a
        // shared slot, which is filled with a weak pointer to the box once that exists.
        auto box = std::make_shared<app::GiftBoxRewardPopupRequest>(
            foundation::GiftBoxType::PurpleYellow,
            [queue, balance, bought, giftBox, cost, finished] {
              queue->RequestInActiveSequence(std::make_shared<app::ReceiveRewardPopupRequest>(
                  bought->Reward(), foundation::CurrenciesEarnedReason::ContentPack,
                  foundation::WarehouseSource::ContentPack, *balance, false,
                  [queue, bought, giftBox, cost, finished](const app::Reward&) {
                    // The gift box stays in place under the reward popup and is closed here, when
                    // the reward has been handed over.
                    if (auto opened = giftBox->lock()) queue->ClosePopup(opened, true);
                    app::ContentPackAnalytics::ContentPackPurchased(bought->FullBaseKey(), cost);
                    if (finished) finished(true);
                  },
                  true, foundation::RewardHeaderTitleType::Congratulations, std::nullopt));
            },
            nullptr, false, false, std::nullopt, nullptr, false);
        *giftBox = box;
        // Requested after the slot is filled, so the continue action can find its box however
        // early it runs.
        queue->RequestInActiveSequence(box);
      });
}

// Can run again on the same popup. The subscription, the buttons and the plain _activeWatcher
// pointer all refer to the watchers, so they are released before the watchers are destroyed.
// Without a store the popup keeps no watchers, and the currency path still works.
void ContentPackPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _model = &model;
  _discountedChanged.Reset();
  if (_discountedStoreButton) _discountedStoreButton->Deinitialize();
  if (_fullPriceStoreButton) _fullPriceStoreButton->Deinitialize();
  _activeWatcher = nullptr;
  _discountedWatcher.reset();
  _fullPriceWatcher.reset();
  ui::IAPStoreWatchers* store = model.IAPStore();
  if (store == nullptr) return;
  // Both follow the shown variant's products; nothing matches while none is shown.
  _discountedWatcher = store->CreateIAPWatcher(
      [this](const app::FERNStoreProduct& product) {
        return _shownVariant != nullptr && product.Category == app::StoreProductCategory::ContentPack &&
               product.GameProductName == _shownVariant->IAPGameProductName();
      },
      [this](const app::FERNStoreProduct& product) {
        return _shownVariant != nullptr && product.Category == app::StoreProductCategory::ContentPack &&
               product.GameProductName == _shownVariant->FullPriceIAPGameProductName();
      });
  // At full price there is no old price to compare with, so this watcher has a single filter. The
  // discounted one takes the same full-price product as its second filter.
  _fullPriceWatcher = store->CreateIAPWatcher([this](const app::FERNStoreProduct& product) {
    return _shownVariant != nullptr && product.Category == app::StoreProductCategory::ContentPack &&
           product.GameProductName == _shownVariant->FullPriceIAPGameProductName();
  });
  // Store products can arrive after the variant is shown, so the discount is worked out again
  // whenever the discounted watcher's products change.
  _discountedChanged = decltype(_discountedChanged)(
      _discountedWatcher->IAPsChangedEvent, [this](ui::StoreProductPtr, ui::StoreProductPtr) { UpdateDiscountText(); });
  auto clicked = [this](const ui::StoreProductPtr& product) { OnStoreButtonClicked(product); };
  if (_discountedStoreButton) _discountedStoreButton->Initialize(*_discountedWatcher, clicked);
  if (_fullPriceStoreButton) _fullPriceStoreButton->Initialize(*_fullPriceWatcher, clicked);
}

// Finds the event by comparing record addresses, so the event must refer to the very same pack
// record as the request. Gives null once the pack has been cleared on closing.
ui::ContentPackEvent* ContentPackPopup::ActiveEvent() const {
  if (_shownPack == nullptr || _model == nullptr) return nullptr;
  const app::ContentPackProperties* pack = _shownPack;
  return ui::GetContentPackEvent(_model->EventDirector(),
                                 [pack](const ui::ContentPackEvent& event) { return event.EventProperties() == pack; });
}

// A request can force the sale price with no event present. The callers ask anew each time, since
// an event can come or go while the popup is open.
bool ContentPackPopup::Sale() const { return _forceASale || ActiveEvent() != nullptr; }

// Resets what an earlier showing left behind, then settles the pack, the variants, the countdown,
// the first variant and the routines, in that order. A request for a specific variant leaves
// _visibleVariants empty, which makes the previous and next handlers do nothing. The subscriptions
// and routines start last, when there is something to show.
void ContentPackPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto request = GetRequest<app::ContentPackPopupRequest>();
  _purchaseRunning = false;
  _shownVariant = nullptr;
  _shownPack = request ? request->ContentPackProperties : nullptr;
  _forceASale = request && request->ForceASale;
  _visibleVariants.clear();
  if (_shownPack == nullptr) {
    host::EngineLog::Error("[ContentPackPopup] Opened without a content pack");
    ClosePopup(true);
    return;
  }
  const app::ContentPackVariantProperties* specific = request->SpecificVariantProperties;
  if (specific == nullptr) {
    _visibleVariants = VisibleContentPackVariants(*_shownPack);
    if (_visibleVariants.empty()) {
      // Nothing to offer: the popup does not stay open on an empty pack.
      host::EngineLog::Error("[ContentPackPopup] The content pack '" + _shownPack->FullBaseKey() +
                             "' has no variant that is not hidden; nothing is shown");
      _shownPack = nullptr;
      ClosePopup(true);
      return;
    }
  }

  // The countdown of a running sale.
  ui::ContentPackEvent* event = ActiveEvent();
  foundation::IRoutineAction* process = event != nullptr ? event->EventProcess() : nullptr;
  const bool countdown = process != nullptr && process->EndTime().has_value();
  ShowIf(_countdown, countdown);
  if (countdown) _countdown->StartTimer(*process->EndTime(), true, nullptr);

  // The sweep is remembered per key: the variant's own key when a specific one with a key is
  // requested, otherwise the pack's. The set is read here, before this showing adds its key at the
  // end, or the first showing would already count as highlighted.
  const std::string key =
      specific != nullptr && !specific->FullBaseKey().empty() ? specific->FullBaseKey() : _shownPack->FullBaseKey();
  const bool alreadyHighlighted = _highlightedKeys.contains(key);
  if (specific != nullptr) {
    ShowVariantByRecord(specific, true);
  } else {
    ShowVariantByIndex(0, true);
  }

  if (ui::EventDirector* director = _model != nullptr ? _model->EventDirector() : nullptr) {
    // An added or removed event can switch the sale on or off, so the buttons and the watcher are
    // chosen again. The director's lifetime guards the subscription.
    _eventAdded = host::EventSubscription<ui::EventBase&>::WhileAlive(
        director->Lifetime(), director->EventAddedEvent, [this](ui::EventBase&) { UpdateCostVisuals(); });
    _eventRemoved = host::EventSubscription<ui::EventBase&>::WhileAlive(
        director->Lifetime(), director->EventRemovedEvent, [this](ui::EventBase&) { UpdateCostVisuals(); });
  }

  StopScrollRoutine();
  _scrollRoutine = ScrollRoutine(alreadyHighlighted, specific == nullptr);
  // The start gets its own copy of the handle, because the routine resets the member itself when
  // it ends. If it can't be started, the member is emptied so that nothing tries to stop it later.
  if (host::Routine routine = *_scrollRoutine; !StartRoutine(routine)) _scrollRoutine.reset();
  StopTextSwapRoutine();
  _textSwapRoutine = TextSwapRoutine();
  if (host::Routine routine = *_textSwapRoutine; !StartRoutine(routine)) _textSwapRoutine.reset();
  _highlightedKeys.insert(key);
}

// Falls back to 0 when the shown variant is not in the list.
int32_t ContentPackPopup::ShownVariantPosition() const {
  auto it = std::find(_visibleVariants.begin(), _visibleVariants.end(), _shownVariant);
  return it == _visibleVariants.end() ? 0 : static_cast<int32_t>(it - _visibleVariants.begin());
}

void ContentPackPopup::ShowNextVariant() {
  if (!_visibleVariants.empty()) ShowVariantByIndex(ShownVariantPosition() + 1, true);
}

void ContentPackPopup::ShowPreviousVariant() {
  if (!_visibleVariants.empty()) ShowVariantByIndex(ShownVariantPosition() - 1, true);
}

// Out-of-range positions are clamped. With 3 variants and the last one shown, next asks for 3,
// gets 2, finds that variant already shown and changes nothing. The arrows are set after the
// variant, because ShowVariantByRecord hides both of them.
void ContentPackPopup::ShowVariantByIndex(int32_t index, bool stopScrollRoutine) {
  if (_visibleVariants.empty()) return;
  const int32_t last = static_cast<int32_t>(_visibleVariants.size()) - 1;
  index = std::clamp(index, 0, last);
  if (!ShowVariantByRecord(_visibleVariants[static_cast<size_t>(index)], stopScrollRoutine)) return;
  if (_previousVariantButton) _previousVariantButton->SetActive(index != 0);
  if (_nextVariantButton) _nextVariantButton->SetActive(index != last);
}

// Returns false when the target is already shown, leaving frames and scrolling as they are. Clear
// sets _shownVariant to null, so the new target is stored after it, and the price refresh comes
// after that because the watchers' filters read it. Called directly for a specific variant, it
// leaves both arrows hidden.
bool ContentPackPopup::ShowVariantByRecord(const app::ContentPackVariantProperties* target, bool stopScrollRoutine) {
  if (target == _shownVariant) return false;
  Clear(stopScrollRoutine);
  _shownVariant = target;
  const app::Properties* properties = _model != nullptr ? _model->Properties() : nullptr;
  if (target != nullptr && properties != nullptr) {
    _shownFrames = PlaceContentPackRewards(
        ContentPackRewardRow{_largeRewardPool.get(), _largeRewardContainer.get(), _rewardFramePool.get(),
                             _rewardFrameContainer.get()},
        *target, *properties, [this](ContentPackRewardFrameView& frame) { OnRewardClicked(frame); });
  }
  FitRewardRow();
  UpdateCostVisuals();
  if (_previousVariantButton) _previousVariantButton->SetActive(false);
  if (_nextVariantButton) _nextVariantButton->SetActive(false);
  return true;
}

namespace {

// Without a layout group the gap counts as 0.
float LayoutSpacing(const host::GameObject& container) {
  const auto* layout = container.Get<ui::layout::HorizontalLayoutGroup>();
  return layout != nullptr ? layout->Spacing() : 0.0f;
}

}  // namespace

// The large frames' and the frames' containers grow with what they hold, so that the two groups
// stand side by side and the row scrolls over every frame.
void ContentPackPopup::FitRewardRow() {
  host::GameObject* row = _largeRewardContainer ? _largeRewardContainer->Parent() : nullptr;
  if (row == nullptr) return;
  float rowWidth = 0;
  int groups = 0;
  for (host::GameObject* container : {_largeRewardContainer.get(), _rewardFrameContainer.get()}) {
    if (container == nullptr) continue;
    float width = 0;
    int children = 0;
    for (host::GameObject* child : container->Children()) {
      // Inactive children take no room in the row, so they add neither width nor a gap.
      if (!child->activeSelf()) continue;
      width += host::RectTransform::Ensure(*child).sizeDelta().x;
      ++children;
    }
    // Gaps lie between children, so there is one fewer than there are children: three frames of
    // 200 with a spacing of 20 make 640.
    if (children > 1) width += LayoutSpacing(*container) * static_cast<float>(children - 1);
    host::RectTransform& rect = host::RectTransform::Ensure(*container);
    rect.SetSizeDelta({width, rect.sizeDelta().y});
    // An empty group is switched off so that it adds no gap to the row, and switched on again when
    // a later variant fills it. Groups of 400 and 640 with a spacing of 20 give a row of 1060.
    container->SetActive(children > 0);
    if (children == 0) continue;
    rowWidth += width;
    ++groups;
  }
  if (groups > 1) rowWidth += LayoutSpacing(*row) * static_cast<float>(groups - 1);
  host::RectTransform& rowRect = host::RectTransform::Ensure(*row);
  rowRect.SetSizeDelta({rowWidth, rowRect.sizeDelta().y});
  host::LayoutQueue::MarkLayoutForRebuild(rowRect);
}

// The frame list is emptied before the pools take the frames back, so it doesn't refer to frames
// that are out of use. The scroll routine passes false when it changes variants, because it would
// otherwise stop itself in the middle of its sweep.
void ContentPackPopup::Clear(bool stopScrollRoutine) {
  _shownFrames.clear();
  if (_largeRewardPool) _largeRewardPool->PushAll();
  if (_rewardFramePool) _rewardFramePool->PushAll();
  if (stopScrollRoutine) StopScrollRoutine();
  _shownVariant = nullptr;
}

// A variant can have a store price, a currency price or both, and each kind shows its discounted
// or its full view depending on the sale. With no variant all four views are hidden. At most one
// watcher is enabled at a time.
void ContentPackPopup::UpdateCostVisuals() {
  const app::ContentPackVariantProperties* variant = _shownVariant;
  const bool sale = Sale();
  const bool store = variant != nullptr && !Blank(variant->FullPriceIAPGameProductName());
  const bool currency = variant != nullptr && variant->CurrencyCost().IsValid();
  ShowIf(_discountedStoreButton, store && sale);
  ShowIf(_fullPriceStoreButton, store && !sale);
  // Enabled again even when it is the same one, so that it looks up the shown variant's products.
  if (_activeWatcher != nullptr) _activeWatcher->Disable();
  // The discount text below reads the active watcher, so it is refreshed after the switch.
  _activeWatcher = sale ? _discountedWatcher.get() : _fullPriceWatcher.get();
  if (_activeWatcher != nullptr) _activeWatcher->Enable();
  ShowIf(_discountedCurrencyView, currency && sale);
  ShowIf(_fullPriceCurrencyView, currency && !sale);
  if (currency) {
    if (_discountedCurrencyView)
      _discountedCurrencyView->Initialize(variant->DiscountedCurrencyCost(), variant->CurrencyCost(), false);
    if (_fullPriceCurrencyView) _fullPriceCurrencyView->Initialize(variant->CurrencyCost());
  }
  UpdateDiscountText();
}

void ContentPackPopup::UpdateDiscountText() {
  if (!_discountText) return;
  std::optional<int32_t> percentage;
  if (_shownVariant != nullptr && Sale() && _activeWatcher != nullptr && _activeWatcher == _discountedWatcher.get()) {
    const ui::StoreProductPtr product = _activeWatcher->IAP();
    const ui::StoreProductPtr oldPrice = _activeWatcher->OldPriceIAP();
    // A product that is not there yet enters as a price of 0. When no percentage comes back, the
    // badge text is hidden.
    percentage = ContentPackDiscountPercentage(product ? product->Price : foundation::decimal(0),
                                               oldPrice ? oldPrice->Price : foundation::decimal(0));
  }
  _discountText->gameObject().SetActive(percentage.has_value());
  if (percentage) _discountText->SetLocalizedString(Localization::Literal(ContentPackDiscountText(*percentage)));
}

void ContentPackPopup::OnStoreButtonClicked(const ui::StoreProductPtr& product) {
  ui::PurchaseHandler* handler = _model != nullptr ? _model->PurchaseHandler() : nullptr;
  if (_purchaseRunning || handler == nullptr || !product || _shownVariant == nullptr) return;
  _purchaseRunning = true;
  std::weak_ptr<const void> alive = _lifetime.Get();
  // The request is held strongly, so a later request can't reuse its address while the purchase
  // runs. Comparing the two then tells reliably whether the popup still shows the same offer.
  const std::shared_ptr<app::PopupRequest> shown = Request();
  handler->InitiatePurchase(
      product,
      [this, alive, shown] {
        if (alive.expired()) return;
        _purchaseRunning = false;
        // If the popup has moved on to another request, the purchase must neither mark that pack's
        // event nor close that showing.
        if (Request() != shown) return;
        // Marked before closing, because closing clears the shown pack and ActiveEvent could then
        // no longer find the event.
        if (ui::ContentPackEvent* event = ActiveEvent()) event->SetPurchased();
        if (IsOpen() && !IsClosing()) ClosePopup(!CanPlayCloseAnimation());
      },
      [this, alive] {
        if (!alive.expired()) _purchaseRunning = false;
      });
}

// Serves both currency buttons. The price comes from the sale state at the moment of the press,
// not from which button was pressed.
void ContentPackPopup::OnPurchaseWithCurrencyClicked() {
  const app::ContentPackVariantProperties* variant = _shownVariant;
  economy::GameState* gameState = _model != nullptr ? _model->GameState() : nullptr;
  const app::Properties* properties = _model != nullptr ? _model->Properties() : nullptr;
  app::PopupManager* popups = PopupManager();
  // One purchase at a time: a second press before the gift box shows would spend and grant twice.
  if (_purchaseRunning || variant == nullptr || gameState == nullptr || properties == nullptr || popups == nullptr)
    return;
  const app::Currency cost = Sale() ? variant->DiscountedCurrencyCost() : variant->CurrencyCost();
  if (!cost.IsValid()) return;
  // Set before the spend begins: if the answer came within the call, setting it afterwards would
  // leave the popup blocked until its next opening.
  _purchaseRunning = true;
  std::weak_ptr<const void> alive = _lifetime.Get();
  const std::shared_ptr<app::PopupRequest> shown = Request();
  PurchaseContentPackWithCurrency(*gameState, *popups, *properties, *variant, cost, [this, alive, shown](bool collected) {
    if (alive.expired()) return;
    _purchaseRunning = false;
    if (!collected || Request() != shown) return;
    if (ui::ContentPackEvent* event = ActiveEvent()) event->SetPurchased();
    if (IsOpen() && !IsClosing()) ClosePopup(!CanPlayCloseAnimation());
  });
}

void ContentPackPopup::OnRewardClicked(ContentPackRewardFrameView& frame) {
  app::PopupManager* popups = PopupManager();
  if (popups == nullptr) return;
  std::shared_ptr<app::RewardPreviewPopupRequest> request;
  // The kinds are tried in a fixed order: building, then currency, then walker. A currency needs
  // both a valid amount and its record, otherwise the frame is tried as a walker.
  if (frame.BuildingProperties() != nullptr)
    request = std::make_shared<app::RewardPreviewPopupRequest>(frame.BuildingProperties(), false);
  else if (frame.Currency().IsValid() && frame.CurrencyProperties() != nullptr)
    request = std::make_shared<app::RewardPreviewPopupRequest>(frame.Currency(), frame.CurrencyProperties(), false);
  else if (frame.WalkerProperties() != nullptr)
    request = std::make_shared<app::RewardPreviewPopupRequest>(frame.WalkerProperties(), false);
  if (!request) {
    host::EngineLog::Warning("[ContentPackPopup] Tried opening a preview popup for " + frame.gameObject().name +
                             " but could not find valid properties!");
    return;
  }
  popups->RequestInActiveSequence(std::move(request));
}

// ---- routines ----

void ContentPackPopup::StopScrollRoutine() {
  if (_scrollRoutine) {
    StopRoutine(*_scrollRoutine);
    _scrollRoutine.reset();
  }
}

void ContentPackPopup::StopTextSwapRoutine() {
  if (_textSwapRoutine) {
    StopRoutine(*_textSwapRoutine);
    _textSwapRoutine.reset();
  }
}

// On the first showing of a pack it runs from the last variant to the first, sweeping each, so 3
// variants go 2, 1, 0 and end on the first with its arrows set. A specific variant gets one sweep.
// On later showings the row is just put at its start.
host::Routine ContentPackPopup::ScrollRoutine(bool alreadyHighlighted, bool highlightAllVariants) {
  if (alreadyHighlighted) {
    if (_scrollArea) _scrollArea->SetHorizontalNormalizedPosition(0);
  } else if (!highlightAllVariants) {
    co_yield HighlightSweep();
  } else {
    for (int32_t index = static_cast<int32_t>(_visibleVariants.size()) - 1; index >= 0; --index) {
      ShowVariantByIndex(index, false);
      co_yield HighlightSweep();
    }
  }
  _scrollRoutine.reset();
}

host::Routine ContentPackPopup::HighlightSweep() {
  // The layout is built once the row has a width.
  while (_scrollArea && host::RectTransform::Ensure(_scrollArea->gameObject()).rect().width == 0)
    co_yield host::NextFrame{};
  if (_scrollArea) _scrollArea->SetHorizontalNormalizedPosition(1);
  co_yield host::Seconds{_scrollWaitTime};
  float elapsed = 0;
  while (elapsed < _scrollTime) {
    // Position 1 is the end of the row and 0 its start. With a _scrollTime of 2 seconds, half a
    // second gives t = 0.25 and position 0.75. A time of 0 skips the loop, and the line after it
    // places the row at its start.
    elapsed += host::Host::Get().clocks().deltaTime;
    // A linear curve from the row's end back to its start.
    const float t = _scrollTime > 0 ? std::min(elapsed / _scrollTime, 1.0f) : 1.0f;
    if (_scrollArea) _scrollArea->SetHorizontalNormalizedPosition(std::clamp(1.0f - t, 0.0f, 1.0f));
    co_yield host::NextFrame{};
  }
  if (_scrollArea) _scrollArea->SetHorizontalNormalizedPosition(0);
}

// Without an event the subtitle stays on the details text and the routine ends at once. With one
// it begins on the limited-time text and alternates between the two for as long as the popup is
// open. The fade is reset first, since an earlier showing may have stopped halfway.
host::Routine ContentPackPopup::TextSwapRoutine() {
  const bool event = ActiveEvent() != nullptr;
  if (_subtitleText) _subtitleText->SetLocalizedString(Localization::Key(event ? LimitedTimeKey : DetailsKey));
  if (ui::tweening::Tweener* fade = _subtitleFadeTweener.get()) fade->StopAndReset(false);
  if (event) {
    while (IsOpen()) {
      co_yield Swap(DetailsKey);
      co_yield Swap(LimitedTimeKey);
    }
  }
  _textSwapRoutine.reset();
}

// Waits, plays the fade, changes the text at its far end, and plays the fade back. The key is
// taken by value so that the coroutine keeps its own copy across the waits. Without a tweener the
// text changes directly after the pause.
host::Routine ContentPackPopup::Swap(std::string key) {
  co_yield host::Seconds{_textPauseDuration};
  ui::tweening::Tweener* fade = _subtitleFadeTweener.get();
  if (fade != nullptr) {
    fade->Play();
    while (fade->IsPlaying()) co_yield host::NextFrame{};
  }
  if (_subtitleText) _subtitleText->SetLocalizedString(Localization::Key(key));
  if (fade != nullptr) {
    fade->PlayReverse();
    while (fade->IsPlaying()) co_yield host::NextFrame{};
  }
}

void ContentPackPopup::Unsubscribe() {
  _eventAdded.Reset();
  _eventRemoved.Reset();
}

// The watcher is disabled before the variant its filter reads is cleared. The popup can be opened
// again afterwards, so the watchers and the store buttons stay set up, and OnPopupOpen subscribes
// to the events anew.
void ContentPackPopup::OnPopupClosed() {
  if (_activeWatcher != nullptr) _activeWatcher->Disable();
  _activeWatcher = nullptr;
  Clear(true);
  StopTextSwapRoutine();
  if (ui::tweening::Tweener* fade = _subtitleFadeTweener.get()) fade->StopAndReset(false);
  if (_countdown) _countdown->StopTimer();
  Unsubscribe();
  _shownPack = nullptr;
  _visibleVariants.clear();
  Popup::OnPopupClosed();
}

// Lets go in the order Initialize uses: the subscription and the buttons first, then the watchers
// they listen to.
void ContentPackPopup::OnDestroy() {
  _discountedChanged.Reset();
  if (_discountedStoreButton) _discountedStoreButton->Deinitialize();
  if (_fullPriceStoreButton) _fullPriceStoreButton->Deinitialize();
  if (_discountedWatcher) _discountedWatcher->Disable();
  if (_fullPriceWatcher) _fullPriceWatcher->Disable();
  Unsubscribe();
  Popup::OnDestroy();
}

// ---- template (stand-in art) ----

namespace {

// The old price sits in a container of its own, so it can be shown or hidden apart from the
// button. The price label is the button's first text, or null when the button has none.
ui::buttons::IAPButton& StoreButton(const std::string& name, host::GameObject& parent, host::Vector2 at) {
  ui::buttons::VRNButton& buy = parts::Button(name, parent, {320, 120}, at, "");
  host::GameObject& oldPrice = parts::Element("OldPrice", buy.gameObject(), {200, 40}, {0, 50});
  ui::VRNText& oldPriceLabel = parts::Label("Label", oldPrice, {200, 40});
  auto& iap = buy.gameObject().Add<ui::buttons::IAPButton>(ui::buttons::IAPButtonSettings{
      .button = &buy,
      .oldPriceContainer = &oldPrice,
      .oldPriceLabel = &oldPriceLabel,
      .priceLabel = buy.texts().empty() ? nullptr : buy.texts().front().get()});
  buy.onClick.Subscribe({&iap, &ui::buttons::IAPButton::OnClicked});
  return iap;
}

}  // namespace

ContentPackPopup& ContentPackPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("ContentPackPopup", {1040, 1000});
  auto& popup = frame.root.Add<ContentPackPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::WithSprite(parts::Element("Background", panel, {1040, 1000}).Add<host::Image>(), "ContentPackBackground");
  parts::WithSprite(parts::Element("Banner", panel, {1040, 180}, {0, 410}).Add<host::Image>(), "ContentPackBanner");
  popup._titleText = &parts::Label("Title", panel, {760, 90}, {0, 430});
  popup._subtitleText = &parts::Label("Subtitle", panel, {640, 60}, {-60, 350});
  ui::VRNText& countdownLabel = parts::Label("Countdown", panel, {240, 60}, {380, 350});
  popup._countdown = &countdownLabel.gameObject().Add<ui::timers::DateTimeTimerView>(
      ui::timers::TimerViewSettings{.timerLabel = &countdownLabel});

  host::GameObject& scrollObject = parts::Element("Rewards", panel, {860, 420}, {0, 60});
  host::GameObject& row = parts::Element("Row", scrollObject, {0, 400});
  host::RectTransform& rowRect = host::RectTransform::Ensure(row);
  // With the pivot on the left edge, the row grows to the right when FitRewardRow widens it. The
  // viewport is 860 wide, so a row of 1060 leaves 200 to scroll.
  rowRect.SetPivot({0, 0.5f});
  auto& layout = row.Add<ui::layout::HorizontalLayoutGroup>();
  layout.SetSpacing(20);
  // FitRewardRow sets the widths of the two groups itself, so the layout may place them but must
  // not resize them.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildAlignment(host::TextAnchor::MiddleLeft);
  auto& scroll = scrollObject.Add<host::ScrollView>();
  scroll.content = &rowRect;
  scroll.horizontal = true;
  scroll.vertical = false;
  popup._scrollArea = &scroll;
  host::GameObject& large = parts::Element("LargeRewards", row, {0, 400});
  auto& largeLayout = large.Add<ui::layout::HorizontalLayoutGroup>();
  largeLayout.SetSpacing(20);
  // The frames keep the sizes their templates give them.
  largeLayout.SetChildControlWidth(false);
  largeLayout.SetChildControlHeight(false);
  host::GameObject& frames = parts::Element("Frames", row, {0, 400});
  auto& frameLayout = frames.Add<ui::layout::HorizontalLayoutGroup>();
  frameLayout.SetSpacing(20);
  frameLayout.SetChildControlWidth(false);
  frameLayout.SetChildControlHeight(false);
  popup._largeRewardContainer = &large;
  popup._rewardFrameContainer = &frames;

  auto& previous = parts::Button("PreviousVariant", panel, {70, 140}, {-480, 60}, "<");
  previous.onClick.Subscribe({&popup, &ContentPackPopup::ShowPreviousVariant});
  popup._previousVariantButton = &previous.gameObject();
  auto& next = parts::Button("NextVariant", panel, {70, 140}, {480, 60}, ">");
  next.onClick.Subscribe({&popup, &ContentPackPopup::ShowNextVariant});
  popup._nextVariantButton = &next.gameObject();

  popup._discountedStoreButton = &StoreButton("DiscountedStoreButton", panel, {-220, -330});
  // Has the same place as the discounted button, since UpdateCostVisuals shows just one of the
  // two. The two currency buttons further down share their place for the same reason.
  popup._fullPriceStoreButton = &StoreButton("FullPriceStoreButton", panel, {-220, -330});
  auto& discounted = parts::Button("DiscountedCurrencyButton", panel, {320, 120}, {220, -330}, "");
  discounted.onClick.Subscribe({&popup, &ContentPackPopup::OnPurchaseWithCurrencyClicked});
  auto& discountedView = discounted.gameObject().Add<ui::DiscountedCurrencyView>();
  discountedView._icon = &parts::Element("Icon", discounted.gameObject(), {60, 60}, {-100, 0}).Add<host::Image>();
  discountedView._amountText = &parts::Label("Amount", discounted.gameObject(), {150, 60}, {20, 10});
  discountedView._discountedAmountText = &parts::Label("FullAmount", discounted.gameObject(), {150, 40}, {20, -35});
  popup._discountedCurrencyView = &discountedView;
  auto& full = parts::Button("FullPriceCurrencyButton", panel, {320, 120}, {220, -330}, "");
  full.onClick.Subscribe({&popup, &ContentPackPopup::OnPurchaseWithCurrencyClicked});
  auto& fullView = full.gameObject().Add<ui::CurrencyView>();
  fullView._icon = &parts::Element("Icon", full.gameObject(), {60, 60}, {-100, 0}).Add<host::Image>();
  fullView._amountText = &parts::Label("Amount", full.gameObject(), {150, 60}, {20, 0});
  popup._fullPriceCurrencyView = &fullView;
  host::GameObject& badge = parts::Element("DiscountBadge", panel, {180, 180}, {420, 300});
  parts::WithSprite(badge.Add<host::Image>(), "ContentPackDiscountBadge");
  popup._discountText = &parts::Label("DiscountText", badge, {160, 110});

  auto& close = parts::Button("CloseButton", panel, {100, 100}, {460, 440}, "");
  close.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});

  host::GameObject& poolObject = host::GameObject::Create("ContentPackRewardPools", &frame.root);
  // Each pool makes its frames from its own template. ShowVariantByRecord hands both pools to
  // PlaceContentPackRewards, and Clear takes the frames back for the next variant.
  popup._largeRewardPool = &poolObject.Add<ContentPackLargeRewardViewObjectPool>(ContentPackLargeRewardView::Template());
  popup._rewardFramePool = &poolObject.Add<ContentPackRewardFrameViewObjectPool>(ContentPackRewardFrameView::Template());
  return popup;
}

popups::PopupTemplate ContentPackPopup::Template() {
  return popups::PopupTemplate::Of<ContentPackPopup>(&ContentPackPopup::Build);
}

}  // namespace fernwake::views
