/*
 * Ties the look of a button to its interactable flag and thins out its clicks. The host's state
 * transition compares the flag with the last one seen and, on a change, applies the settings of
 * the new state before it tells the listeners. The style setters end in the same update. Pointer
 * clicks and submits share one frame stamp.
 */
#include "ui/buttons/vrn_button.h"

#include <utility>

#include "host/loop/host.h"

namespace fernwake::ui::buttons {

VRNButton::VRNButton(VRNButtonSettings settings)
    : _interactableSettings(settings.interactableSettings),
      _uninteratableSettings(settings.uninteratableSettings),
      _buttonImage(settings.buttonImage),
      _texts(std::move(settings.texts)),
      _icons(std::move(settings.icons)),
      _ignoreButtonStyleFontSize(settings.ignoreButtonStyleFontSize),
      _initiallyInteractable(settings.interactable) {}

void VRNButton::OnCreate() {
  // Not live yet, so no transition runs: the authored look stays.
  if (!_initiallyInteractable) SetInteractable(false);
  // The baseline for DoStateTransition. Without it a button that starts uninteractable would count
  // as changed at its first transition, false against the default true, and would restyle itself
  // and raise the event.
  _wasInteractable = interactable();
}

// UpdateStyle goes by the current flag, so a type stored for the other state shows only once the
// flag changes. The call can still replace a style put on directly through ApplyStyle.
void VRNButton::SetInteractableStyle(foundation::ButtonStyleType type) {
  _interactableSettings.SetButtonStyleType(type);
  UpdateStyle();
}

void VRNButton::SetUninteractableStyle(foundation::ButtonStyleType type) {
  _uninteratableSettings.SetButtonStyleType(type);
  UpdateStyle();
}

const ButtonSettings& VRNButton::GetButtonSettings() const {
  return interactable() ? _interactableSettings : _uninteratableSettings;
}

void VRNButton::UpdateStyle() {
  const ButtonSettings& settings = GetButtonSettings();
  ApplyStyle(settings.ButtonStyleType());
  ApplyMaterial(settings.MaterialType());
}

void VRNButton::ApplyStyle(foundation::ButtonStyleType type) {
  if (type == foundation::ButtonStyleType::None) return;
  if (const ButtonStylePtr style = ButtonStyleAssetCollection::GetAsset(type)) ApplyStyle(*style);
}

void VRNButton::ApplyStyle(const ButtonStyleSettings& settings) {
  if (_buttonImage) _buttonImage->SetSprite(settings.ButtonImage());
  for (const host::Ref<VRNText>& text : _texts) {
    if (!text) continue;
    text->ApplyStyle(settings.TextStyleType());
    if (!_ignoreButtonStyleFontSize) text->ApplyFontSize(settings.FontSize());
  }
}

void VRNButton::ApplyMaterial(ui::MaterialType type) {
  if (type == ui::MaterialType::None) return;
  const MaterialPtr material = MaterialAssetCollection::GetAsset(type);
  for (const host::Ref<host::Image>& icon : _icons) {
    if (icon) icon->SetMaterial(material);
  }
  for (const host::Ref<VRNText>& text : _texts) {
    if (text) text->SetMaterial(material);
  }
}

void VRNButton::DoStateTransition(SelectionState state, bool instant) {
  host::Button::DoStateTransition(state, instant);
  const bool isInteractable = interactable();
  if (isInteractable == _wasInteractable) return;
  // The style goes on before the event so that a listener can replace it, as WatchVideoButton does
  // for a button that stays clickable without an ad.
  UpdateStyle();
  InteractableChangedEvent.Raise(isInteractable);
  _wasInteractable = isInteractable;
}

// Asking uses up the frame: after a true result in frame 120, a further click or submit in 120
// gets false, and frame 121 is open again.
bool VRNButton::AcceptClickThisFrame() {
  const int64_t frame = host::Host::Get().clocks().frameCount;
  if (frame == _lastFrameClicked) return false;
  _lastFrameClicked = frame;
  return true;
}

void VRNButton::OnPointerClick(host::PointerData& data) {
  // Tested before the guard, so that a click of another pointer button does not use up the frame
  // for a primary click.
  if (data.button != host::PointerData::InputButton::Left) return;
  if (!AcceptClickThisFrame()) return;
  host::Button::OnPointerClick(data);
}

void VRNButton::OnSubmit(host::EventData& data) {
  if (!AcceptClickThisFrame()) return;
  host::Button::OnSubmit(data);
}

}  // namespace fernwake::ui::buttons
