/*
 * Runs the popup that offers one locked block of an island for sale. Opening it subscribes to the
 * requirement rows and the discount event, selects the block from the request and turns the
 * island's input off; selecting locks the block's prices, fills the rows, moves the camera and
 * tints the block. The rows decide which of two buttons shows, and each button opens a
 * confirmation that carries its own copy of what will be spent, so Buy works from that copy and
 * not from the current selection. Closing or destroying the popup has to undo the selection, the
 * price locks, the tint and the input block, and the steps that do so may run more than once.
 */
#include "views/island/buy_expansion_popup.h"

#include <utility>

#include "app/popups/currency_iap_shop_popup_request.h"
#include "app/popups/get_more_popup_request.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/ui/image.h"
#include "popups/card_progress_bar.h"
#include "popups/popup_template.h"
#include "popups/template_parts.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/presentation_collections.h"
#include "views/island/grid_overlay.h"
#include "views/island/island_view.h"

namespace fernwake::views {

using foundation::decimal;
using foundation::EmergencyExpansionsDiscountType;
using foundation::Localization;

namespace {

// Zero counts as no price: such a row is hidden and the amount is left out of what is spent.
bool IsPrice(const app::Currency& price) { return price.IsValid() && price.Value() > 0; }

// The amount a requirement row compares: a price the block lacks counts as nothing to pay.
app::Currency RowAmount(const app::Currency& price, const char* name) {
  // An invalid price has no usable currency, so the row gets a zero amount under the name it would
  // have had.
  return price.IsValid() ? price : app::Currency(name, 0);
}

}  // namespace

const app::InputDisableRequest& BuyExpansionPopup::InputDisableRequest() {
  // One object, built on first use, serves both the disable and the enable call, so the two always
  // name the same request.
  static const app::InputDisableRequest request(
      app::InputDisableRequestSource::ExpansionPopup,
      static_cast<app::InputHandlerFlags>(static_cast<int32_t>(app::InputHandlerFlags::IslandInput) |
                                          static_cast<int32_t>(app::InputHandlerFlags::IslandOverlay)));
  return request;
}

void BuyExpansionPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _gameState = model.GameState();
  _islandsManagerView = popupViewModel.IslandsManagerView();
  _inputDisableRequestHandler = popupViewModel.InputDisableRequestHandler();
  foundation::EventQuerier* querier = model.EventQuerier();
  // Stays null without a querier; the other methods test for that and then work without discounts
  // or a banner.
  _emergencyExpansionsEventQuery =
      querier != nullptr ? querier->GetActiveEventQuery(foundation::EventType::EmergencyExpansions) : nullptr;
  for (const host::Ref<ExpansionRequirementView>* view :
       {&_appealLevelRequirementView, &_shovelPriceRequirementView, &_cashPriceRequirementView}) {
    if (*view) (*view)->Initialize(PopupManager(), _gameState);
  }
}

// ---- opening and closing

void BuyExpansionPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  // Comes before the selection, so a row or event that changes from here on already reaches the
  // popup.
  Subscribe();
  auto request = GetRequest<island::BuyExpansionPopupRequest>();
  // A request of another type or without a block selects nothing; the popup still opens, and its
  // buttons then find no block.
  SetSelectedExpansion(request ? request->Block() : nullptr);
  if (app::IInputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) {
    handler->RequestDisableInput(InputDisableRequest());
    // Records that a disable was really sent, so that closing or destroying the popup answers it
    // with exactly one enable.
    _inputDisabled = true;
  }
}

void BuyExpansionPopup::OnCloseClicked() {
  // Unlocks the prices and removes the tint at once, without waiting for the popup to finish
  // closing. OnPopupClosed deselects again, which changes nothing when no block is selected.
  SetSelectedExpansion(nullptr);
  Popup::OnCloseClicked();
}

void BuyExpansionPopup::OnPopupClosed() {
  SetSelectedExpansion(nullptr);
  if (_eventBanner) _eventBanner->Hide();
  if (_inputDisabled) {
    if (app::IInputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) {
      handler->RequestEnableInput(InputDisableRequest());
    }
    // Cleared even when the handler is gone, so OnDestroy does not try a second time.
    _inputDisabled = false;
  }
  Unsubscribe();
  Popup::OnPopupClosed();
}

