/*
 * Draws the breeding slots as a grid of cards, reveals finished results and explains breeding in a
 * separate popup with two pages. The overview popup binds one card to each slot, plus one without
 * a slot when another can be unlocked, and binds them again on opening and when the number of
 * slots changes. A bound card redraws itself from its slot's events, and its buttons open further
 * popups or claim the animal. While the overview is the frontmost popup, state changes and closed
 * results make it open the next unseen result through the same method that a click uses. The info
 * popup keeps no slots; its frames lead to a habitat or to the cards popup.
 */
#include "views/habitats/breeding/breeding_center_overview_popup.h"

#include <algorithm>

#include "app/popups/feature_popup_requests.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/hud_popup_requests.h"
#include "foundation/text/localization.h"
#include "habitats/habitat_building.h"
#include "host/core/game_object.h"
#include "island/island.h"
#include "popups/card_frame_view.h"
#include "popups/template_parts.h"
#include "ui/collections/currency_sprites.h"
#include "views/habitats/breeding/breeding_option_views.h"

namespace fernwake::views {
using namespace popups;
using foundation::AnimalAge;
using foundation::Localization;
using habitats::BreedingSlot;

namespace {

// Clamped to 0..1, and a widget that was not assigned is skipped.
void FillTo(const host::Ref<host::Image>& image, float amount) {
  if (image) image->SetFillAmount(std::clamp(amount, 0.0f, 1.0f));
}

}  // namespace

// ---- slot view

void BreedingSlotView::SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Binds the card to a slot, or to none: a null slot is a valid argument and turns the card into
// the offer to buy one. It can be called again at any time to show another slot.
void BreedingSlotView::Initialize(BreedingSlot* breedingSlot, habitats::BreedingManager& breedingManager,
                                  app::PopupManager& popupManager, std::function<void()> resultClosed) {
  // Drops the subscriptions to the previous slot, which would otherwise go on redrawing this card.
  // It also clears _resultClosed, so the new callback is stored only afterwards.
  Unbind();
  _resultClosed = std::move(resultClosed);
  _breedingManager = &breedingManager;
  _popupManager = &popupManager;
  _isBound = true;
  // The click handlers outlive Unbind and are attached once. They look up the current slot when
  // pressed, so a new binding needs no new handlers, and a second set would act twice on one
  // click.
  if (_clicks.empty()) {
    auto click = [this](const host::Ref<ui::buttons::VRNButton>& button, void (BreedingSlotView::*handler)()) {
      if (button) _clicks.push_back(host::EventSubscription<>::WhileAlive(*button, button->onClick, {this, handler}));
    };
    click(_frameButton, &BreedingSlotView::OnFrameClicked);
    // The reveal button does the same as a click on the whole card; the slot's state decides what
    // happens.
    click(_revealButton, &BreedingSlotView::OnFrameClicked);
    click(_startButton, &BreedingSlotView::OnStartClicked);
    click(_purchaseButton, &BreedingSlotView::OnPurchaseClicked);
  }
  if (breedingSlot != nullptr) {
    _breedingSlot = host::LifetimePtr<BreedingSlot>(*breedingSlot);
    const std::weak_ptr<const void> alive = breedingSlot->Lifetime();
    // Start, chance and end of the routine each cause a full redraw, so the card needs no code for
    // single changes.
    _started = host::EventSubscription<>::WhileAlive(alive, breedingSlot->OnBreedingStartedEvent, [this] { Draw(); });
    _chanceChanged = host::EventSubscription<>::WhileAlive(alive, breedingSlot->OnBreedingChanceChangedEvent, [this] { Draw(); });
    _routineEnded = host::EventSubscription<BreedingSlot&>::WhileAlive(alive, breedingSlot->OnBreedingRoutineEndedEvent,
                                                                       [this](BreedingSlot&) { Draw(); });
  }
  // A card without a slot has no events to wait for, so it has to be drawn here.
  Draw();
}

// Leaves the card empty but reusable: the click handlers stay, and the next Initialize binds it
// again.
void BreedingSlotView::Unbind() {
  _resultClosed = nullptr;
  _started.Reset();
  _chanceChanged.Reset();
  _routineEnded.Reset();
  _breedingSlot.reset();
  // Tells an unbound card from one bound to no slot. Both have a null slot, but only the second
  // may be drawn, as the purchase offer.
  _isBound = false;
  // The countdown runs on the slot's clock and must not go on after the slot has been let go.
  if (_countdown) _countdown->StopTimer();
}

void BreedingSlotView::OnDestroy() {
  // The slot handlers and the click handlers both use this object, so both kinds are released
  // here.
  Unbind();
  _clicks.clear();
}

void BreedingSlotView::Draw() {
  if (!_isBound) return;
  const BreedingSlot* slot = _breedingSlot.get();
  // A null slot shows the locked group, a free one the start group, and a slot that is breeding or
  // finished the breeding group.
  const bool purchase = slot == nullptr;
  const bool free = slot != nullptr && slot->IsFree();
  const bool breeding = slot != nullptr && slot->IsInProgress();
  const bool finished = slot != nullptr && slot->IsActive() && slot->HasFinishedBreeding();
  SetActive(_lockedGroup, purchase);
  SetActive(_startGroup, free);
  SetActive(_breedingGroup, breeding || finished);
  const habitats::HabitatAnimalSlot* baby = slot != nullptr ? slot->AnimalSlot() : nullptr;
  // The rarity is used only from the start of breeding on. Free and locked cards, and a slot
  // without an animal, get the common frame.
  const foundation::AnimalRarity rarity = (breeding || finished) && baby ? baby->AnimalRarity() : foundation::AnimalRarity::Common;
  if (_frameImage) _frameImage->SetSprite(breeding::FrameSprite(rarity, _commonFrameSprite, _rareFrameSprite, _legendaryFrameSprite));
  if (_countdown) {
    // The conditional expression yields a temporary pointer, and binding it to a const reference
    // keeps it alive to the end of this block.
    const auto& process = breeding ? slot->BreedUpspeedableProcess() : nullptr;
    const foundation::IBaseTimeGroup* clock = slot != nullptr ? slot->TimeGroup() : nullptr;
    // The countdown needs both an end time and the clock it is measured on; if either is lacking
    // it is stopped, which also clears a timer left from an earlier state.
    if (process && clock != nullptr) {
      _countdown->StartTimer(*clock, process->EndTime());
    } else {
      _countdown->StopTimer();
    }
  }
  // Everything below reads the slot without a null check and relies on this return, since breeding
  // and finished both imply a slot.
  if (!(breeding || finished)) return;
  if (_portraitImage && baby != nullptr) {
    _portraitImage->SetSprite(breeding::Portrait(baby->AnimalType(), baby->Gender(), AnimalAge::Baby));
  }
  const float chance = slot->SuccessChance();
  SetActive(_progressBar, breeding);
  // One bar is filled and the other emptied: a chance of 0.4 gives 0.4 and 0, a chance of 1 gives
  // 0 and 1.
  FillTo(_progressForegroundFill, chance < 1.0f ? chance : 0.0f);
  FillTo(_progressBackgroundFill, chance >= 1.0f ? 1.0f : 0.0f);
  if (_chanceText) _chanceText->SetLocalizedString(Localization::Percentage(chance, 0));
  if (_revealButton) _revealButton->gameObject().SetActive(finished);
  // This text stands in for the card's cost until the result has been opened once.
  SetActive(_revealFallbackText, finished && !slot->HasSeenSuccessScreen());
  if (_cardCostView && baby != nullptr) {
    _cardCostView->gameObject().SetActive(finished);
    _cardCostView->Initialize(baby->CardCost(), baby->AnimalType(), baby->AnimalRarity());
    // Comes after Initialize, so that the children end up on only for a finished result that has
    // already been seen.
    _cardCostView->ToggleChildren(finished && slot->HasSeenSuccessScreen());
  }
}

// Also called by OpenCompletedSlot without any click. A running breeding opens its popup, a
// finished but unseen one opens the result, and a seen success goes straight to the purchase. A
// failure that has been seen does nothing.
void BreedingSlotView::OnFrameClicked() {
  BreedingSlot* slot = _breedingSlot.get();
  if (slot == nullptr || _popupManager == nullptr || !slot->IsActive()) return;
  // Handed to the popup's request and therefore able to run after this card has gone, so the token
  // is tested before any member is read. The card is redrawn first, then the overview gets the
  // chance to open the next result.
  auto redraw = [this, alive = _lifetime.Get()] {
    if (alive.expired()) return;
    Draw();
    if (_resultClosed) _resultClosed();
  };
  if (slot->IsInProgress()) {
    _popupManager->RequestInActiveSequence(std::make_shared<habitats::BreedPopupRequest>(*slot, redraw));
    return;
  }
  if (!slot->HasFinishedBreeding()) return;
  if (!slot->HasSeenSuccessScreen()) {
    _popupManager->RequestInActiveSequence(std::make_shared<habitats::BreedPopupRequest>(*slot, redraw));
    // The slot is told as soon as the popup has been requested, not when it closes, and the card
    // is redrawn at once instead of waiting for an event.
    slot->OnBreedingAttemptRevealed();
    Draw();
    return;
  }
  if (slot->BreedingWasSuccessful()) slot->PurchaseAnimal(*_popupManager);
}

void BreedingSlotView::OnStartClicked() {
  BreedingSlot* slot = _breedingSlot.get();
  if (slot == nullptr || !slot->IsFree() || _popupManager == nullptr || _breedingManager == nullptr) return;
  // With something to breed the player chooses from the selection popup; otherwise a message
  // explains why nothing can start and offers the shop.
  if (_breedingManager->HasBreedingOptions()) {
    _popupManager->RequestInActiveSequence(std::make_shared<habitats::BreedingSelectionPopupRequest>(*slot));
    return;
  }
  // A local copy lets the button's callback capture the manager alone and not this card, which may
  // be gone when the button is pressed.
  app::PopupManager* popupManager = _popupManager;
  auto request = std::make_shared<app::GenericPopupRequest>("no_breeding_options", false);
  request->SetTexts(Localization::Key("no_breeding_opportunities"),
                    Localization::Key("no_breeding_opportunities_description"), nullptr, nullptr);
  // The popup queue lives as long as the game, which outlives its popups.
  request->SetGreenButton(Localization::Key("gotoshop"), nullptr, [popupManager] {
    popupManager->RequestInActiveSequence(
        std::make_shared<app::ShopPopupRequest>(foundation::BuildingType::Habitat, false));
    popupManager->CloseAllPopups(false);
  });
  _popupManager->RequestInActiveSequence(std::move(request));
}

// Offers the next slot for cash, for gold or for both. Nothing is redrawn here: a change in the
// number of slots reaches the overview by its event, and UpdateSlotViews binds the cards again.
void BreedingSlotView::OnPurchaseClicked() {
  if (!IsPurchaseView() || _popupManager == nullptr || _breedingManager == nullptr) return;
  // Copied so that the callbacks below do not capture this card, which the request may outlive.
  habitats::BreedingManager* manager = _breedingManager;
  auto request = std::make_shared<app::GenericPopupRequest>("purchase_breeding_slot", false);
  request->SetTexts(Localization::Key("add_breeding_slot_title"), Localization::Key("add_breeding_slot_description_dinosaurs"),
                    nullptr, nullptr);
  // The manager lives as long as the game, which outlives its popups.
  if (const app::Currency cash = manager->GetNextSlotCashCost(); cash.IsValid()) {
    // The button exists only when the cash cost is valid. True selects payment in cash, false
    // below selects gold. The sprite is fetched only if the collection has it, and the button gets
    // a null icon otherwise.
    request->SetGreenButton(Localization::Integer(cash.Value()), nullptr, [manager] { manager->UnlockBreedingSlot(true); },
                            ui::CurrencySpriteAssetCollection::ContainsAsset(foundation::CurrencyType::Cash)
                                ? ui::CurrencySpriteAssetCollection::GetCurrencySprite(foundation::CurrencyType::Cash,
                                                                                       ui::CurrencySpriteSize::Medium)
                                : nullptr);
  }
  if (const app::Currency gold = manager->GetNextSlotGoldCost(); gold.IsValid()) {
    // Independent of the cash button, so a slot can be offered at two prices at once.
    request->SetGoldButton(Localization::Integer(gold.Value()), nullptr, [manager] { manager->UnlockBreedingSlot(false); },
                           ui::CurrencySpriteAssetCollection::ContainsAsset(foundation::CurrencyType::Gold)
                               ? ui::CurrencySpriteAssetCollection::GetCurrencySprite(foundation::CurrencyType::Gold,
                                                                                      ui::CurrencySpriteSize::Medium)
                               : nullptr);
  }
  _popupManager->RequestInActiveSequence(std::move(request));
}

// ---- overview

void BreedingCenterOverviewPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _breedingManager = model.BreedingManager();
  // Without a manager this stays a default weak_ptr, which counts as expired.
  _managerLifetime = _breedingManager != nullptr ? _breedingManager->Lifetime() : std::weak_ptr<const void>();
  for (auto* bar : {_purpleGemBar.get(), _orangeGemBar.get(), _greenGemBar.get()})
    if (bar != nullptr) bar->Initialize(model.GamePopupManager(), model.GameState());
  // For the popup's whole life: a bought slot joins the open screen.
  _slotCountChanged.Reset();
  if (_breedingManager != nullptr) {
    _slotCountChanged = host::EventSubscription<>::WhileAlive(_managerLifetime, _breedingManager->BreedingSlotCountChangedEvent,
                                                              [this] { UpdateSlotViews(); });
  }
  // Attached only once, because Initialize can run again on the same popup.
  if (_clicks.empty() && _closeButton) {
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_closeButton, _closeButton->onClick,
                                                            {static_cast<BasePopup*>(this), &BasePopup::OnCloseClicked}));
  }
}

void BreedingCenterOverviewPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  habitats::BreedingManager* manager = Manager();
  app::PopupManager* popupManager = PopupManager();
  // Leaves the popup without bound cards when there is no manager to read from or no queue to open
  // further popups with.
  if (manager == nullptr || popupManager == nullptr) return;
  if (manager->IsSuspended()) {
    // Without a path the center cannot work: say so instead of showing the slots.
    ClosePopup(true);
    auto missing = std::make_shared<app::GenericPopupRequest>("missing_path_connection", false);
    missing->SetTexts(Localization::Key("missing_path"), Localization::Key("missing_path_description"), nullptr, nullptr);
    missing->SetGreenButton(Localization::Key("back"));
    // Uses the pointer taken before ClosePopup. Nothing of this opening had been bound by then, so
    // the close has no cards or subscriptions to undo.
    popupManager->RequestInActiveSequence(std::move(missing));
    return;
  }
  // Has to come before OpenCompletedSlot, which searches the slots bound to the cards.
  UpdateSlotViews();
  // Lasts only while the popup is open and is dropped in OnPopupClose, unlike the subscription to
  // the slot count.
  _slotStateChanged = host::EventSubscription<BreedingSlot&>::WhileAlive(
      _managerLifetime, manager->BreedingSlotStateChangedEvent, [this](BreedingSlot&) { OnSlotStateChanged(); });
  for (auto* bar : {_purpleGemBar.get(), _orangeGemBar.get(), _greenGemBar.get()})
    if (bar != nullptr) bar->Show();
  // The request may name an animal whose slot is to be opened first; null is accepted and means
  // the first unseen result.
  OpenCompletedSlot(GetRequest<buildings::BreedingCenterOverviewPopupRequest>()->FirstRevealSlot());
}

