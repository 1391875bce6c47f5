/*
 * Counts a popup bar's figure up as flyers land on it and brings it back in step with the game
 * state or crane manager. A container's Initialize hands each bar its raw pointers, kept beside a
 * lifetime token; Show then stops a running count and reads the current figures. After that,
 * landings and change events lead to UpdateValue, mostly through TweenTo, and it writes the text
 * or fill. Authored parts must be set before Initialize, and Initialize must run before Show. The
 * builders at the end return bars that still need Initialize.
 */
#include "views/hud/popup_currency_bars.h"

#include <algorithm>
#include <memory>

#include "app/popups/currency_iap_shop_popup_request.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/get_more_popup_request.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "popups/template_parts.h"
#include "ui/tweening/tracks.h"

namespace fernwake::views {

using foundation::decimal;
using foundation::Localization;

// ---- the currency bar ----

void BasePopupCurrencyBarsCurrencyBarView::Initialize(app::PopupManager* popupManager, economy::GameState* gameState) {
  _popupManager = popupManager;
  _gameState = gameState;
  // Cleared first so that initialising with no game state also drops an earlier token; GameState()
  // then gives null instead of an old pointer.
  _gameLifetime.reset();
  if (gameState != nullptr) _gameLifetime = gameState->Lifetime();
  InitializeTarget();
  // The Active() check keeps a second Initialize from subscribing again, which would make one
  // click request two popups.
  if (ui::buttons::VRNButton* plus = _plusButton.get(); plus != nullptr && !_plusClicked.Active()) {
    _plusClicked = host::EventSubscription<>::WhileAlive(
        *plus, plus->onClick, {this, &BasePopupCurrencyBarsCurrencyBarView::OnPlusButtonClicked});
  }
}

// The raw pointer is handed out only while the token is alive, so callers test for null and never
// touch a game state that has gone. An unset token counts as gone.
economy::GameState* BasePopupCurrencyBarsCurrencyBarView::GameState() const {
  if (!_gameLifetime || _gameLifetime->expired()) return nullptr;
  return _gameState;
}

// Reads the balance under the currency's name, so it depends on UpdateCurrency having set
// _currency. Without a game state the result is 0.
decimal BasePopupCurrencyBarsCurrencyBarView::Balance() const {
  economy::GameState* gameState = GameState();
  return gameState != nullptr ? decimal(static_cast<long long>(gameState->Balance().GetValue(_currency))) : decimal();
}

// Sets both the target and the shown number to the real balance. Setting only the shown one would
// let the next landing add its gain to an outdated _endValue.
void BasePopupCurrencyBarsCurrencyBarView::Resynchronise() {
  _endValue = Balance();
  UpdateValue(_endValue);
}

void BasePopupCurrencyBarsCurrencyBarView::UpdateCurrency(const std::string& currency) {
  _currency = currency;
  Resynchronise();
}

// Called with the in-between values of a count as well as with final ones. The text gets whole
// numbers while _currentValue keeps the fraction: 12.7 is shown as 12, and a new count starts from
// 12.7.
void BasePopupCurrencyBarsCurrencyBarView::UpdateValue(const decimal& value) {
  _currentValue = value;
  if (ui::VRNText* text = _amountText.get()) text->SetLocalizedString(Localization::Integer(decimal::Truncate(value)));
}

void BasePopupCurrencyBarsCurrencyBarView::Show() {
  // The count is stopped before the balance is read; a later step of it could otherwise write an
  // old number over the fresh one.
  StopTweening();
  Resynchronise();
  // Dropped even when the game state is gone, so a repeated Show leaves at most one subscription.
  _balanceChanged.Reset();
  if (economy::GameState* gameState = GameState()) {
    using BalanceSubscription = decltype(_balanceChanged);
    // Dereferencing the optional token is valid here because GameState() returns non-null only
    // when it holds a value.
    _balanceChanged = BalanceSubscription::WhileAlive(*_gameLifetime, gameState->BalanceChangedEvent,
                                                      {this, &BasePopupCurrencyBarsCurrencyBarView::OnBalanceChanged});
  }
}

void BasePopupCurrencyBarsCurrencyBarView::Hide() { _balanceChanged.Reset(); }

void BasePopupCurrencyBarsCurrencyBarView::OnBalanceChanged(const app::Currencies& oldBalance,
                                                            const app::Currencies& newBalance,
                                                            const economy::OptionalFlyingData&) {
  const int64_t now = newBalance.GetValue(_currency);
  // The event carries the whole balance, so changes in other currencies arrive too. Without this
  // test a gain in gold would restart the count of a cash bar.
  if (now == oldBalance.GetValue(_currency)) return;
  TweenTo(_currentValue, decimal(static_cast<long long>(now)));
}

void BasePopupCurrencyBarsCurrencyBarView::FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency,
                                                                         const app::Currency& currency,
                                                                         bool animateHudElement) {
  PopupCurrencyBarsTweenHelper::FlyingCurrencyFinishedPlaying(flyingCurrency, currency, animateHudElement);
  // Gains add up on the target, not on the number on show. With 100 shown, a landing of 50 sets
  // the target to 150; if another 50 lands when the count has reached 120, the target becomes 200.
  // Adding to the shown number would give 170 and lose 30.
  _endValue = _endValue + decimal(static_cast<long long>(currency.Value()));
  if (animateHudElement) {
    // Starting from the shown value lets a second landing redirect a running count without a
    // visible jump.
    TweenTo(_currentValue, _endValue);
  } else {
    UpdateValue(_endValue);
  }
}

