/*
 * Binds component properties to the tweening templates. Most track classes hand a read and a write
 * function to a template; at run time the template blends the start and end values for the given
 * curve value and passes the result to the write function, or uses the read function to take the
 * current value as a dynamic start. The access functions adapt what cannot be named directly, such
 * as plain fields, single axes and overloaded setters. Tracks on the same property overwrite each
 * other, while single-axis tracks can share a vector.
 */
#pragma once
// The named tracks, one per animated property. Most are a property template (property_tracks.h)
// over the property's getter and setter; the few whose values cannot be interpolated (sprites,
// clearing a trail, the empty delay track) have bodies of their own in tracks.cpp.
//
// Each is added like any component, with its settings:
//   object.Add<TransformScaleTweenerTrack>(TransformScaleTweenerTrack::Settings{
//       .component = &object.transform(), .from = {1, 1, 1}, .to = {1.2f, 1.2f, 1}, .timing = {.duration = 0.3f}});

#include <memory>

#include "foundation/anim/animated_sprite.h"
#include "host/core/game_object.h"
#include "host/core/transform.h"
#include "host/fx/particle_system.h"
#include "host/render/camera.h"
#include "host/render/sprite.h"
#include "host/render/sprite_renderer.h"
#include "host/ui/canvas_group.h"
#include "host/ui/image.h"
#include "host/ui/layout_element.h"
#include "host/ui/mesh_effects.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "ui/tweening/extensions.h"
#include "ui/tweening/property_tracks.h"

