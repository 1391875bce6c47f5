/*
 * Draws the detail panel for the building selected in the shop and turns presses on its buttons
 * into purchases, popups or a camera move. Initialize must come first: it stores the managers and
 * callbacks and binds the buttons, and until then the panel stays hidden. Show stores the selected
 * element and redraws everything from it and the current game state; the click handlers later read
 * that same element. The managers are raw pointers, guarded by a weak handle to the game's
 * lifetime that is tested before they are used. Build creates the object tree and fills in the
 * references that the drawing code treats as optional.
 */
#include "views/shop/shop_building_info_content.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/popups/entrance_plaza_popup_requests.h"
#include "buildings/tarn_building.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "foundation/values/date_time.h"
#include "island/island.h"
#include "popups/template_parts.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/ui_sprite_collection.h"

namespace fernwake::views {

using foundation::BuildingRarity;
using foundation::BuildingType;
using foundation::Localization;
using foundation::LocalizedString;

namespace {

// An unset reference is ignored, so a panel lacking some part still draws the rest. The state is
// compared first, which spares objects a SetActive call that would change nothing.
void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (host::GameObject* o = object.get(); o != nullptr && o->activeSelf() != active) o->SetActive(active);
}

// Row centres run downwards from here in steps of 80: 170, 90, 10, -70, -150. With the 70-high
// rows and 420-high block that Build makes, the fifth row ends at -185, inside the block's lower
// edge of -210; a sixth would end at -265, outside it.
constexpr float StatsTop = 170;
constexpr float StatRowStep = 80;

// An invalid currency gives a null sprite instead of being looked up in the collection.
std::shared_ptr<host::Sprite> SmallestSprite(const app::Currency& currency) {
  if (!currency.IsValid()) return nullptr;
  return ui::CurrencySpriteAssetCollection::GetCurrencySprite(currency, ui::CurrencySpriteSize::Smallest);
}

// Takes seconds. Construction, feeding, profit and deterioration times all pass through here, so
// they read alike.
LocalizedString Duration(double seconds) {
  return Localization::TimeSpan(foundation::TimeSpan::FromSeconds(seconds), true);
}

// Everything that is not gold gets the green style, including any currency type added later.
foundation::ButtonStyleType StyleFor(const app::Currency& currency) {
  return currency.ToCurrencyType() == foundation::CurrencyType::Gold ? foundation::ButtonStyleType::RectangleGold
                                                                      : foundation::ButtonStyleType::RectangleGreen;
}

// Only rare and legendary have a gradient of their own; special buildings fall into the default
// and share the common one.
ui::FrameGradientType GradientFor(BuildingRarity rarity) {
  switch (rarity) {
    case BuildingRarity::Rare:
      return ui::FrameGradientType::PolaroidRare;
    case BuildingRarity::Legendary:
      return ui::FrameGradientType::PolaroidLegendary;
    default:
      return ui::FrameGradientType::PolaroidCommon;
  }
}

}  // namespace

// May be called again on the same panel: the managers and callbacks are replaced, while the button
// bindings are kept.
void ShopBuildingInfoContent::Initialize(popups::PopupModel& model, popups::Popup& parentPopup, BuyAction buyAction,
                                         BuyExtraAction buyExtraAction) {
  _buildingsManager = model.BuildingsManager();
  _gameState = model.GameState();
  _popupManager = model.GamePopupManager();
  _islandsManager = model.IslandsManager();
  // Without a popup manager this is an empty weak pointer, which counts as expired, so Live() is
  // false and nothing is drawn.
  _gameLifetime = _popupManager != nullptr ? _popupManager->Lifetime() : std::weak_ptr<const void>{};
  _parentPopup = &parentPopup;
  _buyAction = std::move(buyAction);
  _buyExtraAction = std::move(buyExtraAction);
  if (ui::VRNText* text = _getMoreXPButtonText.get()) {
    text->SetLocalizedString(Localization::Format(
        Localization::Key("get_more_0"), {foundation::EnumExtensions::ToLocalization(foundation::CurrencyType::XP, true)}));
  }
  // The handlers read the members when pressed, so a second call needs no new bindings; adding
  // them again would run each handler twice for one press.
  if (!_clicks.empty()) return;
  auto bind = [this](const host::Ref<ui::buttons::VRNButton>& button, std::function<void()> handler) {
    if (ui::buttons::VRNButton* b = button.get()) {
      // The subscription is tied to the button's lifetime, and a button that is not set is
      // skipped.
      _clicks.push_back(host::EventSubscription<>::WhileAlive(*b, b->onClick, std::move(handler)));
    }
  };
  bind(_purchaseButton, [this] { OnBuyButtonClicked(false); });
  bind(_instantButton, [this] { OnBuyButtonClicked(true); });
  bind(_getExtraButton, [this] { OnBuyExtraButtonClicked(); });
  bind(_getMoreXPButton, [this] { OnGetMoreXPClicked(); });
  bind(_goToButton, [this] { OnGoToClicked(); });
}