void BuyExpansionPopup::OnDestroy() {
  // Destroyed while open (a scene reload, a language switch): the block outlives the popup, so its
  // prices must not stay locked, nor the island's input off.
  SetSelectedExpansion(nullptr);
  // After a normal close the flag is already false and this is skipped.
  if (_inputDisabled) {
    if (app::IInputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) {
      handler->RequestEnableInput(InputDisableRequest());
    }
    _inputDisabled = false;
  }
  Unsubscribe();
  Popup::OnDestroy();
}

void BuyExpansionPopup::Subscribe() {
  // Drops what an earlier opening may have left, so no click or event is handled twice.
  Unsubscribe();
  using Subscription = host::EventSubscription<>;
  // Wires one row: it is activated, its buy click goes to the given handler, and on request its
  // met state is followed too.
  auto follow = [this](const host::Ref<ExpansionRequirementView>& ref, void (BuyExpansionPopup::*onBuy)(),
                       bool followsMet) {
    ExpansionRequirementView* view = ref.get();
    if (view == nullptr) return;
    view->Activate();
    // Tied to the row, so a row destroyed first takes its subscriptions with it.
    _viewSubscriptions.push_back(Subscription::WhileAlive(*view, view->BuyClickedEvent, {this, onBuy}));
    if (followsMet) {
      _viewSubscriptions.push_back(Subscription::WhileAlive(*view, view->RequirementsMetChangedEvent,
                                                            {this, &BuyExpansionPopup::OnRequirementsMetChanged}));
    }
  };
  // The appeal row's met state is not followed; it is read again when a block is selected or when
  // one of the two price rows changes.
  follow(_appealLevelRequirementView, &BuyExpansionPopup::OnAppealRequirementBuyClicked, false);
  follow(_shovelPriceRequirementView, &BuyExpansionPopup::OnShovelRequirementBuyClicked, true);
  follow(_cashPriceRequirementView, &BuyExpansionPopup::OnCashRequirementBuyClicked, true);
  if (_emergencyExpansionsEventQuery) {
    _emergencyExpansionsEventQuery->SubscribeActiveEventChanged({this, &BuyExpansionPopup::OnActiveEventChanged});
    // Unsubscribe checks this flag, so it never removes a handler that was not added.
    _subscribedToEvents = true;
  }
}

void BuyExpansionPopup::Unsubscribe() {
  _viewSubscriptions.clear();
  for (const host::Ref<ExpansionRequirementView>* view :
       {&_appealLevelRequirementView, &_shovelPriceRequirementView, &_cashPriceRequirementView}) {
    // The counterpart of Activate in Subscribe.
    if (*view) (*view)->UnsubscribeEvents();
  }
  if (_subscribedToEvents && _emergencyExpansionsEventQuery) {
    _emergencyExpansionsEventQuery->UnsubscribeActiveEventChanged({this, &BuyExpansionPopup::OnActiveEventChanged});
  }
  _subscribedToEvents = false;
}

// The whole selection runs again: the old locks are released, new ones are taken, and rows,
// banner, camera and tint are refreshed. The block is read as the argument, before Deselect clears
// it.
void BuyExpansionPopup::OnActiveEventChanged(const foundation::EventBase*) {
  // Taken anew, so the locked prices follow the new discount.
  SetSelectedExpansion(SelectedBlock());
}

void BuyExpansionPopup::OnRequirementsMetChanged() { UpdateVisuals(); }

// ---- selecting a block

island::ExpansionBlock* BuyExpansionPopup::SelectedBlock() const {
  // The raw pointer is handed out only while the block's lifetime holds, so callers need a null
  // check and nothing more. They should use this method and not _block itself.
  return _blockLifetime.expired() ? nullptr : _block;
}

void BuyExpansionPopup::Deselect() {
  // Must come first, because resetting the cell colors needs the block that is cleared further
  // down.
  RestoreColors();
  if (island::ExpansionBlock* old = SelectedBlock()) {
    // The same this pointer that took the locks releases them. A block that has already gone is
    // skipped, as there is nothing left to unlock.
    old->CashPrice().RequestUnlockCurrentCurrency(this);
    old->GoldPrice().RequestUnlockCurrentCurrency(this);
  }
  _block = nullptr;
  _blockLifetime.reset();
}

