/*
 * Fills and switches the two pages of a popup that explains an event: a row of steps with arrows
 * between them, and a list of the park actions that yield the event's currency. OnPopupOpen takes
 * the event from the request, gives each page its texts and callbacks, and then SwitchContent
 * shows one page and hides the other. The pages reach the popup only through those callbacks. Rows
 * and arrows come from pools, so each Setup clears the page first, and closing or destroying the
 * popup clears both again. The closing part builds the object tree and the pooled row templates in
 * code.
 */
#include "views/milestones/milestones_event_info_popup.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "events/model/event_base.h"
#include "events/texts/event_utils.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "milestones/model/milestones_event_modules.h"
#include "ui/collections/presentation_collections.h"
#include "ui/collections/template_sprites.h"
#include "ui/layout/vrn_layout_group.h"
#include "ui/ports/content.h"
#include "views/economy/template_parts.h"
#include "views/events/event_title.h"

namespace fernwake::views {

using foundation::Localization;
using foundation::LocalizedString;

// Maps a step to its title and button label; the currency name is used by CollectEventCurrency
// alone, where it fills the "collect_x" format. The switch has no default, so a value outside the
// four cases drops out of it and gets two empty literals.
MilestonesEventInfoItemTexts GetMilestonesEventInfoItemTexts(MilestonesEventInfoItemType type,
                                                             const LocalizedString& currencyNameText) {
  switch (type) {
    case MilestonesEventInfoItemType::ManageYourPark:
      return {Localization::Key("manage_your_park"), Localization::Key("more-info")};
    case MilestonesEventInfoItemType::CollectEventCurrency:
      return {Localization::Format(Localization::Key("collect_x"), {currencyNameText}), Localization::Key("show_me")};
    case MilestonesEventInfoItemType::EarnRewards:
      return {Localization::Format(Localization::Key("earn_x"), {Localization::Key("rewards")}),
              Localization::Key("show_me")};
    case MilestonesEventInfoItemType::CompleteTasks:
      return {Localization::Format(Localization::Key("complete_x"), {Localization::Key("tasks")}),
              Localization::Key("show_me")};
  }
  return {Localization::Literal(""), Localization::Literal("")};
}

// ---------------------------------------------------------------- EventInfo page

void MilestonesEventInfoPopupEventInfoContentItemView::Initialize(MilestonesEventInfoItemType type,
                                                                  events::RequestableAsset* eventAsset,
                                                                  const std::string& currencyName,
                                                                  const LocalizedString& currencyNameText,
                                                                  std::function<void()> buttonAction) {
  // Both members are replaced on each call, since a pooled item may have served another step
  // before.
  _itemType = type;
  _buttonAction = std::move(buttonAction);
  // Subscribes once per item, however often the pool hands it out; a second subscription would run
  // the action twice per click. The handler reads _buttonAction at click time, so a new action
  // needs no new subscription.
  if (_button && !_clicked.Active())
    _clicked = host::EventSubscription<>::WhileAlive(*_button, _button->onClick, [this] { OnButtonClicked(); });
  const MilestonesEventInfoItemTexts texts = GetMilestonesEventInfoItemTexts(type, currencyNameText);
  if (_titleText) _titleText->SetLocalizedString(texts.title);
  if (_buttonText) _buttonText->SetLocalizedString(texts.button);
  const std::string iconKey =
      ui::RequestableAssetEventUtilities::GetCurrencyIconKey(currencyName, ui::CurrencySpriteSize::Large);
  // An item carries one container per step type and shows the matching one. The others are
  // switched off explicitly, because a reused item may still have the picture of its last step
  // active.
  for (const auto& container : _containerViews) {
    if (!container) continue;
    const bool own = container->_itemType == type;
    container->gameObject().SetActive(own);
    // Only the currency step binds its images to the event's content; the other steps keep the
    // picture they were built with.
    if (!own || type != MilestonesEventInfoItemType::CollectEventCurrency) continue;
    for (const auto& image : container->_eventImages)
      if (image) image->Initialize(eventAsset, iconKey);
  }
}

// Called by the page's Clear before the item goes back to its pool. It goes through the containers
// of every type, not just the shown one, and drops the action, so a click on a parked item does
// nothing and the callback's captures are released.
void MilestonesEventInfoPopupEventInfoContentItemView::Deinitialize() {
  for (const auto& container : _containerViews) {
    if (!container) continue;
    for (const auto& image : container->_eventImages)
      if (image) image->Deinitialize();
  }
  _buttonAction = nullptr;
}

void MilestonesEventInfoPopupEventInfoContentItemView::OnButtonClicked() {
  // The action may close the popup and park this item: run a copy.
  std::function<void()> action = _buttonAction;
  // Closing the popup leads through Clear to Deinitialize, which sets _buttonAction to null;
  // without the copy, that would destroy the closure while it is still running.
  if (action) action();
}

void MilestonesEventInfoPopupEventInfoContentView::Setup(const tutorials::MilestonesEventInfoItems& infoItems,
                                                         events::RequestableAsset* eventAsset,
                                                         const std::string& currencyName,
                                                         const LocalizedString& currencyNameText, Actions actions) {
  // The page stays hidden while it is filled; the popup's SwitchContent shows it afterwards. Clear
  // must run before the loop below, or the rows of the previous opening would remain beside the
  // new ones.
  Hide();
  Clear();
  // Has to be set before the loop, because ButtonAction copies its callbacks out of _actions while
  // the items are being made.
  _actions = std::move(actions);
  if (_goldPassButton && !_goldPassClicked.Active())
    _goldPassClicked =
        host::EventSubscription<>::WhileAlive(*_goldPassButton, _goldPassButton->onClick, [this] { OnGoldPassButtonClicked(); });
  if (_itemPool) {
    for (const auto& [itemType, actionType] : infoItems) {
      // Pooled objects keep their old place among the row's children: each goes to the end.
      if (!_items.empty() && _arrowPool) {
        // An arrow goes before each item except the first, which is recognised by _items still
        // being empty. Three steps thus give item, arrow, item, arrow, item: two arrows. This
        // relies on the item being added to _items only at the end of the pass.
        _arrows.push_back(&_arrowPool->Pop(_itemContainer.get()));
        _arrows.back()->gameObject().transform().SetAsLastSibling();
      }
      auto& item = _itemPool->Pop(_itemContainer.get());
      item.gameObject().transform().SetAsLastSibling();
      item.Initialize(itemType, eventAsset, currencyName, currencyNameText, ButtonAction(actionType));
      _items.push_back(&item);
    }
  }
  if (_goldPassDescriptionText)
    _goldPassDescriptionText->SetLocalizedString(Localization::Format(
        Localization::Key("with_the_x_you_earn_special_extra_rewards"), {Localization::Key("gold_pass")}));
  // Undoes the scrolling of an earlier opening, since the page object is reused.
  if (_scrollArea) _scrollArea->SetHorizontalNormalizedPosition(0);
}

// Turns an action type into the closure an item runs on click. Each lambda holds its own copy of
// the one callback it needs, not a pointer to this page, so it keeps working when _actions is
// replaced. Whether that callback is empty is checked at the click.
std::function<void()> MilestonesEventInfoPopupEventInfoContentView::ButtonAction(MilestonesEventInfoActionType type) const {
  switch (type) {
    case MilestonesEventInfoActionType::ShowCollectEventCurrency:
      return [switchContent = _actions.switchContent] {
        if (switchContent) switchContent(MilestonesEventInfoPopupContentType::CollectEventCurrencyInfo);
      };
    case MilestonesEventInfoActionType::ShowRewards:
      return [open = _actions.openEventPopup] {
        if (open) open(MilestonesEventTab::Rewards);
      };
    case MilestonesEventInfoActionType::ShowTasks:
      return [open = _actions.openEventPopup] {
        if (open) open(MilestonesEventTab::Tasks);
      };
  }
  // Any other action type just closes the popup. The returned function may itself be empty, which
  // OnButtonClicked allows for.
  return _actions.close;
}

// The order matters: openGoldPass finds the event through the popup's _event, which closing
// resets. Closing first could leave it with no event to open the gold pass for.
void MilestonesEventInfoPopupEventInfoContentView::OnGoldPassButtonClicked() {
  if (_actions.openGoldPass) _actions.openGoldPass();
  if (_actions.close) _actions.close();
}

// Items are deinitialized while _items still lists them, and only then pushed back. The raw
// pointers are dropped in the same call, since the pool may hand the same objects out again. A
// repeated call finds empty lists, so Setup, opening, closing and destruction can each call it.
void MilestonesEventInfoPopupEventInfoContentView::Clear() {
  for (MilestonesEventInfoPopupEventInfoContentItemView* item : _items) item->Deinitialize();
  if (_itemPool) _itemPool->PushAll();
  if (_arrowPool) _arrowPool->PushAll();
  _items.clear();
  _arrows.clear();
}

// ---------------------------------------------------------------- CollectEventCurrencyInfo page

namespace {

// The quest type whose icon stands for an action; none for an action of no quest type.
std::optional<foundation::QuestType> ActionQuestType(foundation::ActionType type) {
  switch (type) {
    case foundation::ActionType::CollectAppeal: return foundation::QuestType::CollectAppeal;
    case foundation::ActionType::CollectProfit: return foundation::QuestType::CollectProfit;
    case foundation::ActionType::BuildDecorations: return foundation::QuestType::BuildDecoration;
    case foundation::ActionType::FeedAnimals: return foundation::QuestType::FeedAnimals;
    case foundation::ActionType::WaterFlowers: return foundation::QuestType::WaterFlowers;
  }
  // Reached by action types without a case above; the caller then shows no icon.
  return std::nullopt;
}

// Returns null in two cases: the action has no quest type, or the collection holds no sprite for
// it. The collection is asked with ContainsAsset first, so GetAsset is called only for a type it
// has.
std::shared_ptr<const ui::QuestSprite> GetActionTypeSprite(foundation::ActionType type) {
  const std::optional<foundation::QuestType> questType = ActionQuestType(type);
  if (!questType || !ui::QuestSpriteAssetCollection::ContainsAsset(*questType)) return nullptr;
  return ui::QuestSpriteAssetCollection::GetAsset(*questType);
}

}  // namespace

void MilestonesEventInfoPopupCollectEventCurrencyInfoContentItemView::Initialize(foundation::ActionType actionType) {
  _actionType = actionType;
  if (_actionImage) {
    const auto sprites = GetActionTypeSprite(actionType);
    // The null is set on purpose: a pooled row would otherwise keep the icon of the action it
    // showed before.
    _actionImage->SetSprite(sprites ? sprites->LargeSpriteData.MainSprite : nullptr);
  }
  if (_actionText) {
    // An action whose name cannot be produced must not stop the page. Uncaught, the exception
    // would leave Setup and OnPopupOpen midway, with the remaining rows and the page switch
    // undone. Here it costs one label, which is logged and blanked so that a reused row does not
    // show its old text.
    try {
      _actionText->SetLocalizedString(foundation::EnumExtensions::ToLocalizedString(actionType));
    } catch (const std::exception& error) {
      host::EngineLog::Error(std::string("[MilestonesEventInfoPopup] ") + error.what());
      _actionText->SetLocalizedString(Localization::Literal(""));
    }
  }
}

void MilestonesEventInfoPopupCollectEventCurrencyInfoContentView::Setup(
    milestones::IMilestonesEvent& event, const LocalizedString& currencyNameText,
    std::function<void(MilestonesEventInfoPopupContentType)> switchContent) {
  Hide();
  Clear();
  _switchContent = std::move(switchContent);
  // Subscribed once for the life of the page; the handler looks up _switchContent at each click
  // and so follows the callback of the latest Setup.
  if (_okButton && !_okClicked.Active())
    _okClicked = host::EventSubscription<>::WhileAlive(*_okButton, _okButton->onClick, [this] {
      if (_switchContent) _switchContent(MilestonesEventInfoPopupContentType::EventInfo);
    });
  // An event without this module leaves the list empty, while the description and scroll position
  // below are still set.
  if (const milestones::MilestonesEventActionBasedEventRewardsModule* module = event.ActionBasedEventRewardsModule();
      module != nullptr && _itemPool) {
    // One row per record, in the module's order. Records are not merged, so two with the same
    // action type give two rows.
    for (const milestones::ActionBasedEventRewardProperties& record : module->ActionBasedEventRewards()) {
      auto& item = _itemPool->Pop(_itemContainer.get());
      item.gameObject().transform().SetAsLastSibling();
      item.Initialize(record.ActionType());
      _items.push_back(&item);
    }
  }
  if (_descriptionText)
    _descriptionText->SetLocalizedString(
        Localization::Format(Localization::Key("x_may_pop_up_by_completing_actions"), {currencyNameText}));
  if (_scrollArea) _scrollArea->SetVerticalNormalizedPosition(1);
}

// Unlike the steps page, the rows need no deinitializing: they hold just a sprite and a text, and
// Initialize overwrites both.
void MilestonesEventInfoPopupCollectEventCurrencyInfoContentView::Clear() {
  if (_itemPool) _itemPool->PushAll();
  _items.clear();
}

// ---------------------------------------------------------------- popup

void MilestonesEventInfoPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto request = GetRequest<tutorials::MilestonesEventInfoPopupRequest>();
  // Runs before the event is checked, so an opening that is abandoned below leaves no rows from
  // the last one.
  ClearContents();
  // Null passes through both casts: no request gives no event, and a dynamic_cast of null is null
  // again. The single test below therefore covers a missing request, an object of another type and
  // an event that is not active.
  auto* event = request ? dynamic_cast<milestones::IMilestonesEvent*>(request->MilestonesEvent()) : nullptr;
  auto* eventBase = dynamic_cast<events::EventBase*>(event);
  if (event == nullptr || eventBase == nullptr || eventBase->State() != events::EventState::Active) {
    // The event went (or ended) while the request waited.
    ClosePopup(true);
    return;
  }
  // Bound to the event's lifetime token. The callbacks made below go through _event and test it
  // for null when clicked, instead of capturing the event, which may be gone by then.
  _event = host::LifetimePtr<milestones::IMilestonesEvent>(*event, event->MilestonesLifetime());

