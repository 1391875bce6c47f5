#pragma once
// Single-component writers: each reads a vector (or colour), replaces one component and writes it
// back, so that the other components keep whatever other tracks or code set. Kept apart from the
// foundation's general extensions.

#include "host/math/rect.h"

namespace host {
class Image;
class RectTransform;
class Outline;
class Shadow;
class SpriteRendererComponent;
class Text;
class Transform;
}  // namespace host

namespace fernwake::ui::tweening::extensions {

void UpdateLocalPositionX(host::Transform& transform, float x);
void UpdateLocalPositionY(host::Transform& transform, float y);
void UpdatePositionX(host::Transform& transform, float x);
void UpdatePositionY(host::Transform& transform, float y);
void UpdatePositionZ(host::Transform& transform, float z);
void UpdateLocalScaleX(host::Transform& transform, float x);
void UpdateLocalScaleY(host::Transform& transform, float y);
void UpdateLocalScaleZ(host::Transform& transform, float z);
void UpdateLocalEulerAnglesX(host::Transform& transform, float x);
void UpdateLocalEulerAnglesY(host::Transform& transform, float y);
void UpdateLocalEulerAnglesZ(host::Transform& transform, float z);
// These three act on the 3D anchored position.
void UpdateAnchoredPositionX(host::RectTransform& rectTransform, float x);
void UpdateAnchoredPositionY(host::RectTransform& rectTransform, float y);
void UpdateAnchoredPositionZ(host::RectTransform& rectTransform, float z);
void UpdateSizeDeltaX(host::RectTransform& rectTransform, float x);
void UpdateSizeDeltaY(host::RectTransform& rectTransform, float y);
// Red, green and blue kept, alpha replaced.
void UpdateColorAlpha(host::Image& image, float alpha);
void UpdateColorAlpha(host::Outline& outline, float alpha);
void UpdateColorAlpha(host::Shadow& shadow, float alpha);
void UpdateColorAlpha(host::SpriteRendererComponent& spriteRenderer, float alpha);
void UpdateColorAlpha(host::Text& text, float alpha);

// x, y, width and height each interpolated linearly, without clamping.
host::Rect LerpRectUnclamped(const host::Rect& from, const host::Rect& to, float t);

}  // namespace fernwake::ui::tweening::extensions
