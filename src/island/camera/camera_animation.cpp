/*
 * Turns elapsed time into camera values and assembles the animations that do so. CameraAnimation
 * measures its progress from the moment it is constructed and hands it to one module per channel;
 * a channel without a module answers nullopt. The lerp modules shape the progress with a curve,
 * while the follow module ignores it and reads a live transform. CameraAnimationBuilder collects
 * the settings, and Build fills the gaps from the camera's current state, so it belongs right at
 * the start of the animation.
 */
#include "island/camera/camera_animation.h"

#include <algorithm>
#include <cmath>

#include "host/input/colliders2d.h"

namespace fernwake::island {

namespace {

float CurveValue(const host::AnimationCurve& curve, float progress) {
  return std::clamp(curve.Evaluate(progress), 0.0f, 1.0f);
}

host::Vector2 Lerp(host::Vector2 from, host::Vector2 to, float t) {
  // std::lerp is exact at both ends.
  return {std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t)};
}

}  // namespace

host::AnimationCurve DefaultCameraAnimationCurve() { return host::AnimationCurve::EaseInOut(0, 0, 1, 1); }

FollowPositionAnimationModule::FollowPositionAnimationModule(host::Transform& transform, host::Vector2 offset)
    : _transform(transform), _offset(offset) {
  // Seeds the fallback while the transform is known to exist, so an object destroyed before the
  // first frame still leaves a position to return.
  _lastPosition = GetPosition(0);
}

host::Vector2 FollowPositionAnimationModule::GetPosition(float /*progress*/) {
  // The reference is looked up on each call because the object can be destroyed during the
  // animation; the last computed position, offset included, is then returned.
  if (host::Transform* transform = _transform.get()) {
    const host::Vector3 position = transform->position();
    _lastPosition = host::Vector2{position.x, position.y} + _offset;
  }
  return _lastPosition;
}

LerpPositionAnimationModule::LerpPositionAnimationModule(host::Vector2 fromPosition, host::Vector2 toPosition,
                                                         host::AnimationCurve animationCurve)
    : _fromPosition(fromPosition), _toPosition(toPosition), _animationCurve(std::move(animationCurve)) {}

// With the default curve, progress 0.25 gives 3 × 0.0625 − 2 × 0.015625 = 0.15625, so a move from
// (0, 0) to (10, 4) stands at (1.5625, 0.625).
host::Vector2 LerpPositionAnimationModule::GetPosition(float progress) {
  return Lerp(_fromPosition, _toPosition, CurveValue(_animationCurve, progress));
}

LerpVelocityAnimationModule::LerpVelocityAnimationModule(host::Vector2 fromVelocity, host::Vector2 toVelocity,
                                                         host::AnimationCurve animationCurve)
    : _fromVelocity(fromVelocity), _toVelocity(toVelocity), _animationCurve(std::move(animationCurve)) {}

// Gives a rate per second; CameraAnimation::GetVelocity scales it to the frame.
host::Vector2 LerpVelocityAnimationModule::GetVelocity(float progress) {
  return Lerp(_fromVelocity, _toVelocity, CurveValue(_animationCurve, progress));
}

LerpZoomAnimationModule::LerpZoomAnimationModule(float fromZoom, float toZoom, host::AnimationCurve animationCurve)
    : _fromZoom(fromZoom), _toZoom(toZoom), _animationCurve(std::move(animationCurve)) {}

float LerpZoomAnimationModule::GetZoom(float progress) {
  return std::lerp(_fromZoom, _toZoom, CurveValue(_animationCurve, progress));
}

CameraAnimation::CameraAnimation(const foundation::Timing& timing, float duration,
                                 std::unique_ptr<BasePositionAnimationModule> positionAnimationModule,
                                 std::unique_ptr<BaseVelocityAnimationModule> velocityAnimationModule,
                                 std::unique_ptr<BaseZoomAnimationModule> zoomAnimationModule)
    : _timing(timing),
      _duration(duration),
      _startTime(timing.AnimationTimeSpan()),
      _positionAnimationModule(std::move(positionAnimationModule)),
      _velocityAnimationModule(std::move(velocityAnimationModule)),
      _zoomAnimationModule(std::move(zoomAnimationModule)) {}

// Stays unclamped, so the modules may receive values above 1 in a late frame; the lerp modules
// clamp the curve's result, not the progress.
float CameraAnimation::Progress() const {
  // Also a NaN duration: nothing to wait for.
  if (!(_duration > 0)) return 1.0f;
  // The subtraction and division run in double and are narrowed at the end, which keeps short
  // steps exact when the clock reading is large. Started at 100 s with a duration of 0.5, a
  // reading of 100.2 s gives 0.4.
  const double elapsed = _timing.AnimationTimeSpan().TotalSeconds() - _startTime.TotalSeconds();
  return static_cast<float>(elapsed / _duration);
}

// Nullopt tells the caller that this animation doesn't drive the position, which differs from a
// position of (0, 0). The call is const, yet a follow module updates its remembered position
// through it.
std::optional<host::Vector2> CameraAnimation::GetPosition() const {
  if (!_positionAnimationModule) return std::nullopt;
  return _positionAnimationModule->GetPosition(Progress());
}