namespace fernwake::ui::tweening {

// Getters and setters that are not a single member function of the component.
namespace access {

using host::Color;
using host::Vector2;
using host::Vector3;

// Single-axis readers supply the dynamic start of the X, Y and Z tracks; the matching writers are
// the extensions' Update functions.
inline float LocalPositionX(const host::Transform& t) { return t.localPosition().x; }
inline float LocalPositionY(const host::Transform& t) { return t.localPosition().y; }
// These read world space, so a start taken here includes the placement of the parents.
inline float PositionX(const host::Transform& t) { return t.position().x; }
inline float PositionY(const host::Transform& t) { return t.position().y; }
inline float PositionZ(const host::Transform& t) { return t.position().z; }
inline float LocalEulerX(const host::Transform& t) { return t.localEulerAngles().x; }
inline float LocalEulerY(const host::Transform& t) { return t.localEulerAngles().y; }
inline float LocalEulerZ(const host::Transform& t) { return t.localEulerAngles().z; }
inline float LocalScaleX(const host::Transform& t) { return t.localScale().x; }
inline float LocalScaleY(const host::Transform& t) { return t.localScale().y; }
inline float LocalScaleZ(const host::Transform& t) { return t.localScale().z; }

inline float AnchoredPositionX(const host::RectTransform& r) { return r.anchoredPosition().x; }
inline float AnchoredPositionY(const host::RectTransform& r) { return r.anchoredPosition().y; }
// Only the 3D anchored position has a z, hence the different getter.
inline float AnchoredPositionZ(const host::RectTransform& r) { return r.anchoredPosition3D().z; }
// The anchored position as a 3-vector with z = 0; z is never written.
inline Vector3 AnchoredPositionXY(const host::RectTransform& r) { return Vector3(r.anchoredPosition()); }
// Vector2(v) drops z before the 2D setter is called, so (3, 4, 9) is written as (3, 4).
inline void SetAnchoredPositionXY(host::RectTransform& r, Vector3 v) { r.SetAnchoredPosition(Vector2(v)); }
inline float SizeDeltaX(const host::RectTransform& r) { return r.sizeDelta().x; }
inline float SizeDeltaY(const host::RectTransform& r) { return r.sizeDelta().y; }
inline void SetWidth(host::RectTransform& r, float w) {
  r.SetSizeWithCurrentAnchors(host::RectTransform::Axis::Horizontal, w);
}
inline void SetHeight(host::RectTransform& r, float h) {
  r.SetSizeWithCurrentAnchors(host::RectTransform::Axis::Vertical, h);
}

// These properties are plain fields. std::invoke can read a field through its member pointer, but
// assigning needs a function, so only setters are written here.
inline void SetOrthographicSize(host::Camera& c, float size) { c.orthographicSize = size; }
inline void SetViewportRect(host::Camera& c, host::Rect rect) { c.rect = rect; }
inline void SetGroupAlpha(host::CanvasGroup& g, float alpha) { g.alpha = alpha; }
inline void SetInteractable(host::CanvasGroup& g, bool on) { g.interactable = on; }

// Reads the object's own flag, not whether its parents are on, to match what SetActive changes.
inline bool ActiveSelf(const host::Component& c) { return c.gameObject().activeSelf(); }
// Acts on the whole object, so the other components on it are affected too.
inline void SetActive(host::Component& c, bool on) { c.gameObject().SetActive(on); }
inline void SetBehaviourEnabled(host::Behaviour& b, bool on) { b.SetEnabled(on); }

// Taking the Graphic base lets one reader serve images and texts.
inline float ColorAlpha(const host::Graphic& g) { return g.color().a; }
// Shared by the shadow and outline tracks, an outline being passed as its Shadow base.
inline float EffectAlpha(const host::Shadow& s) { return s.effectColor().a; }
// UpdateColorAlpha is overloaded, and a template argument of type auto cannot pick an overload, so
// each component type gets a named wrapper.
inline void SetEffectAlpha(host::Shadow& s, float a) { extensions::UpdateColorAlpha(s, a); }
inline void SetOutlineAlpha(host::Outline& o, float a) { extensions::UpdateColorAlpha(o, a); }
inline void SetImageAlpha(host::Image& i, float a) { extensions::UpdateColorAlpha(i, a); }
inline void SetTextAlpha(host::Text& t, float a) { extensions::UpdateColorAlpha(t, a); }
inline float SpriteColorAlpha(const host::SpriteRendererComponent& s) { return s.color.a; }
inline void SetSpriteColorAlpha(host::SpriteRendererComponent& s, float a) { extensions::UpdateColorAlpha(s, a); }
inline void SetSpriteColor(host::SpriteRendererComponent& s, Color c) { s.color = c; }

// The multiplier sits two fields deep, which one member pointer cannot reach, so reading needs a
// function too.
inline float GetRateOverTime(const host::ParticleSystem& p) { return p.emission.rateOverTimeMultiplier; }
inline void SetRateOverTime(host::ParticleSystem& p, float rate) { p.emission.rateOverTimeMultiplier = rate; }
// ToggleTweenerTrack calls this only when isPlaying differs from the wanted state, so a running
// system is not restarted each frame.
inline void SetPlaying(host::ParticleSystem& p, bool on) { on ? p.Play() : p.Stop(); }

// The renderer's own material instance; a renderer without material shows white and no offset.
inline Color MaterialColor(host::Renderer& r) {
  // The material is fetched once and held for the call, then tested, since it can be null.
  std::shared_ptr<host::Material> m = r.material();
  return m ? m->color() : Color{};
}
inline void SetMaterialColor(host::Renderer& r, Color c) {
  if (std::shared_ptr<host::Material> m = r.material()) m->set_color(c);
}
inline Vector2 MaterialOffset(host::Renderer& r) {
  std::shared_ptr<host::Material> m = r.material();
  return m ? m->mainTextureOffset() : Vector2{};
}
inline void SetMaterialOffset(host::Renderer& r, Vector2 offset) {
  if (std::shared_ptr<host::Material> m = r.material()) m->set_mainTextureOffset(offset);
}

// The follow tracks call these on the moving element for a dynamic start and on the target at each
// update.
inline float WorldX(const host::RectTransform& r) { return r.position().x; }
inline float WorldY(const host::RectTransform& r) { return r.position().y; }
inline float WorldZ(const host::RectTransform& r) { return r.position().z; }
inline Vector3 World(const host::RectTransform& r) { return r.position(); }
inline void SetWorld(host::RectTransform& r, Vector3 v) { r.SetPosition(v); }

}  // namespace access

using SpritePtr = std::shared_ptr<host::Sprite>;

// ---- UI elements -----------------------------------------------------------------------------

class AnchoredPositionTweenerTrack final
    : public PropertyTweenerTrack<host::RectTransform, host::Vector2, &host::RectTransform::anchoredPosition,
                                  &host::RectTransform::SetAnchoredPosition> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Writes x alone, so it can run beside a Y track with a different curve; a track for the whole
// position would overwrite both.
class AnchoredPositionXTweenerTrack final
    : public PropertyTweenerTrack<host::RectTransform, float, &access::AnchoredPositionX,
                                  &extensions::UpdateAnchoredPositionX> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
class AnchoredPositionYTweenerTrack final
    : public PropertyTweenerTrack<host::RectTransform, float, &access::AnchoredPositionY,
                                  &extensions::UpdateAnchoredPositionY> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// The one anchored-position track whose purpose is to move z; x and y are written back unchanged.
class AnchoredPositionZTweenerTrack final
    : public PropertyTweenerTrack<host::RectTransform, float, &access::AnchoredPositionZ,
                                  &extensions::UpdateAnchoredPositionZ> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// The anchored position from x and y; z is ignored, and a dynamic start stores (x, y, 0).
class RectTransformAnchoredPositionTweenerTrack final
    : public PropertyTweenerTrack<host::RectTransform, host::Vector3, &access::AnchoredPositionXY,
                                  &access::SetAnchoredPositionXY> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Width and height are set with the current anchors; a dynamic start reads the size delta, which
// differs from the shown size under stretched anchors.
class RectTransformWidthTweenerTrack final
    : public PropertyTweenerTrack<host::RectTransform, float, &access::SizeDeltaX, &access::SetWidth> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Vertical twin of the width track: a dynamic start is the size delta's y, while the animated
// value is set as the height.
class RectTransformHeightTweenerTrack final
    : public PropertyTweenerTrack<host::RectTransform, float, &access::SizeDeltaY, &access::SetHeight> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};

