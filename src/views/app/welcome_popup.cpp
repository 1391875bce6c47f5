/*
 * Opens and closes a popup directly, showing or hiding the modal background itself and updating
 * _isOpen before the inherited open or close step runs.
 */
#include "views/app/welcome_popup.h"

namespace fernwake::views {
using namespace popups;

void WelcomePopup::Initialize(ModalBackground& modalBackground, host::Camera* uiCamera) {
  _modalBackground = &modalBackground;
  BasePopup::Initialize(uiCamera);
}

void WelcomePopup::Open() {
  if (ModalBackground* background = _modalBackground.get()) background->Show(*this);
  _isOpen = true;
  OpenInternal();
}

void WelcomePopup::Close(bool instant) {
  if (ModalBackground* background = _modalBackground.get()) background->Hide(*this);
  _isOpen = false;
  // OnPopupClosed is called here only when CloseInternal answers true.
  if (CloseInternal(instant)) OnPopupClosed();
}

void WelcomePopup::OnCloseClicked() {
  if (IsOpen()) Close(false);
}

}  // namespace fernwake::views