void BuyExpansionPopup::SetSelectedExpansion(island::ExpansionBlock* block) {
  // Runs even when the same block is chosen again, so the popup holds locks on one block at most.
  // Passing null therefore means plain deselection.
  Deselect();
  if (block == nullptr) return;
  _block = block;
  _blockLifetime = block->Lifetime();

  const foundation::EventBase* active = _emergencyExpansionsEventQuery ? _emergencyExpansionsEventQuery->ActiveEvent() : nullptr;
  // The banner draws the event's own picture, which only a live event with content has.
  if (const auto* shown = dynamic_cast<const ui::EventBase*>(active); shown != nullptr && _eventBanner) {
    _eventBanner->Show(*shown, DiscountBannerImageKey);
  } else if (_eventBanner) {
    _eventBanner->Hide();
  }

  // Locked before the amounts are read, so the cash row shows the locked amount and the gold
  // confirmation later reads the locked price. The shovel price is read without a lock.
  block->CashPrice().RequestLockCurrentCurrency(this);
  block->GoldPrice().RequestLockCurrentCurrency(this);
  const app::Currency cash = block->CashPrice().CurrentCurrency();
  const app::Currency shovel = block->ShovelPrice().CurrentCurrency();

  if (ExpansionRequirementView* appeal = _appealLevelRequirementView.get()) {
    appeal->gameObject().SetActive(block->AppealLevelRequired() > 0);
    // Updated even when the row is hidden, because UpdateVisuals also asks hidden rows whether
    // they are met; a skipped row would answer for the previous block.
    appeal->UpdateVisuals(block->AppealLevelRequired(), _gameState != nullptr ? _gameState->ZooLevel() : 0);
  }
  // Without a game state the rows compare against an empty balance, and the appeal row against
  // level 0.
  const app::Currencies balance = _gameState != nullptr ? _gameState->Balance() : app::Currencies{};
  if (ExpansionRequirementView* row = _shovelPriceRequirementView.get()) {
    // A block that costs no shovels hides this row but still hands it an amount of 0, which
    // replaces the figure of the block before.
    row->gameObject().SetActive(IsPrice(shovel));
    row->UpdateVisuals(RowAmount(shovel, "Shovel"), balance.GetValue("Shovel"),
                       DiscountMultiplier(*block, EmergencyExpansionsDiscountType::ShovelCost));
  }
  if (ExpansionRequirementView* row = _cashPriceRequirementView.get()) {
    row->gameObject().SetActive(IsPrice(cash));
    row->UpdateVisuals(RowAmount(cash, "Cash"), balance.GetValue("Cash"),
                       DiscountMultiplier(*block, EmergencyExpansionsDiscountType::CashCost));
  }
  // Has to follow the three row updates, since it reads their results.
  UpdateVisuals();
  MoveCamera(*block);
  ColorBlock(*block);
}

// Asks the block for the event of this one discount type, so shovel and cash can carry different
// multipliers. With no active event the result is 1, meaning no discount.
decimal BuyExpansionPopup::DiscountMultiplier(island::ExpansionBlock& block, EmergencyExpansionsDiscountType type) const {
  const auto query = block.EmergencyExpansionsEventQuery(type);
  const foundation::EmergencyExpansionsEvent* event = query ? query->ActiveEvent() : nullptr;
  return event != nullptr ? event->Specs().GetMultiplier(type) : decimal(1);
}

void BuyExpansionPopup::UpdateVisuals() {
  // A row that is not assigned counts as met, so it cannot keep the expand button hidden.
  auto met = [](const host::Ref<ExpansionRequirementView>& view) { return !view || view->MeetsRequirement(); };
  const bool allMet = met(_appealLevelRequirementView) && met(_shovelPriceRequirementView) && met(_cashPriceRequirementView);
  // Exactly one of the two buttons is on: the regular one when every row is met, otherwise the one
  // that skips the requirements for gold.
  if (_expandButton) _expandButton->SetActive(allMet);
  if (_expandNowButton) _expandNowButton->SetActive(!allMet);
}

BaseIslandView* BuyExpansionPopup::CurrentIslandView() const {
  ui::IIslandsManagerView* islands = _islandsManagerView.get();
  // Null when there is no manager, no current view, or a view of some other kind; the camera and
  // tint steps then do nothing.
  return islands != nullptr ? dynamic_cast<BaseIslandView*>(islands->CurrentIslandView()) : nullptr;
}

