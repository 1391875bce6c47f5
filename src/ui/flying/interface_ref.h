#pragma once
// A handle to an object seen through one of its interfaces (a listener, a finder, a view of a later
// subsystem). When the object is a scene object the handle is weak: once the object is destroyed
// the handle reads as absent, so whoever holds it skips it instead of calling into freed memory.
// Any other object is a collaborator that must outlive the holder, as references do.

#include <type_traits>

#include "host/core/object.h"

namespace fernwake::ui {

template <class T>
class InterfaceRef {
  static_assert(std::is_polymorphic_v<T>, "an interface handle needs a polymorphic type");

 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}  // NOLINT
  InterfaceRef(T* object)         // NOLINT: made from pointers freely, like host::Ref
      : _object(dynamic_cast<host::Object*>(object)), _isSceneObject(_object.get() != nullptr), _pointer(object) {}
  InterfaceRef(T& object) : InterfaceRef(&object) {}  // NOLINT

  // The object, or nullptr once a scene object is destroyed.
  T* get() const {
    if (_isSceneObject && !_object) return nullptr;
    return _pointer;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  // The same object, whichever handle reaches it (false for two absent ones only when both are).
  friend bool operator==(const InterfaceRef& a, const InterfaceRef& b) { return a.get() == b.get(); }

 private:
  host::Ref<host::Object> _object;
  bool _isSceneObject = false;
  T* _pointer = nullptr;
};

// The identity of an object as an earn source or an animation source: the address of the whole
// object, whichever of its bases it is seen through, so that the earner and its source agree.
template <class T>
const void* SourceIdentity(const T* object) {
  if (object == nullptr) return nullptr;
  if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<const void*>(object);
  } else {
    return static_cast<const void*>(object);
  }
}

}  // namespace fernwake::ui
