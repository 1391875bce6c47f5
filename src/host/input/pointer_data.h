#pragma once
// The data the event system hands to handlers.
//
// EventData carries the used flag: a handler that consumes the event uses it. PointerData is one
// pointer (a finger, or a mouse button) as the pointer module tracks it from press to release.

#include <vector>

#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/math/vector.h"

namespace host {

class Graphic;
class BaseRaycaster;

class EventData {
 public:
  virtual ~EventData() = default;
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

 private:
  bool used_ = false;
};

// A hit of a raycast: the object hit and where.
struct RaycastResult {
  Ref<GameObject> gameObject;
  // The raycaster that found it: a canvas's UI raycaster or a camera's 2D raycaster.
  Ref<BaseRaycaster> module;
  Graphic* graphic = nullptr;
  float distance = 0;
  int sortingOrder = 0;
  // The graphic's place in its canvas's draw order: higher draws on top.
  int depth = 0;
  Vector3 worldPosition;
  Vector2 screenPosition;

  bool isValid() const { return gameObject.get() != nullptr; }
  void Clear() { *this = RaycastResult{}; }
};

class PointerData : public EventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  int pointerId = 0;
  InputButton button = InputButton::Left;
  // Screen pixels.
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  // The object that took the press (a down or click handler), the object first hit by the press,
  // the object being dragged, and the object the pointer is over.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  Ref<GameObject> pointerEnter;
  // The objects the pointer entered, from the one it is over up its parents.
  std::vector<Ref<GameObject>> hovered;

  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  // Between the press and the release of this pointer, even once what it pressed is gone.
  bool pressInProgress = false;
  // Whether a handler took the running press over (PointerModule::TakeOverPress); once per press.
  bool pressTakenOver = false;

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace host