void BreedingCenterOverviewPopup::OnPopupClose(bool instant) {
  Popup::OnPopupClose(instant);
  for (auto* bar : {_purpleGemBar.get(), _orangeGemBar.get(), _greenGemBar.get()})
    if (bar != nullptr) bar->Hide();
  _slotStateChanged.Reset();
  // The cards remain in the grid and are bound again by the next opening; unbound, they no longer
  // react to their slots.
  UnbindAll();
}

// Releases what closing keeps as well: the slot count subscription and the close button's handler.
void BreedingCenterOverviewPopup::OnDestroy() {
  _slotStateChanged.Reset();
  _slotCountChanged.Reset();
  _clicks.clear();
  UnbindAll();
  Popup::OnDestroy();
}

void BreedingCenterOverviewPopup::UnbindAll() {
  for (const auto& view : _slotViews)
    if (view) view->Unbind();
}

// Makes the grid match the manager's slots. It does nothing until the manager, the queue, the card
// template and the grid container are all there.
void BreedingCenterOverviewPopup::UpdateSlotViews() {
  habitats::BreedingManager* manager = Manager();
  app::PopupManager* popupManager = PopupManager();
  if (manager == nullptr || popupManager == nullptr || !_slotViewTemplate || !_gridContainer) return;
  const std::vector<BreedingSlot*> slots = manager->BreedingSlots();
  // One more card than slots is needed while another slot can be unlocked. Three slots with a
  // fourth for sale need 4 cards; once the fourth is bought and no more can be unlocked the number
  // is still 4, and the former offer receives the new slot.
  const size_t wanted = slots.size() + (manager->CanUnlockNewBreedingSlot() ? 1 : 0);
  // Views are only added, never removed.
  while (_slotViews.size() < wanted) _slotViews.push_back(&host::Instantiate(*_slotViewTemplate, _gridContainer.get()));
  // Each card is bound again, not only the new ones, because a slot may now belong to a card that
  // was the offer. Initialize releases the old binding first, so repeating this does not add up
  // subscriptions.
  for (size_t i = 0; i < _slotViews.size(); ++i) {
    // A closed result may uncover the next one: a success completes nothing, so no state change says so.
    if (BreedingSlotView* view = _slotViews[i].get())
      view->Initialize(i < slots.size() ? slots[i] : nullptr, *manager, *popupManager, [this] { OnSlotStateChanged(); });
  }
}

