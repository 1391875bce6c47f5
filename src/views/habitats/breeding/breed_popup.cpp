/*
 * Runs one popup that shows a breeding slot's attempt and builds the popup's widget tree in code.
 * Opening stores the request, looks up the breeding properties and subscribes to the slot and to
 * the player's balance; those events lead to Refresh, which redraws everything from the slot's
 * current state. The button handlers leave the widgets alone and call the slot or the manager
 * instead. Model access goes through Slot(), Habitat() and Properties(), which give null once the
 * game's lifetime has expired or no request is held. Unbind drops the request, the subscriptions
 * and the timer before an opening, on closing and on destruction, so one popup object can serve
 * several requests in turn.
 */
#include "views/habitats/breeding/breed_popup.h"

#include <algorithm>

#include "foundation/text/localization.h"
#include "habitats/habitat_animal_slot.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "popups/card_frame_view.h"
#include "popups/template_parts.h"
#include "ui/tweening/tracks.h"
#include "views/habitats/breeding/breeding_option_views.h"

namespace fernwake::views {
using namespace popups;
using foundation::AnimalAge;
using foundation::Localization;
using habitats::BreedingSlot;
using habitats::BreedPopupRequest;

namespace {

constexpr std::string_view Owner = "BreedPopup";

foundation::LocalizedString Percent(float fraction) { return Localization::Percentage(fraction, 0); }

// The amount is clamped to 0..1, so a chance of 1.15 fills the bar completely and a negative one
// leaves it empty. A widget that was not assigned is skipped.
void Fill(const host::Ref<host::Image>& image, float amount) {
  if (image) image->SetFillAmount(std::clamp(amount, 0.0f, 1.0f));
}

}  // namespace

// Can run again on the same view: the model pointers and the flag are then taken afresh, while the
// click handlers are attached only once.
void BreedPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _breedingManager = model.BreedingManager();
  _gameState = model.GameState();
  _timing = model.Timing();
  _videoAdsManager = model.VideoAds2Manager();
  const app::Properties* properties = model.Properties();
  // Without properties the video speed-up stays off.
  _speedupWithVideoButtonEnabled = properties != nullptr && properties->FeatureFlagProperties().SpeedupWithVideoButtonEnabled();
  // A default weak_ptr counts as expired, so without a game state Slot() returns null and the
  // popup finds nothing to show.
  _gameLifetime = _gameState != nullptr ? _gameState->Lifetime() : std::weak_ptr<const void>();
  for (auto* bar : {_goldBar.get(), _cashBar.get(), _gemBar.get()})
    if (bar != nullptr) bar->Initialize(model.GamePopupManager(), _gameState);
  // Attaching the handlers twice would make one click on an increase button buy two increases.
  if (!_clicks.empty()) return;
  auto click = [this](const host::Ref<ui::buttons::VRNButton>& button, void (BreedPopup::*handler)()) {
    if (button) _clicks.push_back(host::EventSubscription<>::WhileAlive(*button, button->onClick, {this, handler}));
  };
  click(_chanceButtonOne, &BreedPopup::OnChanceButtonOneClicked);
  click(_chanceButtonTwo, &BreedPopup::OnChanceButtonTwoClicked);
  click(_startButton, &BreedPopup::OnStartClicked);
  click(_resultsButton, &BreedPopup::OnResultsClicked);
  if (_closeButton) {
    // The object pointer is cast to BasePopup to match the class of the member function pointer
    // beside it.
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_closeButton, _closeButton->onClick,
                                                            {static_cast<BasePopup*>(this), &BasePopup::OnCloseClicked}));
  }
}

// The lifetime is tested before the request is asked for its slot, because the slot belongs to the
// game and must not be reached after it. The result can still be null while a request is held, so
// callers check it.
BreedingSlot* BreedPopup::Slot() const {
  if (!_shown || _gameLifetime.expired()) return nullptr;
  return _shown->Slot();
}

