/*
 * Fills a popup with offers that trade one currency for another, sell missing cards or sell an
 * extra building. Opening the popup picks a branch from the request's data, and each branch takes
 * item views from a pool, binds them to the running game and shows the matching currency bars. A
 * press on a trade item spends the cost and pays the profit in the answer callback, while a
 * building item hands its purchase to a confirmation popup. Items return to their pools on close,
 * so a late answer is matched to its press by a binding counter.
 */
#include "views/economy/get_more_popup.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/popups/generic_popup_request.h"
#include "buildings/builder/building_builder_request.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "island/island.h"
#include "island/requests/island_popup_requests.h"
#include "ui/buttons/button_style.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/layout/vrn_layout_group.h"
#include "views/economy/template_parts.h"

namespace fernwake::views {

using foundation::CurrencyType;
using foundation::EnumExtensions::ToLocalization;
using foundation::Localization;
using foundation::LocalizedString;
using OpenReason = app::GetMorePopupRequest::OpenReason;

namespace {

void LogError(const std::string& message) { host::EngineLog::Error("[GetMorePopup] " + message); }

// A scene without the button styles keeps the authored look.
void SetStyle(ui::buttons::VRNButton& button, foundation::ButtonStyleType style) {
  if (ui::buttons::ButtonStyleAssetCollection::Instance() != nullptr) button.SetInteractableStyle(style);
}

// Keeps the order in which names first appear: adding Gold, Ticket and Gold again leaves Gold,
// Ticket.
void AddDistinct(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

// ---- item base ----

void BaseGetMoreItemView::Bind(economy::GameState& gameState, app::PopupManager* popupManager,
                               std::shared_ptr<app::PopupSequence> popupSequence) {
  // The raw pointer is paired with the game's lifetime token, which GameState() tests before
  // handing the pointer out. Read the game through that accessor, since _gameState alone does not
  // tell whether the game still exists.
  _gameState = &gameState;
  _gameLifetime = gameState.Lifetime();
  _popupManager = popupManager;
  // Held weakly and locked again at the purchase, so an item waiting in a pool does not keep a
  // finished sequence alive.
  _popupSequence = std::move(popupSequence);
  using BalanceSubscription = decltype(_balanceChanged);
  // The subscription is tied to the game's lifetime token, so it needs no cleanup when the game
  // ends first. The item ends it earlier in Deinitialize.
  _balanceChanged = BalanceSubscription::WhileAlive(_gameLifetime, gameState.BalanceChangedEvent,
                                                    {this, &BaseGetMoreItemView::OnBalanceChanged});
}

// Null means the item is unbound or its game has ended. The refresh and purchase methods test this
// result first and return, so a late press or refresh does nothing.
economy::GameState* BaseGetMoreItemView::GameState() const {
  return _gameLifetime.expired() ? nullptr : _gameState;
}

// Puts the item back into the unbound state, in which GameState() gives null. The subscription
// goes first so that no balance change reaches a half-cleared item.
void BaseGetMoreItemView::Deinitialize() {
  _balanceChanged.Reset();
  _gameState = nullptr;
  _gameLifetime.reset();
  _popupManager = nullptr;
  _popupSequence.reset();
}

// An item can be destroyed while still bound, so it is unbound before the base class finishes its
// own teardown.
void BaseGetMoreItemView::OnDestroy() {
  Deinitialize();
  host::Behaviour::OnDestroy();
}

// ---- trade or card offer ----

void GetMoreItemView::Initialize(economy::GameState& gameState, app::PopupManager* popupManager,
                                 std::shared_ptr<app::PopupSequence> popupSequence, GetMoreCurrencyData costData,
                                 GetMoreCurrencyData profitData, foundation::CurrencyDealOptionType dealType,
                                 std::function<void()> onPurchaseCallback) {
  // Each binding gets its own number, so the answer to a spend started under an earlier one no
  // longer matches. A press made at 5 is out of date once Deinitialize has raised the number to 6
  // and the next Initialize to 7.
  ++_binding;
  _costData = std::move(costData);
  _profitData = std::move(profitData);
  _dealType = dealType;
  _onPurchaseCallback = std::move(onPurchaseCallback);
  Subscribe();
  // Undoes the disabling that OnSpent leaves behind after a purchase with a callback, because the
  // same item is used again for other offers. UpdateVisuals then sets the state of the button it
  // shows.
  if (_costCardCurrencyTradeButton) _costCardCurrencyTradeButton->SetInteractable(true);
  if (_costCurrencyTradeButton) _costCurrencyTradeButton->SetInteractable(true);
  // Has to come before UpdateVisuals, which returns without drawing while GameState() is null. The
  // cost and profit are already stored at this point because the refresh reads them.
  Bind(gameState, popupManager, std::move(popupSequence));
  UpdateVisuals();
}

// The click subscriptions belong to the item and not to one binding: Deinitialize leaves them in
// place and OnDestroy drops them. The Active() tests matter when the item is reused, as a second
// subscription would run OnPurchasePressed twice for one tap and ask for the cost twice.
void GetMoreItemView::Subscribe() {
  if (ui::buttons::VRNButton* button = _costCardCurrencyTradeButton.get(); button != nullptr && !_cardTradeClicked.Active()) {
    _cardTradeClicked = host::EventSubscription<>::WhileAlive(*button, button->onClick,
                                                              {this, &GetMoreItemView::OnPurchasePressed});
  }
  if (ui::buttons::VRNButton* button = _costCurrencyTradeButton.get(); button != nullptr && !_tradeClicked.Active()) {
    _tradeClicked =
        host::EventSubscription<>::WhileAlive(*button, button->onClick, {this, &GetMoreItemView::OnPurchasePressed});
  }
}

// Raises the counter as well, so a spend still waiting for its answer cannot act on the item after
// its release. Clearing the callback also lets go of what it captured, such as the popup reference
// of a card deal.
void GetMoreItemView::Deinitialize() {
  ++_binding;
  _onPurchaseCallback = nullptr;
  BaseGetMoreItemView::Deinitialize();
}

// Redraws the whole item from the stored cost and profit and can be called again at any time.
// Whether the cost is a card and whether the profit is one are separate questions, so each half is
// switched on its own flag.
void GetMoreItemView::UpdateVisuals() {
  economy::GameState* gameState = GameState();
  if (gameState == nullptr) return;
  const foundation::ButtonStyleType style = _dealType == foundation::CurrencyDealOptionType::Sell
                                                ? foundation::ButtonStyleType::RectangleRed
                                                : foundation::ButtonStyleType::RectangleGreen;
  // Read from the game at every refresh, so the button state is as recent as the last call of this
  // method.
  const bool affordable = gameState->CanAfford(_costData.currency);
  const bool cardCost = _costData.isCard;
  if (ui::buttons::VRNButton* card = _costCardCurrencyTradeButton.get()) {
    // Both cost buttons sit at the same place in the template, so one has to be hidden whenever
    // the other is shown. The hidden one is neither styled nor updated.
    card->gameObject().SetActive(cardCost);
    if (cardCost) {
      SetStyle(*card, style);
      card->SetInteractable(affordable);
    }
  }
  if (ui::buttons::VRNButton* trade = _costCurrencyTradeButton.get()) {
    trade->gameObject().SetActive(!cardCost);
    if (!cardCost) {
      SetStyle(*trade, style);
      // A gold or cash shortfall leads to the shop through the spend.
      const std::string& name = _costData.currency.Name();
      // A cost of 500 Gold against a balance of 200 leaves the button pressable, while 500 Shovel
      // against 200 disables it. Card costs have no such exception: the branch above goes by
      // affordability alone.
      trade->SetInteractable(name == "Gold" || name == "Cash" || affordable);
    }
  }
  if (cardCost) {
    if (CardCurrencyView* view = _costCardCurrencyView.get())
      view->Initialize(_costData.currency, _costData.animalType, _costData.animalRarity);
  } else if (ui::CurrencyView* view = _costCurrencyView.get()) {
    view->Initialize(_costData.currency);
  }

  // The icon and the card preview share one spot. Both are switched on each refresh because a
  // reused item may still show the other kind from its last offer.
  if (host::Image* image = _profitCurrencyImage.get()) image->gameObject().SetActive(!_profitData.isCard);
  if (popups::AnimalCardPreviewView* preview = _profitAnimalCardPreviewView.get()) {
    preview->gameObject().SetActive(_profitData.isCard);
  }
  if (_profitData.isCard) {
    if (popups::AnimalCardPreviewView* preview = _profitAnimalCardPreviewView.get()) {
      preview->Initialize(_profitData.animalType, _profitData.animalRarity, false, popups::CardFrameSize::Large,
                          ui::MaterialType::UITransparent, popups::CardFrameView::LockedState::None);
    }
    if (_itemNameText) _itemNameText->SetLocalizedString(Localization::Key(_profitData.stringReference));
  } else {
    if (host::Image* image = _profitCurrencyImage.get()) {
      image->SetSprite(ui::CurrencySpriteAssetCollection::GetCurrencySprite(_profitData.currency,
                                                                            ui::CurrencySpriteSize::Large));
    }
    if (_itemNameText) _itemNameText->SetLocalizedString(ToLocalization(_profitData.currency.ToCurrencyType(), false));
  }
  // Filled for cards too, where the currency's value is the number of cards in the deal.
  if (_profitAmountText) {
    _profitAmountText->SetLocalizedString(
        Localization::Format(Localization::Key(AmountFormatKey), {Localization::Integer(_profitData.currency.Value())}));
  }
}

// Grants nothing itself: OnSpent pays the profit once the spend reports success. The balance is
// not tested here, as the outcome of the spend decides.
void GetMoreItemView::OnPurchasePressed() {
  economy::GameState* gameState = GameState();
  if (gameState == nullptr) return;
  // The spend may answer after this item went back to its pool (a shortfall opens the shop first):
  // the answer works on the values of this press.
  host::Ref<GetMoreItemView> self(*this);
  const uint64_t binding = _binding;
  // Copied because _profitData may describe another offer by the time the answer arrives, and
  // paying from the member would then grant the wrong reward.
  const app::Currency profit = _profitData.currency;
  // The callback captures gameState as a raw pointer, so this token travels with it and tells
  // whether the pointer may still be used.
  std::weak_ptr<const void> gameLifetime = gameState->Lifetime();
  gameState->SpendCurrencies(
      app::Currencies{_costData.currency}, foundation::CurrenciesSpentReason::CurrencyDeal,
      [self, binding, gameState, gameLifetime, profit](bool success, const std::optional<app::Currencies>&,
                                                        const std::optional<app::StorePurchase>&) {
        OnSpent(self, binding, gameState, gameLifetime, profit, success);
      });
}

// Works without a living item: once the cost is paid, the profit is owed even if the item has been
// reused or destroyed. The item only matters for the flying currencies data, the buttons and the
// callback.
void GetMoreItemView::OnSpent(host::Ref<GetMoreItemView> item, uint64_t binding, economy::GameState* gameState,
                              std::weak_ptr<const void> gameLifetime, app::Currency profit, bool success) {
  // The lifetime test has to stay ahead of every use of gameState, which dangles once the game is
  // gone. A failed spend ends here with the offer unchanged, so it can be pressed again.
  if (!success || gameLifetime.expired()) return;
  // Null unless the item exists, is bound and still carries the number from the press. A press
  // under binding 5 that is answered under binding 7 pays its profit but leaves the new offer's
  // buttons and callback alone.
  GetMoreItemView* still = item && item->_binding == binding && item->IsBound() ? item.get() : nullptr;
  gameState->EarnCurrencies(profit, foundation::CurrenciesEarnedReason::CurrencyDeal,
                            economy::FlyingCurrenciesData(still, 1, 1));
  // Currency deals come without a callback, so they stop here with their buttons untouched and can
  // be traded again. Card deals go on, and their buttons are disabled so that the same missing
  // cards are not bought twice.
  if (still == nullptr || !still->_onPurchaseCallback) return;
  if (still->_costCardCurrencyTradeButton) still->_costCardCurrencyTradeButton->SetInteractable(false);
  if (still->_costCurrencyTradeButton) still->_costCurrencyTradeButton->SetInteractable(false);
  // Moving the callback into a local keeps it alive while it runs, even if closing the popup
  // clears the member. It also leaves the member empty, so a second answer for this binding stops
  // at the test above.
  std::function<void()> action = std::exchange(still->_onPurchaseCallback, nullptr);
  action();
}

void GetMoreItemView::OnDestroy() {
  _cardTradeClicked.Reset();
  _tradeClicked.Reset();
  BaseGetMoreItemView::OnDestroy();
}

// ---- building offer ----

void BuildingItemView::Initialize(economy::GameState& gameState, app::PopupManager* popupManager,
                                  island::IslandsManager* islandsManager,
                                  std::shared_ptr<app::PopupSequence> popupSequence,
                                  island::BuildingsManager& buildingsManager,
                                  popups::ITutorialManagerCharacter* tutorialManager,
                                  const app::TARNBuildingProperties& buildingProperties, bool isLocked,
                                  foundation::BuildingObtainSource obtainSource) {
  _islandsManager = islandsManager;
  _buildingsManager = &buildingsManager;
  _tutorialManager = tutorialManager;
  // Only the address is kept, so the properties have to outlive the binding. The same goes for the
  // managers stored here.
  _buildingProperties = &buildingProperties;
  _isLocked = isLocked;
  _obtainSource = obtainSource;
  // Subscribed once and kept through reuse, like the trade buttons of GetMoreItemView.
  if (ui::buttons::VRNButton* button = _purchaseButton.get(); button != nullptr && !_purchaseClicked.Active()) {
    _purchaseClicked = host::EventSubscription<>::WhileAlive(*button, button->onClick,
                                                             {this, &BuildingItemView::OnPurchasePressed});
  }
  Bind(gameState, popupManager, std::move(popupSequence));
  UpdateVisuals();
}

void BuildingItemView::Deinitialize() {
  // _buildingProperties doubles as the sign that the item was in use, so it is tested before it is
  // cleared below. A second call finds it null and leaves the image alone.
  if (ui::IBuildingImage* image = _buildingImage.get(); image != nullptr && _buildingProperties != nullptr) {
    image->Deinitialize();
  }
  _islandsManager = nullptr;
  _buildingsManager = nullptr;
  _tutorialManager = nullptr;
  _buildingProperties = nullptr;
  BaseGetMoreItemView::Deinitialize();
}

// One view plays two roles. Unlocked, it shows the name, the price and the purchase button;
// locked, it shows a grey picture and the unlock level. Each part is set in both roles because a
// pooled item can change from one to the other between uses.
void BuildingItemView::UpdateVisuals() {
  economy::GameState* gameState = GameState();
  if (gameState == nullptr || _buildingProperties == nullptr) return;
  const app::TARNBuildingProperties& building = *_buildingProperties;
  if (host::Image* frame = _outerFrameImage.get()) {
    frame->SetSprite(_isLocked ? _grayOuterFrameSprite : _defaultOuterFrameSprite);
  }
  if (ui::FrameGradient* gradient = _innerFrameGradient.get()) {
    gradient->ApplyStyle(_isLocked ? ui::FrameGradientType::PolaroidLevelLocked : ui::FrameGradientType::Generic);
  }
  if (ui::VRNText* name = _itemNameText.get()) {
    name->gameObject().SetActive(!_isLocked);
    if (!_isLocked) name->SetLocalizedString(building.LocalizedName());
  }
  if (ui::IBuildingImage* image = _buildingImage.get()) {
    image->Initialize(building, _isLocked ? ui::MaterialType::UIClipGreyscale : ui::MaterialType::UIClip,
                      _isLocked ? ui::BuildingImageFilterFallback::FullyLocked
                                : ui::BuildingImageFilterFallback::FullyUnlocked,
                      0);
  }
  if (ui::buttons::VRNButton* button = _purchaseButton.get()) button->gameObject().SetActive(!_isLocked);
  // The cost shown here is only for display. OnPurchasePressed asks the manager for it again, so
  // the request carries the cost valid at the press.
  if (!_isLocked && _buildingsManager != nullptr) {
    if (ui::CurrencyView* cost = _purchaseButtonView.get()) cost->Initialize(_buildingsManager->GetConstructionCost(building));
  }
  if (host::GameObject* unlock = _unlockLevel.get()) unlock->SetActive(_isLocked);
  if (_isLocked) {
    if (ui::VRNText* level = _unlockLevelText.get()) {
      // The number is shown as it comes. ShowBuildingOffer adds a locked item only if
      // GetNextUnlockLevel gave something other than the int32_t maximum, which keeps that marker
      // value off the label.
      level->SetLocalizedString(Localization::Integer(building.GetNextUnlockLevel(gameState->Level())));
    }
  }
}

// Neither charges nor places anything itself. It packs the building, cost, duration and obtain
// source into a request and asks for a confirmation popup that works on the current island's
// builder. If something it needs is absent the press ends early, and only a missing builder is
// logged.
void BuildingItemView::OnPurchasePressed() {
  if (GameState() == nullptr || _buildingProperties == nullptr || _buildingsManager == nullptr ||
      _popupManager == nullptr) {
    return;
  }
  // The islands manager holds park islands only: with none open there is nothing to build on.
  island::Island* island = _islandsManager != nullptr ? _islandsManager->CurrentIsland() : nullptr;
  if (island == nullptr) return;
  // A null builder and one without build mode both come out of the cast as null, so the single
  // test below covers the two cases.
  auto* builder = dynamic_cast<island::IBuildModeBuilder*>(island->BuildingBuilder());
  if (builder == nullptr) {
    LogError("The current island has no builder to place " + _buildingProperties->BaseKey());
    return;
  }
  const app::TARNBuildingProperties& building = *_buildingProperties;
  // Placement rules are optional: without a tutorial manager the request is given null.
  auto request = std::make_shared<buildings::ShopBuildingBuilderRequest>(
      building, _buildingsManager->GetConstructionCost(building), building.ConstructionDurationSeconds(), _obtainSource,
      _tutorialManager != nullptr ? _tutorialManager->ShopPlacementRules() : nullptr);
  // Closing the popups can send this item back to its pool, where Deinitialize would null
  // _popupManager, so both calls go through a local. The close comes last because the request
  // still reads the item's sequence.
  app::PopupManager* manager = _popupManager;
  manager->RequestInSequence(_popupSequence.lock(),
                             std::make_shared<island::BuildConfirmPopupRequest>(*builder, std::move(request), true));
  manager->CloseAllOpenPopups(false);
}

void BuildingItemView::OnDestroy() {
  _purchaseClicked.Reset();
  BaseGetMoreItemView::OnDestroy();
}

// ---- the popup ----

void GetMorePopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // Kept for later openings, so the model has to outlive this popup's use.
  _model = &model;
  if (_currencyBarsView) _currencyBarsView->Initialize(model.GamePopupManager(), model.GameState());
  // The finder starts inactive. The Show methods activate it after setting up their bars and
  // OnPopupClosed turns it off, so it is active only while an offer is on display.
  if (_currencyAnimationTargetFinder) {
    _currencyAnimationTargetFinder->Initialize();
    _currencyAnimationTargetFinder->Deactivate();
  }
}

// Picks the title and subtitle by open reason. Deal data counts only for the generic currency and
// feed mode reasons, where it supplies the currency name; without it they fall back to the card
// wording. For a Shovel deal the title is get_more_0 with the name of that currency filled in.
std::pair<LocalizedString, LocalizedString> GetMorePopup::Texts(OpenReason reason,
                                                                const app::CurrencyDealsRequestData* dealData) {
  const LocalizedString card = ToLocalization(CurrencyType::Card, true);
  const LocalizedString dust = ToLocalization(CurrencyType::CardDust, true);
  const auto buyCards = [&] {
    return std::pair{Localization::Format(Localization::Key("get_0"), {card}),
                     Localization::Format(Localization::Key("buy_0_for_this_animal_get_1"), {card, dust})};
  };
  switch (reason) {
    case OpenReason::BuyCards:
      return buyCards();
    case OpenReason::NotEnoughCards:
      return {Localization::Format(Localization::Key("not_enough_0"), {card}),
              Localization::Format(Localization::Key("buy_0_for_this_animal_get_1"), {dust, dust})};
    case OpenReason::GetMoreGenericCurrency:
    case OpenReason::NotEnoughFoodFeedMode:
      if (dealData != nullptr) {
        const LocalizedString name = ToLocalization(dealData->CurrencyType(), true);
        return {Localization::Format(Localization::Key("get_more_0"), {name}),
                Localization::Format(Localization::Key("collect_more_0_in_the_game"), {name})};
      }
      return buyCards();
    case OpenReason::GetExtraBuilding:
      return {Localization::Key("get_extra"), Localization::Key("building_limit_reached_buy_extra")};
  }
  // Reached by values outside the cases above, such as the -1 that OnPopupOpen passes for a
  // request of another type. Both texts are then blank.
  return {Localization::EmptyLocalizedString(), Localization::EmptyLocalizedString()};
}

// Chooses between currency deals, a card deal and a building offer by the type of the request's
// data. The texts are set afterwards in every case, so a popup that ends up without items still
// gets its title.
void GetMorePopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  _frameRate.Hold();
  // Fetched again at each opening, as the model may have another game or none by then. The Show
  // methods and MakeCurrencyData use both members without null tests and rely on the check below.
  _gameState = _model != nullptr ? _model->GameState() : nullptr;
  _properties = _model != nullptr ? _model->Properties() : nullptr;
  const auto getMore = std::dynamic_pointer_cast<app::GetMorePopupRequest>(request);
  const app::IGetMoreData* data = getMore ? getMore->GetMoreData() : nullptr;
  const auto* deals = dynamic_cast<const app::CurrencyDealsRequestData*>(data);
  const std::shared_ptr<app::PopupSequence> sequence = request ? request->ParentPopupSequence() : nullptr;

