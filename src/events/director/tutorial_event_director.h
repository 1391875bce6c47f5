#pragma once
// The running events as the tutorials read them: the director under the tutorials' port. Both
// name their notices alike, so the port is served by this relay rather than by the director
// itself. It must not outlive the director.

#include <cstdint>

#include "events/director/event_director.h"
#include "tutorials/ports/event_director.h"

namespace fernwake::events {

class TutorialEventDirector final : public tutorials::IEventDirector {
 public:
  explicit TutorialEventDirector(LiveEventDirector& director) : _director(director) {
    _addedToken = _director.EventAddedEvent.Subscribe([this](IEventBase& event) { _added.Raise(event); });
    _removedToken = _director.EventRemovedEvent.Subscribe([this](IEventBase& event) { _removed.Raise(event); });
  }
  ~TutorialEventDirector() override {
    _director.EventAddedEvent.Unsubscribe(_addedToken);
    _director.EventRemovedEvent.Unsubscribe(_removedToken);
  }
  TutorialEventDirector(const TutorialEventDirector&) = delete;
  TutorialEventDirector& operator=(const TutorialEventDirector&) = delete;

  bool HasActiveEvent(foundation::EventType type) const override { return _director.HasActiveEvent(type); }
  foundation::EventBase* GetActiveEvent(foundation::EventType type, const Predicate& predicate) const override {
    return _director.GetActiveEvent<EventBase>([type, &predicate](const EventBase& event) {
      return event.EventType() == type && (!predicate || predicate(event));
    });
  }
  host::Event<foundation::EventBase&>& EventAddedEvent() override { return _added; }
  host::Event<foundation::EventBase&>& EventRemovedEvent() override { return _removed; }

 private:
  LiveEventDirector& _director;
  host::Event<foundation::EventBase&> _added;
  host::Event<foundation::EventBase&> _removed;
  uint64_t _addedToken = 0;
  uint64_t _removedToken = 0;
};

}  // namespace fernwake::events
