/*
 * Turns the frame's touches, or the mouse when there are none, into pointer events on scene
 * objects. Each finger or mouse button has a PointerData entry kept between frames; a frame
 * updates its position, raycasts to find what it is over, then runs press or release, hover and
 * drag on it in that order. Handlers run in the middle of these steps and may destroy objects or
 * call TakeOverPress, so targets are held as Refs and read again after a dispatch. Finger entries
 * end with the release, while mouse entries stay.
 */
#include "host/input/pointer_module.h"

#include <algorithm>

#include "host/core/game_object.h"
#include "host/input/event_handlers.h"
#include "host/input/event_system.h"

namespace host {
namespace {

// The nearest object that is `a` or above it and also `b` or above it.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  // Walks outward from `a`, so the first match is the nearest. Null when either is null or they
  // share no parent; the callers' walks then run to the top.
  for (GameObject* x = a; x != nullptr; x = x->Parent()) {
    for (GameObject* y = b; y != nullptr; y = y->Parent()) {
      if (x == y) return x;
    }
  }
  return nullptr;
}

}  // namespace

// The event system is looked up on this module's own object; callers handle its absence.
EventSystem* PointerModule::eventSystem() const { return gameObject().Get<EventSystem>(); }

bool PointerModule::TryGetPointerData(int id, PointerData*& data, bool create) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) {
    if (!create) {
      data = nullptr;
      return false;
    }
    it = pointers_.emplace(id, PointerData{}).first;
    it->second.pointerId = id;
  }
  data = &it->second;
  return true;
}

bool PointerModule::TakeOverPress(PointerData& data, GameObject& handler) {
  if (!data.pressInProgress || data.pressTakenOver) return false;
  // Set before any handler runs, so a nested call from one of the handlers below is refused.
  data.pressTakenOver = true;
  data.eligibleForClick = false;
  // The old objects hear the end while the data still names them, as at a release.
  const Ref<GameObject> oldDrag = data.pointerDrag;
  if (GameObject* press = data.pointerPress.get(); press != nullptr && press != &handler) {
    Dispatch::Execute(press, data, &IPointerUpHandler::OnPointerUp);
  }
  if (GameObject* drag = oldDrag.get(); drag != nullptr && drag != &handler && data.dragging) {
    Dispatch::Execute(drag, data, &IEndDragHandler::OnEndDrag);
  }
  // From here the release and drag steps address the new handler. pressPosition stays, so the drag
  // threshold is still measured from where the finger first went down.
  data.pointerPress = &handler;
  data.rawPointerPress = &handler;
  data.pointerDrag = &handler;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  // A drag already under way needs its begin sent here, as ProcessDrag sends one only while
  // `dragging` is false. If no drag has started, ProcessDrag sends it later.
  if (data.dragging && oldDrag.get() != &handler) Dispatch::Execute(&handler, data, &IBeginDragHandler::OnBeginDrag);
  return true;
}

void PointerModule::RemovePointerData(int id) { pointers_.erase(id); }

RaycastResult PointerModule::RaycastFirst(const PointerData& data) const {
  hits_.clear();
  if (EventSystem* system = eventSystem()) system->RaycastAll(data, hits_);
  // RaycastAll orders the hits front to back, so the first whose object still exists wins. Without
  // an event system the list is empty and so is the result.
  for (const RaycastResult& r : hits_) {
    if (r.isValid()) return r;
  }
  return {};
}

bool PointerModule::ShouldStartDrag(const PointerData& data) const {
  return !data.useDragThreshold || PassedDragThreshold(data);
}

bool PointerModule::PassedDragThreshold(const PointerData& data) const {
  const EventSystem* system = eventSystem();
  const float threshold = system != nullptr ? static_cast<float>(system->pixelDragThreshold) : 0;
  const Vector2 d = data.pressPosition - data.position;
  // Compares squares to avoid a root, and reaching the threshold counts as passing. With a
  // threshold of 10, a move of (6, 8) gives 36 + 64 = 100 >= 100 and passes.
  return d.x * d.x + d.y * d.y >= threshold * threshold;
}

void PointerModule::Process() {
  if (!isActiveAndEnabled()) return;
  // ProcessTouchEvents runs even with no touches, as it also releases fingers that are gone. The
  // mouse is skipped in a frame that has any touch.
  if (!ProcessTouchEvents() && InputState::mousePresent()) ProcessMouseEvent();
}