// Corrects any difference between the summed landings and the real balance once a count ends. Lost
// flyers are forgotten first, since they would otherwise keep the count of playing flyers above 0
// and hold the correction back. While one is still flying the bar waits, because its landing will
// add its amount to _endValue.
void BasePopupCurrencyBarsCurrencyBarView::FinishedTweening() {
  PopupCurrencyBarsTweenHelper::FinishedTweening();
  ForgetLostFlyers();
  if (FlyingCurrenciesPlaying() < 1) Resynchronise();
}

// A lost flyer brings no landing to finish the sum, so the bar jumps straight to the balance.
void BasePopupCurrencyBarsCurrencyBarView::OnFlyersLost() {
  StopTweening();
  Resynchronise();
}

void BasePopupCurrencyBarsCurrencyBarView::OnPlusButtonClicked() {
  // The popup manager has no token of its own here: it is used only while the game state is alive,
  // and a click after that does nothing.
  app::PopupManager* manager = GameState() != nullptr ? _popupManager : nullptr;
  if (manager == nullptr) return;
  if (_currency == "Cash" || _currency == "Gold") {
    manager->RequestInActiveSequence(
        std::make_shared<app::CurrencyIAPShopPopupRequest>(foundation::EnumExtensions::ToCurrencyType(_currency)));
  } else if (_currency == "Ticket") {
    manager->RequestInActiveSequence(std::make_shared<app::GetMorePopupRequest>(
        std::make_shared<app::CurrencyDealsRequestData>(_currency, 0),
        app::GetMorePopupRequest::OpenReason::GetMoreGenericCurrency));
  } else {
    manager->RequestInActiveSequence(app::GenericPopupRequest::CreateWIPRequest());
  }
}

// With the token reset, GameState() gives null, which also closes the way to _popupManager. The
// subscriptions go before the base class cleans up.
void BasePopupCurrencyBarsCurrencyBarView::OnDestroy() {
  _balanceChanged.Reset();
  _plusClicked.Reset();
  _gameState = nullptr;
  _gameLifetime.reset();
  PopupCurrencyBarsTweenHelper::OnDestroy();
}

void StaticPopupCurrencyBarsCurrencyBarView::Initialize(app::PopupManager* popupManager,
                                                        economy::GameState* gameState) {
  // The base must store the game state first: UpdateCurrency reads the balance at once and would
  // show 0 without it.
  BasePopupCurrencyBarsCurrencyBarView::Initialize(popupManager, gameState);
  UpdateCurrency(_currencyType);
}

