#pragma once
// A subscription that owns its place in an event's handler list: it unsubscribes when it is reset
// or destroyed, so an owner that is torn down halfway through its construction, or released,
// leaves no handler behind. The event must outlive the subscription (or the subscription must be
// reset before the event goes).

#include <utility>

#include "host/core/event.h"

namespace host {

template <class... Args>
class EventSubscription {
 public:
  using Handler = typename Event<Args...>::Handler;

  EventSubscription() = default;
  EventSubscription(Event<Args...>& event, Handler handler) : event_(&event), handler_(std::move(handler)) {
    event_->Subscribe(handler_);
  }
  ~EventSubscription() { Reset(); }
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;
  EventSubscription(EventSubscription&& other) noexcept
      : event_(std::exchange(other.event_, nullptr)), handler_(std::move(other.handler_)) {}
  EventSubscription& operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      event_ = std::exchange(other.event_, nullptr);
      handler_ = std::move(other.handler_);
    }
    return *this;
  }

  // Unsubscribes; a second call does nothing.
  void Reset() {
    if (event_ != nullptr) {
      event_->Unsubscribe(handler_);
      event_ = nullptr;
    }
  }
  bool Active() const { return event_ != nullptr; }

 private:
  Event<Args...>* event_ = nullptr;
  Handler handler_;
};

}  // namespace host
