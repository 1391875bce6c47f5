/*
 * Runs one showing of the stored-building tabs and builds the popup's template. Initialize takes
 * the managers from the models, OnPopupOpen hands the warehouse to the contents and tabs and shows
 * one content, and a tab change swaps it through ShowContent, which picks _activeContent and sets
 * the empty notice. Closing runs in two steps: OnPopupClose remembers the tab and ends what the
 * opening started, while OnPopupClosed hides the contents and forgets the active one.
 */
#include "views/buildings/warehouse/building_warehouse_popup.h"

#include <functional>
#include <utility>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"

namespace fernwake::views {

using foundation::BuildingType;
using foundation::Localization;
using island::GamePlayMode;

// Can run again on the same popup: the managers are taken afresh each time, the button listeners
// are bound only the first time.
void BuildingWarehousePopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // The game's warehouse is the buildings subsystem's manager behind the counts the model hands out.
  _warehouse = dynamic_cast<buildings::BuildingWarehouseManager*>(model.BuildingWarehouseManager());
  _gameplayModeManager = model.GameplayModeManager();
  _islandsManagerView = popupViewModel.IslandsManagerView();
  // A filled _clicks means the buttons are bound already; binding them again would run each
  // handler twice for one click.
  if (!_clicks.empty()) return;
  auto bind = [this](const host::Ref<ui::buttons::VRNButton>& button, std::function<void()> handler) {
    if (ui::buttons::VRNButton* b = button.get()) {
      _clicks.push_back(host::EventSubscription<>::WhileAlive(*b, b->onClick, std::move(handler)));
    }
  };
  bind(_closeButton, [this] { OnCloseButtonClicked(); });
  bind(_shopButton, [this] { OnShopButtonClicked(); });
}

void BuildingWarehousePopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  const auto request = GetRequest<app::BuildingWarehousePopupRequest>();
  app::PopupManager* popups = PopupManager();
  // Checked before anything is started, so an opening that gives up here leaves no warehouse mode,
  // frame-rate hold or building mark behind.
  if (_warehouse == nullptr || popups == nullptr || !request) {
    host::EngineLog::Error("[BuildingWarehousePopup] Opened without the game's warehouse");
    return;
  }
  if (_gameplayModeManager != nullptr) _gameplayModeManager->SetActiveMode(GamePlayMode::WarehouseMode);
  _frameRate.Hold();
  _warehouse->StartBuilding();

  // The request's own type wins, then the tab remembered at an earlier close, then Habitat. A
  // request without a type after a close on AllDecorations opens AllDecorations again.
  const BuildingType tab = request->BuildingType().value_or(_lastActiveTab.value_or(BuildingType::Habitat));
  for (const auto& content : _contents) {
    if (content) content->Initialize(*_warehouse, *popups, _islandsManagerView);
  }
  // The controller may settle on another tab than the one asked for, so the content follows what
  // it reports as selected. Without a controller, or with nothing selected, the tab asked for is
  // shown.
  BuildingType shown = tab;
  if (BuildingWarehouseContentTabController* tabs = _tabController.get()) {
    tabs->Initialize(*_warehouse);
    tabs->SelectTab(tab);
    shown = tabs->SelectedTabId().value_or(tab);
  }
  UpdateSortingOrder();
  ShowContent(shown);
  // The listener is attached only after SelectTab and the first ShowContent. A change raised by
  // that first selection therefore doesn't reach OnTabChanged, which would show the content a
  // second time and push a screen view.
  if (BuildingWarehouseContentTabController* tabs = _tabController.get()) {
    _tabChanged = host::EventSubscription<BuildingType>::WhileAlive(*tabs, tabs->TabChangedEvent,
                                                                    {this, &BuildingWarehousePopup::OnTabChanged});
  }
}

void BuildingWarehousePopup::ShowContent(BuildingType type) {
  // The contents are all hidden before one is shown, so two lists never stand over each other, and
  // a type that no content takes leaves none showing.
  HideContents();
  _activeContent = nullptr;
  for (const auto& content : _contents) {
    if (content && content->CanShow(type)) _activeContent = content;
  }
  if (BuildingWarehouseContent* content = _activeContent.get()) content->Show();
  // Emptiness is asked of the warehouse by type, not of the list. A missing warehouse counts as
  // empty, so the notice shows then too.
  const bool empty = _warehouse == nullptr || _warehouse->GetBuildingCount(type) == 0;
  if (host::GameObject* object = _emptyWarehouseObject.get()) object->SetActive(empty);
  // The text is written only when the notice is about to be seen. The arguments fill the key's
  // places in order: 0 is the type's name, 1 the word for the warehouse.
  if (ui::VRNText* text = _emptyWarehouseText.get(); text != nullptr && empty) {
    text->SetLocalizedString(Localization::Format(
        Localization::Key(EmptyWarehouseKey),
        {foundation::EnumExtensions::ToLocalizedString(type, true), Localization::Key(WarehouseKey)}));
  }
}

