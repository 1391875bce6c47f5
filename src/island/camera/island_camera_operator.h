#pragma once
// The model's handle on the island camera. Features that want to show something on the island hand
// it a grid object, a grid point or a walker; it turns the request into a grid point and raises an
// event, which the island's camera view follows to move the camera. Requests made while no view
// listens are lost, not queued. It keeps no saved state.

#include <optional>

#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/math/vector.h"
#include "island/camera/road_agent.h"
#include "island/grid_object.h"

namespace fernwake::island {

// The island camera view's animations, for features that move the camera themselves (tutorials,
// build mode, the buy-expansion popup). The island view implements it.
class CameraOperatorView {
 public:
  virtual ~CameraOperatorView() = default;
  // To the object (its 2D collider's centre, else its position), yOffset higher.
  virtual void ScrollTo(host::GameObject& target, float yOffset, float duration) = 0;
  // A duration of 0 or less moves at once.
  virtual void ScrollTo(std::optional<host::Vector2> from, host::Vector2 to, float duration) = 0;
  virtual void ZoomTo(std::optional<float> from, float to, float duration) = 0;
  virtual void ScrollAndZoom(host::GameObject& target, float toZoom, float offset, float duration) = 0;
  // The grid point under the camera's centre; none while the view cannot tell.
  virtual std::optional<foundation::GridPoint> TryGetCameraGridPoint() const { return std::nullopt; }
};

class IslandCameraOperator {
 public:
  // The duration every current caller passes, in seconds.
  static constexpr float DefaultAnimationDuration = 0.6f;

  // (target, duration in seconds).
  host::Event<foundation::GridPoint, float> ScrollToEvent;
  host::Event<> ScrollToClosestExpansionEvent;

  // The centre of the object's area.
  void ScrollTo(const IGridObject& target, float duration);
  void ScrollTo(foundation::GridPoint gridPoint, float duration);
  // The walker's current position; no walker, no move.
  void ScrollTo(const RoadAgent* target, float duration);
  void ScrollToClosestExpansion();

  void FireScrollToEvent(foundation::GridPoint target, float duration) { ScrollToEvent.Raise(target, duration); }
  void FireScrollToClosestExpansionEvent() { ScrollToClosestExpansionEvent.Raise(); }

  // The island's camera view, or none before it exists.
  CameraOperatorView* GetCameraOperatorView() const { return _cameraOperatorView; }
  void RegisterCameraView(CameraOperatorView* view) { _cameraOperatorView = view; }

  // Expires with the operator: the camera view that follows its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  CameraOperatorView* _cameraOperatorView = nullptr;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::island