// Aims at the block's buy sign. If the camera, the grid, the sign or the sign's view is missing,
// the camera stays where it is and the selection goes on.
void BuyExpansionPopup::MoveCamera(island::ExpansionBlock& block) {
  BaseIslandView* islandView = CurrentIslandView();
  if (islandView == nullptr) return;
  IslandCameraOperatorView* camera = islandView->CameraOperatorView();
  IsometricGridView* gridView = islandView->GridView();
  island::IslandExpansionSign* sign = block.BuySign();
  if (camera == nullptr || gridView == nullptr || sign == nullptr) return;
  if (GridObjectView* signView = gridView->GetGridObjectView(sign)) {
    camera->ScrollAndZoom(signView->gameObject(), _targetZoomLevel, _zoomOffset, CameraMoveDuration);
  }
}

void BuyExpansionPopup::ColorBlock(island::ExpansionBlock& block) {
  // Tinting needs the narrower IslandView, whereas moving the camera works with any
  // BaseIslandView.
  auto* islandView = dynamic_cast<IslandView*>(CurrentIslandView());
  if (islandView == nullptr) return;
  // Remembered so that RestoreColors resets this very view, even if another island has become
  // current by then.
  _coloredIslandView = islandView;
  if (GridColorManager* colors = islandView->GetGridColorManager()) colors->SetColors(block, _cellColor, _lineColor);
  IsometricGridView* gridView = islandView->GridView();
  island::IsometricGrid* grid = gridView != nullptr ? gridView->IsometricGrid() : nullptr;
  // Without a grid the cells are colored but no scenery is tinted.
  if (grid == nullptr) return;
  const ui::MaterialPtr tint = ui::MaterialAssetCollection::GetAsset(ui::MaterialType::SpriteTransparentTintLighten);
  for (island::IGridObject* object : grid->GetInArea(block.Area())) {
    // Other objects standing in the area keep their look.
    if (dynamic_cast<island::IslandScenery*>(object) == nullptr) continue;
    GridObjectView* view = gridView->GetGridObjectView(object);
    IGridObjectRendererGroup* group = view != nullptr ? view->RendererGroup() : nullptr;
    if (group == nullptr) continue;
    group->SetMaterial(tint);
    group->SetColor(_sceneryColor.r, _sceneryColor.g, _sceneryColor.b, _sceneryColor.a);
    // Only views that were really tinted are listed. They are kept as references, so one destroyed
    // in the meantime is skipped on restoring.
    _expansionScenery.emplace_back(view);
  }
}

// Can be called repeatedly: the first call empties the scenery list and the island view, so a
// second one finds nothing to reset. Buy depends on this, because closing the popup afterwards
// restores the colors again.
void BuyExpansionPopup::RestoreColors() {
  IslandView* islandView = _coloredIslandView.get();
  island::ExpansionBlock* block = SelectedBlock();
  if (islandView != nullptr && block != nullptr) {
    if (GridColorManager* colors = islandView->GetGridColorManager()) colors->ResetColors(*block);
  }
  if (!_expansionScenery.empty()) {
    const ui::MaterialPtr plain = ui::MaterialAssetCollection::GetAsset(ui::MaterialType::SpriteTransparent);
    for (const host::Ref<GridObjectView>& ref : _expansionScenery) {
      GridObjectView* view = ref.get();
      IGridObjectRendererGroup* group = view != nullptr ? view->RendererGroup() : nullptr;
      if (group == nullptr) continue;
      // The look before tinting is not saved; scenery goes back to the plain transparent material
      // and white, so scenery with another normal look would need its own handling here.
      group->SetMaterial(plain);
      group->SetColor(1, 1, 1, 1);
    }
  }
  _expansionScenery.clear();
  _coloredIslandView = nullptr;
}

// ---- the confirmations and buying

BuyExpansionPopup::Purchase BuyExpansionPopup::PurchaseOf(island::ExpansionBlock& block, app::Currencies toSpend) const {
  // Keeps the block's lifetime beside its pointer, because the confirmation can be pressed after
  // the block has gone.
  return Purchase{&block, block.Lifetime(), std::move(toSpend)};
}

