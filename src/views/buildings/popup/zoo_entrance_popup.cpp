/*
 * Shows the park entrance's profile to the player: names, invite code, levels, appeal, profit,
 * capacity and a row of entrance styles to pick from. Initialize takes the services from the popup
 * model and binds the buttons once, while each opening looks up the entrance in its request,
 * writes the texts and picks a tab. Name edits come back later through callbacks, by which time
 * the popup or the entrance may be gone, so both are checked again. The last part builds the
 * layout and assigns the references that Initialize and the opening rely on.
 */
#include "views/buildings/popup/zoo_entrance_popup.h"

#include <functional>
#include <utility>

#include "app/popups/generic_popup_request.h"
#include "app/popups/name_input_popup_request.h"
#include "foundation/text/localization.h"
#include "foundation/values/decimal.h"
#include "host/core/log.h"
#include "host/native/clipboard.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "ui/layout/vrn_layout_group.h"

namespace fernwake::views {

using foundation::Localization;
using foundation::LocalizedString;

// ---- tabs ----

void ZooEntranceTabView::Initialize(OnClickedCallback onClicked) {
  TabView::Initialize(std::move(onClicked));
  for (const auto& object : _buttonStyleObjects) {
    if (object) object->Initialize();
  }
}

// The tab carries a canvas of its own, which lets it be ordered apart from the panel. A tab
// without one is left as it is.
void ZooEntranceTabView::SetSortingOrder(int order) {
  if (host::Canvas* canvas = _canvas.get()) {
    canvas->overrideSorting = true;
    canvas->SetSortingOrder(order);
  }
}

// The orders are computed from the popup's order and the selection at this moment and are not
// followed afterwards, so this has to run again whenever either changes. With the popup at 100,
// the selected tab gets 100 + SelectedTabSortingOffset and the others 100 + TabSortingOffset.
void ZooEntranceTabController::UpdateSortingOrders(int popupSortingOrder) {
  for (const auto& tab : _tabs) {
    if (!tab) continue;
    tab->SetSortingOrder(popupSortingOrder + (tab->IsSelected() ? SelectedTabSortingOffset : TabSortingOffset));
  }
}

// ---- the popup ----

LocalizedString ZooEntrancePopup::NextLevelValueText(int64_t extra) {
  // Zero goes out without a sign. Otherwise the sign comes from the format and the digits from the
  // magnitude: 25 gives "+25", and -25 gives the minus sign followed by 25.
  if (extra == 0) return Localization::Integer(int64_t{0});
  // Through the decimal, so that the lowest value has a magnitude too.
  const foundation::decimal magnitude = foundation::decimal::Abs(foundation::decimal(static_cast<long long>(extra)));
  // U+2212, the minus sign, matches the width of the plus sign.
  return Localization::Format(std::string(extra > 0 ? "+{0}" : "\u2212{0}"), {Localization::Integer(magnitude)});
}

// May run more than once on the same popup: the service pointers are taken afresh each time, while
// the style views and click bindings are made once.
void ZooEntrancePopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _gameState = model.GameState();
  _gameStats = model.GameStats();
  _aboutYouData = model.AboutYouData();
  _user = model.User();
  // A manager of another type gives null here. CreateStyleViews then returns before setting its
  // flag, so a later Initialize can still make the views.
  _stylesManager = dynamic_cast<buildings::ZooEntranceStylesManager*>(model.ZooEntranceStylesManager());
  _purchaseHandler = model.PurchaseHandler();
  _store = model.IAPStore();
  CreateStyleViews();
  // Binding a second time would run each handler twice per click.
  if (!_clicks.empty()) return;
  auto bind = [this](const host::Ref<ui::buttons::VRNButton>& button, std::function<void()> handler) {
    if (ui::buttons::VRNButton* b = button.get()) {
      // The subscription is tied to the button's life, but the handlers capture a plain this,
      // which is why OnDestroy clears the list. A button that is not assigned is skipped.
      _clicks.push_back(host::EventSubscription<>::WhileAlive(*b, b->onClick, std::move(handler)));
    }
  };
  bind(_editPlayerNameButton, [this] { OnEditPlayerNameClicked(); });
  bind(_editParkNameButton, [this] { OnEditParkNameClicked(); });
  bind(_copyButton, [this] { OnCopyClicked(); });
  bind(_closeButton, [this] { OnCloseClicked(); });
}

