/*
 * Drives the building shop popup and assembles its object tree. An opening request picks a main
 * tab; the matching group shows one sub-content, whose list filters and sorts the buildings on
 * offer and settles the selection. The lists of a group share that group's selection object, and
 * its events travel back through the group to the info panel and, for purchases, to the popup,
 * which passes them on as placement requests. Initialize has to come before showing, because
 * groups and lists return early without their managers. The builders at the end create inactive
 * contents that the tab logic switches on.
 */
#include "views/shop/tarn_shop_popup.h"

#include <functional>
#include <utility>

#include "app/popups/generic_popup_request.h"
#include "app/popups/get_more_popup_request.h"
#include "buildings/builder/building_builder.h"
#include "buildings/builder/building_builder_request.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "host/ui/image.h"
#include "host/ui/layout_queue.h"
#include "host/ui/rect_transform.h"
#include "island/island.h"
#include "island/requests/island_popup_requests.h"
#include "popups/template_parts.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/ui_sprite_collection.h"

namespace fernwake::views {

using foundation::BuildingType;
using foundation::EnumExtensions::Contains;
using foundation::EnumExtensions::HasOverlap;

// ---- ShopBuildingsRecyclerScrollRect ----

void ShopBuildingsRecyclerScrollRect::Initialize(island::BuildingsManager& buildingsManager,
                                                 economy::GameState& gameState, ShopSelection& selection,
                                                 const app::Properties& properties) {
  // Only the addresses are stored, so the four objects have to stay alive for as long as the list
  // may be shown or hidden.
  _buildingsManager = &buildingsManager;
  _gameState = &gameState;
  _selection = &selection;
  _properties = &properties;
}

// Fills the list anew for one type. The player's level is read on each call, so the filter and the
// order follow the current level. The scroll comes last because it searches the elements that were
// just handed to the recycler.
void ShopBuildingsRecyclerScrollRect::Show(BuildingType type) {
  // Initialize sets the four pointers together, so testing two of them is enough to tell whether
  // it has run.
  if (_buildingsManager == nullptr || _properties == nullptr) {
    host::EngineLog::Warning("[ShopBuildingsRecyclerScrollRect] Show before Initialize");
    return;
  }
  // Set before the scroll at the end, which compares the current selection with this type to
  // decide whether to keep it.
  _type = type;
  // 1. The columns the viewport holds, once its layout is current.
  if (host::RectTransform* root = dynamic_cast<host::RectTransform*>(&gameObject().transform())) {
    // The list may have been activated a moment ago. Without a forced pass the viewport could
    // still report an old width, and the column count below would be wrong.
    host::LayoutQueue::ForceRebuildLayoutImmediate(*root);
  }
  const int32_t columns = ShopGridColumns(viewRect().rect().width);
  if (columns != Columns()) SetColumns(columns);
  // 2. The elements.
  const app::FeatureFlagProperties& flags = _properties->FeatureFlagProperties();
  std::vector<BuildingShopItemElementPtr> elements = FilterShopBuildings(
      _properties->BuildingPropertiesList().GetBuildings(foundation::BuildingAvailability::Shop, type),
      _properties->AllAnimalProperties(),
      ShopFilterSettings{_gameState->Level(), _gameState->MaxLevel(), flags.TrashEnabled(), flags.MovieTheaterEnabled()});
  // Sorting has to happen before the move on the next line, which gives the vector away. The order
  // also matters for the selection: with no fitting earlier choice, the first matching element is
  // the one selected.
  TARNShopPopupComparer(_gameState->Level()).Sort(elements);
  RecyclerScrollRect::Initialize(std::move(elements));
  // 3.-4.
  TryScrollToBuilding(type);
}

// Matches by the address of the building record, not by its contents, so a copy of a record is
// never found. Returns null when the list holds no elements or the filter left the building out.
BuildingShopItemElementPtr ShopBuildingsRecyclerScrollRect::FindElement(const app::TARNBuildingProperties& building) const {
  if (!Elements()) return nullptr;
  for (const BuildingShopItemElementPtr& element : *Elements()) {
    if (&element->BuildingProperties() == &building) return element;
  }
  return nullptr;
}

// A building that is not in the list yields null, and SelectElement still passes that null on to
// the selection.
void ShopBuildingsRecyclerScrollRect::TryScrollToBuilding(const app::TARNBuildingProperties& building) {
  if (!IsInitialized()) return;
  SelectElement(FindElement(building));
}

// Keeps the earlier choice when it fits this list, otherwise takes the first element of the wanted
// type. Reopening Stores with a store selected keeps that store; going from Stores to FoodStorages
// picks the first food storage in sorted order. With no match, the target stays null.
void ShopBuildingsRecyclerScrollRect::TryScrollToBuilding(BuildingType type) {
  if (!IsInitialized() || _selection == nullptr) return;
  const BuildingShopItemElementPtr& selected = _selection->SelectedBuildingShopItemElement();
  BuildingShopItemElementPtr target;
  // The test uses the list's own type, not the argument, which may be a wider mask. The element is
  // looked up again by its record because the selected pointer may come from an earlier filling or
  // from another list of the group.
  if (selected && HasOverlap(selected->BuildingProperties().BuildingType(), _type)) {
    target = FindElement(selected->BuildingProperties());
  } else {
    for (const BuildingShopItemElementPtr& element : *Elements()) {
      if (HasOverlap(element->BuildingProperties().BuildingType(), type)) {
        target = element;
        break;
      }
    }
  }
  SelectElement(target);
}

// Null skips the scroll but still reaches the selection; that is how a list without a match
// reports that it has nothing to select.
void ShopBuildingsRecyclerScrollRect::SelectElement(const BuildingShopItemElementPtr& element) {
  if (element) ScrollToElement(element);
  if (_selection != nullptr) _selection->SelectBuilding(element);
}

// Hiding is the moment when seen buildings are recorded, so it must run before the elements are
// dropped by Deinitialize. The first check matters because OnSubTabChanged hides its sub-contents
// without asking whether they were ever filled.
void ShopBuildingsRecyclerScrollRect::Hide() {
  if (!IsInitialized()) return;
  if (_buildingsManager != nullptr) {
    for (const BuildingShopItemElementPtr& element : *Elements()) {
      // A locked building is not recorded even if it scrolled into view, so this pass leaves it
      // unviewed until it is seen again after unlocking.
      if (!element->IsLocked() && element->HasBeenSeen()) _buildingsManager->AddViewedShopBuilding(element->BuildingProperties());
    }
  }
  Deinitialize();
}

// Views are reused for different elements, so the managers and the shared selection are handed
// over together with the element on each binding.
void ShopBuildingsRecyclerScrollRect::InitializeElementView(BuildingShopItemView& view, const ElementPtr& element) {
  if (_buildingsManager == nullptr || _selection == nullptr || _gameState == nullptr) return;
  view.Initialize(*_buildingsManager, *_selection, *_gameState, element);
}

// ---- ShopBuildingContent ----

void ShopBuildingContent::Show() {
  // Activated first because the list's Show forces a layout pass and reads the viewport width.
  gameObject().SetActive(true);
  if (ShopBuildingsRecyclerScrollRect* list = _list.get()) list->Show(_buildingType);
}

void ShopBuildingContent::Hide() {
  // The reverse of Show: the list records what was seen and empties itself while the object is
  // still active.
  if (ShopBuildingsRecyclerScrollRect* list = _list.get()) list->Hide();
  gameObject().SetActive(false);
}

// The width the container needs to fit the list's columns plus the margins beside the list; 0
// without a list.
float ShopBuildingContent::PreferredContainerWidth() const {
  const ShopBuildingsRecyclerScrollRect* list = _list.get();
  if (list == nullptr) return 0;
  const auto& rect = host::RectTransform::Ensure(list->gameObject());
  // The offsets of the list's edges from its anchors (a list stretched with insets l and r has l and -r).
  const float offsetMinX = rect.anchoredPosition().x - rect.sizeDelta().x * rect.pivot().x;
  const float offsetMaxX = rect.anchoredPosition().x + rect.sizeDelta().x * (1 - rect.pivot().x);
  // Pivot and position cancel out here, leaving the column width minus sizeDelta.x. With the
  // template's sizeDelta.x of -20, a pivot of 0.5 and position 0, the offsets are 10 and -10, so
  // the result is the column width plus 20.
  return list->ColumnsSize() + offsetMinX - offsetMaxX;
}

// ---- TARNShopPopupBuildingContent ----

void TARNShopPopupBuildingContent::Initialize(popups::PopupModel& model, BuyAction buyAction,
                                              BuyExtraAction buyExtraAction, ShopBuildingInfoContent& infoContent,
                                              const ShopPopupTabDependencies& dependencies) {
  // May run again on the same object. The selection is kept while the buildings manager stays the
  // same, so the player's choice survives a repeated call.
  _buildingsManager = model.BuildingsManager();
  _gameState = model.GameState();
  _popupManager = model.GamePopupManager();
  _buyAction = std::move(buyAction);
  _buyExtraAction = std::move(buyExtraAction);
  _infoContent = &infoContent;
  const app::Properties* properties = model.Properties();
  // On a first call this leaves the selection empty, and Show then returns without doing anything.
  if (_buildingsManager == nullptr || _gameState == nullptr || properties == nullptr) return;
  // A new game brings a new manager; a selection of the old one would point at its records.
  if (!_selection || &_selection->BuildingsManager() != _buildingsManager) {
    _selection = std::make_unique<ShopSelection>(*_buildingsManager);
  }
  if (ShopBuildingContentTabController* tabs = _tabController.get()) tabs->Initialize(dependencies);
  // Rebuilt from None so that a repeated Initialize does not carry old bits along. The facilities
  // group ends up with Commercial, FoodStorage and WaterStorage combined, which is the mask
  // CanShow tests against.
  _buildingTypes = BuildingType::None;
  for (const auto& sub : _subContents) {
    if (!sub) continue;
    if (ShopBuildingsRecyclerScrollRect* list = sub->_list.get()) {
      // The same selection goes to each list of the group, so choosing a building in one sub-tab
      // replaces the choice made in another.
      list->Initialize(*_buildingsManager, *_gameState, *_selection, *properties);
    }
    _buildingTypes = static_cast<BuildingType>(static_cast<int32_t>(_buildingTypes) |
                                               static_cast<int32_t>(sub->BuildingType()));
  }
}

// None is ruled out separately, so an empty type never picks a group.
bool TARNShopPopupBuildingContent::CanShow(BuildingType type) const {
  return type != BuildingType::None && Contains(_buildingTypes, type);
}

// Resolves a possibly wide type to one sub-tab: the selected one if it overlaps, otherwise the
// first that does, otherwise None. For the whole facilities mask with FoodStorages selected the
// answer is FoodStorages; with nothing selected it is Stores. For WaterStorage with Stores
// selected it is WaterStorages.
BuildingType TARNShopPopupBuildingContent::TargetSubTabType(BuildingType type) const {
  BuildingType first = BuildingType::None;
  for (const auto& sub : _subContents) {
    if (sub && HasOverlap(sub->BuildingType(), type)) {
      first = sub->BuildingType();
      break;
    }
  }
  const ShopBuildingContentTabController* tabs = _tabController.get();
  if (tabs != nullptr && tabs->SelectedTabId() && HasOverlap(*tabs->SelectedTabId(), type)) return *tabs->SelectedTabId();
  return first;
}

// Settles tab, content and info panel first and subscribes afterwards, so the events raised on the
// way do not run the handlers as well.
void TARNShopPopupBuildingContent::Show(BuildingType type) {
  if (!_selection) return;
  gameObject().SetActive(true);
  const BuildingType target = TargetSubTabType(type);
  if (ShopBuildingContentTabController* tabs = _tabController.get()) tabs->SelectTab(target);
  // Called directly because the tab subscription is made further down. It also fills the list when
  // the target tab was already selected and there is no change to report.
  OnSubTabChanged(target);
  // The selection handler is not connected yet, so the choice the list has just made is passed to
  // the info panel by hand.
  if (ShopBuildingInfoContent* info = _infoContent.get()) info->Show(_selection->SelectedBuildingShopItemElement());
  if (ShopBuildingContentTabController* tabs = _tabController.get()) {
    _tabChanged = host::EventSubscription<BuildingType>::WhileAlive(*tabs, tabs->TabChangedEvent,
                                                                    {this, &TARNShopPopupBuildingContent::OnSubTabChanged});
  }
  // These last until Hide or OnDestroy. The groups write to one shared info panel, so a hidden
  // group must stop listening or its selection could overwrite what the visible group shows there.
  _selectionChanged = host::EventSubscription<const BuildingShopItemElementPtr&>(
      _selection->SelectionChangedEvent, {this, &TARNShopPopupBuildingContent::OnSelectionChanged});
  _buyPressed = host::EventSubscription<const app::TARNBuildingProperties&, bool>(
      _selection->BuyButtonPressedEvent, {this, &TARNShopPopupBuildingContent::OnBuy});
  _buyExtraPressed = host::EventSubscription<const app::TARNBuildingProperties&>(
      _selection->BuyExtraButtonPressedEvent, {this, &TARNShopPopupBuildingContent::OnBuyExtra});
}

// Hides the sub-contents before showing one, so the outgoing list records its seen buildings, and
// a sub-content that is shown again is filled from scratch. A type of None leaves the group with
// no active sub-content.
void TARNShopPopupBuildingContent::OnSubTabChanged(BuildingType type) {
  for (const auto& sub : _subContents) {
    if (sub) sub->Hide();
  }
  _activeSubContent = nullptr;
  for (const auto& sub : _subContents) {
    // The loop does not stop at a match, so if several sub-contents contained the type, the last
    // would be shown. The template gives each sub-tab of a group its own type.
    if (sub && type != BuildingType::None && Contains(sub->BuildingType(), type)) _activeSubContent = sub;
  }
  if (ShopBuildingContent* sub = _activeSubContent.get()) {
    sub->Show();
    // Raised after the list is filled, so listeners find the new content in place. The popup
    // forwards it as its own event.
    ContentChangedEvent.Raise(sub->BuildingType());
  }
}

// Clears the active sub-content and the subscriptions but leaves the selection and the selected
// sub-tab, which lets the next Show return to the same place.
void TARNShopPopupBuildingContent::Hide() {
  gameObject().SetActive(false);
  if (ShopBuildingContent* sub = _activeSubContent.get()) sub->Hide();
  _activeSubContent = nullptr;
  Unsubscribe();
}

void TARNShopPopupBuildingContent::Unsubscribe() {
  _tabChanged.Reset();
  _selectionChanged.Reset();
  _buyPressed.Reset();
  _buyExtraPressed.Reset();
}

// Looks for the sub-content that covers the building's type and acts on the first one found. A
// building from another group matches none, and nothing happens.
void TARNShopPopupBuildingContent::ScrollToElement(const app::TARNBuildingProperties& building) {
  for (const auto& sub : _subContents) {
    if (!sub || !Contains(sub->BuildingType(), building.BuildingType())) continue;
    // The tab has to change first: its event reaches OnSubTabChanged, which fills the list.
    // TryScrollToBuilding returns at once on a list that was not filled.
    if (ShopBuildingContentTabController* tabs = _tabController.get()) tabs->SelectTab(sub->BuildingType());
    if (ShopBuildingsRecyclerScrollRect* list = sub->_list.get()) list->TryScrollToBuilding(building);
    return;
  }
}

// The sub-tab is chosen by the narrowed target, while the list receives the original type. A
// target of None overlaps no sub-content, so the call ends without effect.
void TARNShopPopupBuildingContent::ScrollToElement(BuildingType type) {
  const BuildingType target = TargetSubTabType(type);
  for (const auto& sub : _subContents) {
    if (!sub || !HasOverlap(sub->BuildingType(), target)) continue;
    if (ShopBuildingContentTabController* tabs = _tabController.get()) tabs->SelectTab(sub->BuildingType());
    if (ShopBuildingsRecyclerScrollRect* list = sub->_list.get()) list->TryScrollToBuilding(type);
    return;
  }
}

// Null when there is no tab controller or no tab for the type, so callers have to check the
// result.
host::RectTransform* TARNShopPopupBuildingContent::GetTabMask(BuildingType type) const {
  if (const ShopBuildingContentTabController* tabs = _tabController.get()) {
    if (ShopBuildingContentTabView* tab = tabs->GetTab(type, true)) return tab->TutorialMaskTarget();
  }
  return nullptr;
}

// Depends on the active sub-content, which Show sets, so the popup asks for this width only after
// showing the group.
float TARNShopPopupBuildingContent::PreferredContainerWidth() const {
  const ShopBuildingContent* sub = _activeSubContent.get();
  return sub != nullptr ? sub->PreferredContainerWidth() : 0;
}

void TARNShopPopupBuildingContent::OnSelectionChanged(const BuildingShopItemElementPtr& element) {
  if (ShopBuildingInfoContent* info = _infoContent.get()) info->Show(element);
}

// The price is looked up when the button is pressed and then travels with the purchase, so the
// popup does not work it out a second time.
void TARNShopPopupBuildingContent::OnBuy(const app::TARNBuildingProperties& building, bool instant) {
  if (_buildingsManager == nullptr || !_buyAction) return;
  const app::Currency cost = instant ? _buildingsManager->GetInstantConstructionCost(building)
                                     : _buildingsManager->GetConstructionCost(building);
  _buyAction(building, instant, cost);
}

void TARNShopPopupBuildingContent::OnBuyExtra(const app::TARNBuildingProperties& building) {
  if (_buyExtraAction) _buyExtraAction(building);
}

void TARNShopPopupBuildingContent::OnFilterButtonClicked() {
  if (_popupManager != nullptr) _popupManager->RequestInActiveSequence(app::GenericPopupRequest::CreateWIPRequest());
}

void TARNShopPopupBuildingContent::OnDestroy() {
  Unsubscribe();
  _activeSubContent = nullptr;
}

// ---- currency bars, flyers and sale banners ----

ui::CurrencyAnimationTarget* ShopPopupCurrencyAnimationTargetFinder::FindCurrencyAnimationTarget(
    const app::Currency& currency) {
  // Compares by currency type and returns the first entry that fits; null means that no bar here
  // stands for the currency.
  const foundation::CurrencyType type = currency.ToCurrencyType();
  for (const ui::SerializedCurrencyAnimationTarget& entry : _currencyAnimationTargets) {
    if (entry.CurrencyType() == type) return entry.CurrencyAnimationTarget();
  }
  return nullptr;
}

// May be called again for another game. It ends with UpdateBanner because the event reports only
// changes, and a sale that is already running would otherwise stay hidden.
void SaleEventBanner::Initialize(ui::ShopManager* shopManager, std::weak_ptr<const void> gameLifetime) {
  _shopManager = shopManager;
  _gameLifetime = std::move(gameLifetime);
  _initialized = true;
  // Dropped before the check, since with a null manager or an ended game no new subscription would
  // replace the old one.
  _stateChanged.Reset();
  if (_shopManager != nullptr && !_gameLifetime.expired()) {
    // Bound to the game's lifetime and not to the active state of the banner's object, so a banner
    // that is switched off can still hear of a new sale and switch itself on.
    _stateChanged = host::EventSubscription<>::WhileAlive(_gameLifetime, _shopManager->EventStateChangedEvent,
                                                          {this, &SaleEventBanner::UpdateBanner});
  }
  UpdateBanner();
}

void SaleEventBanner::UpdateBanner() {
  foundation::IRoutineAction* process = nullptr;
  // The lifetime test stands before the call on the manager, so the stored pointer is not used
  // once the game has ended. Both a positive answer and a non-null process are needed to count as
  // running.
  const bool running = _shopManager != nullptr && !_gameLifetime.expired() &&
                       _shopManager->TryGetAnyActiveSaleEventProcess(_currencyType, process) && process != nullptr;
  // The view gets its process before the root becomes active, so it does not appear with the data
  // of an earlier sale.
  if (ui::timers::SaleBannerView* banner = _saleBannerView.get(); banner != nullptr && running) banner->Initialize(process);
  // Switches only on a difference. In the template the banner sits on the very root it toggles, so
  // activating it leads to OnEnable and back into this method.
  if (host::GameObject* root = _root.get(); root != nullptr && root->activeSelf() != running) root->SetActive(running);
}

void SaleEventBanner::OnEnable() {
  // The object can be enabled before Initialize, when there is no manager to ask yet.
  if (_initialized) UpdateBanner();
}

// ---- TARNShopPopup ----

void TARNShopPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _islandsManager = model.IslandsManager();
  _tutorialManager = model.TutorialManager();
  app::PopupManager* popups = model.GamePopupManager();
  // Stands for the running game. Without a popup manager the weak pointer is empty and counts as
  // expired, so later checks treat that case like a game that has ended.
  _gameLifetime = popups != nullptr ? popups->Lifetime() : std::weak_ptr<const void>{};
  const ShopPopupTabDependencies dependencies{model.BuildingsManager(), _gameLifetime};
  if (ShopPopupCurrencyBarsView* bars = _currencyBars.get()) bars->Initialize(popups, model.GameState(), model.CraneManager());
  if (TARNShopPopupTabController* tabs = _tabController.get()) tabs->Initialize(dependencies);
  // Both callbacks capture the popup, so their holders must not outlive it; the info panel and the
  // groups belong to its own object tree.
  auto buy = [this](const app::TARNBuildingProperties& building, bool instant, const app::Currency& cost) {
    BuyBuilding(building, instant, cost);
  };
  auto buyExtra = [this](const app::TARNBuildingProperties& building) { BuyExtraBuilding(building); };
  if (ShopBuildingInfoContent* info = _infoContent.get()) {
    info->Initialize(model, *this, buy, buyExtra);
    // Groups take the info panel by reference, so they are initialised only when there is one.
    for (const auto& content : _contents) {
      if (content) content->Initialize(model, buy, buyExtra, *info, dependencies);
    }
  }
  for (const auto& banner : _saleBanners) {
    if (banner) banner->Initialize(model.ShopManager(), _gameLifetime);
  }
  if (ShopPopupCurrencyAnimationTargetFinder* finder = _currencyAnimationTargetFinder.get()) {
    finder->Initialize();
    // Kept inactive until OnPopupOpen activates it, so a closed shop does not offer itself as the
    // place where currency flies to.
    finder->Deactivate();
  }
  // A filled click list marks that the subscriptions below exist. Without this return, a second
  // Initialize would add another set, and a single press would be handled twice.
  if (!_clicks.empty()) return;
  if (ui::buttons::VRNButton* close = _closeButton.get()) {
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*close, close->onClick, [this] { OnCloseClicked(); }));
  }
  for (const auto& content : _contents) {
    if (TARNShopPopupBuildingContent* c = content.get()) {
      _contentChanged.push_back(host::EventSubscription<BuildingType>::WhileAlive(
          *c, c->ContentChangedEvent, [this](BuildingType type) { ContentChangedEvent.Raise(type); }));
    }
  }
  if (TARNShopPopupTabController* tabs = _tabController.get()) {
    _tabChanged = host::EventSubscription<BuildingType>::WhileAlive(*tabs, tabs->TabChangedEvent,
                                                                    {this, &TARNShopPopup::OnTabChanged});
  }
}

