/*
 * Runs the popup for one placed building: it takes the building from the request, fills the shared
 * header, and shows the one details container that fits the building's kind. Opening, refreshing
 * and closing meet in UpdateVisuals and HideAllContainers, so every refresh first hides all the
 * details and then shows one again. The building is held by a lifetime pointer that is fetched and
 * tested in each method, since it can vanish while the popup is open. Button subscriptions last as
 * long as the popup object, while building and balance subscriptions last for one opening. The
 * second half builds the object tree in code and wires each field that the first half reads.
 */
#include "views/buildings/popup/tarn_building_popup.h"

#include <functional>
#include <utility>

#include "app/popups/generic_popup_request.h"
#include "buildings/builder/building_builder.h"
#include "buildings/builder/building_builder_request.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/ui/rect_transform.h"
#include "island/island.h"
#include "island/requests/island_popup_requests.h"
#include "popups/template_parts.h"
#include "ui/audio/audio_manager.h"
#include "ui/layout/vrn_layout_group.h"
#include "ui/pool/template_pool.h"

namespace fernwake::views {

using foundation::Localization;
using foundation::LocalizedString;

namespace {

// The upgrade module of the kinds that have one; breeding centers, movie theaters and decorations
// have none.
buildings::UpgradeBuildingModule* UpgradeModuleOf(buildings::TARNBuilding& building) {
  // Facilities are tested first and reach their module through their own class; any other kind
  // must offer the upgradable interface. The module belongs to the building, so the pointer is
  // good only as long as the building is.
  if (auto* facility = dynamic_cast<buildings::FacilityBuilding*>(&building)) return &facility->UpgradeModule();
  if (auto* upgradable = dynamic_cast<buildings::IUpgradableBuilding*>(&building)) return &upgradable->UpgradeModule();
  return nullptr;
}

// The builder of the island the building stands on; none off an island.
buildings::BuildingBuilder* BuilderOf(buildings::TARNBuilding& building) {
  // dynamic_cast of a null pointer gives null, so a building without an island and one on some
  // other kind of grid both end in the null result that callers must test.
  auto* island = dynamic_cast<island::Island*>(building.Island());
  return island != nullptr ? dynamic_cast<buildings::BuildingBuilder*>(island->BuildingBuilder()) : nullptr;
}

}  // namespace

// Decides whether the warehouse button can be pressed, and is evaluated again on each
// UpdateVisuals. All three conditions must hold: a building on an island that is not in the Normal
// state still gives false.
bool TARNBuildingPopup::CanStoreInWarehouse(const buildings::TARNBuilding& building) {
  // The same guard the building applies when it is stored.
  return building.IsOnIsland() && building.State() == buildings::BuildingState::Normal && building.CanMoveToWarehouse();
}

// Refreshes the services taken from the model on each call, but binds the buttons only once. The
// services may be null, and later code tests them before use.
void TARNBuildingPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  BaseInfoPopup::Initialize(model, popupViewModel);
  _timing = model.Timing();
  _gameState = model.GameState();
  _islandsManager = model.IslandsManager();
  if (_facilityDetailsContainer) _facilityDetailsContainer->Initialize(model.EventQuerier());
  if (HabitatDetailsContainer* habitat = _habitatDetailsContainer.get()) {
    if (FamilyMembersItemsView* view = habitat->_familyMembersItemsView.get()) {
      // Tied to the view's lifetime, so the subscription cannot outlast the event it listens to.
      // It is kept apart from the per-opening subscriptions and is dropped in OnDestroy.
      _habitatContentChanged = host::EventSubscription<BuildingInfoTab>::WhileAlive(
          *view, view->ContentChangedEvent, {this, &TARNBuildingPopup::OnHabitatContentChanged});
    }
  }
  // A second Initialize must not bind again, or one tap would run its handler twice, for example
  // asking for two moves. Everything that must be refreshed each time therefore has to stand above
  // this line.
  if (!_clicks.empty()) return;
  // Skips buttons that are not wired, so a popup without one of them still works. The handlers
  // capture this, which is why OnDestroy clears _clicks.
  auto bind = [this](const host::Ref<ui::buttons::VRNButton>& button, std::function<void()> handler) {
    if (ui::buttons::VRNButton* b = button.get()) {
      _clicks.push_back(host::EventSubscription<>::WhileAlive(*b, b->onClick, std::move(handler)));
    }
  };
  bind(_moveButton, [this] { OnMoveButtonClicked(); });
  bind(_warehouseButton, [this] { OnWarehouseButtonClicked(); });
  bind(_closeButton, [this] { OnCloseClicked(); });
}

// Built anew for each Show, so slots get the current services. The last field, the element views,
// is null, which leaves the object pictures empty.
HabitatSlotServices TARNBuildingPopup::SlotServices() {
  return HabitatSlotServices{_gameState, PopupManager(), _islandsManager, _timing, nullptr};
}