void ZooEntrancePopup::CreateStyleViews() {
  // Made once: the styles are the balance's and do not change while the game runs.
  if (_styleViewsCreated || _stylesManager == nullptr) return;
  // Set before the checks below, so a missing template, container or manager is logged once and
  // not tried again. The popup still opens, with an empty style row.
  _styleViewsCreated = true;
  app::PopupManager* popupManager = PopupManager();
  host::GameObject* container = _styleViewContainer.get();
  if (popupManager == nullptr || !_styleViewTemplate || container == nullptr) {
    host::EngineLog::Error("[ZooEntrancePopup] No style view template, container or popup manager: no styles to pick");
    return;
  }
  // The style views keep the callback, so it holds a Ref and looks the popup up at the time of the
  // pick.
  const host::Ref<ZooEntrancePopup> self(this);
  for (const auto& style : _stylesManager->ZooEntranceStyles()) {
    ZooEntrancePopupStyleView& view = host::Instantiate(*_styleViewTemplate, container);
    view.gameObject().SetActive(true);
    view.Initialize(*popupManager, *style, _purchaseHandler, _store,
                    [self](island::IZooEntranceStyle& picked) {
                      if (ZooEntrancePopup* popup = self.get()) popup->OnStyleSelected(picked);
                    });
    _styleViews.emplace_back(&view);
  }
}

// Both the label and the copy button take their text from here, so they follow the same rule: the
// user's key, or UnknownInviteCode when there is no user or the key is empty.
std::string ZooEntrancePopup::InviteCode() const {
  const std::string key = _user != nullptr ? _user->UserKey() : std::string();
  return key.empty() ? std::string(UnknownInviteCode) : key;
}

// A request with no building, or with one that is not an entrance, leaves _building empty. The
// popup still opens, and UpdateTexts skips the park's figures.
void ZooEntrancePopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto request = GetRequest<island::ZooEntrancePopupRequest>();
  auto* entrance = dynamic_cast<buildings::ZooEntranceBuilding*>(request ? request->Building() : nullptr);
  _building = entrance != nullptr
                  ? host::LifetimePtr<buildings::ZooEntranceBuilding>(*entrance, entrance->island::IGridObject::Lifetime())
                  : host::LifetimePtr<buildings::ZooEntranceBuilding>();
  UpdateTexts();
  for (const auto& view : _styleViews) {
    if (view) view->Show();
  }
  // The tab named by the request wins, then the one remembered at the last close, then Info. A
  // first opening without a wish therefore lands on Info.
  const ZooEntranceTabType tab = request && request->TabToOpen() ? *request->TabToOpen()
                                 : _lastActiveTab                ? *_lastActiveTab
                                                                 : ZooEntranceTabType::Info;
  // Unsubscribed while the starting tab is selected, so that this selection cannot come back
  // through OnTabChanged on top of the direct ShowContent call below.
  _tabChanged.Reset();
  if (ZooEntranceTabController* tabs = _tabController.get()) {
    tabs->Initialize();
    tabs->SelectTab(tab);
  }
  ShowContent(tab);
  // From here on the player's own tab changes are heard, until OnPopupClose drops the
  // subscription.
  if (ZooEntranceTabController* tabs = _tabController.get()) {
    _tabChanged = host::EventSubscription<ZooEntranceTabType>::WhileAlive(*tabs, tabs->TabChangedEvent,
                                                                          {this, &ZooEntrancePopup::OnTabChanged});
  }
}

