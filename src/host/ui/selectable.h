#pragma once
// Controls the player can press: the selection state and the interactable flag.
//
// A selectable is interactable when its own flag is set and every canvas group above lets its
// objects interact. Its state is Disabled when not interactable, else Pressed while the primary
// pointer holds it down, else Selected while it is the event system's selection, else
// Highlighted while a pointer is over it, else Normal. DoStateTransition runs whenever the state
// may have changed: when enabled, on pointer down, up, enter and exit, on select and deselect,
// when the interactable flag is set, and when a canvas group above changes what it allows (seen
// in the late frame callback, which derived controls that override it call). Derived controls
// restyle there.
//
// Button raises onClick for a primary-button click or a submit while it is active and
// interactable.

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/input/event_handlers.h"

namespace host {

class RectTransform;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

  bool interactable() const { return interactable_; }
  // Runs the state transition even when the flag does not change.
  void SetInteractable(bool interactable);
  // The own flag combined with the canvas groups above.
  virtual bool IsInteractable() const;
  SelectionState currentSelectionState() const;

  RectTransform& rectTransform() const;

  void OnPointerDown(PointerData& data) override;
  void OnPointerUp(PointerData& data) override;
  void OnPointerEnter(PointerData& data) override;
  void OnPointerExit(PointerData& data) override;
  void OnSelect(EventData& data) override;
  void OnDeselect(EventData& data) override;

 protected:
  virtual void DoStateTransition(SelectionState state, bool instant) {
    (void)state;
    (void)instant;
  }
  void EvaluateAndTransition(bool instant = false);

  void OnEnable() override;
  void OnDisable() override;
  void OnLateFrame() override;

  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  bool hasSelection() const { return selected_; }

 private:
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
  // What the canvas groups allowed when last looked at, to notice a change.
  bool groupsAllowed_ = true;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Event<> onClick;

  // A click of the primary button presses the button; other buttons do nothing.
  void OnPointerClick(PointerData& data) override;
  void OnSubmit(EventData& data) override;

 protected:
  // Raises onClick when active and interactable.
  void Press();
};

}  // namespace host