  events::RequestableAsset* asset = event->EventAsset();
  const std::shared_ptr<const events::LoadedAsset> loaded = asset != nullptr ? asset->LoadAsset() : nullptr;
  // The loaded content may be null here. When ApplyText reports false, the default title for the
  // event type is used.
  if (_subtitleText && !EventUtils::ApplyText(*_subtitleText, "Title", loaded.get(), false))
    _subtitleText->SetLocalizedString(events::EventUtils::GetDefaultEventTitle(eventBase->EventType()));
  const app::Currency currency = event->MilestonesEventCurrency();
  const std::string currencyName = currency.Name();
  const LocalizedString currencyNameText = events::EventUtils::GetCurrencyName(*eventBase, currency);

  if (_eventInfoContent) {
    MilestonesEventInfoPopupEventInfoContentView::Actions actions;
    actions.switchContent = [this](MilestonesEventInfoPopupContentType type) { SwitchContent(type); };
    // The check makes a late call harmless, for instance when opening the gold pass has already
    // closed this popup before OnGoldPassButtonClicked asks for the close.
    actions.close = [this] {
      if (IsOpen() && !IsClosing()) OnCloseClicked();
    };
    actions.openGoldPass = [this] {
      if (milestones::IMilestonesEvent* shown = _event.get()) shown->OpenGoldPassPopup();
    };
    actions.openEventPopup = [this](MilestonesEventTab tab) { OpenEventPopup(tab); };
    _eventInfoContent->Setup(request->InfoItems, asset, currencyName, currencyNameText, std::move(actions));
  }
  if (_collectEventCurrencyInfoContent)
    _collectEventCurrencyInfoContent->Setup(*event, currencyNameText,
                                            [this](MilestonesEventInfoPopupContentType type) { SwitchContent(type); });