// Vouches only for the buildings manager and the game state. The islands manager may still be null
// here, so the handler that needs it tests it on its own.
bool ShopBuildingInfoContent::Live() const {
  return _buildingsManager != nullptr && _gameState != nullptr && !_gameLifetime.expired();
}

// A null element is a valid argument and empties the panel. The shared pointer keeps the selected
// element alive until the next call, so a later press still has its building.
void ShopBuildingInfoContent::Show(const BuildingShopItemElementPtr& element) {
  _element = element;
  Draw();
}

// Sets nearly every part in both directions, on and off, because the same panel is reused for one
// building after another; a part switched only on would linger for the next selection.
void ShopBuildingInfoContent::Draw() {
  // Nothing selected (an empty sub-tab, or a building the grid does not hold): nothing to describe.
  const bool shown = _element != nullptr && Live();
  SetActive(_content, shown);
  if (!shown) {
    // Hiding the content does not release the picture, so the image is deinitialized explicitly
    // before leaving.
    if (BuildingImage* image = _buildingImage.get()) image->Deinitialize();
    return;
  }
  const app::TARNBuildingProperties& building = _element->BuildingProperties();
  // Taken from the player's level on every draw, so a redraw after a level-up moves the panel from
  // the locked to the unlocked look.
  const bool unlocked = building.IsUnlocked(_gameState->Level());
  const bool habitat = building.BuildingType() == BuildingType::Habitat;
  const BuildingRarity rarity = building.BuildingRarity();

  // 1. The picture; a habitat without a species record shows the building instead.
  const app::AnimalProperties* animal = _element->AnimalProperties();
  // The frame reference is part of the test: with no frame to draw in, a habitat falls back to its
  // building picture instead of showing nothing.
  const bool showAnimal = habitat && animal != nullptr && _animalFrameView;
  if (AnimalFrameView* frame = _animalFrameView.get()) {
    frame->gameObject().SetActive(showAnimal);
    if (showAnimal) {
      frame->Initialize(animal->AnimalType(), foundation::AnimalGender::Male, foundation::AnimalAge::Adult,
                        animal->AnimalRarity(), false, false, ui::MaterialType::UITransparent, false, !unlocked);
    }
  }
  // Exactly one of the two pictures is active. When the animal is shown the building image is also
  // released, so it does not hold on to the previous building.
  if (BuildingImage* image = _buildingImage.get()) {
    image->gameObject().SetActive(!showAnimal);
    if (showAnimal) {
      image->Deinitialize();
    } else {
      image->Initialize(building, unlocked ? ui::MaterialType::UIClip : ui::MaterialType::UIClipGreyscale,
                        ui::BuildingImageFilterFallback::FullyLocked);
    }
  }
  // 2.-4.
  if (ui::FrameGradient* gradient = _frameGradient.get()) {
    // Being locked overrides rarity: a legendary building below its level gets the locked
    // gradient.
    gradient->ApplyStyle(unlocked ? GradientFor(rarity) : ui::FrameGradientType::PolaroidLevelLocked);
  }
  SetActive(_undiscoveredBlock, !unlocked);
  if (ui::VRNText* level = _unlockLevelText.get(); level != nullptr && !unlocked) {
    // Shows the first entry: a building with unlock levels 5 and 12 displays 5. An empty list
    // displays 0 instead of reading a missing element.
    const std::vector<int32_t>& levels = building.UnlockLevels();
    level->SetLocalizedString(Localization::Integer(levels.empty() ? 0 : levels.front()));
  }
  // Only a locked habitat has its name withheld; other locked buildings keep theirs.
  const LocalizedString name =
      habitat && !unlocked ? Localization::Key("undiscovered") : ShopBuildingName(building);
  if (ui::VRNText* text = _nameText.get()) text->SetLocalizedString(name);
  // 5.
  if (host::Image* badge = _specialFacilityBadge.get()) {
    // The badge depends on rarity alone, so a locked special building still shows it, in
    // greyscale.
    badge->gameObject().SetActive(rarity == BuildingRarity::Special);
    badge->SetMaterial(ui::MaterialAssetCollection::GetAsset(unlocked ? ui::MaterialType::UITransparent
                                                                      : ui::MaterialType::UIClipGreyscale));
  }
  if (ui::VRNText* size = _sizeText.get()) {
    size->gameObject().SetActive(unlocked);
    if (unlocked) {
      // The pattern is a literal, not a localization key; a footprint of 3 by 4 reads 3x4.
      size->SetLocalizedString(Localization::Format(
          Localization::Literal("{0}x{1}"),
          {Localization::Integer(building.Size().u), Localization::Integer(building.Size().v)}));
    }
  }
  if (ui::widgets::RarityBanner* banner = _rarityBanner.get()) banner->Initialize(rarity);
  // The two hints can share one spot in the layout, because a building has a single type and they
  // never show together. The decoration text, unlike the habitat one, also shows while locked.
  SetActive(_addingAnimalText, habitat && unlocked);
  SetActive(_decorationBodyText, building.BuildingType() == BuildingType::Decoration ||
                                     building.BuildingType() == BuildingType::SpecialDecoration);

  // 7. The purchase area, before the stats: the limit-reached block hides them.
  const int32_t seconds = building.ConstructionDurationSeconds();
  const app::Currency cost = _buildingsManager->GetConstructionCost(building);
  // Counts shop purchases only; buildings obtained from another source do not use up the limit
  // passed along here.
  const int32_t purchases =
      _buildingsManager->GetObtainedBuildingCount(building, foundation::BuildingObtainSource::ShopPurchase);
  // The limit depends on the player's level as well as the building's unlock levels, so it is
  // worked out anew on each draw.
  const int32_t limit = island::BuildingsManager::GetBuildingLimit(_gameState->Level(), building.UnlockLevels());
  const ShopPurchaseArea area =
      GetShopPurchaseArea(seconds, purchases, limit, building.GoldCostAtMax(), building.IsLimitedBuilding());
  // In the tree from Build, the price, tools and extra blocks sit inside this one, so for a locked
  // building their own states have no visible effect. The limit-reached block lies outside it and
  // is switched separately.
  SetActive(_purchaseButtonsBlock, unlocked);
  SetActive(_priceBlock, area.priceBlock);
  SetActive(_instantPriceBlock, area.instantBlock);
  SetActive(_toolsAmountBlock, area.instantBlock);
  SetActive(_getExtraBlock, area.getExtraBlock);
  SetActive(_limitReachedBlock, area.limitReachedBlock);
  if (ui::VRNText* text = _limitReachedText.get(); text != nullptr && area.limitReachedBlock) {
    text->SetLocalizedString(
        Localization::Format(Localization::Key("building-limit-reached-description"), {ShopBuildingName(building)}));
  }
  if (ui::buttons::VRNButton* button = _purchaseButton.get()) ApplyShopButtonStyle(*button, StyleFor(cost));
  if (ui::CurrencyView* view = _purchaseCurrencyView.get()) view->Initialize(cost);
  // Styled from the cost in the building's own properties, whereas the purchase button above uses
  // the cost returned by the buildings manager.
  if (ui::buttons::VRNButton* button = _getExtraButton.get()) {
    ApplyShopButtonStyle(*button, StyleFor(building.ConstructionCost()));
  }
  if (ui::VRNText* time = _constructionTimeText.get()) {
    time->SetLocalizedString(area.instantTime ? Localization::Key("instant") : Duration(seconds));
  }
  // When the time reads as instant there is no wait to pay off, so the instant price is neither
  // computed nor updated.
  if (!area.instantTime) {
    if (ui::CurrencyView* view = _instantCurrencyView.get()) {
      view->Initialize(_buildingsManager->GetInstantConstructionCost(building));
    }
  }

  SetActive(_statsBlock, unlocked && !area.limitReachedBlock);
  // Runs even when the stats block is hidden, because it also switches the info text, which is not
  // part of that block. That text depends on the limit as well, hence the argument.
  DrawStats(building, area.limitReachedBlock);
}

