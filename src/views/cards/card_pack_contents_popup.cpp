/*
 * Shows what a card pack can contain and starts its purchase by store product or by tokens.
 * Initialize stores the model and connects the buttons; each opening then takes the pack from the
 * request, fills the bottom area, orders and splits the rewards, and builds one group view per
 * non-empty half, with an item view for each reward. Closing destroys those groups and forgets the
 * pack, so the click handlers check for a pack before acting. The static Build functions create
 * the object tree and fill in the references that the update methods read.
 */
#include "views/cards/card_pack_contents_popup.h"

#include <algorithm>
#include <array>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "foundation/values/friendly_type_name.h"
#include "host/core/log.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/layout/vrn_layout_group.h"
#include "ui/ports/store_purchases.h"
#include "views/economy/template_parts.h"
#include "views/habitats/rarity_settings_asset_collection.h"
#include "ui/widgets/optional_refs.h"

namespace fernwake::views {

using ui::SetActive;
using ui::SetText;

using foundation::CardPackType;
using foundation::Localization;

namespace {

std::string RarityKey(foundation::VisualRarity rarity) {
  switch (rarity) {
    case foundation::VisualRarity::Rare: return "rarity.rare";
    case foundation::VisualRarity::Legendary: return "rarity.legendary";
    case foundation::VisualRarity::Special: return "rarity.special";
    // Common shares the fallback below, so an unlisted value also yields the common key.
    case foundation::VisualRarity::Common: break;
  }
  return "rarity.common";
}

}  // namespace

ui::UISpriteType CardPackSpriteOf(CardPackType type) {
  switch (type) {
    case CardPackType::Basic: return ui::UISpriteType::BasicPack;
    case CardPackType::Explore: return ui::UISpriteType::ExplorePack;
    case CardPackType::Wild: return ui::UISpriteType::WildPack;
    case CardPackType::Challenge: return ui::UISpriteType::ChallengePack;
    // Free leaves the switch, which makes the free pack's picture the fallback for any unlisted
    // type as well.
    case CardPackType::Free: break;
  }
  return ui::UISpriteType::FreePack;
}

// ---- bottom area ----

void CardPackContentsPopupBottomAreaView::UpdateView(economy::GameState* gameState, economy::GameStats* gameStats,
                                                     const cards::CardPack& cardPack) {
  const std::shared_ptr<app::FERNStoreProduct>& product = cardPack.StoreProduct();
  if (product) {
    SetText(_storePriceText, Localization::Literal(product->FormattedPrice));
    if (gameStats) gameStats->IAP().IAPViewed(product->ProductId);
  }
  // Without a product the price text keeps its previous content, which is not seen because the
  // whole store button object is hidden here.
  SetActive(_storeButtonObject, product != nullptr);
  const app::Currency& cost = cardPack.Properties().Cost();
  if (_tokenCostView) _tokenCostView->Initialize(cost);
  // Affordability is read once per call, and a missing game state leaves the button disabled.
  if (_tokenButton) _tokenButton->SetInteractable(gameState != nullptr && gameState->CanAfford(cost));
}

// ---- reward item ----

void CardPackContentsPopupRewardItemView::UpdateView(const app::RewardItemProperties& item) {
  // Only the address is kept, so the reward must outlive any use of Shown().
  _shown = &item;
  using foundation::VisualRarity;
  VisualRarity rarity = VisualRarity::Common;
  // A pointer to member lets each branch choose which sprite of the rarity settings to use before
  // those settings have been looked up. It stays null for currencies, which bring their own icon.
  ui::SpritePtr RaritySettings::*preview = nullptr;
  bool applySettings = true;
  bool rarityShown = true;
  foundation::LocalizedString name;
  ui::SpritePtr currencyIcon;

  if (const auto* building = dynamic_cast<const app::RewardBuildingItemProperties*>(&item)) {
    rarity = static_cast<VisualRarity>(building->BuildingRarity());
    switch (building->BuildingType()) {
      case foundation::BuildingType::Habitat: preview = &RaritySettings::HabitatPreview; break;
      case foundation::BuildingType::Commercial: preview = &RaritySettings::FacilityPreview; break;
      case foundation::BuildingType::AllDecorations: preview = &RaritySettings::DecorationPreview; break;
      default:
        host::EngineLog::Error("Preview sprite doesn't exist for BuildingType=" +
                               foundation::EnumExtensions::EnumName(building->BuildingType()));
        // With no preview to choose, the whole rarity block below is skipped, but the name and
        // chance are still filled in.
        applySettings = false;
        break;
    }
    // The flag is true for every minimum amount except 1, so a reward with a minimum of 3 passes
    // true.
    name = foundation::EnumExtensions::ToLocalizedString(building->BuildingType(), building->MinAmount() != 1);
  } else if (const auto* card = dynamic_cast<const app::RewardCardItemProperties*>(&item)) {
    rarity = static_cast<VisualRarity>(card->AnimalRarity());
    preview = &RaritySettings::CardPreview;
    name = foundation::EnumExtensions::ToLocalization(foundation::CurrencyType::Card, true);
  } else if (dynamic_cast<const app::RewardCurrencyItemProperties*>(&item) != nullptr) {
    const foundation::CurrencyType type = foundation::EnumExtensions::ToCurrencyType(item.Key());
    name = foundation::EnumExtensions::ToLocalization(type, true);
    // Currencies still go through the rarity block as Common, which gives them the common frame;
    // only the rarity label is hidden at the end.
    rarityShown = false;
    // Asking first leaves currencyIcon null for a type without a sprite, and the icon image is
    // then not touched.
    if (ui::CurrencySpriteAssetCollection::ContainsAsset(type))
      currencyIcon = ui::CurrencySpriteAssetCollection::GetCurrencySprite(type, ui::CurrencySpriteSize::Large);
  } else {
    host::EngineLog::Error("No visual implementation for " + foundation::GetFriendlyName(typeid(item)));
    // Nothing has been written to the texts or images at this point, so an unknown reward type
    // leaves the view as it was built.
    return;
  }

  if (applySettings) {
    // Set before the settings lookup so that a label exists even when there are no settings; a
    // non-empty StringReference replaces it below.
    SetText(_rarityText, Localization::Key(RarityKey(rarity)));
    // The stand-in art has no rarity settings: the rarity's label is shown, unstyled.
    if (RaritySettingsAssetCollection::ContainsAsset(rarity)) {
      const RaritySettingsPtr settings = RaritySettingsAssetCollection::GetAsset(rarity);
      if (settings) {
        std::array<ui::VRNText*, 2> texts = {_nameText.get(), _rarityText.get()};
        settings->ApplySettings(_frameImage.get(), _borderImage.get(),
                                _borderImage ? &host::RectTransform::Ensure(_borderImage->gameObject()) : nullptr,
                                _previewContainerGradient.get(), texts);
        if (!settings->StringReference.empty()) SetText(_rarityText, Localization::Key(settings->StringReference));
        // Applies the member chosen above to the settings found: a card reward reads CardPreview
        // from the settings of its own rarity.
        if (preview != nullptr && _iconImage) _iconImage->SetSprite((*settings).*preview);
      }
    }
    SetActive(_raysObject, rarity == VisualRarity::Legendary);
  }
  if (currencyIcon && _iconImage) _iconImage->SetSprite(currencyIcon);
  SetText(_nameText, name);
  SetActive(_rarityText, rarityShown);

  // The chance is a float, so it is compared with a tolerance. A reward at 1.0 hides the chance
  // object, while one at 0.25 shows it with its percentage.
  const bool certain = app::RewardItemProperties::ApproximatelyEqual(item.ActualChance(), 1.0f);
  SetActive(_chanceObject, !certain);
  if (!certain)
    SetText(_chanceText, Localization::Format(Localization::Key("percent_chance"),
                                              {Localization::Percentage(item.ActualChance(), 0)}));
}

// Adds a complete item under the parent and returns its view with every authored reference set,
// but with no reward yet; UpdateView must follow. The icon is a child of the preview element,
// while the border and rays are children of the item itself.
CardPackContentsPopupRewardItemView& CardPackContentsPopupRewardItemView::Build(host::GameObject& parent) {
  host::GameObject& object = parts::Element("RewardItem", parent, {170, 320});
  auto& view = object.Add<CardPackContentsPopupRewardItemView>();
  view._frameImage = &object.Add<host::Image>();
  view._previewContainerGradient = &parts::Element("Preview", object, {200, 200}, {0, 50}).Add<ui::FrameGradient>();
  view._iconImage = &parts::Picture("Icon", view._previewContainerGradient->gameObject(), {180, 180});
  view._borderImage = &parts::Picture("Border", object, {220, 320});
  view._raysObject = &parts::Picture("Rays", object, {300, 300}, {0, 50}).gameObject();
  view._nameText = &parts::Label("Name", object, {210, 50}, {0, -80});
  view._rarityText = &parts::Label("Rarity", object, {210, 40}, {0, -120});
  host::GameObject& chance = parts::Element("Chance", object, {200, 40}, {0, 140});
  view._chanceObject = &chance;
  view._chanceText = &parts::Label("Text", chance, {200, 40});
  return view;
}

// ---- reward group ----

void CardPackContentsPopupRewardGroupView::UpdateView(const std::string& titleKey, const CardPackContentItems& items) {
  SetText(_titleText, Localization::Key(titleKey));
  host::GameObject& container = _itemContainer ? *_itemContainer : gameObject();
  // Views are appended and earlier ones are not removed, so this is meant to run once on a freshly
  // built group. A second call would add its items after the first ones.
  for (const app::RewardItemProperties* item : items) {
    CardPackContentsPopupRewardItemView& view = CardPackContentsPopupRewardItemView::Build(container);
    view.UpdateView(*item);
    _items.emplace_back(&view);
  }
}

CardPackContentsPopupRewardGroupView& CardPackContentsPopupRewardGroupView::Build(host::GameObject& parent,
                                                                                 host::Vector2 position) {
  host::GameObject& object = parts::Element("RewardGroup", parent, {900, 420}, position);
  auto& view = object.Add<CardPackContentsPopupRewardGroupView>();
  view._titleText = &parts::Label("Title", object, {900, 60}, {0, 180});
  host::GameObject& container = parts::Element("Items", object, {900, 330}, {0, -30});
  auto& grid = container.Add<ui::layout::HorizontalLayoutGroup>();
  grid.SetSpacing(10);
  // The layout group only positions its children, so each item keeps the 170 by 320 size it was
  // built with. Five items with spacing 10 take 5 * 170 + 4 * 10 = 890 of the container's 900
  // units.
  grid.SetChildControlWidth(false);
  grid.SetChildControlHeight(false);
  grid.SetChildAlignment(host::TextAnchor::MiddleCenter);
  view._itemContainer = &container;
  return view;
}

// ---- popup ----

void CardPackContentsPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _model = &model;
  if (const app::Properties* properties = model.Properties())
    _applicableBuildings = properties->BuildingPropertiesList().GetBuildings(foundation::BuildingAvailability::CardPack,
                                                                              foundation::BuildingType::AllBuildings);
  // The model and the building list above are refreshed on every call, but the clicks are
  // connected only once. A second subscription would run OnTokensClicked twice for one press and
  // so ask for two packs.
  if (_initialized) return;
  _initialized = true;
  if (_storeButton)
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_storeButton, _storeButton->onClick, [this] { OnIAPClicked(); }));
  if (_bottomArea && _bottomArea->_tokenButton) {
    ui::buttons::VRNButton& tokens = *_bottomArea->_tokenButton;
    _clicks.push_back(host::EventSubscription<>::WhileAlive(tokens, tokens.onClick, [this] { OnTokensClicked(); }));
  }
}

void CardPackContentsPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  // Taken before the checks that can end the opening early; OnPopupClosed gives it back.
  _frameRate.Hold();
  if (_scrollView) _scrollView->SetVerticalNormalizedPosition(0);
  const auto request = GetRequest<app::CardPackContentsPopupRequest>();
  // A plain pointer that the popup does not own: the pack has to stay alive until OnPopupClosed
  // clears it.
  _cardPack = request ? &request->CardPack() : nullptr;
  const app::Properties* properties = _model ? _model->Properties() : nullptr;
  economy::GameState* gameState = _model ? _model->GameState() : nullptr;
  economy::GameStats* gameStats = _model ? _model->GameStats() : nullptr;
  if (_cardPack == nullptr || properties == nullptr) {
    host::EngineLog::Error("[CardPackContentsPopup] Opened without a pack or without the game's balance; it closes");
    ClosePopup(true);
    return;
  }
  SetText(_titleText, _cardPack->Name());
  if (_cardPackImage) _cardPackImage->SetSprite(ui::UISpriteAssetCollection::GetAsset(CardPackSpriteOf(_cardPack->Type())));
  if (_bottomArea) _bottomArea->UpdateView(gameState, gameStats, *_cardPack);

  // Held as a shared pointer, so the product stays alive for OnIAPClicked while the popup is open.
  // It is null for a pack sold only for tokens, and the store click then does nothing.
  _storeProduct = _cardPack->StoreProduct();
  if (_storeProduct && gameStats) gameStats->IAP().IAPViewed(_storeProduct->ProductId);

  const app::CardPackManagerProperties& packs = _cardPack->ManagerProperties();
  const CardPackContentsSortings sortings{packs.CurrencySorting(), packs.BuildingSorting(),
                                          packs.ScrollableRewardsSorting(), packs.MaxHigherBuildingLevel()};
  // Holds addresses, not copies: the building list is the member filled by Initialize, and
  // gameStats may be null.
  const CardPackContentsWorld world{&_applicableBuildings, &properties->AllAnimalProperties(),
                                    &properties->AllCardProperties(), gameStats};
  // Without a game state the contents are worked out as for a level 1 player.
  const int32_t level = gameState ? gameState->Level() : 1;
  // Read from the inside out: collect every reward of the pack, order the list for this player,
  // then split it into guaranteed and rare. The loop below takes addresses inside groups, so the
  // result needs a name that lives until the loop ends.
  const CardPackContentGroups groups =
      SplitCardPackContents(OrderCardPackContents(AllCardPackContentItems(_cardPack->Properties()), sortings, level, world));
  host::GameObject& column = _rightColumn ? *_rightColumn : gameObject();
  for (const auto& [key, items] : {std::pair{GuaranteedRewardsKey, &groups.guaranteed}, std::pair{RareRewardsKey, &groups.rare}}) {
    // Skipping before the position is computed closes the gap: if there are no guaranteed rewards,
    // the rare group takes the first place.
    if (items->empty()) continue;
    // The groups stand one under the other, from the column's top.
    const float y = 230.0f - 440.0f * static_cast<float>(_groups.size());
    CardPackContentsPopupRewardGroupView& group = CardPackContentsPopupRewardGroupView::Build(column, {0, y});
    group.UpdateView(key, *items);
    _groups.emplace_back(&group);
  }
}