// The balance is looked up by the currency's name, the sprite by the enum value converted from it.
void DynamicPopupCurrencyBarView::UpdateCurrency(const std::string& currency) {
  BasePopupCurrencyBarsCurrencyBarView::UpdateCurrency(currency);
  if (host::Image* icon = _currencyIcon.get()) {
    icon->SetSprite(ui::CurrencySpriteAssetCollection::GetCurrencySprite(
        foundation::EnumExtensions::ToCurrencyType(currency), _currencySpriteSize));
  }
}

void DynamicPopupCurrencyBarsCurrencyBarView::UpdateCurrency(const app::Currency& currency,
                                                             ui::CurrencySpriteSize size) {
  // Only the name is taken for the number: the bar shows the player's balance, not the amount held
  // in `currency`.
  BasePopupCurrencyBarsCurrencyBarView::UpdateCurrency(currency.Name());
  if (host::Image* image = _currencyImage.get()) {
    image->SetSprite(ui::CurrencySpriteAssetCollection::GetCurrencySprite(currency, size));
  }
}

// The card's currency name selects the balance; animal type and rarity affect only the preview, so
// the caller has to pass values that belong together.
void CardPopupCurrencyBarsCurrencyBarView::UpdateCardCurrency(const std::string& cardCurrency,
                                                              foundation::AnimalType animalType,
                                                              foundation::AnimalRarity animalRarity) {
  UpdateCurrency(cardCurrency);
  if (popups::AnimalCardPreviewView* preview = _animalCardPreview.get()) {
    preview->Initialize(animalType, animalRarity, false, popups::CardFrameSize::Small, ui::MaterialType::UITransparent,
                        popups::CardFrameView::LockedState::None);
  }
}

// ---- the crane bar ----

void PopupCurrencyBarsCraneBarView::Initialize(island::CraneManager* craneManager) {
  _craneManager = craneManager;
  _cranesLifetime = craneManager != nullptr ? craneManager->Lifetime() : std::weak_ptr<const void>();
  // Stored without writing the text, which is first filled by Show.
  if (craneManager != nullptr) _currentValue = decimal(static_cast<long long>(craneManager->TotalWorkerCount()));
  InitializeTarget();
}

// An empty token counts as expired, so a bar initialised without a manager gets null here as well.
island::CraneManager* PopupCurrencyBarsCraneBarView::Cranes() const {
  return _cranesLifetime.expired() ? nullptr : _craneManager;
}

void PopupCurrencyBarsCraneBarView::Show() {
  StopTweening();
  island::CraneManager* cranes = Cranes();
  if (cranes == nullptr) return;
  UpdateValue(decimal(static_cast<long long>(cranes->TotalWorkerCount())));
  _jobCountChanged = host::EventSubscription<int32_t, int32_t>::WhileAlive(
      _cranesLifetime, cranes->JobCountChangedEvent, {this, &PopupCurrencyBarsCraneBarView::OnJobCountChanged});
}

void PopupCurrencyBarsCraneBarView::Hide() { _jobCountChanged.Reset(); }

// `value` is the total, possibly part-way through a count, while the occupied number is read live.
// A total of 5 with 2 occupied gives "3/5". During a count from 4 to 5 with all 5 occupied, 4.6 is
// cut to 4 and 4 - 5 is raised to 0, giving "0/4". A job change passes the unchanged total in
// again to refresh the free part.
void PopupCurrencyBarsCraneBarView::UpdateValue(const decimal& value) {
  _currentValue = value;
  island::CraneManager* cranes = Cranes();
  const decimal total = decimal::Truncate(value);
  const decimal occupied = decimal(static_cast<long long>(cranes != nullptr ? cranes->OccupiedWorkerCount() : 0));
  const decimal free = std::max(total - occupied, decimal());
  if (ui::VRNText* text = _amountText.get()) {
    text->SetLocalizedString(Localization::Format("{0}/{1}", {Localization::Integer(free), Localization::Integer(total)}));
  }
}

// Counts up whatever animateHudElement says; the flag is only passed to the base. From a settled
// total of 4, a landing of 1 aims at 5.
void PopupCurrencyBarsCraneBarView::FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency,
                                                                  const app::Currency& currency,
                                                                  bool animateHudElement) {
  PopupCurrencyBarsTweenHelper::FlyingCurrencyFinishedPlaying(flyingCurrency, currency, animateHudElement);
  TweenTo(CurrentValue(), _currentValue + decimal(static_cast<long long>(currency.Value())));
}