// GetShopInfoStats decides which rows appear, and the branches below fill them by concrete
// property type. The two must agree: a stat listed there but not filled here would show whatever
// its row held for an earlier building, while one filled here but not listed is skipped.
void ShopBuildingInfoContent::DrawStats(const app::TARNBuildingProperties& building, bool limitReached) {
  using S = ShopInfoStat;
  // Starts all false. The stat's enum value is the index both here and in _stats, so values must
  // stay below ShopInfoStatCount.
  std::array<bool, ShopInfoStatCount> shown{};
  for (S stat : GetShopInfoStats(building)) shown[static_cast<size_t>(stat)] = true;
  // The shown rows stack from the top of the block.
  float y = StatsTop;
  // The position moves on only after a shown row, so hidden or missing rows leave no gap: if just
  // the second, fifth and ninth rows are shown, they land at 170, 90 and 10.
  for (size_t i = 0; i < _stats.size(); ++i) {
    BuildingStat* row = _stats[i].get();
    if (row == nullptr) continue;
    if (row->gameObject().activeSelf() != shown[i]) row->gameObject().SetActive(shown[i]);
    if (!shown[i]) continue;
    host::RectTransform::Ensure(row->gameObject()).SetAnchoredPosition({0, y});
    y -= StatRowStep;
  }
  const bool unlocked = building.IsUnlocked(_gameState->Level());
  const BuildingType type = building.BuildingType();
  // Only breeding centers and movie theaters carry this text, with a key supplied by the
  // building's properties.
  const bool infoText = unlocked && !limitReached &&
                        (type == BuildingType::BreedingCenter || type == BuildingType::MovieTheater);
  SetActive(_infoTextBlock, infoText);
  if (ui::VRNText* text = _infoText.get(); text != nullptr && infoText) {
    text->SetLocalizedString(Localization::Key(building.BuildingInfoStringReference()));
  }
  // Returns null both for a stat that is not shown and for a row that was never set, so one test
  // at each use covers both cases.
  auto row = [this, &shown](S stat) -> BuildingStat* {
    return shown[static_cast<size_t>(stat)] ? _stats[static_cast<size_t>(stat)].get() : nullptr;
  };
  auto amount = [](int64_t value) { return Localization::Integer(value); };
  auto uiSprite = [](ui::UISpriteType sprite) { return ui::UISpriteAssetCollection::GetAsset(sprite); };

  // Handled before the type branches because it comes from the common building properties; the
  // branches below return early.
  if (BuildingStat* r = row(S::ConstructionReward)) {
    const app::Currency reward = building.ConstructionReward();
    r->Initialize(std::nullopt, amount(reward.Value()), std::nullopt, SmallestSprite(reward), false,
                  Localization::Format(Localization::Key("0_after_purchase"),
                                       {foundation::EnumExtensions::ToLocalization(reward.ToCurrencyType(), true)}));
  }
  if (const auto* habitat = dynamic_cast<const app::HabitatBuildingProperties*>(&building)) {
    const auto& levels = habitat->LevelPropertiesList();
    // Must precede the index below: on an empty list, size() - 1 would wrap around to a huge value
    // and the index would become 1.
    if (levels.empty()) return;
    // Describes the second level when there is one: five levels give min(1, 4) = 1, a single level
    // gives min(1, 0) = 0.
    const app::HabitatBuildingLevelProperties& level = levels[std::min<size_t>(1, levels.size() - 1)];
    if (BuildingStat* r = row(S::Needs)) {
      // The currency is built from the name of the needs type just to find its icon; the number
      // displayed is the food amount, not the 1 given here.
      r->Initialize(std::nullopt, amount(level.FoodNeedsAmount()), std::nullopt,
                    SmallestSprite(app::Currency(std::string(foundation::EnumExtensions::EnumName(habitat->NeedsType())), 1)));
    }
    if (BuildingStat* r = row(S::Appeal)) {
      r->Initialize(std::nullopt, amount(level.ProfitPerStack().GetValue(foundation::CurrencyType::Appeal)), std::nullopt,
                    SmallestSprite(app::Currency("Appeal", 1)));
    }
    if (BuildingStat* r = row(S::FeedingTime)) {
      r->Initialize(std::nullopt, Duration(level.ProfitIntervalSeconds()), std::nullopt, uiSprite(ui::UISpriteType::WaitIconSmall));
    }
    return;
  }
  if (const auto* facility = dynamic_cast<const app::FacilityBuildingProperties*>(&building)) {
    if (facility->LevelPropertiesList().empty()) return;
    // Facilities are described by their first level, unlike habitats above.
    const app::FacilityBuildingLevelProperties& level = facility->LevelPropertiesList().front();
    if (BuildingStat* r = row(S::Needs)) {
      r->Initialize(std::nullopt, Localization::Key("employees"), std::nullopt, uiSprite(ui::UISpriteType::EmployeesIcon));
    }
    if (BuildingStat* r = row(S::TimeUntilProfit)) {
      // Food storage replaces the row's label with a harvest wording; other facilities pass no
      // label.
      const std::optional<LocalizedString> label =
          type == BuildingType::FoodStorage ? std::optional<LocalizedString>(Localization::Key("time_until_harvest_label"))
                                            : std::nullopt;
      r->Initialize(std::nullopt, Duration(level.ProfitIntervalSeconds()), std::nullopt,
                    uiSprite(ui::UISpriteType::WaitIconSmall), false, label);
    }
    if (BuildingStat* r = row(S::Profit)) {
      // Only the first currency of the profit is shown, since the row has room for a single amount
      // and icon.
      const app::Currency profit = level.ProfitPerStack().GetCurrency(0);
      r->Initialize(std::nullopt, amount(profit.Value()), std::nullopt, SmallestSprite(profit));
    }
    if (BuildingStat* r = row(S::MaxStock)) r->Initialize(std::nullopt, amount(level.ProfitMaxStacks()));
    if (BuildingStat* r = row(S::Power)) {
      r->Initialize(std::nullopt, amount(level.MaxPower()));
      // Unlimited power gets the infinity icon, and the flag is false only in that case; any other
      // power type has no icon.
      r->SetCurrentValueIcon(level.PowerType() == foundation::BuildingPowerType::Unlimited
                                 ? BuildingStat::IconType::InfinitValueCurrent
                                 : BuildingStat::IconType::None,
                             level.PowerType() != foundation::BuildingPowerType::Unlimited);
    }
    return;
  }
  if (const auto* lounge = dynamic_cast<const app::EmployeeLoungeBuildingProperties*>(&building)) {
    // An empty level list leaves nothing to read, and front() on it would be undefined, so the
    // rows stay unfilled. The trash can branch does the same.
    if (lounge->LevelPropertiesList().empty()) return;
    if (BuildingStat* r = row(S::WorkingRange)) r->Initialize(std::nullopt, amount(lounge->LevelPropertiesList().front().Range()));
    if (BuildingStat* r = row(S::Provides)) {
      r->Initialize(std::nullopt, Localization::Key("employees"), std::nullopt, uiSprite(ui::UISpriteType::EmployeesIcon));
    }
    return;
  }
  if (const auto* trash = dynamic_cast<const app::TrashCanBuildingProperties*>(&building)) {
    if (trash->LevelPropertiesList().empty()) return;
    const auto& level = trash->LevelPropertiesList().front();
    if (BuildingStat* r = row(S::Appeal)) {
      // Here the appeal is a plain number on the level rather than part of a profit, so the
      // currency serves only to pick the icon.
      r->Initialize(std::nullopt, amount(level.Appeal()), std::nullopt, SmallestSprite(app::Currency("Appeal", 1)));
    }
    if (BuildingStat* r = row(S::WorkingRange)) r->Initialize(std::nullopt, amount(level.Range()));
    if (BuildingStat* r = row(S::TrashCapacity)) r->Initialize(std::nullopt, amount(level.Capacity()));
    return;
  }
  // These values lie on the properties themselves rather than on a level, so no check for an empty
  // level list is needed.
  if (const auto* special = dynamic_cast<const app::SpecialDecorationBuildingProperties*>(&building)) {
    if (BuildingStat* r = row(S::Needs)) {
      r->Initialize(std::nullopt, Localization::Key("water"), std::nullopt, uiSprite(ui::UISpriteType::WateringCan));
    }
    if (BuildingStat* r = row(S::Profit)) {
      const app::Currency& restore = special->RestoreReward();
      // Amount, icon and label all come from the same reward, so they cannot name different
      // currencies.
      r->Initialize(std::nullopt, amount(restore.Value()), std::nullopt, SmallestSprite(restore), false,
                    foundation::EnumExtensions::ToLocalization(restore.ToCurrencyType(), true));
    }
    if (BuildingStat* r = row(S::Deterioration)) r->Initialize(std::nullopt, Duration(special->DeteriorationIntervalSeconds()));
  }
}