// The order matters: the building and its properties are stored first, the starting tab is set
// next, and only then does UpdateVisuals fill the details from them. Subscriptions come last, so
// no event can arrive before the popup is filled.
void TARNBuildingPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  _request = GetRequest<buildings::BuildingPopupRequest>();
  buildings::TARNBuilding* building = _request ? _request->Building() : nullptr;
  // The queue drops a request whose building went before its turn: nothing is left to show.
  if (building == nullptr) return;
  // Watches the building without owning it; once the building is gone, _building.get() gives null
  // and UpdateVisuals closes the popup.
  _building = host::LifetimePtr<buildings::TARNBuilding>(*building);
  // Properties given by the request win over the building's own. The choice is kept for the whole
  // opening, so the name, the rarity and the visible container all follow the same record.
  _buildingProperties = _request->BuildingProperties() != nullptr ? _request->BuildingProperties()
                                                                   : &building->BuildingProperties();
  // Must come before UpdateVisuals, which ends in the container's Show and by then needs the
  // starting tab.
  if (_habitatDetailsContainer) _habitatDetailsContainer->Initialize(_request->SelectedTab());
  ShowBuildingImage();
  const std::string& info = _buildingProperties->BuildingInfoStringReference();
  // An empty info key is passed on as a null string, so that no lookup is made for a key that does
  // not exist.
  SetTexts(_buildingProperties->LocalizedName(), nullptr, info.empty() ? nullptr : Localization::Key(info));
  if (_specialFacilityBadge) {
    const foundation::BuildingType type = _buildingProperties->BuildingType();
    // Both parts are needed: a facility of another rarity gets no badge, and neither does a
    // building of Special rarity that is not a facility.
    _specialFacilityBadge->SetActive((foundation::EnumExtensions::IsFacilityBuilding(type) ||
                                      foundation::EnumExtensions::IsSpecialFacilityBuilding(type)) &&
                                     _buildingProperties->BuildingRarity() == foundation::BuildingRarity::Special);
  }
  SetRarityVisuals(_buildingProperties->BuildingRarity());
  UpdateVisuals();
  // Bound to the building's lifetime, so the subscription ends with the building even if the popup
  // is still open.
  _upgraded = host::EventSubscription<island::GridTile&>::WhileAlive(building->Lifetime(), building->UpgradedEvent,
                                                                     {this, &TARNBuildingPopup::OnUpgraded});
  // Without a game state there is no balance to follow; the popup still opens, and a habitat's
  // card count then reads 0.
  if (_gameState != nullptr) {
    _balanceChanged = decltype(_balanceChanged)::WhileAlive(_gameState->Lifetime(), _gameState->BalanceChangedEvent,
                                                            {this, &TARNBuildingPopup::OnBalanceChanged});
  }
}

// Does nothing unless the image, the building and its properties are all there. UpdateVisuals
// calls it again on each refresh, so the picture is set up from the building as it is now.
void TARNBuildingPopup::ShowBuildingImage() {
  buildings::TARNBuilding* building = _building.get();
  if (_buildingImage && building != nullptr && _buildingProperties != nullptr) {
    _buildingImage->Initialize(*_buildingProperties, building, ui::MaterialType::UIClip,
                               ui::BuildingImageFilterFallback::FullyLocked, std::nullopt);
  }
}

// The one refresh path: it either fills the popup from the building or, if the building is gone,
// clears the details and closes.
void TARNBuildingPopup::UpdateVisuals() {
  buildings::TARNBuilding* building = _building.get();
  if (building == nullptr) {
    // The building went while the popup showed it (demolished, stored, its island closed).
    HideAllContainers();
    // Asks to close only when the popup is open and not already on its way out, so a late refresh
    // cannot start a second close. It passes true, where the button handlers pass false.
    if (IsOpen() && !IsClosing()) ClosePopup(true);
    return;
  }
  ShowBuildingImage();
  // Set on each refresh because the building's state can change while the popup is open.
  if (_warehouseButton) _warehouseButton->SetInteractable(CanStoreInWarehouse(*building));
  UpdateDetailsContainer();
}

// Calls Hide on each container but leaves the objects' active flags alone; UpdateDetailsContainer
// sets those. It needs no building, so it also serves closing and destruction.
void TARNBuildingPopup::HideAllContainers() {
  if (_habitatDetailsContainer) _habitatDetailsContainer->Hide();
  if (_employeeLoungeDetailsContainer) _employeeLoungeDetailsContainer->Hide();
  if (_facilityDetailsContainer) _facilityDetailsContainer->Hide();
  if (_trashCanDetailsContainer) _trashCanDetailsContainer->Hide();
}

