/*
 * Checks how a distance along a way through one tile becomes a grid point and a rotation, and how
 * an agent's position uses that. A way's waypoints are relative to its tile, and a path adds the
 * tile's index to them. The agent position tests then put an agent on such a path, or on a bare
 * point with no path, and check what survives a missing path and how it turns towards a point.
 */
#include "walkers/paths/road_agent_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/core/log.h"
#include "walkers/paths/agent_position.h"

namespace fernwake::walkers {
namespace {

using foundation::Direction;
using foundation::GridIndex;
using foundation::GridPoint;

// All four neighbour types are Ignore, so a Block read back from such a way can't come from its
// own data.
RoadAgentPathAsset Way(Direction entry, Direction exit, std::vector<RoadAgentPathAsset::Waypoint> points) {
  return RoadAgentPathAsset(entry, exit, std::move(points),
                            {NeighbourType::Ignore, NeighbourType::Ignore, NeighbourType::Ignore, NeighbourType::Ignore});
}

TEST(RoadAgentPathTest, PositionAndRotationAlongAWayAndBeyondItsEnds) {
  const RoadAgentPathAsset asset = Way(Direction::NE, Direction::SW, {{0.5f, 0, 10}, {0.5f, 0.5f, 20}, {0.5f, 1, 30}});
  const RoadAgentPath path(GridIndex(10, 4), asset);
  EXPECT_FLOAT_EQ(path.TotalDistance(), 1);
  // Leaving by SW adds one to V: (10, 4) leads to (10, 5).
  EXPECT_EQ(path.ExitIndex(), GridIndex(10, 5));
  struct Case {
    float distance;
    GridPoint position;
    float rotation;
  };
  // Rotation isn't blended: a distance takes the rotation of the waypoint its segment starts from,
  // so 0.75 gives 20, not 25. At 0.5, where two segments meet, the later one counts.
  const Case cases[] = {
      {0.25f, {10.5f, 4.25f}, 10}, {0.5f, {10.5f, 4.5f}, 20}, {0.75f, {10.5f, 4.75f}, 20},
      // Beyond the end: the last point and its rotation; before the start: the first point and the
      // first segment's rotation.
      {7, {10.5f, 5}, 30},         {-1, {10.5f, 4}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    EXPECT_FLOAT_EQ(path.Position(c.distance).U, c.position.U);
    EXPECT_FLOAT_EQ(path.Position(c.distance).V, c.position.V);
    EXPECT_FLOAT_EQ(path.Rotation(c.distance), c.rotation);
  }
}

TEST(RoadAgentPathTest, TwoEqualConsecutiveWaypointsGiveAPointNotNaN) {
  // The middle segment has length 0: t = 1 on it instead of 0 / 0.
  const RoadAgentPathAsset asset = Way(Direction::NE, Direction::SE, {{0.5f, 0, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {1, 0.5f, 0}});
  const RoadAgentPath path(GridIndex(0, 0), asset);
  EXPECT_FLOAT_EQ(path.TotalDistance(), 1);
  // 0.5 is where the doubled waypoint lies, and 0.5000001f falls just past it, so the lookup is
  // tried on both sides of the empty segment.
  for (float d : {0.0f, 0.5f, 0.5000001f, 0.75f, 1.0f}) {
    const GridPoint p = path.Position(d);
    EXPECT_FALSE(std::isnan(p.U) || std::isnan(p.V)) << d;
  }
  EXPECT_FLOAT_EQ(path.Position(0.5f).U, 0.5f);
  EXPECT_FLOAT_EQ(path.Position(0.5f).V, 0.5f);
}

TEST(RoadAgentPathAssetTest, NeighbourTypeOfNoneOrAUnionOfSidesIsBlock) {
  const RoadAgentPathAsset asset = Way(Direction::NE, Direction::SW, {{0.5f, 0, 0}, {0.5f, 1, 0}});
  EXPECT_EQ(asset.GetNeighbourType(Direction::NE), NeighbourType::Ignore);
  EXPECT_EQ(asset.GetNeighbourType(Direction::None), NeighbourType::Block);
  EXPECT_EQ(asset.GetNeighbourType(Direction::SE_NE), NeighbourType::Block);
}

TEST(AgentPositionTest, UpdatePathWithNoPathLogsAndKeepsEverything) {
  host::LogCapture logs;
  const RoadAgentPathAsset asset = Way(Direction::NE, Direction::SW, {{0.5f, 0, 45}, {0.5f, 1, 45}});
  const RoadAgentPath path(GridIndex(2, 3), asset);
  // Half way along the way on tile (2, 3), V is 3 + 0.5 = 3.5.
  AgentPosition position(&path, 0.5f);
  EXPECT_FLOAT_EQ(position.Position().V, 3.5f);
  position.UpdatePath(nullptr);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, AgentPosition::NullPathMessage));
  EXPECT_EQ(position.Path(), &path);
  EXPECT_FLOAT_EQ(position.Distance(), 0.5f);
  EXPECT_FLOAT_EQ(position.Position().V, 3.5f);
  // Unlike an update with null, this does drop the path, yet the agent stays at the point it had
  // reached.
  position.ClearPath();
  EXPECT_EQ(position.Path(), nullptr);
  EXPECT_FLOAT_EQ(position.Position().V, 3.5f);
}

TEST(AgentPositionTest, FacingAPointOnScreen) {
  struct Case {
    const char* name;
    GridPoint lookAt;
    float angle;
  };
  // From (5, 5): U + V grows downwards on screen, U − V to the right.
  const Case cases[] = {
      {"below", {6, 6}, 360}, {"right", {6, 4}, 270}, {"left", {4, 6}, 90}, {"above", {4, 4}, 180},
      {"the same point", {5, 5}, 180},
  };
  // EXPECT_NEAR doesn't wrap angles, so "below" must come out as 360 and 0 would fail. For
  // "right", U + V stays 10 while U − V goes from 0 to 2.
  for (const Case& c : cases) {
    AgentPosition position({5, 5}, 0, nullptr);
    position.AngleTowards(c.lookAt);
    EXPECT_NEAR(position.Angle(), c.angle, 1e-3) << c.name;
    // Turning must leave the agent where it stands.
    EXPECT_FLOAT_EQ(position.Position().U, 5) << c.name;
  }
}

}  // namespace
}  // namespace fernwake::walkers