// Decides which tab to open, shows its content and then scrolls. The frame rate hold is taken
// before the early return, so the release on closing has its counterpart even when no game is
// running.
void TARNShopPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  const auto request = GetRequest<app::ShopPopupRequest>();
  // Allows one purchase per opening; BuyBuilding sets it and refuses further calls.
  _bought = false;
  _frameRate.Hold();
  if (ShopPopupCurrencyBarsView* bars = _currencyBars.get()) bars->Show();
  if (ShopPopupCurrencyAnimationTargetFinder* finder = _currencyAnimationTargetFinder.get()) finder->Activate();
  if (!request || _gameLifetime.expired()) {
    host::EngineLog::Error("[TARNShopPopup] Opened without a running game");
    return;
  }
  TARNShopPopupTabController* tabs = _tabController.get();
  const app::TARNBuildingProperties* building = request->BuildingProperties();
  // An explicit tab wins, then the type of the requested building, then the tab left selected last
  // time, and Habitat if none of these is given. A plain request after closing on Decorations
  // therefore opens Decorations again.
  BuildingType target = BuildingType::Habitat;
  if (request->Tab()) {
    target = *request->Tab();
  } else if (building != nullptr) {
    target = building->BuildingType();
  } else if (tabs != nullptr && tabs->SelectedTabId()) {
    target = *tabs->SelectedTabId();
  }
  // The selected tab survives closing, but the active content does not. When the target is already
  // selected there is no tab change to wait for, so the content is shown directly; otherwise the
  // change goes through the tab controller.
  if (tabs == nullptr || (tabs->SelectedTabId() && *tabs->SelectedTabId() == target)) {
    ShowContent(target);
  } else {
    tabs->SelectTab(target);
  }
  // Read only now, because the active content is set while the tab is being shown. A requested
  // building moves to its own sub-tab and element; otherwise the type decides.
  if (TARNShopPopupBuildingContent* content = _activeContent.get()) {
    if (building != nullptr) {
      content->ScrollToElement(*building);
    } else {
      content->ScrollToElement(target);
    }
  }
}

