/*
 * Fills one reward frame of the gold pass showcase from a frame record, in a large, medium or
 * small variant. The base Initialize clears what the last reward left, picks the content by the
 * record's type and then applies the visual style. The variants override the building and card
 * hooks called on that path to word their titles in their own way. Frames are pooled, so an
 * Initialize must not depend on what the frame showed before. The templates at the end build all
 * three variants through BuildFrame.
 */
#include "views/milestones/gold_pass_reward_frame_views.h"

#include <algorithm>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "views/buildings/building_image.h"

namespace fernwake::views {

using foundation::Localization;
namespace parts = popups::parts;
using milestones::GoldPassFrameViewSize;
using milestones::GoldPassRewardFrameViewVisualStyle;

namespace {

// Works on the object that carries the component; the overload below takes a plain object. A part
// the template left out is skipped.
template <class T>
void Hide(const host::Ref<T>& view) {
  if (view) view->gameObject().SetActive(false);
}
void Hide(const host::Ref<host::GameObject>& object) {
  if (object) object->SetActive(false);
}

}  // namespace

GoldPassEventArt GoldPassArtFor(milestones::MilestonesEventType type) {
  // One stand-in look for every variant; the variant's colours come with its own art.
  (void)type;
  GoldPassEventArt art;
  // The small frame's sprite and text style are used by small frames in the Default style; the
  // gradients and the background sprite go to GoldPassPopup.
  art.smallFrameSprite = "GoldPassSmallFrame";
  art.smallFrameTextStyle = foundation::TextStyleType::GoldGr;
  art.headerGradient.topColor = {0.95f, 0.75f, 0.2f, 1};
  art.headerGradient.bottomColor = {0.8f, 0.5f, 0.1f, 1};
  art.backgroundGradient.topColor = {0.3f, 0.2f, 0.45f, 1};
  art.backgroundGradient.bottomColor = {0.15f, 0.1f, 0.3f, 1};
  art.backgroundSprite = "GoldPassBackground";
  return art;
}

// ---- base frame ----

void GoldPassRewardFrameView::SetTitle(foundation::LocalizedString text) {
  // Initialize hides the labels, and setting a text shows the label again, so a reward that sets
  // no title leaves none on screen.
  if (!_titleText) return;
  _titleText->SetLocalizedString(std::move(text));
  _titleText->gameObject().SetActive(true);
}

void GoldPassRewardFrameView::SetSubtitle(foundation::LocalizedString text) {
  // BuildFrame makes a subtitle for the large frame alone; on the other sizes this call does
  // nothing.
  if (!_subtitleText) return;
  _subtitleText->SetLocalizedString(std::move(text));
  _subtitleText->gameObject().SetActive(true);
}

// The order matters: release the old content, hide every part, show the parts of this reward, then
// apply the style. A record whose building can't be found is logged and leaves a frame with its
// style but no content.
void GoldPassRewardFrameView::Initialize(const milestones::GoldPassFrameProperties& frame,
                                         const economy::RequestableAsset* eventAsset,
                                         milestones::MilestonesEventType type, const app::Properties& properties) {
  DeInitialize();
  // All content parts go dark first and each branch below turns on just its own, so a pooled frame
  // can't show two rewards at once.
  Hide(_buildingImage);
  Hide(_currencyView);
  Hide(_cardPreview);
  Hide(_walkerImage);
  if (_customImage) _customImage->gameObject().SetActive(false);
  Hide(_titleText);
  Hide(_subtitleText);
  // Also the exclusive icon: a pooled frame would otherwise keep the last reward's icon on a boost
  // or custom frame, which never set it.
  Hide(_exclusiveIcon);

  if (const auto* building = dynamic_cast<const milestones::GoldPassBuildingFrameProperties*>(&frame)) {
    const app::TARNBuildingProperties* record =
        properties.BuildingPropertiesList().GetBuildingProperties(building->BuildingBaseKey());
    if (record != nullptr) {
      // A virtual call: the large and medium frames set their texts and then call the base
      // version. A building that is available nowhere counts as exclusive.
      InitializeBuilding(*record, record->Availability() == foundation::BuildingAvailability::Nowhere);
    } else {
      host::EngineLog::Error("[GoldPassRewardFrameView] No building '" + building->BuildingBaseKey() + "' for frame " +
                             frame.BaseKey());
    }
  } else if (const auto* currency = dynamic_cast<const milestones::GoldPassCurrencyFrameProperties*>(&frame)) {
    // Handles plain currencies and cards alike; the name decides which.
    InitializeCurrency(currency->CurrencyName(), properties);
  } else if (const auto* custom = dynamic_cast<const milestones::GoldPassCustomFrameProperties*>(&frame)) {
    if (_customImage) {
      // The content belongs to the running event; the image only reads it.
      auto* asset = const_cast<ui::RequestableAsset*>(dynamic_cast<const ui::RequestableAsset*>(eventAsset));
      _customImage->Initialize(asset, custom->CustomImageNameKey());
      // Set only together with the image, so a template without a custom image shows no banner
      // text either.
      SetTitle(Localization::Key(custom->BannerLocalizationKey()));
    }
  }
  // A boost frame has no content: it shows only its visual style.

  const GoldPassEventArt art = GoldPassArtFor(type);
  // Just small frames in the Default style take the event's sprite and text style; a small Rare or
  // Legendary frame keeps the sprite of its own entry.
  const bool smallDefault =
      frame.VisualStyle() == VisualStyle::Default && frame.FrameSize() == GoldPassFrameViewSize::Small;
  if (smallDefault && _titleText) _titleText->ApplyStyle(art.smallFrameTextStyle);
  // The pointer leads into the local art, which is fine because ApplyVisualStyle copies the string
  // and doesn't keep the pointer.
  ApplyVisualStyle(frame.VisualStyle(), smallDefault ? &art.smallFrameSprite : nullptr);
}

// Switches the objects and the background to one style. For Rare the order is Default, Legendary,
// Rare: the legendary border is hidden, then the rare border is shown and the sprite becomes
// GoldPassFrameRare. A style without an entry hides the objects of all entries and leaves the
// background as it was.
void GoldPassRewardFrameView::ApplyVisualStyle(VisualStyle style, const std::string* overrideSprite) {
  // The other styles' entries first, so that an object two entries share ends up shown.
  std::vector<const RewardFrameViewVisuals*> ordered;
  for (const auto& entry : _visuals)
    if (entry.visualStyle != style) ordered.push_back(&entry);
  for (const auto& entry : _visuals)
    if (entry.visualStyle == style) ordered.push_back(&entry);
  for (const RewardFrameViewVisuals* entry : ordered) {
    const bool matching = entry->visualStyle == style;
    for (const auto& object : entry->objects)
      if (object) object->SetActive(matching);
    // Entries of other styles only hide their objects; the background comes from the matching
    // entry.
    if (!matching) continue;
    // Kept as a member copy, since the override may point at a string that ends with the caller.
    _shownBackgroundSprite = overrideSprite != nullptr ? *overrideSprite : entry->backgroundSprite;
    if (_backgroundImage) parts::WithSprite(*_backgroundImage, _shownBackgroundSprite);
  }
}

// The shared part of the building hook. Without a building image it returns at once, and the
// exclusive icon stays hidden as Initialize left it.
void GoldPassRewardFrameView::InitializeBuilding(const app::TARNBuildingProperties& building, bool isExclusive) {
  if (!_buildingImage) return;
  _buildingImage->gameObject().SetActive(true);
  _buildingImage->Initialize(building, ui::MaterialType::UIClip, ui::BuildingImageFilterFallback::FullyUnlocked, 0);
  // Tells DeInitialize that the image holds something to release.
  _buildingShown = true;
  if (_exclusiveIcon) _exclusiveIcon->SetActive(isExclusive);
}

// Shows either the currency view or the card preview. A card takes two lookups: the currency name
// leads to the card, and the card's animal type to the animal with its rarity. If either fails,
// the error is logged and the frame stays without content.
void GoldPassRewardFrameView::InitializeCurrency(const std::string& currencyName, const app::Properties& properties) {
  const foundation::CurrencyType type = foundation::EnumExtensions::ToCurrencyType(currencyName);
  const bool card = type == foundation::CurrencyType::Card;
  // Only the view this currency needs is required. After this test it can be used below without
  // further checks, while the other one may still be missing.
  if (card ? !_cardPreview : !_currencyView) return;
  if (_currencyView) _currencyView->gameObject().SetActive(!card);
  if (_cardPreview) _cardPreview->gameObject().SetActive(card);
  if (!card) {
    _currencyView->Initialize(type, 0);
    SetTitle(foundation::EnumExtensions::ToLocalization(type, true));
    return;
  }
  const auto& cards = properties.AllCardProperties();
  const auto& animals = properties.AllAnimalProperties();
  auto record = std::find_if(cards.begin(), cards.end(),
                             [&currencyName](const app::CardProperties& c) { return c.CurrencyName() == currencyName; });
  if (record == cards.end()) {
    host::EngineLog::Error("[GoldPassRewardFrameView] No card for the currency '" + currencyName + "'");
    // The preview was switched on above; left on, a pooled frame would go on showing an earlier
    // card.
    _cardPreview->gameObject().SetActive(false);
    return;
  }
  auto animal = std::find_if(animals.begin(), animals.end(),
                             [&record](const app::AnimalProperties& a) { return a.AnimalType() == record->AnimalType(); });
  if (animal == animals.end()) {
    host::EngineLog::Error("[GoldPassRewardFrameView] No animal for the card '" + currencyName + "'");
    _cardPreview->gameObject().SetActive(false);
    return;
  }
  _cardPreview->Initialize(animal->AnimalType(), animal->AnimalRarity(), false, popups::CardFrameSize::Large,
                           ui::MaterialType::UIClip, popups::CardFrameView::LockedState::None);
  // A virtual call, as the small frame words the title differently.
  SetCardCurrencyTitle(animal->AnimalRarity());
  // Exclusive: the animal's habitats exist and none is sold anywhere.
  bool anyHabitat = false;
  // Starts true and falls with the first habitat that is available somewhere. One habitat at
  // Nowhere beside one that is sold gives no icon. An animal without habitats also ends with true
  // here, which is why anyHabitat is needed as well.
  bool allNowhere = true;
  for (const app::TARNBuildingProperties* building : properties.BuildingPropertiesList().AllBuildings()) {
    auto* habitat = dynamic_cast<const app::HabitatBuildingProperties*>(building);
    // Buildings that aren't habitats, and habitats of other animals, have no say.
    if (habitat == nullptr || habitat->AnimalType() != animal->AnimalType()) continue;
    anyHabitat = true;
    allNowhere = allNowhere && habitat->Availability() == foundation::BuildingAvailability::Nowhere;
  }
  if (_exclusiveIcon) _exclusiveIcon->SetActive(anyHabitat && allNowhere);
}

// The default wording puts the rarity and the card's name together in one text.
void GoldPassRewardFrameView::SetCardCurrencyTitle(foundation::AnimalRarity rarity) {
  SetTitle(foundation::EnumExtensions::ToLocalizedString(rarity, Localization::Key(CardKey)));
}

// Can be repeated: it runs at the start of each Initialize and again on destroy. The building
// image is released only if a building was shown since the last call.
void GoldPassRewardFrameView::DeInitialize() {
  if (_customImage) _customImage->Deinitialize();
  if (_buildingShown && _buildingImage) _buildingImage->Deinitialize();
  _buildingShown = false;
}

void GoldPassRewardFrameView::OnDestroy() {
  DeInitialize();
  host::Behaviour::OnDestroy();
}

// ---- sizes ----

void GoldPassLargeRewardFrameView::InitializeBuilding(const app::TARNBuildingProperties& building, bool isExclusive) {
  // The rarity goes into the title and the building type into the subtitle. Both are set before
  // the base call, so they appear even when the base returns early for lack of a building image.
  SetTitle(foundation::EnumExtensions::ToLocalizedString(building.BuildingRarity()));
  foundation::LocalizedString type = foundation::EnumExtensions::ToLocalizedString(building.BuildingType(), false);
  // The exclusive format takes the type as its single argument; a building that isn't exclusive
  // shows the type alone.
  SetSubtitle(isExclusive ? Localization::Format(Localization::Key(ExclusiveFormatKey), {type}) : type);
  GoldPassRewardFrameView::InitializeBuilding(building, isExclusive);
}

// Sets the rarity banner and leaves the rest to the base. The banner is filled again on every
// call, so a reused frame doesn't keep the rank of its last reward.
void GoldPassMediumRewardFrameView::Initialize(const milestones::GoldPassFrameProperties& frame,
                                               const economy::RequestableAsset* eventAsset,
                                               milestones::MilestonesEventType type,
                                               const app::Properties& properties) {
  if (_rarityBanner) {
    // The banner names the building rarity of the same rank as the frame's style.
    foundation::BuildingRarity rarity = foundation::BuildingRarity::Common;
    // A style other than Rare or Legendary, such as Default, keeps Common.
    if (frame.VisualStyle() == VisualStyle::Rare) rarity = foundation::BuildingRarity::Rare;
    if (frame.VisualStyle() == VisualStyle::Legendary) rarity = foundation::BuildingRarity::Legendary;
    _rarityBanner->Initialize(rarity);
  }
  GoldPassRewardFrameView::Initialize(frame, eventAsset, type, properties);
}

// The medium template has no subtitle, so the building type, in the exclusive format where needed,
// takes the title.
void GoldPassMediumRewardFrameView::InitializeBuilding(const app::TARNBuildingProperties& building, bool isExclusive) {
  foundation::LocalizedString type = foundation::EnumExtensions::ToLocalizedString(building.BuildingType(), true);
  SetTitle(isExclusive ? Localization::Format(Localization::Key(ExclusiveFormatKey), {type}) : type);
  GoldPassRewardFrameView::InitializeBuilding(building, isExclusive);
}

// Replaces the base wording during InitializeCurrency. Rare and Legendary have formats of their
// own around the card's name; every other rarity shows the name alone.
void GoldPassSmallRewardFrameView::SetCardCurrencyTitle(foundation::AnimalRarity rarity) {
  foundation::LocalizedString card = Localization::Key(CardKey);
  switch (rarity) {
    case foundation::AnimalRarity::Rare:
      SetTitle(Localization::Format(Localization::Key(RareFormatKey), {card}));
      break;
    case foundation::AnimalRarity::Legendary:
      SetTitle(Localization::Format(Localization::Key(LegendaryFormatKey), {card}));
      break;
    default:
      SetTitle(card);
      break;
  }
}

// ---- templates (stand-in art) ----

namespace {

// Builds the parts that all sizes share, placed relative to the frame's size. For the large 240 by
// 300 frame the content area is 200 by 180, the title sits at -150 + 70 = -80, the subtitle at
// -120 and the exclusive icon at (90, 120). For the small 130 by 160 frame the content shrinks to
// 90 by 40, so a much smaller size would leave no room for it.
template <class TFrame>
TFrame& BuildFrame(const char* name, host::Vector2 size, bool withSubtitle) {
  host::GameObject& root = host::GameObject::Create(name);
  host::RectTransform::Ensure(root).SetSizeDelta(size);
  auto& frame = root.Add<TFrame>();
  frame._backgroundImage = &parts::WithSprite(parts::Element("Background", root, size).Add<host::Image>(),
                                              "GoldPassFrameDefault");
  host::GameObject& building = parts::Element("Building", root, {size.x - 40, size.y - 120}, {0, 20});
  frame._buildingImage = &BuildingImage::Build(building, {size.x - 40, size.y - 120});
  host::GameObject& currency = parts::Element("Currency", root, {140, 140}, {0, 20});
  auto& currencyView = currency.Add<ui::CurrencyView>();
  currencyView._icon = &parts::Element("Icon", currency, {100, 100}, {0, 20}).Add<host::Image>();
  currencyView._amountText = &parts::Label("Amount", currency, {140, 40}, {0, -50});
  frame._currencyView = &currencyView;
  frame._cardPreview =
      &parts::Element("Card", root, {140, 190}, {0, 20}).template Add<popups::AnimalCardPreviewView>();
  host::GameObject& custom = parts::Element("CustomImage", root, {size.x - 40, size.y - 120}, {0, 20});
  host::Image& customImage = custom.Add<host::Image>();
  // The EventImage sits on the same object as the Image it drives, so hiding that one object hides
  // both.
  frame._customImage = &custom.Add<ui::widgets::EventImage>(&customImage);
  frame._titleText = &parts::Label("Title", root, {size.x - 20, 50}, {0, -size.y / 2 + 70});
  if (withSubtitle) frame._subtitleText = &parts::Label("Subtitle", root, {size.x - 20, 40}, {0, -size.y / 2 + 30});
  host::GameObject& icon = parts::Element("ExclusiveIcon", root, {56, 56}, {size.x / 2 - 30, size.y / 2 - 30});
  parts::WithSprite(icon.Add<host::Image>(), "GoldPassExclusiveIcon");
  // Starts hidden; only an exclusive building or card turns it on.
  icon.SetActive(false);
  frame._exclusiveIcon = &icon;
  // Both borders are created visible. ApplyVisualStyle, called at the end of every Initialize,
  // leaves on just the one that matches.
  host::GameObject& rare = parts::Element("RareBorder", root, size);
  parts::WithSprite(rare.Add<host::Image>(), "GoldPassBorderRare");
  host::GameObject& legendary = parts::Element("LegendaryBorder", root, size);
  parts::WithSprite(legendary.Add<host::Image>(), "GoldPassBorderLegendary");
  // Ties each style to its background sprite and the objects shown with it. Default has no border,
  // so its list is empty. A new style needs an entry here, or ApplyVisualStyle finds nothing to
  // show for it.
  frame._visuals = {{GoldPassRewardFrameViewVisualStyle::Default, "GoldPassFrameDefault", {}},
                    {GoldPassRewardFrameViewVisualStyle::Rare, "GoldPassFrameRare", {&rare}},
                    {GoldPassRewardFrameViewVisualStyle::Legendary, "GoldPassFrameLegendary", {&legendary}}};
  return frame;
}

}  // namespace

const host::Template<GoldPassLargeRewardFrameView>& GoldPassLargeRewardFrameView::Template() {
  // A local static: made on the first call and kept for the rest of the program, so the returned
  // reference stays valid for the pool that takes it.
  static const host::Template<GoldPassLargeRewardFrameView> kTemplate(
      "GoldPassLargeRewardFrameView", []() -> GoldPassLargeRewardFrameView& {
        return BuildFrame<GoldPassLargeRewardFrameView>("GoldPassLargeRewardFrameView", {240, 300}, true);
      });
  return kTemplate;
}

const host::Template<GoldPassMediumRewardFrameView>& GoldPassMediumRewardFrameView::Template() {
  static const host::Template<GoldPassMediumRewardFrameView> kTemplate(
      "GoldPassMediumRewardFrameView", []() -> GoldPassMediumRewardFrameView& {
        auto& frame = BuildFrame<GoldPassMediumRewardFrameView>("GoldPassMediumRewardFrameView", {180, 220}, false);
        // At y 88 with a height of 44 the banner spans 66 to 110, which is flush with the top edge
        // of the 220 high frame.
        host::GameObject& banner = parts::Element("RarityBanner", frame.gameObject(), {180, 44}, {0, 88});
        ui::VRNText& label = parts::Label("Label", banner, {180, 44});
        frame._rarityBanner =
            &banner.Add<ui::widgets::RarityBanner>(ui::widgets::RarityBannerSettings{.rarityText = &label});
        return frame;
      });
  return kTemplate;
}

const host::Template<GoldPassSmallRewardFrameView>& GoldPassSmallRewardFrameView::Template() {
  static const host::Template<GoldPassSmallRewardFrameView> kTemplate(
      "GoldPassSmallRewardFrameView", []() -> GoldPassSmallRewardFrameView& {
        // No subtitle and no banner at this size; a small frame names its reward in the title
        // alone, and a building gets no title, since this type doesn't override the building hook.
        return BuildFrame<GoldPassSmallRewardFrameView>("GoldPassSmallRewardFrameView", {130, 160}, false);
      });
  return kTemplate;
}

}  // namespace fernwake::views
