/*
 * Draws one building card in the shop, sends its taps to the shared selection, and fills the shop
 * tabs' badges with counts of new buildings. Initialize binds a card to an element, after which
 * Draw derives the whole look from lock state, rarity, purchases and limit. A tap goes to
 * ShopSelection, whose change event comes back to the bound cards so that each updates its own
 * highlight. The tab controllers hand dependencies to their tabs before they start, because the
 * badges read them when a tab is shown.
 */
#include "views/shop/building_shop_item_view.h"

#include <functional>
#include <string>
#include <utility>

#include "foundation/text/localization.h"
#include "popups/template_parts.h"
#include "ui/buttons/button_style.h"
#include "ui/collections/presentation_collections.h"
#include "ui/collections/ui_sprite_collection.h"

namespace fernwake::views {

using foundation::BuildingRarity;
using foundation::BuildingType;
using foundation::Localization;

// ---- ShopSelection ----

void ShopSelection::SelectBuilding(BuildingShopItemElementPtr element) {
  // Stored before the event is raised, so a handler that asks for the selected element already
  // gets the new one. Selecting the same element again raises the event again.
  _selected = std::move(element);
  SelectionChangedEvent.Raise(_selected);
}

// ---- BuildingShopItemView ----

void ApplyShopButtonStyle(ui::buttons::VRNButton& button, foundation::ButtonStyleType style) {
  // Styles come from the scene's collection; without it (a bare test scene) the button keeps its look.
  if (ui::buttons::ButtonStyleAssetCollection::Instance() == nullptr || button.InteractableStyleType() == style) return;
  button.SetInteractableStyle(style);
}

namespace {

// Legendary shares the rare look. Special does not count as rare: it gets the common frame, plus
// the facility badge in Draw.
bool IsRare(BuildingRarity rarity) { return rarity == BuildingRarity::Rare || rarity == BuildingRarity::Legendary; }

// Gold alone gets the gold button; every other currency falls through to green.
foundation::ButtonStyleType StyleFor(const app::Currency& currency) {
  return currency.ToCurrencyType() == foundation::CurrencyType::Gold ? foundation::ButtonStyleType::RectangleGold
                                                                      : foundation::ButtonStyleType::RectangleGreen;
}

// An unset reference is skipped, so a scene may omit optional parts, and an object already in the
// wanted state is not toggled again.
void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (host::GameObject* o = object.get(); o != nullptr && o->activeSelf() != active) o->SetActive(active);
}

}  // namespace

// May be called again to bind the same view to another element. With a null element nothing is
// drawn and the tap handlers do nothing, since they check _element first.
void BuildingShopItemView::Initialize(island::BuildingsManager& buildingsManager, ShopSelection& selection,
                                      economy::GameState& gameState, const BuildingShopItemElementPtr& element) {
  _buildingsManager = &buildingsManager;
  _selection = &selection;
  _gameState = &gameState;
  _element = element;
  // Bound once per view. The handlers read _element at the moment of the tap, so a rebind needs no
  // new subscriptions; adding them again would make one tap buy twice.
  if (_clicks.empty()) {
    auto bind = [this](const host::Ref<ui::buttons::VRNButton>& button, std::function<void()> handler) {
      if (ui::buttons::VRNButton* b = button.get()) {
        _clicks.push_back(host::EventSubscription<>::WhileAlive(*b, b->onClick, std::move(handler)));
      }
    };
    bind(_itemButton, [this] { OnClicked(); });
    bind(_quickBuyButton, [this] { OnBuyClicked(); });
    bind(_getExtraButton, [this] { OnBuyExtraClicked(); });
  }
  if (!element) return;
  // Needed before Draw, which uses _cost for the price label and possibly for the button style.
  _cost = buildingsManager.GetConstructionCost(element->BuildingProperties());
  // Compares pointers, not contents: a different element object for the same building does not
  // count as selected.
  _isSelected = selection.SelectedBuildingShopItemElement() == element;
  _selectionChanged = host::EventSubscription<const BuildingShopItemElementPtr&>(
      selection.SelectionChangedEvent, {this, &BuildingShopItemView::OnSelectionChanged});
  // Draw comes before SetSeen, so the banner is chosen from the viewed history as it stood before
  // this showing.
  Draw();
  element->SetSeen();
}

