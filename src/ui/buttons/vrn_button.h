#pragma once
// The button of the whole user interface: the host button with a look that follows its
// interactable flag and a guard that accepts at most one click per frame.
//
// Each of the two states (interactable, not interactable) names a button style and a material.
// When the flag changes (seen in the state transition, which also runs for the selection states),
// the new state's style goes to the background image and the texts, its material to the icons and
// the texts, and InteractableChangedEvent is raised; a transition that leaves the flag as it was
// does nothing. A new button keeps the look it was authored with until the flag first changes.
//
// A click of another pointer button than the primary one is ignored; of the clicks and submits that
// arrive in one frame only the first reaches the listeners.

#include <cstdint>
#include <vector>

#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "host/ui/selectable.h"
#include "ui/buttons/button_style.h"
#include "ui/collections/presentation_collections.h"
#include "ui/text/vrn_text.h"

namespace fernwake::ui::buttons {

// The look of one interactable state.
class ButtonSettings {
 public:
  ButtonSettings() = default;
  explicit ButtonSettings(foundation::ButtonStyleType buttonStyleType,
                          ui::MaterialType materialType = ui::MaterialType::UITransparent)
      : _buttonStyleType(buttonStyleType), _materialType(materialType) {}

  foundation::ButtonStyleType ButtonStyleType() const { return _buttonStyleType; }
  void SetButtonStyleType(foundation::ButtonStyleType type) { _buttonStyleType = type; }
  // None skips the material step.
  ui::MaterialType MaterialType() const { return _materialType; }

 private:
  foundation::ButtonStyleType _buttonStyleType = foundation::ButtonStyleType::None;
  ui::MaterialType _materialType = ui::MaterialType::UITransparent;
};

// Authored.
struct VRNButtonSettings {
  ButtonSettings interactableSettings{};
  ButtonSettings uninteratableSettings{};
  // Receives the style's sprite.
  host::Ref<host::Image> buttonImage{};
  // Receive the style's text style and font size, and the material.
  std::vector<host::Ref<VRNText>> texts{};
  // Receive the material.
  std::vector<host::Ref<host::Image>> icons{};
  // Keep the texts' own sizes when a style is applied.
  bool ignoreButtonStyleFontSize = false;
  // The flag the button starts with.
  bool interactable = true;
};

class VRNButton : public host::Button {
 public:
  using ButtonSettings = buttons::ButtonSettings;

  explicit VRNButton(VRNButtonSettings settings = {});

  foundation::ButtonStyleType InteractableStyleType() const { return _interactableSettings.ButtonStyleType(); }
  foundation::ButtonStyleType UninteractableStyleType() const { return _uninteratableSettings.ButtonStyleType(); }
  // Store the type in that state's settings, then UpdateStyle.
  void SetInteractableStyle(foundation::ButtonStyleType type);
  void SetUninteractableStyle(foundation::ButtonStyleType type);
  // The style, then the material, of the current state.
  void UpdateStyle();
  // None does nothing, and so does a type the collection lacks (it warns).
  void ApplyStyle(foundation::ButtonStyleType type);
  // The background gets the sprite; every text, in order, the text style and (unless ignored) the size.
  void ApplyStyle(const ButtonStyleSettings& settings);
  // None does nothing; otherwise the icons, then the texts, get the collection's material (the
  // default UI material when the collection lacks it).
  void ApplyMaterial(ui::MaterialType type);

  const std::vector<host::Ref<VRNText>>& texts() const { return _texts; }

  // Raised with the new flag when the interactable flag changed.
  host::Event<bool> InteractableChangedEvent;

  void OnPointerClick(host::PointerData& data) override;
  void OnSubmit(host::EventData& data) override;

 protected:
  void OnCreate() override;
  void DoStateTransition(SelectionState state, bool instant) override;

 private:
  const ButtonSettings& GetButtonSettings() const;
  // The frame guard: false when a click was accepted in this frame already.
  bool AcceptClickThisFrame();

  ButtonSettings _interactableSettings;
  ButtonSettings _uninteratableSettings;
  host::Ref<host::Image> _buttonImage;
  std::vector<host::Ref<VRNText>> _texts;
  std::vector<host::Ref<host::Image>> _icons;
  bool _ignoreButtonStyleFontSize;
  bool _initiallyInteractable;
  bool _wasInteractable = true;
  // No frame yet: the first click, even in the host's frame 0, is accepted.
  int64_t _lastFrameClicked = -1;
};

}  // namespace fernwake::ui::buttons