// Hides everything first, so that Show starts from a hidden container even when the same building
// is shown again. Which container is active follows the type of the properties record, while what
// fills it follows the type of the building.
void TARNBuildingPopup::UpdateDetailsContainer() {
  HideAllContainers();
  buildings::TARNBuilding* building = _building.get();
  if (building == nullptr || _buildingProperties == nullptr) return;
  const app::TARNBuildingProperties& record = *_buildingProperties;
  // Two separate questions: isHabitat asks the record and drives visibility, habitat asks the
  // building and gives the object to read from. The card count needs both.
  const bool isHabitat = dynamic_cast<const app::HabitatBuildingProperties*>(&record) != nullptr;
  auto* habitat = dynamic_cast<habitats::HabitatBuilding*>(building);
  buildings::UpgradeBuildingModule* upgrade = UpgradeModuleOf(*building);

  if (_habitatDetailsContainer) _habitatDetailsContainer->gameObject().SetActive(isHabitat);
  if (_animalCardPreview) _animalCardPreview->gameObject().SetActive(isHabitat);
  // Kinds without an upgrade module (breeding center, movie theater, decorations) have no level.
  if (_upgradeArrowIcon) _upgradeArrowIcon->SetActive(!isHabitat && upgrade != nullptr);
  if (_employeeLoungeDetailsContainer) {
    _employeeLoungeDetailsContainer->gameObject().SetActive(
        dynamic_cast<const app::EmployeeLoungeBuildingProperties*>(&record) != nullptr);
  }
  if (_facilityDetailsContainer) {
    _facilityDetailsContainer->gameObject().SetActive(dynamic_cast<const app::FacilityBuildingProperties*>(&record) !=
                                                      nullptr);
  }
  if (_trashCanDetailsContainer) {
    _trashCanDetailsContainer->gameObject().SetActive(dynamic_cast<const app::TrashCanBuildingProperties*>(&record) !=
                                                      nullptr);
  }

  // Three cases: a habitat shows how many of its cards the player holds, a building with an
  // upgrade module shows its level and maximum level, and the rest hide the text. At level 3 with
  // a maximum of 10, the format receives 3 and then 10.
  if (ui::VRNText* context = _contextText.get()) {
    if (isHabitat && habitat != nullptr) {
      // The habitat's family names the currency its cards are counted in, so the number is looked
      // up in the general balance under that name.
      const int64_t cards =
          _gameState != nullptr
              ? _gameState->Balance().GetValue(habitat->FamilyModule().CardProperties().CurrencyName())
              : 0;
      context->gameObject().SetActive(true);
      context->SetLocalizedString(Localization::Integer(cards));
    } else if (upgrade != nullptr) {
      context->gameObject().SetActive(true);
      context->SetLocalizedString(Localization::Format(
          Localization::Key(LevelFormatKey), {Localization::Integer(upgrade->Level()), Localization::Integer(upgrade->MaxLevel())}));
    } else {
      context->gameObject().SetActive(false);
    }
  }
  if (_genderContextContainer) _genderContextContainer->SetActive(isHabitat);

  app::PopupManager* popups = PopupManager();
  // Null without a request; the containers get it so that popups they ask for can join the
  // sequence this popup belongs to.
  const std::shared_ptr<app::PopupSequence> sequence = _request ? _request->ParentPopupSequence() : nullptr;
  // Handled before the popup manager is tested, since this branch does not use the local pointer;
  // the manager reaches the slots through SlotServices instead.
  if (habitat != nullptr) {
    if (_habitatDetailsContainer) _habitatDetailsContainer->Show(*habitat, SlotServices());
    if (_animalCardPreview) {
      _animalCardPreview->Initialize(habitat->AnimalType(), habitat->FamilyModule().AnimalProperties().AnimalRarity(),
                                     false, ui::UISpriteAssetCollection::CardFrameSize::Small,
                                     ui::MaterialType::UITransparent, popups::CardFrameView::LockedState::None);
    }
    // Looks up the baby slot of the given gender. It gives 1/1 only if that slot exists and its
    // animal was bred successfully; a habitat with no such slot reads 0/1, the same as one not yet
    // bred.
    auto bred = [habitat](foundation::AnimalGender gender) {
      const habitats::HabitatAnimalSlot* baby = habitat->TryGetHabitatAnimal(foundation::AnimalAge::Baby, gender);
      return Localization::Literal(baby != nullptr && baby->WasBredSuccessfully() ? "1/1" : "0/1");
    };
    if (_maleText) _maleText->SetLocalizedString(bred(foundation::AnimalGender::Male));
    if (_femaleText) _femaleText->SetLocalizedString(bred(foundation::AnimalGender::Female));
    return;
  }
  // The remaining containers take the popup manager by reference, so without one their Show is
  // skipped and they stay hidden.
  if (popups == nullptr) return;
  // At most one branch runs. A kind that matches none, such as a decoration, shows the header
  // alone.
  if (auto* facility = dynamic_cast<buildings::FacilityBuilding*>(building)) {
    if (_facilityDetailsContainer && _gameState != nullptr) {
      _facilityDetailsContainer->Show(*facility, *popups, sequence, *_gameState);
    }
  } else if (auto* lounge = dynamic_cast<buildings::EmployeeLoungeBuilding*>(building)) {
    if (_employeeLoungeDetailsContainer) _employeeLoungeDetailsContainer->Show(*lounge, *popups, sequence);
  } else if (auto* trashCan = dynamic_cast<buildings::TrashCanBuilding*>(building)) {
    if (_trashCanDetailsContainer) _trashCanDetailsContainer->Show(*trashCan, *popups, sequence);
  }
}

