/*
 * Builds the object trees of the card-pack reward views and fills them with the reward they are to
 * show. A fill helper adds the component, creates its child pictures and labels and wires them
 * into the view's fields; Template wraps such a helper for the pools, and Build, where a view has
 * one, puts the same tree under a given parent. Initialize then remembers what is shown and passes
 * it to the nested preview, currency view and labels. Card views also need the card and animal
 * records, from which they draw the preview and look up the name. Since pooled views are reused,
 * Initialize has to undo what an earlier reward switched on or off.
 */
#include "views/cards/card_pack_reward_views.h"

#include <algorithm>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "popups/base_info_popup.h"
#include "ui/collections/ui_sprite_collection.h"
#include "ui/gradients/ui_gradient.h"
#include "views/cards/card_template_parts.h"
#include "views/economy/template_parts.h"
#include "views/habitats/rarity_settings_asset_collection.h"
#include "ui/widgets/optional_refs.h"

namespace fernwake::views {

using ui::SetActive;
using ui::SetText;

using foundation::Localization;
using foundation::VisualRarity;

namespace {

// The amount goes in as the single argument of the localized format, so the wording around the
// number comes from the localization and not from here.
foundation::LocalizedString Times(int64_t amount) {
  return Localization::Format(Localization::Key(CardPackPopupCardRewardView::AmountFormatKey),
                              {Localization::Integer(amount)});
}

// Icon and label scale with the given size. At 220 by 240 the icon is 176 by 168 at a y offset of
// 24, and the amount label is 220 wide at a y offset of -96.
ui::CurrencyView& LargeCurrencyView(host::GameObject& parent, host::Vector2 size) {
  host::GameObject& object = parts::Element("Currency", parent, size);
  auto& view = object.Add<ui::CurrencyView>();
  view._icon = &parts::Picture("Icon", object, {size.x * 0.8f, size.y * 0.7f}, {0, size.y * 0.1f});
  view._amountText = &parts::Label("Amount", object, {size.x, 50}, {0, -size.y * 0.4f});
  view._size = ui::CurrencySpriteSize::Large;
  return view;
}

// The preview keeps a list of frames and gets exactly one here. The portrait takes both its sides
// from the width, so it stays square: a card of 200 by 240 gets a portrait of 180 by 180.
popups::AnimalCardPreviewView& CardPreview(host::GameObject& parent, host::Vector2 size) {
  host::GameObject& card = parts::Element("Card", parent, size);
  auto& preview = card.Add<popups::AnimalCardPreviewView>();
  host::GameObject& frameObject = parts::Element("Frame", card, size);
  auto& frame = frameObject.Add<popups::CardFrameView>();
  frame._background = &frameObject.Add<host::Image>();
  frame._portraitFrameGradient = &frameObject.Add<ui::FrameGradient>();
  frame._sprite = &parts::Picture("Portrait", frameObject, {size.x * 0.9f, size.x * 0.9f});
  frame._frameSprite = &parts::Picture("FrameSprite", frameObject, size);
  preview._animalCardFrames.emplace_back(&frame);
  return preview;
}

}  // namespace

// A linear search by currency name in which the first match wins. The result points into the
// records' own vector, so it holds only while that vector lives and is not changed. Null means
// there is no card list or no card of that name, and callers have to handle it.
const app::CardProperties* CardPackCardRecords::Card(const app::Currency& currency) const {
  if (cards == nullptr) return nullptr;
  const auto it = std::find_if(cards->begin(), cards->end(),
                               [&](const app::CardProperties& c) { return c.CurrencyName() == currency.Name(); });
  return it == cards->end() ? nullptr : &*it;
}

// ---- card ----

void CardPackPopupCardRewardView::Initialize(const app::Currency& card, const CardPackCardRecords& records,
                                             bool bonus) {
  _shown = card;
  // Both lists are dereferenced below, so the preview is filled only when both are there. The
  // amount, name and bonus mark are set in either case.
  if (_cardPreview && records.cards && records.animals) {
    _cardPreview->gameObject().SetActive(true);
    _cardPreview->Initialize(*records.cards, *records.animals, card, popups::CardFrameSize::Large,
                             ui::MaterialType::UIClip, popups::CardFrameView::LockedState::None);
  }
  SetText(_rewardText, Times(card.Value()));
  const app::CardProperties* record = records.Card(card);
  // A currency without a record has no key to look up, so its name is shown as empty text.
  SetText(_nameText, record ? Localization::Key(record->StringReference()) : Localization::EmptyLocalizedString());
  SetActive(_bonusMark, bonus);
}

namespace {

// Unlike the elements made by the parts helpers, this root gets no parent. It therefore needs its
// rect transform ensured before the size can be set.
host::GameObject& TemplateRoot(const std::string& name, host::Vector2 size) {
  host::GameObject& root = host::GameObject::Create(name);
  host::RectTransform::Ensure(root).SetSizeDelta(size);
  return root;
}

// Shared by Build and Template, so a view placed directly and one made from the template have the
// same tree and the same wired fields.
CardPackPopupCardRewardView& FillCardReward(host::GameObject& object) {
  auto& view = object.Add<CardPackPopupCardRewardView>();
  view._cardPreview = &CardPreview(object, {200, 240});
  view._rewardText = &parts::Label("Amount", object, {200, 50}, {0, -130});
  view._nameText = &parts::Label("Name", object, {220, 50}, {0, -170});
  view._bonusMark = &parts::Picture("BonusMark", object, {60, 60}, {90, 140}).gameObject();
  return view;
}

}  // namespace

CardPackPopupCardRewardView& CardPackPopupCardRewardView::Build(host::GameObject& parent) {
  return FillCardReward(parts::Element("CardReward", parent, {220, 320}));
}

const host::Template<CardPackPopupCardRewardView>& CardPackPopupCardRewardView::Template() {
  // A function-local static: the template is set up on the first call, and the returned reference
  // stays valid for later callers such as the pool constructors.
  static const host::Template<CardPackPopupCardRewardView> source(
      "CardPackPopupCardRewardView",
      []() -> CardPackPopupCardRewardView& { return FillCardReward(TemplateRoot("CardReward", {220, 320})); });
  return source;
}

// ---- currency ----

void CardPackPopupDynamicCurrencyRewardView::Initialize(const app::Currency& currency, bool bonus) {
  _shown = currency;
  if (_currencyView) _currencyView->Initialize(currency);
  SetActive(_bonusMark, bonus);
}

namespace {
// The amount label belongs to the nested currency view, so the inherited reward text is not wired
// here.
CardPackPopupDynamicCurrencyRewardView& FillDynamicCurrencyReward(host::GameObject& object) {
  auto& view = object.Add<CardPackPopupDynamicCurrencyRewardView>();
  view._currencyView = &LargeCurrencyView(object, {220, 240});
  view._bonusMark = &parts::Picture("BonusMark", object, {60, 60}, {90, 110}).gameObject();
  return view;
}
}  // namespace

CardPackPopupDynamicCurrencyRewardView& CardPackPopupDynamicCurrencyRewardView::Build(host::GameObject& parent) {
  return FillDynamicCurrencyReward(parts::Element("CurrencyReward", parent, {220, 260}));
}

const host::Template<CardPackPopupDynamicCurrencyRewardView>& CardPackPopupDynamicCurrencyRewardView::Template() {
  static const host::Template<CardPackPopupDynamicCurrencyRewardView> source(
      "CardPackPopupDynamicCurrencyRewardView", []() -> CardPackPopupDynamicCurrencyRewardView& {
        return FillDynamicCurrencyReward(TemplateRoot("CurrencyReward", {220, 260}));
      });
  return source;
}

// ---- bonus content ----

void CardPackPopupBonusRewardContentView::Initialize(const app::Currency& currency) {
  _shown = currency;
  if (_currencyView) _currencyView->Initialize(currency);
}

const host::Template<CardPackPopupBonusRewardContentView>& CardPackPopupBonusRewardContentView::Template() {
  static const host::Template<CardPackPopupBonusRewardContentView> source(
      "CardPackPopupBonusRewardContentView", []() -> CardPackPopupBonusRewardContentView& {
        host::GameObject& object = TemplateRoot("BonusRewardContent", {220, 260});
        auto& view = object.Add<CardPackPopupBonusRewardContentView>();
        view._currencyView = &LargeCurrencyView(object, {220, 240});
        // The same label under two names: the currency view's amount text also serves as the
        // inherited reward text, so a write through either one changes what both show.
        view._rewardText = view._currencyView->_amountText;
        return view;
      });
  return source;
}

// ---- scrollable ----

void CardPackPopupScrollableRewardView::Initialize(const CardPackOverviewEntry& entry,
                                                   const CardPackCardRecords& records) {
  // Kept for Deinitialize, which reads the kind from it. The copy holds the building by pointer,
  // so the building record must outlive the time the view is shown.
  _shown = entry;
  // The kind has three values and each of these lines tests one, so a single preview is left
  // active. A reused view that last showed a building hides it here when it now gets a card.
  SetActive(_buildingPreview, entry.kind == CardPackOverviewEntry::Kind::Building);
  SetActive(_cardPreview, entry.kind == CardPackOverviewEntry::Kind::Card);
  SetActive(_currencyView, entry.kind == CardPackOverviewEntry::Kind::Currency);
  switch (entry.kind) {
    case CardPackOverviewEntry::Kind::Building: {
      // Only the image is optional. An entry of this kind must carry a building, since its rarity
      // and name are read below even without an image.
      if (_buildingImage) {
        _buildingImage->Initialize(*entry.building, ui::MaterialType::UIClip,
                                   ui::BuildingImageFilterFallback::FullyLocked, 0);
      }
      // Buildings, animals and plain currencies take their rarity from different enums. Passing
      // the enum's name lets one settings lookup serve all three.
      Style(foundation::EnumExtensions::EnumName(entry.building->BuildingRarity()));
      // A building has no amount to show. The other two cases switch the label on again, because a
      // reused view may come here with it hidden.
      if (_rewardText) _rewardText->gameObject().SetActive(false);
      SetText(_nameText, entry.building->LocalizedName());
      break;
    }
    case CardPackOverviewEntry::Kind::Card: {
      if (_cardPreview && records.cards && records.animals) {
        _cardPreview->Initialize(*records.cards, *records.animals, entry.currency, popups::CardFrameSize::Large,
                                 ui::MaterialType::UIClip, popups::CardFrameView::LockedState::None);
      }
      Style(foundation::EnumExtensions::EnumName(entry.cardRarity));
      if (_rewardText) _rewardText->gameObject().SetActive(true);
      SetText(_rewardText, Times(entry.currency.Value()));
      const app::CardProperties* record = records.Card(entry.currency);
      SetText(_nameText, record ? Localization::Key(record->StringReference()) : Localization::EmptyLocalizedString());
      break;
    }
    case CardPackOverviewEntry::Kind::Currency: {
      if (_currencyView) _currencyView->Initialize(entry.currency);
      // A plain currency carries no rarity of its own, so it takes the Common style.
      Style(foundation::EnumExtensions::EnumName(VisualRarity::Common));
      if (_rewardText) _rewardText->gameObject().SetActive(true);
      SetText(_rewardText, Times(entry.currency.Value()));
      // The flag is false for an amount of exactly 1 and true for others: 5 passes true, and so
      // does 0.
      SetText(_nameText,
              foundation::EnumExtensions::ToLocalization(entry.currency.ToCurrencyType(), entry.currency.Value() != 1));
      break;
    }
  }
}

// Looks the settings up by name, applies them through the callback and stores the rarity of the
// settings that came back. The requested name is kept separately, so the two can be compared when
// they differ.
void CardPackPopupScrollableRewardView::Style(const std::string& rarityName) {
  _rarityName = rarityName;
  _rarity = RaritySettingsAssetCollection::ApplySettings<CardPackPopupScrollableRewardView>(
                rarityName,
                [this](const RaritySettings& settings) {
                  ui::VRNText* texts[] = {_rewardText.get(), _nameText.get()};
                  // The border's transform is taken only when there is a border; the other parts
                  // are handed over as plain pointers that may be null.
                  settings.ApplySettings(_frameImage.get(), _borderImage.get(),
                                         _borderImage ? &_borderImage->rectTransform() : nullptr, _frameGradient.get(),
                                         texts);
                })
                .rarity;
}

// Only a building entry initialized the image, so only then is it let go. The kind must be read
// before the reset: the reset entry is of kind Currency, so a second call leaves the image alone.
void CardPackPopupScrollableRewardView::Deinitialize() {
  if (_buildingImage && _shown.kind == CardPackOverviewEntry::Kind::Building) _buildingImage->Deinitialize();
  _shown = {};
}

namespace {
// The three previews share the middle of the frame, which works because Initialize shows one at a
// time. The building image sits inside its own preview object, so switching that object hides the
// image with it.
CardPackPopupScrollableRewardView& BuildScrollableReward(host::GameObject& object) {
  auto& view = object.Add<CardPackPopupScrollableRewardView>();
  host::Image& frame = parts::Picture("Frame", object, {240, 340});
  view._frameImage = &frame;
  view._frameGradient = &frame.gameObject().Add<ui::FrameGradient>();
  // Stretched over the frame; the rarity's border position insets it.
  host::Image& border = parts::Picture("Border", object, {0, 0});
  host::RectTransform& borderTransform = border.rectTransform();
  borderTransform.SetAnchorMin({0, 0});
  borderTransform.SetAnchorMax({1, 1});
  borderTransform.SetSizeDelta({0, 0});
  view._borderImage = &border;
  view._buildingPreview = &parts::Element("Building", object, {200, 200}, {0, 40});
  view._buildingImage = &parts::CardBuildingImage(*view._buildingPreview, {200, 200}, 160);
  view._cardPreview = &CardPreview(object, {200, 240});
  view._currencyView = &LargeCurrencyView(object, {200, 220});
  view._rewardText = &parts::Label("Amount", object, {220, 50}, {0, -110});
  view._nameText = &parts::Label("Name", object, {240, 50}, {0, -150});
  return view;
}
}  // namespace

const host::Template<CardPackPopupScrollableRewardView>& CardPackPopupScrollableRewardView::Template() {
  static const host::Template<CardPackPopupScrollableRewardView> source(
      "CardPackPopupScrollableRewardView", []() -> CardPackPopupScrollableRewardView& {
        return BuildScrollableReward(TemplateRoot("ScrollableReward", {240, 340}));
      });
  return source;
}

// ---- columns ----

std::vector<foundation::CurrencyType> CardPackPopupCurrencyContainerView::StaticTypes() const {
  // One type per slot, in slot order. An empty slot yields Unknown instead of being skipped, so
  // that index i here still means view i when ShowStatic receives its currencies.
  std::vector<foundation::CurrencyType> types;
  for (const auto& view : _currencyViews)
    types.push_back(view ? view->_currencyType : foundation::CurrencyType::Unknown);
  return types;
}

// Pairs currencies with views by index. With three views and a list holding a currency and then
// none, the first view shows, the second and third hide, and the container stays visible.
void CardPackPopupCurrencyContainerView::ShowStatic(const std::vector<std::optional<app::Currency>>& currencies) {
  bool any = false;
  for (size_t i = 0; i < _currencyViews.size(); ++i) {
    CardPackPopupStaticCurrencyRewardView* view = _currencyViews[i].get();
    // An empty slot still uses up its index, which keeps the later views matched to their own
    // currencies.
    if (view == nullptr) continue;
    const bool shown = i < currencies.size() && currencies[i].has_value();
    view->gameObject().SetActive(shown);
    if (shown && view->_currencyView) view->_currencyView->Initialize(*currencies[i]);
    any = any || shown;
  }
  // With an empty list, or one holding no currency, nothing was shown and the whole container
  // hides.
  gameObject().SetActive(any);
}

// Fills the views from the front: two currencies on three views hide the third. Currencies beyond
// the number of views are not shown.
void CardPackPopupCurrencyContainerView::ShowDynamic(const std::vector<app::Currency>& currencies) {
  bool any = false;
  for (size_t i = 0; i < _dynamicCurrencyViews.size(); ++i) {
    ui::CurrencyView* view = _dynamicCurrencyViews[i].get();
    if (view == nullptr) continue;
    const bool shown = i < currencies.size();
    view->gameObject().SetActive(shown);
    if (shown) view->Initialize(currencies[i]);
    any = any || shown;
  }
  gameObject().SetActive(any);
}

// ---- highlighted building ----

void CardPackPopupHighlightedBuildingRewardView::Initialize(const app::TARNBuildingProperties& building) {
  // Only the address is kept, so the record must outlive the view's use of it.
  _shown = &building;
  if (_buildingImage) {
    _buildingImage->Initialize(building, ui::MaterialType::UIClip, ui::BuildingImageFilterFallback::FullyLocked, 0);
  }
  SetText(_nameText, building.LocalizedName());
  const auto& gradients = popups::BaseInfoPopup::BuildingRarityFrameGradients();
  // A rarity without an entry in the table leaves the gradient as it is.
  if (const auto it = gradients.find(building.BuildingRarity()); _frameGradient && it != gradients.end())
    _frameGradient->ApplyStyle(it->second);
  if (_border) _border->SetSprite(ui::UISpriteAssetCollection::GetHabitatFrameBorder(building.BuildingRarity()));
  SetActive(_rays, building.BuildingRarity() == foundation::BuildingRarity::Legendary);
}

// ---- bonus ----

void CardPackPopupBonusCurrencyRewardView::Show(const app::Currency& currency) {
  // A card needs its record to be shown as a card; without one it falls back to the currency view.
  // The records come from Initialize, which has to run first: with the default empty records the
  // lookup gives null and even a card is shown as a plain currency.
  const bool card = currency.ToCurrencyType() == foundation::CurrencyType::Card && _records.Card(currency) != nullptr;
  SetActive(_cardView, card);
  SetActive(_currencyView, !card);
  // Both nested views are told that this is no bonus, so their bonus marks stay off inside this
  // view.
  if (card && _cardView) _cardView->Initialize(currency, _records, false);
  if (!card && _currencyView) _currencyView->Initialize(currency, false);
}

}  // namespace fernwake::views
