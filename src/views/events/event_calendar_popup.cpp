/*
 * Lists the event organizers that pass the calendar rule for a date limit, one pooled row for
 * each. Opening reads the roster and the day limit, fills and sorts the rows, then subscribes to
 * the roster, whose three events share one handler that adds or returns rows. Each row also
 * follows its own organizer, and the running event while there is one, and retires itself once the
 * predicate rejects it. A play tap goes from the row through a callback to the popup, which closes
 * before the organizer acts. The last part builds the row and popup templates.
 */
#include "views/events/event_calendar_popup.h"

#include <algorithm>
#include <utility>

#include "app/properties/properties.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/ui/layout_queue.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "host/ui/scroll_view.h"
#include "popups/template_parts.h"
#include "ui/collections/template_sprites.h"
#include "ui/layout/vrn_layout_group.h"
#include "views/economy/template_parts.h"
#include "views/events/event_calendar_rules.h"
#include "views/events/event_title.h"

namespace fernwake::views {

using foundation::EventType;
using ui::EventOrganizerState;

// ---- art ---------------------------------------------------------------------------------------

const CalendarBackgroundSpriteData* CalendarEventTypeAssetCollection::Get(EventType type) const {
  // The pointer leads into this collection's own entry, so it is good only while the collection
  // lives.
  if (auto found = _entries.find(type); found != _entries.end()) return &found->second;
  // The insert succeeds once per type, so reopening the calendar does not repeat the message for
  // the same missing background.
  if (_reported.insert(type).second)
    host::EngineLog::Error("[CalendarEventTypeAssetCollection] no calendar background for the event type " +
                           foundation::EnumExtensions::EnumName(type) + "; the item keeps its own");
  return nullptr;
}

// Built on the first call and kept until the program ends, so pointers that Get returns from it
// stay valid.
const CalendarEventTypeAssetCollection& CalendarEventTypeAssetCollection::StandIn() {
  // One stand-in sprite, tinted per kind, so that a screenshot tells the kinds apart.
  static const CalendarEventTypeAssetCollection collection({
      {EventType::EmergencyExpansions, {"SpecialDealTile", {0.55f, 0.75f, 0.95f, 1}}},
      {EventType::MunchingMadness, {"SpecialDealTile", {0.65f, 0.90f, 0.55f, 1}}},
      {EventType::ZovUzid, {"SpecialDealTile", {0.99f, 0.80f, 0.45f, 1}}},
      {EventType::ZuderAdazuv, {"SpecialDealTile", {0.85f, 0.60f, 0.60f, 1}}},
  });
  return collection;
}

// ---- item --------------------------------------------------------------------------------------

void EventCalendarPopupItemView::Initialize(ui::EventOrganizer& organizer, Predicate predicate,
                                            PlayCallback playCallback, const CalendarEventTypeAssetCollection& art) {
  // A row taken from the pool may have served another organizer; its subscriptions must go before
  // the new ones are made.
  Forget();
  _organizer = host::LifetimePtr<ui::EventOrganizer>(organizer);
  _predicate = std::move(predicate);
  _playCallback = std::move(playCallback);
  _organizerStateChanged = host::EventSubscription<economy::IEventOrganizer&>::WhileAlive(
      organizer.Lifetime(), organizer.StateChangedEvent(),
      [this](economy::IEventOrganizer&) { OnOrganizerStateChanged(); });
  // Must come before UpdateVisuals, which decides between play button and timer by whether _event
  // is set.
  FollowEvent();
  if (_titleText) EventUtils::ApplyEventTitle(organizer, *_titleText);
  if (_bannerImage) _bannerImage->Initialize(organizer.EventAsset(), BannerImageKey);
  if (_bannerBackgroundImage) {
    if (const CalendarBackgroundSpriteData* data = art.Get(organizer.EventType())) {
      // An entry without a sprite name still tints the picture the row already has.
      if (!data->Background.empty()) _bannerBackgroundImage->SetSprite(ui::TemplateSpriteCollection::Get(data->Background));
      _bannerBackgroundImage->SetColor(data->Tint);
    }
  }
  // The predicate is not asked here: both paths that lead to AddItem have already checked the
  // organizer with it.
  UpdateVisuals();
}

// Points the row at the organizer's present event. The old subscription and pointer are dropped
// first, so every early return leaves the row with no event, which is how an organizer that stops
// being active loses its play button.
void EventCalendarPopupItemView::FollowEvent() {
  _eventStateChanged.Reset();
  _event.reset();
  ui::EventOrganizer* organizer = _organizer.get();
  if (organizer == nullptr || organizer->State() != EventOrganizerState::Active) return;
  ui::EventBase* event = organizer->Event();
  if (event == nullptr) return;
  _event = host::LifetimePtr<ui::EventBase>(*event);
  // An event change only rechecks whether the row still belongs in the list. Play button and timer
  // depend on the event being there at all, not on its state.
  _eventStateChanged = host::EventSubscription<ui::EventBase&>::WhileAlive(
      event->Lifetime(), event->StateChangedEvent, [this](ui::EventBase&) { UpdateContents(); });
}

// Shows either the play button or the timer, which the template puts in the same place. An
// organizer that is active but has no event yet counts as not running, so it gets the timer.
void EventCalendarPopupItemView::UpdateVisuals() {
  const bool running = _event.get() != nullptr;
  if (_playButton) _playButton->gameObject().SetActive(running);
  if (!_timerView) return;
  if (running)
    _timerView->Hide(true);
  else
    _timerView->Show(EventOrganizerProcess(), true);
}

// The order matters: UpdateVisuals reads the event that FollowEvent sets, and UpdateContents comes
// last because it may retire the row. Run after that, UpdateVisuals would find no event and show
// the timer again.
void EventCalendarPopupItemView::OnOrganizerStateChanged() {
  FollowEvent();
  UpdateVisuals();
  UpdateContents();
}

// Keeps the row while its organizer lives and passes the predicate; otherwise empties and hides
// it. The row does not return itself to the pool: it stays in the popup's list with an empty
// identifier, by which TryAddOrRemoveEventButton later finds it.
void EventCalendarPopupItemView::UpdateContents() {
  ui::EventOrganizer* organizer = _organizer.get();
  if (organizer != nullptr && _predicate && _predicate(*organizer)) return;
  Forget();
  if (_timerView) {
    _timerView->Deinit();
    _timerView->Hide(true);
  }
  if (_bannerImage) _bannerImage->Deinitialize();
  gameObject().SetActive(false);
}

// Leaves the row without an organizer, which the getters below report as Cancelled, null or an
// empty identifier. Predicate and play callback are kept; Deinitialize and OnDestroy clear those
// as well.
void EventCalendarPopupItemView::Forget() {
  _organizerStateChanged.Reset();
  _eventStateChanged.Reset();
  _organizer.reset();
  _event.reset();
}

void EventCalendarPopupItemView::Deinitialize() {
  Forget();
  _predicate = nullptr;
  _playCallback = nullptr;
  if (_timerView) _timerView->Deinit();
  if (_bannerImage) _bannerImage->Deinitialize();
}

void EventCalendarPopupItemView::OnPlayButtonClicked() {
  ui::EventOrganizer* organizer = _organizer.get();
  if (organizer == nullptr || !_playCallback) return;
  // The calendar closes in the call and parks this item.
  PlayCallback play = _playCallback;
  // Calls the local copy, because assigning _playCallback during the call, as Deinitialize does,
  // would destroy the function while it is still running.
  play(*organizer);
}

EventOrganizerState EventCalendarPopupItemView::EventOrganizerState() const {
  const ui::EventOrganizer* organizer = _organizer.get();
  return organizer != nullptr ? organizer->State() : EventOrganizerState::Cancelled;
}

foundation::IRoutineAction* EventCalendarPopupItemView::EventOrganizerProcess() const {
  const ui::EventOrganizer* organizer = _organizer.get();
  return organizer != nullptr ? EventCalendar::ProcessOf(*organizer) : nullptr;
}

// The static empty string lets this return a reference even without an organizer. The popup takes
// an empty identifier to mean a retired row.
const std::string& EventCalendarPopupItemView::EventIdentifier() const {
  static const std::string none;
  const ui::EventOrganizer* organizer = _organizer.get();
  return organizer != nullptr ? organizer->Identifier() : none;
}

ui::RequestableAsset* EventCalendarPopupItemView::EventAsset() const {
  const ui::EventOrganizer* organizer = _organizer.get();
  return organizer != nullptr ? organizer->EventAsset() : nullptr;
}

void EventCalendarPopupItemView::OnDestroy() {
  Forget();
  _predicate = nullptr;
  _playCallback = nullptr;
}

// ---- popup -------------------------------------------------------------------------------------

void EventCalendarPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // Not owned: the model must still exist whenever the popup opens.
  _model = &model;
}

