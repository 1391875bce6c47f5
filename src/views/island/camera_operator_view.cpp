/*
 * Turns scroll, zoom, fling and pinch requests into movements of one orthographic camera. Scripted
 * moves become animation builders: one is active, the others wait in a queue, and each is built
 * only when its turn comes. Once a frame OnLateFrame eases the camera towards the pinch targets,
 * springs the zoom back inside its limits and applies the active animation last, so an animation
 * wins over smoothing. Position and size changes end in RestrictCameraToBounds, which can also
 * shrink the zoom. Initialize must run before animations can play, because they need its timing,
 * and OnDestroy undoes the registrations and subscriptions.
 */
#include "views/island/camera_operator_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/services/fps_limiter.h"
#include "foundation/build/game_constants.h"
#include "host/core/fast_cast.h"
#include "host/core/log.h"
#include "host/core/transform.h"
#include "host/loop/host.h"
#include "host/loop/screen.h"
#include "host/math/scalar.h"
#include "host/math/smooth_damp.h"
#include "island/ports/building_models.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

namespace {

using app::FPSLimiter;
using app::FPSLimitRequestSource;
using host::Vector2;
using host::Vector3;

float Magnitude(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// ---- CameraOperatorView ----

void CameraOperatorView::InitializeCameraOperator(const foundation::Timing& timing,
                                                  island::InputDisableRequestHandler* handler,
                                                  app::InputHandlerFlags flags) {
  // The timing is kept as a bare pointer, so it has to outlive the view. Until it is set,
  // BuildActive drops animations and OnLateFrame does nothing.
  _timing = &timing;
  _inputDisableRequestHandler = handler;
  _flags = flags;
  if (handler != nullptr) handler->RegisterInputHandler(this);
}

void CameraOperatorView::DisableInput() {
  // The flag gates only the pointer and pinch handlers. Animations keep playing, so a scripted
  // camera move still runs while the player's input is off. It is set before the hook, so an
  // override already sees the input as disabled.
  _isInputDisabled = true;
  OnInputDisabled();
}

void CameraOperatorView::ScrollTo(host::GameObject& target, float yOffset, float duration) {
  island::CameraAnimationBuilder builder(duration);
  builder.SetPosition(target, yOffset);
  StartAnimation(builder);
}

void CameraOperatorView::ScrollTo(std::optional<Vector2> from, Vector2 to, float duration) {
  if (duration > 0) {
    island::CameraAnimationBuilder builder(duration);
    builder.SetPosition(from, to);
    StartAnimation(builder);
    return;
  }
  SetCameraPosition(to);
  _activeCameraAnimation.reset();
}

void CameraOperatorView::ZoomTo(std::optional<float> from, float to, float duration) {
  if (duration > 0) {
    island::CameraAnimationBuilder builder(duration);
    builder.SetZoom(from, to);
    StartAnimation(builder);
    return;
  }
  SetZoom(to);
  _activeCameraAnimation.reset();
}

void CameraOperatorView::ScrollAndZoom(host::GameObject& target, float toZoom, float offset, float duration) {
  island::CameraAnimationBuilder builder(duration);
  // The starting zoom is read at the time of the call, even when the animation then has to wait in
  // the queue.
  builder.SetZoom(Zoom(), toZoom).SetPosition(target, offset);
  StartAnimation(builder);
}

void CameraOperatorView::StartAnimation(const island::CameraAnimationBuilder& builder) {
  if (_activeCameraAnimation) {
    // A waiting builder takes no frame rate request of its own: the one pushed for the first
    // animation is held until the queue has run dry.
    _cameraAnimationQueue.push_back(builder);
    return;
  }
  BuildActive(builder);
  FPSLimiter::PushUnlimitedFPSRequest(FPSLimitRequestSource::CameraOperator);
}

void CameraOperatorView::BuildActive(const island::CameraAnimationBuilder& builder) {
  if (_timing == nullptr) {
    host::EngineLog::Error("[CameraOperatorView] An animation was started before the view was initialised; it is dropped.");
    return;
  }
  // The camera's state is read here and not when the animation was requested, so a queued
  // animation is built from wherever the one before it left the camera.
  island::CameraAnimationBuilder::CameraState state;
  state.Position = CameraPosition();
  state.Zoom = Zoom();
  _activeCameraAnimation = builder.Build(*_timing, state);
}

void CameraOperatorView::StopAnimation() {
  if (_cameraAnimationQueue.empty()) {
    _activeCameraAnimation.reset();
    FPSLimiter::PopUnlimitedFPSRequest(FPSLimitRequestSource::CameraOperator);
    return;
  }
  // The builder is moved out before the pop, which destroys the queue's element. The frame rate
  // request is left alone on this path because the next animation goes on using it.
  island::CameraAnimationBuilder next = std::move(_cameraAnimationQueue.front());
  _cameraAnimationQueue.pop_front();
  BuildActive(next);
}

void CameraOperatorView::StopAllAnimations() {
  // The queue has to be emptied along with the active animation; StopAnimation would instead start
  // the next one.
  _cameraAnimationQueue.clear();
  _activeCameraAnimation.reset();
  FPSLimiter::PopUnlimitedFPSRequest(FPSLimitRequestSource::CameraOperator);
}

bool CameraOperatorView::SetVelocityAnimation(Vector2 velocity) {
  const float speed = Magnitude(velocity);
  // At or below the end speed the decay time is 0 or negative, and 0 would divide by zero.
  if (!std::isfinite(speed) || speed <= VelocityEndMagnitudeThreshold) {
    host::EngineLog::Warning("[CameraOperatorView] A fling of speed " + std::to_string(speed) +
                             " is refused: it must be faster than " + std::to_string(VelocityEndMagnitudeThreshold) +
                             " pixels per second.");
    return false;
  }
  // Solves speed × 0.95^n = 5 for n steps of a 60th of a second. A fling of 500 pixels per second
  // gives ln(0.01) / ln(0.95) ≈ 89.8 steps, or about 1.5 seconds; one of 30 gives about 34.9
  // steps, or 0.58 seconds.
  const float duration =
      std::log(VelocityEndMagnitudeThreshold / speed) / std::log(VelocityReductionFactor) / 60.0f;
  island::CameraAnimationBuilder builder(duration);
  builder.SetVelocity(velocity);
  StartAnimation(builder);
  return true;
}

bool CameraOperatorView::ApplyCameraAnimation() {
  if (!_activeCameraAnimation) return false;
  if (const std::optional<Vector2> position = _activeCameraAnimation->GetPosition()) SetCameraPosition(*position);
  // Unlike the position above, which is absolute, this is a step in screen pixels. It is scaled to
  // world units and added to where the camera stands now, so the bounds can stop a fling at the
  // edge.
  if (const std::optional<Vector2> step = _activeCameraAnimation->GetVelocity())
    SetCameraPosition(CameraPosition() + ScaleVelocity(*step));
  if (const std::optional<float> zoom = _activeCameraAnimation->GetZoom()) SetZoom(*zoom);
  // Progress is checked after the step is applied, so the end values reach the camera before the
  // animation is dropped. The result is still true on that last frame, which lets OnLateFrame take
  // over the final position.
  if (_activeCameraAnimation && _activeCameraAnimation->Progress() >= 1.0f) StopAnimation();
  return true;
}

void CameraOperatorView::OnDestroy() {
  // A view destroyed in the middle of an animation never reaches StopAnimation, so the frame rate
  // request is let go here.
  FPSLimiter::PopUnlimitedFPSRequest(FPSLimitRequestSource::CameraOperator);
  if (island::InputDisableRequestHandler* handler = _inputDisableRequestHandler.get())
    handler->UnregisterInputHandler(this);
  _inputDisableRequestHandler = nullptr;
}

// ---- IslandCameraOperatorView ----

float IslandCameraOperatorView::MaxZoomForScreen(int width, int height, float dpi) {
  // Written as a negated comparison so that a NaN density also falls back to the reference;
  // dividing by it would otherwise pass NaN through the clamp.
  if (!(dpi > 0) || !std::isfinite(dpi)) dpi = static_cast<float>(foundation::VRNGameConstants::ReferenceDPI);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float diagonal = std::sqrt(w * w + h * h) / dpi;
  // A 960 × 640 screen at 326 DPI has a diagonal of 3.54 inches, which gives about 150. Only
  // diagonals between roughly 2.6 and 3.8 inches land between the limits; larger screens get 160
  // and smaller ones 110.
  return std::clamp(diagonal / ReferenceDiagonal * DefaultZoomSize, HighDPIScreenMaxZoom, LowDPIScreenMinZoom);
}

void IslandCameraOperatorView::Initialize(const foundation::Timing& timing,
                                          island::InputDisableRequestHandler* inputDisableRequestHandler,
                                          island::IslandCameraOperator* islandCameraOperator,
                                          island::IslandInput* islandInput, const host::Bounds& islandBounds,
                                          IsometricGridView* isometricGridView,
                                          island::ExpansionManager* expansionManager, host::Camera* uiCamera) {
  InitializeCameraOperator(timing, inputDisableRequestHandler, app::InputHandlerFlags::IslandCamera);
  _islandCameraOperator = islandCameraOperator;
  _operatorLifetime = islandCameraOperator != nullptr ? islandCameraOperator->Lifetime() : std::weak_ptr<const void>{};
  _islandInput = islandInput;
  _isometricGridView = isometricGridView;
  _expansionManager = expansionManager;
  _expansionManagerLifetime = expansionManager != nullptr ? expansionManager->Lifetime() : std::weak_ptr<const void>{};
  _pinching = false;
  host::Camera* camera = _cameraToOperate.get();
  if (camera == nullptr) {
    host::EngineLog::Error("[IslandCameraOperatorView] No camera to operate; the island camera stays still.");
    return;
  }
  // SetCameraPosition works in two dimensions and puts this depth back each time, so it must be
  // read before the first animation moves the camera.
  _cameraZ = camera->gameObject().transform().position().z;

  _maxZoom = MaxZoomForScreen(host::Screen::width(), host::Screen::height(),
                              static_cast<float>(foundation::VRNGameConstants::CurrentDPI()));

  _boundsCenter = {islandBounds.center.x, islandBounds.center.y, 0};
  _boundsExtents = {islandBounds.extents.x, islandBounds.extents.y, 0};

  // The smoothing targets start at the camera's present state; left at zero they would drag the
  // camera away on the first smoothed frame. The opening animation below also relies on the zoom
  // limit and bounds set above.
  _zoomTarget = camera->orthographicSize;
  _pinchTarget = camera->gameObject().transform().localPosition();
  StartInitialCameraAnimation();

  // Clearing first keeps a repeated call from stacking the UI camera twice.
  camera->cameraStack.clear();
  if (uiCamera != nullptr) camera->cameraStack.emplace_back(uiCamera);

  if (islandCameraOperator != nullptr) {
    _scrollToSubscription = host::EventSubscription<foundation::GridPoint, float>::WhileAlive(
        _operatorLifetime, islandCameraOperator->ScrollToEvent, {this, &IslandCameraOperatorView::OnScrollTo});
    _scrollToClosestExpansionSubscription = host::EventSubscription<>::WhileAlive(
        _operatorLifetime, islandCameraOperator->ScrollToClosestExpansionEvent,
        {this, &IslandCameraOperatorView::OnScrollToClosestExpansion});
    islandCameraOperator->RegisterCameraView(this);
  }
  if (islandInput != nullptr) {
    using PinchSub = host::EventSubscription<island::PinchEventData&>;
    _beginPinchSubscription =
        PinchSub::WhileAlive(*islandInput, islandInput->BeginPinchEvent, {this, &IslandCameraOperatorView::OnBeginPinch});
    _pinchSubscription =
        PinchSub::WhileAlive(*islandInput, islandInput->PinchEvent, {this, &IslandCameraOperatorView::OnPinch});
    _endPinchSubscription =
        PinchSub::WhileAlive(*islandInput, islandInput->EndPinchEvent, {this, &IslandCameraOperatorView::OnEndPinch});
    _pointerDownSubscription = host::EventSubscription<host::PointerData&>::WhileAlive(
        *islandInput, islandInput->PointerDownEvent, {this, &IslandCameraOperatorView::OnPointerDown});
  }
}

// Without a grid or an entrance, both ends are the centre of the bounds and only the zoom changes.
// With one, the camera drifts 30 units right and 45 up from the entrance while closing in: for a
// MaxZoom of 160 the size goes from 400 to 304.
void IslandCameraOperatorView::StartInitialCameraAnimation() {
  Vector2 from{_boundsCenter.x, _boundsCenter.y};
  Vector2 to = from;
  IsometricGridView* gridView = _isometricGridView.get();
  if (gridView != nullptr && gridView->IsometricGrid() != nullptr) {
    const island::IGridObject* entrance = gridView->IsometricGrid()->FindGridObject(
        [](const island::IGridObject& o) { return host::FastCast<const island::IZooEntranceBuilding>(&o) != nullptr; });
    if (entrance != nullptr) {
      from = static_cast<Vector2>(gridView->GridPointToWorldPosition(entrance->Area().Center()));
      to = from + Vector2{30, 45};
    }
  }
  island::CameraAnimationBuilder builder(InitialCameraPositionAnimationTime);
  builder.SetPosition(from, to).SetZoom(_maxZoom * 2.5f, _maxZoom * 1.9f);
  StartAnimation(builder);
}

float IslandCameraOperatorView::Zoom() const {
  const host::Camera* camera = _cameraToOperate.get();
  return camera != nullptr ? camera->orthographicSize : 0.0f;
}

void IslandCameraOperatorView::SetZoom(float zoom) {
  host::Camera* camera = _cameraToOperate.get();
  if (camera == nullptr) return;
  camera->orthographicSize = zoom;
  // A larger size can push the view's edges over the bounds, so the position is corrected at once.
  // The size itself may be cut as well, so Zoom() can afterwards be smaller than the value passed
  // in.
  RestrictCameraToBounds();
}

Vector2 IslandCameraOperatorView::CameraPosition() const {
  const host::Camera* camera = _cameraToOperate.get();
  return camera != nullptr ? static_cast<Vector2>(camera->gameObject().transform().position()) : Vector2{};
}

void IslandCameraOperatorView::SetCameraPosition(Vector2 position) {
  host::Camera* camera = _cameraToOperate.get();
  if (camera == nullptr) return;
  camera->gameObject().transform().SetPosition({position.x, position.y, _cameraZ});
  RestrictCameraToBounds();
}

Vector2 IslandCameraOperatorView::ScaleVelocity(Vector2 velocity) const {
  const host::Camera* camera = _cameraToOperate.get();
  if (camera == nullptr) return {};
  const host::Rect pixels = camera->pixelRect();
  // A viewport without pixels moves nothing (rather than dividing by zero).
  if (!(pixels.width > 0) || !(pixels.height > 0)) return {};
  const float size = camera->orthographicSize;
  // The orthographic size is half the view's height in world units, hence the factor 2. At size
  // 300 and aspect 2 the view is 1200 wide, so 100 pixels to the right on a 1000 pixel viewport
  // move the camera 120 units left.
  return {-velocity.x / pixels.width * 2.0f * size * camera->aspect(), -velocity.y / pixels.height * 2.0f * size};
}

foundation::GridPoint IslandCameraOperatorView::CameraGridPoint() const {
  const IsometricGridView* gridView = _isometricGridView.get();
  const host::Camera* camera = _cameraToOperate.get();
  if (gridView == nullptr || camera == nullptr) return {};
  return gridView->WorldPositionToGridPoint(camera->gameObject().transform().position());
}

// First shrinks the view to fit the bounds, then shifts it inside. With extents 600 × 200, aspect
// 2 and size 400, the width check cuts the size to 300 and the height check to 200; the view is
// then 800 wide, so x may lie up to 200 from the centre and y is pinned to it. The size is written
// directly because SetZoom would call back into this method.
Vector3 IslandCameraOperatorView::GetRestrictedPosition(Vector3 p) {
  host::Camera* camera = _cameraToOperate.get();
  if (camera == nullptr) return p;
  const float aspect = camera->aspect();
  const float cx = _boundsCenter.x, cy = _boundsCenter.y, ex = _boundsExtents.x, ey = _boundsExtents.y;
  float h = 2.0f * camera->orthographicSize;
  float w = h * aspect;
  if (w > 2.0f * ex) {
    camera->orthographicSize = ex / aspect;
    h = 2.0f * ex / aspect;
    w = 2.0f * ex;
  }
  float halfHeight = h / 2.0f;
  // Runs on the height left by the width check. It can only make the view narrower still, so the
  // width keeps fitting and the opposite edge clamps below cannot contradict each other.
  if (h > 2.0f * ey) {
    camera->orthographicSize = ey;
    halfHeight = ey;
    w = 2.0f * ey * aspect;
  }
  const float halfWidth = w / 2.0f;
  float x = p.x, y = p.y;
  if (x - halfWidth < cx - ex) x = cx - ex + halfWidth;
  if (x + halfWidth > cx + ex) x = cx + ex - halfWidth;
  if (y - halfHeight < cy - ey) y = cy - ey + halfHeight;
  if (y + halfHeight > cy + ey) y = cy + ey - halfHeight;
  return {x, y, p.z};
}

void IslandCameraOperatorView::RestrictCameraToBounds() {
  host::Camera* camera = _cameraToOperate.get();
  if (camera == nullptr) return;
  host::Transform& t = camera->gameObject().transform();
  t.SetPosition(GetRestrictedPosition(t.position()));
}

void IslandCameraOperatorView::OnLateFrame() {
  host::Camera* camera = _cameraToOperate.get();
  if (camera == nullptr || TimingGroups() == nullptr) return;
  host::Transform& t = camera->gameObject().transform();
  if (_smoothingEnabled) {
    const float dt = host::Host::Get().clocks().deltaTime;
    if (!host::Approximately(camera->orthographicSize, _zoomTarget)) {
      SetZoom(host::SmoothDamp(camera->orthographicSize, _zoomTarget, _zoomVelocity, _zoomSmoothTime, dt));
    } else {
      SetZoom(_zoomTarget);
    }
    // The target is clamped too; otherwise the camera would strain every frame towards a point it
    // may not reach.
    _pinchTarget = GetRestrictedPosition(_pinchTarget);
    const Vector3 local = t.localPosition();
    const Vector3 d = local - _pinchTarget;
    // Compares the squared distance, so easing stops within 0.00001 units of the target.
    if (d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f)
      t.SetLocalPosition(host::SmoothDamp(local, _pinchTarget, _pinchVelocity, _pinchSmoothTime, dt));
  }
  SoftZoomRestriction(TimingGroups()->GetDeltaTime(foundation::DeltaTimeType::Animation));
  if (ApplyCameraAnimation()) {
    // The targets follow the animated camera and the velocities are cleared. Without this,
    // smoothing would pull the camera back towards its old targets on the next frame.
    _zoomTarget = camera->orthographicSize;
    _zoomVelocity = 0;
    _pinchTarget = t.localPosition();
    _pinchVelocity = {};
    RestrictCameraToBounds();
  }
}

void IslandCameraOperatorView::SoftZoomRestriction(float dt) {
  // During a pinch the overshoot is wanted and OnPinch damps it; springing back now would fight
  // the fingers.
  if (_pinching) return;
  host::Camera* camera = _cameraToOperate.get();
  if (camera == nullptr) return;
  const float size = camera->orthographicSize;
  // Signed distance to the nearest limit: with a MaxZoom of 160, a size of 150 gives +10 and a
  // size of 1100 gives -100. Inside the limits it is 0 and nothing happens.
  const float offset = size < _maxZoom ? _maxZoom - size : size > MinZoom ? MinZoom - size : 0.0f;
  if (host::Approximately(offset, 0.0f)) return;
  float speed = 0;
  const float newSize = host::SmoothDamp(size, size + offset, speed, ZoomElasticity, dt) + speed;
  // With smoothing on, the step goes into the target and OnLateFrame eases towards it; a size
  // written straight to the camera would be pulled back to the old target.
  if (_smoothingEnabled) {
    _zoomTarget = newSize;
  } else {
    camera->orthographicSize = newSize;
  }
  RestrictCameraToBounds();
}

void IslandCameraOperatorView::OnPointerDown(host::PointerData&) {
  // A touch cancels flings and scripted moves, queued ones included, so the player takes hold of
  // the camera at once. While input is disabled, touches leave them running.
  if (!IsInputDisabled()) StopAllAnimations();
}

void IslandCameraOperatorView::OnBeginPinch(island::PinchEventData&) {
  if (IsInputDisabled()) return;
  _pinching = true;
  _pinchingOrthoSize = Zoom();
  if (IsAnimating()) {
    StopAllAnimations();
  } else {
    FPSLimiter::PushUnlimitedFPSRequest(FPSLimitRequestSource::CameraOperator);
  }
}

void IslandCameraOperatorView::OnPinch(island::PinchEventData& data) {
  if (IsInputDisabled()) return;
  host::Camera* camera = _cameraToOperate.get();
  if (camera == nullptr) return;
  // A ratio of 0 (or none at all) would make the size infinite: the fingers count as unmoved apart.
  float scaleDelta = data.ScaleDelta();
  if (!std::isfinite(scaleDelta) || scaleDelta == 0.0f) scaleDelta = 1.0f;

  // Spreading the fingers gives a ratio above 1 and a smaller size, which is closer: 200 at a
  // ratio of 1.25 becomes 160. The undamped size is what is stored, so the damping below is not
  // applied again on top of itself with each event.
  const float s = _pinchingOrthoSize / scaleDelta;
  _pinchingOrthoSize = s;
  const float over = s < _maxZoom ? _maxZoom - s : s > MinZoom ? MinZoom - s : 0.0f;
  const float range = over < 0 ? (MinZoom - _maxZoom) / 2.0f : MinZoom - _maxZoom;
  float damp = 0;
  // Past a limit the size follows the fingers less and less, and the overshoot stays below range.
  // With a MaxZoom of 160, an undamped 100 gives over 60, range 840 and damp 38.2, so the size is
  // 121.8. On the far side, 1420 gives over -420, range 420 and damp -168, so the size is 1168.
  if (!host::Approximately(over, 0.0f)) {
    const float sign = over > 0 ? 1.0f : -1.0f;
    damp = sign * (1.0f - 1.0f / (std::fabs(over) / (range * ZoomStiffness) + 1.0f)) * range;
  }
  const float newSize = s + over - damp;

  host::Transform& t = camera->gameObject().transform();
  const float z0 = camera->orthographicSize;
  const float aspect = camera->aspect();
  const Vector3 local = t.localPosition();
  const host::Rect pixels = camera->pixelRect();
  float dx = 0, dy = 0;
  if (pixels.width > 0 && pixels.height > 0) {
    const float w = 2.0f * z0 * aspect, h = 2.0f * z0;
    const Vector2 center = data.Center(), delta = data.Delta();
    // The point between the fingers, converted from pixels to the camera's local units using the
    // size before this step.
    const float centerX = local.x - w / 2.0f + w * center.x / pixels.width;
    const float centerY = local.y - h / 2.0f + h * center.y / pixels.height;
    // The first term shifts the view towards the fingers while zooming in: with them 300 units
    // right of the middle and a ratio of 1.1, it is -300 × -0.1 = 30 to the right. The second
    // drags the view against the fingers' movement.
    dx = (local.x - centerX) * (1.0f - scaleDelta) - w * delta.x / pixels.width;
    dy = (local.y - centerY) * (1.0f - scaleDelta) - h * delta.y / pixels.height;
  }

  if (!_smoothingEnabled) {
    t.SetLocalPosition(local + Vector3{dx, dy, 0});
    // A plain drag is applied directly even with smoothing on, so the land stays under the finger.
    // The target moves along with it, leaving OnLateFrame no distance to ease.
    camera->orthographicSize = newSize;
  } else if (host::Approximately(scaleDelta, 1.0f)) {
    t.SetLocalPosition(local + Vector3{dx, dy, 0});
    _pinchTarget = t.localPosition();
    _pinchVelocity = {};
    if (dx != 0 || dy != 0) _zoomVelocity = 0;
  } else {
    _pinchTarget = local + Vector3{dx, dy, 0};
  }
  _zoomTarget = newSize;
  RestrictCameraToBounds();
}

void IslandCameraOperatorView::OnEndPinch(island::PinchEventData& data) {
  if (!IsInputDisabled()) {
    // A fling needs at least 30 pixels per second, well above the 5 at which SetVelocityAnimation
    // refuses. When one finger of several lifts without a fling, the frame rate request stays for
    // the remaining ones.
    if (!IsAnimating() && Magnitude(data.Velocity()) >= VelocityStartMagnitudeThreshold) {
      SetVelocityAnimation(data.Velocity());
    } else if (data.Pointers() == 0) {
      FPSLimiter::PopUnlimitedFPSRequest(FPSLimitRequestSource::CameraOperator);
    }
  }
  // Reset even when input was disabled during the gesture; a flag left set would keep
  // SoftZoomRestriction from springing the zoom back.
  _pinching = false;
}

void IslandCameraOperatorView::OnScrollTo(foundation::GridPoint target, float duration) {
  const IsometricGridView* gridView = _isometricGridView.get();
  if (gridView == nullptr) return;
  ScrollTo(std::nullopt, static_cast<Vector2>(gridView->GridPointToWorldPosition(target)), duration);
}

void IslandCameraOperatorView::OnScrollToClosestExpansion() {
  // The manager is held as a bare pointer, so its lifetime token decides whether it may still be
  // used.
  if (_expansionManager == nullptr || _expansionManagerLifetime.expired()) return;
  const IsometricGridView* gridView = _isometricGridView.get();
  if (gridView == nullptr) return;
  const foundation::GridIndex cell = gridView->WorldPositionToGridIndex(
      Vector3{CameraPosition().x, CameraPosition().y, 0});
  // This handler does not scroll by itself: it opens the purchase popup of the block nearest to
  // the camera's cell, and does nothing when there is no such block.
  if (island::ExpansionBlock* block =
          _expansionManager->GetClosestExpansionBlock(static_cast<float>(cell.u), static_cast<float>(cell.v)))
    block->OpenBuyExpansionPopup(nullptr);
}

// The operator's camera view is cleared only while it is still this one, so a view that has
// registered since is not knocked out. The pointers are nulled at the end, which makes a second
// call harmless.
void IslandCameraOperatorView::Unsubscribe() {
  _pointerDownSubscription.Reset();
  _beginPinchSubscription.Reset();
  _pinchSubscription.Reset();
  _endPinchSubscription.Reset();
  _scrollToSubscription.Reset();
  _scrollToClosestExpansionSubscription.Reset();
  // The operator would otherwise keep handing features a view that is gone.
  if (_islandCameraOperator != nullptr && !_operatorLifetime.expired() &&
      _islandCameraOperator->GetCameraOperatorView() == this)
    _islandCameraOperator->RegisterCameraView(nullptr);
  _islandCameraOperator = nullptr;
  _islandInput = nullptr;
}

void IslandCameraOperatorView::OnDestroy() {
  // The island's events are cut before the base class leaves the input handler, so none of them
  // can reach a view that is half torn down.
  Unsubscribe();
  CameraOperatorView::OnDestroy();
}

}  // namespace fernwake::views