// Going through Slot() brings in the lifetime test, and a request whose slot has gone yields no
// habitat either.
habitats::IBreedingHabitat* BreedPopup::Habitat() const { return _shown && Slot() ? _shown->Habitat() : nullptr; }

// The stored pointer is not owned here. Handing it out only while there is a slot keeps it from
// being read after the game has ended.
const app::AnimalBreedingProperties* BreedPopup::Properties() const { return Slot() ? _breedingProperties : nullptr; }

// The slot's own base chance wins, then that of the baby of the shown gender in this habitat, then
// 0. An optional that holds 0 still counts as a value, so it is returned and the baby is not
// asked.
float BreedPopup::BaseChance() const {
  const BreedingSlot* slot = Slot();
  if (slot == nullptr) return 0;
  if (const std::optional<float> base = slot->GetBaseBreedingChance()) return *base;
  const habitats::IBreedingHabitat* habitat = Habitat();
  const habitats::HabitatAnimalSlot* baby = habitat ? habitat->TryGetHabitatAnimal(AnimalAge::Baby, _shown->Gender()) : nullptr;
  return baby ? baby->BaseBreedingChance() : 0.0f;
}

// Once breeding has begun the slot's stored chance counts. Before that the value is worked out on
// each call from the base chance and the increases chosen so far, so it follows each new choice
// without being kept here.
float BreedPopup::SuccessChance() const {
  const BreedingSlot* slot = Slot();
  if (slot == nullptr) return 0;
  if (slot->IsInProgress() || slot->HasFinishedBreeding()) return slot->SuccessChance();
  return slot->ChanceWithPendingIncreases(BaseChance());
}

// Increases bought while breeding runs do not count: the slot is no longer free then, and the
// result is 0.
int32_t BreedPopup::NumberOfTimesIncreased() const {
  const BreedingSlot* slot = Slot();
  return slot != nullptr && slot->IsFree() ? slot->PendingIncreaseCount() : 0;
}

// ---- opening and closing

void BreedPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  // Has to come before the request is stored, because Unbind also clears _shown.
  Unbind();
  _shown = GetRequest<BreedPopupRequest>();
  BreedingSlot* slot = Slot();
  habitats::IBreedingHabitat* habitat = Habitat();
  // _shown needs no check of its own here, since a slot can only come from a request that is held.
  _breedingProperties = slot && habitat && _breedingManager
                            ? _breedingManager->GetBreedingProperties(habitat->AnimalType(), _shown->Gender())
                            : nullptr;
  // Properties that are not null also prove that the slot, the habitat and the manager were there,
  // so the rest of the method uses the first two unchecked.
  if (_breedingProperties == nullptr) {
    // The queue drops a request whose slot or habitat has gone; without a game there is nothing.
    host::EngineLog::Error("[" + std::string(Owner) + "]: nothing to show for this breeding.");
    return;
  }
  // The currency comes from the price of the second improvement, which is looked up by animal type
  // and gender. It can differ between requests, so the bar is set on each opening.
  if (_gemBar) _gemBar->UpdateCurrency(_breedingProperties->ImproveCostTwo().Name());
  for (auto* bar : {_goldBar.get(), _cashBar.get(), _gemBar.get()})
    if (bar != nullptr) bar->Show();
  if (_portraitImage) _portraitImage->SetSprite(breeding::Portrait(habitat->AnimalType(), _shown->Gender(), AnimalAge::Baby));
  if (_rarityBanner) {
    _rarityBanner->SetSprite(
        breeding::FrameSprite(_shown->Rarity(), _commonBannerSprite, _rareBannerSprite, _legendaryBannerSprite));
  }
  if (_speciesNameText) _speciesNameText->SetLocalizedString(breeding::SpeciesName(habitat, habitat->AnimalType()));
  // Both slot subscriptions are tied to the slot's lifetime and the balance subscription to the
  // game's, so each follows the object that raises its event.
  const std::weak_ptr<const void> alive = slot->Lifetime();
  _routineEnded = host::EventSubscription<BreedingSlot&>::WhileAlive(alive, slot->OnBreedingRoutineEndedEvent,
                                                                     [this](BreedingSlot&) { Refresh(); });
  _chanceChanged = host::EventSubscription<>::WhileAlive(alive, slot->OnBreedingChanceChangedEvent, [this] { Refresh(); });
  // The balance decides whether the second increase button can be pressed. The handler ignores the
  // amounts it is given and redraws from the current state.
  if (_gameState != nullptr) {
    _balanceChanged = decltype(_balanceChanged)::WhileAlive(
        _gameLifetime, _gameState->BalanceChangedEvent,
        [this](const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) { Refresh(); });
  }
  // The events report only later changes, so the first drawing has to be asked for.
  Refresh();
}

