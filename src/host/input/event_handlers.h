#pragma once
// The handler interfaces of the event system, and the dispatch that finds and calls them.
//
// A handler is a component implementing one of the interfaces; a behaviour handles only while it
// is enabled on an active object. Events go to the object's handlers, or, walking up the parents,
// to the nearest object that has one. An exception from a handler is logged and dispatch goes on.

#include <cstddef>
#include <exception>
#include <vector>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/input/pointer_data.h"

namespace host {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerData& data) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerData& data) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerData& data) = 0;
};
class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit(EventData& data) = 0;
};

class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(EventData& data) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(EventData& data) = 0;
};

class Dispatch {
 public:
  Dispatch() = delete;

  // Whether `object` has a handler of type H that would receive events now.
  template <class H>
  static bool CanHandle(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    H* few[kFew];
    const size_t n = object.GetAllInto<H>(few, kFew);
    if (n <= kFew) {
      for (size_t i = 0; i < n; ++i) {
        if (Receives(few[i])) return true;
      }
      return false;
    }
    for (H* h : object.GetAll<H>()) {
      if (Receives(h)) return true;
    }
    return false;
  }

  // `object` or the nearest of its parents with a handler of type H, or nullptr.
  template <class H>
  static GameObject* FindHandler(GameObject* object) {
    for (GameObject* o = object; o != nullptr; o = o->Parent()) {
      if (CanHandle<H>(*o)) return o;
    }
    return nullptr;
  }

  // Calls `method` with `data` on every handler of type H on `object`; false when none received it.
  template <class H, class D, class E>
  static bool Execute(GameObject* object, D& data, void (H::*method)(E&)) {
    if (object == nullptr || !object->activeInHierarchy()) return false;
    // The handlers as they are when the event starts; an object has few, so they are gathered
    // without allocating.
    H* few[kFew];
    const size_t n = object->GetAllInto<H>(few, kFew);
    std::vector<H*> many;
    if (n > kFew) many = object->GetAll<H>();
    H* const* handlers = n > kFew ? many.data() : few;
    const size_t count = n > kFew ? many.size() : n;
    bool any = false;
    Ref<GameObject> alive(object);
    for (size_t i = 0; i < count; ++i) {
      H* h = handlers[i];
      if (!alive || !Receives(h)) continue;
      any = true;
      try {
        (h->*method)(data);
      } catch (const std::exception& e) {
        EngineLog::Exception(e.what());
      } catch (...) {
        EngineLog::Exception("unknown exception");
      }
    }
    return any;
  }

  // Execute on FindHandler<H>(object); answers the object that handled it, or nullptr.
  template <class H, class D, class E>
  static GameObject* ExecuteHierarchy(GameObject* object, D& data, void (H::*method)(E&)) {
    GameObject* target = FindHandler<H>(object);
    if (target != nullptr) Execute(target, data, method);
    return target;
  }

 private:
  static constexpr size_t kFew = 8;

  template <class H>
  static bool Receives(H* handler) {
    auto* b = dynamic_cast<const Behaviour*>(handler);
    return b == nullptr || b->isActiveAndEnabled();
  }
};

}  // namespace host
