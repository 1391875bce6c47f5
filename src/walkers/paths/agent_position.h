#pragma once
// A road agent's place on the roads: the path it is on, its point on the island grid, the angle it
// faces and how far along the path it is. Shared by the agent and whichever behaviour moves it. An
// agent without a path is off the road. Updating it allocates nothing.

#include "foundation/grid/grid_coordinates.h"
#include "walkers/paths/road_agent_path.h"

namespace fernwake::walkers {

class AgentPosition {
 public:
  static constexpr const char* NullPathMessage = "Trying to set AgentPosition, but the supplied path is null!";

  AgentPosition() = default;
  // At distance 0 of the path, keeping the given point and angle.
  AgentPosition(foundation::GridPoint position, float angle, const RoadAgentPath* path)
      : _path(path), _position(position), _angle(angle) {}
  // The path must outlive the position (as long as it is the position's path).
  AgentPosition(const RoadAgentPath* path, float distance);

  const RoadAgentPath* Path() const { return _path; }
  foundation::GridPoint Position() const { return _position; }
  float Angle() const { return _angle; }
  float Distance() const { return _distance; }

  void UpdatePositionAndAngle(float distance);
  // To the start of the path; none is logged and changes nothing.
  void UpdatePath(const RoadAgentPath* path);
  void ClearPath() { _path = nullptr; }
  void AngleTowards(const foundation::GridArea& area) { AngleTowards(area.Center()); }
  // Faces the point on screen; the position and distance stay.
  void AngleTowards(foundation::GridPoint lookAtPoint);

 private:
  const RoadAgentPath* _path = nullptr;
  foundation::GridPoint _position;
  float _angle = 0;
  float _distance = 0;
};

}  // namespace fernwake::walkers