// Changes the size the element asks its layout for, not its rectangle: 100 to 300 asks for 200 at
// a curve value of 0.5.
class LayoutElementPreferredWidthTweenerTrack final
    : public PropertyTweenerTrack<host::LayoutElement, float, &host::LayoutElement::preferredWidth,
                                  &host::LayoutElement::SetPreferredWidth> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
class LayoutElementPreferredHeightTweenerTrack final
    : public PropertyTweenerTrack<host::LayoutElement, float, &host::LayoutElement::preferredHeight,
                                  &host::LayoutElement::SetPreferredHeight> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};

// Follow-a-target tracks: from a world placement to the target element's current one.
class RectTransformPositionTweenerTrack final
    : public FollowTargetTweenerTrack<host::Vector3, &access::World, &access::SetWorld> {
 public:
  using FollowTargetTweenerTrack::FollowTargetTweenerTrack;
};
// Follows the target's x only. From 0, with the target at 100, a curve value of 0.5 gives 50; if
// the target has moved to 200 by then, it gives 100.
class RectTransformPositionXTweenerTrack final
    : public FollowTargetTweenerTrack<float, &access::WorldX, &extensions::UpdatePositionX> {
 public:
  using FollowTargetTweenerTrack::FollowTargetTweenerTrack;
};
// Paired with the X track under another curve, this bends the flight into an arc that still ends
// on the target when both curves end at 1.
class RectTransformPositionYTweenerTrack final
    : public FollowTargetTweenerTrack<float, &access::WorldY, &extensions::UpdatePositionY> {
 public:
  using FollowTargetTweenerTrack::FollowTargetTweenerTrack;
};
class RectTransformPositionZTweenerTrack final
    : public FollowTargetTweenerTrack<float, &access::WorldZ, &extensions::UpdatePositionZ> {
 public:
  using FollowTargetTweenerTrack::FollowTargetTweenerTrack;
};

// ---- transforms --------------------------------------------------------------------------------

class TransformLocalPositionTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, host::Vector3, &host::Transform::localPosition,
                                  &host::Transform::SetLocalPosition> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Relative to the parent, so the motion follows a parent that moves.
class TransformLocalPositionXTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, float, &access::LocalPositionX, &extensions::UpdateLocalPositionX> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
class TransformLocalPositionYTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, float, &access::LocalPositionY, &extensions::UpdateLocalPositionY> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Runs between fixed world points: a moving parent does not shift the path, because the world
// position is set at each update.
class TransformPositionTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, host::Vector3, &host::Transform::position,
                                  &host::Transform::SetPosition> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Reads all of the world position back before changing x, so y and z keep their current values.
class TransformPositionXTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, float, &access::PositionX, &extensions::UpdatePositionX> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
class TransformPositionYTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, float, &access::PositionY, &extensions::UpdatePositionY> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
class TransformPositionZTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, float, &access::PositionZ, &extensions::UpdatePositionZ> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Local Euler angles in degrees, interpolated without wrapping around.
class TransformRotationTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, host::Vector3, &host::Transform::localEulerAngles,
                                  &host::Transform::SetLocalEulerAngles> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// From 350 to 10 the angle runs back through 180, not forward by 20; an end of 370 takes the short