// Runs at each opening. A source that is absent is skipped and its labels keep whatever text they
// had. Later name edits refresh their own label in SetPlayerName and SetParkName.
void ZooEntrancePopup::UpdateTexts() {
  const auto set = [](const host::Ref<ui::VRNText>& text, LocalizedString value) {
    if (ui::VRNText* t = text.get()) t->SetLocalizedString(std::move(value));
  };
  // The braced types choose the Integer overload and refuse to compile if a getter ever returns a
  // type that would have to be narrowed.
  if (economy::GameState* state = _gameState) {
    set(_playerLevelText, Localization::Integer(int32_t{state->Level()}));
    set(_xpToNextLevelText, Localization::Integer(int64_t{state->GetRemainingXpForLevel()}));
    set(_zooLevelText, Localization::Integer(int32_t{state->ZooLevel()}));
    set(_appealText, Localization::Integer(int64_t{state->Balance().GetValue(foundation::CurrencyType::Appeal)}));
    set(_appealToNextZooLevelText, Localization::Integer(int64_t{state->GetRemainingAppealForNextZooLevel()}));
  }
  if (economy::GameStats* stats = _gameStats) set(_openedOnText, Localization::Date(stats->FirstDateTimePlayed()));
  set(_visitedByText, Localization::Key(ComingSoonKey));
  set(_heartsReceivedText, Localization::Key(ComingSoonKey));
  set(_inviteCodeText, Localization::Literal(InviteCode()));
  set(_appealDescriptionText,
      Localization::Format(Localization::Key(AppealInformationKey), {Localization::Key(AppealKey)}));
  // Typed names are passed as literals, so a name that happens to look like a localization key is
  // still shown as typed.
  if (app::AboutYouData* about = _aboutYouData) set(_playerNameText, Localization::Literal(about->PlayerName()));
  // Current values stand beside the change the next level brings: an extra profit of 50 reads
  // "+50", and no change reads "0".
  if (buildings::ZooEntranceBuilding* entrance = Building()) {
    const buildings::ZooEntranceProfitBuildingModule& profit = entrance->ProfitModule();
    set(_profitText, Localization::Integer(int64_t{profit.CurrentBaseProfit()}));
    set(_nextLevelProfitText, NextLevelValueText(profit.ExtraBaseProfitNextLevel()));
    set(_capacityText, Localization::Integer(int64_t{profit.CurrentCapacity()}));
    set(_nextLevelCapacityText, NextLevelValueText(profit.ExtraCapacityNextLevel()));
    set(_parkNameText, Localization::Literal(entrance->ZooName()));
  }
}

void ZooEntrancePopup::ShowContent(ZooEntranceTabType tab) {
  if (tab != ZooEntranceTabType::Info) {
    // Neither tab is built yet: back to Info, and say so.
    if (ZooEntranceTabController* tabs = _tabController.get()) tabs->SelectTab(ZooEntranceTabType::Info);
    // Called directly because during opening nothing is subscribed to the tab change. The
    // recursion is one level deep, since Info passes the check above.
    ShowContent(ZooEntranceTabType::Info);
    if (app::PopupManager* manager = PopupManager()) {
      manager->RequestInActiveSequence(app::GenericPopupRequest::CreateWIPRequest());
    }
    return;
  }
  // Everything is hidden before anything is shown, so the result does not depend on the order of
  // _contents.
  for (const auto& content : _contents) {
    if (content) content->Hide();
  }
  for (const auto& content : _contents) {
    if (content && content->TabType() == tab) content->Show();
  }
  // The selection may have moved to another tab, and the selected tab has its own sorting offset.
  UpdateSortingOrder();
}

// The base runs first, so the tabs are offset from the order the canvas has after the update and
// not from an earlier one.
void ZooEntrancePopup::UpdateSortingOrder() {
  Popup::UpdateSortingOrder();
  ZooEntranceTabController* tabs = _tabController.get();
  host::Canvas* canvas = _canvas.get();
  if (tabs != nullptr && canvas != nullptr) tabs->UpdateSortingOrders(canvas->sortingOrder());
}

void ZooEntrancePopup::OnStyleSelected(island::IZooEntranceStyle& style) {
  // The style view closes every popup after this.
  if (_stylesManager != nullptr) _stylesManager->ApplyZooEntranceStyle(style);
}

void ZooEntrancePopup::OnEditPlayerNameClicked() {
  app::PopupManager* manager = PopupManager();
  // A click that arrives while the popup is not open is ignored, as is one with nowhere to read or
  // store the name.
  if (!IsOpen() || manager == nullptr || _aboutYouData == nullptr) return;
  const host::Ref<ZooEntrancePopup> self(this);
  manager->RequestInActiveSequence(std::make_shared<app::NameInputPopupRequest>(
      _aboutYouData->PlayerName(),
      [self](const std::string& name) {
        if (ZooEntrancePopup* popup = self.get()) popup->SetPlayerName(name);
      },
      MaxPlayerNameCharacters, EditPlayerNameHeaderKey, true));
}

void ZooEntrancePopup::OnEditParkNameClicked() {
  app::PopupManager* manager = PopupManager();
  buildings::ZooEntranceBuilding* entrance = Building();
  // The entrance is needed now for the current name, and SetParkName looks it up again when the
  // answer comes.
  if (!IsOpen() || manager == nullptr || entrance == nullptr) return;
  const host::Ref<ZooEntrancePopup> self(this);
  manager->RequestInActiveSequence(std::make_shared<app::NameInputPopupRequest>(
      entrance->ZooName(),
      [self](const std::string& name) {
        if (ZooEntrancePopup* popup = self.get()) popup->SetParkName(name);
      },
      MaxParkNameCharacters, EditParkNameHeaderKey, true));
}