// Replaces the visible group. If no group covers the type, the old one is still hidden and the
// popup is left without active content.
void TARNShopPopup::ShowContent(BuildingType type) {
  HideContents();
  _activeContent = nullptr;
  for (const auto& content : _contents) {
    if (content && content->CanShow(type)) _activeContent = content;
  }
  TARNShopPopupBuildingContent* content = _activeContent.get();
  if (content == nullptr) return;
  host::LayoutElement* container = _containerLayoutElement.get();
  // Back to the full width before the list counts its columns. Otherwise it would measure against
  // a width fitted to the previous tab and could end up with too few columns.
  if (container != nullptr) container->SetPreferredWidth(_defaultContainerPreferredWidth);
  content->Show(type);
  // Shrinks or widens the container to the columns just chosen, so it has to follow Show.
  if (container != nullptr) container->SetPreferredWidth(content->PreferredContainerWidth());
}

void TARNShopPopup::HideContents() {
  for (const auto& content : _contents) {
    // The active flag tells which groups were shown, so the others are not run through Hide again.
    if (content && content->gameObject().activeSelf()) content->Hide();
  }
}

std::optional<BuildingType> TARNShopPopup::SelectedTab() const {
  return _tabController ? _tabController->SelectedTabId() : std::nullopt;
}