// way.
class TransformRotationXTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, float, &access::LocalEulerX, &extensions::UpdateLocalEulerAnglesX> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
class TransformRotationYTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, float, &access::LocalEulerY, &extensions::UpdateLocalEulerAnglesY> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// For UI this is the turn in the plane of the screen. A range of 0 to 720 passes 360 at a curve
// value of 0.5, giving two full turns.
class TransformRotationZTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, float, &access::LocalEulerZ, &extensions::UpdateLocalEulerAnglesZ> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Scales all three axes at once; with 1 to 1.2 a curve value of 1.5 gives 1.3, so an overshooting
// curve makes a bounce.
class TransformScaleTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, host::Vector3, &host::Transform::localScale,
                                  &host::Transform::SetLocalScale> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
  // Replaces both ends without touching the component; the next update blends between the new
  // ones. A dynamic start taken later overwrites the start with the current scale.
  void SetFromAndToScale(host::Vector3 from, host::Vector3 to) {
    _from = from;
    _to = to;
  }
};
// A range of 1 to -1 flips the element, passing through zero width at 0.5.
class TransformScaleXTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, float, &access::LocalScaleX, &extensions::UpdateLocalScaleX> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Height alone, so together with the X track it can squash and stretch with separate curves.
class TransformScaleYTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, float, &access::LocalScaleY, &extensions::UpdateLocalScaleY> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
class TransformScaleZTweenerTrack final
    : public PropertyTweenerTrack<host::Transform, float, &access::LocalScaleZ, &extensions::UpdateLocalScaleZ> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};

// ---- images, texts and their effects ----------------------------------------------------------------

class ImageAlphaTweenerTrack final
    : public PropertyTweenerTrack<host::Image, float, &access::ColorAlpha, &access::SetImageAlpha> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Blends alpha along with red, green and blue, so it competes with ImageAlphaTweenerTrack on the
// same image.
class ImageColorTweenerTrack final
    : public PropertyTweenerTrack<host::Image, host::Color, &host::Image::color, &host::Image::SetColor> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
  // Changes the end only: the next update heads for the new colour from the stored start, which
  // can make a jump if called midway.
  void SetToValue(host::Color to) { _to = to; }
};
// The blend is not clamped here: 0 to 1 at a curve value of 1.1 hands 1.1 to the setter.
class ImageFillTweenerTrack final
    : public PropertyTweenerTrack<host::Image, float, &host::Image::fillAmount, &host::Image::SetFillAmount> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Shows the end sprite once the curve value is approximately 1, the start sprite otherwise.
class ImageSpriteTweenerTrack final : public TweenerTrack<host::Image, SpritePtr> {
 public:
  using TweenerTrack::TweenerTrack;
  // At 0.99 the start sprite is still shown, so a rising curve swaps at the very end.
  void UpdateComponentValue(float evaluatedTime) override;

 protected:
  void ResetDynamicFromValue() override;
};
// Fades the text while its red, green and blue stay free for other code to set.
class TextAlphaTweenerTrack final
    : public PropertyTweenerTrack<host::Text, float, &access::ColorAlpha, &access::SetTextAlpha> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
class TextColorTweenerTrack final
    : public PropertyTweenerTrack<host::Text, host::Color, &host::Text::color, &host::Text::SetColor> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Reads through Shadow but writes through the Outline overload, changing the effect colour's alpha
// and not the graphic's own.
class OutlineAlphaTweenerTrack final
    : public PropertyTweenerTrack<host::Outline, float, &access::EffectAlpha, &access::SetOutlineAlpha> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
class OutlineColorTweenerTrack final
    : public PropertyTweenerTrack<host::Outline, host::Color, &host::Outline::effectColor,
                                  &host::Outline::SetEffectColor> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
class ShadowAlphaTweenerTrack final
    : public PropertyTweenerTrack<host::Shadow, float, &access::EffectAlpha, &access::SetEffectAlpha> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Start and end alphas count too: a range with alpha 0 at one end fades the shadow in or out.
class ShadowColorTweenerTrack final
    : public PropertyTweenerTrack<host::Shadow, host::Color, &host::Shadow::effectColor, &host::Shadow::SetEffectColor> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
class CanvasGroupAlphaTweenerTrack final
    : public PropertyTweenerTrack<host::CanvasGroup, float, &host::CanvasGroup::alpha, &access::SetGroupAlpha> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};

// ---- on/off states -------------------------------------------------------------------------------