void BuyExpansionPopup::RequestInActiveSequence(std::shared_ptr<app::PopupRequest> request) {
  if (app::PopupManager* manager = PopupManager()) manager->RequestInActiveSequence(std::move(request));
}

void BuyExpansionPopup::OnExpandNowClicked() {
  island::ExpansionBlock* block = SelectedBlock();
  const app::Currency gold = block != nullptr ? block->GoldPrice().CurrentCurrency() : app::Currency::Invalid();
  // Both a missing block and a missing gold price end here with their own message, and an open
  // popup is closed because it has nothing to offer.
  if (block == nullptr || !gold.IsValid()) {
    host::EngineLog::Error(block == nullptr ? NoBlockError : NoGoldPriceError);
    if (IsOpen()) ClosePopup(true);
    return;
  }
  // The gold shown is the gold charged, whatever happens before the press.
  host::Ref<BuyExpansionPopup> self(*this);
  Purchase purchase = PurchaseOf(*block, app::Currencies{gold});
  auto confirmation = std::make_shared<app::GenericPopupRequest>(ExpandNowScreenName, false);
  confirmation->SetTexts(Localization::Key("unlock_now_question"), Localization::Key("skip_expansion_requirements"), nullptr,
                         nullptr)
      .SetGoldButton(Localization::Integer(gold.Value()), nullptr,
                     [self, purchase] {
                       // The popup can be destroyed while the confirmation is still up; a press
                       // then does nothing.
                       if (self) self->Buy(purchase, true);
                     },
                     ui::CurrencySpriteAssetCollection::GetCurrencySprite(foundation::CurrencyType::Gold,
                                                                          ui::CurrencySpriteSize::Medium),
                     app::Currency::Invalid(), host::TextAnchor::MiddleRight)
      .SetShowGoldCurrencyBar(true);
  RequestInActiveSequence(std::move(confirmation));
}

void BuyExpansionPopup::OnExpandClicked() {
  island::ExpansionBlock* block = SelectedBlock();
  if (block == nullptr) {
    host::EngineLog::Error(NoBlockError);
    return;
  }
  // The amounts shown are the amounts charged: a discount that starts or ends before the press
  // changes neither.
  app::Currencies toSpend;
  // Only amounts above zero are collected: a block costing 500 cash and no shovels yields a single
  // Cash entry of 500.
  for (const app::Currency& price : {block->CashPrice().CurrentCurrency(), block->ShovelPrice().CurrentCurrency()}) {
    if (IsPrice(price)) toSpend.SetValue(price.Name(), price.Value());
  }
  // A different price from GoldPrice, which the other confirmation charges when requirements are
  // not met.
  const app::Currency instant = block->InstantUnlockGoldPrice();
  host::Ref<BuyExpansionPopup> self(*this);
  // The two purchases are alternatives: the timed one spends cash and shovels, the instant one
  // spends gold in their place and not on top of them.
  Purchase timed = PurchaseOf(*block, std::move(toSpend));
  Purchase atOnce = PurchaseOf(*block, instant.IsValid() ? app::Currencies{instant} : app::Currencies{});
  // An unlock time of 7200 seconds is shown as two hours.
  const foundation::TimeSpan duration = foundation::TimeSpan::FromSeconds(block->UnlockTimeSeconds());
  auto confirmation = std::make_shared<app::GenericPopupRequest>(ExpandNowScreenName, false);
  confirmation->SetTexts(Localization::Key("expand"), Localization::Key("expansion_requirements_met"), nullptr, nullptr)
      .SetGoldButton(Localization::Integer(instant.Value()), Localization::Key("instant"),
                     [self, atOnce] {
                       if (self) self->Buy(atOnce, true);
                     },
                     ui::CurrencySpriteAssetCollection::GetCurrencySprite(foundation::CurrencyType::Gold,
                                                                          ui::CurrencySpriteSize::Medium),
                     app::Currency::Invalid(), host::TextAnchor::MiddleRight)
      .SetGreenButton(
          Localization::Key("start"), Localization::TimeSpan(duration, true),
          [self, timed] {
            // Passing false starts the timed unlock; the gold button passes true for the same
            // block.
            if (self) self->Buy(timed, false);
          },
          nullptr, app::Currency::CraneCurrency(1), host::TextAnchor::MiddleCenter,
          [self, timed] { return self ? self->TimerBadge(timed) : app::ButtonEventMultiplier{}; })
      .SetShowGoldCurrencyBar(true);
  RequestInActiveSequence(std::move(confirmation));
}