PointerData& PointerModule::GetTouchPointerData(const Touch& touch, bool& pressed, bool& released) {
  PointerData* data = nullptr;
  const bool existed = TryGetPointerData(touch.fingerId, data, false);
  if (!existed) TryGetPointerData(touch.fingerId, data, true);
  data->Reset();
  // A finger without an entry counts as pressed whatever its phase, so one first seen as Moved
  // still gets a press.
  pressed = !existed || touch.phase == TouchPhase::Began;
  released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  if (pressed) {
    data->position = touch.position;
    data->delta = {};
  } else {
    // Measured from the stored position before that is overwritten; the touch's own deltaPosition
    // is not used.
    data->delta = touch.position - data->position;
    data->position = touch.position;
  }
  data->button = PointerData::InputButton::Left;
  data->pointerCurrentRaycast = RaycastFirst(*data);
  return *data;
}

bool PointerModule::ProcessTouchEvents() {
  // A copy, as handlers may write the input state; kept in a member so a steady frame allocates
  // nothing.
  touches_.assign(InputState::touches().begin(), InputState::touches().end());
  const std::vector<Touch>& touches = touches_;
  for (const Touch& touch : touches) {
    bool pressed = false, released = false;
    PointerData& data = GetTouchPointerData(touch, pressed, released);
    ProcessPress(data, pressed, released);
    if (released) {
      // A lifted finger leaves what it was over and is forgotten.
      HandlePointerExitAndEnter(data, nullptr);
      RemovePointerData(touch.fingerId);
    } else {
      ProcessMove(data);
      ProcessDrag(data);
    }
  }
  ReleaseVanishedFingers(touches);
  return !touches.empty();
}

void PointerModule::ReleaseVanishedFingers(const std::vector<Touch>& touches) {
  const auto listed = [&touches](int id) {
    return std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
  };
  // Searches afresh after each removal, since erasing ends the iterator and handlers may have
  // changed the entries. Each round removes the finger it found.
  for (;;) {
    // Finger ids are not negative; the mouse's pointers are.
    auto it = std::find_if(pointers_.lower_bound(0), pointers_.end(),
                           [&listed](const auto& entry) { return !listed(entry.first); });
    if (it == pointers_.end()) return;
    const int id = it->first;
    PointerData& data = it->second;
    data.Reset();
    data.delta = {};
    // No new raycast is made, so the release happens over the object hit last and can still click
    // it.
    ProcessPress(data, false, true);
    HandlePointerExitAndEnter(data, nullptr);
    RemovePointerData(id);
  }
}

void PointerModule::ProcessMouseEvent() {
  for (int button = 0; button < 3; ++button) ProcessMouseButton(button, button == 0);
}

void PointerModule::ProcessMouseButton(int button, bool moveAndHover) {
  PointerData* data = nullptr;
  // Buttons 0, 1 and 2 become ids -1, -2 and -3, which keeps them apart from finger ids.
  const bool existed = TryGetPointerData(-1 - button, data, false);
  if (!existed) TryGetPointerData(-1 - button, data, true);
  data->Reset();
  const Vector2 position = InputState::mousePosition();
  data->delta = existed ? position - data->position : Vector2{};
  data->position = position;
  data->button = static_cast<PointerData::InputButton>(button);
  data->pointerCurrentRaycast = RaycastFirst(*data);
  // Press and release come before hover and drag. After a release pointerDrag is already empty, so
  // the ProcessDrag below sends nothing for that frame's movement.
  ProcessPress(*data, InputState::GetMouseButtonDown(button), InputState::GetMouseButtonUp(button));
  // Only the primary button's pointer enters and exits; the others only press and drag.
  if (moveAndHover) ProcessMove(*data);
  ProcessDrag(*data);
}

