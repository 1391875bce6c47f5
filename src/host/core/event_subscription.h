#pragma once
// A subscription that owns its place in an event's handler list: it unsubscribes when it is reset
// or destroyed, so an owner that is torn down halfway through its construction, or released,
// leaves no handler behind. The event must outlive the subscription (or the subscription must be
// reset before the event goes), unless it is made with WhileAlive: then a reset after the event's
// owner went only forgets the subscription. Scene views need that form, since a scene can outlive
// the game it shows (at quit the game is released first) and a tear-down destroys components in
// any order.

#include <cstdint>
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
    EventSubscription subscription(event, std::move(handler));
    subscription.guard_ = Guard::Owner;
    subscription.owner_ = Ref<Object>(static_cast<Object*>(&owner));
    return subscription;
  }
  // The event of an object that expires with `lifetime`.
  static EventSubscription WhileAlive(std::weak_ptr<const void> lifetime, Event<Args...>& event, Handler handler) {
    EventSubscription subscription(event, std::move(handler));
    subscription.guard_ = Guard::Lifetime;
    subscription.lifetime_ = std::move(lifetime);
    return subscription;
  }
  ~EventSubscription() { Reset(); }
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;
  EventSubscription(EventSubscription&& other) noexcept
      : event_(std::exchange(other.event_, nullptr)),
        token_(std::exchange(other.token_, 0)),
        guard_(std::exchange(other.guard_, Guard::None)),
        owner_(std::move(other.owner_)),
        lifetime_(std::move(other.lifetime_)) {}
  EventSubscription& operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      event_ = std::exchange(other.event_, nullptr);
      token_ = std::exchange(other.token_, 0);
      guard_ = std::exchange(other.guard_, Guard::None);
      owner_ = std::move(other.owner_);
      lifetime_ = std::move(other.lifetime_);
    }
    return *this;
  }

  // Unsubscribes (unless the event's owner went); a second call does nothing.
  void Reset() {
    if (event_ != nullptr) {
      if (EventAlive()) event_->Unsubscribe(token_);
      event_ = nullptr;
    }
  }
  bool Active() const { return event_ != nullptr; }

 private:
  // What tells whether the event's owner is still there, kept as it is rather than in a function
  // object: a lifetime does not fit a function's own room, and cost an allocation per subscription.
  enum class Guard : uint8_t { None, Owner, Lifetime };
  bool EventAlive() const {
    switch (guard_) {
      case Guard::None: return true;
      case Guard::Owner: return static_cast<bool>(owner_);
      case Guard::Lifetime: return !lifetime_.expired();
    }
    return true;
  }

  Event<Args...>* event_ = nullptr;
  // Its own entry in the event's list: a handler equal to it subscribed elsewhere stays.
  uint64_t token_ = 0;
  // None: the event outlives the subscription.
  Guard guard_ = Guard::None;
  Ref<Object> owner_;
  std::weak_ptr<const void> lifetime_;
};

}  // namespace host
