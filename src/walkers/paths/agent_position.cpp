/*
 * Turns a distance along a path into a position and an angle by asking the path for both, and can
 * turn the angle alone to face a point.
 */
#include "walkers/paths/agent_position.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/core/log.h"
#include "island/grid_geometry.h"

namespace fernwake::walkers {

AgentPosition::AgentPosition(const RoadAgentPath* path, float distance) : _path(path) {
  UpdatePositionAndAngle(distance);
}

void AgentPosition::UpdatePositionAndAngle(float distance) {
  if (_path) {
    _position = _path->Position(distance);
    _angle = _path->Rotation(distance);
  }
  // Taken over even without a path, when the position and angle stay as they were.
  _distance = distance;
}

void AgentPosition::UpdatePath(const RoadAgentPath* path) {
  if (!path) {
    host::EngineLog::Error(NullPathMessage);
    return;
  }
  _path = path;
  UpdatePositionAndAngle(0);
}

void AgentPosition::AngleTowards(foundation::GridPoint lookAtPoint) {
  const host::Vector3 to = island::GridGeometry::GridPointToLocalPosition(lookAtPoint);
  const host::Vector3 from = island::GridGeometry::GridPointToLocalPosition(_position);
  float x = to.x - from.x, y = to.y - from.y;
  const float length = std::sqrt(x * x + y * y);
  if (length > 1e-5f) {
    x /= length;
    y /= length;
  } else {
    x = 0;
    y = 0;
  }
  const float s = x >= 0 ? 1.0f : -1.0f;
  // Rounding can push y just past 1, where acos would return NaN, hence the clamp. Direction (1,
  // 0) ends at 180 + 90 = 270, (-1, 0) at 90.
  const float degrees = std::acos(std::clamp(y, -1.0f, 1.0f)) * (180.0f / std::numbers::pi_v<float>);
  // A zero direction faces down: acos(0) is 90 and s is +1, so take 180 straight.
  _angle = (x == 0 && y == 0) ? 180.0f : 180.0f + s * degrees;
}

}  // namespace fernwake::walkers