void BreedPopup::OnPopupClose(bool instant) {
  Popup::OnPopupClose(instant);
  for (auto* bar : {_goldBar.get(), _cashBar.get(), _gemBar.get()})
    if (bar != nullptr) bar->Hide();
  // The light ray's tween loops and would otherwise go on running behind a closed popup.
  if (_lightRayTweener) _lightRayTweener->StopIfPlaying();
  Unbind();
}

// Settles the slot by its state when the request ends: a free slot loses its chosen increases, a
// failed one is completed, and one that is still breeding or has succeeded is left as it is.
void BreedPopup::OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) {
  (void)instant;
  auto breed = std::dynamic_pointer_cast<BreedPopupRequest>(request);
  if (!breed) return;
  // Works from the request passed in and not from _shown, which Unbind may already have cleared.
  // That is why the lifetime test from Slot() is repeated here.
  if (BreedingSlot* slot = _gameLifetime.expired() ? nullptr : breed->Slot()) {
    if (slot->IsFree()) {
      // Chosen but never paid: they go with the popup.
      slot->ClearPendingIncreases();
    } else if (slot->HasFinishedBreeding() && !slot->BredSuccessfully()) {
      // Only a failure is completed here. A success keeps its slot, so the animal can still be
      // claimed later from the slot's card in the overview.
      slot->CompleteBreedingStep();
    }
  }
  // Runs after the slot has been settled, so a redraw started from here sees the final state. It
  // also runs when the game or the slot has gone.
  if (breed->OnClosedAction()) breed->OnClosedAction()();
}

// Can be called any number of times in a row; on a popup that is already unbound it changes
// nothing.
void BreedPopup::Unbind() {
  _routineEnded.Reset();
  _chanceChanged.Reset();
  _balanceChanged.Reset();
  // False stands for no process, which makes BindTimer release the timer view before it lets go of
  // the process.
  BindTimer(false);
  _shown.reset();
  _breedingProperties = nullptr;
}

// Runs on gaining focus as well as on losing it. The fireworks come back only when a later Refresh
// draws a successful result.
void BreedPopup::OnFocusChanged() {
  for (const auto& firework : _fireworks) SetActive(firework, false);
}

void BreedPopup::OnDestroy() {
  // The subscriptions' handlers use this object, so they are dropped before the base class tears
  // the popup down.
  Unbind();
  _clicks.clear();
  Popup::OnDestroy();
}

void BreedPopup::SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// ---- buttons

void BreedPopup::BuyChanceIncrease(bool second) {
  BreedingSlot* slot = Slot();
  const app::AnimalBreedingProperties* properties = Properties();
  // At a chance of 1 a further increase would bring nothing, so the click is ignored before
  // anything is spent or noted.
  if (slot == nullptr || properties == nullptr || !IsOpen() || SuccessChance() >= 1.0f) return;
  // Both buttons raise the chance by the same step and differ only in price.
  const app::Currency& price = second ? properties->ImproveCostTwo() : properties->ImproveCostOne();
  const float step = properties->ChanceIncreaseStep();
  if (slot->IsInProgress()) {
    // Paid at once; the slot tells the popup through its chance event.
    slot->BuyBreedingChanceIncrease(step, price, nullptr);
  } else if (slot->IsFree()) {
    // The start will pay for all chosen increases together, so the new price is tested on top of
    // what is already pending. With 10 gems pending and a price of 5, a balance of 12 is refused
    // although it would cover the 5 alone.
    if (second && _gameState != nullptr && !_gameState->CanAfford(slot->PendingPrice() + price)) return;
    slot->AddPendingIncrease(step, price);
  }
}