host::RectTransform* TARNShopPopup::GetTabMask(BuildingType type) const {
  if (const TARNShopPopupTabController* tabs = _tabController.get()) {
    if (TARNShopPopupTabView* tab = tabs->GetTab(type, true)) return tab->TutorialMaskTarget();
  }
  return nullptr;
}

host::RectTransform* TARNShopPopup::GetContentTabMask(BuildingType type) const {
  const TARNShopPopupBuildingContent* content = _activeContent.get();
  return content != nullptr ? content->GetTabMask(type) : nullptr;
}

// Searches the active group only; a building that belongs under another main tab has no effect
// here.
void TARNShopPopup::ScrollToElement(const app::TARNBuildingProperties& building) {
  if (TARNShopPopupBuildingContent* content = _activeContent.get()) content->ScrollToElement(building);
}

host::RectTransform* TARNShopPopup::PurchaseButtonMaskTransform() const {
  const ShopBuildingInfoContent* info = _infoContent.get();
  return info != nullptr ? info->PurchaseButtonMaskTransform() : nullptr;
}

namespace {

// Whether the grid has ground the building may stand on. A record may allow several surfaces
// (grass or water); it is available when the island has any one of them.
bool HasSurfaceFor(const island::IsometricGrid& grid, foundation::SurfaceType surface) {
  // The combined value is tried first. It is also the whole answer for a value of 0, for which the
  // loop below does not run.
  if (grid.HasSurfaceType(surface)) return true;
  const auto bits = static_cast<uint32_t>(surface);
  // Tests one surface bit at a time. For a value of 6, bit 1 is skipped, 2 and 4 are tried, and 8
  // ends the loop. The check for 0 is needed when the highest bit is set: the shift then runs out
  // to 0, which would stay below the limit forever.
  for (uint32_t bit = 1; bit != 0 && bit <= bits; bit <<= 1) {
    if ((bits & bit) != 0 && grid.HasSurfaceType(static_cast<foundation::SurfaceType>(bit))) return true;
  }
  return false;
}

}  // namespace

