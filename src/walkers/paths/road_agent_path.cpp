/*
 * Turns one authored way into a measured line of waypoints on a cell and answers where a given
 * distance along it lies and which way it faces. The constructor sums the segment lengths once;
 * Position and Rotation both ask Segment which stretch holds the distance, then read the stored
 * waypoints.
 */
#include "walkers/paths/road_agent_path.h"

#include <algorithm>
#include <cmath>

namespace fernwake::walkers {

RoadAgentPath::RoadAgentPath(foundation::GridIndex tileIndex, const RoadAgentPathAsset& pathAsset)
    : _entryDirection(pathAsset.EntryDirection()),
      _exitDirection(pathAsset.ExitDirection()),
      _tileIndex(tileIndex),
      _exitIndex(tileIndex.GetNeighbour(pathAsset.ExitDirection())) {
  _waypoints.reserve(pathAsset.Waypoints().size());
  for (const auto& w : pathAsset.Waypoints()) _waypoints.push_back({{w._positionX, w._positionY}, w._rotation, 0, 0});
  for (size_t i = 1; i < _waypoints.size(); ++i) {
    const foundation::GridPoint a = _waypoints[i - 1].GridPoint, b = _waypoints[i].GridPoint;
    _waypoints[i].DeltaDistance = std::sqrt((b.U - a.U) * (b.U - a.U) + (b.V - a.V) * (b.V - a.V));
    _totalDistance += _waypoints[i].DeltaDistance;
    _waypoints[i].TotalDistance = _totalDistance;
  }
}

size_t RoadAgentPath::Segment(float distance) const {
  // The strict comparison gives a distance exactly on a waypoint to the segment starting there:
  // with totals 0, 0.5 and 1, a distance of 0.5 yields 1, and 1 or more yields 2, the last
  // waypoint. A negative distance yields 0.
  for (size_t i = 1; i < _waypoints.size(); ++i)
    if (distance < _waypoints[i].TotalDistance) return i - 1;
  return _waypoints.empty() ? 0 : _waypoints.size() - 1;
}

foundation::GridPoint RoadAgentPath::Position(float distance) const {
  const foundation::GridPoint origin(static_cast<float>(_tileIndex.u), static_cast<float>(_tileIndex.v));
  if (_waypoints.empty()) return origin;
  const size_t k = Segment(distance);
  const Waypoint& a = _waypoints[k];
  const Waypoint& b = _waypoints[std::min(k + 1, _waypoints.size() - 1)];
  // A segment of length 0 (two equal waypoints, or the last one) is already at its end: t = 1
  // rather than 0 / 0.
  float t = 1;
  if (b.DeltaDistance > 0) t = std::clamp((distance - a.TotalDistance) / b.DeltaDistance, 0.0f, 1.0f);
  // A NaN distance comes through the clamp as NaN. Segment has then returned the last waypoint, so
  // t = 1 places the result there.
  if (std::isnan(t)) t = 1;
  const float u = a.GridPoint.U + (b.GridPoint.U - a.GridPoint.U) * t;
  const float v = a.GridPoint.V + (b.GridPoint.V - a.GridPoint.V) * t;
  return {origin.U + u, origin.V + v};
}

float RoadAgentPath::Rotation(float distance) const {
  if (_waypoints.empty()) return 0;
  return _waypoints[Segment(distance)].Rotation;
}

}  // namespace fernwake::walkers