  // With no collection or no entry for this event type, the header and background keep the look
  // they have. An empty sprite name likewise leaves the background picture in place.
  if (const MilestonesEventVisuals* visuals = _assets != nullptr ? _assets->Get(event->MilestonesEventType()) : nullptr) {
    if (_headerGradient) _headerGradient->SetColor(visuals->headerColor);
    if (_backgroundGradient) _backgroundGradient->SetColor(visuals->backgroundColor);
    if (_backgroundImage && !visuals->backgroundSprite.empty())
      _backgroundImage->SetSprite(ui::TemplateSpriteCollection::Get(visuals->backgroundSprite));
  }
  // Comes last, as both Setup calls hid their pages; without it the popup would open with neither
  // page showing. A request that names no page gets EventInfo.
  SwitchContent(request->ContentType.value_or(MilestonesEventInfoPopupContentType::EventInfo));
}

void MilestonesEventInfoPopup::SwitchContent(MilestonesEventInfoPopupContentType type) {
  MilestonesEventInfoPopupContentView* next = nullptr;
  if (type == MilestonesEventInfoPopupContentType::EventInfo)
    next = _eventInfoContent.get();
  else if (type == MilestonesEventInfoPopupContentType::CollectEventCurrencyInfo)
    next = _collectEventCurrencyInfoContent.get();
  // An unknown type or an absent page changes nothing: the current page stays visible and
  // _shownContent keeps its value.
  if (next == nullptr) return;
  // The target page is skipped, so switching to the page already on show does not hide it first.
  // The casts give both pointers the common base type that the braced list needs.
  for (MilestonesEventInfoPopupContentView* page :
       {static_cast<MilestonesEventInfoPopupContentView*>(_eventInfoContent.get()),
        static_cast<MilestonesEventInfoPopupContentView*>(_collectEventCurrencyInfoContent.get())})
    if (page != nullptr && page != next) page->Hide();
  next->Show();
  _shownContent = type;
}