// Works out the cost at the moment of the press instead of reusing the drawn one, so the action
// receives the price that applies now. Nothing is spent or built here; the callback gets the
// building, the mode and the cost.
void ShopBuildingInfoContent::OnBuyButtonClicked(bool instant) {
  if (!_element || !Live() || !_buyAction) return;
  const app::TARNBuildingProperties& building = _element->BuildingProperties();
  const app::Currency cost = instant ? _buildingsManager->GetInstantConstructionCost(building)
                                     : _buildingsManager->GetConstructionCost(building);
  _buyAction(building, instant, cost);
}

// Uses no manager, so only the selection and the callback are checked.
void ShopBuildingInfoContent::OnBuyExtraButtonClicked() {
  if (_element && _buyExtraAction) _buyExtraAction(_element->BuildingProperties());
}

// Tests the popup manager directly rather than through Live(), which does not look at that
// pointer. The lifetime check stops a press from reaching a manager that has gone with its game.
void ShopBuildingInfoContent::OnGetMoreXPClicked() {
  if (_popupManager == nullptr || _gameLifetime.expired()) return;
  _popupManager->RequestInActiveSequence(std::make_shared<app::XPInfoPopupRequest>());
}

// Looks for a placed building of the selected kind and scrolls the current island's camera to it.
// The popup is closed in every case, even when nothing is selected or no such building is found.
void ShopBuildingInfoContent::OnGoToClicked() {
  if (_element && _islandsManager != nullptr && !_gameLifetime.expired()) {
    const app::TARNBuildingProperties* properties = &_element->BuildingProperties();
    buildings::TARNBuilding* placed = _islandsManager->FindBuilding<buildings::TARNBuilding>(
        [properties](const buildings::TARNBuilding& b) { return &b.BuildingProperties() == properties; });
    if (placed != nullptr) {
      // There may be no current island, in which case the camera stays put and the popup still
      // closes.
      if (island::Island* current = _islandsManager->CurrentIsland()) current->CameraOperator().ScrollTo(*placed, GoToScrollSeconds);
    }
  }
  if (popups::Popup* popup = _parentPopup.get()) popup->OnCloseClicked();
}

