#pragma once
// The standard pointer processing, run by the current event system once a frame: each touch (or,
// without touches, the mouse buttons) is a pointer with its own PointerData.
//
// - Press: the pointer raycasts; it enters the object hit; the down handler up the parents takes
//   the press (or, without one, the click handler); the drag handler up the parents becomes the
//   drag target and hears initialise-drag. The pointer is eligible for a click.
// - Move: enter and exit follow the object under the pointer. Once the pointer is at least the
//   event system's drag threshold from where it was pressed, the drag target hears begin-drag and
//   then a drag on every move; a press taken by another object is then given up (its up handler).
//   A pointer that passed the threshold, or began a drag, no longer clicks, with or without a drag
//   target, and whichever object took the press.
// - Release: up goes to the object that took the press; a click follows when the click handler
//   under the pointer is that same object, the pointer is still eligible and it is within the
//   threshold of its press; a dragging pointer ends its drag. A finger is forgotten once lifted (and exits what it was over); the mouse's
//   pointers stay. A finger that stops being listed without being lifted counts as lifted.
// - Take-over: while a press runs, a handler may take it over once (TakeOverPress), so that a drag
//   begun on one object (a list item) goes on as a drag of another (what the item became).
//
// Derived modules (multi-touch gestures) override Process and the steps, and look up a finger's
// pointer data without creating it.

#include <map>
#include <vector>

#include "host/core/component.h"
#include "host/input/input_state.h"
#include "host/input/pointer_data.h"

namespace host {

class EventSystem;

class PointerModule : public Behaviour {
 public:
  // Pointer ids of the mouse buttons.
  static constexpr int kMouseLeftId = -1;
  static constexpr int kMouseRightId = -2;
  static constexpr int kMouseMiddleId = -3;

  virtual void Process();

  // The pointer data of `id` in `data`; with `create`, made when missing. False (and `data`
  // nullptr) when there is none.
  bool TryGetPointerData(int id, PointerData*& data, bool create = false);

  EventSystem* eventSystem() const;

  // Makes `handler` the pressed and dragged object of the pointer's running press, with the
  // pointer's current raycast as its press raycast. What had the press hears it end as at a
  // release (up; end-drag when dragging), and `handler` hears begin-drag when the pointer is
  // already dragging, so every begin-drag and every down meets its end. The press is no longer a
  // click. False, changing nothing, when no press runs or this one was taken over already.
  static bool TakeOverPress(PointerData& data, GameObject& handler);

 protected:
  // Handles every touch; false when there was none.
  virtual bool ProcessTouchEvents();
  virtual void ProcessMouseEvent();
  // The pointer data of a touch, updated and raycast.
  PointerData& GetTouchPointerData(const Touch& touch, bool& pressed, bool& released);
  virtual void ProcessPress(PointerData& data, bool pressed, bool released);
  virtual void ProcessMove(PointerData& data);
  virtual void ProcessDrag(PointerData& data);
  virtual void HandlePointerExitAndEnter(PointerData& data, GameObject* newEnter);
  void RemovePointerData(int id);
  // A finger that the platform stopped listing without lifting it is released and forgotten as a
  // lifted one, so that nothing stays pressed or dragged by it.
  void ReleaseVanishedFingers(const std::vector<Touch>& touches);
  // The first hit of a raycast at the pointer's position.
  RaycastResult RaycastFirst(const PointerData& data) const;
  bool ShouldStartDrag(const PointerData& data) const;
  // Whether the pointer is at least the event system's drag threshold from where it was pressed.
  bool PassedDragThreshold(const PointerData& data) const;

  std::map<int, PointerData> pointers_;

 private:
  void ProcessMouseButton(int button, bool moveAndHover);
  mutable std::vector<RaycastResult> hits_;
  std::vector<Touch> touches_;
  std::vector<Ref<GameObject>> entered_;  // kept for its storage
};

}  // namespace host