// The one listing rule for the first fill, for roster changes and for the rows' own checks. All of
// them use the same _dateLimit, so they cannot disagree during an opening.
bool EventCalendarPopup::EventPredicate(const ui::EventOrganizer& organizer) const {
  return EventCalendar::IsListed(organizer, _dateLimit);
}

void EventCalendarPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  // Starts from an empty list and no subscriptions, so rows left from an earlier opening are not
  // shown twice.
  Unsubscribe();
  ClearItems();
  // The game may have been built after this view: its roster and balance are read at each opening.
  ui::EventRoster* roster = _model != nullptr ? _model->EventRoster() : nullptr;
  _roster = roster != nullptr ? host::LifetimePtr<ui::EventRoster>(*roster) : host::LifetimePtr<ui::EventRoster>();
  const app::Properties* properties = _model != nullptr ? _model->Properties() : nullptr;
  // Without properties the limit is zero days, which puts the date limit at the moment of opening.
  const double days = properties != nullptr ? properties->AllEventsProperties().EventCalendarDaysLimit() : 0;
  // Fixed once per opening. With a limit of 7, a calendar opened on Monday at noon keeps next
  // Monday at noon as its limit however long it stays open.
  _dateLimit = foundation::TrustedClock::UtcNow().AddDays(days);
  if (roster != nullptr) {
    for (ui::EventOrganizer* organizer :
         roster->FindEventOrganizers([this](const ui::EventOrganizer& o) { return EventPredicate(o); }))
      AddItem(*organizer);
  }
  // Runs before the roster check so that the text for an empty calendar also appears when there is
  // no roster.
  SortEventCalendarItems();
  if (roster == nullptr) return;
  using Sub = host::EventSubscription<economy::IEventOrganizer&>;
  // The handler looks at the organizer itself and not at which of the three events was raised.
  const auto changed = [this](economy::IEventOrganizer& organizer) { TryAddOrRemoveEventButton(organizer); };
  _addedSubscription = Sub::WhileAlive(roster->Lifetime(), roster->EventOrganizerAddedEvent(), changed);
  _changedSubscription = Sub::WhileAlive(roster->Lifetime(), roster->EventOrganizerStateChangedEvent(), changed);
  _removedSubscription = Sub::WhileAlive(roster->Lifetime(), roster->EventOrganizerRemovedEvent(), changed);
}