void PopupCurrencyBarsCraneBarView::OnDestroy() {
  _jobCountChanged.Reset();
  // Cranes() returns this pointer while the token is alive, so clearing it is enough to make later
  // calls find no manager.
  _craneManager = nullptr;
  PopupCurrencyBarsTweenHelper::OnDestroy();
}

// ---- the level view ----

void PopupCurrencyBarsLevelView::Initialize(economy::GameState* gameState) {
  _gameState = gameState;
  _gameLifetime = gameState != nullptr ? gameState->Lifetime() : std::weak_ptr<const void>();
  if (gameState != nullptr) {
    _currentLevel = gameState->Level();
    _currentProgress = decimal::FromDouble(gameState->LevelProgress());
  }
  InitializeTarget();
}

economy::GameState* PopupCurrencyBarsLevelView::GameState() const {
  return _gameLifetime.expired() ? nullptr : _gameState;
}

// The view subscribes to no event: between two calls of Show only landings move it. Without a game
// state it keeps what it last showed.
void PopupCurrencyBarsLevelView::Show() {
  economy::GameState* gameState = GameState();
  if (gameState == nullptr) return;
  _currentLevel = gameState->Level();
  if (ui::VRNText* text = _levelText.get()) text->SetLocalizedString(Localization::Integer(_currentLevel));
  StopTweening();
  UpdateValue(decimal::FromDouble(gameState->LevelProgress()));
}

void PopupCurrencyBarsLevelView::UpdateValue(const decimal& value) {
  _currentProgress = value;
  if (host::Image* fill = _fill.get()) fill->SetFillAmount(value.ToSingle());
}

// The flyer's amount is not used: the goal comes from the game state. Shown at level 7 and 0.8, a
// gain that leads to level 8 and 0.1 aims at 1, as 0.1 would make the fill run backwards.
// _currentLevel stays 7, so further landings also aim at 1 until Show reads 8 and 0.1.
void PopupCurrencyBarsLevelView::FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency,
                                                               const app::Currency& currency, bool animateHudElement) {
  PopupCurrencyBarsTweenHelper::FlyingCurrencyFinishedPlaying(flyingCurrency, currency, animateHudElement);
  economy::GameState* gameState = GameState();
  if (gameState == nullptr) return;
  // A new level fills the bar and keeps it full: the number changes at the next Show.
  const decimal goal =
      gameState->Level() > _currentLevel ? decimal(1) : decimal::FromDouble(gameState->LevelProgress());
  TweenTo(_currentProgress, goal);
}

// ---- containers ----

void PopupCurrencyBarsView::Initialize(app::PopupManager* popupManager, economy::GameState* gameState,
                                       island::CraneManager* craneManager) {
  // Each part is optional, so a popup may author only some of them.
  if (_cashCurrencyBarView) _cashCurrencyBarView->Initialize(popupManager, gameState);
  if (_goldCurrencyBarView) _goldCurrencyBarView->Initialize(popupManager, gameState);
  if (_craneCurrencyBarView) _craneCurrencyBarView->Initialize(craneManager);
  if (_levelView) _levelView->Initialize(gameState);
}

void PopupCurrencyBarsView::Show() {
  if (_cashCurrencyBarView) _cashCurrencyBarView->Show();
  if (_goldCurrencyBarView) _goldCurrencyBarView->Show();
  if (_craneCurrencyBarView) _craneCurrencyBarView->Show();
  if (_levelView) _levelView->Show();
}

// The level view is left out because it holds no subscription and does not override the empty
// Hide.
void PopupCurrencyBarsView::Hide() {
  if (_cashCurrencyBarView) _cashCurrencyBarView->Hide();
  if (_goldCurrencyBarView) _goldCurrencyBarView->Hide();
  if (_craneCurrencyBarView) _craneCurrencyBarView->Hide();
}