app::ButtonEventMultiplier BuyExpansionPopup::TimerBadge(const Purchase& purchase) const {
  // Checks the block of the purchase and not the selected one, since the selection may have
  // changed while the confirmation is open.
  island::ExpansionBlock* block = purchase.lifetime.expired() ? nullptr : purchase.block;
  const auto query = block != nullptr ? block->EmergencyExpansionsEventQuery(EmergencyExpansionsDiscountType::TimerDuration)
                                      : nullptr;
  const foundation::EmergencyExpansionsEvent* event = query ? query->ActiveEvent() : nullptr;
  // An empty multiplier means the button carries no badge; a block that has gone ends here too.
  if (event == nullptr) return {};
  const std::optional<float> factor =
      SpeedupExpansionPopup::TimerFactor(event->Specs().GetMultiplier(EmergencyExpansionsDiscountType::TimerDuration));
  // A multiplier that gives no factor is logged and leaves the button without a badge; the
  // purchase itself is not affected.
  if (!factor) {
    host::EngineLog::Error("[BuyExpansionPopup] The timer event's multiplier is not a positive number");
    return {};
  }
  // The badge only reads the event while the button is filled; the event framework owns it.
  return app::ButtonEventMultiplier{std::shared_ptr<const foundation::EventBase>(std::shared_ptr<const void>{}, event),
                                    TimerDurationImageKey, *factor};
}

void BuyExpansionPopup::Buy(const Purchase& purchase, bool instant) {
  // The block comes from the purchase, so buying still works after the popup has dropped its
  // selection, and a block that has gone is reported instead of used.
  island::ExpansionBlock* block = purchase.lifetime.expired() ? nullptr : purchase.block;
  if (block == nullptr) {
    host::EngineLog::Error(NoBlockError);
    return;
  }
  // May be null when the popup has no request; TryUnlock is then called without a parent sequence.
  const std::shared_ptr<app::PopupSequence> sequence = Request() ? Request()->ParentPopupSequence() : nullptr;
  host::Ref<BuyExpansionPopup> self(*this);
  block->TryUnlock(purchase.toSpend, instant, sequence, [self] {
    // The unlock does not depend on the popup; only this clean-up is skipped when the popup is
    // gone.
    if (!self) return;
    // Done even if the popup is already closing, so the tint never stays on an unlocked block.
    self->RestoreColors();
    // Skipped when a close is under way, so the popup is not closed twice.
    if (self->IsOpen() && !self->IsClosing()) self->OnCloseClicked();
  });
}

void BuyExpansionPopup::OnAppealRequirementBuyClicked() { RequestInActiveSequence(app::GenericPopupRequest::CreateWIPRequest()); }

void BuyExpansionPopup::OnShovelRequirementBuyClicked() {
  RequestInActiveSequence(std::make_shared<app::GetMorePopupRequest>(
      std::make_shared<app::CurrencyDealsRequestData>("Shovel", 0), app::GetMorePopupRequest::OpenReason::GetMoreGenericCurrency));
}

void BuyExpansionPopup::OnCashRequirementBuyClicked() {
  RequestInActiveSequence(std::make_shared<app::CurrencyIAPShopPopupRequest>(foundation::CurrencyType::Cash));
}

// ---- the template (stand-in art)