  if (_gameState == nullptr || _properties == nullptr) {
    LogError("No running game to offer deals from");
  } else if (deals != nullptr && deals->CurrencyType() != CurrencyType::Card) {
    ShowCurrencyDeals(deals->CurrencyName(), sequence);
  } else if (deals != nullptr) {
    // Cards take their own path because the amount depends on how many are still missing for the
    // level and not on a listed deal.
    ShowCardDeal(deals->CurrencyName(), deals->AmountNeededForLevel(), sequence);
  } else if (const auto* building = dynamic_cast<const app::BuildingRequestData*>(data);
             building != nullptr && building->BuildingProperties() != nullptr) {
    // getMore can be dereferenced here: data is null whenever getMore is, and null data passes
    // none of the casts.
    ShowBuildingOffer(*building->BuildingProperties(), getMore->Reason(), sequence);
  } else {
    host::EngineLog::Error("IGetMoreData not supported!");
  }

  const auto [title, subtitle] = Texts(getMore ? getMore->Reason() : static_cast<OpenReason>(-1), deals);
  if (_titleText) _titleText->SetLocalizedString(title);
  if (_subtitle) _subtitle->SetLocalizedString(subtitle);
}

// Adds the details needed to draw a card; other currencies come back with just the currency set.
// The search goes from the currency name to the card record, then from that record's animal type
// to the animal record. If either is missing the result is nullopt, and the callers then leave the
// offer out.
std::optional<GetMoreCurrencyData> GetMorePopup::MakeCurrencyData(const app::Currency& currency) const {
  GetMoreCurrencyData data;
  data.currency = currency;
  if (currency.ToCurrencyType() != CurrencyType::Card) return data;
  const auto& cards = _properties->AllCardProperties();
  const auto card = std::find_if(cards.begin(), cards.end(),
                                 [&](const app::CardProperties& c) { return c.CurrencyName() == currency.Name(); });
  if (card == cards.end()) {
    LogError("No card record for the card currency " + currency.Name());
    return std::nullopt;
  }
  const auto& animals = _properties->AllAnimalProperties();
  const auto animal = std::find_if(animals.begin(), animals.end(),
                                   [&](const app::AnimalProperties& a) { return a.AnimalType() == card->AnimalType(); });
  if (animal == animals.end()) {
    LogError("No animal record for the card currency " + currency.Name());
    return std::nullopt;
  }
  data.isCard = true;
  data.stringReference = card->StringReference();
  data.animalType = animal->AnimalType();
  data.animalRarity = animal->AnimalRarity();
  return data;
}

// Gives null and adds nothing when there is no pool or no game. Otherwise the item is placed under
// _itemViewParent, bound to its offer and remembered in _shownItems until the popup closes.
GetMoreItemView* GetMorePopup::AddItem(const std::shared_ptr<app::PopupSequence>& sequence, GetMoreCurrencyData cost,
                                       GetMoreCurrencyData profit, foundation::CurrencyDealOptionType dealType,
                                       std::function<void()> onPurchase) {
  GetMoreItemViewObjectPool* pool = _getMoreItemViewPool.get();
  if (pool == nullptr || _gameState == nullptr) return nullptr;
  GetMoreItemView& item = pool->Pop(_itemViewParent.get());
  item.Initialize(*_gameState, PopupManager(), sequence, std::move(cost), std::move(profit), dealType,
                  std::move(onPurchase));
  _shownItems.emplace_back(item);
  return &item;
}

// Uses the first deal record for the currency. Without one it returns early, leaving the popup
// with no items and no bars.
void GetMorePopup::ShowCurrencyDeals(const std::string& currencyName,
                                     const std::shared_ptr<app::PopupSequence>& sequence) {
  const auto& deals = _properties->AllCurrencyDealProperties();
  const auto deal = std::find_if(deals.begin(), deals.end(), [&](const app::CurrencyDealProperties& d) {
    return d.CurrencyName() == currencyName;
  });
  if (deal == deals.end()) return;

  std::vector<std::string> costs;
  std::vector<std::string> profits;
  std::optional<GetMoreCurrencyData> cardCost;
  int32_t shown = 0;
  for (const app::CurrencyDealOptionProperties& option : deal->DealOptions()) {
    if (shown == MaxShownDealOptions) break;
    // Counts the options examined, not the items added. If the limit were 3 and the second option
    // could not be shown, two items would appear and a fourth option would not be tried.
    ++shown;
    std::optional<GetMoreCurrencyData> cost = MakeCurrencyData(option.Cost());
    std::optional<GetMoreCurrencyData> profit = MakeCurrencyData(option.Profit());
    // A card the balance does not know cannot be shown; the other options still can.
    if (!cost || !profit) continue;
    // Only the first card cost is remembered, as there is a single card bar. This copy and the
    // names below are taken before AddItem moves the data away.
    if (cost->isCard && !cardCost) cardCost = cost;
    AddDistinct(costs, cost->currency.Name());
    AddDistinct(profits, profit->currency.Name());
    AddItem(sequence, std::move(*cost), std::move(*profit), option.DealType(), nullptr);
  }
  // Cost currencies come first, followed by profits not yet listed. Trades of Gold for Shovel and
  // Ticket for Gold give the costs Gold, Ticket and the profits Shovel, Gold, which merge into
  // Gold, Ticket, Shovel.
  for (const std::string& name : profits) AddDistinct(costs, name);
  if (GetMorePopupCurrencyBarsView* bars = _currencyBarsView.get()) {
    if (cardCost) {
      // The card bar is shown through its own call, so one place of the limit is set aside for it.
      // With a limit of 3, the other bars would get 2.
      bars->Show(costs, MaxShownCurrencies - 1);
      bars->ShowCardCurrency(cardCost->currency.Name(), cardCost->animalType, cardCost->animalRarity);
    } else {
      bars->Show(costs, MaxShownCurrencies);
    }
  }
  if (_currencyAnimationTargetFinder) _currencyAnimationTargetFinder->Activate();
}

// Sells exactly the cards missing for the level, with one item for each currency the card can be
// bought with. It shows no items if cards are not running, a record is missing or nothing is
// lacking.
void GetMorePopup::ShowCardDeal(const std::string& cardCurrency, int64_t amountNeededForLevel,
                                const std::shared_ptr<app::PopupSequence>& sequence) {
  // Cards are sold only while the cards subsystem runs.
  ui::ICardsManager* cards = _model != nullptr ? _model->CardsManager() : nullptr;
  if (cards == nullptr || cards->Lifetime().expired()) return;
  // The zero amount serves only the lookup. Each item gets the real number of cards in the loop
  // below.
  const std::optional<GetMoreCurrencyData> cardData = MakeCurrencyData(app::Currency(cardCurrency, 0));
  if (!cardData) return;
  const auto& records = _properties->AllCardProperties();
  // Searched again because GetMoreCurrencyData does not carry the purchase costs. The test below
  // is still needed, since MakeCurrencyData also succeeds, without a card record, for a currency
  // that is not of the card type.
  const auto card = std::find_if(records.begin(), records.end(),
                                 [&](const app::CardProperties& c) { return c.CurrencyName() == cardCurrency; });
  if (card == records.end()) {
    LogError("No card record for the card deal's currency " + cardCurrency);
    return;
  }
  const int64_t owned = _gameState->Balance().GetValue(cardCurrency);
  // With 10 needed and 4 owned the deal sells 6. With 12 owned the result is 0 instead of -2, and
  // the branch below ends without an offer.
  const int64_t needed = amountNeededForLevel > owned ? amountNeededForLevel - owned : 0;
  if (needed <= 0) {
    host::EngineLog::Warning("[GetMorePopup] No cards of " + cardCurrency + " are missing for the next level (" +
                             std::to_string(owned) + " owned, " + std::to_string(amountNeededForLevel) + " needed)");
    return;
  }
  std::vector<std::string> costs;
  host::Ref<GetMorePopup> self(*this);
  for (const app::Currency& price : card->PurchaseCosts()) {
    GetMoreCurrencyData cost;
    // The price is per card: 25 Gold each for 6 missing cards makes one purchase of 150 Gold. It
    // covers the whole gap at once, which is why the callback below closes the popup.
    cost.currency = price * foundation::decimal(static_cast<long long>(needed));
    GetMoreCurrencyData profit = *cardData;
    profit.currency = app::Currency(cardCurrency, needed);
    AddDistinct(costs, price.Name());
    // The callback holds a Ref instead of the bare pointer, so it does nothing if the popup is
    // destroyed before the spend is answered.
    AddItem(sequence, std::move(cost), std::move(profit), foundation::CurrencyDealOptionType::Buy, [self] {
      if (self) self->ClosePopup(false);
    });
  }
  if (GetMorePopupCurrencyBarsView* bars = _currencyBarsView.get()) {
    bars->ShowCardCurrency(cardCurrency, cardData->animalType, cardData->animalRarity);
    bars->Show(costs, std::nullopt);
  }
  if (_currencyAnimationTargetFinder) _currencyAnimationTargetFinder->Activate();
}

// Reads _model without a test, which holds because OnPopupOpen gets this far only with a game
// taken from that model. Locked and unlocked items come from the same pool.
BuildingItemView* GetMorePopup::AddBuildingItem(const std::shared_ptr<app::PopupSequence>& sequence,
                                               island::BuildingsManager& buildingsManager,
                                               const app::TARNBuildingProperties& building, bool isLocked,
                                               foundation::BuildingObtainSource obtainSource) {
  BuildingItemViewObjectPool* pool = _buildingItemViewPool.get();
  if (pool == nullptr || _gameState == nullptr) return nullptr;
  BuildingItemView& item = pool->Pop(_itemViewParent.get());
  item.Initialize(*_gameState, PopupManager(), _model->IslandsManager(), sequence, buildingsManager,
                  _model->TutorialManager(), building, isLocked, obtainSource);
  _shownBuildingItems.emplace_back(item);
  return &item;
}

// Offers the building for purchase and, if a later level unlocks more of it, adds a second, locked
// item beside it.
void GetMorePopup::ShowBuildingOffer(const app::TARNBuildingProperties& building, OpenReason reason,
                                     const std::shared_ptr<app::PopupSequence>& sequence) {
  // The price is the buildings manager's: without it in the game there is no offer to make.
  island::BuildingsManager* buildings = _model->BuildingsManager();
  if (buildings == nullptr) {
    LogError("Building offers are not available in this build");
    return;
  }
  foundation::BuildingObtainSource source = foundation::BuildingObtainSource::GoldPurchaseExtra;
  if (reason != OpenReason::GetExtraBuilding) {
    host::EngineLog::Error("No BuildingObtainSource has been specified for the OpenReason of the GetMorePopup");
    // Other reasons are logged and carry Unknown as their source, but the building is offered all
    // the same.
    source = foundation::BuildingObtainSource::Unknown;
  }
  AddBuildingItem(sequence, *buildings, building, false, source);
  // The int32_t maximum is taken to mean that no further level unlocks this building. A result of
  // 15 adds a locked item labelled 15; the maximum leaves the purchasable item on its own.
  if (building.GetNextUnlockLevel(_gameState->Level()) != std::numeric_limits<int32_t>::max()) {
    AddBuildingItem(sequence, *buildings, building, true, foundation::BuildingObtainSource::Unknown);
  }
  if (GetMorePopupCurrencyBarsView* bars = _currencyBarsView.get()) bars->Show({"Gold"}, std::nullopt);
  if (_currencyAnimationTargetFinder) _currencyAnimationTargetFinder->Activate();
}

// Leaves out references whose item no longer exists. The raw pointers are meant for immediate use,
// since closing the popup frees the items for other offers.
std::vector<BuildingItemView*> GetMorePopup::ShownBuildingItems() const {
  std::vector<BuildingItemView*> items;
  for (const auto& item : _shownBuildingItems) {
    if (item) items.push_back(item.get());
  }
  return items;
}

std::vector<GetMoreItemView*> GetMorePopup::ShownItems() const {
  std::vector<GetMoreItemView*> items;
  for (const auto& item : _shownItems) {
    if (item) items.push_back(item.get());
  }
  return items;
}

// The new popup joins the sequence of the current request, so without a request the click is
// ignored. The gold button ends up here as well.
void GetMorePopup::OnAddCashClicked() {
  if (app::PopupManager* manager = PopupManager(); manager != nullptr && Request())
    manager->RequestInSequence(Request()->ParentPopupSequence(), app::GenericPopupRequest::CreateWIPRequest());
}

void GetMorePopup::OnAddGoldClicked() { OnAddCashClicked(); }

// Prepares the popup for its next opening. The items go back to their pools and the lists are
// emptied, as ShownItems and ShownBuildingItems would otherwise report views from the last offer.
void GetMorePopup::OnPopupClosed() {
  _frameRate.Release();
  if (GetMoreItemViewObjectPool* pool = _getMoreItemViewPool.get()) pool->PushAll();
  if (BuildingItemViewObjectPool* pool = _buildingItemViewPool.get()) pool->PushAll();
  _shownItems.clear();
  _shownBuildingItems.clear();
  if (_currencyBarsView) _currencyBarsView->Hide();
  if (_currencyAnimationTargetFinder) _currencyAnimationTargetFinder->Deactivate();
  Popup::OnPopupClosed();
}

void GetMorePopup::OnDestroy() {
  // A popup destroyed while open has not been through OnPopupClosed, so the hold taken in
  // OnPopupOpen is given up here too.
  _frameRate.Release();
  Popup::OnDestroy();
}

// ---- templates ----

const host::Template<GetMoreItemView>& GetMoreItemView::Template() {
  // The lambda creates the object tree and connects each part to its field. No clicks are
  // subscribed here, as that waits for Initialize.
  static const host::Template<GetMoreItemView> kTemplate("GetMoreItemView", []() -> GetMoreItemView& {
    host::GameObject& root = host::GameObject::Create("GetMoreItemView");
    host::RectTransform::Ensure(root).SetSizeDelta({280, 420});
    auto& item = root.Add<GetMoreItemView>();
    item._itemNameText = &parts::Label("Name", root, {260, 60}, {0, 170});
    item._profitCurrencyImage = &parts::Picture("ProfitIcon", root, {160, 160}, {0, 50});
    host::GameObject& card = parts::Element("ProfitCard", root, {160, 200}, {0, 50});
    item._profitAnimalCardPreviewView = &card.Add<popups::AnimalCardPreviewView>();
    item._profitAmountText = &parts::Label("ProfitAmount", root, {200, 60}, {0, -70});
    ui::VRNText* label = nullptr;
    // The button's text comes back through label and becomes the amount text of the cost view, so
    // the price is written on the button itself. The card button below is wired the same way.
    ui::buttons::VRNButton& trade = parts::Button("TradeButton", root, label, {240, 90}, {0, -160});
    item._costCurrencyTradeButton = &trade;
    auto& cost = trade.gameObject().Add<ui::CurrencyView>();
    cost._amountText = label;
    cost._icon = &parts::Picture("CostIcon", trade.gameObject(), {50, 50}, {-80, 0});
    item._costCurrencyView = &cost;
    ui::VRNText* cardLabel = nullptr;
    ui::buttons::VRNButton& cardTrade = parts::Button("CardTradeButton", root, cardLabel, {240, 90}, {0, -160});
    item._costCardCurrencyTradeButton = &cardTrade;
    auto& cardCost = cardTrade.gameObject().Add<CardCurrencyView>();
    cardCost._amountText = cardLabel;
    host::GameObject& cardCostPreview = parts::Element("CostCard", cardTrade.gameObject(), {50, 60}, {-80, 0});
    cardCost._animalCardPreview = &cardCostPreview.Add<popups::AnimalCardPreviewView>();
    item._costCardCurrencyView = &cardCost;
    return item;
  });
  return kTemplate;
}

const host::Template<BuildingItemView>& BuildingItemView::Template() {
  // _buildingImage and the two outer frame sprites stay unset here. UpdateVisuals and Deinitialize
  // test the image before using it, so the item also works without one.
  static const host::Template<BuildingItemView> kTemplate("BuildingItemView", []() -> BuildingItemView& {
    host::GameObject& root = host::GameObject::Create("BuildingItemView");
    host::RectTransform::Ensure(root).SetSizeDelta({280, 420});
    auto& item = root.Add<BuildingItemView>();
    // The frame pictures are authored art; the stand-in keeps the frame's own.
    item._outerFrameImage = &parts::Picture("OuterFrame", root, {280, 420});
    host::Image& inner = parts::Picture("InnerFrame", root, {240, 280}, {0, 40});
    item._innerFrameGradient = &inner.gameObject().Add<ui::FrameGradient>();
    // The building's picture is drawn by the buildings' image component, which the scene adds.
    parts::Element("BuildingImage", root, {220, 220}, {0, 40});
    item._itemNameText = &parts::Label("Name", root, {260, 60}, {0, 170});
    // Takes the same position as the purchase button, since _isLocked shows one or the other.
    host::GameObject& unlock = parts::Element("UnlockLevel", root, {200, 80}, {0, -160});
    item._unlockLevel = &unlock;
    item._unlockLevelText = &parts::Label("Level", unlock, {200, 80});
    ui::VRNText* label = nullptr;
    ui::buttons::VRNButton& buy = parts::Button("PurchaseButton", root, label, {240, 90}, {0, -160});
    item._purchaseButton = &buy;
    auto& cost = buy.gameObject().Add<ui::CurrencyView>();
    cost._amountText = label;
    cost._icon = &parts::Picture("CostIcon", buy.gameObject(), {50, 50}, {-80, 0});
    item._purchaseButtonView = &cost;
    return item;
  });
  return kTemplate;
}

// Builds the popup's tree from the top down. The bars come before the target finder, which reads
// its targets from them, and the item list and pools come last. The game is not needed yet:
// Initialize and OnPopupOpen bring it in.
GetMorePopup& GetMorePopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("GetMorePopup");
  auto& popup = frame.root.Add<GetMorePopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._titleText = &parts::Label("Title", panel, {800, 90}, {0, 520});
  popup._subtitle = &parts::Label("Subtitle", panel, {800, 60}, {0, 440});