void BuildingWarehousePopup::OnTabChanged(BuildingType type) {
  ShowContent(type);
  // No screen view is pushed when the new tab has no content to show.
  if (_activeContent) PushScreenView();
}

void BuildingWarehousePopup::HideContents() {
  for (const auto& content : _contents) {
    if (content) content->Hide();
  }
}

void BuildingWarehousePopup::UpdateSortingOrder() {
  // The base goes first and the canvas order is read after it, so the contents follow the order
  // the popup has ended up with. Without a canvas they get 0.
  Popup::UpdateSortingOrder();
  const int order = _canvas ? _canvas->sortingOrder() : 0;
  for (const auto& content : _contents) {
    if (content) content->UpdateSortingOrder(order);
  }
}

void BuildingWarehousePopup::OnCloseButtonClicked() {
  // A click that arrives while the popup isn't open must not end building from the warehouse.
  if (!IsOpen()) return;
  if (_warehouse != nullptr) _warehouse->StopBuilding();
  OnCloseClicked();
}

void BuildingWarehousePopup::OnShopButtonClicked() {
  app::PopupManager* popups = PopupManager();
  if (!IsOpen() || popups == nullptr) return;
  if (_warehouse != nullptr) _warehouse->StopBuilding();
  // The tab is read before the popups close and goes along with the request, so the shop can open
  // on the same building type. The shop is requested after the close-all, which therefore can't
  // take it down with the others.
  const std::optional<BuildingType> tab = _tabController ? _tabController->SelectedTabId() : std::nullopt;
  popups->CloseAllPopups(false);
  popups->RequestInActiveSequence(std::make_shared<app::ShopPopupRequest>(tab));
}

void BuildingWarehousePopup::EndShowing() {
  // Each of these ends once however often closing runs: a refresh, a close-all and the queue's
  // own close may all reach here for one showing.
  _tabChanged.Reset();
  // Only warehouse mode is turned back to Normal. When something else has already switched the
  // mode, such as a build begun by a drag, that mode stays.
  if (_gameplayModeManager != nullptr) {
    _gameplayModeManager->SetActiveModeIfCurrentWasMode(GamePlayMode::WarehouseMode, GamePlayMode::Normal);
  }
  _frameRate.Release();
}

void BuildingWarehousePopup::OnPopupClose(bool instant) {
  // With no tab selected the earlier memory is kept rather than cleared.
  if (_tabController && _tabController->SelectedTabId()) _lastActiveTab = _tabController->SelectedTabId();
  // A drag onto the island closes the popup with IsBuildingFromWarehouse still set, so the popup
  // returns when that build mode ends.
  EndShowing();
  Popup::OnPopupClose(instant);
}

void BuildingWarehousePopup::OnPopupClosed() {
  // The contents are let go in this second step, not in OnPopupClose, so the active content still
  // stands between the two.
  HideContents();
  _activeContent = nullptr;
  Popup::OnPopupClosed();
}

void BuildingWarehousePopup::OnDestroy() {
  // Destruction may come without a close, so the listener and the hold are ended here as well;
  // after a close this changes nothing.
  _tabChanged.Reset();
  _frameRate.Release();
  _clicks.clear();
  HideContents();
  _activeContent = nullptr;
  Popup::OnDestroy();
}

// ---- the template (stand-in art) ----

