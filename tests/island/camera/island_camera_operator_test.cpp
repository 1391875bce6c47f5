/*
 * Checks that scroll requests for points, grid objects and road agents all leave the camera
 * operator as a grid point and a duration. Handlers record what its events deliver, and nothing is
 * kept for a handler that subscribes later.
 */
#include "island/camera/island_camera_operator.h"

#include <gtest/gtest.h>

#include <vector>

#include "island/test_grid_object.h"

namespace fernwake::island {
namespace {

struct Walker final : RoadAgent {
  foundation::GridPoint Position() const override { return {3.5f, 7.25f}; }
};

struct Request {
  foundation::GridPoint target;
  float duration;
  bool operator==(const Request&) const = default;
};

TEST(IslandCameraOperatorTest, RequestsBecomeGridPoints) {
  IslandCameraOperator camera;
  // Before the view exists nothing listens: the request is lost.
  camera.ScrollTo(foundation::GridPoint{1, 1}, 0.6f);

  std::vector<Request> requests;
  camera.ScrollToEvent.Subscribe([&](foundation::GridPoint p, float d) { requests.push_back({p, d}); });
  int closest = 0;
  camera.ScrollToClosestExpansionEvent.Subscribe([&] { ++closest; });

  testing::TestGridObject habitat("habitat", foundation::GridArea{{10, 10}, {2, 2}});
  const Walker walker;
  camera.ScrollTo(habitat, IslandCameraOperator::DefaultAnimationDuration);
  camera.ScrollTo(&walker, 0);
  camera.ScrollTo(static_cast<const RoadAgent*>(nullptr), 1);
  camera.ScrollToClosestExpansion();
  // The 2 x 2 area at {10, 10} gives {9, 9}, and the walker's fractional position passes
  // unrounded. The null agent adds no entry.
  EXPECT_EQ(requests, (std::vector<Request>{{{9, 9}, 0.6f}, {{3.5f, 7.25f}, 0}}));
  EXPECT_EQ(closest, 1);
}

}  // namespace
}  // namespace fernwake::island