// Compares addresses, so it finds the card of exactly this slot object, and returns null when no
// card holds it.
BreedingSlotView* BreedingCenterOverviewPopup::GetBreedingSlotView(const BreedingSlot& slot) const {
  for (const auto& view : _slotViews)
    if (view && view->Slot() == &slot) return view.get();
  return nullptr;
}

// Opens at most one slot: that of the named animal if a card holds it, else the first finished and
// unseen one in grid order. With two unseen results the first opens now, and closing it leads back
// here for the second.
void BreedingCenterOverviewPopup::OpenCompletedSlot(const habitats::HabitatAnimalSlot* firstRevealSlot) {
  BreedingSlotView* found = nullptr;
  if (firstRevealSlot != nullptr) {
    for (const auto& view : _slotViews) {
      const BreedingSlot* slot = view ? view->Slot() : nullptr;
      // Unlike the search below, this one does not ask for a finished slot. OnFrameClicked decides
      // by state, so a named animal that is still breeding opens its running popup.
      if (slot != nullptr && slot->IsActive() && slot->AnimalSlot() == firstRevealSlot) {
        found = view.get();
        break;
      }
    }
  }
  // Reached without a named animal and also when no active slot holds it, so a stale request still
  // reveals what is waiting.
  if (found == nullptr) {
    for (const auto& view : _slotViews) {
      const BreedingSlot* slot = view ? view->Slot() : nullptr;
      if (slot != nullptr && slot->IsActive() && slot->HasFinishedBreeding() && !slot->HasSeenSuccessScreen()) {
        found = view.get();
        break;
      }
    }
  }
  // Takes the same path as a click, so the slot is marked as revealed and the card redrawn in the
  // same way.
  if (found != nullptr) found->OnFrameClicked();
}

