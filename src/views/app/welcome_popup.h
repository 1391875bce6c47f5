#pragma once
// The base of the welcome scene's popups. That scene has no popup queue: its popup view opens and
// closes these directly, keeping the scene's modal background in step.

#include "host/core/object.h"
#include "host/render/camera.h"
#include "popups/base_popup.h"
#include "popups/modal_background.h"

namespace fernwake::views {
using namespace popups;

class WelcomePopup : public BasePopup {
 public:
  // Once, by the welcome scene's popup view; the background is the scene's.
  void Initialize(ModalBackground& modalBackground, host::Camera* uiCamera);
  // Shows the background under this popup and plays the open animation.
  void Open();
  // Takes the background away from this popup and plays the close animation (none when instant).
  void Close(bool instant);
  // Closes, animated, while open.
  void OnCloseClicked() override;
  bool IsOpen() const override { return _isOpen; }

 private:
  host::Ref<ModalBackground> _modalBackground;
  bool _isOpen = false;
};

}  // namespace fernwake::views
