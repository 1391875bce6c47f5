#pragma once
// The island camera's views. CameraOperatorView plays queued camera animations (one active, the
// rest waiting in order), flings after a swipe and is switched off by input-disable requests; while
// it animates it holds the unlimited frame rate. IslandCameraOperatorView drives the island's
// orthographic camera: one- and two-finger pinches pan and zoom it, past the zoom limits with a
// damped overshoot that springs back once the fingers lift, optionally smoothed; the view never
// leaves the bounds rectangle (zooming in when it would be larger than it); it opens with a move
// onto the park entrance and follows the requests of the island's camera operator.
//
// Zoom is the camera's orthographic size: smaller is closer. It lies between MaxZoom (closest,
// from the screen's diagonal) and MinZoom (farthest).

#include <deque>
#include <memory>
#include <optional>

#include "app/scenes/input_disable_port.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/time/timing.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/input/pointer_data.h"
#include "host/math/bounds.h"
#include "host/math/vector.h"
#include "host/render/camera.h"
#include "island/camera/camera_animation.h"
#include "island/camera/island_camera_operator.h"
#include "island/expansions/expansion_manager.h"
#include "island/input/input_disable_request_handler.h"
#include "island/input/input_handler.h"
#include "island/input/island_input.h"
#include "island/input/pinch_event_data.h"

namespace fernwake::views {

class IsometricGridView;

class CameraOperatorView : public host::Behaviour, public island::IInputHandler, public island::CameraOperatorView {
 public:
  // Screen pixels per second.
  static constexpr float VelocityStartMagnitudeThreshold = 30.0f;
  // The fling's speed falls by this factor every 60th of a second until it reaches the end speed.
  static constexpr float VelocityReductionFactor = 0.95f;
  static constexpr float VelocityEndMagnitudeThreshold = 5.0f;

  // Registers the view as an input consumer with the handler (which may be none).
  void InitializeCameraOperator(const foundation::Timing& timing, island::InputDisableRequestHandler* handler,
                                app::InputHandlerFlags flags);

  // ---- as an input consumer ----
  app::InputHandlerFlags Flags() const override { return _flags; }
  void EnableInput() override { _isInputDisabled = false; }
  void DisableInput() override;
  bool IsInputDisabled() const { return _isInputDisabled; }

  // ---- animations ----
  void ScrollTo(host::GameObject& target, float yOffset, float duration) override;
  // A duration of 0 or less moves at once and drops the active animation; the queue stays.
  void ScrollTo(std::optional<host::Vector2> from, host::Vector2 to, float duration) override;
  void ZoomTo(std::optional<float> from, float to, float duration) override;
  void ScrollAndZoom(host::GameObject& target, float toZoom, float offset, float duration) override;
  // Starts the animation now, or queues it behind the active one.
  void StartAnimation(const island::CameraAnimationBuilder& builder);
  void StopAllAnimations();
  // The fling: the velocity (screen pixels per second) decays to zero over the time that a fall of
  // VelocityReductionFactor per 60th of a second takes to reach VelocityEndMagnitudeThreshold. A
  // speed at or below that threshold (or not finite) has no such time: refused, false.
  bool SetVelocityAnimation(host::Vector2 velocity);
  // Applies the active animation's step; false without one. Called once a frame by the view.
  bool ApplyCameraAnimation();
  bool IsAnimating() const { return _activeCameraAnimation != nullptr; }
  size_t QueuedAnimations() const { return _cameraAnimationQueue.size(); }

  // ---- the camera, as the derived view operates it ----
  virtual float Zoom() const = 0;
  virtual void SetZoom(float zoom) = 0;
  virtual host::Vector2 CameraPosition() const = 0;
  virtual void SetCameraPosition(host::Vector2 position) = 0;
  // Screen pixels to world units, opposite to the finger.
  virtual host::Vector2 ScaleVelocity(host::Vector2 velocity) const = 0;

 protected:
  virtual void OnInputDisabled() {}
  void OnDestroy() override;
  const foundation::Timing* TimingGroups() const { return _timing; }

 private:
  void BuildActive(const island::CameraAnimationBuilder& builder);
  // The active animation ended: the next queued one starts, or the frame rate is let go.
  void StopAnimation();

  const foundation::Timing* _timing = nullptr;
  host::Ref<island::InputDisableRequestHandler> _inputDisableRequestHandler;
  app::InputHandlerFlags _flags = app::InputHandlerFlags::None;
  std::unique_ptr<island::CameraAnimation> _activeCameraAnimation;
  std::deque<island::CameraAnimationBuilder> _cameraAnimationQueue;
  bool _isInputDisabled = false;
};

class IslandCameraOperatorView final : public CameraOperatorView {
 public:
  static constexpr float MinZoom = 1000.0f;
  static constexpr float InitialCameraPositionAnimationTime = 1.5f;
  static constexpr float DefaultZoomSize = 650.0f;
  // The bounds of MaxZoom.
  static constexpr float HighDPIScreenMaxZoom = 110.0f;
  static constexpr float LowDPIScreenMinZoom = 160.0f;
  // Seconds of the spring back into the zoom limits.
  static constexpr float ZoomElasticity = 0.6f;
  // The shape of the overshoot's damping.
  static constexpr float ZoomStiffness = 1.5f;
  // The diagonal, in inches, at which MaxZoom would be DefaultZoomSize.
  static constexpr float ReferenceDiagonal = 15.297966f;