// Opens the build confirmation for moving this building and closes the popup. Without a builder or
// a popup manager it returns with the popup still open and nothing requested.
void TARNBuildingPopup::OnMoveButtonClicked() {
  buildings::TARNBuilding* building = _building.get();
  if (building == nullptr || _buildingProperties == nullptr) {
    host::EngineLog::Error(MoveErrorMessage);
    return;
  }
  buildings::BuildingBuilder* builder = BuilderOf(*building);
  app::PopupManager* popups = PopupManager();
  if (builder == nullptr || popups == nullptr) return;
  ui::AudioManager::PlayClip(ui::Clip::Click, false, 1.0f, 0.0f);
  // Requested before ClosePopup, because closing clears _building and later _request, and both are
  // needed here. Using the parent sequence keeps the confirmation in the same run of popups.
  popups->RequestInSequence(_request ? _request->ParentPopupSequence() : nullptr,
                            std::make_shared<island::BuildConfirmPopupRequest>(
                                *builder, std::make_shared<buildings::MoveBuildingBuilderRequest>(*building), true));
  ClosePopup(false);
}

void TARNBuildingPopup::OnWarehouseButtonClicked() {
  buildings::TARNBuilding* building = _building.get();
  if (building == nullptr) return;
  // Found before anything is released: if the building stands on no island, the method leaves the
  // popup as it was, with its subscriptions in place.
  buildings::BuildingBuilder* builder = BuilderOf(*building);
  if (builder == nullptr) return;
  ui::AudioManager::PlayClip(ui::Clip::Click, false, 1.0f, 0.0f);
  // Forget the building first: stored, it leaves its island and this view's subscriptions end.
  Unsubscribe();
  // The local pointer still reaches the building for the call below. With the member empty, a
  // refresh during storing finds no building and does not draw one that is leaving.
  _building.reset();
  builder->StoreBuildingInWarehouse(building);
  ClosePopup(false);
}

// Only queues a work-in-progress popup in the same sequence; this popup is not closed.
void TARNBuildingPopup::OnManageTrashCansClicked() {
  if (app::PopupManager* popups = PopupManager()) {
    popups->RequestInSequence(_request ? _request->ParentPopupSequence() : nullptr,
                              app::GenericPopupRequest::CreateWIPRequest());
  }
}

// Drops just the two subscriptions made in OnPopupOpen. The button and tab subscriptions stay,
// since Initialize does not bind the buttons again for the next opening.
void TARNBuildingPopup::Unsubscribe() {
  _upgraded.Reset();
  _balanceChanged.Reset();
}

// The first step of closing: events stop and the building is forgotten, but the picture and the
// details are left as they are until OnPopupClosed clears them.
void TARNBuildingPopup::OnPopupClose(bool instant) {
  Unsubscribe();
  _building.reset();
  BaseInfoPopup::OnPopupClose(instant);
}

// The last step of closing. The containers are hidden while the request and the properties still
// exist, and both are then cleared so that nothing of this opening is carried into the next.
void TARNBuildingPopup::OnPopupClosed() {
  _building.reset();
  if (_buildingImage) _buildingImage->Deinitialize();
  HideAllContainers();
  _request.reset();
  _buildingProperties = nullptr;
  BaseInfoPopup::OnPopupClosed();
}

// Answers for subscriptions tied to one opening. The button and habitat tab subscriptions are not
// counted, because they are meant to stay while the popup is closed.
bool TARNBuildingPopup::HoldsSubscriptions() const {
  if (_upgraded.Active() || _balanceChanged.Active()) return true;
  if (const auto* c = _habitatDetailsContainer.get(); c != nullptr && c->HoldsSubscriptions()) return true;
  if (const auto* c = _facilityDetailsContainer.get(); c != nullptr && c->HoldsSubscriptions()) return true;
  if (const auto* c = _trashCanDetailsContainer.get(); c != nullptr && c->HoldsSubscriptions()) return true;
  return false;
}

// Drops the long-lived subscriptions as well, since their handlers point at this object; the base
// class is torn down last.
void TARNBuildingPopup::OnDestroy() {
  Unsubscribe();
  _habitatContentChanged.Reset();
  _clicks.clear();
  HideAllContainers();
  BaseInfoPopup::OnDestroy();
}

// ---- the template (stand-in art) ----

