/*
 * Reduces each kind of scroll target to one grid point and raises the matching event with it; an
 * object or walker is read once, at the call, so later movement is not followed.
 */
#include "island/camera/island_camera_operator.h"

namespace fernwake::island {

void IslandCameraOperator::ScrollTo(const IGridObject& target, float duration) {
  FireScrollToEvent(target.Area().Center(), duration);
}

void IslandCameraOperator::ScrollTo(foundation::GridPoint gridPoint, float duration) {
  FireScrollToEvent(gridPoint, duration);
}

void IslandCameraOperator::ScrollTo(const RoadAgent* target, float duration) {
  if (target == nullptr) return;
  FireScrollToEvent(target->Position(), duration);
}

void IslandCameraOperator::ScrollToClosestExpansion() { FireScrollToClosestExpansionEvent(); }

}  // namespace fernwake::island
