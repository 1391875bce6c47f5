#pragma once
// A weak handle to a scene object seen through one of its interfaces (a pointer handler, an input
// handler): once the object is destroyed the handle reads as absent, so the island input pieces
// can be torn down in any order. An object that is no scene object must outlive the holder.

#include <cstddef>
#include <type_traits>

#include "host/core/object.h"

namespace fernwake::island {

template <class T>
class WeakInterface {
  static_assert(std::is_polymorphic_v<T>, "a weak interface handle needs a polymorphic type");

 public:
  WeakInterface() = default;
  WeakInterface(std::nullptr_t) {}  // NOLINT
  WeakInterface(T* object)          // NOLINT: made from pointers freely, like host::Ref
      : _object(dynamic_cast<host::Object*>(object)), _isSceneObject(_object.get() != nullptr), _pointer(object) {}

  // The object, or nullptr once a scene object is destroyed.
  T* get() const {
    if (_isSceneObject && !_object) return nullptr;
    return _pointer;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  // Whether it was made from this object, destroyed or not (to find a handle again once absent).
  bool Holds(const T* object) const { return _pointer == object; }

 private:
  host::Ref<host::Object> _object;
  bool _isSceneObject = false;
  T* _pointer = nullptr;
};

}  // namespace fernwake::island