void BreedPopup::OnStartClicked() {
  BreedingSlot* slot = Slot();
  habitats::IBreedingHabitat* habitat = Habitat();
  const app::AnimalBreedingProperties* properties = Properties();
  if (slot == nullptr || habitat == nullptr || properties == nullptr || !slot->IsFree() || !IsOpen()) return;
  // The callback holds the request weakly, so waiting for the answer does not keep a closed
  // request alive.
  auto onStarted = [this, alive = _lifetime.Get(), request = std::weak_ptr<BreedPopupRequest>(_shown)](bool started) {
    // The token has to be tested before the callback reads any member, since the popup itself may
    // have been destroyed while the spend was under way.
    if (!started || alive.expired()) return;
    // Only the showing that asked closes; the answer may come after it.
    const auto asked = request.lock();
    // Testing asked as well matters: after closing, both pointers can be null, and two null
    // pointers compare equal.
    if (asked && asked == _shown) ClosePopup(false);
  };
  // The manager needs no null check because the properties were obtained from it. The chance is
  // passed without the chosen increases; those are kept in the slot, which is passed along.
  _breedingManager->StartBreeding(*habitat, _shown->Gender(), BaseChance(), properties->DurationInSeconds(), *slot,
                                  properties->StartCost(), std::move(onStarted));
}

void BreedPopup::OnResultsClicked() {
  BreedingSlot* slot = Slot();
  if (slot == nullptr || !slot->HasFinishedBreeding() || !IsOpen()) return;
  // A success goes on to the purchase and does not close the popup from here.
  if (slot->BreedingWasSuccessful()) {
    if (app::PopupManager* manager = PopupManager()) slot->PurchaseAnimal(*manager);
    return;
  }
  // After a failure closing is enough: OnPopupRequestClosed then completes the breeding step.
  ClosePopup(false);
}

// ---- drawing

void BreedPopup::Refresh() {
  BreedingSlot* slot = Slot();
  // RefreshChance and RefreshResult use the slot and the properties unchecked and depend on this
  // test, so they should be called only from here.
  if (slot == nullptr || Properties() == nullptr) return;
  const bool finished = slot->HasFinishedBreeding();
  const bool breeding = slot->IsInProgress();
  const bool belowOne = SuccessChance() < 1.0f;
  // The three states switch the groups. Breeding at a chance of 0.6, for example, shows the chance
  // group with its title, the timer and the gold and gem bars, and hides the start group, the cash
  // bar and the results.
  SetActive(_chanceGroup, !finished);
  if (_speciesNameText) _speciesNameText->gameObject().SetActive(!finished);
  SetActive(_resultsGroup, finished);
  SetActive(_resultTitles, finished);
  if (_cashBar) _cashBar->gameObject().SetActive(!breeding && !finished);
  // Gold and gem bars go once the chance reaches 1, because no increase can be bought then. The
  // cash bar depends on the state alone.
  if (_goldBar) _goldBar->gameObject().SetActive(belowOne && !finished);
  if (_gemBar) _gemBar->gameObject().SetActive(belowOne && !finished);
  SetActive(_startGroup, !breeding && !finished);
  SetActive(_timerGroup, breeding);
  SetActive(_breedingChanceTitle, breeding);
  if (_durationText) {
    _durationText->SetLocalizedString(
        Localization::TimeSpan(foundation::TimeSpan::FromSeconds(_breedingProperties->DurationInSeconds()), false));
  }
  if (_startCostView) _startCostView->Initialize(_breedingProperties->StartCost());
  BindTimer(breeding);
  RefreshChance();
  RefreshResult();
}

