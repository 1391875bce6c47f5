#pragma once
// Small style components beside or under a button that follow its interactable flag: they swap a
// sprite, a text style, a colour, or show or hide their own object. Each binds to its button once,
// at its first frame or when initialised by hand, and applies the current state then.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/color.h"
#include "host/render/sprite.h"
#include "host/ui/image.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"

namespace fernwake::ui::buttons {

class VRNButtonComponent : public host::Behaviour {
 public:
  explicit VRNButtonComponent(host::Ref<VRNButton> vrnButton) : _vrnButton(vrnButton) {}

  // Once: follows the button's flag and applies the current one.
  void Initialize();
  // Applies the current flag again.
  void UpdateComponent();

 protected:
  virtual void OnInteractable() = 0;
  virtual void OnNonInteractable() = 0;

  void OnFirstFrame() override { Initialize(); }
  void OnDestroy() override;

 private:
  void OnInteractableChanged(bool isInteractable);

  host::Ref<VRNButton> _vrnButton;
  bool _initialized = false;
};

class VRNButtonImage : public VRNButtonComponent {
 public:
  VRNButtonImage(host::Ref<VRNButton> vrnButton, host::Ref<host::Image> image, std::shared_ptr<host::Sprite> enabledImage,
                 std::shared_ptr<host::Sprite> disabledImage)
      : VRNButtonComponent(vrnButton),
        _image(image),
        _enabledImage(std::move(enabledImage)),
        _disabledImage(std::move(disabledImage)) {}

  void SetSprites(std::shared_ptr<host::Sprite> enabledSprite, std::shared_ptr<host::Sprite> disabledSprite);

 protected:
  void OnInteractable() override;
  void OnNonInteractable() override;

 private:
  host::Ref<host::Image> _image;
  std::shared_ptr<host::Sprite> _enabledImage;
  std::shared_ptr<host::Sprite> _disabledImage;
};

class VRNButtonText : public VRNButtonComponent {
 public:
  VRNButtonText(host::Ref<VRNButton> vrnButton, host::Ref<VRNText> text, TextStyleType enabledStyle,
                TextStyleType disabledStyle)
      : VRNButtonComponent(vrnButton), _text(text), _enabledStyle(enabledStyle), _disabledStyle(disabledStyle) {}

  void SetTextStyles(TextStyleType enabledStyle, TextStyleType disabledStyle);

 protected:
  void OnInteractable() override;
  void OnNonInteractable() override;

 private:
  host::Ref<VRNText> _text;
  TextStyleType _enabledStyle;
  TextStyleType _disabledStyle;
};

class VRNButtonColor : public VRNButtonComponent {
 public:
  VRNButtonColor(host::Ref<VRNButton> vrnButton, host::Ref<host::Image> image, host::Color interactableColor,
                 host::Color nonInteractableColor)
      : VRNButtonComponent(vrnButton),
        _image(image),
        _interactableColor(interactableColor),
        _nonInteractableColor(nonInteractableColor) {}

 protected:
  void OnInteractable() override;
  void OnNonInteractable() override;

 private:
  host::Ref<host::Image> _image;
  host::Color _interactableColor;
  host::Color _nonInteractableColor;
};

// Its own object is active exactly in the state it is shown in.
class VRNButtonObject : public VRNButtonComponent {
 public:
  explicit VRNButtonObject(host::Ref<VRNButton> vrnButton, bool showWhenInteractable = true)
      : VRNButtonComponent(vrnButton), _showWhenInteractable(showWhenInteractable) {}

 protected:
  void OnInteractable() override;
  void OnNonInteractable() override;

 private:
  bool _showWhenInteractable;
};

}  // namespace fernwake::ui::buttons
