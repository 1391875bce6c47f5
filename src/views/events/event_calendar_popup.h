#pragma once
// The event calendar, opened by a tap on the festival terrain: one banner item per live event that
// runs now or starts within the balance's "eventCalendarDaysLimit" days, running events first. A
// running event's item has a play button that closes the calendar and hands over to the event's
// organizer; an upcoming one counts down to its start. The list follows the roster while it is
// open. The listing rule and the order are in event_calendar_rules.h.
//
// An item whose organizer stops passing the rule empties and hides itself, and stays in the list
// until a roster change for an organizer that does not pass removes it.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/popups/popup_types.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/math/color.h"
#include "host/ui/image.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/pool/template_pool.h"
#include "ui/ports/live_events.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/routine_action_view.h"
#include "ui/widgets/event_image.h"

namespace fernwake::app {
class AllEventsProperties;
}

namespace fernwake::views {

// The background of a calendar item for each kind of event.
struct CalendarBackgroundSpriteData {
  std::string Background;
  host::Color Tint{1, 1, 1, 1};
};

class CalendarEventTypeAssetCollection {
 public:
  explicit CalendarEventTypeAssetCollection(std::map<foundation::EventType, CalendarBackgroundSpriteData> entries)
      : _entries(std::move(entries)) {}
  // The stand-in art: one tint per kind the calendar lists, over one stand-in sprite.
  static const CalendarEventTypeAssetCollection& StandIn();
  // None for a kind without an entry, logged once per kind.
  const CalendarBackgroundSpriteData* Get(foundation::EventType type) const;

 private:
  std::map<foundation::EventType, CalendarBackgroundSpriteData> _entries;
  mutable std::set<foundation::EventType> _reported;
};

class EventCalendarPopupItemView final : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  using Predicate = std::function<bool(const ui::EventOrganizer&)>;
  using PlayCallback = std::function<void(ui::EventOrganizer&)>;
  static constexpr const char* BannerImageKey = "AnnouncementBanner";

  // Authored.
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::widgets::EventImage> _bannerImage;
  host::Ref<host::Image> _bannerBackgroundImage;
  host::Ref<ui::buttons::VRNButton> _playButton;
  host::Ref<ui::timers::RoutineActionView> _timerView;

  // The organizer must pass the predicate; it may go first (the item then empties at its next check).
  void Initialize(ui::EventOrganizer& organizer, Predicate predicate, PlayCallback playCallback,
                  const CalendarEventTypeAssetCollection& art);
  // With a running event the play button, else the countdown of the organizer's timer.
  void UpdateVisuals();
  // Empties the item once its organizer is gone or no longer passes.
  void UpdateContents();
  void Deinitialize() override;
  void OnPlayButtonClicked();

  ui::EventOrganizer* Organizer() const { return _organizer.get(); }
  ui::EventBase* RunningEvent() const { return _event.get(); }
  // Cancelled without an organizer.
  ui::EventOrganizerState EventOrganizerState() const;
  foundation::IRoutineAction* EventOrganizerProcess() const;
  // Empty without an organizer.
  const std::string& EventIdentifier() const;
  ui::RequestableAsset* EventAsset() const;

 protected:
  void OnDestroy() override;

 private:
  void OnOrganizerStateChanged();
  void FollowEvent();
  void Forget();

  host::LifetimePtr<ui::EventOrganizer> _organizer;
  host::LifetimePtr<ui::EventBase> _event;
  Predicate _predicate;
  PlayCallback _playCallback;
  host::EventSubscription<economy::IEventOrganizer&> _organizerStateChanged;
  host::EventSubscription<ui::EventBase&> _eventStateChanged;
};

class EventCalendarPopupItemViewPool final : public ui::TemplatePool<EventCalendarPopupItemView> {
 public:
  using TemplatePool::TemplatePool;
};

class EventCalendarPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::EventCalendarPopup;
  static constexpr const char* ScreenName = "event_calendar";
  static constexpr const char* NoEventsKey = "no_events_scheduled";

  // Authored.
  host::Ref<EventCalendarPopupItemViewPool> _itemPool;
  host::Ref<host::GameObject> _itemParent;
  host::Ref<host::GameObject> _noEventsText;
  const CalendarEventTypeAssetCollection* _art = &CalendarEventTypeAssetCollection::StandIn();

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  // Closes the calendar, then hands over to the organizer.
  void OnPlayButtonClicked(ui::EventOrganizer& organizer);
  bool EventPredicate(const ui::EventOrganizer& organizer) const;
  void TryAddOrRemoveEventButton(economy::IEventOrganizer& organizer);
  void SortEventCalendarItems();

  // Every item of the list, shown or hidden, in list order.
  const std::vector<host::Ref<EventCalendarPopupItemView>>& Items() const { return _items; }
  // The shown items, top first.
  std::vector<EventCalendarPopupItemView*> ShownItems() const;
  foundation::DateTime DateLimit() const { return _dateLimit; }

  static EventCalendarPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void AddItem(ui::EventOrganizer& organizer);
  void ClearItems();
  void Unsubscribe();
  void ReportMissingBanners();

  popups::PopupModel* _model = nullptr;
  host::LifetimePtr<ui::EventRoster> _roster;
  foundation::DateTime _dateLimit;
  std::vector<host::Ref<EventCalendarPopupItemView>> _items;
  std::set<std::string> _reportedBanners;
  host::EventSubscription<economy::IEventOrganizer&> _addedSubscription;
  host::EventSubscription<economy::IEventOrganizer&> _changedSubscription;
  host::EventSubscription<economy::IEventOrganizer&> _removedSubscription;
};

}  // namespace fernwake::views