void EventCalendarPopup::AddItem(ui::EventOrganizer& organizer) {
  if (!_itemPool) return;
  EventCalendarPopupItemView& item = _itemPool->Pop(_itemParent.get());
  _items.emplace_back(item);
  // Both callbacks capture this popup, so a row must not use them after the popup is gone. The art
  // is dereferenced unchecked and must be set before the first row is added.
  item.Initialize(
      organizer, [this](const ui::EventOrganizer& o) { return EventPredicate(o); },
      [this](ui::EventOrganizer& o) { OnPlayButtonClicked(o); }, *_art);
}

void EventCalendarPopup::TryAddOrRemoveEventButton(economy::IEventOrganizer& changed) {
  // Other implementations of the interface have no row here and are ignored.
  auto* organizer = dynamic_cast<ui::EventOrganizer*>(&changed);
  if (organizer == nullptr) return;
  if (EventPredicate(*organizer)) {
    // Rows are matched by identifier, and a retired row never counts as listed, so an organizer
    // that passes the rule again gets a fresh row.
    const bool listed = std::any_of(_items.begin(), _items.end(), [&](const host::Ref<EventCalendarPopupItemView>& item) {
      return item && item->Organizer() != nullptr && item->EventIdentifier() == organizer->Identifier();
    });
    if (listed) return;
    AddItem(*organizer);
  } else {
    const std::string identifier = organizer->Identifier();
    std::vector<host::Ref<EventCalendarPopupItemView>> kept;
    for (const auto& item : _items) {
      if (!item) continue;
      const std::string& id = item->EventIdentifier();
      // Retired rows are collected along with the rejected organizer's own. With rows A, an empty
      // one and B, a rejected B sends two rows to the pool and keeps only A.
      if (id.empty() || id == identifier) {
        if (_itemPool) _itemPool->Push(item);
      } else {
        kept.push_back(item);
      }
    }
    _items = std::move(kept);
  }
  SortEventCalendarItems();
}