void CardPackContentsPopup::OnIAPClicked() {
  if (_cardPack == nullptr || !_storeProduct) return;
  // A second press while the store works would start a second purchase.
  if (_purchaseInFlight) return;
  ui::PurchaseHandler* purchases = _model ? _model->PurchaseHandler() : nullptr;
  if (purchases == nullptr) {
    host::EngineLog::Error("[CardPackContentsPopup] No store purchase handler; the pack cannot be bought");
    return;
  }
  // Set before the call, because a handler that ran a callback at once would otherwise have its
  // reset overwritten, and the button would stay blocked.
  _purchaseInFlight = true;
  // The callbacks may run after the popup is destroyed. They hold only a weak reference to the
  // lifetime token and test it before touching this.
  std::weak_ptr<const void> alive = _lifetime.Get();
  const auto done = [this, alive] {
    if (!alive.expired()) _purchaseInFlight = false;
  };
  // Both callbacks are the same function, so whichever one runs makes the button usable again.
  // Closing the popup does not reset the flag, so a purchase still running also blocks the store
  // button after reopening.
  purchases->InitiatePurchase(_storeProduct, std::function<void()>(done), std::function<void()>(done));
}

void CardPackContentsPopup::OnTokensClicked() {
  cards::CardPackManager* manager = _model ? _model->CardPackManager() : nullptr;
  if (_cardPack == nullptr || manager == nullptr) return;
  // The manager does the buying; this method neither checks the balance nor changes the popup.
  manager->BuyCardPackWithTokens(*_cardPack);
}

