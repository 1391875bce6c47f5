#pragma once
// A subscription that owns its place in an event's handler list: it unsubscribes when it is reset
// or destroyed, so an owner that is torn down halfway through its construction, or released,
// leaves no handler behind. The event must outlive the subscription (or the subscription must be
// reset before the event goes), unless it is made with WhileAlive: then a reset after the event's
// owner went only forgets the subscription. Scene views need that form, since a scene can outlive
// the game it shows (at quit the game is released first) and a tear-down destroys components in
// any order.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "host/core/event.h"
#include "host/core/object.h"

namespace host {

template <class... Args>
class EventSubscription {
 public:
  using Handler = typename Event<Args...>::Handler;

  EventSubscription() = default;
  EventSubscription(Event<Args...>& event, Handler handler)
      : event_(&event), token_(event.Subscribe(std::move(handler))) {}
  // The event of a scene object: gone once the object is destroyed.
  template <class Owner>
    requires std::is_base_of_v<Object, Owner>
  static EventSubscription WhileAlive(Owner& owner, Event<Args...>& event, Handler handler) {
    Ref<Owner> alive(owner);
    return EventSubscription(event, std::move(handler), [alive] { return static_cast<bool>(alive); });
  }
  // The event of an object that expires with `lifetime`.
  static EventSubscription WhileAlive(std::weak_ptr<const void> lifetime, Event<Args...>& event, Handler handler) {
    return EventSubscription(event, std::move(handler),
                             [lifetime = std::move(lifetime)] { return !lifetime.expired(); });
  }
  ~EventSubscription() { Reset(); }
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;
  EventSubscription(EventSubscription&& other) noexcept
      : event_(std::exchange(other.event_, nullptr)),
        token_(std::exchange(other.token_, 0)),
        eventAlive_(std::move(other.eventAlive_)) {}
  EventSubscription& operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      event_ = std::exchange(other.event_, nullptr);
      token_ = std::exchange(other.token_, 0);
      eventAlive_ = std::move(other.eventAlive_);
    }
    return *this;
  }

  // Unsubscribes (unless the event's owner went); a second call does nothing.
  void Reset() {
    if (event_ != nullptr) {
      if (!eventAlive_ || eventAlive_()) event_->Unsubscribe(token_);
      event_ = nullptr;
    }
  }
  bool Active() const { return event_ != nullptr; }

 private:
  EventSubscription(Event<Args...>& event, Handler handler, std::function<bool()> eventAlive)
      : EventSubscription(event, std::move(handler)) {
    eventAlive_ = std::move(eventAlive);
  }

  Event<Args...>* event_ = nullptr;
  // Its own entry in the event's list: a handler equal to it subscribed elsewhere stays.
  uint64_t token_ = 0;
  // None: the event outlives the subscription.
  std::function<bool()> eventAlive_;
};

}  // namespace host
