/*
 * Gives the sprite and trail tracks their own update and dynamic start, as their values switch
 * instead of blending. A track whose component is gone does nothing.
 */
#include "ui/tweening/tracks.h"

namespace fernwake::ui::tweening {

void ImageSpriteTweenerTrack::UpdateComponentValue(float evaluatedTime) {
  // Both sprites are written, so playing backwards brings the start sprite back.
  if (host::Image* image = LiveComponent()) image->SetSprite(detail::IsAtEnd(evaluatedTime) ? _to : _from);
}

void ImageSpriteTweenerTrack::ResetDynamicFromValue() {
  if (host::Image* image = LiveComponent()) _from = image->sprite();
}

void SpriteRendererSpriteTweenerTrack::UpdateComponentValue(float evaluatedTime) {
  if (!detail::IsAtEnd(evaluatedTime)) return;
  if (host::SpriteRendererComponent* renderer = LiveComponent()) renderer->sprite = _to;
}

void SpriteRendererSpriteTweenerTrack::ResetDynamicFromValue() {
  if (host::SpriteRendererComponent* renderer = LiveComponent()) _from = renderer->sprite;
}

void TrailRendererClearTweenerTrack::UpdateComponentValue(float evaluatedTime) {
  if (!detail::IsAtEnd(evaluatedTime)) return;
  if (host::TrailRenderer* trail = LiveComponent()) trail->Clear();
}

void TrailRendererClearTweenerTrack::ResetDynamicFromValue() {
  // Clearing at the start too removes what an earlier run left behind.
  if (host::TrailRenderer* trail = LiveComponent()) trail->Clear();
}

}  // namespace fernwake::ui::tweening