void StaticPopupCurrencyBarsView::Initialize(app::PopupManager* popupManager, economy::GameState* gameState) {
  for (const auto& bar : _staticCurrencyBarViews) {
    if (bar) bar->Initialize(popupManager, gameState);
  }
}

void StaticPopupCurrencyBarsView::Show() {
  for (const auto& bar : _staticCurrencyBarViews) {
    if (bar) bar->Show();
  }
}

// Row order decides, not the order of the list. With bars Cash, Gold, Ticket, available Ticket and
// Cash and a maximum of 1, only Cash stays active; without a maximum Cash and Ticket do. A maximum
// of 0 turns every bar off. The names compared are set by Initialize, which must have run.
void StaticPopupCurrencyBarsView::Show(const std::vector<std::string>& availableCurrencies,
                                       std::optional<int32_t> maximum) {
  Show();
  int32_t activated = 0;
  for (const auto& bar : _staticCurrencyBarViews) {
    if (!bar) continue;
    const bool available =
        std::find(availableCurrencies.begin(), availableCurrencies.end(), bar->Currency()) != availableCurrencies.end();
    const bool active = available && (!maximum || activated < *maximum);
    // Set for both outcomes, so a bar switched off by an earlier opening comes back when its
    // currency is needed again.
    bar->gameObject().SetActive(active);
    if (active) ++activated;
  }
}

void StaticPopupCurrencyBarsView::Hide() {
  for (const auto& bar : _staticCurrencyBarViews) {
    if (bar) bar->Hide();
  }
}

// Does not look at whether the bar is active. The search ends at the first matching bar, even if
// that one has no target.
ui::CurrencyAnimationTarget* StaticPopupCurrencyBarsView::GetAnimationTarget(const std::string& currency) const {
  for (const auto& bar : _staticCurrencyBarViews) {
    if (bar && bar->Currency() == currency) return bar->CurrencyAnimationTarget();
  }
  return nullptr;
}

void GetMorePopupCurrencyBarsView::Initialize(app::PopupManager* popupManager, economy::GameState* gameState) {
  StaticPopupCurrencyBarsView::Initialize(popupManager, gameState);
  if (_cardCurrencyBarView) _cardCurrencyBarView->Initialize(popupManager, gameState);
}

void GetMorePopupCurrencyBarsView::Show(const std::vector<std::string>& availableCurrencies,
                                        std::optional<int32_t> maximum) {
  StaticPopupCurrencyBarsView::Show(availableCurrencies, maximum);
  // Refreshes and subscribes the card bar but does not activate it; that is left to
  // ShowCardCurrency. Either call may come first, as both read the balance again.
  if (_cardCurrencyBarView) _cardCurrencyBarView->Show();
}

void GetMorePopupCurrencyBarsView::ShowCardCurrency(const std::string& cardCurrency, foundation::AnimalType animalType,
                                                    foundation::AnimalRarity animalRarity) {
  CardPopupCurrencyBarsCurrencyBarView* bar = _cardCurrencyBarView.get();
  if (bar == nullptr) return;
  bar->UpdateCardCurrency(cardCurrency, animalType, animalRarity);
  bar->gameObject().SetActive(true);
}

void GetMorePopupCurrencyBarsView::Hide() {
  StaticPopupCurrencyBarsView::Hide();
  // The next opening may show no deal at all: it must not keep this one's bars.
  for (const auto& bar : _staticCurrencyBarViews) {
    if (bar) bar->gameObject().SetActive(false);
  }
  // Hide ends the subscription and the deactivation removes the bar from view until the next
  // ShowCardCurrency.
  if (CardPopupCurrencyBarsCurrencyBarView* bar = _cardCurrencyBarView.get()) {
    bar->Hide();
    bar->gameObject().SetActive(false);
  }
}

// Matches by enum type and not by name, so currencies that convert to the same type share one
// target.
ui::CurrencyAnimationTarget* GetMorePopupCurrencyAnimationTargetFinder::FindCurrencyAnimationTarget(
    const app::Currency& currency) {
  const foundation::CurrencyType type = currency.ToCurrencyType();
  for (const ui::SerializedCurrencyAnimationTarget& entry : _currencyAnimationTargets) {
    if (entry.CurrencyType() == type) return entry.CurrencyAnimationTarget();
  }
  return nullptr;
}