// Reads _element, the manager, the game state and _cost without null checks, so it may run only
// after Initialize has set them for a non-null element.
void BuildingShopItemView::Draw() {
  const BuildingShopItemElement& element = *_element;
  const app::TARNBuildingProperties& building = element.BuildingProperties();
  const bool available = !element.IsLocked();
  const BuildingRarity rarity = building.BuildingRarity();
  const ui::MaterialType material = available ? ui::MaterialType::UIClip : ui::MaterialType::UIClipGreyscale;
  // Counts shop purchases only; copies of the building obtained from another source do not use up
  // the limit shown here.
  const int32_t purchases =
      _buildingsManager->GetObtainedBuildingCount(building, foundation::BuildingObtainSource::ShopPurchase);
  const int32_t limit = island::BuildingsManager::GetBuildingLimit(_gameState->Level(), building.UnlockLevels());

  _unlockState = GetBuildingShopUnlockState(element.IsLocked(), _buildingsManager->HasViewedShopBuilding(building),
                                            purchases, limit);
  const ui::MaterialPtr materialAsset = ui::MaterialAssetCollection::GetAsset(material);
  for (host::Image* image : {_facilityBadgeImage.get(), _outerFrameImage.get(), _borderImage.get()}) {
    if (image != nullptr && image->material() != materialAsset) image->SetMaterial(materialAsset);
  }

  // A habitat shows its animal; one without a species record falls back to the building's picture.
  const app::AnimalProperties* animal = element.AnimalProperties();
  // All three conditions must hold. A habitat with a species record but no authored animal frame
  // still shows the building picture.
  const bool showAnimal = building.BuildingType() == BuildingType::Habitat && animal != nullptr && _animalFrameView;
  if (AnimalFrameView* frame = _animalFrameView.get()) {
    frame->gameObject().SetActive(showAnimal);
    if (showAnimal) {
      frame->Initialize(animal->AnimalType(), foundation::AnimalGender::Male, foundation::AnimalAge::Adult,
                        animal->AnimalRarity(), false, false, material, false, !available);
    }
  }
  if (BuildingImage* image = _buildingImage.get()) {
    image->gameObject().SetActive(!showAnimal);
    if (showAnimal) {
      // The view may have shown another building before this bind, so the hidden image is released
      // rather than left holding the old one.
      image->Deinitialize();
    } else {
      image->Initialize(building, material, ui::BuildingImageFilterFallback::FullyLocked);
    }
  }

  if (host::Image* frame = _outerFrameImage.get()) {
    // The lock wins over rarity: a locked Legendary gets the grey frame, yet its rare border stays
    // on, because that depends on rarity alone and is only greyed by the material set above.
    const std::shared_ptr<host::Sprite>& sprite =
        !available ? _greyFrameSprite : (IsRare(rarity) ? _rareFrameSprite : _commonFrameSprite);
    if (sprite && frame->sprite() != sprite) frame->SetSprite(sprite);
  }
  SetActive(_rareBorder, IsRare(rarity));
  if (ui::FrameGradient* gradient = _innerGradient.get()) {
    gradient->ApplyStyle(!available ? ui::FrameGradientType::PolaroidLevelLocked
                                    : (IsRare(rarity) ? ui::FrameGradientType::PolaroidRare
                                                      : ui::FrameGradientType::PolaroidCommon));
  }
  if (host::Image* background = _limitBackground.get()) {
    // When the collection has no such sprite, the background keeps the one it has.
    if (auto sprite = ui::UISpriteAssetCollection::GetAsset(IsRare(rarity) ? ui::UISpriteType::BuildingLimitBackgroundRare
                                                                           : ui::UISpriteType::BuildingLimitBackground)) {
      if (background->sprite() != sprite) background->SetSprite(sprite);
    }
  }
  SetActive(_facilityBadge, rarity == BuildingRarity::Special);
  if (ui::VRNText* name = _nameText.get()) name->SetLocalizedString(ShopBuildingName(building));

  const BuildingShopItemButtons buttons =
      GetBuildingShopItemButtons(available, purchases, limit, building.GoldCostAtMax(), building.IsLimitedBuilding());
  SetActive(_limitBlock, buttons.limitBlock);
  if (ui::VRNText* text = _limitText.get(); text != nullptr && buttons.limitBlock) {
    // Purchases come first, then the limit: with 2 bought and a limit of 5, the text is formatted
    // from 2 and 5.
    text->SetLocalizedString(Localization::Format(Localization::Key("teams.x_out_of_y"),
                                                  {Localization::Integer(purchases), Localization::Integer(limit)}));
  }
  // One style serves both the buy and the extra button. If styleFromCost is set and _cost is in
  // gold, they turn gold; if it is clear, the building's listed cost decides. The price label
  // shows _cost either way.
  const foundation::ButtonStyleType style = StyleFor(buttons.styleFromCost ? _cost : building.ConstructionCost());
  if (ui::buttons::VRNButton* buy = _quickBuyButton.get()) {
    buy->gameObject().SetActive(buttons.quickBuy);
    if (buttons.quickBuy) {
      ApplyShopButtonStyle(*buy, style);
      if (ui::CurrencyView* cost = _quickBuyCurrencyView.get()) cost->Initialize(_cost);
    }
  }
  if (ui::buttons::VRNButton* extra = _getExtraButton.get()) {
    extra->gameObject().SetActive(buttons.getExtra);
    if (buttons.getExtra) ApplyShopButtonStyle(*extra, style);
  }
  SetActive(_limitReachedButton, buttons.limitReached);
  SetActive(_lock, element.IsLocked());
  if (ui::VRNText* level = _lockLevelText.get(); level != nullptr && element.IsLocked()) {
    level->SetLocalizedString(Localization::Integer(element.NextUnlockLevel()));
  }
  // The state holds a single value, so at most one of the two banners is on; they share the same
  // place on the card.
  SetActive(_newBanner, _unlockState == BuildingShopUnlockState::New);
  SetActive(_extraBanner, _unlockState == BuildingShopUnlockState::Extra);
  DrawSelection();
}

