/*
 * Keeps one flag that the buttons and the ordinary close path both obey: opening sets it, closing
 * clears it.
 */
#include "popups/toggleable_interaction_popup.h"

namespace fernwake::popups {

void ToggleableInteractionPopup::SetInteractable(bool interactable) {
  _interactable = interactable;
  SetButtons(interactable);
}

// Leaves the flag alone, so closing still follows the last SetInteractable.
void ToggleableInteractionPopup::SetButtons(bool interactable) {
  for (const host::Ref<host::Selectable>& button : _buttons) {
    if (button) button->SetInteractable(interactable);
  }
}

// The qualified call goes past the override below and its flag test.
void ToggleableInteractionPopup::ForceClose() { Popup::OnCloseClicked(); }

void ToggleableInteractionPopup::OnCloseClicked() {
  if (_interactable) Popup::OnCloseClicked();
}

void ToggleableInteractionPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) { SetInteractable(true); }

void ToggleableInteractionPopup::OnPopupClose(bool) { SetInteractable(false); }

}  // namespace fernwake::popups