// Subscriptions go first, because their handlers capture this object and read the element that is
// released last.
void ShopBuildingInfoContent::OnDestroy() {
  _clicks.clear();
  if (BuildingImage* image = _buildingImage.get()) image->Deinitialize();
  _element.reset();
}

// ---- the stand-in art ----

ShopBuildingInfoContent& ShopBuildingInfoContent::Build(host::GameObject& parent, host::Vector2 size,
                                                        host::Vector2 position) {
  namespace parts = popups::parts;
  // Creates the whole panel under the given parent and returns the component with its references
  // filled in. It sets no managers or callbacks, so Initialize and then Show are still needed
  // before anything is visible.
  host::GameObject& root = parts::Element("InfoPanel", parent, size, position);
  auto& info = root.Add<ShopBuildingInfoContent>();
  host::GameObject& content = parts::Element("Content", root, size);
  info._content = &content;
  // Vertical positions are counted from the panel's centre, so its upper edge is half the height.
  // With a height of 1200, top is 600 and the picture, centred at top - 190 and 300 high, spans
  // 560 down to 260.
  const float top = size.y / 2;

  host::GameObject& picture = parts::Element("Picture", content, {size.x - 40, 300}, {0, top - 190});
  picture.Add<host::Image>();
  info._frameGradient = &picture.Add<ui::FrameGradient>();
  info._buildingImage = &BuildingImage::Build(picture, {size.x - 80, 260});
  auto& animal = parts::Element("AnimalFrame", picture, {240, 240}).Add<AnimalFrameView>();
  // The sprite sits on the frame's own object, so switching the frame off in Draw hides it too.
  animal._animalSprite = &animal.gameObject().Add<host::Image>();
  info._animalFrameView = &animal;
  host::GameObject& badge = parts::Element("SpecialFacilityBadge", picture, {60, 60}, {-(size.x / 2 - 60), 110});
  info._specialFacilityBadge = &badge.Add<host::Image>();
  info._sizeText = &parts::Label("Size", picture, {100, 40}, {size.x / 2 - 80, -120});
  host::GameObject& banner = parts::Element("RarityBanner", content, {size.x - 60, 50}, {0, top - 370});
  info._rarityBanner = &banner.Add<ui::widgets::RarityBanner>(ui::widgets::RarityBannerSettings{
      .bannerGradient = &banner.Add<ui::BannerGradient>(), .rarityText = &parts::Label("Rarity", banner, {size.x - 60, 50})});
  info._nameText = &parts::Label("Name", content, {size.x - 20, 60}, {0, top - 430});
  info._addingAnimalText = &parts::Label("AddingAnimal", content, {size.x - 20, 40}, {0, top - 475}, "add_animal_hint").gameObject();
  info._decorationBodyText = &parts::Label("DecorationBody", content, {size.x - 20, 40}, {0, top - 475}, "decoration_body").gameObject();

  host::GameObject& stats = parts::Element("Stats", content, {size.x - 20, 420}, {0, top - 720});
  info._statsBlock = &stats;
  struct RowSpec {
    ShopInfoStat stat;
    const char* name;
    const char* key;
  };
  // Each entry names its stat, which picks the slot in _stats, so the order of this table does not
  // affect the order on screen. A stat without an entry would keep an empty reference, which
  // DrawStats skips.
  constexpr RowSpec kRows[] = {
      {ShopInfoStat::ConstructionReward, "ConstructionReward", "reward"},
      {ShopInfoStat::Needs, "Needs", "stat.needs"},
      {ShopInfoStat::Appeal, "Appeal", "appeal"},
      {ShopInfoStat::FeedingTime, "FeedingTime", "feeding_time"},
      {ShopInfoStat::WorkingRange, "WorkingRange", "range"},
      {ShopInfoStat::Profit, "Profit", "produces"},
      {ShopInfoStat::TimeUntilProfit, "TimeUntilProfit", "time_until_profit"},
      {ShopInfoStat::Provides, "Provides", "provides"},
      {ShopInfoStat::MaxStock, "MaxStock", "max_stacks"},
      {ShopInfoStat::TrashCapacity, "TrashCapacity", "capacity"},
      {ShopInfoStat::Deterioration, "Deterioration", "deterioration"},
      {ShopInfoStat::Power, "Power", "power"},
  };
  // The rows of one kind stack from the top; at most five show at once.
  for (const RowSpec& spec : kRows) {
    // Each row gets its own style object because the label key differs from row to row.
    auto style = std::make_shared<BuildingStatStyle>();
    style->LocalizationKey = spec.key;
    BuildingStat& row = BuildingStat::Build(spec.name, stats, style, {size.x - 40, 70});
    info._stats[static_cast<size_t>(spec.stat)] = &row;
    // Rows start hidden and without a position; DrawStats places the ones it shows.
    row.gameObject().SetActive(false);
  }

  host::GameObject& infoBlock = parts::Element("InfoText", content, {size.x - 20, 120}, {0, top - 600});
  info._infoTextBlock = &infoBlock;
  info._infoText = &parts::Label("Text", infoBlock, {size.x - 20, 120});

  // Centred 150 above the panel's lower edge and 260 high, which leaves a margin of 20 below it.
  host::GameObject& purchase = parts::Element("PurchaseButtons", content, {size.x - 20, 260}, {0, -size.y / 2 + 150});
  info._purchaseButtonsBlock = &purchase;
  host::GameObject& price = parts::Element("Price", purchase, {size.x - 20, 120}, {0, 60});
  info._priceBlock = &price;
  // Within the 200-wide view the icon covers -95 to -45 and the amount -35 to 95, so there is a
  // gap of 10 between them.
  auto currencyView = [](host::GameObject& parent) -> ui::CurrencyView& {
    auto& view = parts::Element("Cost", parent, {200, 60}).Add<ui::CurrencyView>();
    view._amountText = &parts::Label("Amount", view.gameObject(), {130, 60}, {30, 0});
    view._icon = &parts::Element("Icon", view.gameObject(), {50, 50}, {-70, 0}).Add<host::Image>();
    return view;
  };
  // The label is empty because the cost view placed on the button is its caption. For a panel 600
  // wide, this button covers -290 to -10 and the instant one 10 to 290, leaving 20 between them.
  auto& buy = parts::Button("PurchaseButton", price, {size.x / 2 - 20, 100}, {-(size.x / 4), 0}, "");
  info._purchaseButton = &buy;
  info._purchaseCurrencyView = &currencyView(buy.gameObject());
  info._purchaseButtonMaskTransform = &host::RectTransform::Ensure(buy.gameObject());
  host::GameObject& instant = parts::Element("InstantPrice", price, {size.x / 2 - 20, 100}, {size.x / 4, 0});
  info._instantPriceBlock = &instant;
  auto& instantButton = parts::Button("InstantButton", instant, {size.x / 2 - 20, 100}, {0, 0}, "");
  info._instantButton = &instantButton;
  info._instantCurrencyView = &currencyView(instantButton.gameObject());
  host::GameObject& tools = parts::Element("ToolsAmount", purchase, {size.x - 20, 40}, {0, -20});
  info._toolsAmountBlock = &tools;
  // A child of the purchase block rather than of the price block, so the time does not disappear
  // along with the prices.
  info._constructionTimeText = &parts::Label("ConstructionTime", purchase, {size.x - 20, 40}, {0, -60});
  // Occupies the same place as the price block, so the two are meant to be shown in turn.
  host::GameObject& extra = parts::Element("GetExtra", purchase, {size.x - 20, 120}, {0, 60});
  info._getExtraBlock = &extra;
  info._getExtraButton = &parts::Button("GetExtraButton", extra, {size.x - 60, 100}, {0, 0}, "get_extra");
  host::GameObject& limitReached = parts::Element("LimitReached", content, {size.x - 20, 200}, {0, -size.y / 2 + 300});
  info._limitReachedBlock = &limitReached;
  info._limitReachedText = &parts::Label("Text", limitReached, {size.x - 20, 200});
  info._goToButton = &parts::Button("GoToButton", content, {140, 60}, {size.x / 2 - 90, top - 60}, "go_to");

  host::GameObject& undiscovered = parts::Element("Undiscovered", content, {size.x - 20, 300}, {0, -size.y / 2 + 200});
  info._undiscoveredBlock = &undiscovered;
  parts::Label("UnlocksAt", undiscovered, {size.x - 20, 50}, {0, 110}, "unlocks_at_level");
  info._unlockLevelText = &parts::Label("UnlockLevel", undiscovered, {size.x - 20, 60}, {0, 55});
  // Created without a caption; the separate label below receives its text in Initialize, where the
  // name of the currency is formatted in.
  auto& xp = parts::Button("GetMoreXPButton", undiscovered, {size.x - 60, 100}, {0, -60}, "");
  info._getMoreXPButton = &xp;
  info._getMoreXPButtonText = &parts::Label("Text", xp.gameObject(), {size.x - 80, 90});
  // Hiding the content hides everything inside it, so the panel starts blank. The other four are
  // switched off as well, so they do not appear by default once Draw turns the content on.
  for (host::GameObject* o : {&extra, &limitReached, &undiscovered, &infoBlock, &content}) o->SetActive(false);
  return info;
}

}  // namespace fernwake::views