// Deselecting must also reset the tweener, or the card would stay in the middle of its animation.
void BuildingShopItemView::DrawSelection() {
  SetActive(_selectionFrame, _isSelected);
  if (ui::tweening::Tweener* tweener = _selectionTweener.get()) {
    if (_isSelected) {
      tweener->Play();
    } else {
      tweener->StopAndReset(false);
    }
  }
}

void BuildingShopItemView::OnSelectionChanged(const BuildingShopItemElementPtr& element) {
  // The null check matters: without it, an unbound view would match a cleared selection, null
  // against null, and light up.
  const bool selected = _element != nullptr && element == _element;
  // A selection change reaches every subscribed card, but only those whose own state flips redraw,
  // normally the old and the new one.
  if (selected == _isSelected) return;
  _isSelected = selected;
  DrawSelection();
}

// Unsubscribes first, so no selection event arrives while the view is being emptied. The button
// subscriptions stay for the next Initialize. Running it twice is harmless to the fields, as
// OnDestroy does after an earlier call.
void BuildingShopItemView::Deinitialize() {
  _selectionChanged.Reset();
  if (BuildingImage* image = _buildingImage.get()) image->Deinitialize();
  if (ui::tweening::Tweener* tweener = _selectionTweener.get()) tweener->StopAndReset(false);
  _element.reset();
  _isSelected = false;
}

void BuildingShopItemView::OnClicked() {
  if (_selection != nullptr && _element) _selection->SelectBuilding(_element);
}

void BuildingShopItemView::OnBuyClicked() {
  if (_selection == nullptr || !_element) return;
  // The selection change may rebind this view: hold the element through the press.
  const BuildingShopItemElementPtr element = _element;
  // Selects before buying, so listeners already see this building as the selected one when the
  // purchase starts.
  _selection->SelectBuilding(element);
  _selection->BuyBuilding(element->BuildingProperties());
}