void BreedPopup::RefreshChance() {
  BreedingSlot* slot = Slot();
  const float shown = SuccessChance();
  // The larger of the two is drawn, so the bar never falls below the base chance: a base of 0.3
  // with 0.5 after increases shows 0.5.
  const float c = std::max(BaseChance(), shown);
  const bool maximum = c >= 1.0f;
  SetActive(_maximumChanceGroup, maximum);
  SetActive(_increaseChanceGroup, !maximum);
  // Only one of the two overlapping bars is filled at a time. At 0.6 the foreground gets 0.6 and
  // the background 0; at 1 the foreground is empty and the background full.
  Fill(_chanceForegroundFill, maximum ? 0.0f : c);
  Fill(_chanceBackgroundFill, maximum ? c : 0.0f);
  if (_chanceText) _chanceText->SetLocalizedString(Localization::Format(Localization::Key("breeding_chance_x"), {Percent(c)}));
  if (_chanceStepText) _chanceStepText->SetLocalizedString(Percent(_breedingProperties->ChanceIncreaseStep()));
  if (_improveCostOneView) _improveCostOneView->Initialize(_breedingProperties->ImproveCostOne());
  if (_improveCostTwoView) _improveCostTwoView->Initialize(_breedingProperties->ImproveCostTwo());
  // Before the start the chosen increases are owed too, so they count for what the player can afford.
  const app::Currencies owed = slot->IsFree() ? slot->PendingPrice() : app::Currencies{};
  if (_chanceButtonTwo) {
    // While the slot is free this tests the same sum as BuyChanceIncrease. Without a game state
    // the button is off.
    _chanceButtonTwo->SetInteractable(_gameState != nullptr &&
                                      _gameState->CanAfford(owed + _breedingProperties->ImproveCostTwo()));
  }
  std::vector<app::Currency> pending;
  // Zero amounts are dropped first, so an empty list means that nothing is owed and the whole
  // price group can be hidden.
  owed.WithoutEmpty().ProcessCurrencies([&pending](const app::Currency& currency) { pending.push_back(currency); });
  SetActive(_pendingPriceGroup, !pending.empty());
  // Views past the end of the list are switched off: with one currency owed, the first view shows
  // it and the second disappears. Build makes two views, so two currencies are the most that can
  // appear.
  for (size_t i = 0; i < _pendingPriceViews.size(); ++i) {
    ui::CurrencyView* view = _pendingPriceViews[i].get();
    if (view == nullptr) continue;
    view->gameObject().SetActive(i < pending.size());
    if (i < pending.size()) view->Initialize(pending[i]);
  }
}

void BreedPopup::RefreshResult() {
  BreedingSlot* slot = Slot();
  const bool finished = slot->HasFinishedBreeding();
  const bool success = finished && slot->BreedingWasSuccessful();
  // Set before the early return below, so a slot that has not finished also clears the effects
  // left by an earlier result.
  SetActive(_lightRay, success);
  for (const auto& firework : _fireworks) SetActive(firework, success);
  if (!finished) {
    if (_lightRayTweener) _lightRayTweener->StopIfPlaying();
    return;
  }
  // Refresh can run many times while a result is open; starting only a stopped tween keeps the ray
  // from jumping back to its first frame.
  if (success && _lightRayTweener) _lightRayTweener->PlayIfStopped();
  if (_resultTitleText) _resultTitleText->SetLocalizedString(Localization::Key(success ? "success_exclamation" : "keep_trying"));
  if (_resultSubtitleText) {
    _resultSubtitleText->SetLocalizedString(
        success ? Localization::Format(Localization::Key("breeding_result_subtitle_successful"),
                                       {Localization::Key(_shown->Gender() == foundation::AnimalGender::Female ? "female" : "male")})
                : Localization::Key("breeding_result_subtitle_failed"));
  }
  SetActive(_transportText, success);
  SetActive(_tryAgainText, !success);
  SetActive(_successContent, success);
  SetActive(_failureContent, !success);
  const habitats::HabitatAnimalSlot* baby = slot->AnimalSlot();
  if (success) {
    if (_cardView && baby != nullptr) {
      _cardView->Initialize(baby->CardCost(), baby->AnimalType(), baby->AnimalRarity());
      _cardView->ToggleChildren(true);
    }
    if (_resultNameText && baby != nullptr) {
      _resultNameText->SetLocalizedString(breeding::SpeciesName(Habitat(), baby->AnimalType()));
    }
    return;
  }
  // The base chance rose when the roll failed; here it is only shown.
  const float oldChance = slot->BaseChanceBeforeFailure().value_or(0.0f);
  // Together the two values show the gain. With 0.20 before the failure and 0.25 now, the
  // foreground fills to 20%, the background to 25%, and the label reads the new value. A value the
  // slot does not have counts as 0.
  const float newChance = slot->GetBaseBreedingChance().value_or(0.0f);
  Fill(_baseChanceForegroundFill, oldChance);
  Fill(_baseChanceBackgroundFill, newChance);
  if (_baseChanceText) _baseChanceText->SetLocalizedString(Percent(newChance));
  if (_chanceChangedText && _breedingManager != nullptr) {
    _chanceChangedText->SetLocalizedString(Localization::Key(slot->SuccessChance() < _breedingManager->BreedingBaseChanceMaximum()
                                                                 ? "breeding_chance_increased"
                                                                 : "breeding_chance_reached_maximum"));
  }
}

