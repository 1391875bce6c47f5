#pragma once
// What the views read of a live event: its state with the change notice, its downloadable content
// and its end timer. The live-events framework implements it when it lands; until then only tests
// provide it. It extends the event the game clocks already know.

#include <cstdint>

#include "foundation/routines/routine_action.h"
#include "foundation/time/event_query.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "ui/ports/content.h"

namespace fernwake::ui {

enum class EventState : int32_t { Active = 1, Expired = 2, Ended = 3, Cancelled = 4 };

class EventBase : public foundation::EventBase {
 public:
  // The event's downloadable content, none for events without one. Owned by the event.
  virtual RequestableAsset* EventAsset() const = 0;
  // The running event's end timer, or none. Owned by the event.
  virtual foundation::IRoutineAction* EventProcess() const = 0;
  virtual EventState State() const = 0;
  // Raised with the event after its state changed.
  host::Event<EventBase&> StateChangedEvent;
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::ui
