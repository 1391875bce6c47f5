/*
 * Fills the reward frames of a content pack variant from building, currency or walker data and
 * tears them down again. PlaceContentPackRewards drives the path: it turns the variant's reward
 * into frame descriptions, pops a small or large view for each and initializes it with the shared
 * click callback. The three frame initializers store their data and then go through
 * InitializeBaseVisuals, which sets the rarity art and starts the staggered opening tween. A large
 * view wraps a main frame and a walker frame, and its walker call has to follow the building or
 * currency call, because those two hide the walker. Frames keep pointers to the properties, which
 * must outlive their use.
 */
#include "views/shop/content_pack_reward_frames.h"

#include <algorithm>
#include <utility>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "views/buildings/building_image.h"

namespace fernwake::views {

using foundation::Localization;
namespace parts = popups::parts;

namespace {

// A rarity that the conversion rejects by throwing is shown as Common, so one unmapped value costs
// a frame its colour and not the whole row.
foundation::VisualRarity VisualRarityOf(foundation::BuildingRarity rarity) {
  try {
    return foundation::EnumExtensions::ToVisualRarity(rarity);
  } catch (const std::exception&) {
    return foundation::VisualRarity::Common;
  }
}
foundation::VisualRarity VisualRarityOf(foundation::AnimalRarity rarity) {
  try {
    return foundation::EnumExtensions::ToVisualRarity(rarity);
  } catch (const std::exception&) {
    return foundation::VisualRarity::Common;
  }
}

void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// ---- frame ----

void ContentPackRewardFrameView::Initialize(const app::TARNBuildingProperties& building, int32_t amount,
                                            const app::FeatureFlagProperties& flags, int32_t index,
                                            ContentPackRewardClicked onClicked, std::optional<float> maxBuildingWidth) {
  // Only addresses are kept here, so the building and the flags have to stay alive while the frame
  // shows them. _flags must be set before InitializeBaseVisuals, which reads it to choose between
  // the exclusive icon and banner.
  _building = &building;
  _flags = &flags;
  SetActive(_buildingObject, true);
  if (ui::IBuildingImage* image = _buildingImage.get()) {
    // The same frame can be initialized twice in a row, as when a large view gains a walker and is
    // laid out again, so the earlier image is released before the new one is set up.
    if (_buildingShown) image->Deinitialize();
    image->Initialize(building, ui::MaterialType::UIClip, ui::BuildingImageFilterFallback::FullyUnlocked,
                      maxBuildingWidth.value_or(0));
    _buildingShown = true;
  }
  if (_currencyView) _currencyView->gameObject().SetActive(false);
  if (_cardPreview) _cardPreview->gameObject().SetActive(false);
  ShowAmount(amount);
  InitializeBaseVisuals(building.LocalizedName(), VisualRarityOf(building.BuildingRarity()), index,
                        building.Availability() == foundation::BuildingAvailability::Nowhere);
  _onClicked = std::move(onClicked);
}

void ContentPackRewardFrameView::Initialize(const app::Currency& currency, const app::Properties& properties,
                                            const app::FeatureFlagProperties& flags, int32_t index,
                                            ContentPackRewardClicked onClicked) {
  _currency = currency;
  _currencyProperties = &properties;
  _flags = &flags;
  SetActive(_buildingObject, false);
  // A card shows through the card preview and any other currency through the currency view;
  // exactly one of the two is switched on.
  const bool card = currency.ToCurrencyType() == foundation::CurrencyType::Card;
  if (_currencyView) _currencyView->gameObject().SetActive(!card);
  if (_cardPreview) _cardPreview->gameObject().SetActive(card);
  if (card) {
    const auto& cards = properties.AllCardProperties();
    const auto& animals = properties.AllAnimalProperties();
    if (_cardPreview)
      _cardPreview->Initialize(cards, animals, currency, popups::CardFrameSize::Large, ui::MaterialType::UIClip,
                               popups::CardFrameView::LockedState::None);
    ShowAmount(currency.Value());
    // The card's record is matched by currency name. Without a match the frame still opens, with
    // no label, Common rarity and no exclusive mark.
    auto record = std::find_if(cards.begin(), cards.end(),
                               [&currency](const app::CardProperties& c) { return c.CurrencyName() == currency.Name(); });
    foundation::LocalizedString label = nullptr;
    foundation::VisualRarity rarity = foundation::VisualRarity::Common;
    bool exclusive = false;
    if (record != cards.end()) {
      label = Localization::Key(record->StringReference());
      auto animal = std::find_if(animals.begin(), animals.end(), [&record](const app::AnimalProperties& a) {
        return a.AnimalType() == record->AnimalType();
      });
      if (animal != animals.end()) rarity = VisualRarityOf(animal->AnimalRarity());
      // Exclusive: the animal's habitats exist and none is sold anywhere.
      bool anyHabitat = false;
      // Starts true and is only ever lowered, so it would also hold for an animal with no habitat
      // at all; anyHabitat rules that case out. For example, two habitats of which one is Nowhere
      // and one is sold give true, then false, and the card isn't marked exclusive.
      bool allNowhere = true;
      for (const app::TARNBuildingProperties* building : properties.BuildingPropertiesList().AllBuildings()) {
        auto* habitat = dynamic_cast<const app::HabitatBuildingProperties*>(building);
        if (habitat == nullptr || habitat->AnimalType() != record->AnimalType()) continue;
        anyHabitat = true;
        allNowhere = allNowhere && habitat->Availability() == foundation::BuildingAvailability::Nowhere;
      }
      exclusive = anyHabitat && allNowhere;
    }
    InitializeBaseVisuals(label, rarity, index, exclusive);
  } else {
    if (_currencyView) _currencyView->Initialize(currency);
    // The second argument asks for the plural name: a value of 1 gives the singular, 2 or more the
    // plural.
    InitializeBaseVisuals(foundation::EnumExtensions::ToLocalization(currency.ToCurrencyType(), currency.Value() > 1),
                          foundation::VisualRarity::Common, index, false);
  }
  _onClicked = std::move(onClicked);
}

void ContentPackRewardFrameView::Initialize(const app::WalkerProperties& walker, const app::FeatureFlagProperties& flags,
                                            int32_t index, ContentPackRewardClicked onClicked) {
  _walker = &walker;
  _flags = &flags;
  if (_walkerImage) _walkerImage->Initialize(walker);
  if (_walkerNameText) _walkerNameText->SetLocalizedString(Localization::Key(walker.StringReference()));
  // Walkers have no rarity lookup here: they use the Rare look, and their name goes to its own
  // text instead of the banner label.
  InitializeBaseVisuals(nullptr, foundation::VisualRarity::Rare, index, false);
  _onClicked = std::move(onClicked);
}

void ContentPackRewardFrameView::ShowAmount(int64_t amount) {
  if (!_amountText) return;
  // Amounts of 1 or less hide the text, so a single reward carries no count; the text is only
  // rewritten when it is going to be visible.
  _amountText->gameObject().SetActive(amount > 1);
  if (amount > 1)
    _amountText->SetLocalizedString(Localization::Format(Localization::Key(AmountFormatKey), {Localization::Integer(amount)}));
}

void ContentPackRewardFrameView::InitializeBaseVisuals(const foundation::LocalizedString& label,
                                                       foundation::VisualRarity rarity, int32_t index,
                                                       bool showExclusive) {
  // A pending opening from an earlier use of this frame has to end first; otherwise it would play
  // the tween at the old reward's time.
  StopOpenRoutine();
  _rarity = rarity;
  if (_rarityBanner) _rarityBanner->Initialize(rarity, label);
  if (_rarityBannerText && label) _rarityBannerText->SetLocalizedString(label);
  // The rarity's numeric value is the index into the sprite list. A value past the end leaves the
  // outer frame's current sprite in place.
  const auto slot = static_cast<size_t>(rarity);
  if (_outerFrameImage && slot < _outerFrameSprites.size())
    parts::WithSprite(*_outerFrameImage, _outerFrameSprites[slot]);
  if (_innerFrameGradient) _innerFrameGradient->ApplyStyle(ContentPackFrameGradient(rarity));
  SetActive(_rareBorder, rarity == foundation::VisualRarity::Rare);
  SetActive(_legendaryBorder, rarity == foundation::VisualRarity::Legendary);
  SetActive(_rareParticles, rarity == foundation::VisualRarity::Rare);
  // The banner needs both the feature flag and an assigned banner object; failing either, an
  // exclusive reward falls back to the icon. The two are therefore never switched on together.
  const bool bannerMode = _exclusiveBanner && _flags != nullptr && _flags->ContentPackRewardExclusiveBannerEnabled();
  SetActive(_exclusiveIcon, showExclusive && !bannerMode);
  SetActive(_exclusiveBanner, showExclusive && bannerMode);
  if (ui::tweening::Tweener* tweener = _openTweener.get()) tweener->StopAndReset(false);
  // The field is filled before the start because the routine empties it itself when its wait ends.
  // If the start is refused, the field is cleared so that StopOpenRoutine doesn't try to stop
  // something that never ran; the tween then stays in its reset state.
  _openRoutine = OpenRoutine(index);
  host::Routine routine = *_openRoutine;
  if (!StartRoutine(routine)) _openRoutine.reset();
}

bool ContentPackRewardFrameView::ExclusiveIconShown() const { return _exclusiveIcon && _exclusiveIcon->activeSelf(); }
bool ContentPackRewardFrameView::ExclusiveBannerShown() const {
  return _exclusiveBanner && _exclusiveBanner->activeSelf();
}

host::Routine ContentPackRewardFrameView::OpenRoutine(int32_t index) {
  co_yield host::NextFrame{};
  // Spreads the openings along the row: with an offset of 0.1, index 0 starts right after the
  // first frame and index 3 waits another 0.3 seconds.
  co_yield host::Seconds{_tweenOffset * static_cast<float>(index)};
  // From here on the tween is running by itself, so an empty field means there is no wait left to
  // cancel.
  _openRoutine.reset();
  if (ui::tweening::Tweener* tweener = _openTweener.get()) tweener->Play();
}

void ContentPackRewardFrameView::StopOpenRoutine() {
  if (_openRoutine) {
    StopRoutine(*_openRoutine);
    _openRoutine.reset();
  }
  // Done even when no routine is pending, since the routine may already have finished and left the
  // tween playing.
  if (ui::tweening::Tweener* tweener = _openTweener.get()) tweener->StopAndReset(false);
}

void ContentPackRewardFrameView::Deinitialize() {
  StopOpenRoutine();
  // The flag pairs each image setup with one release, so a second call, such as the one from
  // OnDestroy after an earlier Deinitialize, leaves the image alone.
  if (_buildingShown) {
    if (ui::IBuildingImage* image = _buildingImage.get()) image->Deinitialize();
  }
  _buildingShown = false;
  _building = nullptr;
  _currency = app::Currency::Invalid();
  _currencyProperties = nullptr;
  _walker = nullptr;
  _onClicked = nullptr;
}

void ContentPackRewardFrameView::OnViewClicked() {
  // The callback is empty before the first Initialize and after Deinitialize, so a press on an
  // unused frame does nothing.
  if (_onClicked) _onClicked(*this);
}

void ContentPackRewardFrameView::OnDestroy() {
  Deinitialize();
  host::Behaviour::OnDestroy();
}

// ---- large view ----

void ContentPackLargeRewardView::Layout(float width, float offset) {
  // Only the widths of the listed elements change; their heights are read back and kept. The
  // offset moves the icon and banner containers vertically.
  _layoutWidth = width;
  for (const auto& element : _layoutElements) {
    if (!element) continue;
    host::RectTransform& rect = host::RectTransform::Ensure(*element);
    rect.SetSizeDelta({width, rect.sizeDelta().y});
  }
  for (const auto* container : {&_iconContainer, &_bannerContainer})
    if (*container) host::RectTransform::Ensure(**container).SetAnchoredPosition({0, offset});
}

void ContentPackLargeRewardView::Initialize(const app::TARNBuildingProperties& building, int32_t amount,
                                            const app::FeatureFlagProperties& flags, int32_t index,
                                            ContentPackRewardClicked onClicked, std::optional<float> maxBuildingWidth) {
  // Remembered because the walker call, which comes later and doesn't know the building, needs the
  // same width again.
  _maxBuildingWidth = maxBuildingWidth.value_or(DefaultBuildingWidth);
  host::Ref<ContentPackRewardFrameView> frame = _largeFrame;
  // Keeps what is needed to initialize the main frame again at another width. The building and
  // flags are captured by address and must outlive the closure, while the callback is copied, not
  // moved, because the closure can run more than once.
  _buildingRelayout = [frame, building = &building, amount, flags = &flags, index, onClicked](float width) {
    if (frame) frame->Initialize(*building, amount, *flags, index, onClicked, width);
  };
  // Assumes there is no walker, so the building gets the extra width at first. With an extra width
  // of 40 and a maximum of 300 it is given 340, and the walker call later brings it back to 300.
  _buildingRelayout(NoWalkerExtraWidth + _maxBuildingWidth);
  if (_walkerFrame) _walkerFrame->gameObject().SetActive(false);
  Layout(NoWalkerExtraWidth + DefaultFrameWidth, NoWalkerHeightOffset);
}

void ContentPackLargeRewardView::Initialize(const app::Currency& currency, const app::Properties& properties,
                                            const app::FeatureFlagProperties& flags, int32_t index,
                                            ContentPackRewardClicked onClicked) {
  // A view reused from the pool could still hold the closure of an earlier building; a walker
  // added to this currency would then bring that building back.
  _buildingRelayout = nullptr;
  if (_largeFrame) _largeFrame->Initialize(currency, properties, flags, index, std::move(onClicked));
  if (_walkerFrame) _walkerFrame->gameObject().SetActive(false);
  Layout(NoWalkerExtraWidth + DefaultFrameWidth, NoWalkerHeightOffset);
}

void ContentPackLargeRewardView::Initialize(const app::WalkerProperties& walker, const app::FeatureFlagProperties& flags,
                                            int32_t index, ContentPackRewardClicked onClicked) {
  if (_walkerFrame) {
    // The building and currency calls switch this frame off, so it has to be switched on again
    // here.
    _walkerFrame->gameObject().SetActive(true);
    _walkerFrame->Initialize(walker, flags, index, std::move(onClicked));
  }
  // Makes room for the walker by initializing the building frame again without the extra width,
  // which also restarts its opening wait with the same index. For a currency reward the closure is
  // empty and only the layout narrows.
  if (_buildingRelayout) _buildingRelayout(_maxBuildingWidth);
  Layout(DefaultFrameWidth, 0);
}

bool ContentPackLargeRewardView::WalkerShown() const { return _walkerFrame && _walkerFrame->gameObject().activeSelf(); }

void ContentPackLargeRewardView::Deinitialize() {
  // Also lets go of the callback copy and the building address held by the closure.
  _buildingRelayout = nullptr;
  if (_largeFrame) _largeFrame->Deinitialize();
  if (_walkerFrame) _walkerFrame->Deinitialize();
}

// ---- placing a variant ----

std::vector<ContentPackRewardFrameView*> PlaceContentPackRewards(const ContentPackRewardRow& row,
                                                                 const app::ContentPackVariantProperties& variant,
                                                                 const app::Properties& properties,
                                                                 const ContentPackRewardClicked& onClicked) {
  // Collects the frames in row order for the caller. These are plain pointers to pooled views, so
  // the list owns nothing.
  std::vector<ContentPackRewardFrameView*> placed;
  const app::FeatureFlagProperties& flags = properties.FeatureFlagProperties();
  const auto frames = BuildContentPackFrames(variant.Reward(), variant.LargeFramesAmount(),
                                             properties.ContentPacksProperties().ContentSorting(),
                                             CardRaritiesOf(properties));
  for (const ContentPackFrame& frame : frames) {
    IContentPackRewardView* view = nullptr;
    ContentPackLargeRewardView* large = nullptr;
    // A large reward without a large pool falls through to an ordinary frame, and its walker is
    // then not shown. With no fitting pool at all the reward is skipped and leaves no entry in the
    // result.
    if (frame.large && row.largePool != nullptr) {
      large = &row.largePool->Pop(row.largeContainer);
      view = large;
    } else if (row.framePool != nullptr) {
      view = &row.framePool->Pop(row.frameContainer);
    }
    if (view == nullptr) continue;
    // No width is passed, so a large view uses DefaultBuildingWidth and an ordinary frame hands 0
    // to its image.
    if (frame.kind == ContentPackFrame::Kind::Building)
      view->Initialize(*frame.building, frame.amount, flags, frame.index, onClicked, std::nullopt);
    else
      view->Initialize(frame.currency, properties, flags, frame.index, onClicked);
    if (large != nullptr) {
      // A large view counts as its inner frames, with the walker right behind the main one. A
      // large building with a walker followed by two ordinary rewards gives four entries: main,
      // walker, ordinary, ordinary.
      if (large->_largeFrame) placed.push_back(large->_largeFrame.get());
      if (frame.walker != nullptr) {
        large->Initialize(*frame.walker, flags, frame.walkerIndex, onClicked);
        if (large->_walkerFrame) placed.push_back(large->_walkerFrame.get());
      }
    } else {
      // The cast holds because a view that isn't large can only have come from the frame pool.
      placed.push_back(static_cast<ContentPackRewardFrameView*>(view));
    }
  }
  return placed;
}

// ---- templates (stand-in art) ----

namespace {

// Builds the complete set of parts on the given root, whichever reward it will show; the
// initializers switch parts on and off later. Positions derive from the size: at 220 by 300 the
// inner frame is 200 by 240, the amount sits at y -60 and the rarity banner at y -120.
ContentPackRewardFrameView& BuildFrame(host::GameObject& root, host::Vector2 size) {
  host::RectTransform::Ensure(root).SetSizeDelta(size);
  auto& frame = root.Add<ContentPackRewardFrameView>();
  // The order matters, because InitializeBaseVisuals picks an entry by the numeric value of the
  // rarity.
  frame._outerFrameSprites = {"ContentPackFrameCommon", "ContentPackFrameRare", "ContentPackFrameLegendary",
                              "ContentPackFrameSpecial"};
  frame._outerFrameImage = &parts::WithSprite(parts::Element("OuterFrame", root, size).Add<host::Image>(),
                                              frame._outerFrameSprites.front());
  host::GameObject& inner = parts::Element("InnerFrame", root, {size.x - 20, size.y - 60}, {0, 10});
  inner.Add<host::Image>();
  frame._innerFrameGradient = &inner.Add<ui::FrameGradient>();
  host::GameObject& rare = parts::Element("RareBorder", root, size);
  parts::WithSprite(rare.Add<host::Image>(), "ContentPackBorderRare");
  frame._rareBorder = &rare;
  host::GameObject& legendary = parts::Element("LegendaryBorder", root, size);
  parts::WithSprite(legendary.Add<host::Image>(), "ContentPackBorderLegendary");
  frame._legendaryBorder = &legendary;
  frame._rareParticles = &parts::Element("RareParticles", root, size);
  host::GameObject& building = parts::Element("Building", root, {size.x - 40, size.y - 100}, {0, 20});
  frame._buildingObject = &building;
  frame._buildingImage = &BuildingImage::Build(building, {size.x - 40, size.y - 100});
  host::GameObject& currency = parts::Element("Currency", root, {160, 160}, {0, 20});
  frame._currencyView = &currency.Add<ui::CurrencyView>();
  host::GameObject& card = parts::Element("Card", root, {150, 200}, {0, 20});
  frame._cardPreview = &card.Add<popups::AnimalCardPreviewView>();
  frame._amountText = &parts::Label("Amount", root, {size.x, 50}, {0, -size.y / 2 + 90});
  host::GameObject& banner = parts::Element("RarityBanner", root, {size.x, 60}, {0, -size.y / 2 + 30});
  // Has to exist before the banner component below, whose settings take a pointer to it.
  frame._rarityBannerText = &parts::Label("Label", banner, {size.x, 60});
  frame._rarityBanner = &banner.Add<ui::widgets::RarityBanner>(ui::widgets::RarityBannerSettings{
      .rarityText = frame._rarityBannerText.get()});
  host::GameObject& icon = parts::Element("ExclusiveIcon", root, {60, 60}, {size.x / 2 - 30, size.y / 2 - 30});
  parts::WithSprite(icon.Add<host::Image>(), "ContentPackExclusiveIcon");
  frame._exclusiveIcon = &icon;
  host::GameObject& exclusiveBanner = parts::Element("ExclusiveBanner", root, {size.x, 50}, {0, size.y / 2 - 25});
  parts::WithSprite(exclusiveBanner.Add<host::Image>(), "ContentPackExclusiveBanner");
  frame._exclusiveBanner = &exclusiveBanner;
  // Shares the amount's position. The walker initializer writes this text and not the amount,
  // while the building and currency ones don't touch it.
  frame._walkerNameText = &parts::Label("WalkerName", root, {size.x, 50}, {0, -size.y / 2 + 90});
  auto& button = root.Add<ui::buttons::VRNButton>();
  // Routes a press anywhere on the frame's button through the frame, which passes itself on to
  // whichever callback it holds at that moment.
  button.onClick.Subscribe({&frame, &ContentPackRewardFrameView::OnViewClicked});
  return frame;
}

}  // namespace

const host::Template<ContentPackRewardFrameView>& ContentPackRewardFrameView::Template() {
  // A function-local static, so the template is created on the first call and the same one is
  // returned afterwards.
  static const host::Template<ContentPackRewardFrameView> kTemplate(
      "ContentPackRewardFrameView", []() -> ContentPackRewardFrameView& {
        return BuildFrame(host::GameObject::Create("ContentPackRewardFrameView"), {220, 300});
      });
  return kTemplate;
}

const host::Template<ContentPackLargeRewardView>& ContentPackLargeRewardView::Template() {
  static const host::Template<ContentPackLargeRewardView> kTemplate(
      "ContentPackLargeRewardView", []() -> ContentPackLargeRewardView& {
        host::GameObject& root = host::GameObject::Create("ContentPackLargeRewardView");
        // The same width that Layout applies when there is no walker.
        host::RectTransform::Ensure(root).SetSizeDelta({NoWalkerExtraWidth + DefaultFrameWidth, 380});
        auto& view = root.Add<ContentPackLargeRewardView>();
        host::GameObject& large = parts::Element("LargeFrame", root, {DefaultFrameWidth, 380});
        view._largeFrame = &BuildFrame(large, {DefaultFrameWidth, 380});
        // Just the main frame's root follows the width given to Layout; the parts inside it and
        // the walker frame keep the sizes they are built with.
        view._layoutElements = {&large};
        // Placed half a default frame width to the right and 60 lower, next to the main frame,
        // which is why the walker call takes the extra width away.
        host::GameObject& walker = parts::Element("WalkerFrame", root, {160, 220}, {DefaultFrameWidth / 2, -60});
        view._walkerFrame = &BuildFrame(walker, {160, 220});
        view._iconContainer = &parts::Element("Icons", root, {DefaultFrameWidth, 60});
        view._bannerContainer = &parts::Element("Banners", root, {DefaultFrameWidth, 60});
        return view;
      });
  return kTemplate;
}

}  // namespace fernwake::views