namespace {

namespace parts = popups::parts;

// The key and format are taken by value and moved in, and the finished style is shared as const,
// so a stat cannot change it. The format stays empty unless a caller gives one, as the power stat
// does to show its current and maximum values.
std::shared_ptr<const BuildingStatStyle> Style(std::string key, std::string format = {}) {
  auto style = std::make_shared<BuildingStatStyle>();
  style->LocalizationKey = std::move(key);
  style->CustomCurrentValueFormat = std::move(format);
  return style;
}

// A stats area of `rows` rows, each holding one stat, with its page buttons.
// A row of family or item slots: each keeps its authored size, side by side and centred; taking
// the sizes from the slots' pictures would leave them all on one spot, none of them tappable.
void SlotRow(host::GameObject& row) {
  auto& group = row.Add<ui::layout::HorizontalLayoutGroup>();
  group.SetSpacing(12);
  group.SetChildControlWidth(false);
  group.SetChildControlHeight(false);
  group.SetChildAlignment(host::TextAnchor::MiddleCenter);
}

// The height grows by 100 per row plus 80: three rows give 380 and two give 280. The page buttons
// are centred 370 to each side and 70 wide, so they begin at 335, just outside the 660 wide rows,
// which end at 330.
BuildingStatsContainer& StatsArea(host::GameObject& parent, const std::string& name, host::Vector2 position, int rows) {
  host::GameObject& area = parts::Element(name, parent, {800, 100.0f * rows + 80}, position);
  auto& container = area.Add<BuildingStatsContainer>();
  // Must equal the rows value that callers pass to Row, or the positions worked out there no
  // longer match the pages.
  container._maxVisibleRows = rows;
  auto& previous = parts::Button("PreviousButton", area, {70, 70}, {-370, 0}, "");
  auto& next = parts::Button("NextButton", area, {70, 70}, {370, 0}, "");
  // The buttons are children of the same area as the container they call.
  previous.onClick.Subscribe({&container, &BuildingStatsContainer::OnPreviousPressed});
  next.onClick.Subscribe({&container, &BuildingStatsContainer::OnNextPressed});
  container._previousButton = &previous.gameObject();
  container._nextButton = &next.gameObject();
  return container;
}

// A row object of the area at index i, holding the stat.
BuildingStat& Row(BuildingStatsContainer& area, const std::string& name, int index, int rows,
                  std::shared_ptr<const BuildingStatStyle> style) {
  // Centres one page of rows around the middle, 100 apart. With three rows, indexes 0, 1 and 2
  // land at 100, 0 and -100, and index 3 wraps back to 100 on the next page; with two rows, the
  // places are 50 and -50.
  const float top = 50.0f * (rows - 1);
  host::GameObject& row = parts::Element(name + "Row", area.gameObject(), {660, 90}, {0, top - 100.0f * (index % rows)});
  // Rows are appended in the order of the calls, while index sets only the position. Callers must
  // therefore add rows in rising index order without gaps, or two rows of one page could share a
  // place.
  area._statRows.emplace_back(&row);
  return BuildingStat::Build(name, row, std::move(style), {660, 90});
}

// Builds one tab button with its tab view. The caller must still add the result to its
// controller's _tabs, as nothing here does so.
BuildingInfoContentTabView& Tab(host::GameObject& parent, const std::string& name, BuildingInfoTab id,
                                host::Vector2 position, const std::string& key) {
  auto& button = parts::Button(name, parent, {260, 80}, position, key);
  auto& tab = button.gameObject().Add<BuildingInfoContentTabView>();
  tab._tabId = id;
  tab._button = &button;
  // The tab's own button area serves as the tutorial target, so the mask covers the whole button.
  tab._tutorialMaskTarget = &host::RectTransform::Ensure(button.gameObject());
  return tab;
}

UpgradeStylesView& UpgradeStyles(host::GameObject& parent, host::Vector2 position) {
  host::GameObject& root = parts::Element("UpgradeStyles", parent, {800, 300}, position);
  auto& view = root.Add<UpgradeStylesView>();
  host::GameObject& tabsObject = parts::Element("Tabs", root, {800, 80}, {0, 110});
  auto& tabs = tabsObject.Add<BuildingInfoTabController>();
  tabs._tabs.emplace_back(&Tab(tabsObject, "UpgradeTab", BuildingInfoTab::Upgrade, {-140, 0}, "upgrade"));
  tabs._tabs.emplace_back(&Tab(tabsObject, "StylesTab", BuildingInfoTab::Styles, {140, 0}, "styles"));
  view._tabController = &tabs;
  host::GameObject& upgrade = parts::Element("UpgradeContent", root, {800, 200}, {0, -40});
  // Both contents have the same size and position, so they would overlap if active together; the
  // tab controller set above is what the view has for choosing between them.
  view._upgradeContent = &upgrade;
  view._stylesContent = &parts::Element("StylesContent", root, {800, 200}, {0, -40});
  // Makes a button with a price on it and gives back two things: the button as the result and the
  // price view through the cost parameter, which refers straight to a field of the outer view. The
  // view inside the lambda is the price view and hides the outer name.
  auto costButton = [&upgrade](const std::string& name, host::Vector2 at, const std::string& key,
                               host::Ref<ui::CurrencyView>& cost) -> ui::buttons::VRNButton& {
    auto& button = parts::Button(name, upgrade, {300, 110}, at, key);
    host::GameObject& costObject = parts::Element("Cost", button.gameObject(), {200, 40}, {0, -30});
    auto& view = costObject.Add<ui::CurrencyView>();
    view._icon = &parts::Element("Icon", costObject, {36, 36}, {-70, 0}).Add<host::Image>();
    view._amountText = &parts::Label("Amount", costObject, {140, 40}, {30, 0});
    cost = &view;
    return button;
  };
  view._timedUpgradeButton = &costButton("TimedUpgradeButton", {-180, 0}, "upgrade", view._timedUpgradeCostView);
  view._instantUpgradeButton = &costButton("InstantUpgradeButton", {180, 0}, "instant", view._instantUpgradeCostView);
  view._upgradeDurationText = &parts::Label("Duration", upgrade, {300, 40}, {-180, -80});
  auto reward = [&upgrade](const std::string& name, host::Vector2 at) -> ui::CurrencyView& {
    host::GameObject& object = parts::Element(name, upgrade, {200, 40}, at);
    auto& view = object.Add<ui::CurrencyView>();
    view._icon = &parts::Element("Icon", object, {36, 36}, {-70, 0}).Add<host::Image>();
    view._amountText = &parts::Label("Amount", object, {140, 40}, {30, 0});
    return view;
  };
  view._timedUpgradeRewardView = &reward("TimedReward", {-180, 70});
  view._instantUpgradeRewardView = &reward("InstantReward", {180, 70});
  // Spans -150 to 150 and so covers parts of both cost buttons, which span -330 to -30 and 30 to
  // 330; it is laid out to stand in their place, not beside them.
  view._shopButton = &parts::Button("ShopButton", upgrade, {300, 110}, {0, 0}, "shop");
  return view;
}

FacilityDetailsContainer& FacilityDetails(host::GameObject& panel) {
  host::GameObject& root = parts::Element("FacilityDetails", panel, {860, 760}, {0, -250});
  auto& details = root.Add<FacilityDetailsContainer>();
  details._subtitleText = &parts::Label("Subtitle", root, {800, 50}, {0, 350});
  BuildingStatsContainer& stats = StatsArea(root, "Stats", {0, 160}, 3);
  details._statsContainer = &stats;
  // Counts up with each call, which keeps index and append order the same. The six stats fill two
  // pages of three: power, profit and time first, then stacks, employees and reward.
  int row = 0;
  details._powerStat = &Row(stats, "Power", row++, 3, Style("power", "{0}/{1}"));
  details._profitStat = &Row(stats, "Profit", row++, 3, Style("produces"));
  details._timeUntilProfitStat = &Row(stats, "TimeUntilProfit", row++, 3, Style("time_until_profit"));
  details._maxStacksStat = &Row(stats, "MaxStacks", row++, 3, Style("max_stacks"));
  details._employeesStat = &Row(stats, "Employees", row++, 3, Style("stat.needs"));
  details._upgradeRewardStat = &Row(stats, "UpgradeReward", row++, 3, Style("reward"));
  // The employees, no-employees and no-power groups all use this same area, one for each state of
  // the facility. Each is put in a list, so a state can take in more objects without a change to
  // the container's fields.
  host::GameObject& employees = parts::Element("Employees", root, {800, 360}, {0, -190});
  details._employeesObjects.emplace_back(&employees);
  details._upgradeStylesView = &UpgradeStyles(employees, {0, -20});
  host::GameObject& timer = parts::Element("ProfitTimer", employees, {300, 50}, {250, 160});
  details._profitTimerView = &timer.Add<ui::timers::TimingTimerView>(
      ui::timers::TimerViewSettings{.timerLabel = &parts::Label("Time", timer, {220, 50})});
  host::GameObject& badge = parts::Element("EventBadge", timer, {50, 50}, {-130, 0});
  host::GameObject& multiplier = parts::Element("Multiplier", badge, {80, 40}, {0, 40});
  details._profitTimerEventBadge = &badge.Add<ui::widgets::EventBadge>(ui::widgets::EventBadgeSettings{
      .multplierBadge = &multiplier, .multiplierText = &parts::Label("Text", multiplier, {80, 40})});
  // Starts hidden, so a facility with no running event shows no badge.
  badge.SetActive(false);
  host::GameObject& noEmployees = parts::Element("NoEmployees", root, {800, 360}, {0, -190});
  details._noEmployeesObjects.emplace_back(&noEmployees);
  details._descriptionText = &parts::Label("Description", noEmployees, {760, 120}, {0, 80});
  details._shopButton = &parts::Button("ShopButton", noEmployees, {300, 100}, {0, -80}, "shop");
  host::GameObject& noPower = parts::Element("NoPower", root, {800, 360}, {0, -190});
  details._noPowerObjects.emplace_back(&noPower);
  details._powerLevelUpText = &parts::Label("PowerLevelUp", noPower, {760, 80}, {0, 100});
  host::GameObject& power = parts::Element("PowerView", noPower, {400, 110}, {0, -40});
  auto& powerView = power.Add<PowerView>();
  powerView._replenishButton = &parts::Button("ReplenishButton", power, {300, 100}, {0, 0}, "replenish");
  // The price hangs under the replenish button, so the button has to be built and stored before
  // this line.
  host::GameObject& cost = parts::Element("Cost", powerView._replenishButton->gameObject(), {200, 40}, {0, -30});
  auto& costView = cost.Add<ui::CurrencyView>();
  costView._icon = &parts::Element("Icon", cost, {36, 36}, {-70, 0}).Add<host::Image>();
  costView._amountText = &parts::Label("Amount", cost, {140, 40}, {30, 0});
  powerView._replenishCostView = &costView;
  details._powerView = &powerView;
  return details;
}

// Three stats fit on one page of three, so there is nothing to page through here. The root has the
// same size and position as the other kinds' details, of which one is active at a time.
EmployeeLoungeDetailsContainer& LoungeDetails(host::GameObject& panel) {
  host::GameObject& root = parts::Element("EmployeeLoungeDetails", panel, {860, 760}, {0, -250});
  auto& details = root.Add<EmployeeLoungeDetailsContainer>();
  BuildingStatsContainer& stats = StatsArea(root, "Stats", {0, 160}, 3);
  details._statsContainer = &stats;
  details._providesStat = &Row(stats, "Provides", 0, 3, Style("provides"));
  details._rangeStat = &Row(stats, "Range", 1, 3, Style("range"));
  details._upgradeRewardStat = &Row(stats, "UpgradeReward", 2, 3, Style("reward"));
  details._upgradeStylesView = &UpgradeStyles(root, {0, -210});
  return details;
}

// Five stats over pages of three: capacity, range and XP on the first, appeal and reward on the
// second, where indexes 3 and 4 take the top and middle places.
TrashCanDetailsContainer& TrashCanDetails(host::GameObject& panel) {
  host::GameObject& root = parts::Element("TrashCanDetails", panel, {860, 760}, {0, -250});
  auto& details = root.Add<TrashCanDetailsContainer>();
  BuildingStatsContainer& stats = StatsArea(root, "Stats", {0, 160}, 3);
  details._statsContainer = &stats;
  details._capacityStat = &Row(stats, "Capacity", 0, 3, Style("capacity"));
  details._rangeStat = &Row(stats, "Range", 1, 3, Style("range"));
  details._xpStat = &Row(stats, "XP", 2, 3, Style("xp_per_trash"));
  details._appealStat = &Row(stats, "Appeal", 3, 3, Style("appeal"));
  details._upgradeRewardStat = &Row(stats, "UpgradeReward", 4, 3, Style("reward"));
  details._upgradeStylesView = &UpgradeStyles(root, {0, -210});
  return details;
}

HabitatDetailsContainer& HabitatDetails(host::GameObject& panel) {
  host::GameObject& root = parts::Element("HabitatDetails", panel, {860, 760}, {0, -250});
  auto& details = root.Add<HabitatDetailsContainer>();
  details._subtitleText = &parts::Label("Subtitle", root, {800, 50}, {0, 350});
  // Stores the label's object and not its text, because the message is fixed and only has to be
  // shown or hidden.
  details._emptyHabitatObject = &parts::Label("EmptyHabitat", root, {800, 50}, {0, 300}, "habitat_empty").gameObject();
  // The animals' area and the items' area below have the same position and size, so
  // UpdateStatsAreas has to keep them from showing together. Each has three stats over pages of
  // two, which leaves the third alone on its second page.
  BuildingStatsContainer& animals = StatsArea(root, "AnimalsStats", {0, 200}, 2);
  details._animalsStatsContainer = &animals;
  details._needsStat = &Row(animals, "Needs", 0, 2, Style("stat.needs"));
  details._animalAppealStat = &Row(animals, "AnimalAppeal", 1, 2, Style("appeal"));
  details._feedingTimeStat = &Row(animals, "FeedingTime", 2, 2, Style("feeding_time"));
  // Attached to the feeding stat, so the countdown moves and hides with that row when the player
  // pages. The stat must therefore be built first.
  host::GameObject& timer = parts::Element("FeedingTimer", details._feedingTimeStat->gameObject(), {200, 40}, {250, 0});
  details._feedingTimerView = &timer.Add<ui::timers::TimingTimerView>(
      ui::timers::TimerViewSettings{.timerLabel = &parts::Label("Time", timer, {200, 40})});
  BuildingStatsContainer& items = StatsArea(root, "ItemsStats", {0, 200}, 2);
  details._itemsStatsContainer = &items;
  details._decorationStat = &Row(items, "Decoration", 0, 2, Style("decoration"));
  details._sleepingHutStat = &Row(items, "SleepingHut", 1, 2, Style("sleeping_hut"));
  details._toyStat = &Row(items, "Toy", 2, 2, Style("toy"));
  details._itemAppealStat = &BuildingStat::Build("ItemAppeal", root, Style("item_appeal"), {400, 60}, {0, 330});

  // The tab view sits on its own object below the stats and holds the tabs, the two headings and
  // both slot containers.
  host::GameObject& viewObject = parts::Element("FamilyMembersItems", root, {860, 480}, {0, -140});
  auto& view = viewObject.Add<FamilyMembersItemsView>();
  host::GameObject& tabsObject = parts::Element("Tabs", viewObject, {800, 80}, {0, 200});
  auto& tabs = tabsObject.Add<BuildingInfoTabController>();
  tabs._tabs.emplace_back(&Tab(tabsObject, "FamilyMembersTab", BuildingInfoTab::FamilyMembers, {-140, 0}, "family"));
  tabs._tabs.emplace_back(&Tab(tabsObject, "ItemsTab", BuildingInfoTab::Items, {140, 0}, "items"));
  view._tabController = &tabs;
  view._familyMembersTextObject = &parts::Label("FamilyMembersText", viewObject, {800, 40}, {0, 150}, "family").gameObject();
  view._itemsTextObject = &parts::Label("ItemsText", viewObject, {800, 40}, {0, 150}, "items").gameObject();

  host::GameObject& familyObject = parts::Element("FamilyMembers", viewObject, {860, 300}, {0, -40});
  auto& family = familyObject.Add<FamilyMembersContainer>();
  // The pool gets a separate object beside the slots' parent, so the layout group on that parent
  // does not arrange it.
  family._pool = &parts::Element("Pool", familyObject, {1, 1}).Add<FamilyMemberSlotObjectPool>();
  family._slotsParent = &parts::Element("Slots", familyObject, {860, 280});
  SlotRow(*family._slotsParent);
  view._familyMembersContainer = &family;

  host::GameObject& itemsObject = parts::Element("Items", viewObject, {860, 300}, {0, -40});
  auto& itemsContainer = itemsObject.Add<ItemsContainer>();
  itemsContainer._pool = &parts::Element("Pool", itemsObject, {1, 1}).Add<HabitatObjectSlotPool>();
  itemsContainer._slotsParent = &parts::Element("Slots", itemsObject, {860, 280});
  SlotRow(*itemsContainer._slotsParent);
  // Subscribes to the tab view, which is why the view is created before the Items container. The
  // button lies in the middle of the Items area and is handed over as an object so that the
  // container can show or hide it.
  auto& overview = parts::Button("FamilyMembersOverview", itemsObject, {600, 120}, {0, 0}, "family");
  overview.onClick.Subscribe({&view, &FamilyMembersItemsView::OnFamilyOverviewClicked});
  itemsContainer._familyMembersOverviewContainer = &overview.gameObject();
  view._itemsContainer = &itemsContainer;
  details._familyMembersItemsView = &view;
  return details;
}

}  // namespace