// Called by the manager's state event and by a card whose result popup has closed. Both mean that
// another result may be ready to show.
void BreedingCenterOverviewPopup::OnSlotStateChanged() {
  app::PopupManager* popupManager = PopupManager();
  if (popupManager == nullptr || !IsOpen() || IsClosing()) return;
  const auto& open = popupManager->OpenedPopupRequests();
  // Only while the player looks at the overview itself.
  if (open.empty() || open.back() != Request()) return;
  OpenCompletedSlot(nullptr);
}

BreedingCenterOverviewPopup& BreedingCenterOverviewPopup::Build() {
  PopupFrame frame = BuildPopupFrame("BreedingCenterOverviewPopup", {1600, 1000});
  auto& popup = frame.root.Add<BreedingCenterOverviewPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  host::GameObject& bars = parts::Element("CurrencyBars", frame.root, {1000, 100}, {0, 600});
  popup._purpleGemBar = &BuildStaticPopupCurrencyBar("PurpleGemBar", bars, "PurpleGem", {-320, 0});
  popup._orangeGemBar = &BuildStaticPopupCurrencyBar("OrangeGemBar", bars, "OrangeGem", {0, 0});
  popup._greenGemBar = &BuildStaticPopupCurrencyBar("GreenGemBar", bars, "GreenGem", {320, 0});
  popup._gridContainer = &parts::Element("Grid", panel, {1500, 800}, {0, -40});
  // Only a recipe for a card is stored here; UpdateSlotViews creates the cards when it knows how
  // many are needed. The lambda captures nothing, so it does not depend on this popup.
  popup._slotViewTemplate.emplace("BreedingSlotView", []() -> BreedingSlotView& {
    host::GameObject& root = host::GameObject::Create("BreedingSlotView");
    host::RectTransform::Ensure(root).SetSizeDelta({340, 480});
    auto& view = root.Add<BreedingSlotView>();
    view._frameImage = &parts::Element("Frame", root, {320, 460}).Add<host::Image>();
    view._frameButton = &parts::Button("FrameButton", root, {320, 460}, {0, 0}, {});
    host::GameObject& start = parts::Element("StartGroup", root, {320, 460});
    view._startGroup = &start;
    view._startButton = &parts::Button("StartButton", start, {260, 100}, {0, -150}, "start_breeding");
    host::GameObject& locked = parts::Element("LockedGroup", root, {320, 460});
    view._lockedGroup = &locked;
    view._purchaseButton = &parts::Button("PurchaseButton", locked, {260, 100}, {0, -150}, "add_breeding_slot");
    host::GameObject& group = parts::Element("BreedingGroup", root, {320, 460});
    view._breedingGroup = &group;
    view._portraitImage = &parts::Element("Portrait", group, {220, 220}, {0, 90}).Add<host::Image>();
    host::GameObject& bar = parts::Element("ProgressBar", group, {260, 40}, {0, -60});
    view._progressBar = &bar;
    // One loop builds both bars alike and stores each through a pointer to its field. The
    // background is made before the foreground.
    for (auto [name, target] : {std::pair{"Background", &view._progressBackgroundFill}, std::pair{"Foreground", &view._progressForegroundFill}}) {
      host::Image& fill = parts::Element(name, bar, {260, 40}).Add<host::Image>();
      fill.SetType(host::Image::Type::Filled);
      fill.SetFillMethod(host::Image::FillMethod::Horizontal);
      *target = &fill;
    }
    view._chanceText = &parts::Label("ChanceText", group, {200, 50}, {0, -60});
    ui::VRNText& countdownText = parts::Label("Countdown", group, {260, 50}, {0, -110});
    // The timer view sits on the label's own object and writes its time into that label.
    view._countdown = &countdownText.gameObject().Add<ui::timers::TimingTimerView>(ui::timers::TimerViewSettings{.timerLabel = &countdownText});
    view._revealButton = &parts::Button("RevealButton", group, {240, 90}, {0, -170}, "reveal");
    view._revealFallbackText = &parts::Label("RevealFallback", group, {260, 50}, {0, -110}, "breeding_finished").gameObject();
    // Shares its position with the countdown and the fallback text: the countdown runs while
    // breeding, the text shows for an unseen result, and the card's cost appears after it has been
    // seen.
    host::GameObject& card = parts::Element("CardCost", group, {240, 70}, {0, -110});
    auto& cardView = card.Add<CardCurrencyView>();
    cardView._amountText = &parts::Label("Amount", card, {160, 60}, {40, 0});
    cardView._animalCardPreview = &parts::Element("Preview", card, {50, 60}, {-80, 0}).Add<popups::AnimalCardPreviewView>();
    view._cardCostView = &cardView;
    return view;
  });
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {730, 430}, "cancel");
  return popup;
}