void MilestonesEventInfoPopup::OpenEventPopup(MilestonesEventTab tab) {
  milestones::IMilestonesEvent* event = _event.get();
  auto* eventBase = dynamic_cast<events::EventBase*>(event);
  app::PopupManager* popups = PopupManager();
  // Tested before anything is closed, so a refused call leaves the popup as it was. It also
  // ignores a second click while the popup is closing.
  if (!IsOpen() || IsClosing() || eventBase == nullptr || popups == nullptr) return;
  // Kept: closing lets go of the event.
  const std::weak_ptr<const void> alive = event->MilestonesLifetime();
  // Past this point only the locals fetched above are used, because OnPopupClose resets _event and
  // clears the pages.
  ClosePopup(true);
  // Looked up after this popup has closed, so the top request can be the event popup it was
  // covering. That popup then only changes its tab, and no other popup is closed.
  if (auto* open = dynamic_cast<tutorials::MilestonesEventPopupRequest*>(popups->TopPopupRequest().get())) {
    open->RequestTabSwitch(tab);
    return;
  }
  popups->CloseAllOpenPopups(true);
  // eventBase is a plain pointer, and closing popups may run code that ends the event. The token
  // shows whether the object still exists before the pointer is used.
  if (alive.expired()) return;
  milestones::MilestonesEventPopupRequestData data;
  data.Tab = tab;
  data.Enqueue = true;
  data.FirstInQueue = false;
  eventBase->RequestEventPopup(data);
}

