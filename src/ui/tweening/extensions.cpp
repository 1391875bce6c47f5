/*
 * Writes one component of a transform, colour or size without touching its neighbours, and
 * interpolates rectangles. The writers go through Replace, which takes the getter, the setter and
 * the component as member pointers; the sprite renderer's colour is a plain field and is written
 * directly. No state is kept between calls, so each write starts from the target's current value.
 */
#include "ui/tweening/extensions.h"

#include "host/core/transform.h"
#include "host/math/scalar.h"
#include "host/render/sprite_renderer.h"
#include "host/ui/image.h"
#include "host/ui/mesh_effects.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

namespace fernwake::ui::tweening::extensions {

namespace {

// Reads the value through `get`, replaces one component and writes it back through `set`.
template <class T, class V>
void Replace(T& target, V (T::*get)() const, void (T::*set)(V), float V::*component, float value) {
  // Works on a copy: the value is changed here and reaches the target only through the setter.
  // With (1, 2, 3), &Vector3::x and 5 the setter receives (5, 2, 3).
  V v = (target.*get)();
  v.*component = value;
  (target.*set)(v);
}

using host::Color;
using host::Graphic;
using host::RectTransform;
using host::Shadow;
using host::Transform;
using host::Vector2;
using host::Vector3;

}  // namespace

void UpdateLocalPositionX(host::Transform& transform, float x) { Replace(transform, &Transform::localPosition, &Transform::SetLocalPosition, &Vector3::x, x); }
void UpdateLocalPositionY(host::Transform& transform, float y) { Replace(transform, &Transform::localPosition, &Transform::SetLocalPosition, &Vector3::y, y); }
// World position: all three world coordinates are read and written, so under a rotated or scaled
// parent several local ones may change.
void UpdatePositionX(host::Transform& transform, float x) { Replace(transform, &Transform::position, &Transform::SetPosition, &Vector3::x, x); }
void UpdatePositionY(host::Transform& transform, float y) { Replace(transform, &Transform::position, &Transform::SetPosition, &Vector3::y, y); }
void UpdatePositionZ(host::Transform& transform, float z) { Replace(transform, &Transform::position, &Transform::SetPosition, &Vector3::z, z); }
void UpdateLocalScaleX(host::Transform& transform, float x) { Replace(transform, &Transform::localScale, &Transform::SetLocalScale, &Vector3::x, x); }
void UpdateLocalScaleY(host::Transform& transform, float y) { Replace(transform, &Transform::localScale, &Transform::SetLocalScale, &Vector3::y, y); }
void UpdateLocalScaleZ(host::Transform& transform, float z) { Replace(transform, &Transform::localScale, &Transform::SetLocalScale, &Vector3::z, z); }
void UpdateLocalEulerAnglesX(host::Transform& transform, float x) { Replace(transform, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, &Vector3::x, x); }
void UpdateLocalEulerAnglesY(host::Transform& transform, float y) { Replace(transform, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, &Vector3::y, y); }
void UpdateLocalEulerAnglesZ(host::Transform& transform, float z) { Replace(transform, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, &Vector3::z, z); }
// Going through the 3D value keeps z when x or y is written.
void UpdateAnchoredPositionX(host::RectTransform& rectTransform, float x) { Replace(rectTransform, &RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D, &Vector3::x, x); }
void UpdateAnchoredPositionY(host::RectTransform& rectTransform, float y) { Replace(rectTransform, &RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D, &Vector3::y, y); }
void UpdateAnchoredPositionZ(host::RectTransform& rectTransform, float z) { Replace(rectTransform, &RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D, &Vector3::z, z); }
// The size delta has two components, so the same helper is used with Vector2.
void UpdateSizeDeltaX(host::RectTransform& rectTransform, float x) { Replace(rectTransform, &RectTransform::sizeDelta, &RectTransform::SetSizeDelta, &Vector2::x, x); }
void UpdateSizeDeltaY(host::RectTransform& rectTransform, float y) { Replace(rectTransform, &RectTransform::sizeDelta, &RectTransform::SetSizeDelta, &Vector2::y, y); }
// Graphic is named because the accessors belong to it: left to deduction, T would be Image from
// the first argument and Graphic from the pointers.
void UpdateColorAlpha(host::Image& image, float alpha) { Replace<Graphic>(image, &Graphic::color, &Graphic::SetColor, &Color::a, alpha); }
// Outline reaches the effect colour through its base Shadow in the same way.
void UpdateColorAlpha(host::Outline& outline, float alpha) { Replace<Shadow>(outline, &Shadow::effectColor, &Shadow::SetEffectColor, &Color::a, alpha); }
void UpdateColorAlpha(host::Shadow& shadow, float alpha) { Replace(shadow, &Shadow::effectColor, &Shadow::SetEffectColor, &Color::a, alpha); }
void UpdateColorAlpha(host::SpriteRendererComponent& spriteRenderer, float alpha) { spriteRenderer.color.a = alpha; }
void UpdateColorAlpha(host::Text& text, float alpha) { Replace<Graphic>(text, &Graphic::color, &Graphic::SetColor, &Color::a, alpha); }

host::Rect LerpRectUnclamped(const host::Rect& from, const host::Rect& to, float t) {
  // With t = 1.2 a width going from 10 to 0 becomes -2, so a curve that overshoots can give a
  // negative size.
  return {host::LerpUnclamped(from.x, to.x, t), host::LerpUnclamped(from.y, to.y, t),
          host::LerpUnclamped(from.width, to.width, t), host::LerpUnclamped(from.height, to.height, t)};
}

}  // namespace fernwake::ui::tweening::extensions