PopupTemplate BreedingCenterOverviewPopup::Template() {
  return PopupTemplate::Of<BreedingCenterOverviewPopup>(
      std::function<BreedingCenterOverviewPopup&()>(&BreedingCenterOverviewPopup::Build));
}

// ---- info popup

void BreedingInfoPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _islandsManager = model.IslandsManager();
  _breedingManager = model.BreedingManager();
  // The manager's lifetime stands for the game's here and is tested before either manager is used.
  _gameLifetime = _breedingManager != nullptr ? _breedingManager->Lifetime() : std::weak_ptr<const void>();
  // Each frame reports only its type, and OnFrameClicked decides where it leads. This runs on
  // every Initialize and hands the frames a new callback.
  for (const auto& frame : _infoFrames)
    if (frame) frame->Initialize([this](BreedingInfoFrameType type) { OnFrameClicked(type); });
  // A second page handler would turn the page twice on one click and leave it where it was.
  if (!_clicks.empty()) return;
  if (_pageButton)
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_pageButton, _pageButton->onClick,
                                                            {this, &BreedingInfoPopup::OnPageButtonClicked}));
  if (_closeButton) {
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_closeButton, _closeButton->onClick,
                                                            {static_cast<BasePopup*>(this), &BasePopup::OnCloseClicked}));
  }
}

void BreedingInfoPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  ShowPage();
}

void BreedingInfoPopup::OnPopupClose(bool instant) {
  Popup::OnPopupClose(instant);
  // Reset on closing, so each opening begins with the first page.
  _secondPage = false;
}

void BreedingInfoPopup::OnDestroy() {
  _clicks.clear();
  // The frames' callbacks captured this popup, so they are replaced with an empty one before it
  // goes.
  for (const auto& frame : _infoFrames)
    if (frame) frame->Initialize(nullptr);
  Popup::OnDestroy();
}

// Draws the page from _secondPage alone, so the frames, both texts and the button cannot disagree.
// The button names the page it leads to: "previous_page" while the second is shown.
void BreedingInfoPopup::ShowPage() {
  if (_firstPageFrames) _firstPageFrames->SetActive(!_secondPage);
  if (_secondPageFrames) _secondPageFrames->SetActive(_secondPage);
  if (_topText) _topText->SetLocalizedString(Localization::Key(_secondPage ? "breeding_center_info_3" : "breeding_center_info_1_dinosaurs"));
  if (_bottomText) _bottomText->SetLocalizedString(Localization::Key(_secondPage ? "breeding_center_info_4" : "breeding_center_info_2_dinosaurs"));
  if (_pageButtonText) _pageButtonText->SetLocalizedString(Localization::Key(_secondPage ? "previous_page" : "next_page"));
}

void BreedingInfoPopup::OnPageButtonClicked() {
  // A click that arrives while the popup is not open leaves the page unchanged.
  if (!IsOpen()) return;
  _secondPage = !_secondPage;
  ShowPage();
}