// Checks that the island can take the building, then closes the shop and asks for the confirm
// popup. The cost is not recalculated; it goes into the builder request as received.
void TARNShopPopup::BuyBuilding(const app::TARNBuildingProperties& building, bool instant, const app::Currency& cost) {
  app::PopupManager* popups = PopupManager();
  // A second press while the shop is closing, or after a purchase was accepted, is dropped here.
  // Without that, one opening could queue two buildings.
  if (!IsOpen() || IsClosing() || _bought || popups == nullptr || _islandsManager == nullptr || _gameLifetime.expired()) {
    return;
  }
  island::Island* island = _islandsManager->CurrentIsland();
  auto* builder = island != nullptr ? dynamic_cast<buildings::BuildingBuilder*>(island->BuildingBuilder()) : nullptr;
  // The order of the two tests matters: a non-null builder proves that the island exists, so its
  // grid can be read. The purchase flag is not set on this path, so the player may go on to choose
  // something else.
  if (builder == nullptr || !HasSurfaceFor(island->Grid(), building.SurfaceType())) {
    popups->RequestInSequence(Request()->ParentPopupSequence(),
                              app::GenericPopupRequest::UnavailableSurfaceTypePopupRequest(
                                  *popups, building, ui::UISpriteAssetCollection::GetAsset(ui::UISpriteType::ExclamationBalloonIcon)));
    return;
  }
  // A running shop tutorial decides where the building may stand.
  const buildings::IShopPlacementRules* placement =
      _tutorialManager != nullptr ? _tutorialManager->ShopPlacementRules() : nullptr;
  // An instant purchase is expressed as a construction time of 0; otherwise the building's own
  // duration applies. A null placement means that no tutorial rules restrict the position.
  auto request = std::make_shared<buildings::ShopBuildingBuilderRequest>(
      building, cost, instant ? 0 : building.ConstructionDurationSeconds(), foundation::BuildingObtainSource::ShopPurchase,
      placement);
  // Set before the popups are closed, so a press that arrives during closing is already refused.
  _bought = true;
  // Taken before closing, since this popup is among those being closed and its request should not
  // be relied on afterwards. The shared pointer keeps the sequence alive for the confirm popup.
  const std::shared_ptr<app::PopupSequence> sequence = Request()->ParentPopupSequence();
  popups->CloseAllOpenPopups(true);
  popups->RequestInSequence(sequence, std::make_shared<island::BuildConfirmPopupRequest>(*builder, std::move(request), true));
}