// Unlike the normal buy, this leaves the current selection as it is.
void BuildingShopItemView::OnBuyExtraClicked() {
  if (_selection != nullptr && _element) _selection->BuyExtraBuilding(_element->BuildingProperties());
}

void BuildingShopItemView::OnDestroy() {
  Deinitialize();
  // Deinitialize keeps these for reuse; only destruction drops them.
  _clicks.clear();
}

const host::Template<BuildingShopItemView>& BuildingShopItemView::Template() {
  namespace parts = popups::parts;
  // Made on the first call and kept for the program's life, so the returned reference stays valid.
  // The lambda builds the card in code and fills the fields a scene would otherwise author.
  static const host::Template<BuildingShopItemView> kTemplate("BuildingShopItemView", []() -> BuildingShopItemView& {
    constexpr float w = BuildingShopItemElement::ElementWidth;
    constexpr float h = BuildingShopItemElement::ElementHeight;
    host::GameObject& root = host::GameObject::Create("BuildingShopItemView");
    host::RectTransform::Ensure(root).SetSizeDelta({w, h});
    auto& view = root.Add<BuildingShopItemView>();
    view._outerFrameImage = &root.Add<host::Image>();
    view._outerFrameImage->SetColor(host::Color{0.55f, 0.47f, 0.36f, 1});
    view._itemButton = &root.Add<ui::buttons::VRNButton>();
    host::GameObject& inner = parts::Element("InnerFrame", root, {w - 20, h - 20});
    inner.Add<host::Image>();
    view._innerGradient = &inner.Add<ui::FrameGradient>();
    host::GameObject& border = parts::Element("RareBorder", root, {w, h});
    view._borderImage = &border.Add<host::Image>();
    view._rareBorder = &border;
    view._buildingImage = &BuildingImage::Build(root, {w - 40, 150});
    host::RectTransform::Ensure(view._buildingImage->gameObject()).SetAnchoredPosition({0, 30});
    // Takes the same spot as the building image, (0, 30); Draw activates one and hides the other.
    auto& animal = parts::Element("AnimalFrame", root, {150, 150}, {0, 30}).Add<AnimalFrameView>();
    animal._animalSprite = &animal.gameObject().Add<host::Image>();
    view._animalFrameView = &animal;
    view._nameText = &parts::Label("Name", root, {w - 20, 34}, {0, -62});
    host::GameObject& badge = parts::Element("FacilityBadge", root, {44, 44}, {-78, 105});
    view._facilityBadgeImage = &badge.Add<host::Image>();
    view._facilityBadge = &badge;
    host::GameObject& limit = parts::Element("Limit", root, {90, 36}, {55, 105});
    view._limitBackground = &limit.Add<host::Image>();
    view._limitBlock = &limit;
    view._limitText = &parts::Label("Count", limit, {90, 36});
    // The buy button, the extra button, the limit label and the lock all sit at (0, -106), so any
    // two active together would overlap. Draw switches each of them.
    auto& buy = parts::Button("QuickBuyButton", root, {190, 56}, {0, -106}, "");
    auto& cost = parts::Element("Cost", buy.gameObject(), {170, 50}).Add<ui::CurrencyView>();
    cost._amountText = &parts::Label("Amount", cost.gameObject(), {110, 50}, {25, 0});
    cost._icon = &parts::Element("Icon", cost.gameObject(), {44, 44}, {-55, 0}).Add<host::Image>();
    view._quickBuyButton = &buy;
    view._quickBuyCurrencyView = &cost;
    view._getExtraButton = &parts::Button("GetExtraButton", root, {190, 56}, {0, -106}, "get_extra");
    view._limitReachedButton = &parts::Label("LimitReached", root, {190, 56}, {0, -106}, "limit_reached").gameObject();
    host::GameObject& lock = parts::Element("Lock", root, {120, 56}, {0, -106});
    lock.Add<host::Image>().SetColor(host::Color{0.25f, 0.22f, 0.2f, 1});
    view._lock = &lock;
    view._lockLevelText = &parts::Label("Level", lock, {120, 56});
    auto banner = [&root](const char* name, const char* key, host::Color colour) -> host::GameObject& {
      host::GameObject& object = parts::Element(name, root, {120, 36}, {-40, 118});
      object.Add<host::Image>().SetColor(colour);
      parts::Label("Text", object, {120, 36}, {0, 0}, key);
      return object;
    };
    view._newBanner = &banner("NewBanner", "new", host::Color{0.85f, 0.2f, 0.2f, 1});
    view._extraBanner = &banner("ExtraBanner", "extra", host::Color{0.2f, 0.45f, 0.85f, 1});
    host::GameObject& selection = parts::Element("SelectionFrame", root, {w + 8, h + 8});
    // Drawn over the item, it lets touches through to the buttons under it.
    host::Image& highlight = selection.Add<host::Image>();
    highlight.SetColor(host::Color{1.0f, 0.85f, 0.2f, 0.35f});
    highlight.raycastTarget = false;
    view._selectionFrame = &selection;
    // Keeps the state-dependent parts hidden until Draw has decided on them.
    for (host::GameObject* o : {&lock, &selection, view._newBanner.get(), view._extraBanner.get(),
                                view._limitReachedButton.get(), &view._getExtraButton->gameObject()}) {
      o->SetActive(false);
    }
    return view;
  });
  return kTemplate;
}