  host::GameObject& barsRoot = parts::Element("CurrencyBars", panel, {900, 90}, {0, 330});
  auto& bars = barsRoot.Add<GetMorePopupCurrencyBarsView>();
  // The row's bars in display order; the popup shows those its deals name.
  struct BarEntry {
    const char* currency;
    float x;
  };
  for (const BarEntry& entry : {BarEntry{"Gold", -300}, BarEntry{"Cash", -300}, BarEntry{"CardDust", 0},
                                BarEntry{"Shovel", 300}, BarEntry{"Ticket", 300}, BarEntry{"FoodMeat", 300}}) {
    bars._staticCurrencyBarViews.emplace_back(
        BuildStaticPopupCurrencyBar(std::string(entry.currency) + "Bar", barsRoot, entry.currency, {entry.x, 0}));
    // Shown only when a deal names their currency.
    bars._staticCurrencyBarViews.back()->gameObject().SetActive(false);
  }
  bars._cardCurrencyBarView = &BuildCardPopupCurrencyBar("CardBar", barsRoot, {0, 0});
  popup._currencyBarsView = &bars;

  auto& finder = barsRoot.Add<GetMorePopupCurrencyAnimationTargetFinder>();
  // Runs after the loop that creates the bars because it asks each one for its animation target.
  // The card bar is not part of this list.
  for (const auto& bar : bars._staticCurrencyBarViews) {
    finder._currencyAnimationTargets.push_back(
        {foundation::EnumExtensions::ToCurrencyType(bar->_currencyType), bar->CurrencyAnimationTarget()});
  }
  popup._currencyAnimationTargetFinder = &finder;