  // ---- set with the scene ----
  void SetCameraToOperate(host::Camera* camera) { _cameraToOperate = camera; }
  void SetSmoothing(bool enabled, float zoomSmoothTime = 0.1f, float pinchSmoothTime = 0.1f) {
    _smoothingEnabled = enabled;
    _zoomSmoothTime = zoomSmoothTime;
    _pinchSmoothTime = pinchSmoothTime;
  }

  // Binds the view to the island; the island camera (set with the scene) must be there. Any of the
  // collaborators but the timing may be none. The UI camera is stacked over the island camera.
  void Initialize(const foundation::Timing& timing, island::InputDisableRequestHandler* inputDisableRequestHandler,
                  island::IslandCameraOperator* islandCameraOperator, island::IslandInput* islandInput,
                  const host::Bounds& islandBounds, IsometricGridView* isometricGridView,
                  island::ExpansionManager* expansionManager, host::Camera* uiCamera);

  // clamp(diagonal in inches / ReferenceDiagonal × DefaultZoomSize, 110, 160); a DPI of 0 or less
  // counts as 96.
  static float MaxZoomForScreen(int width, int height, float dpi);

  float Zoom() const override;
  void SetZoom(float zoom) override;
  host::Vector2 CameraPosition() const override;
  void SetCameraPosition(host::Vector2 position) override;
  host::Vector2 ScaleVelocity(host::Vector2 velocity) const override;

  float MaxZoom() const { return _maxZoom; }
  void SetMaxZoom(float maxZoom) { _maxZoom = maxZoom; }
  host::Camera* CameraToOperate() const { return _cameraToOperate.get(); }
  // The grid point under the camera; (0, 0) without a grid view.
  foundation::GridPoint CameraGridPoint() const;
  std::optional<foundation::GridPoint> TryGetCameraGridPoint() const override { return CameraGridPoint(); }
  // The bounds rectangle's world centre and half-size (z unused).
  host::Vector3 BoundsCenter() const { return _boundsCenter; }
  host::Vector3 BoundsExtents() const { return _boundsExtents; }
  bool IsPinching() const { return _pinching; }

  // The island input's events (public for the input chain's tests).
  void OnPointerDown(host::PointerData& data);
  void OnBeginPinch(island::PinchEventData& data);
  void OnPinch(island::PinchEventData& data);
  void OnEndPinch(island::PinchEventData& data);

 protected:
  void OnLateFrame() override;
  void OnDestroy() override;

 private:
  // The position kept inside the bounds rectangle; may first zoom the camera in so that its view
  // fits the rectangle.
  host::Vector3 GetRestrictedPosition(host::Vector3 position);
  void RestrictCameraToBounds();
  void SoftZoomRestriction(float dt);
  void StartInitialCameraAnimation();
  void OnScrollTo(foundation::GridPoint target, float duration);
  void OnScrollToClosestExpansion();
  void Unsubscribe();

  host::Ref<host::Camera> _cameraToOperate;
  bool _smoothingEnabled = false;
  float _zoomSmoothTime = 0.1f;
  float _pinchSmoothTime = 0.1f;

  island::IslandCameraOperator* _islandCameraOperator = nullptr;
  std::weak_ptr<const void> _operatorLifetime;
  host::Ref<island::IslandInput> _islandInput;
  host::Ref<IsometricGridView> _isometricGridView;
  island::ExpansionManager* _expansionManager = nullptr;
  std::weak_ptr<const void> _expansionManagerLifetime;

  host::Vector3 _boundsCenter;
  host::Vector3 _boundsExtents;
  float _maxZoom = LowDPIScreenMinZoom;
  float _cameraZ = 0;
  bool _pinching = false;
  float _pinchingOrthoSize = 0;
  float _zoomTarget = 0;
  float _zoomVelocity = 0;
  host::Vector3 _pinchTarget;
  host::Vector3 _pinchVelocity;

  host::EventSubscription<foundation::GridPoint, float> _scrollToSubscription;
  host::EventSubscription<> _scrollToClosestExpansionSubscription;
  host::EventSubscription<host::PointerData&> _pointerDownSubscription;
  host::EventSubscription<island::PinchEventData&> _beginPinchSubscription;
  host::EventSubscription<island::PinchEventData&> _pinchSubscription;
  host::EventSubscription<island::PinchEventData&> _endPinchSubscription;
};

}  // namespace fernwake::views
