/*
 * Fills and empties the shop's row of pack items and keeps what they show in step with the game.
 * CardPackShopContentView::FillRow hands pack, services and row position to the items; they pass
 * the pack on to their title, frame, carousel and count views and redraw when a pack, balance or
 * video event fires. The items are reused: ReturnAll unhooks and hides them, and the next fill
 * initializes them again, so their Initialize begins with Deinitialize. Clicks leave as popup
 * requests, a store purchase or a video ad. Service pointers may be null, and the items check them
 * before use.
 */
#include "views/cards/card_pack_shop_views.h"

#include <algorithm>

#include "app/popups/cards_popup_requests.h"
#include "app/popups/generic_popup_request.h"
#include "foundation/collections/list_operations.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "ui/collections/presentation_collections.h"
#include "ui/collections/ui_sprite_collection.h"
#include "ui/ports/ad_consent.h"
#include "views/cards/card_pack_contents_popup.h"
#include "views/cards/cards_popup_rules.h"
#include "ui/widgets/optional_refs.h"

namespace fernwake::views {

using ui::SetActive;
using ui::SetText;

using foundation::CardPackType;
using foundation::Localization;

namespace {

// An authored button may be absent, and then nothing is stored. The vector doubles as the mark
// that binding is done: BindClicks returns early once it holds something.
void Bind(std::vector<host::EventSubscription<>>& clicks, const host::Ref<ui::buttons::VRNButton>& button,
          std::function<void()> action) {
  if (button) clicks.push_back(host::EventSubscription<>::WhileAlive(*button, button->onClick, std::move(action)));
}

}  // namespace

// ---- content base ----

void BaseCardsPopupContentView::Show(std::shared_ptr<app::PopupSequence> popupSequence) {
  // Derived Show overrides call this first, because the sequence kept here is what they pass on
  // while they fill themselves.
  _popupSequence = std::move(popupSequence);
  gameObject().SetActive(true);
  _active = true;
}

// Derived Hide overrides call this last, so they release their items while the content object is
// still active.
void BaseCardsPopupContentView::Hide() {
  _active = false;
  gameObject().SetActive(false);
}

// ---- title and frame ----

void CardPackTitleView::Initialize(const cards::CardPack& pack) { SetText(_titleText, pack.Name()); }

void CardPackInnerFrameView::Initialize(const cards::CardPack& pack, bool isNewVersion) {
  // Kept for UpdateVisuals, which picks the gradient by version, so Initialize has to run before
  // it.
  _isNewVersion = isNewVersion;
  const ui::SpritePtr sprite = ui::UISpriteAssetCollection::GetAsset(CardPackSpriteOf(pack.Type()));
  if (_oldPackImage) _oldPackImage->SetSprite(sprite);
  if (_newPackImage) _newPackImage->SetSprite(sprite);
  SetActive(_oldLayoutObject, !isNewVersion);
  SetActive(_newLayoutObject, isNewVersion);
}

void CardPackInnerFrameView::UpdateVisuals(bool shouldShowColor) {
  _coloured = shouldShowColor;
  const ui::MaterialType material = shouldShowColor ? ui::MaterialType::UIClip : ui::MaterialType::UIClipGreyscale;
  // A material the collection lacks becomes null, and the images are then given null instead of
  // keeping the material of the earlier state.
  const ui::MaterialPtr asset =
      ui::MaterialAssetCollection::ContainsAsset(material) ? ui::MaterialAssetCollection::GetAsset(material) : nullptr;
  for (host::Image* image : {_oldPackImage.get(), _newPackImage.get()})
    if (image != nullptr && image->material() != asset) image->SetMaterial(asset);
  // Greyed wins over the version: without colour both layouts take CardPackUnavailable, and the
  // two authored gradients matter only when coloured.
  if (_innerGradient)
    _innerGradient->ApplyStyle(!shouldShowColor ? ui::FrameGradientType::CardPackUnavailable
                               : _isNewVersion  ? _newVersionGradientType
                                                : _normalGradientType);
}

// ---- carousel ----

void CardPackAnimalCarousel::Initialize(const cards::CardPack& pack, const app::Properties& properties, int32_t level,
                                        economy::GameStats& gameStats, foundation::IRandomProvider* random) {
  // Gathers the rarities the pack can really give. Rewards that are not cards fail the cast and
  // are skipped.
  std::vector<foundation::AnimalRarity> rarities;
  for (const app::RewardItemProperties* item : pack.Properties().Rewards())
    if (const auto* card = dynamic_cast<const app::RewardCardItemProperties*>(item)) rarities.push_back(card->AnimalRarity());
  foundation::AnimalRarity shown = _animalRarity;
  // The authored rarity holds only if a card reward has it. With Legendary authored and rewards of
  // Common and Rare, the highest of the rewards is shown and a warning names the object.
  if (std::find(rarities.begin(), rarities.end(), _animalRarity) == rarities.end()) {
    shown = GetHighestAnimalRarity(pack.Properties().Rewards());
    host::EngineLog::Warning("The selected Animal Rarity " + foundation::EnumExtensions::EnumName(_animalRarity) +
                             " is not a valid reward property for this card pack. " + gameObject().name);
  }
  _possibleAnimalTypes.clear();
  for (const app::AnimalProperties& animal : properties.AllAnimalProperties()) {
    if (animal.AnimalRarity() != shown) continue;
    // One unlocked card of the animal's type is enough for the animal to enter the list, and it
    // enters once however many of its cards are unlocked.
    const bool unlocked = std::any_of(properties.AllCardProperties().begin(), properties.AllCardProperties().end(),
                                      [&](const app::CardProperties& card) {
                                        return card.AnimalType() == animal.AnimalType() &&
                                               cards::IsCardUnlocked(card, level, gameStats);
                                      });
    if (unlocked) _possibleAnimalTypes.push_back(animal.AnimalType());
  }
  foundation::ShuffleNonAlloc(_possibleAnimalTypes, random);
  // ShowNext advances before it reads, so entry 0 comes last in a round. With the list [A, B] and
  // three images the pictures are B, A, B.
  _index = 0;
  for (const host::Ref<host::Image>& image : _animalImages)
    if (image) ShowNext(*image);
}

void CardPackAnimalCarousel::ShowNext(host::Image& image) {
  // Without this return the modulo below would divide by zero. The image is cleared so a reused
  // item does not keep an old animal.
  if (_possibleAnimalTypes.empty()) {
    image.SetSprite(nullptr);
    return;
  }
  const size_t start = _index;
  ui::SpritePtr sprite;
  // Tries the entries in turn until one has a portrait or the walk is back at the start. With
  // three entries and a start of 2 it tries 0, 1 and 2; if none has a portrait, the image gets a
  // null sprite.
  do {
    _index = (_index + 1) % _possibleAnimalTypes.size();
    sprite = ui::AnimalPortraitSpritesAssetCollection::GetLargePortrait(_possibleAnimalTypes[_index]);
  } while (!sprite && _index != start);
  image.SetSprite(sprite);
}

// ---- item base ----

void BaseCardPackShopItemView::InitializeBase(cards::CardPack& pack, Services services, int32_t position) {
  // The pack is not owned. The pointer is held until Deinitialize clears it.
  _pack = &pack;
  _s = std::move(services);
  _position = position;
  if (_s.manager) {
    const foundation::CardPackType type = pack.Type();
    _openableChanged = host::EventSubscription<foundation::CardPackType>::WhileAlive(
        _s.manager->Lifetime(), _s.manager->CardPackOpenableChangedEvent, [this, type](foundation::CardPackType changed) {
          if (changed == type) UpdateVisuals();
        });
  }
  // Without a game state the carousel is filled as for level 1.
  if (_animalCarousel && _s.properties && _s.gameStats)
    _animalCarousel->Initialize(pack, *_s.properties, _s.gameState ? _s.gameState->Level() : 1, *_s.gameStats, _s.random);
  if (_cardCountViewManager && _s.manager)
    _cardCountViewManager->Initialize(_s.manager->CardPackManagerProperties(), pack);
  // This call is virtual: the derived item draws here, so the fields its UpdateVisuals reads must
  // be set before InitializeBase is called.
  UpdateVisuals();
  if (_entranceTweener) {
    _entranceRoutine = EntranceRoutine(EntranceDelay());
    // If the routine cannot be started the handle is dropped, so EntranceRunning does not report
    // an entrance that will not come.
    if (host::Routine routine = *_entranceRoutine; !StartRoutine(routine)) _entranceRoutine.reset();
  }
}

// Resets the tweener, lets one frame pass, then waits out the delay. With a step of 0.1 the item
// at position 2 plays 0.2 seconds after that frame. The tweener is checked again after the wait,
// as the reference may have gone by then.
host::Routine BaseCardPackShopItemView::EntranceRoutine(float delay) {
  _entranceTweener->StopAndReset(false);
  co_yield host::NextFrame{};
  co_yield host::Seconds{delay};
  if (_entranceTweener) _entranceTweener->Play();
  _entranceRoutine.reset();
}

// May run on an item that was not initialized, as the derived Initialize methods do at their
// start. With the pack cleared, a later UpdateVisuals or click returns early.
void BaseCardPackShopItemView::Deinitialize() {
  _openableChanged.Reset();
  if (_entranceRoutine) {
    StopRoutine(*_entranceRoutine);
    _entranceRoutine.reset();
  }
  _pack = nullptr;
}

void BaseCardPackShopItemView::UpdateVisuals() {
  if (_pack == nullptr) return;
  if (_titleView) _titleView->Initialize(*_pack);
  // The manager's properties choose the layout: the new one when they have a card carousel, the
  // old one otherwise or without a manager.
  if (_innerFrameView)
    _innerFrameView->Initialize(*_pack, _s.manager && _s.manager->CardPackManagerProperties().HasCardCarousel());
}

// ---- paid item ----

void RegularCardPackShopItemView::BindClicks() {
  if (!_clicks.empty()) return;
  Bind(_clicks, _frameButton, [this] { OnItemClicked(); });
  Bind(_clicks, _storeButton, [this] { OnIAPClicked(); });
  Bind(_clicks, _tokenButton, [this] { OnContentsClicked(); });
}

void RegularCardPackShopItemView::Initialize(cards::CardPack& pack, Services services, int32_t position) {
  Deinitialize();
  BindClicks();
  // Read from the parameter because _s is not filled until InitializeBase, which also moves the
  // services away.
  if (economy::GameState* state = services.gameState) {
    _balanceChanged = host::EventSubscription<const app::Currencies&, const app::Currencies&,
                                              const economy::OptionalFlyingData&>::
        WhileAlive(state->Lifetime(), state->BalanceChangedEvent,
                   [this](const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) {
                     UpdateVisuals();
                   });
  }
  InitializeBase(pack, std::move(services), position);
}

void RegularCardPackShopItemView::Deinitialize() {
  _balanceChanged.Reset();
  BaseCardPackShopItemView::Deinitialize();
}

void RegularCardPackShopItemView::UpdateVisuals() {
  BaseCardPackShopItemView::UpdateVisuals();
  // The base returns on a null pack too, but that ends only its own part, so the check is needed
  // again here.
  if (_pack == nullptr) return;
  const std::shared_ptr<app::FERNStoreProduct>& product = _pack->StoreProduct();
  if (product) {
    SetText(_storePriceText, Localization::Literal(product->FormattedPrice));
    if (_s.gameStats) _s.gameStats->IAP().IAPViewed(product->ProductId);
  }
  // A pack without a store product hides the store button and can still be had for tokens.
  SetActive(_storeButtonObject, product != nullptr);
  const app::Currency& cost = _pack->Properties().Cost();
  if (_tokenCostView) _tokenCostView->Initialize(cost);
  // Depends on the balance, which is why Initialize subscribes to BalanceChangedEvent.
  if (_tokenButton) _tokenButton->SetInteractable(_s.gameState != nullptr && _s.gameState->CanAfford(cost));
  // Comes after the base call, which has set the frame's version. Paid packs are drawn in colour
  // even when the tokens do not suffice.
  if (_innerFrameView) _innerFrameView->UpdateVisuals(true);
}

void RegularCardPackShopItemView::OnItemClicked() { OnContentsClicked(); }

void RegularCardPackShopItemView::OnContentsClicked() {
  if (_pack == nullptr || _s.popupManager == nullptr) return;
  _s.popupManager->RequestInSequence(_s.popupSequence, std::make_shared<app::CardPackContentsPopupRequest>(*_pack));
}

void RegularCardPackShopItemView::OnIAPClicked() {
  if (_pack == nullptr || !_pack->StoreProduct()) return;
  // A second press while the store works would start a second purchase.
  if (_purchaseInFlight) return;
  ui::PurchaseHandler* purchases = _s.purchases;
  if (purchases == nullptr) {
    host::EngineLog::Error("[RegularCardPackShopItemView] No store purchase handler; the pack cannot be bought");
    return;
  }
  // Set before the call, so a callback that arrives during it clears the flag instead of being
  // overwritten. Deinitialize leaves the flag alone, so refilling the row does not allow a second
  // purchase.
  _purchaseInFlight = true;
  // The callbacks may come after the item is gone. They look at this token before they touch the
  // item.
  std::weak_ptr<const void> alive = _lifetime.Get();
  const auto done = [this, alive] {
    if (!alive.expired()) _purchaseInFlight = false;
  };
  // The same handler goes in as both callbacks, so either one lets the button work again.
  purchases->InitiatePurchase(_pack->StoreProduct(), std::function<void()>(done), std::function<void()>(done));
}

// ---- free item ----

void FreeCardPackShopItemView::BindClicks() {
  if (!_clicks.empty()) return;
  Bind(_clicks, _frameButton, [this] { OnItemClicked(); });
  Bind(_clicks, _watchVideoButton, [this] { OnItemClicked(); });
}

void FreeCardPackShopItemView::Initialize(cards::CardPack& pack, Services services, int32_t position,
                                          app::BaseVideoAdsManager* videoBudget) {
  Deinitialize();
  BindClicks();
  // Has to be set before InitializeBase, whose first UpdateVisuals asks it whether a video is
  // ready.
  _videoBudget = videoBudget;
  if (videoBudget)
    _availabilityChanged = host::EventSubscription<>::WhileAlive(videoBudget->Lifetime(), videoBudget->AvailabilityChangedEvent,
                                                                 [this] { UpdateVisuals(); });
  InitializeBase(pack, std::move(services), position);
}

void FreeCardPackShopItemView::Deinitialize() {
  _availabilityChanged.Reset();
  if (_timerView) _timerView->StopTimer();
  BaseCardPackShopItemView::Deinitialize();
}

bool FreeCardPackShopItemView::IsCardPackOpenable() const { return _s.manager && _s.manager->HasOpenableFreeCardPack(); }

// Draws one of three states: on cooldown the timer, then the video button if a video is ready, or
// the loading object if not. The frame's colour follows IsCardPackOpenable, a separate question
// from the cooldown.
void FreeCardPackShopItemView::UpdateVisuals() {
  BaseCardPackShopItemView::UpdateVisuals();
  if (_pack == nullptr || _s.manager == nullptr) return;
  if (_innerFrameView) _innerFrameView->UpdateVisuals(IsCardPackOpenable());
  const bool onCooldown = !_s.manager->FreeCardPackTimeExpired();
  SetActive(_timerGroup, onCooldown);
  SetActive(_watchVideoGroup, !onCooldown);
  if (_frameButton) _frameButton->SetInteractable(!onCooldown);
  if (onCooldown) {
    if (_timerView) _timerView->StartTimer(_s.manager->FreeCardPackRefreshTime(), true, nullptr);
    return;
  }
  if (_timerView) _timerView->StopTimer();
  const bool ready = _videoBudget != nullptr && _videoBudget->IsReady();
  SetActive(_watchVideoButton, ready);
  SetActive(_loadingObject, !ready);
}

void FreeCardPackShopItemView::OnItemClicked() {
  if (_s.manager == nullptr) return;
  // A ready video with no openable free pack ends here without a popup. The popup below is for the
  // case where no video is ready.
  if (_videoBudget != nullptr && _videoBudget->IsReady()) {
    if (_s.manager->HasOpenableFreeCardPack()) _s.manager->ShowFreeCardPackAd();
    return;
  }
  app::PopupManager* popups = _s.popupManager;
  if (popups == nullptr) return;
  auto request = std::make_shared<app::GenericPopupRequest>("video_not_available", false);
  request->SetTexts(Localization::Key("please_wait"), Localization::Key("no_video_ad_available"), nullptr, nullptr);
  request->SetGreenOkButton();
  // The consent button is added only when consent can be managed; otherwise the popup has just its
  // OK button.
  if (ui::AdConsentManager::CanManageConsent()) {
    // The popup queue lives as long as the game, which outlives its popups.
    request->SetGreenButton(Localization::Key("manage_consent"), nullptr,
                            [popups] { ui::AdConsentManager::ManageConsent(*popups); });
  }
  popups->RequestInActiveSequence(std::move(request));
}

// ---- the tab's content ----

void CardPackShopContentView::Initialize(app::BaseVideoAdsManager* videoBudget, cards::CardPackManager& manager,
                                         BaseCardPackShopItemView::Services services) {
  _videoBudget = videoBudget;
  _manager = &manager;
  _s = std::move(services);
  _popupManager = _s.popupManager;
  if (_currencyBars) _currencyBars->Initialize(_s.popupManager, _s.gameState);
  // Initialize can run again for the same view, and without this each pack's change would refill
  // the row once per run.
  _storeProductChanged.clear();
  for (CardPackType type : cards::CardPackManager::PaidCardPackTypes) {
    if (cards::CardPack* pack = manager.GetCardPack(type))
      _storeProductChanged.push_back(host::EventSubscription<>::WhileAlive(manager.Lifetime(), pack->StoreProductChangedEvent, [this] {
        // A change while the tab is hidden is passed over, as the next Show fills the row from the
        // current products.
        if (_active) FillRow();
      }));
  }
  gameObject().SetActive(false);
}

// The base call comes first because FillRow copies the popup sequence it stores.
void CardPackShopContentView::Show(std::shared_ptr<app::PopupSequence> popupSequence) {
  BaseCardsPopupContentView::Show(std::move(popupSequence));
  FillRow();
  if (_currencyBars) _currencyBars->Show();
}

void CardPackShopContentView::Hide() {
  ReturnAll();
  if (_currencyBars) _currencyBars->Hide();
  BaseCardsPopupContentView::Hide();
}

// Unhooks and hides the items without destroying them; they stay the row's children. The pointers
// in _rowItems do not own them.
void CardPackShopContentView::ReturnAll() {
  for (auto& [type, item] : _regularItems) {
    if (!item) continue;
    item->Deinitialize();
    item->gameObject().SetActive(false);
  }
  if (_freeItem) {
    _freeItem->Deinitialize();
    _freeItem->gameObject().SetActive(false);
  }
  _rowItems.clear();
}

void CardPackShopContentView::FillRow() {
  ReturnAll();
  if (_manager == nullptr) return;
  // A copy, so the sequence of this opening goes to the items while the stored services stay as
  // Initialize got them.
  BaseCardPackShopItemView::Services services = _s;
  services.popupSequence = _popupSequence;
  host::GameObject* row = _row ? _row.get() : &gameObject();
  int32_t position = 0;
  // Walks the types backwards: for {a, b, c} the row reads c, b, a at positions 0, 1, 2.
  for (auto it = std::rbegin(cards::CardPackManager::PaidCardPackTypes); it != std::rend(cards::CardPackManager::PaidCardPackTypes);
       ++it, ++position) {
    cards::CardPack* pack = _manager->GetCardPack(*it);
    const auto item = _regularItems.find(*it);
    if (pack == nullptr || item == _regularItems.end() || !item->second) {
      // An item the row cannot draw is left out, not drawn from nothing.
      host::EngineLog::Error("[CardPackShopContentView] No shop item for the card pack type " +
                             foundation::EnumExtensions::EnumName(*it) + "; it is left out of the row");
      // The position still advances, so later items keep their entrance delay: with the middle of
      // three left out, the others have 0 and 2.
      continue;
    }
    item->second->gameObject().SetActive(true);
    item->second->gameObject().SetParent(row);
    item->second->gameObject().transform().SetAsLastSibling();
    item->second->Initialize(*pack, services, position);
    _rowItems.push_back(item->second.get());
  }
  if (cards::CardPack* free = _manager->GetCardPack(CardPackType::Free); free != nullptr && _freeItem) {
    _freeItem->gameObject().SetActive(true);
    _freeItem->gameObject().SetParent(row);
    _freeItem->gameObject().transform().SetAsLastSibling();
    // The free item takes the position after the paid ones, so with three paid types it gets 3 and
    // its entrance plays last.
    _freeItem->Initialize(*free, services, static_cast<int32_t>(std::size(cards::CardPackManager::PaidCardPackTypes)),
                          _videoBudget);
    _rowItems.push_back(_freeItem.get());
  }
  if (_scrollView) _scrollView->SetHorizontalNormalizedPosition(0);
}

std::vector<BaseCardPackShopItemView*> CardPackShopContentView::RowItems() const { return _rowItems; }

ui::CurrencyAnimationTarget* CardPackShopContentView::GetAnimationTarget(const std::string& currency) const {
  return _currencyBars ? _currencyBars->GetAnimationTarget(currency) : nullptr;
}

void CardPackShopContentView::OnDestroy() { _storeProductChanged.clear(); }

}  // namespace fernwake::views