void EventCalendarPopup::SortEventCalendarItems() {
  // Destroyed rows go first: the loops below dereference each row unchecked, and entry indexes
  // must match positions in _items.
  std::erase_if(_items, [](const host::Ref<EventCalendarPopupItemView>& item) { return !item; });
  std::vector<ui::EventOrganizer*> roster;
  // Takes the whole roster, unfiltered, so that RosterIndex is a position among all organizers and
  // not only the listed ones.
  if (ui::EventRoster* r = _roster.get()) roster = r->FindEventOrganizers([](const ui::EventOrganizer&) { return true; });
  std::vector<EventCalendar::SortEntry> entries;
  entries.reserve(_items.size());
  for (const auto& item : _items) {
    EventCalendar::SortEntry entry;
    ui::EventOrganizer* organizer = item->Organizer();
    entry.HasOrganizer = organizer != nullptr;
    if (organizer != nullptr) {
      entry.Active = organizer->State() == EventOrganizerState::Active;
      const foundation::IRoutineAction* process = item->EventOrganizerProcess();
      entry.RemainingSeconds = process != nullptr ? process->RemainingTimeSeconds() : 0;
      // Counts from zero: the third of five organizers gets 2, and one no longer in the roster
      // gets 5, behind all the others.
      entry.RosterIndex = static_cast<size_t>(std::find(roster.begin(), roster.end(), organizer) - roster.begin());
      if (const ui::RequestableAsset* asset = organizer->EventAsset()) entry.AssetKey = asset->Key();
    }
    entries.push_back(std::move(entry));
  }
  const EventCalendar::Arrangement arrangement = EventCalendar::Arrange(entries);
  std::vector<host::Ref<EventCalendarPopupItemView>> sorted;
  sorted.reserve(_items.size());
  // Order holds row indexes in display order, while Shown is looked up by row index. With Order 2,
  // 0, 1 and only row 1 not shown, row 2 is moved to the end, then row 0 behind it, and row 1 is
  // hidden where it stands, so the screen reads 2, 0.
  for (size_t index : arrangement.Order) {
    const host::Ref<EventCalendarPopupItemView>& item = _items[index];
    sorted.push_back(item);
    item->gameObject().SetActive(arrangement.Shown[index]);
    if (arrangement.Shown[index]) item->gameObject().transform().SetAsLastSibling();
  }
  // Replaced only after the loop, which still reads the old positions.
  _items = std::move(sorted);
  if (_noEventsText) _noEventsText->SetActive(_items.empty());
  if (_itemParent) host::LayoutQueue::MarkLayoutForRebuild(host::RectTransform::Ensure(*_itemParent));
  ReportMissingBanners();
}

void EventCalendarPopup::ReportMissingBanners() {
  for (const auto& item : _items) {
    if (!item || !item->gameObject().activeSelf() || !item->_bannerImage || item->_bannerImage->IsShowing()) continue;
    const ui::RequestableAsset* asset = item->EventAsset();
    // Until the content is downloaded, a banner that does not show is expected and is not
    // reported.
    if (asset == nullptr || !asset->Downloaded()) continue;
    // One message per asset key, since sorting calls this again and again.
    if (_reportedBanners.insert(asset->Key()).second)
      host::EngineLog::Error("[EventCalendarPopup] The content '" + asset->Key() + "' has no image '" +
                             EventCalendarPopupItemView::BannerImageKey + "'; the stand-in banner shows");
  }
}

// Reads the children in sibling order, the order SortEventCalendarItems sets, so the result
// matches the screen from top to bottom.
std::vector<EventCalendarPopupItemView*> EventCalendarPopup::ShownItems() const {
  std::vector<EventCalendarPopupItemView*> shown;
  if (!_itemParent) return shown;
  for (host::GameObject* child : _itemParent->Children()) {
    if (!child->activeSelf()) continue;
    if (auto* item = child->Get<EventCalendarPopupItemView>()) shown.push_back(item);
  }
  return shown;
}

void EventCalendarPopup::OnPlayButtonClicked(ui::EventOrganizer& organizer) {
  // One hand-over per opening: a second tap while the calendar closes does nothing.
  if (!IsOpen() || IsClosing()) return;
  // Closing runs other code that might end the organizer. The lifetime pointer then turns null and
  // the hand-over is skipped.
  host::LifetimePtr<ui::EventOrganizer> target(organizer);
  // Closes first, so that whatever the organizer opens does not meet a calendar that is still
  // open.
  ClosePopup(false);
  if (ui::EventOrganizer* o = target.get()) o->HandleEventCalendarPlayAction();
}

void EventCalendarPopup::ClearItems() {
  for (const auto& item : _items)
    if (item && _itemPool) _itemPool->Push(item);
  _items.clear();
}

void EventCalendarPopup::Unsubscribe() {
  _addedSubscription.Reset();
  _changedSubscription.Reset();
  _removedSubscription.Reset();
  _roster.reset();
}

void EventCalendarPopup::OnPopupClosed() {
  ClearItems();
  Unsubscribe();
  Popup::OnPopupClosed();
}