void BreedPopup::BindTimer(bool breeding) {
  UpspeedableProcessView* view = _timerView.get();
  const BreedingSlot* slot = breeding ? Slot() : nullptr;
  const std::shared_ptr<app::NormalUpspeedableProcess> process = slot ? slot->BreedUpspeedableProcess() : nullptr;
  // The same process, or none both times, leaves the view alone. Refresh calls this on every
  // event, and binding again each time would restart a running timer view.
  if (process == _boundProcess) return;
  // The view is released while _boundProcess still holds the old process; the assignment below may
  // drop the last reference to it.
  if (view != nullptr && _boundProcess) view->Deinitialize();
  _boundProcess = process;
  if (view == nullptr || !process || _timing == nullptr) return;
  // This callback can lead back into BindTimer: if breeding has ended by then, Refresh passes
  // false and the view is deinitialized during its own call.
  view->Initialize(*_timing, *process, [this, alive = _lifetime.Get()] {
    if (!alive.expired()) Refresh();
  }, _videoAdsManager, PopupManager(), _shown ? _shown->ParentPopupSequence() : nullptr,
                   foundation::SecondarySource::Breeding, _speedupWithVideoButtonEnabled);
}

// ---- template

BreedPopup& BreedPopup::Build() {
  PopupFrame frame = BuildPopupFrame("BreedPopup", {1000, 1500});
  auto& popup = frame.root.Add<BreedPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  auto image = [](const std::string& name, host::GameObject& parent, host::Vector2 size, host::Vector2 at) -> host::Image& {
    return parts::Element(name, parent, size, at).Add<host::Image>();
  };
  auto currencyView = [](const std::string& name, host::GameObject& parent, host::Vector2 at) -> ui::CurrencyView& {
    host::GameObject& root = parts::Element(name, parent, {240, 70}, at);
    auto& view = root.Add<ui::CurrencyView>();
    view._icon = &parts::Element("Icon", root, {60, 60}, {-80, 0}).Add<host::Image>();
    view._amountText = &parts::Label("Amount", root, {160, 60}, {40, 0});
    return view;
  };
  // The filled type with a horizontal method is what lets Fill draw only part of a bar.
  auto fill = [&image](const std::string& name, host::GameObject& parent, host::Vector2 at) -> host::Image& {
    host::Image& fillImage = image(name, parent, {600, 40}, at);
    fillImage.SetType(host::Image::Type::Filled);
    fillImage.SetFillMethod(host::Image::FillMethod::Horizontal);
    return fillImage;
  };

  host::GameObject& bars = parts::Element("CurrencyBars", frame.root, {1000, 100}, {0, 850});
  popup._goldBar = &BuildStaticPopupCurrencyBar("GoldBar", bars, "Gold", {-320, 0});
  popup._cashBar = &BuildStaticPopupCurrencyBar("CashBar", bars, "Cash", {0, 0});
  // This currency is only a starting value; OnPopupOpen replaces it with that of the second
  // improvement's price.
  popup._gemBar = &BuildStaticPopupCurrencyBar("GemBar", bars, "PurpleGem", {320, 0});

  popup._portraitImage = &image("Portrait", panel, {300, 300}, {0, 520});
  popup._rarityBanner = &image("RarityBanner", panel, {400, 80}, {0, 340});
  popup._speciesNameText = &parts::Label("SpeciesName", panel, {600, 70}, {0, 260});

  host::GameObject& chance = parts::Element("ChanceGroup", panel, {900, 400}, {0, 60});
  popup._chanceGroup = &chance;
  popup._breedingChanceTitle = &parts::Label("BreedingChanceTitle", chance, {600, 60}, {0, 170}, "breeding_chance").gameObject();
  // Both bars share one place and size, so switching between them in RefreshChance moves nothing
  // on screen.
  popup._chanceBackgroundFill = &fill("ChanceBackground", chance, {0, 110});
  popup._chanceForegroundFill = &fill("ChanceForeground", chance, {0, 110});
  popup._chanceText = &parts::Label("ChanceText", chance, {600, 60}, {0, 110});
  host::GameObject& maximum = parts::Element("MaximumChanceGroup", chance, {800, 200}, {0, -60});
  popup._maximumChanceGroup = &maximum;
  parts::Label("MaximumText", maximum, {700, 80}, {0, 0}, "breeding_chance_maximum");
  // Lies where the maximum group lies; RefreshChance shows exactly one of the two.
  host::GameObject& increase = parts::Element("IncreaseChanceGroup", chance, {800, 200}, {0, -60});
  popup._increaseChanceGroup = &increase;
  popup._chanceStepText = &parts::Label("StepText", increase, {200, 60}, {0, 70});
  // The button gets no label of its own because the price view is placed on it.
  popup._chanceButtonOne = &parts::Button("ChanceButtonOne", increase, {300, 110}, {-180, -30}, {});
  popup._improveCostOneView = &currencyView("CostOne", popup._chanceButtonOne->gameObject(), {0, 0});
  popup._chanceButtonTwo = &parts::Button("ChanceButtonTwo", increase, {300, 110}, {180, -30}, {});
  popup._improveCostTwoView = &currencyView("CostTwo", popup._chanceButtonTwo->gameObject(), {0, 0});

  host::GameObject& start = parts::Element("StartGroup", panel, {900, 300}, {0, -330});
  popup._startGroup = &start;
  popup._durationText = &parts::Label("Duration", start, {400, 60}, {0, 110});
  popup._startButton = &parts::Button("StartButton", start, {360, 130}, {0, -20}, {});
  popup._startCostView = &currencyView("StartCost", popup._startButton->gameObject(), {0, 0});
  host::GameObject& pending = parts::Element("PendingPrice", start, {600, 70}, {0, -120});
  popup._pendingPriceGroup = &pending;
  // "plus" formats a number; this label shows the sign alone.
  parts::Label("PendingLabel", pending, {200, 60}, {-220, 0}).SetLocalizedString(Localization::Literal("+"));
  popup._pendingPriceViews = {&currencyView("PendingOne", pending, {0, 0}), &currencyView("PendingTwo", pending, {220, 0})};

  // Takes the same place as the start group; Refresh shows the timer only while breeding, when the
  // start group is hidden.
  host::GameObject& timer = parts::Element("TimerGroup", panel, {900, 300}, {0, -330});
  popup._timerGroup = &timer;
  host::GameObject& process = parts::Element("UpspeedableProcess", timer, {800, 260}, {0, 0});
  auto& timerView = process.Add<UpspeedableProcessView>();
  timerView._timeLeftText = &parts::Label("TimeLeft", process, {400, 70}, {0, 90});
  timerView._upspeedCostView = &currencyView("SpeedupCost", process, {-200, -20});
  // Subscribed once while building and not through _clicks, since the button is a child of the
  // object that carries the timer view.
  parts::Button("SpeedupButton", process, {300, 110}, {-200, -90}, "speedup")
      .onClick.Subscribe({&timerView, &UpspeedableProcessView::OnSpeedupClicked});
  popup._timerView = &timerView;

  host::GameObject& titles = parts::Element("ResultTitles", panel, {900, 200}, {0, 250});
  popup._resultTitles = &titles;
  popup._resultTitleText = &parts::Label("Title", titles, {800, 90}, {0, 50});
  popup._resultSubtitleText = &parts::Label("Subtitle", titles, {800, 70}, {0, -40});
  host::GameObject& results = parts::Element("ResultsGroup", panel, {900, 700}, {0, -200});
  popup._resultsGroup = &results;
  host::GameObject& lightRay = parts::Element("LightRay", results, {600, 600}, {0, 150});
  lightRay.Add<host::Image>();
  popup._lightRay = &lightRay;
  // The track has to exist before the tweener, whose settings take its address.
  auto& rayTrack = lightRay.Add<ui::tweening::TransformScaleTweenerTrack>(ui::tweening::TransformScaleTweenerTrack::Settings{
      .component = &lightRay.transform(), .from = {0.9f, 0.9f, 1}, .to = {1.1f, 1.1f, 1}, .timing = {.duration = 1.5f}});
  popup._lightRayTweener = &lightRay.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&rayTrack}});
  popup._lightRayTweener->SetLoop(true);
  for (int i = 0; i < 2; ++i) {
    host::GameObject& firework = parts::Element("Fireworks" + std::to_string(i), results, {200, 200}, {i == 0 ? -300.0f : 300.0f, 250});
    popup._fireworks.push_back(&firework);
  }
  host::GameObject& success = parts::Element("SuccessContent", results, {800, 400}, {0, 50});
  popup._successContent = &success;
  popup._resultNameText = &parts::Label("ResultName", success, {600, 70}, {0, 150});
  host::GameObject& card = parts::Element("CardCost", success, {240, 80}, {0, 40});
  auto& cardView = card.Add<CardCurrencyView>();
  cardView._amountText = &parts::Label("Amount", card, {160, 60}, {40, 0});
  cardView._animalCardPreview = &parts::Element("Preview", card, {50, 60}, {-80, 0}).Add<popups::AnimalCardPreviewView>();
  popup._cardView = &cardView;
  popup._transportText = &parts::Label("TransportText", success, {800, 70}, {0, -80}, "breeding_transport").gameObject();
  host::GameObject& failure = parts::Element("FailureContent", results, {800, 400}, {0, 50});
  popup._failureContent = &failure;
  popup._baseChanceBackgroundFill = &fill("BaseChanceBackground", failure, {0, 120});
  popup._baseChanceForegroundFill = &fill("BaseChanceForeground", failure, {0, 120});
  popup._baseChanceText = &parts::Label("BaseChanceText", failure, {300, 60}, {0, 120});
  popup._chanceChangedText = &parts::Label("ChanceChanged", failure, {800, 70}, {0, 20});
  popup._tryAgainText = &parts::Label("TryAgainText", failure, {800, 70}, {0, -80}, "breeding_try_again").gameObject();
  // Belongs to the results group and not to the success or failure content, so one button serves
  // both outcomes and OnResultsClicked tells them apart.
  popup._resultsButton = &parts::Button("ResultsButton", results, {360, 130}, {0, -280}, "continue");
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {450, 700}, "cancel");
  return popup;
}

PopupTemplate BreedPopup::Template() {
  return PopupTemplate::Of<BreedPopup>(std::function<BreedPopup&()>(&BreedPopup::Build));
}

}  // namespace fernwake::views
