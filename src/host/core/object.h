#pragma once
// Base of scene objects and components, and the weak handle to them. A destroyed object counts as
// absent: every Ref to it reads false and yields nullptr from then on.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace host {

using InstanceId = int64_t;

class Object;

namespace detail {
// Shared between an object and its handles; cleared when the object is destroyed.
struct ObjectAnchor {
  Object* object = nullptr;
};
}  // namespace detail

// Thrown when a destroyed object is reached through a handle: the managed runtime's missing-
// reference failure, caught and logged by the host around every callback.
class MissingObjectError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  InstanceId id() const { return id_; }
  // Set once the object is destroyed (after its destroy callbacks).
  bool IsDestroyed() const { return destroyed_; }
  // Set by a deferred destroy until the end of the frame carries it out.
  bool IsDestroyPending() const { return destroyPending_; }
  // Inside its own disable and destroy callbacks.
  bool IsBeingDestroyed() const { return destroying_; }

  std::string name;

 protected:
  Object();

 private:
  friend class Host;
  template <class T>
  friend class Ref;

  // The record the handles share, made with the first handle: most objects and components never
  // get one, and making it for each of them cost an allocation apiece.
  const std::shared_ptr<detail::ObjectAnchor>& Anchor() const {
    if (!anchor_) {
      anchor_ = std::make_shared<detail::ObjectAnchor>();
      if (!destroyed_) anchor_->object = const_cast<Object*>(this);
    }
    return anchor_;
  }
  // Every handle reads absent from now on.
  void ClearAnchor() {
    if (anchor_) anchor_->object = nullptr;
  }

  mutable std::shared_ptr<detail::ObjectAnchor> anchor_;
  InstanceId id_;
  bool destroyed_ = false;
  bool destroyPending_ = false;
  bool destroying_ = false;
};

// A weak handle. Reads false once the object is destroyed; operator-> on an absent object throws
// MissingObjectError rather than reach freed memory.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* object) {        // NOLINT: handles are made from pointers freely
    if (object != nullptr) {
      anchor_ = static_cast<const Object*>(object)->Anchor();
      ptr_ = object;
    }
  }
  Ref(T& object) : Ref(&object) {}  // NOLINT
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& other) {  // NOLINT
    if (U* p = other.get()) *this = Ref(static_cast<T*>(p));
  }

  explicit operator bool() const { return get() != nullptr; }
  T* get() const { return anchor_ && anchor_->object != nullptr ? ptr_ : nullptr; }
  T* operator->() const { return &Require(); }
  T& operator*() const { return Require(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T& Require() const {
    T* p = get();
    if (p == nullptr) {
      throw MissingObjectError(ptr_ != nullptr
                                   ? "The object has been destroyed but it is still being accessed."
                                   : "The object reference is not set.");
    }
    return *p;
  }

  std::shared_ptr<detail::ObjectAnchor> anchor_;
  T* ptr_ = nullptr;
};

}  // namespace host
