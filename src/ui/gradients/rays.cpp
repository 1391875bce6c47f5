/*
 * Tints the ray images and starts or stops their tweener, skipping empty references, so either
 * part may be absent.
 */
#include "ui/gradients/rays.h"

namespace fernwake::ui {

void Rays::SetColor(host::Color color) {
  for (const auto& ray : _rays) {
    if (ray) ray->SetColor(color);
  }
}

void Rays::StartAnimation() {
  if (_tweener && !_tweener->IsPlaying()) _tweener->Play();
}

void Rays::StopAnimation() {
  if (_tweener && _tweener->IsPlaying()) _tweener->Stop();
}

}  // namespace fernwake::ui