void ZooEntrancePopup::SetPlayerName(const std::string& name) {
  if (_aboutYouData == nullptr) return;
  _aboutYouData->SetPlayerName(name);
  // The label is read back from the data and not from the argument, so it shows the name as it was
  // stored.
  if (ui::VRNText* text = _playerNameText.get()) text->SetLocalizedString(Localization::Literal(_aboutYouData->PlayerName()));
}

void ZooEntrancePopup::SetParkName(const std::string& name) {
  // The entrance may have gone while the name was typed.
  buildings::ZooEntranceBuilding* entrance = Building();
  if (entrance == nullptr) return;
  entrance->SetName(name);
  // Read back from the entrance for the same reason as the player's name.
  if (ui::VRNText* text = _parkNameText.get()) text->SetLocalizedString(Localization::Literal(entrance->ZooName()));
}

void ZooEntrancePopup::OnCopyClicked() {
  if (!IsOpen()) return;
  host::Clipboard::SetText(InviteCode());
}

// Mirrors OnPopupOpen: the style views shown there are hidden here, and the tab subscription ends.
void ZooEntrancePopup::OnPopupClose(bool instant) {
  Popup::OnPopupClose(instant);
  for (const auto& view : _styleViews) {
    if (view) view->Hide();
  }
  if (ZooEntranceTabController* tabs = _tabController.get()) {
    // Kept for the next opening whose request names no tab. With nothing selected, the earlier
    // memory stays.
    if (tabs->SelectedTabId()) _lastActiveTab = *tabs->SelectedTabId();
  }
  _tabChanged.Reset();
}

void ZooEntrancePopup::OnDestroy() {
  // Dropped here as well as on close, so no handler bound to this popup outlives it if it is
  // destroyed while open.
  _tabChanged.Reset();
  _clicks.clear();
  Popup::OnDestroy();
}

// ---- the stand-in layout ----

namespace {

// The tab view, its button and its canvas all sit on one object, so raising that canvas raises the
// whole tab.
ZooEntranceTabView& Tab(const std::string& name, host::GameObject& parent, host::Vector2 position,
                        ZooEntranceTabType id, const char* key) {
  ui::buttons::VRNButton& button = popups::parts::Button(name, parent, {240, 90}, position, key);
  host::GameObject& object = button.gameObject();
  auto& tab = object.Add<ZooEntranceTabView>();
  tab._tabId = id;
  tab._button = &button;
  tab._canvas = &object.Add<host::Canvas>();
  return tab;
}

ZooEntrancePopupContent& Content(const std::string& name, host::GameObject& parent, ZooEntranceTabType type) {
  host::GameObject& object = popups::parts::Element(name, parent, {840, 1000}, {0, -110});
  auto& content = object.Add<ZooEntrancePopupContent>();
  content._tabType = type;
  return content;
}

// Builds the object that CreateStyleViews copies for each style. Both buttons and the selected
// mark occupy the same spot, so showing two of them at once would overlap them.
ZooEntrancePopupStyleView& StyleView() {
  host::GameObject& root = host::GameObject::Create("ZooEntrancePopupStyleView");
  host::RectTransform::Ensure(root).SetSizeDelta({132, 260});
  auto& view = root.Add<ZooEntrancePopupStyleView>();
  view._backgroundImage = &popups::parts::Element("Banner", root, {120, 120}, {0, 70}).Add<host::Image>();
  view._styleText = &popups::parts::Label("Name", root, {132, 60}, {0, -95});
  view._selectButton = &popups::parts::Button("SelectButton", root, {120, 60}, {0, -30}, "select");
  view._previewButton = &popups::parts::Button("PreviewButton", root, {120, 60}, {0, -30}, "preview");
  view._selectedIcon = &popups::parts::Label("Selected", root, {120, 60}, {0, -30}, "selected").gameObject();
  return view;
}

}  // namespace

