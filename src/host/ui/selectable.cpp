/*
 * Keeps flags for pointer, selection and interactability, and derives one visual state from them
 * on demand. Each event handler updates its flag and calls EvaluateAndTransition, which hands the
 * state to DoStateTransition if the control is active and enabled. The late frame step polls the
 * canvas groups, as their changes set no flag here. Button puts its click and submit events
 * through one check before raising onClick.
 */
#include "host/ui/selectable.h"

#include "host/core/game_object.h"
#include "host/input/event_system.h"
#include "host/ui/canvas_group.h"
#include "host/ui/rect_transform.h"

namespace host {

void Selectable::SetInteractable(bool interactable) {
  // A control made non-interactable while selected gives up the selection first.
  if (!interactable) {
    if (EventSystem* es = EventSystem::current(); es != nullptr && es->currentSelectedGameObject() == &gameObject()) {
      es->SetSelectedGameObject(nullptr);
    }
  }
  interactable_ = interactable;
  EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableFor(gameObject()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order of the tests is the priority: a control both held and selected is Pressed, and
  // Disabled hides the other flags without clearing them.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

RectTransform& Selectable::rectTransform() const { return RectTransform::Ensure(gameObject()); }

void Selectable::EvaluateAndTransition(bool instant) {
  if (!isActiveAndEnabled()) return;
  DoStateTransition(currentSelectionState(), instant);
}

void Selectable::OnPointerDown(PointerData& data) {
  if (data.button != PointerData::InputButton::Left) return;
  if (IsInteractable()) {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
  }
  // Recorded even when not interactable, so a control that becomes interactable while held shows
  // as Pressed.
  pointerDown_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerData& data) {
  if (data.button != PointerData::InputButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerData&) {
  pointerInside_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerData&) {
  pointerInside_ = false;
  EvaluateAndTransition();
}

void Selectable::OnSelect(EventData&) {
  selected_ = true;
  EvaluateAndTransition();
}

void Selectable::OnDeselect(EventData&) {
  selected_ = false;
  EvaluateAndTransition();
}

void Selectable::OnEnable() {
  // Taken here so that the first late frame does not report a difference that the instant
  // transition below already covers.
  groupsAllowed_ = CanvasGroup::InteractableFor(gameObject());
  if (EventSystem* es = EventSystem::current()) selected_ = es->currentSelectedGameObject() == &gameObject();
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  // The flags are dropped without a transition. Enabling reads the selection again, while the
  // pointer flags wait for new events.
  pointerDown_ = pointerInside_ = false;
  selected_ = false;
}

void Selectable::OnLateFrame() {
  const bool allowed = CanvasGroup::InteractableFor(gameObject());
  if (allowed == groupsAllowed_) return;
  groupsAllowed_ = allowed;
  EvaluateAndTransition();
}

void Button::OnPointerClick(PointerData& data) {
  if (data.button != PointerData::InputButton::Left) return;
  Press();
}

void Button::OnSubmit(EventData&) { Press(); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Raise();
}

}  // namespace host