// ---- stand-in scene parts ----

namespace {

// Builds what the bar kinds have in common. The icon object comes back through iconOut, which is
// set on every call, so that each caller can add its own picture to it. The button gets no handler
// here: Initialize subscribes to its click.
template <class Bar>
Bar& BuildBar(const std::string& name, host::GameObject& parent, host::Vector2 position, host::GameObject*& iconOut) {
  host::GameObject& root = popups::parts::Element(name, parent, {260, 80}, position);
  // A short count, so that a bar settles between gains.
  auto& bar = root.Add<Bar>(ui::tweening::TweenHelperSettings{.tweenTime = 0.3f});
  host::GameObject& icon = popups::parts::Element("Icon", root, {70, 70}, {-95, 0});
  iconOut = &icon;
  bar._amountText = &popups::parts::Label("Amount", root, {150, 60}, {10, 0});
  bar._plusButton = &popups::parts::Button("PlusButton", root, {60, 60}, {110, 0}, {});
  auto& target = icon.Add<ui::CurrencyAnimationTarget>();
  target._destination = &host::RectTransform::Ensure(icon);
  bar._animationTarget = &target;
  host::GameObject& punch = host::GameObject::Create("Punch", &root);
  // The track sits on its own child object but scales the icon, from 1.3 down to 1 in 0.3 seconds,
  // so the icon ends at its normal size.
  auto& track = punch.Add<ui::tweening::TransformScaleTweenerTrack>(ui::tweening::TransformScaleTweenerTrack::Settings{
      .component = &icon.transform(), .from = {1.3f, 1.3f, 1}, .to = {1, 1, 1}, .timing = {.duration = 0.3f}});
  // Must be in place before Initialize, which passes the tweener on to the base through
  // InitializeTarget.
  bar._tweener = &punch.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&track}});
  return bar;
}

}  // namespace

StaticPopupCurrencyBarsCurrencyBarView& BuildStaticPopupCurrencyBar(const std::string& name, host::GameObject& parent,
                                                                    const std::string& currency, host::Vector2 position) {
  host::GameObject* icon = nullptr;
  auto& bar = BuildBar<StaticPopupCurrencyBarsCurrencyBarView>(name, parent, position, icon);
  // Only the authored name is set; Initialize copies it to the currency that Currency() returns
  // and the balance is read by.
  bar._currencyType = currency;
  const foundation::CurrencyType type = foundation::EnumExtensions::ToCurrencyType(currency);
  // The collection is asked first whether it has the type; if not, the image is given no sprite.
  icon->Add<host::Image>().SetSprite(ui::CurrencySpriteAssetCollection::ContainsAsset(type)
                                         ? ui::CurrencySpriteAssetCollection::GetCurrencySprite(
                                               type, ui::CurrencySpriteSize::Smallest)
                                         : nullptr);
  return bar;
}

CardPopupCurrencyBarsCurrencyBarView& BuildCardPopupCurrencyBar(const std::string& name, host::GameObject& parent,
                                                                host::Vector2 position) {
  host::GameObject* icon = nullptr;
  auto& bar = BuildBar<CardPopupCurrencyBarsCurrencyBarView>(name, parent, position, icon);
  bar._animalCardPreview = &icon->Add<popups::AnimalCardPreviewView>();
  // Starts inactive, since it has no card to show until ShowCardCurrency gives it one and turns it
  // on.
  bar.gameObject().SetActive(false);
  return bar;
}

DynamicPopupCurrencyBarsCurrencyBarView& BuildDynamicPopupCurrencyBar(const std::string& name, host::GameObject& parent,
                                                                      host::Vector2 position) {
  host::GameObject* icon = nullptr;
  auto& bar = BuildBar<DynamicPopupCurrencyBarsCurrencyBarView>(name, parent, position, icon);
  // The image stays without a sprite until UpdateCurrency is called with a currency and a size.
  bar._currencyImage = &icon->Add<host::Image>();
  return bar;
}

}  // namespace fernwake::views
