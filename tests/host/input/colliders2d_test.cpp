#include "host/input/colliders2d.h"

#include <gtest/gtest.h>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

TEST(PolygonCollider2D, PathsOutOfRangeAreLoggedAndChangeNothing) {
  HeadlessHost fx;
  auto& c = GameObject::Create("c").Add<PolygonCollider2D>();
  c.SetPathCount(2);
  c.SetPath(1, {{1, 2}});
  c.SetPath(2, {{9, 9}});
  c.SetPath(-1, {{9, 9}});
  c.SetPathCount(-3);
  EXPECT_EQ(c.pathCount(), 2);
  EXPECT_TRUE(c.GetPath(0).empty()) << "a new path has no points";
  EXPECT_EQ(c.GetPath(1), (std::vector<Vector2>{{1, 2}}));
  EXPECT_TRUE(c.GetPath(5).empty());
  EXPECT_EQ(fx.logs.Count(LogLevel::Error), 4u);
  c.SetPathCount(1);
  EXPECT_EQ(c.pathCount(), 1);
}

}  // namespace
}  // namespace host