// Creates the whole tree once and wires every field used above; it shows no building yet, as that
// waits for a request. The order matters where a later line reads an earlier field, such as the
// image that is moved right after it is built.
TARNBuildingPopup& TARNBuildingPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("TARNBuildingPopup", {900, 1400});
  auto& popup = frame.root.Add<TARNBuildingPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._titleLabel = &parts::Label("Title", panel, {700, 80}, {0, 610});
  popup._subtitleLabel = &parts::Label("Subtitle", panel, {700, 50}, {0, 555});
  popup._buildingImage = &BuildingImage::Build(panel, {420, 360});
  // BuildingImage::Build is given only a parent and a size, so the position has to be set
  // afterwards.
  host::RectTransform::Ensure(popup._buildingImage->gameObject()).SetAnchoredPosition({-160, 360});
  popup._specialFacilityBadge = &parts::Label("SpecialFacilityBadge", panel, {200, 50}, {-160, 510}, "special").gameObject();
  host::GameObject& card = parts::Element("AnimalCardPreview", panel, {160, 220}, {-340, 360});
  popup._animalCardPreview = &card.Add<popups::AnimalCardPreviewView>();
  popup._contextText = &parts::Label("Context", panel, {300, 60}, {230, 440});
  popup._upgradeArrowIcon = &parts::Element("UpgradeArrow", panel, {50, 50}, {60, 440});
  popup._upgradeArrowIcon->Add<host::Image>();
  host::GameObject& gender = parts::Element("GenderContext", panel, {300, 60}, {230, 370});
  popup._genderContextContainer = &gender;
  popup._maleText = &parts::Label("Male", gender, {140, 60}, {-75, 0});
  popup._femaleText = &parts::Label("Female", gender, {140, 60}, {75, 0});
  popup._moveButton = &parts::Button("MoveButton", panel, {160, 100}, {140, 270}, "move");
  popup._warehouseButton = &parts::Button("WarehouseButton", panel, {160, 100}, {320, 270}, "warehouse");
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {400, 630}, "");
  // The four details containers share one place on the panel, each built by its own helper.
  popup._facilityDetailsContainer = &FacilityDetails(panel);
  popup._employeeLoungeDetailsContainer = &LoungeDetails(panel);
  popup._trashCanDetailsContainer = &TrashCanDetails(panel);
  popup._habitatDetailsContainer = &HabitatDetails(panel);
  // All four start inactive, so none shows before UpdateDetailsContainer has picked one for the
  // building's kind.
  popup._facilityDetailsContainer->gameObject().SetActive(false);
  popup._employeeLoungeDetailsContainer->gameObject().SetActive(false);
  popup._trashCanDetailsContainer->gameObject().SetActive(false);
  popup._habitatDetailsContainer->gameObject().SetActive(false);
  return popup;
}

// Wraps Build as the factory of the popup's template, so whoever holds the template can make the
// popup without knowing how its tree is put together.
popups::PopupTemplate TARNBuildingPopup::Template() {
  return popups::PopupTemplate::Of<TARNBuildingPopup>(std::function<TARNBuildingPopup&()>(&TARNBuildingPopup::Build));
}

}  // namespace fernwake::views