class CanvasGroupInteractableTweenerTrack final
    : public ToggleTweenerTrack<host::CanvasGroup, &host::CanvasGroup::interactable, &access::SetInteractable> {
 public:
  using ToggleTweenerTrack::ToggleTweenerTrack;
};
// The active flag of the component's own object.
class SceneObjectToggleTweenerTrack final
    : public ToggleTweenerTrack<host::Component, &access::ActiveSelf, &access::SetActive> {
 public:
  using ToggleTweenerTrack::ToggleTweenerTrack;
};
// Switches one behaviour and leaves its object on. From on to off, a curve value of 0.01 gives
// 0.99, which is already off; from off to on, 0.99 is still off.
class ComponentToggleTweenerTrack final
    : public ToggleTweenerTrack<host::Behaviour, &host::Behaviour::enabled, &access::SetBehaviourEnabled> {
 public:
  using ToggleTweenerTrack::ToggleTweenerTrack;
};
// Starts the system when on and not playing, stops it when off and playing.
class ParticleSystemToggleTweenerTrack final
    : public ToggleTweenerTrack<host::ParticleSystem, &host::ParticleSystem::isPlaying, &access::SetPlaying> {
 public:
  using ToggleTweenerTrack::ToggleTweenerTrack;
};

// ---- renderers, cameras, particles, animations -------------------------------------------------

class SpriteRendererAlphaTweenerTrack final
    : public PropertyTweenerTrack<host::SpriteRendererComponent, float, &access::SpriteColorAlpha,
                                  &access::SetSpriteColorAlpha> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
class SpriteRendererColorTweenerTrack final
    : public PropertyTweenerTrack<host::SpriteRendererComponent, host::Color, &host::SpriteRendererComponent::color,
                                  &access::SetSpriteColor> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Sets the end sprite once the curve value is approximately 1; never applies the start sprite.
class SpriteRendererSpriteTweenerTrack final : public TweenerTrack<host::SpriteRendererComponent, SpritePtr> {
 public:
  using TweenerTrack::TweenerTrack;
  void UpdateComponentValue(float evaluatedTime) override;

 protected:
  // Stores the current sprite as the start, though the update reads only the end.
  void ResetDynamicFromValue() override;
};
// Colour and texture offset of the renderer's own material instance.
class MaterialColorTweenerTrack final
    : public PropertyTweenerTrack<host::Renderer, host::Color, &access::MaterialColor, &access::SetMaterialColor> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Blends both offset axes; a change of 1 shifts by one whole texture, which leaves no visible jump
// on a repeating one.
class MaterialOffsetTweenerTrack final
    : public PropertyTweenerTrack<host::Renderer, host::Vector2, &access::MaterialOffset, &access::SetMaterialOffset> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Clears the trail once the curve value is approximately 1; a dynamic start clears it too.
class TrailRendererClearTweenerTrack final : public TweenerTrack<host::TrailRenderer, bool> {
 public:
  using TweenerTrack::TweenerTrack;
  // Clears again at each update for which the value is still approximately 1.
  void UpdateComponentValue(float evaluatedTime) override;

 protected:
  // Has no value to store: clearing the trail is the whole effect here.
  void ResetDynamicFromValue() override;
};
// A larger size shows more of the scene, so a range of 5 to 4 zooms in.
class CameraOrthographicSizeTweenerTrack final
    : public PropertyTweenerTrack<host::Camera, float, &host::Camera::orthographicSize, &access::SetOrthographicSize> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// Blends position and size through LerpRectUnclamped, so overshoot also reaches the width and
// height.
class CameraViewPortRectTweenerTrack final
    : public PropertyTweenerTrack<host::Camera, host::Rect, &host::Camera::rect, &access::SetViewportRect> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// The rate-over-time multiplier of the emission.
class ParticleSystemEmmisionRateOverTimeTweenerTrack final
    : public PropertyTweenerTrack<host::ParticleSystem, float, &access::GetRateOverTime, &access::SetRateOverTime> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};
// The frame rate passes through fractions: 10 to 15 gives 12.5 at a curve value of 0.5.
class AnimatedSpriteFrameRateTweenerTrack final
    : public PropertyTweenerTrack<foundation::AnimatedSpriteBase, float, &foundation::AnimatedSpriteBase::FPS,
                                  &foundation::AnimatedSpriteBase::SetFPS> {
 public:
  using PropertyTweenerTrack::PropertyTweenerTrack;
};

// Does nothing: it only lengthens the timeline by its delay and duration.
class DelayTweenerTrack final : public TweenerTrack<host::Component, bool> {
 public:
  using TweenerTrack::TweenerTrack;
  // The bool start and end values come with the template and are not read here.
  void UpdateComponentValue(float) override {}

 protected:
  void ResetDynamicFromValue() override {}
};

}  // namespace fernwake::ui::tweening
