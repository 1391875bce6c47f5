#pragma once
// Camera animations: a 2D camera moved over a fixed duration in up to three channels, its position
// (a curve-shaped move between two points, or following a scene object), a decaying velocity (the
// fling after a swipe), and its zoom (the orthographic size). Callers describe one with a
// CameraAnimationBuilder; the camera view builds the CameraAnimation when it starts and reads the
// channel values every frame.
//
// Progress runs on the Animation clock. An animation of no duration (0 or less) is at its end from
// the start: its progress is 1, so it finishes in its first frame instead of dividing by zero.

#include <memory>
#include <optional>

#include "foundation/time/timing.h"
#include "foundation/values/date_time.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/core/transform.h"
#include "host/math/curve.h"
#include "host/math/vector.h"

namespace fernwake::island {

// The camera view's default curve of every channel: ease-in-out from (0, 0) to (1, 1), which is
// 3p² − 2p³ on 0 … 1.
host::AnimationCurve DefaultCameraAnimationCurve();

class BasePositionAnimationModule {
 public:
  virtual ~BasePositionAnimationModule() = default;
  virtual host::Vector2 GetPosition(float progress) = 0;
};

class BaseVelocityAnimationModule {
 public:
  virtual ~BaseVelocityAnimationModule() = default;
  virtual host::Vector2 GetVelocity(float progress) = 0;
};

class BaseZoomAnimationModule {
 public:
  virtual ~BaseZoomAnimationModule() = default;
  virtual float GetZoom(float progress) = 0;
};

// The transform's current world x and y plus the offset, whatever the progress. Once the object is
// gone the camera stays where it last was.
class FollowPositionAnimationModule final : public BasePositionAnimationModule {
 public:
  FollowPositionAnimationModule(host::Transform& transform, host::Vector2 offset);
  host::Vector2 GetPosition(float progress) override;

 private:
  host::Ref<host::Transform> _transform;
  host::Vector2 _offset;
  host::Vector2 _lastPosition;
};

// from + (to − from) × t, with t the curve at the progress clamped to 0 … 1: a curve that
// overshoots never leaves the span, and t = 1 gives exactly the target.
class LerpPositionAnimationModule final : public BasePositionAnimationModule {
 public:
  LerpPositionAnimationModule(host::Vector2 fromPosition, host::Vector2 toPosition, host::AnimationCurve animationCurve);
  host::Vector2 GetPosition(float progress) override;

 private:
  host::Vector2 _fromPosition;
  host::Vector2 _toPosition;
  host::AnimationCurve _animationCurve;
};

class LerpVelocityAnimationModule final : public BaseVelocityAnimationModule {
 public:
  LerpVelocityAnimationModule(host::Vector2 fromVelocity, host::Vector2 toVelocity, host::AnimationCurve animationCurve);
  host::Vector2 GetVelocity(float progress) override;

 private:
  host::Vector2 _fromVelocity;
  host::Vector2 _toVelocity;
  host::AnimationCurve _animationCurve;
};

class LerpZoomAnimationModule final : public BaseZoomAnimationModule {
 public:
  LerpZoomAnimationModule(float fromZoom, float toZoom, host::AnimationCurve animationCurve);
  float GetZoom(float progress) override;

 private:
  float _fromZoom;
  float _toZoom;
  host::AnimationCurve _animationCurve;
};

class CameraAnimation {
 public:
  // Starts now on the Animation clock; every module may be none. The timing must outlive it.
  CameraAnimation(const foundation::Timing& timing, float duration,
                  std::unique_ptr<BasePositionAnimationModule> positionAnimationModule,
                  std::unique_ptr<BaseVelocityAnimationModule> velocityAnimationModule,
                  std::unique_ptr<BaseZoomAnimationModule> zoomAnimationModule);

  // Elapsed Animation seconds over the duration, not clamped (above 1 after the end); 1 for an
  // animation of no duration.
  float Progress() const;
  std::optional<host::Vector2> GetPosition() const;
  // The velocity at the progress times the Animation clock's frame delta time.
  std::optional<host::Vector2> GetVelocity() const;
  std::optional<float> GetZoom() const;
  bool GetIsFinished() const { return Progress() >= 1.0f; }