// Unlike a purchase, this neither closes the shop nor uses up the one purchase of this opening.
// The request data holds the address of the record, so the record has to outlive the new popup.
void TARNShopPopup::BuyExtraBuilding(const app::TARNBuildingProperties& building) {
  app::PopupManager* popups = PopupManager();
  if (!IsOpen() || popups == nullptr) return;
  popups->RequestInSequence(Request()->ParentPopupSequence(),
                            std::make_shared<app::GetMorePopupRequest>(std::make_shared<app::BuildingRequestData>(&building),
                                                                       app::GetMorePopupRequest::OpenReason::GetExtraBuilding));
}

// Hiding the active group also records the seen buildings and ends its subscriptions, so it must
// happen before the pointer is cleared. The base class is told last, when the shop's own state is
// already undone.
void TARNShopPopup::OnPopupClosed() {
  _frameRate.Release();
  if (ShopPopupCurrencyBarsView* bars = _currencyBars.get()) bars->Hide();
  if (ShopPopupCurrencyAnimationTargetFinder* finder = _currencyAnimationTargetFinder.get()) finder->Deactivate();
  if (TARNShopPopupBuildingContent* content = _activeContent.get()) content->Hide();
  _activeContent = nullptr;
  Popup::OnPopupClosed();
}

// Subscriptions go first so that hiding the contents cannot call back into a popup being
// destroyed. The frame rate is released here too, for a popup destroyed while still open.
void TARNShopPopup::OnDestroy() {
  _tabChanged.Reset();
  _contentChanged.clear();
  _clicks.clear();
  _frameRate.Release();
  HideContents();
  _activeContent = nullptr;
  Popup::OnDestroy();
}

}  // namespace fernwake::views

// ---- the template (stand-in art) ----