namespace {

ExpansionRequirementView& RequirementRowTemplate(const std::string& name, host::GameObject& parent, host::Vector2 position) {
  namespace parts = popups::parts;
  // Taken as centers, the offsets put the icon at -380 to -280, the bar at -240 to 160 and the
  // button at 190 to 390, all within the row's half width of 400. A wider part needs its
  // neighbours moved.
  host::GameObject& root = parts::Element(name, parent, {800, 130}, position);
  auto& row = root.Add<ExpansionRequirementView>();
  row._currencyContainer = &parts::Element("Currency", root, {100, 100}, {-330, 0});
  row._currencyIcon = &parts::Element("Icon", *row._currencyContainer, {90, 90}).Add<host::Image>();
  // Shares its place with the currency container, as the checkmark does with the button, so only
  // one of each pair should be active at a time.
  row._appealLevelContainer = &parts::Element("Appeal", root, {100, 100}, {-330, 0});
  row._appealLevelText = &parts::Label("Level", *row._appealLevelContainer, {100, 80});
  auto& bar = parts::Element("Progress", root, {400, 60}, {-40, 0}).Add<popups::CardProgressBar>();
  bar._fillImage = &parts::Element("Fill", bar.gameObject(), {400, 60}).Add<host::Image>();
  // Dark enough that the white amounts on it can be read.
  bar._fillImage->SetColor(host::Color{0.25f, 0.33f, 0.45f, 1});
  bar._progressText = &parts::Label("Text", bar.gameObject(), {400, 60});
  row._progressBar = &bar;
  // Row and bar hold the same image, so a color set through either one shows on the bar.
  row._progressBarFillImage = bar._fillImage;
  row._discountBadgeRoot = &parts::Element("Discount", root, {120, 60}, {-330, 50});
  row._discountBadgeRoot->Add<host::Image>().SetColor(host::Color{0.85f, 0.15f, 0.15f, 1});
  row._discountPercentageText = &parts::Label("Percentage", *row._discountBadgeRoot, {120, 60});
  row._buttonControl = &parts::Button("Button", root, {200, 100}, {290, 0}, "");
  // The object of the control above, kept separately so the whole button can be switched on and
  // off.
  row._button = &row._buttonControl->gameObject();
  row._checkmark = &parts::Element("Checkmark", root, {80, 80}, {290, 0});
  row._checkmark->Add<host::Image>();
  return row;
}

}  // namespace

BuyExpansionPopup& BuyExpansionPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("BuyExpansionPopup", {900, 900});
  auto& popup = frame.root.Add<BuyExpansionPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  namespace parts = popups::parts;
  // A panel at the bottom, the highlighted block free above it.
  host::RectTransform::Ensure(panel).SetAnchoredPosition({0, -500});
  parts::Label("Title", panel, {800, 90}, {0, 370}, "expand");

  host::GameObject& bannerObject = parts::Element("EventBanner", panel, {800, 140}, {0, 250});
  host::GameObject& bannerPicture = parts::Element("Picture", bannerObject, {800, 140});
  auto& bannerImage = bannerPicture.Add<ui::widgets::EventImage>(bannerPicture.Add<host::Image>(), false);
  popup._eventBanner = &bannerObject.Add<ui::widgets::EventBanner>(ui::widgets::EventBannerSettings{.eventImage = &bannerImage});
  // The picture starts hidden, so no empty image shows before an event supplies one.
  bannerPicture.SetActive(false);

  // The rows are 130 high and 140 apart, which leaves a gap of 10 between them.
  popup._appealLevelRequirementView = &RequirementRowTemplate("AppealLevelRequirement", panel, {0, 120});
  popup._shovelPriceRequirementView = &RequirementRowTemplate("ShovelPriceRequirement", panel, {0, -20});
  popup._cashPriceRequirementView = &RequirementRowTemplate("CashPriceRequirement", panel, {0, -160});

  auto& expandNow = parts::Button("ExpandNowButton", panel, {360, 120}, {0, -340}, "instant");
  // The popup's own buttons are bound once here and stay bound across openings; Subscribe and
  // Unsubscribe deal only with the rows and the event.
  expandNow.onClick.Subscribe({&popup, &BuyExpansionPopup::OnExpandNowClicked});
  popup._expandNowButton = &expandNow.gameObject();
  // Sits exactly on top of the other button, which works because UpdateVisuals activates only one
  // of them.
  auto& expand = parts::Button("ExpandButton", panel, {360, 120}, {0, -340}, "expand");
  expand.onClick.Subscribe({&popup, &BuyExpansionPopup::OnExpandClicked});
  popup._expandButton = &expand.gameObject();
  // Until a block has been selected only the gold button is on.
  popup._expandButton->SetActive(false);

  auto& close = parts::Button("CloseButton", panel, {90, 90}, {400, 400}, "");
  close.onClick.Subscribe({&popup, &BuyExpansionPopup::OnCloseClicked});
  return popup;
}

}  // namespace fernwake::views
