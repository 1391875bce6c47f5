#pragma once
// Shrinks its rectangle to an image's sprite fitted into a maximum box, keeping the sprite's
// aspect; never enlarges. It follows sprite changes (the image's vertices-dirty notification)
// while enabled, and answers both placement calls of the layout.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "host/ui/layout_element.h"

namespace fernwake::ui::layout {

class ImageFitter : public host::Behaviour, public host::ILayoutSelfController {
 public:
  ImageFitter(host::Image* image, float maxWidth, float maxHeight)
      : _image(image), _maxWidth(maxWidth), _maxHeight(maxHeight) {}

  float MaxWidth() const { return _maxWidth; }
  void SetMaxWidth(float maxWidth) { _maxWidth = maxWidth; }

  // Resizes now.
  void Fit();

  void SetLayoutHorizontal() override { Fit(); }
  void SetLayoutVertical() override { Fit(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  host::Ref<host::Image> _image;
  float _maxWidth;
  float _maxHeight;
  // The image whose notification we hear, to unsubscribe from the same one.
  host::Ref<host::Image> _subscribed;
};

}  // namespace fernwake::ui::layout