namespace fernwake::views {

namespace {

namespace parts = popups::parts;

// Combines several types into one mask. The result need not be a named enumerator, so it suits
// overlap tests rather than comparison with a single type.
constexpr BuildingType Types(std::initializer_list<BuildingType> types) {
  int32_t mask = 0;
  for (BuildingType t : types) mask |= static_cast<int32_t>(t);
  return static_cast<BuildingType>(mask);
}

// One sub-tab and its list: the name goes into the object names, the type is both tab id and
// filter, and the key is passed to the button as its label.
struct SubTabSpec {
  const char* name;
  BuildingType type;
  const char* key;
};

struct GroupSpec {
  const char* name;
  // Serves as the id of the main tab, while the group works out its own mask from its sub-tabs.
  // The two have to agree: a bit here without a sub-tab would make CanShow refuse the tab's type.
  BuildingType mask;
  const char* key;
  std::vector<SubTabSpec> subTabs;
};

// Habitats; facilities with the food and water storages; decorations; the park's services.
const std::vector<GroupSpec>& Groups() {
  // Created once, on the first call. Build walks it twice, for the main tabs and for the groups,
  // so one entry adds both and their order stays the same.
  static const std::vector<GroupSpec> kGroups = {
      {"Habitats", BuildingType::Habitat, "habitat$n", {{"Habitats", BuildingType::Habitat, "shop_tab.habitats"}}},
      {"Facilities",
       Types({BuildingType::Commercial, BuildingType::FoodStorage, BuildingType::WaterStorage}),
       "facility$n",
       {{"Stores", BuildingType::Commercial, "shop_tab.stores"},
        {"FoodStorages", BuildingType::FoodStorage, "shop_tab.food_storages"},
        {"WaterStorages", BuildingType::WaterStorage, "shop_tab.water_storages"}}},
      {"Decorations", BuildingType::AllDecorations, "decoration$n",
       {{"Decorations", BuildingType::Decoration, "shop_tab.decorations"},
        {"SpecialDecorations", BuildingType::SpecialDecoration, "shop_tab.special_decorations"}}},
      {"ParkServices",
       Types({BuildingType::EmployeeLounge, BuildingType::TrashCan, BuildingType::BreedingCenter,
              BuildingType::MovieTheater}),
       "shop_tab.park_services",
       {{"StaffLounges", BuildingType::EmployeeLounge, "shop_tab.staff_lounges"},
        {"TrashCans", BuildingType::TrashCan, "shop_tab.trash_cans"},
        {"BreedingCenter", BuildingType::BreedingCenter, "shop_tab.breeding_center"},
        {"MovieTheater", BuildingType::MovieTheater, "shop_tab.movie_theater"}}},
  };
  return kGroups;
}

// Laid out for the 1080 x 1920 reference screen, inside the safe area.
constexpr host::Vector2 kGridSize{685, 1300};
// With positions taken as centres, the grid spans -529.5 to 155.5 and the info panel 160 to 530.
// They sit side by side with a gap of 4.5, so widening one means moving the other.
constexpr host::Vector2 kGridPosition{-187, -170};
constexpr host::Vector2 kInfoSize{370, 1300};
constexpr host::Vector2 kInfoPosition{345, -170};
// Applied on both sides, which leaves 685 - 20 = 665 for the list's content.
constexpr float kListInset = 10;

ui::buttons::BadgeView& Badge(host::GameObject& parent, host::Vector2 position) {
  host::GameObject& badge = parts::Element("Badge", parent, {50, 50}, position);
  badge.Add<host::Image>().SetColor(host::Color{0.85f, 0.15f, 0.15f, 1});
  auto& view = badge.Add<ui::buttons::BadgeView>(&parts::Label("Count", badge, {50, 50}));
  // Starts hidden, so a tab shows no empty badge before its count is known.
  badge.SetActive(false);
  return view;
}

// Builds one sub-content with its scrolling list. The settings are gathered first because the list
// component receives them in its constructor.
ShopBuildingContent& SubContent(host::GameObject& parent, const SubTabSpec& spec) {
  host::GameObject& root = parts::Element(std::string(spec.name) + "Content", parent, kGridSize, kGridPosition);
  auto& content = root.Add<ShopBuildingContent>();
  content._buildingType = spec.type;
  host::GameObject& listObject = parts::Element("List", root, kGridSize);
  host::RectTransform& listRect = host::RectTransform::Ensure(listObject);
  // Anchors stretched over the parent turn the size into a difference: -20 means 10 less on each
  // side. PreferredContainerWidth relies on these margins.
  listRect.SetAnchorMin({0, 0});
  listRect.SetAnchorMax({1, 1});
  listRect.SetSizeDelta({-2 * kListInset, -2 * kListInset});
  host::GameObject& contentObject = parts::Element("Content", listObject, {kGridSize.x - 2 * kListInset, 0});
  ui::recycler::RecyclerScrollRectSettings<BuildingShopItemView> list;
  list.content = &host::RectTransform::Ensure(contentObject);
  list.viewport = &listRect;
  list.horizontal = false;
  list.vertical = true;
  list.scrollDirection = ui::recycler::Enums::ScrollDirection::Vertical;
  list.layoutDirection = ui::recycler::Enums::LayoutDirection::LeftToRight;
  list.contentAlignment = host::TextAnchor::UpperCenter;
  // Just a starting value; Show works out the count again from the measured width.
  list.columns = ShopBuildingsRecyclerScrollRect::MaxColumns;
  list.spacing = {0, 12};
  list.padding = {0, 0, 10, 10};
  list.viewTemplate = BuildingShopItemView::Template();
  content._list = &listObject.Add<ShopBuildingsRecyclerScrollRect>(std::move(list));
  root.SetActive(false);
  return content;
}

// Builds a group with its row of sub-tabs and one sub-content per tab. Tab id and content type
// come from the same entry, which is what lets a tab change find its content.
TARNShopPopupBuildingContent& Group(host::GameObject& parent, const GroupSpec& spec) {
  host::GameObject& root = parts::Element(std::string(spec.name) + "Group", parent, {1080, 1920});
  host::RectTransform::Ensure(root).SetAnchoredPosition({0, 0});
  auto& group = root.Add<TARNShopPopupBuildingContent>();
  host::GameObject& tabsObject = parts::Element("SubTabs", root, {1000, 80}, {0, 530});
  auto& tabs = tabsObject.Add<ShopBuildingContentTabController>();
  // Buttons 240 wide at steps of 260 leave gaps of 20. Four of them are centred at -390, -130, 130
  // and 390; a fifth would not fit into the row of 1000.
  float x = -390;
  for (const SubTabSpec& sub : spec.subTabs) {
    auto& button = parts::Button(std::string(sub.name) + "SubTab", tabsObject, {240, 70}, {x, 0}, sub.key);
    auto& tab = button.gameObject().Add<ShopBuildingContentTabView>();
    tab._tabId = sub.type;
    tab._allowFlags = true;
    tab._button = &button;
    tab._tutorialMaskTarget = &host::RectTransform::Ensure(button.gameObject());
    tab._badgeView = &Badge(button.gameObject(), {105, 25});
    tabs._tabs.emplace_back(&tab);
    group._subContents.emplace_back(&SubContent(root, sub));
    x += 260;
  }
  group._tabController = &tabs;
  // Groups start inactive because HideContents takes the active flag as the sign that a group was
  // shown.
  root.SetActive(false);
  return group;
}

// The icon doubles as the animation target, so flying cranes land on it and not on the middle of
// the bar.
PopupCurrencyBarsCraneBarView& CraneBar(host::GameObject& parent, host::Vector2 position) {
  host::GameObject& root = parts::Element("CraneBar", parent, {220, 80}, position);
  auto& bar = root.Add<PopupCurrencyBarsCraneBarView>(ui::tweening::TweenHelperSettings{.tweenTime = 0.3f});
  host::GameObject& icon = parts::Element("Icon", root, {70, 70}, {-75, 0});
  icon.Add<host::Image>().SetSprite(ui::UISpriteAssetCollection::GetAsset(ui::UISpriteType::Crane));
  auto& target = icon.Add<ui::CurrencyAnimationTarget>();
  target._destination = &host::RectTransform::Ensure(icon);
  bar._animationTarget = &target;
  bar._amountText = &parts::Label("Amount", root, {140, 60}, {35, 0});
  return bar;
}

PopupCurrencyBarsLevelView& LevelView(host::GameObject& parent, host::Vector2 position) {
  host::GameObject& root = parts::Element("LevelView", parent, {200, 80}, position);
  auto& level = root.Add<PopupCurrencyBarsLevelView>(ui::tweening::TweenHelperSettings{.tweenTime = 0.3f});
  host::GameObject& star = parts::Element("Star", root, {80, 80}, {-60, 0});
  // Without the sprite the star has no image, but the target and the level label are still
  // attached, so the rest of the shop can use them as usual.
  if (ui::CurrencySpriteAssetCollection::ContainsAsset(foundation::CurrencyType::XP)) {
    star.Add<host::Image>().SetSprite(
        ui::CurrencySpriteAssetCollection::GetCurrencySprite(foundation::CurrencyType::XP, ui::CurrencySpriteSize::Smallest));
  }
  auto& target = star.Add<ui::CurrencyAnimationTarget>();
  target._destination = &host::RectTransform::Ensure(star);
  level._animationTarget = &target;
  level._levelText = &parts::Label("Level", star, {80, 80});
  host::GameObject& fill = parts::Element("Fill", root, {100, 20}, {45, 0});
  level._fill = &fill.Add<host::Image>();
  return level;
}

}  // namespace

// Creates the whole popup tree and wires it through the fields that Initialize reads later. No
// game data is needed here; managers arrive only with Initialize.
TARNShopPopup& TARNShopPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("TARNShopPopup", {1080, 1920});
  auto& popup = frame.root.Add<TARNShopPopup>();
  popups::AttachFrame(popup, frame);
  // Everything lies inside the safe area of the screen.
  host::GameObject& panel = parts::SafeAreaLayout(frame.panel, {1080, 1920});

