/*
 * Gives each fluttering image its size and its start: one kind measures the first frame of an
 * animation and plays it, the other measures a plain image and takes a random scale.
 */
#include "ui/fluttering/fluttering_image.h"

#include "host/core/game_object.h"
#include "host/math/random.h"
#include "host/render/sprite.h"

namespace fernwake::ui {

namespace {

host::Vector3 SpriteExtents(const host::Sprite* sprite) {
  if (sprite == nullptr) return {};
  // Extents are half sizes in units, so half a unit at 100 pixels per unit gives 50 pixels.
  return sprite->bounds().extents * sprite->pixelsPerUnit;
}

}  // namespace

host::Vector3 AnimatedFlutteringImage::Extents() const {
  const foundation::AnimatedSpriteBase* animated = _animatedImage.get();
  if (animated == nullptr || !animated->Sprites() || animated->Sprites()->empty()) return {};
  return SpriteExtents(animated->Sprites()->front().get());
}

void AnimatedFlutteringImage::Initialize() {
  if (foundation::AnimatedSpriteBase* animated = _animatedImage.get()) animated->Play();
}

host::Vector3 ScaleFlutteringImage::Extents() const {
  const host::Image* image = _image.get();
  return image != nullptr ? SpriteExtents(image->sprite().get()) : host::Vector3{};
}

void ScaleFlutteringImage::Initialize() {
  // One factor for both axes keeps the proportions.
  const float s = host::Random::Range(_minScale, _maxScale);
  gameObject().transform().SetLocalScale({s, s, 1});
}

}  // namespace fernwake::ui