// Assigns references only and subscribes to nothing. Buttons have to be in place before
// Initialize, because once any click is bound a button added later is never picked up.
ZooEntrancePopup& ZooEntrancePopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("ZooEntrancePopup", {900, 1400});
  auto& popup = frame.root.Add<ZooEntrancePopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._closeButton = &popups::parts::Button("CloseButton", panel, {90, 90}, {400, 650}, "close_symbol");

  host::GameObject& tabsObject = popups::parts::Element("Tabs", panel, {840, 90}, {0, 540});
  auto& tabs = tabsObject.Add<ZooEntranceTabController>();
  // Tabs 240 wide with centres 270 apart leave gaps of 30 and span 780 of the 840 available.
  tabs._tabs = {&Tab("InfoTab", tabsObject, {-270, 0}, ZooEntranceTabType::Info, "info"),
                &Tab("StyleTab", tabsObject, {0, 0}, ZooEntranceTabType::Style, "styles"),
                &Tab("InventoryTab", tabsObject, {270, 0}, ZooEntranceTabType::Inventory, "inventory")};
  popup._tabController = &tabs;

  ZooEntrancePopupContent& info = Content("InfoContent", panel, ZooEntranceTabType::Info);
  popup._contents = {&info, &Content("StyleContent", panel, ZooEntranceTabType::Style),
                     &Content("InventoryContent", panel, ZooEntranceTabType::Inventory)};
  // The rest of the layout goes into the Info content; the other two contents are left empty.
  // Labels made without a key get their text from UpdateTexts.
  host::GameObject& c = info.gameObject();
  // The profile.
  popup._playerNameText = &popups::parts::Label("PlayerName", c, {360, 60}, {-200, 450});
  popup._editPlayerNameButton = &popups::parts::Button("EditPlayerNameButton", c, {70, 70}, {30, 450}, "edit");
  popup._playerLevelText = &popups::parts::Label("PlayerLevel", c, {160, 60}, {300, 450});
  popup._xpToNextLevelText = &popups::parts::Label("XPToNextLevel", c, {300, 50}, {250, 390});
  popup._openedOnText = &popups::parts::Label("OpenedOn", c, {360, 50}, {-200, 390});
  popup._visitedByText = &popups::parts::Label("VisitedBy", c, {360, 50}, {-200, 330});
  popup._heartsReceivedText = &popups::parts::Label("HeartsReceived", c, {360, 50}, {200, 330});
  popup._inviteCodeText = &popups::parts::Label("InviteCode", c, {420, 50}, {-170, 270});
  popup._copyButton = &popups::parts::Button("CopyButton", c, {160, 70}, {200, 270}, "copy");
  // The park.
  popup._parkNameText = &popups::parts::Label("ParkName", c, {500, 70}, {-100, 170});
  popup._editParkNameButton = &popups::parts::Button("EditParkNameButton", c, {70, 70}, {230, 170}, "edit");
  popup._zooLevelText = &popups::parts::Label("ZooLevel", c, {160, 60}, {330, 170});
  popup._appealDescriptionText = &popups::parts::Label("AppealDescription", c, {800, 60}, {0, 100});
  popup._appealText = &popups::parts::Label("Appeal", c, {360, 50}, {-200, 40});
  popup._appealToNextZooLevelText = &popups::parts::Label("AppealToNextZooLevel", c, {360, 50}, {200, 40});
  // Current values go in the left column and the next level's change in the right one, on the same
  // height.
  popup._profitText = &popups::parts::Label("Profit", c, {360, 50}, {-200, -20});
  popup._nextLevelProfitText = &popups::parts::Label("NextLevelProfit", c, {360, 50}, {200, -20});
  popup._capacityText = &popups::parts::Label("Capacity", c, {360, 50}, {-200, -80});
  popup._nextLevelCapacityText = &popups::parts::Label("NextLevelCapacity", c, {360, 50}, {200, -80});
  // The styles, in a row.
  host::GameObject& styles = popups::parts::Element("StyleViews", c, {840, 280}, {0, -300});
  auto& row = styles.Add<ui::layout::HorizontalLayoutGroup>();
  // Six views of 132 with five gaps of 8 take 832 of the row's 840. A seventh would need 972 and
  // run past it.
  row.SetSpacing(8);
  // The row only positions the views, which keep the size StyleView gave them.
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  popup._styleViewContainer = &styles;
  popup._styleViewTemplate = host::Template<ZooEntrancePopupStyleView>("ZooEntrancePopupStyleView", &StyleView);
  return popup;
}

popups::PopupTemplate ZooEntrancePopup::Template() {
  return popups::PopupTemplate::Of<ZooEntrancePopup>(std::function<ZooEntrancePopup&()>(&ZooEntrancePopup::Build));
}

}  // namespace fernwake::views