 private:
  const foundation::Timing& _timing;
  float _duration;
  foundation::TimeSpan _startTime;
  std::unique_ptr<BasePositionAnimationModule> _positionAnimationModule;
  std::unique_ptr<BaseVelocityAnimationModule> _velocityAnimationModule;
  std::unique_ptr<BaseZoomAnimationModule> _zoomAnimationModule;
};

// What an animation should do. Position, follow and velocity exclude one another (setting one
// clears the other two); zoom combines with any of them.
class CameraAnimationBuilder {
 public:
  explicit CameraAnimationBuilder(float duration) : _duration(duration) {}

  // The camera as it is when the animation starts, and the view's default curves.
  struct CameraState {
    host::Vector2 Position;
    float Zoom = 0;
    host::AnimationCurve PositionCurve = DefaultCameraAnimationCurve();
    host::AnimationCurve VelocityCurve = DefaultCameraAnimationCurve();
    host::AnimationCurve ZoomCurve = DefaultCameraAnimationCurve();
  };

  CameraAnimationBuilder& SetPosition(std::optional<host::Vector2> from, std::optional<host::Vector2> to,
                                      std::optional<host::AnimationCurve> curve = std::nullopt);
  // To the centre of the world bounds of the object's 2D collider, or its world position without
  // one, yOffset higher; from the camera's position.
  CameraAnimationBuilder& SetPosition(const host::GameObject& target, float yOffset,
                                      std::optional<host::AnimationCurve> curve = std::nullopt);
  CameraAnimationBuilder& SetFollowTarget(host::Transform* target, std::optional<host::Vector2> offset = std::nullopt);
  CameraAnimationBuilder& SetVelocity(host::Vector2 velocity, std::optional<host::AnimationCurve> curve = std::nullopt);
  CameraAnimationBuilder& SetZoom(std::optional<float> from, std::optional<float> to,
                                  std::optional<host::AnimationCurve> curve = std::nullopt);

  // The animation, starting now: a follow module when a follow target is set, else a move when a
  // target position is set (from the camera's position when no start is given); a velocity decaying
  // to zero when one is set; a zoom when a target zoom is set (from the camera's zoom when no start
  // is given). A channel without its own curve takes the state's.
  std::unique_ptr<CameraAnimation> Build(const foundation::Timing& timing, const CameraState& camera) const;

  float Duration() const { return _duration; }
  void SetDuration(float duration) { _duration = duration; }
  const std::optional<host::Vector2>& FromPosition() const { return _fromPosition; }
  const std::optional<host::Vector2>& ToPosition() const { return _toPosition; }
  const std::optional<host::AnimationCurve>& PositionAnimationCurve() const { return _positionAnimationCurve; }
  host::Transform* FollowTarget() const { return _followTarget.get(); }
  host::Vector2 FollowOffset() const { return _followOffset; }
  const std::optional<host::Vector2>& Velocity() const { return _velocity; }
  const std::optional<host::AnimationCurve>& VelocityAnimationCurve() const { return _velocityAnimationCurve; }
  const std::optional<float>& FromZoom() const { return _fromZoom; }
  const std::optional<float>& ToZoom() const { return _toZoom; }
  const std::optional<host::AnimationCurve>& ZoomAnimationCurve() const { return _zoomAnimationCurve; }

 private:
  void ClearPosition();
  void ClearFollow();
  void ClearVelocity();

  float _duration;
  std::optional<host::Vector2> _fromPosition;
  std::optional<host::Vector2> _toPosition;
  std::optional<host::AnimationCurve> _positionAnimationCurve;
  host::Ref<host::Transform> _followTarget;
  host::Vector2 _followOffset;
  std::optional<host::Vector2> _velocity;
  std::optional<host::AnimationCurve> _velocityAnimationCurve;
  std::optional<float> _fromZoom;
  std::optional<float> _toZoom;
  std::optional<host::AnimationCurve> _zoomAnimationCurve;
};

}  // namespace fernwake::island