void MilestonesEventInfoPopup::ClearContents() {
  if (_eventInfoContent) _eventInfoContent->Clear();
  if (_collectEventCurrencyInfoContent) _collectEventCurrencyInfoContent->Clear();
  // With no page recorded, the state reads as nothing shown until the next SwitchContent.
  _shownContent.reset();
}

void MilestonesEventInfoPopup::OnPopupClose(bool instant) {
  ClearContents();
  _event.reset();
  Popup::OnPopupClose(instant);
}

void MilestonesEventInfoPopup::OnDestroy() {
  // Repeats the work of OnPopupClose for a popup destroyed while open; after a normal close there
  // is nothing left to clear.
  ClearContents();
  _event.reset();
  Popup::OnDestroy();
}

// ---------------------------------------------------------------- template (stand-in art)

namespace {

using ItemView = MilestonesEventInfoPopupEventInfoContentItemView;
using ArrowView = MilestonesEventInfoPopupEventInfoContentArrowView;
using CollectItemView = MilestonesEventInfoPopupCollectEventCurrencyInfoContentItemView;

// Creates the root without a parent, unlike parts::Element, since the container is given later,
// when the pool's Pop is called.
host::GameObject& PooledRoot(const char* name, host::Vector2 size) {
  host::GameObject& root = host::GameObject::Create(name);
  host::RectTransform::Ensure(root).SetSizeDelta(size);
  return root;
}

ItemView& BuildItem() {
  host::GameObject& root = PooledRoot("InfoItem", {300, 520});
  auto& item = root.Add<ItemView>();
  root.Add<host::Image>();
  item._titleText = &parts::Label("Title", root, {280, 100}, {0, 190});
  // One picture per item type; the event's points show their icon from the event's content.
  for (MilestonesEventInfoItemType type :
       {MilestonesEventInfoItemType::ManageYourPark, MilestonesEventInfoItemType::CollectEventCurrency,
        MilestonesEventInfoItemType::EarnRewards, MilestonesEventInfoItemType::CompleteTasks}) {
    host::GameObject& art = parts::Element("Art" + std::to_string(static_cast<int>(type)), root, {240, 240}, {0, 20});
    auto& container = art.Add<MilestonesEventInfoPopupEventInfoContentItemContainerView>();
    container._itemType = type;
    host::Image& picture = parts::Picture("Picture", art, {240, 240}, {0, 0}, "GoldPassBanner");
    // Matches Initialize, which binds event images for this step type alone. The EventImage is
    // added to the picture's own object and draws through that same image.
    if (type == MilestonesEventInfoItemType::CollectEventCurrency)
      container._eventImages.emplace_back(picture.gameObject().Add<ui::widgets::EventImage>(&picture));
    // All pictures start inactive; Initialize activates the one for the item's step.
    art.SetActive(false);
    item._containerViews.emplace_back(container);
  }
  ui::VRNText* label = nullptr;
  item._button = &parts::Button("Button", root, label, {240, 100}, {0, -200}, "show_me");
  item._buttonText = label;
  return item;
}

ArrowView& BuildArrow() {
  host::GameObject& root = PooledRoot("Arrow", {80, 80});
  parts::WithSprite(root.Add<host::Image>(), "Alert");
  return root.Add<ArrowView>();
}

CollectItemView& BuildCollectItem() {
  host::GameObject& root = PooledRoot("ActionItem", {700, 130});
  auto& item = root.Add<CollectItemView>();
  item._actionImage = &parts::Picture("ActionImage", root, {110, 110}, {-280, 0});
  item._actionText = &parts::Label("ActionText", root, {520, 100}, {70, 0});
  return item;
}

// The local static is made on the first call and lives until the program ends, so the pools that
// receive this reference can keep using it. The other two template functions work the same way.
const host::Template<ItemView>& ItemTemplate() {
  static const host::Template<ItemView> kTemplate("InfoItem", &BuildItem);
  return kTemplate;
}
const host::Template<ArrowView>& ArrowTemplate() {
  static const host::Template<ArrowView> kTemplate("Arrow", &BuildArrow);
  return kTemplate;
}
const host::Template<CollectItemView>& CollectItemTemplate() {
  static const host::Template<CollectItemView> kTemplate("ActionItem", &BuildCollectItem);
  return kTemplate;
}

// Top to bottom, the first child at the top edge.
class TopDownLayoutGroup final : public ui::layout::VRNLayoutGroup {
 public:
  bool IsVertical() const override { return true; }
  bool IsRtl() const override { return false; }
};

// Builds a masked viewport with a content object inside and returns the content, since that is
// where the rows are added. The scroll view comes back through the reference parameter. The flag
// picks a single scroll axis, while TLayout decides how children are placed, so the two must
// agree.
template <class TLayout>
host::GameObject& ScrollingList(const char* name, host::GameObject& parent, host::Vector2 size, host::Vector2 position,
                                bool horizontal, host::ScrollView*& scroll) {
  host::GameObject& viewport = parts::Element(name, parent, size, position);
  viewport.Add<host::RectMask>();
  auto& view = viewport.Add<host::ScrollView>();
  view.horizontal = horizontal;
  view.vertical = !horizontal;
  host::GameObject& content = parts::Element("Content", viewport, size);
  auto& layout = content.Add<TLayout>();
  layout.SetSpacing(20);
  // With both controls off, rows keep the size given in PooledRoot instead of being stretched by
  // the layout.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  view.content = &host::RectTransform::Ensure(content);
  view.viewport = &host::RectTransform::Ensure(viewport);
  scroll = &view;
  return content;
}

}  // namespace