void CardPackContentsPopup::DestroyGroups() {
  // A group may already be gone, hence the test on each reference. Destroying a group's object
  // takes its item views with it, since they were built beneath it.
  for (const auto& group : _groups)
    if (group) host::Destroy(group->gameObject());
  _groups.clear();
}

void CardPackContentsPopup::OnPopupClosed() {
  _frameRate.Release();
  // The item views hold pointers to the pack's rewards, so they are removed before the pack is
  // forgotten.
  DestroyGroups();
  _cardPack = nullptr;
  _storeProduct = nullptr;
  Popup::OnPopupClosed();
}

void CardPackContentsPopup::OnDestroy() {
  // Also covers a popup destroyed while still open, where OnPopupClosed may not have released the
  // hold.
  _frameRate.Release();
  _clicks.clear();
  Popup::OnDestroy();
}

// ---- template ----

CardPackContentsPopup& CardPackContentsPopup::Build() {
  // Builds the same tree that the authored references describe: title and picture at the top, the
  // scrolling column for the reward groups in the middle, and the two buy buttons at the bottom.
  // No pack data is needed here, since OnPopupOpen fills everything in.
  popups::PopupFrame frame = popups::BuildPopupFrame("CardPackContentsPopup", {1000, 1700});
  auto& popup = frame.root.Add<CardPackContentsPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._titleText = &parts::Label("Title", panel, {900, 100}, {0, 770});
  popup._cardPackImage = &parts::Picture("CardPackImage", panel, {300, 380}, {0, 520});

  host::GameObject& scrollObject = parts::Element("Scroll", panel, {940, 900}, {0, -20});
  auto& scroll = scrollObject.Add<host::ScrollView>();
  scroll.horizontal = false;
  host::GameObject& column = parts::Element("RightColumn", scrollObject, {940, 900});
  // The column is both the scroll content and the parent of the reward groups, so groups added on
  // opening scroll with it.
  scroll.content = &host::RectTransform::Ensure(column);
  popup._scrollView = &scroll;
  popup._rightColumn = &column;

  host::GameObject& bottom = parts::Element("BottomArea", panel, {940, 240}, {0, -700});
  auto& area = bottom.Add<CardPackContentsPopupBottomAreaView>();
  // Each parts::Button call writes its text label here, so the store label must be saved before
  // the token button replaces it.
  ui::VRNText* label = nullptr;
  ui::buttons::VRNButton& store = parts::Button("StoreButton", bottom, label, {400, 140}, {-230, 0});
  area._storeButtonObject = &store.gameObject();
  area._storePriceText = label;
  popup._storeButton = &store;
  ui::buttons::VRNButton& tokens = parts::Button("TokenButton", bottom, label, {400, 140}, {230, 0});
  // The token button shows an icon and an amount through the currency view built next, so its
  // plain label is hidden.
  label->gameObject().SetActive(false);
  auto& cost = parts::Element("Cost", tokens.gameObject(), {360, 100}).Add<ui::CurrencyView>();
  cost._icon = &parts::Picture("Icon", cost.gameObject(), {80, 80}, {-100, 0});
  cost._amountText = &parts::Label("Amount", cost.gameObject(), {220, 70}, {40, 0});
  area._tokenButton = &tokens;
  area._tokenCostView = &cost;
  popup._bottomArea = &area;
  return popup;
}

popups::PopupTemplate CardPackContentsPopup::Template() {
  // Passes the function itself, so no popup is built by this call.
  return popups::PopupTemplate::Of<CardPackContentsPopup>(&CardPackContentsPopup::Build);
}

}  // namespace fernwake::views
