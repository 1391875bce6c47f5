#pragma once
// A subscription its owner holds: resetting or dropping it unsubscribes, but only while the event's
// owner still exists. Scene views can outlive what they listen to (at quit the game is released
// before the scene is torn down, and a tear-down destroys components in any order), so the
// unsubscribe must never reach an event that is gone.
//
//   _finished = Subscription::To(tweener, tweener.FinishedPlaying, {this, &Popup::OnFinished});
//   _closed = Subscription::To(manager.Lifetime(), manager.PopupClosedEvent, {this, &View::OnClosed});

#include <functional>
#include <memory>
#include <utility>

#include "host/core/event.h"
#include "host/core/object.h"

namespace fernwake::popups {

class Subscription {
 public:
  Subscription() = default;
  ~Subscription() { Reset(); }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept : _unsubscribe(std::exchange(other._unsubscribe, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      _unsubscribe = std::exchange(other._unsubscribe, {});
    }
    return *this;
  }

  // An event of a scene object: gone once the object is destroyed.
  template <class Owner, class... Args>
  static Subscription To(Owner& owner, host::Event<Args...>& event, typename host::Event<Args...>::Handler handler) {
    host::Ref<Owner> alive(owner);
    return Make(event, std::move(handler), [alive] { return static_cast<bool>(alive); });
  }
  // An event of a plain object that expires with `lifetime`.
  template <class... Args>
  static Subscription To(std::weak_ptr<const void> lifetime, host::Event<Args...>& event,
                         typename host::Event<Args...>::Handler handler) {
    return Make(event, std::move(handler), [lifetime = std::move(lifetime)] { return !lifetime.expired(); });
  }

  // Unsubscribes when the event's owner still exists; forgets the subscription either way.
  void Reset() {
    if (auto unsubscribe = std::exchange(_unsubscribe, {})) unsubscribe();
  }
  bool IsSet() const { return static_cast<bool>(_unsubscribe); }

 private:
  template <class... Args, class Alive>
  static Subscription Make(host::Event<Args...>& event, typename host::Event<Args...>::Handler handler, Alive alive) {
    event.Subscribe(handler);
    Subscription subscription;
    subscription._unsubscribe = [&event, handler = std::move(handler), alive = std::move(alive)] {
      if (alive()) event.Unsubscribe(handler);
    };
    return subscription;
  }

  std::function<void()> _unsubscribe;
};

}  // namespace fernwake::popups
