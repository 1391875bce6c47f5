#pragma once
// A model's "still there" token for those that follow its events from outside: a view keeps
// Lifetime() with its subscription (EventSubscription::WhileAlive) and lets go of the event without
// touching it once the model is gone, as after the game is released ahead of its scene's views.
//
//   class Budget { public: std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }
//                  host::Event<> ChangedEvent; private: host::LifetimeToken _lifetime; };
//
// A copy of the owner gets a token of its own: it never keeps the original's alive.

#include <memory>
#include <utility>

namespace host {

class LifetimeToken {
 public:
  LifetimeToken() = default;
  LifetimeToken(const LifetimeToken&) {}
  LifetimeToken& operator=(const LifetimeToken&) { return *this; }

  std::weak_ptr<const void> Get() const { return _token; }

 private:
  std::shared_ptr<const int> _token = std::make_shared<const int>(0);
};

// A pointer to an object that may go first, kept with its lifetime: none once the object is gone.
template <class T>
class LifetimePtr {
 public:
  LifetimePtr() = default;
  LifetimePtr(T& object, std::weak_ptr<const void> lifetime) : _object(&object), _lifetime(std::move(lifetime)) {}
  // Of an object with a Lifetime().
  explicit LifetimePtr(T& object) : LifetimePtr(object, object.Lifetime()) {}

  T* get() const { return _lifetime.expired() ? nullptr : _object; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // The object, alive or not (for identity only).
  const T* address() const { return _object; }
  void reset() {
    _object = nullptr;
    _lifetime.reset();
  }

 private:
  T* _object = nullptr;
  std::weak_ptr<const void> _lifetime;
};

}  // namespace host