  host::GameObject& list = parts::Element("Items", panel, {900, 440}, {0, -40});
  // The deal options side by side: stacked, only the last could be reached by a tap.
  auto& row = list.Add<ui::layout::HorizontalLayoutGroup>();
  // Three items of 280 with two gaps of 30 take 840 + 60 = 900, exactly the width of the list.
  // Changing the item size in the templates or the spacing here upsets that fit.
  row.SetSpacing(30);
  // Items keep the width and height their templates give them, and the row only positions them.
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  row.SetChildAlignment(host::TextAnchor::MiddleCenter);
  popup._itemViewParent = &list;
  // The pool objects hang under the frame's root and not under the list, where the row would lay
  // them out as if they were offers.
  host::GameObject& poolObject = host::GameObject::Create("GetMoreItemViewPool", &frame.root);
  popup._getMoreItemViewPool = &poolObject.Add<GetMoreItemViewObjectPool>(GetMoreItemView::Template());
  host::GameObject& buildingPoolObject = host::GameObject::Create("BuildingItemViewPool", &frame.root);
  popup._buildingItemViewPool = &buildingPoolObject.Add<BuildingItemViewObjectPool>(BuildingItemView::Template());
  return popup;
}

// Passes Build as a function pointer, so asking for the template does not itself create a popup.
popups::PopupTemplate GetMorePopup::Template() { return popups::PopupTemplate::Of<GetMorePopup>(&GetMorePopup::Build); }

}  // namespace fernwake::views
