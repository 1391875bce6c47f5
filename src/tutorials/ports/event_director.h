#pragma once
// What the tutorials use of the live events' director: whether an event of a kind runs and is
// active, that event, and the notices of events joining and leaving the running ones. The live
// events framework implements it. Until the backend delivers events no event runs, so the game's
// form (NoEventDirector) answers none and never raises.

#include <functional>

#include "foundation/time/event_query.h"
#include "host/core/event.h"

namespace fernwake::tutorials {

class IEventDirector {
 public:
  using Predicate = std::function<bool(const foundation::EventBase&)>;

  virtual ~IEventDirector() = default;
  // An event of the kind is among the running events and in state Active.
  virtual bool HasActiveEvent(foundation::EventType type) const = 0;
  // The active event of the kind that passes the predicate (any, without one), or none; the
  // director picks among several.
  virtual foundation::EventBase* GetActiveEvent(foundation::EventType type, const Predicate& predicate) const = 0;
  // An event started running.
  virtual host::Event<foundation::EventBase&>& EventAddedEvent() = 0;
  virtual host::Event<foundation::EventBase&>& EventRemovedEvent() = 0;
};

// No event runs: nothing is active and nothing is ever added or removed.
class NoEventDirector final : public IEventDirector {
 public:
  bool HasActiveEvent(foundation::EventType) const override { return false; }
  foundation::EventBase* GetActiveEvent(foundation::EventType, const Predicate&) const override { return nullptr; }
  host::Event<foundation::EventBase&>& EventAddedEvent() override { return _added; }
  host::Event<foundation::EventBase&>& EventRemovedEvent() override { return _removed; }

 private:
  host::Event<foundation::EventBase&> _added;
  host::Event<foundation::EventBase&> _removed;
};

}  // namespace fernwake::tutorials
