/*
 * Fits from the sprite's own size on each notification or placement call, not from the current
 * rectangle, so repeated fits don't compound.
 */
#include "ui/layout/image_fitter.h"

#include "host/core/game_object.h"
#include "host/ui/rect_transform.h"

namespace fernwake::ui::layout {

void ImageFitter::OnEnable() {
  if (_image != nullptr) {
    _image->verticesDirtied.Subscribe({this, &ImageFitter::Fit});
    _subscribed = _image;
  }
  Fit();
}

void ImageFitter::OnDisable() {
  if (_subscribed != nullptr) _subscribed->verticesDirtied.Unsubscribe({this, &ImageFitter::Fit});
  _subscribed = nullptr;
}

void ImageFitter::Fit() {
  // Written as negated comparisons so that a NaN limit is rejected too; the rectangle then keeps
  // its size.
  if (_image == nullptr || _image->sprite() == nullptr || !(_maxWidth > 0) || !(_maxHeight > 0)) return;
  float w = _image->sprite()->rect.width;
  float h = _image->sprite()->rect.height;
  // Each side is scaled before the other is overwritten. A 400 × 300 sprite in a 200 × 100 box
  // becomes 200 × 150, then 133.3 × 100.
  if (w > _maxWidth) {
    h = h * _maxWidth / w;
    w = _maxWidth;
  }
  if (h > _maxHeight) {
    w = w * _maxHeight / h;
    h = _maxHeight;
  }
  host::RectTransform& rect = host::RectTransform::Ensure(gameObject());
  rect.SetSizeWithCurrentAnchors(host::RectTransform::Axis::Horizontal, w);
  rect.SetSizeWithCurrentAnchors(host::RectTransform::Axis::Vertical, h);
}

}  // namespace fernwake::ui::layout