// Both flags may be set in one call, as for a finger first seen when it has already ended; the
// press then runs in full before the release.
void PointerModule::ProcessPress(PointerData& data, bool pressed, bool released) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.get();
  if (pressed) {
    data.pressInProgress = true;
    data.pressTakenOver = false;
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // The object hears enter before it hears down.
    if (data.pointerEnter.get() != over) HandlePointerExitAndEnter(data, over);
    GameObject* press = Dispatch::ExecuteHierarchy(over, data, &IPointerDownHandler::OnPointerDown);
    // With no down handler, the nearest click handler takes the press, so that it can get the up
    // and the click.
    if (press == nullptr) press = Dispatch::FindHandler<IPointerClickHandler>(over);
    data.pointerPress = press;
    data.rawPointerPress = over;
    // Looked up apart from the press target, so a button inside a draggable list can take the
    // press while the list takes the drag.
    data.pointerDrag = Dispatch::FindHandler<IDragHandler>(over);
    if (GameObject* drag = data.pointerDrag.get()) {
      Dispatch::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
  }
  if (released) {
    // Cleared before the handlers run, so a TakeOverPress from the up handler is refused.
    data.pressInProgress = false;
    if (GameObject* press = data.pointerPress.get()) {
      Dispatch::Execute(press, data, &IPointerUpHandler::OnPointerUp);
      // The click needs the same handler under the release as took the press. Pressing a button's
      // label and lifting over its icon both lead up to the button, so it clicks. pointerPress is
      // read again because the up handler may have destroyed the object.
      GameObject* clickHandler = Dispatch::FindHandler<IPointerClickHandler>(over);
      // A finger that travelled past the threshold was a swipe, not a tap, even where nothing drags
      // (say one finger of a pinch resting on a button), and even if it lifted on the release frame.
      if (data.eligibleForClick && !PassedDragThreshold(data) && clickHandler == data.pointerPress.get()) {
        Dispatch::Execute(clickHandler, data, &IPointerClickHandler::OnPointerClick);
      }
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // The end of a drag follows the up and any click, and its handler still sees `dragging` as
    // true.
    if (GameObject* drag = data.pointerDrag.get(); drag != nullptr && data.dragging) {
      Dispatch::Execute(drag, data, &IEndDragHandler::OnEndDrag);
    }
    data.dragging = false;
    data.pointerDrag = nullptr;
  }
}

void PointerModule::ProcessMove(PointerData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

void PointerModule::ProcessDrag(PointerData& data) {
  if (!data.IsPointerMoving()) return;
  // Applies even when nothing is draggable, and lasts until the next press: moving back to the
  // start does not bring the click back.
  if (data.eligibleForClick && PassedDragThreshold(data)) data.eligibleForClick = false;
  GameObject* drag = data.pointerDrag.get();
  if (drag == nullptr) return;
  if (!data.dragging && ShouldStartDrag(data)) {
    // The begin handler runs while `dragging` is still false; the first OnDrag follows in the same
    // call.
    Dispatch::Execute(drag, data, &IBeginDragHandler::OnBeginDrag);
    data.dragging = true;
  }
  if (!data.dragging) return;
  // A drag never ends in a click, also when the dragged object took the press itself; a press
  // taken by another object is given up.
  data.eligibleForClick = false;
  if (GameObject* press = data.pointerPress.get(); press != nullptr && press != drag) {
    Dispatch::Execute(press, data, &IPointerUpHandler::OnPointerUp);
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  // Read again, as the begin or up handler may have destroyed the dragged object or handed the
  // press to another.
  if (GameObject* d = data.pointerDrag.get()) Dispatch::Execute(d, data, &IDragHandler::OnDrag);
}

void PointerModule::HandlePointerExitAndEnter(PointerData& data, GameObject* newEnter) {
  GameObject* oldEnter = data.pointerEnter.get();
  if (newEnter == nullptr || oldEnter == nullptr) {
    // Leave everything entered so far, nearest first.
    const std::vector<Ref<GameObject>> hovered = std::move(data.hovered);
    data.hovered.clear();
    // The list was moved out first, so handlers that change data.hovered don't disturb this loop.
    // An object destroyed meanwhile gives null, which Execute ignores.
    for (const Ref<GameObject>& h : hovered) Dispatch::Execute(h.get(), data, &IPointerExitHandler::OnPointerExit);
    data.pointerEnter = nullptr;
    if (newEnter == nullptr) return;
    oldEnter = nullptr;
  }
  if (oldEnter == newEnter) return;
  // Shared parents hear nothing. Moving from B to C, both children of A, makes A the root: B exits
  // and C enters. With no old object the root is null, and the new object and all its parents
  // enter.
  GameObject* root = CommonRoot(oldEnter, newEnter);
  for (GameObject* o = oldEnter; o != nullptr && o != root; o = o->Parent()) {
    Dispatch::Execute(o, data, &IPointerExitHandler::OnPointerExit);
    std::erase(data.hovered, Ref<GameObject>(o));
  }
  data.pointerEnter = newEnter;
  // Kept in a member so that a pointer moving from object to object allocates nothing; handlers
  // may move other pointers, so it is used up before any enter runs.
  std::vector<Ref<GameObject>> entered = std::move(entered_);
  entered.clear();
  for (GameObject* o = newEnter; o != nullptr && o != root; o = o->Parent()) entered.emplace_back(o);
  for (const Ref<GameObject>& o : entered) {
    Dispatch::Execute(o.get(), data, &IPointerEnterHandler::OnPointerEnter);
    data.hovered.push_back(o);
  }
  entered.clear();
  // Handing the vector back keeps its storage for the next move.
  entered_ = std::move(entered);
}

}  // namespace host