MilestonesEventInfoPopup& MilestonesEventInfoPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("MilestonesEventInfoPopup", {1040, 1500});
  auto& popup = frame.root.Add<MilestonesEventInfoPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._backgroundGradient = &parts::Picture("Background", panel, {1040, 1500});
  // Tint and sprite go to one and the same image, so the event's background colour also tints its
  // background sprite.
  popup._backgroundImage = popup._backgroundGradient;
  host::GameObject& header = parts::Element("Header", panel, {1040, 200}, {0, 650});
  popup._headerGradient = &header.Add<host::Image>();
  parts::Label("Title", header, {760, 90}, {0, 40}, "info");
  popup._subtitleText = &parts::Label("Subtitle", header, {760, 60}, {0, -40});
  auto& close = popups::parts::Button("CloseButton", header, {100, 100}, {460, 40}, "");
  close.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});

  // EventInfo: the steps in one row, the gold pass below.
  host::GameObject& infoRoot = parts::Element("EventInfoContent", panel, {1040, 1250}, {0, -100});
  auto& info = infoRoot.Add<MilestonesEventInfoPopupEventInfoContentView>();
  host::ScrollView* infoScroll = nullptr;
  // The row is 1000 wide. Two steps take 2 x 300 for items, 80 for the arrow and 2 x 20 for
  // spacing, 720 in all, and fit; three need 900 + 160 + 80 = 1140 and have to scroll.
  host::GameObject& row =
      ScrollingList<ui::layout::HorizontalLayoutGroup>("Steps", infoRoot, {1000, 560}, {0, 250}, true, infoScroll);
  info._itemContainer = &row;
  info._scrollArea = infoScroll;
  info._goldPassDescriptionText = &parts::Label("GoldPassDescription", infoRoot, {900, 120}, {0, -180});
  ui::VRNText* goldPassLabel = nullptr;
  info._goldPassButton = &parts::Button("GoldPassButton", infoRoot, goldPassLabel, {360, 120}, {0, -360}, "gold_pass");
  host::GameObject& infoPools = host::GameObject::Create("Pools", &infoRoot);
  info._itemPool = &infoPools.Add<MilestonesEventInfoPopupEventInfoContentItemViewPool>(ItemTemplate());
  info._arrowPool = &infoPools.Add<MilestonesEventInfoPopupEventInfoContentArrowViewPool>(ArrowTemplate());
  // Both pages are built inactive, so neither shows before SwitchContent has picked one.
  infoRoot.SetActive(false);
  popup._eventInfoContent = &info;

  // CollectEventCurrencyInfo: the park actions in a list, an OK back to the steps.
  host::GameObject& collectRoot = parts::Element("CollectEventCurrencyInfoContent", panel, {1040, 1250}, {0, -100});
  auto& collect = collectRoot.Add<MilestonesEventInfoPopupCollectEventCurrencyInfoContentView>();
  collect._descriptionText = &parts::Label("Description", collectRoot, {900, 120}, {0, 500});
  host::ScrollView* collectScroll = nullptr;
  // Rows are 130 high with 20 between them: five take 650 + 80 = 730 and fit in 760, while six
  // need 880 and scroll.
  collect._itemContainer =
      &ScrollingList<TopDownLayoutGroup>("Actions", collectRoot, {760, 760}, {0, 20}, false, collectScroll);
  collect._scrollArea = collectScroll;
  ui::VRNText* okLabel = nullptr;
  collect._okButton = &parts::Button("OkButton", collectRoot, okLabel, {360, 120}, {0, -500}, "ok");
  host::GameObject& collectPools = host::GameObject::Create("Pools", &collectRoot);
  collect._itemPool =
      &collectPools.Add<MilestonesEventInfoPopupCollectEventCurrencyInfoContentItemViewPool>(CollectItemTemplate());
  collectRoot.SetActive(false);
  popup._collectEventCurrencyInfoContent = &collect;
  return popup;
}

popups::PopupTemplate MilestonesEventInfoPopup::Template() {
  return popups::PopupTemplate::Of<MilestonesEventInfoPopup>(
      std::function<MilestonesEventInfoPopup&()>(&MilestonesEventInfoPopup::Build));
}

}  // namespace fernwake::views
