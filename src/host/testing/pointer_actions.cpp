/*
 * Builds pointer or submit event data by hand and dispatches it directly to handlers found from
 * the given object upward, in the order a real gesture would deliver them.
 */
#include "host/testing/pointer_actions.h"

#include <algorithm>

#include "host/core/game_object.h"
#include "host/input/event_handlers.h"

namespace host {

void Click(GameObject& object, PointerData::InputButton button) {
  PointerData data;
  data.button = button;
  data.eligibleForClick = true;
  GameObject* press = Dispatch::ExecuteHierarchy(&object, data, &IPointerDownHandler::OnPointerDown);
  if (press == nullptr) press = Dispatch::FindHandler<IPointerClickHandler>(&object);
  data.pointerPress = press;
  data.rawPointerPress = &object;
  if (press == nullptr) return;
  Dispatch::Execute(press, data, &IPointerUpHandler::OnPointerUp);
  // A child that handles the press under a parent that handles clicks gets down and up, but no
  // click follows.
  if (Dispatch::FindHandler<IPointerClickHandler>(&object) == press) {
    Dispatch::Execute(press, data, &IPointerClickHandler::OnPointerClick);
  }
}

void Submit(GameObject& object) {
  EventData data;
  Dispatch::ExecuteHierarchy(&object, data, &ISubmitHandler::OnSubmit);
}

void Drag(GameObject& object, Vector2 from, Vector2 to, int steps) {
  GameObject* target = Dispatch::FindHandler<IDragHandler>(&object);
  if (target == nullptr) return;
  PointerData data;
  data.position = data.pressPosition = from;
  data.pointerDrag = target;
  data.useDragThreshold = false;
  Dispatch::Execute(target, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  Dispatch::Execute(target, data, &IBeginDragHandler::OnBeginDrag);
  data.dragging = true;
  // At least one step avoids dividing by zero; four steps give fractions 0.25, 0.5, 0.75 and 1,
  // ending at the target point.
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    const Vector2 next = Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps));
    // The delta needs the previous position, so it is computed before position is overwritten.
    data.delta = next - data.position;
    data.position = next;
    Dispatch::Execute(target, data, &IDragHandler::OnDrag);
  }
  Dispatch::Execute(target, data, &IEndDragHandler::OnEndDrag);
  data.dragging = false;
}

}  // namespace host
