#pragma once
// What the views read of the live events: a running event with its state, downloadable content and
// end timer; the roster of organizers (one per scheduled event) with its notices; the organizer of
// an event with its popups; the content-pack events; and the director of the running events. The
// running event's model (EventBase) implements the first; the rest are implemented as the
// framework grows, and until then only tests provide them. The roster and the organizer extend the
// ones the boosts already follow, so one implementation serves both. The milestone events lie
// later and are read as that library's own classes (milestones/ports/milestones_events.h).
//
// Everything here comes from the live-ops feed: a view checks what may be absent (an organizer's
// event, an event's properties, a module) and takes the quiet path when it is.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/records/content_pack_properties.h"
#include "economy/boosts/boost_ports.h"
#include "foundation/routines/routine_action.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/event_query.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "events/ports/requestable_assets.h"

namespace fernwake::app {
class PopupSequence;
}  // namespace fernwake::app

namespace fernwake::events {

using foundation::EventType;
using EventOrganizerState = economy::EventOrganizerState;

enum class EventState : int32_t { Active = 1, Expired = 2, Ended = 3, Cancelled = 4 };

// A running event as its readers see it; EventBase is the model every kind derives from.
class IEventBase : public foundation::EventBase {
 public:
  // The event's downloadable content, none for events without one. Owned by the event.
  virtual RequestableAsset* EventAsset() const = 0;
  // The running event's end timer, or none. Owned by the event.
  virtual foundation::IRoutineAction* EventProcess() const = 0;
  virtual EventState State() const = 0;
  // Raised with the event after its state changed.
  host::Event<IEventBase&> StateChangedEvent;
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// Where an event's popup opens: in that sequence, or on its own without one.
struct EventPopupRequestData {
  // Kinds pass richer data (a tab, a page) derived from this; their organizers look for it.
  virtual ~EventPopupRequestData() = default;
  std::shared_ptr<app::PopupSequence> PopupSequence;
};

// The organizer of one scheduled event, through its whole life.
class EventOrganizer : public economy::IEventOrganizer {
 public:
  // The event it started: set when it enters Active, cleared when the event leaves the running
  // events (as the organizer moves on to Expired) or the organizer is released.
  virtual IEventBase* Event() const = 0;
  virtual foundation::EventType EventType() const = 0;
  // Empty when the feed gave none.
  virtual const std::string& Identifier() const = 0;
  RequestableAsset* EventAsset() const override = 0;
  // The running event's popup; nothing without a running event. Data may be none.
  virtual void RequestEventPopup(const EventPopupRequestData* data) = 0;
  // The pre-start popup in the data's sequence, or on its own without data.
  virtual void RequestPreStartEventPopup(const EventPopupRequestData* data) = 0;
  // The event calendar's play button: the running event's popup, or a kind's own start action.
  virtual void HandleEventCalendarPlayAction() { RequestEventPopup(nullptr); }
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// An organizer whose event starts at a set time.
class ITimeBasedEventOrganizer {
 public:
  virtual ~ITimeBasedEventOrganizer() = default;
  // Whether a pre-start organizer wants a HUD button.
  virtual bool ShowPreStartEventButton() const = 0;
  // The timer until the event starts, or none.
  virtual foundation::IRoutineAction* EventStartProcess() const = 0;
};

class EventRoster : public economy::IEventRoster {
 public:
  using OrganizerPredicate = std::function<bool(const EventOrganizer&)>;

  // Raised with an organizer as it joins the roster, and after it changed state.
  virtual host::Event<economy::IEventOrganizer&>& EventOrganizerAddedEvent() = 0;
  virtual host::Event<economy::IEventOrganizer&>& EventOrganizerStateChangedEvent() = 0;
  // The organizers that pass, in roster order.
  virtual std::vector<EventOrganizer*> FindEventOrganizers(const OrganizerPredicate& predicate) = 0;
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// A running content-pack event. The model's event base is the same IEventBase object.
class ContentPackEvent : public virtual IEventBase {
 public:
  // The pack it sells; none when the feed named no known pack.
  virtual const app::ContentPackProperties* EventProperties() const = 0;
  // The pack was bought (with money or currency): its popup no longer opens by itself.
  virtual void SetPurchased() = 0;
};

// The running events. Absent while the live events framework is not in the game: a view then reads
// that no event runs.
class EventDirector {
 public:
  using ContentPackEventPredicate = std::function<bool(const ContentPackEvent&)>;
  // The services every running event may use (events/model/event_dependencies.h).
  struct EventDependencies;

  virtual ~EventDirector() = default;
  // Whether an active event of that type runs.
  virtual bool HasActiveEvent(foundation::EventType eventType) const = 0;
  // Whether a running content-pack event passes.
  virtual bool HasEvent(const ContentPackEventPredicate& predicate) const = 0;
  // Among the running content-pack events that pass, the one with the least time left (one without
  // an end timer counting as none left); none when none passes.
  virtual ContentPackEvent* GetContentPackEvent(const ContentPackEventPredicate& predicate) const = 0;
  // Raised with the event after it started, and after an ended or cancelled event was removed.
  host::Event<IEventBase&> EventAddedEvent;
  host::Event<IEventBase&> EventRemovedEvent;
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// The director's answers where none may be there: without one, no event runs.
inline bool HasActiveEvent(const EventDirector* director, foundation::EventType eventType) {
  return director != nullptr && director->HasActiveEvent(eventType);
}
inline bool HasEvent(const EventDirector* director, const EventDirector::ContentPackEventPredicate& predicate) {
  return director != nullptr && director->HasEvent(predicate);
}
inline ContentPackEvent* GetContentPackEvent(const EventDirector* director,
                                             const EventDirector::ContentPackEventPredicate& predicate) {
  return director != nullptr ? director->GetContentPackEvent(predicate) : nullptr;
}

}  // namespace fernwake::events