void EventCalendarPopup::OnDestroy() {
  Unsubscribe();
  // Only the references are dropped here. Nothing is pushed back, as the pool sits under the
  // popup's own root.
  _items.clear();
  Popup::OnDestroy();
}

// ---- template (stand-in art) -------------------------------------------------------------------

namespace {

// Top to bottom, as the calendar reads.
class CalendarItemList final : public ui::layout::VRNLayoutGroup {
 public:
  bool IsVertical() const override { return true; }
  bool IsRtl() const override { return false; }
};

// Four rows with their gaps of 20 take 4 x 300 + 3 x 20 = 1260 of the viewport's 1300, so a fifth
// row needs scrolling.
constexpr host::Vector2 kItemSize{900, 300};

EventCalendarPopupItemView& BuildItem() {
  host::GameObject& root = host::GameObject::Create("EventCalendarItem");
  host::RectTransform::Ensure(root).SetSizeDelta(kItemSize);
  auto& item = root.Add<EventCalendarPopupItemView>();
  item._bannerBackgroundImage = &parts::Picture("BannerBackground", root, kItemSize, {0, 0}, "SpecialDealTile");
  host::Image& banner = parts::Picture("Banner", root, {860, 200}, {0, 30});
  item._bannerImage = &banner.gameObject().Add<ui::widgets::EventImage>(&banner);
  banner.gameObject().SetActive(false);
  item._titleText = &parts::Label("Title", root, {600, 60}, {-120, -100});
  ui::buttons::VRNButton& play = popups::parts::Button("PlayButton", root, {240, 90}, {310, -100}, "play");
  play.onClick.Subscribe({&item, &EventCalendarPopupItemView::OnPlayButtonClicked});
  item._playButton = &play;
  ui::VRNText& timerLabel = parts::Label("Timer", root, {240, 60}, {310, -100});
  item._timerView = &timerLabel.gameObject().Add<ui::timers::RoutineActionView>(
      ui::timers::RoutineActionView::Settings{.timerLabel = &timerLabel});
  return item;
}

// Created on the first call and shared by the pools of all popups built afterwards.
const host::Template<EventCalendarPopupItemView>& ItemTemplate() {
  static const host::Template<EventCalendarPopupItemView> itemTemplate("EventCalendarItem", &BuildItem);
  return itemTemplate;
}

}  // namespace

EventCalendarPopup& EventCalendarPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("EventCalendarPopup", {1000, 1500});
  auto& popup = frame.root.Add<EventCalendarPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {700, 90}, {0, 680}, "events");
  auto& close = popups::parts::Button("CloseButton", panel, {100, 100}, {440, 680}, "");
  close.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});

  host::GameObject& viewport = parts::Element("Viewport", panel, {940, 1300}, {0, -40});
  viewport.Add<host::RectMask>();
  auto& scroll = viewport.Add<host::ScrollView>();
  scroll.horizontal = false;
  scroll.movementType = host::ScrollView::MovementType::Clamped;
  host::GameObject& content = parts::Element("Items", viewport, {940, 1300});
  host::RectTransform& contentRect = host::RectTransform::Ensure(content);
  // Anchors and pivot all sit at the top centre, so the list hangs from the viewport's upper edge
  // and a change in height moves only its lower end.
  contentRect.SetAnchorMin({0.5f, 1});
  contentRect.SetAnchorMax({0.5f, 1});
  contentRect.SetPivot({0.5f, 1});
  contentRect.SetAnchoredPosition({0, 0});
  auto& list = content.Add<CalendarItemList>();
  list.SetSpacing(20);
  // The list only positions the rows; their size stays the one BuildItem gives them.
  list.SetChildControlWidth(false);
  list.SetChildControlHeight(false);
  list.SetChildAlignment(host::TextAnchor::UpperCenter);
  scroll.content = &contentRect;
  scroll.viewport = &host::RectTransform::Ensure(viewport);
  popup._itemParent = &content;
  ui::VRNText& none = parts::Label("NoEvents", panel, {800, 200}, {0, 0}, NoEventsKey);
  popup._noEventsText = &none.gameObject();
  // Hidden until SortEventCalendarItems finds no rows.
  none.gameObject().SetActive(false);

  host::GameObject& poolObject = host::GameObject::Create("ItemPool", &frame.root);
  popup._itemPool = &poolObject.Add<EventCalendarPopupItemViewPool>(ItemTemplate());
  return popup;
}

popups::PopupTemplate EventCalendarPopup::Template() {
  return popups::PopupTemplate::Of<EventCalendarPopup>(std::function<EventCalendarPopup&()>(&EventCalendarPopup::Build));
}

}  // namespace fernwake::views