void BreedingInfoPopup::OnFrameClicked(BreedingInfoFrameType type) {
  app::PopupManager* popupManager = PopupManager();
  if (!IsOpen() || popupManager == nullptr) return;
  // Done first, so that neither the camera's move nor the cards popup is covered by this popup or
  // those beneath it.
  popupManager->CloseAllPopups(false);
  // Decorations and toys lead to a habitat on the island. The three gem types all lead to the
  // cards popup.
  if (type == BreedingInfoFrameType::Decoration || type == BreedingInfoFrameType::Toy) {
    // Tested after the popups have been closed, so a click still closes them when there is no game
    // to scroll in.
    if (_gameLifetime.expired() || _breedingManager == nullptr || _islandsManager == nullptr) return;
    const std::vector<habitats::IBreedingHabitat*> habitats = _breedingManager->CurrentIslandHabitats();
    island::Island* island = _islandsManager->CurrentIsland();
    // The first habitat on the current island is taken. Without any habitat the camera stays where
    // it is.
    const habitats::HabitatBuilding* building = habitats.empty() ? nullptr : habitats.front()->Building();
    if (island != nullptr && building != nullptr) island->CameraOperator().ScrollTo(*building, breeding::CameraScrollDuration);
    return;
  }
  // The card pack's contents follow once the card packs join the game; the cards popup opens on its
  // card packs tab.
  popupManager->RequestInActiveSequence(std::make_shared<app::CardsPopupRequest>(app::CardsTab::CardPacks));
}

BreedingInfoPopup& BreedingInfoPopup::Build() {
  PopupFrame frame = BuildPopupFrame("BreedingInfoPopup", {1200, 1000});
  auto& popup = frame.root.Add<BreedingInfoPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._topText = &parts::Label("TopText", panel, {1000, 120}, {0, 380});
  popup._bottomText = &parts::Label("BottomText", panel, {1000, 120}, {0, -300});
  // One row for each frame, giving its type, its page and its horizontal position: two frames at
  // -250 and 250 on the first page, three at -350, 0 and 350 on the second.
  struct InfoFrameEntry {
    const char* name;
    BreedingInfoFrameType type;
    bool second;
    float x;
  } entries[] = {{"DecorationFrame", BreedingInfoFrameType::Decoration, false, -250},
               {"ToyFrame", BreedingInfoFrameType::Toy, false, 250},
               {"GreenGemsFrame", BreedingInfoFrameType::GreenGems, true, -350},
               {"OrangeGemsFrame", BreedingInfoFrameType::OrangeGems, true, 0},
               {"PurpleGemsFrame", BreedingInfoFrameType::PurpleGems, true, 350}};
  host::GameObject& first = parts::Element("FirstPage", panel, {1100, 500}, {0, 40});
  // Placed exactly over the first page; ShowPage shows one of them at a time.
  host::GameObject& second = parts::Element("SecondPage", panel, {1100, 500}, {0, 40});
  popup._firstPageFrames = &first;
  popup._secondPageFrames = &second;
  for (const InfoFrameEntry& entry : entries) {
    ui::buttons::VRNButton& button = parts::Button(entry.name, entry.second ? second : first, {300, 400}, {entry.x, 0}, {});
    // The frame component sits on the button's own object, so the direct subscription below
    // connects two parts of the same object and needs no entry in _clicks.
    auto& infoFrame = button.gameObject().Add<BreedingInfoFrame>();
    infoFrame._frameType = entry.type;
    button.onClick.Subscribe({&infoFrame, &BreedingInfoFrame::OnViewClicked});
    // Collected so that Initialize can give each frame its callback and OnDestroy can take it away
    // again.
    popup._infoFrames.push_back(&infoFrame);
  }
  popup._pageButton = &parts::Button("PageButton", panel, {300, 100}, {0, -420}, {});
  // A separate label is used because the button's text changes with the page; ShowPage sets it.
  popup._pageButtonText = &parts::Label("PageButtonText", popup._pageButton->gameObject(), {280, 80});
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {550, 450}, "cancel");
  return popup;
}

PopupTemplate BreedingInfoPopup::Template() {
  return PopupTemplate::Of<BreedingInfoPopup>(std::function<BreedingInfoPopup&()>(&BreedingInfoPopup::Build));
}

}  // namespace fernwake::views