// ---- tabs ----

void TARNShopPopupTabView::ShowInternal() {
  if (host::GameObject* button = _defaultButton.get()) button->SetActive(true);
}

// Can run at each showing of a tab: the old subscription is reset first, so one history change
// never updates the badge twice. The final Update sets the count at once instead of waiting for a
// change.
void ShopNewBuildingsBadge::Start(const ShopPopupTabDependencies& dependencies, ui::buttons::BadgeView* badge,
                                  BuildingType type, bool showCount) {
  _buildingsManager = dependencies.buildingsManager;
  _gameLifetime = dependencies.gameLifetime;
  _badge = badge;
  _type = type;
  _showCount = showCount;
  _historyChanged.Reset();
  if (_buildingsManager != nullptr && !_gameLifetime.expired()) {
    _historyChanged = host::EventSubscription<>::WhileAlive(
        _gameLifetime, _buildingsManager->ViewedShopBuildingHistoryChangedEvent, {this, &ShopNewBuildingsBadge::Update});
  }
  Update();
}

void ShopNewBuildingsBadge::Update() {
  // The manager is held as a plain pointer, so it is used only while the game's lifetime lasts.
  // Otherwise, or when counting is off, the badge gets 0: with 3 new buildings and _showCount
  // false, the amount is still 0.
  const bool live = _buildingsManager != nullptr && !_gameLifetime.expired();
  _count = live && _showCount ? _buildingsManager->GetNewBuildingCount(_type) : 0;
  if (ui::buttons::BadgeView* badge = _badge.get()) badge->SetAmount(_count);
}

void TARNShopPopupBuildingTabView::ShowInternal() {
  TARNShopPopupTabView::ShowInternal();
  // The tab's id doubles as the building type whose new entries are counted.
  _badge.Start(_dependencies, _badgeView.get(), TabId(), true);
}

void ShopBuildingContentTabView::ShowInternal() { _badge.Start(_dependencies, _badgeView.get(), TabId(), _showBadge); }

// Dependencies go to the tabs before the base controller starts, so a tab shown from then on finds
// them set. Empty slots in the list are skipped.
void TARNShopPopupTabController::Initialize(const ShopPopupTabDependencies& dependencies) {
  for (const auto& tab : _tabs) {
    if (tab) tab->Initialize(dependencies);
  }
  TabController::Initialize();
}

// Same order as above, but the content tabs only store the dependencies here and use them when
// shown.
void ShopBuildingContentTabController::Initialize(const ShopPopupTabDependencies& dependencies) {
  for (const auto& tab : _tabs) {
    if (tab) tab->SetDependencies(dependencies);
  }
  TabController::Initialize();
}

}  // namespace fernwake::views
