#pragma once
// A popup whose buttons are switched off while a request it started is running (a purchase, a
// server call). It reopens interactable; while not interactable its close, the modal background
// and the back key leave it open, and a closing popup takes no presses at all.

#include <vector>

#include "host/core/object.h"
#include "host/ui/selectable.h"
#include "popups/popup.h"

namespace fernwake::popups {

class ToggleableInteractionPopup : public Popup {
 public:
  // Authored.
  std::vector<host::Ref<host::Selectable>> _buttons;

  bool Interactable() const { return _interactable; }
  // Stores the flag and switches every listed button accordingly.
  void SetInteractable(bool interactable);
  void SetButtons(bool interactable);
  // Closes whatever the flag, for when the running request has ended the dialogue.
  void ForceClose();

  void OnCloseClicked() override;

 protected:
  // Derived popups call these first.
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;

 private:
  bool _interactable = false;
};

}  // namespace fernwake::popups