std::optional<host::Vector2> CameraAnimation::GetVelocity() const {
  if (!_velocityAnimationModule) return std::nullopt;
  // The result is a step for this frame, not a speed: 4 units per second with a delta of 0.02 s
  // gives 0.08. Asking twice in one frame returns the step twice, so it should be applied once.
  return _velocityAnimationModule->GetVelocity(Progress()) *
         _timing.GetDeltaTime(foundation::DeltaTimeType::Animation);
}

std::optional<float> CameraAnimation::GetZoom() const {
  if (!_zoomAnimationModule) return std::nullopt;
  return _zoomAnimationModule->GetZoom(Progress());
}

// The three Clear helpers keep the position, follow and velocity settings exclusive; none of them
// touches the zoom.
void CameraAnimationBuilder::ClearPosition() {
  _positionAnimationCurve.reset();
  _fromPosition.reset();
  _toPosition.reset();
}

void CameraAnimationBuilder::ClearFollow() {
  _followTarget = nullptr;
  _followOffset = {};
}

void CameraAnimationBuilder::ClearVelocity() {
  _velocity.reset();
  _velocityAnimationCurve.reset();
}

// Replaces the start, target and curve together, so an omitted argument drops the earlier value.
// Without a target Build makes no position module, even if a start is given.
CameraAnimationBuilder& CameraAnimationBuilder::SetPosition(std::optional<host::Vector2> from,
                                                            std::optional<host::Vector2> to,
                                                            std::optional<host::AnimationCurve> curve) {
  ClearFollow();
  ClearVelocity();
  _fromPosition = from;
  _toPosition = to;
  _positionAnimationCurve = std::move(curve);
  return *this;
}

CameraAnimationBuilder& CameraAnimationBuilder::SetPosition(const host::GameObject& target, float yOffset,
                                                            std::optional<host::AnimationCurve> curve) {
  // The target is sampled once, here: if it moves later, the animation still heads for the old
  // point. SetFollowTarget is the way to track a moving object.
  const host::Collider2D* collider = target.Get<host::Collider2D>();
  const host::Vector3 position = collider != nullptr ? collider->bounds().center : target.transform().position();
  return SetPosition(std::nullopt, host::Vector2{position.x, position.y + yOffset}, std::move(curve));
}

// A null target still clears the position and velocity settings, which leaves the builder with
// zoom at most.
CameraAnimationBuilder& CameraAnimationBuilder::SetFollowTarget(host::Transform* target,
                                                                std::optional<host::Vector2> offset) {
  ClearPosition();
  ClearVelocity();
  _followTarget = target;
  _followOffset = offset.value_or(host::Vector2{});
  return *this;
}

CameraAnimationBuilder& CameraAnimationBuilder::SetVelocity(host::Vector2 velocity,
                                                            std::optional<host::AnimationCurve> curve) {
  ClearPosition();
  ClearFollow();
  _velocity = velocity;
  _velocityAnimationCurve = std::move(curve);
  return *this;
}

// Clears no other channel, since zoom may run alongside a move, a follow or a velocity.
CameraAnimationBuilder& CameraAnimationBuilder::SetZoom(std::optional<float> from, std::optional<float> to,
                                                        std::optional<host::AnimationCurve> curve) {
  _fromZoom = from;
  _toZoom = to;
  _zoomAnimationCurve = std::move(curve);
  return *this;
}

// Leaves the builder unchanged, so it can build again; each result starts its own clock and takes
// its missing values from the state passed in.
std::unique_ptr<CameraAnimation> CameraAnimationBuilder::Build(const foundation::Timing& timing,
                                                               const CameraState& camera) const {
  std::unique_ptr<BasePositionAnimationModule> position;
  // If the followed object is gone by now, the animation gets no position module: SetFollowTarget
  // cleared the target position, so the branch below has nothing to fall back on.
  if (host::Transform* follow = _followTarget.get()) {
    position = std::make_unique<FollowPositionAnimationModule>(*follow, _followOffset);
  } else if (_toPosition) {
    position = std::make_unique<LerpPositionAnimationModule>(_fromPosition.value_or(camera.Position), *_toPosition,
                                                             _positionAnimationCurve.value_or(camera.PositionCurve));
  }
  std::unique_ptr<BaseVelocityAnimationModule> velocity;
  if (_velocity) {
    // The zero end velocity makes the fling die out: 8 units per second has dropped to 4 at half
    // progress on the default curve.
    velocity = std::make_unique<LerpVelocityAnimationModule>(*_velocity, host::Vector2{},
                                                             _velocityAnimationCurve.value_or(camera.VelocityCurve));
  }
  std::unique_ptr<BaseZoomAnimationModule> zoom;
  if (_toZoom) {
    // A start zoom given without a target has no effect; a target without a start begins at the
    // camera's present zoom and so avoids a jump.
    zoom = std::make_unique<LerpZoomAnimationModule>(_fromZoom.value_or(camera.Zoom), *_toZoom,
                                                     _zoomAnimationCurve.value_or(camera.ZoomCurve));
  }
  return std::make_unique<CameraAnimation>(timing, _duration, std::move(position), std::move(velocity),
                                           std::move(zoom));
}

}  // namespace fernwake::island