namespace {

namespace parts = popups::parts;

// One row feeds both a tab and its content, which keeps their types in step. The name is a prefix
// for the objects: "Habitats" gives "HabitatsTab" and "HabitatsContent". The key labels the
// button.
struct TabSpec {
  const char* name;
  BuildingType type;
  const char* key;
};

// The habitats, the facilities, the special facilities and the decorations, each a tab and a list.
constexpr TabSpec kTabs[] = {
    {"Habitats", BuildingType::Habitat, "habitat$n"},
    {"Facilities", BuildingType::AllFacilities, "facility$n"},
    {"SpecialFacilities", BuildingType::AllSpecialFacilities, "special_facility$n"},
    {"Decorations", BuildingType::AllDecorations, "decoration$n"},
};

constexpr host::Vector2 kListSize{840, 900};

BuildingWarehouseContent& Content(host::GameObject& panel, const TabSpec& spec, DraggableBuilding& draggable) {
  host::GameObject& root = parts::Element(std::string(spec.name) + "Content", panel, kListSize, {0, -120});
  auto& content = root.Add<BuildingWarehouseContent>();
  // The same type goes on the content and, below, on its list: the content's mask decides which
  // tab it answers, the list's mask which stored buildings it holds.
  content._buildingTypeMask = spec.type;
  host::GameObject& listObject = parts::Element("List", root, kListSize);
  host::GameObject& contentObject = parts::Element("Content", listObject, {kListSize.x, 0});
  ui::recycler::RecyclerScrollRectSettings<BuildingWarehouseItemView> list;
  list.content = &host::RectTransform::Ensure(contentObject);
  list.viewport = &host::RectTransform::Ensure(listObject);
  list.horizontal = false;
  list.vertical = true;
  list.scrollDirection = ui::recycler::Enums::ScrollDirection::Vertical;
  list.layoutDirection = ui::recycler::Enums::LayoutDirection::LeftToRight;
  list.contentAlignment = host::TextAnchor::UpperCenter;
  // Of the 840 units of width, the padding takes 24 and the three gaps 72, which leaves 744, or
  // 186 for each of the four columns.
  list.columns = 4;
  list.spacing = {24, 24};
  list.padding = {12, 12, 12, 12};
  list.viewTemplate = BuildingWarehouseItemView::Template();
  content._list = &listObject.Add<BuildingWarehouseRecyclerScrollRect>(std::move(list));
  content._list->_buildingTypeMask = spec.type;
  content._draggableBuilding = &draggable;
  // Starts inactive; Show activates it when its tab is chosen.
  root.SetActive(false);
  return content;
}

}  // namespace

BuildingWarehousePopup& BuildingWarehousePopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("BuildingWarehousePopup", {900, 1400});
  auto& popup = frame.root.Add<BuildingWarehousePopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {700, 80}, {0, 630}, "warehouse");

  host::GameObject& tabsObject = parts::Element("Tabs", panel, {860, 100}, {0, 480});
  auto& tabs = tabsObject.Add<BuildingWarehouseContentTabController>();
  // The centres run -321, -107, 107, 321, symmetric about the middle of the row. Buttons 200 wide
  // at steps of 214 leave gaps of 14.
  float x = -321;
  for (const TabSpec& spec : kTabs) {
    auto& button = parts::Button(std::string(spec.name) + "Tab", tabsObject, {200, 90}, {x, 0}, spec.key);
    auto& tab = button.gameObject().Add<BuildingWarehouseContentTabView>();
    tab._tabId = spec.type;
    tab._allowFlags = spec.type != BuildingType::Habitat;
    tab._button = &button;
    host::GameObject& badge = parts::Element("Badge", button.gameObject(), {50, 50}, {85, 35});
    badge.Add<host::Image>();
    tab._badgeView = &badge.Add<ui::buttons::BadgeView>(&parts::Label("Count", badge, {50, 50}));
    badge.SetActive(false);
    tabs._tabs.emplace_back(&tab);
    x += 214;
  }
  popup._tabController = &tabs;

  // The lifted building draws over every list on a canvas of its own.
  host::GameObject& draggableObject = parts::Element("DraggableBuilding", frame.root, {171, 171});
  auto& draggable = draggableObject.Add<DraggableBuilding>();
  draggable._canvas = &draggableObject.Add<host::Canvas>();
  draggable._buildingImage = &BuildingImage::Build(draggableObject, {171, 171});
  // One lifted building serves all the contents, so it has to exist before they are built.
  for (const TabSpec& spec : kTabs) popup._contents.emplace_back(&Content(panel, spec, draggable));
  draggableObject.SetActive(false);

  // Takes the same place as the lists and stays hidden until ShowContent finds nothing stored.
  host::GameObject& empty = parts::Element("EmptyWarehouse", panel, {800, 200}, {0, -120});
  popup._emptyWarehouseObject = &empty;
  popup._emptyWarehouseText = &parts::Label("Text", empty, {780, 180});
  empty.SetActive(false);
  popup._shopButton = &parts::Button("ShopButton", panel, {300, 110}, {0, -630}, "shop");
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {400, 630}, "");
  return popup;
}

popups::PopupTemplate BuildingWarehousePopup::Template() {
  // Hands on the Build function itself; no popup is built by this call.
  return popups::PopupTemplate::Of<BuildingWarehousePopup>(
      std::function<BuildingWarehousePopup&()>(&BuildingWarehousePopup::Build));
}

}  // namespace fernwake::views
