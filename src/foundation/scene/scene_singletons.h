#pragma once

// Base classes through which a scene component makes its one instance reachable from anywhere.
// One slot per class: the first instance created registers itself; a second one is reported and its
// whole object destroyed. A destroyed instance counts as absent, and the next one created fills the
// slot again.
//
//   class Shop : public SingletonComponent<Shop> { … };   // Shop::Instance(), Shop::IsAvailable()
//
// Subclasses that override OnCreate call the base first; those that override OnDestroy call it last.

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/values/friendly_type_name.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "host/loop/app.h"
#include "host/loop/host.h"
#include "host/scenes/find.h"

namespace fernwake::foundation {

namespace detail {

void LogDuplicateInstance(const std::string& className);
void LogMissingInstance(const std::string& className);
void LogInstanceRequestedTooEarly(const std::string& className);
void LogInstanceSlotLeftEmpty(const std::string& className);

// The first component of type T on an object active in its hierarchy, over the open scenes and
// the objects kept across scenes (host/scenes/find.h).
template <class T>
T* FindActiveComponent() {
  return host::FindFirst<T>();
}

// The registration shared by both bases.
template <class T, class Self>
void Register(host::Ref<T>& slot, Self* self) {
  T* typed = dynamic_cast<T*>(self);
  if (typed == nullptr) {
    throw std::logic_error("Invalid type: a " + GetFriendlyName(typeid(*self)) + " cannot register as '" +
                           GetFriendlyName<T>() + "'; a subclass must name itself as T");
  }
  T* current = slot.get();
  if (current == typed) return;
  if (current == nullptr) {
    slot = typed;
    return;
  }
  LogDuplicateInstance(GetFriendlyName<T>());
  host::Destroy(self->gameObject());
}

template <class T, class Self>
void Release(host::Ref<T>& slot, Self* self) {
  if (slot.get() != nullptr && static_cast<const void*>(slot.get()) == static_cast<const void*>(dynamic_cast<T*>(self))) {
    slot = nullptr;
  }
}

}  // namespace detail

template <class T>
class SingletonComponent : public host::Behaviour {
 public:
  // The registered instance. While none is registered it searches the loaded scenes: none found
  // is a warning; one found has not run its creation callback yet, which is an error (inside the
  // authoring tools the found one is answered, with an error that the slot was left empty).
  static T* Instance() {
    if (T* current = _instance.get()) return current;
    T* found = detail::FindActiveComponent<T>();
    if (found == nullptr) {
      detail::LogMissingInstance(GetFriendlyName<T>());
      return nullptr;
    }
    if (host::Application::Facts().isEditor) {
      detail::LogInstanceSlotLeftEmpty(GetFriendlyName<T>());
      return found;
    }
    detail::LogInstanceRequestedTooEarly(GetFriendlyName<T>());
    return nullptr;
  }
  // An instance is registered and not destroyed.
  static bool IsAvailable() { return static_cast<bool>(_instance); }

 protected:
  void OnCreate() override { detail::Register(_instance, this); }
  void OnDestroy() override { detail::Release(_instance, this); }

 private:
  static inline host::Ref<T> _instance;
};

template <class T>
class StaticComponent : public host::Behaviour {
 public:
  // The registered instance or nullptr; never searches, never reports.
  static T* Instance() { return _instance.get(); }
  static bool IsAvailable() { return Instance() != nullptr; }

 protected:
  StaticComponent() = default;
  void OnCreate() override { detail::Register(_instance, this); }
  void OnDestroy() override { detail::Release(_instance, this); }

 private:
  static inline host::Ref<T> _instance;
};

}  // namespace fernwake::foundation
