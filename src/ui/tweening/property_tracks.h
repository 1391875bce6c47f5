#pragma once
// The shared shapes behind the named tracks: each named track is one of these templates over a
// property's read and write functions. Read and Write are anything std::invoke calls with the
// component (and the value): a getter and a setter of the component, or a free function.
//
// - PropertyTweenerTrack: linear, unclamped interpolation from the start to the end value.
// - ToggleTweenerTrack: an on/off state, on exactly when the interpolated 0/1 value is
//   approximately 1, written only when it differs from the current state.
// - FollowTargetTweenerTrack: the end value is the target element's current world placement, read
//   again every frame, so a flight lands on a destination that moves.

#include <functional>
#include <memory>

#include "host/math/color.h"
#include "host/math/rect.h"
#include "host/math/scalar.h"
#include "host/math/vector.h"
#include "host/ui/rect_transform.h"
#include "ui/tweening/extensions.h"
#include "ui/tweening/tweener_track.h"

namespace fernwake::ui::tweening {

namespace detail {

inline float Interpolate(float from, float to, float t) { return host::LerpUnclamped(from, to, t); }
inline host::Vector2 Interpolate(host::Vector2 from, host::Vector2 to, float t) {
  return host::Vector2::LerpUnclamped(from, to, t);
}
inline host::Vector3 Interpolate(host::Vector3 from, host::Vector3 to, float t) {
  return host::Vector3::LerpUnclamped(from, to, t);
}
inline host::Color Interpolate(host::Color from, host::Color to, float t) {
  return host::Color::LerpUnclamped(from, to, t);
}
inline host::Rect Interpolate(host::Rect from, host::Rect to, float t) {
  return extensions::LerpRectUnclamped(from, to, t);
}

// Values that cannot be interpolated (on/off states, sprites) switch when the curve value is
// approximately 1: a rising track switches at its very end, a falling one as soon as it leaves 0.
inline bool IsAtEnd(float evaluatedTime) { return host::Approximately(1.0f, evaluatedTime); }
inline bool ToggleState(bool from, bool to, float evaluatedTime) {
  const float a = from ? 1.0f : 0.0f;
  const float b = to ? 1.0f : 0.0f;
  return IsAtEnd(a + (b - a) * evaluatedTime);
}

}  // namespace detail

template <class TComponent, class TProperty, auto Read, auto Write>
class PropertyTweenerTrack : public TweenerTrack<TComponent, TProperty> {
 public:
  using TweenerTrack<TComponent, TProperty>::TweenerTrack;

  void UpdateComponentValue(float evaluatedTime) override {
    if (TComponent* component = this->LiveComponent()) {
      std::invoke(Write, *component, detail::Interpolate(this->_from, this->_to, evaluatedTime));
    }
  }

 protected:
  void ResetDynamicFromValue() override {
    if (TComponent* component = this->LiveComponent()) this->_from = std::invoke(Read, *component);
  }
};

template <class TComponent, auto Read, auto Write>
class ToggleTweenerTrack : public TweenerTrack<TComponent, bool> {
 public:
  using TweenerTrack<TComponent, bool>::TweenerTrack;

  void UpdateComponentValue(float evaluatedTime) override {
    TComponent* component = this->LiveComponent();
    if (component == nullptr) return;
    const bool on = detail::ToggleState(this->_from, this->_to, evaluatedTime);
    if (std::invoke(Read, *component) != on) std::invoke(Write, *component, on);
  }

 protected:
  void ResetDynamicFromValue() override {
    if (TComponent* component = this->LiveComponent()) this->_from = std::invoke(Read, *component);
  }
};

// `World` reads the world placement (or one axis of it) of an element; `Write` sets it.
template <class TProperty, auto World, auto Write>
class FollowTargetTweenerTrack : public TweenerTrack<host::RectTransform, TProperty, host::Ref<host::RectTransform>> {
 public:
  using TweenerTrack<host::RectTransform, TProperty, host::Ref<host::RectTransform>>::TweenerTrack;

  void UpdateComponentValue(float evaluatedTime) override {
    host::RectTransform* component = this->LiveComponent();
    if (component == nullptr) return;
    host::RectTransform* target = this->_to.get();
    if (target == nullptr) {
      this->ReportMissing("target");
      return;
    }
    std::invoke(Write, *component, detail::Interpolate(this->_from, std::invoke(World, *target), evaluatedTime));
  }

 protected:
  void ResetDynamicFromValue() override {
    if (host::RectTransform* component = this->LiveComponent()) this->_from = std::invoke(World, *component);
  }
};

}  // namespace fernwake::ui::tweening
