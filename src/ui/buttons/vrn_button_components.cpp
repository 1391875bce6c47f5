/*
 * Passes a button's interactable flag on to one of two hooks, which a derived component fills with
 * the write to its own target. Initialize subscribes and applies the flag as it stands, the event
 * repeats this on changes, and OnDestroy ends the subscription.
 */
#include "ui/buttons/vrn_button_components.h"

#include <utility>

namespace fernwake::ui::buttons {

void VRNButtonComponent::Initialize() {
  // Without a button the component stays uninitialised, so OnDestroy has nothing to undo and a
  // later call tries again.
  if (_initialized || !_vrnButton) return;
  _vrnButton->InteractableChangedEvent.Subscribe({this, &VRNButtonComponent::OnInteractableChanged});
  UpdateComponent();
  _initialized = true;
}

void VRNButtonComponent::UpdateComponent() {
  if (!_vrnButton) return;
  OnInteractableChanged(_vrnButton->interactable());
}

void VRNButtonComponent::OnInteractableChanged(bool isInteractable) {
  if (isInteractable) {
    OnInteractable();
  } else {
    OnNonInteractable();
  }
}

void VRNButtonComponent::OnDestroy() {
  if (_initialized && _vrnButton) {
    _vrnButton->InteractableChangedEvent.Unsubscribe({this, &VRNButtonComponent::OnInteractableChanged});
  }
}

// Replays the current flag so that the new sprite shows at once; this works before Initialize too,
// as UpdateComponent needs only the button.
void VRNButtonImage::SetSprites(std::shared_ptr<host::Sprite> enabledSprite, std::shared_ptr<host::Sprite> disabledSprite) {
  _enabledImage = std::move(enabledSprite);
  _disabledImage = std::move(disabledSprite);
  UpdateComponent();
}

void VRNButtonImage::OnInteractable() {
  if (_image) _image->SetSprite(_enabledImage);
}

void VRNButtonImage::OnNonInteractable() {
  if (_image) _image->SetSprite(_disabledImage);
}

void VRNButtonText::SetTextStyles(TextStyleType enabledStyle, TextStyleType disabledStyle) {
  _enabledStyle = enabledStyle;
  _disabledStyle = disabledStyle;
  UpdateComponent();
}

void VRNButtonText::OnInteractable() {
  if (_text) _text->ApplyStyle(_enabledStyle);
}

void VRNButtonText::OnNonInteractable() {
  if (_text) _text->ApplyStyle(_disabledStyle);
}

void VRNButtonColor::OnInteractable() {
  if (_image) _image->SetColor(_interactableColor);
}

void VRNButtonColor::OnNonInteractable() {
  if (_image) _image->SetColor(_nonInteractableColor);
}

// Hiding the object leaves the subscription in place, since only OnDestroy ends it, so the next
// change of the flag can show the object again.
void VRNButtonObject::OnInteractable() { gameObject().SetActive(_showWhenInteractable); }

void VRNButtonObject::OnNonInteractable() { gameObject().SetActive(!_showWhenInteractable); }

}  // namespace fernwake::ui::buttons