  parts::Label("Title", panel, {600, 90}, {0, 880}, "shop");
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {480, 880}, "");

  host::GameObject& barsRoot = parts::Element("CurrencyBars", panel, {1040, 90}, {0, 780});
  auto& bars = barsRoot.Add<ShopPopupCurrencyBarsView>();
  bars._cashCurrencyBarView = &BuildStaticPopupCurrencyBar("CashBar", barsRoot, "Cash", {-390, 0});
  bars._goldCurrencyBarView = &BuildStaticPopupCurrencyBar("GoldBar", barsRoot, "Gold", {-110, 0});
  bars._craneCurrencyBarView = &CraneBar(barsRoot, {150, 0});
  bars._levelView = &LevelView(barsRoot, {390, 0});
  popup._currencyBars = &bars;
  auto& finder = barsRoot.Add<ShopPopupCurrencyAnimationTargetFinder>();
  // The targets are read from the bars, so the four bars have to be built and assigned before this
  // list is filled.
  finder._currencyAnimationTargets = {
      {foundation::CurrencyType::Cash, bars._cashCurrencyBarView->CurrencyAnimationTarget()},
      {foundation::CurrencyType::Gold, bars._goldCurrencyBarView->CurrencyAnimationTarget()},
      {foundation::CurrencyType::Crane, bars._craneCurrencyBarView->CurrencyAnimationTarget()},
      {foundation::CurrencyType::XP, bars._levelView->CurrencyAnimationTarget()},
  };
  popup._currencyAnimationTargetFinder = &finder;

  // A banner under each of the cash and gold bars, shown while a sale of that currency runs.
  for (const auto& [currency, x] : {std::pair{foundation::CurrencyType::Cash, -390.0f}, std::pair{foundation::CurrencyType::Gold, -110.0f}}) {
    host::GameObject& root = parts::Element(foundation::EnumExtensions::EnumName(currency) + "SaleBanner", panel, {260, 44}, {x, 715});
    root.Add<host::Image>().SetColor(host::Color{0.9f, 0.2f, 0.3f, 1});
    auto& banner = root.Add<SaleEventBanner>();
    banner._currencyType = currency;
    // The banner switches the object it sits on. It starts inactive below, and the update at the
    // end of Initialize turns it on if a sale is running.
    banner._root = &root;
    ui::timers::SaleBannerViewSettings settings;
    settings.bannerText = &parts::Label("Headline", root, {250, 44}, {0, 0}, "sale");
    banner._saleBannerView = &root.Add<ui::timers::SaleBannerView>(settings);
    popup._saleBanners.emplace_back(&banner);
    root.SetActive(false);
  }

  host::GameObject& tabsObject = parts::Element("MainTabs", panel, {1040, 100}, {0, 640});
  auto& tabs = tabsObject.Add<TARNShopPopupTabController>();
  // Four tabs 250 wide at steps of 260 run from -515 to 515 and just fit the row of 1040, so a
  // fifth group would need narrower tabs.
  float x = -390;
  for (const GroupSpec& spec : Groups()) {
    auto& button = parts::Button(std::string(spec.name) + "Tab", tabsObject, {250, 100}, {x, 0}, spec.key);
    auto& tab = button.gameObject().Add<TARNShopPopupBuildingTabView>();
    tab._tabId = spec.mask;
    tab._allowFlags = true;
    tab._button = &button;
    tab._tutorialMaskTarget = &host::RectTransform::Ensure(button.gameObject());
    tab._defaultButton = &button.gameObject();
    tab._badgeView = &Badge(button.gameObject(), {110, 35});
    tabs._tabs.emplace_back(&tab);
    x += 260;
  }
  popup._tabController = &tabs;

  host::GameObject& container = parts::Element("Container", panel, {1080, 1920});
  popup._containerLayoutElement = &container.Add<host::LayoutElement>();
  // The full reference width, which ShowContent restores before a list measures itself.
  popup._defaultContainerPreferredWidth = 1080;
  for (const GroupSpec& spec : Groups()) popup._contents.emplace_back(&Group(container, spec));
  // One panel serves the four groups. It hangs beside the container and not inside a group, so it
  // stays visible when the groups are switched.
  popup._infoContent = &ShopBuildingInfoContent::Build(panel, kInfoSize, kInfoPosition);
  return popup;
}

popups::PopupTemplate TARNShopPopup::Template() {
  return popups::PopupTemplate::Of<TARNShopPopup>(std::function<TARNShopPopup&()>(&TARNShopPopup::Build));
}

}  // namespace fernwake::views
