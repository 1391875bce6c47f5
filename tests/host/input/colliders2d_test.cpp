// 2D colliders: point tests in world space at their edges, world bounds, layers, and the shared
// cache that Physics2D answers from.
#include "host/input/colliders2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/layers.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

TEST(PolygonCollider2D, PathsOutOfRangeAreLoggedAndChangeNothing) {
  HeadlessHost fx;
  auto& c = GameObject::Create("c").Add<PolygonCollider2D>();
  // Two paths make indices 0 and 1 valid, so the write to 2 below is the first one out of range.
  c.SetPathCount(2);
  c.SetPath(1, {{1, 2}});
  c.SetPath(2, {{9, 9}});
  c.SetPath(-1, {{9, 9}});
  c.SetPathCount(-3);
  EXPECT_EQ(c.pathCount(), 2);
  EXPECT_TRUE(c.GetPath(0).empty()) << "a new path has no points";
  EXPECT_EQ(c.GetPath(1), (std::vector<Vector2>{{1, 2}}));
  EXPECT_TRUE(c.GetPath(5).empty());
  // Two writes, the negative count and the read of path 5 log one error each; the reads of paths 0
  // and 1 log none.
  EXPECT_EQ(fx.logs.Count(LogLevel::Error), 4u);
  c.SetPathCount(1);
  EXPECT_EQ(c.pathCount(), 1);
}

// Each shape on an object at (10, 20) scaled by 2, so that local edges land on world edges only
// when the placement is applied: a box 2 x 1 offset by (1, 0) covers x 10..14, y 19..21; a circle of
// radius 1 offset by (0, 1) is centred on (10, 22) with radius 2; a diamond of half-width 2 and
// half-height 1 (a grid cell) spans x 6..14, y 18..22.
TEST(Colliders2D, PointTestsAtTheirEdgesInWorldSpace) {
  HeadlessHost fx;
  GameObject& o = GameObject::Create("shapes");
  o.transform().SetPosition({10, 20, 0});
  o.transform().SetLocalScale({2, 2, 1});
  auto& box = o.Add<BoxCollider2D>();
  box.SetSize({2, 1});
  box.SetOffset({1, 0});
  auto& circle = o.Add<CircleCollider2D>();
  circle.SetRadius(1);
  circle.SetOffset({0, 1});
  auto& diamond = o.Add<PolygonCollider2D>();
  diamond.SetPathCount(1);
  // In the world the corners are (6, 20), (10, 18), (14, 20) and (10, 22), so the edge from left
  // to top passes through (8, 21), the point tested below.
  diamond.SetPath(0, {{-2, 0}, {0, -1}, {2, 0}, {0, 1}});

  struct Case {
    const char* what;
    Collider2D* collider;
    Vector2 point;
    bool inside;
  } cases[] = {
      {"box: centre", &box, {12, 20}, true},
      {"box: left edge", &box, {10, 20}, true},
      {"box: right edge", &box, {14, 20}, true},
      {"box: top right corner", &box, {14, 21}, true},
      {"box: just past the right edge", &box, {14.01f, 20}, false},
      {"box: just above the top", &box, {12, 21.01f}, false},
      {"circle: centre", &circle, {10, 22}, true},
      {"circle: rightmost point", &circle, {12, 22}, true},
      {"circle: just outside the rim", &circle, {12.01f, 22}, false},
      {"circle: inside its box, outside the disc", &circle, {11.9f, 23.9f}, false},
      {"polygon: centre", &diamond, {10, 20}, true},
      {"polygon: left corner", &diamond, {6, 20}, true},
      {"polygon: on an edge between corners", &diamond, {8, 21}, true},
      {"polygon: just outside that edge", &diamond, {8, 21.02f}, false},
      {"polygon: inside its box, outside the diamond", &diamond, {13.5f, 21.5f}, false},
  };
  // Edges count as inside, yet a point 0.01 past one is already outside, so any slack for rounding
  // has to be smaller than that.
  for (const Case& c : cases) EXPECT_EQ(c.collider->OverlapPoint(c.point), c.inside) << c.what;

  // The second value is the full size, not the half extents: the 2 x 1 box doubled is 4 x 2. Its
  // centre is 10 + 2 * 1 = 12, as the offset is scaled too.
  EXPECT_EQ(box.bounds(), (Bounds{{12, 20, 0}, {4, 2, 0}}));
  EXPECT_EQ(circle.bounds(), (Bounds{{10, 22, 0}, {4, 4, 0}}));
  EXPECT_EQ(diamond.bounds(), (Bounds{{10, 20, 0}, {8, 4, 0}}));
}

TEST(Colliders2D, TurnedAndUnevenlyScaledPlacements) {
  HeadlessHost fx;
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetEulerAngles({0, 0, 90});
  GameObject& o = GameObject::Create("turned", &parent);
  o.transform().SetLocalScale({3, 1, 1});
  auto& box = o.Add<BoxCollider2D>();  // 1 x 1: 3 wide along the turned x axis, which is world y
  auto& circle = o.Add<CircleCollider2D>();
  circle.SetRadius(1);  // the larger scale: radius 3

  // The box reaches 1.5 along world y and 0.5 along x. This point and the one at (0.5, -1.5) lie
  // right on its border, so the test must bear the rounding that a quarter turn brings.
  EXPECT_TRUE(box.OverlapPoint({0, 1.5f}));
  EXPECT_FALSE(box.OverlapPoint({1.5f, 0}));
  EXPECT_TRUE(box.OverlapPoint({0.5f, -1.5f}));
  Bounds b = box.bounds();
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 1.5f, 1e-5f);
  // World x is the object's unstretched axis, and the radius is still 3 there: uneven scale gives
  // a larger circle, not an ellipse.
  EXPECT_TRUE(circle.OverlapPoint({2.9f, 0}));
  EXPECT_FALSE(circle.OverlapPoint({3.1f, 0}));

  // A zero scale cannot be undone to bring a point into the shape's space, so even the centre must
  // read as outside.
  o.transform().SetLocalScale({0, 1, 1});
  EXPECT_FALSE(box.OverlapPoint({0, 0})) << "a collapsed shape holds no point";
}

TEST(Colliders2D, PolygonPathsCutHolesAndShortPathsHoldOnlyTheirEdges) {
  HeadlessHost fx;
  auto& ring = GameObject::Create("ring").Add<PolygonCollider2D>();
  ring.SetPathCount(3);
  ring.SetPath(0, {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}});
  // Both squares run the same way round, so the hole comes from a point lying inside two paths,
  // not from opposite winding.
  ring.SetPath(1, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  // Two points enclose no area; the path holds what lies on its segment, so (11, 0) is in and (11,
  // 0.5) is not.
  ring.SetPath(2, {{10, 0}, {12, 0}});
  EXPECT_TRUE(ring.OverlapPoint({3, 3}));
  EXPECT_FALSE(ring.OverlapPoint({0, 0})) << "inside the hole";
  EXPECT_TRUE(ring.OverlapPoint({1, 0})) << "on the hole's edge";
  EXPECT_TRUE(ring.OverlapPoint({11, 0})) << "on a two-point path";
  EXPECT_FALSE(ring.OverlapPoint({11, 0.5f}));

  auto& empty = GameObject::Create("empty").Add<PolygonCollider2D>();
  EXPECT_FALSE(empty.OverlapPoint({0, 0}));
  // With no points to enclose, the bounds shrink to zero size instead of keeping inverted or
  // infinite limits.
  EXPECT_EQ(empty.bounds().extents, (Vector3{0, 0, 0}));
}

TEST(Layers, NamesOfTheProjectAndObjectLayers) {
  HeadlessHost fx;
  EXPECT_EQ(LayerMask::NameToLayer("GridObjects"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
  EXPECT_EQ(LayerMask::LayerToName(8), "GridObjects");
  // A number beyond the layers gives an empty name, with no error expected here.
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  // The unknown name adds no bit; its -1 must not be used as a shift count.
  EXPECT_EQ(LayerMask::GetMask({"Default", "GridObjects", "NoSuchLayer"}).value(), (1u << 0) | (1u << 8));
  EXPECT_FALSE(LayerMask::Everything().Without(8).Contains(8));
  EXPECT_TRUE(LayerMask::Everything().Without(8).Contains(9));
  EXPECT_FALSE(LayerMask::Everything().Contains(-1));
  // Contains and Without both accept -1, so a failed NameToLayer can be passed straight on and
  // leaves the mask as it was.
  EXPECT_EQ(LayerMask::Everything().Without(-1), LayerMask::Everything());

  GameObject& o = GameObject::Create("o");
  auto& c = o.Add<BoxCollider2D>();
  EXPECT_EQ(c.layer(), 0);
  o.SetLayer(8);
  // The collider reports its object's layer, so a change on the object shows without touching the
  // collider.
  EXPECT_EQ(c.layer(), 8);
  // 32 is one past the last layer. Both bad values are logged and leave the layer at 8.
  o.SetLayer(32);
  o.SetLayer(-1);
  EXPECT_EQ(o.layer(), 8);
  EXPECT_EQ(fx.logs.Count(LogLevel::Error), 2u);
}

// Returns the hit objects' names in the order the query reports them, so the comparisons below
// check order and duplicates as well as membership.
std::vector<std::string> Overlapping(Vector2 point, LayerMask mask = LayerMask::Everything()) {
  std::vector<Collider2D*> hits;
  Physics2D::OverlapPointAll(point, mask, hits);
  std::vector<std::string> names;
  for (Collider2D* c : hits) names.push_back(c->gameObject().name);
  return names;
}

// The cache of world shapes must follow every change: a move, a reshape, a layer, a disabled
// collider, an inactive or destroyed object.
TEST(Physics2D, OverlapFollowsPlacementsShapesLayersAndLifetimes) {
  HeadlessHost fx;
  GameObject& a = GameObject::Create("a");
  auto& boxA = a.Add<BoxCollider2D>();
  GameObject& b = GameObject::Create("b");
  b.Add<CircleCollider2D>();
  b.SetLayer(8);
  using V = std::vector<std::string>;
  EXPECT_EQ(Overlapping({0, 0}), (V{"a", "b"})) << "in the order enabled";
  EXPECT_EQ(Overlapping({0, 0}, LayerMask::Everything().Without(8)), (V{"a"}));

  // The queries above have already filled the cache, so an old shape left in it would still be hit
  // at the origin. The later changes are tested in the same way, after a query.
  a.transform().SetPosition({5, 0, 0});
  EXPECT_EQ(Overlapping({0, 0}), (V{"b"}));
  // The default 1 x 1 box now spans x 4.5 to 5.5. At size 4 it spans 3 to 7, which takes in 6.9.
  EXPECT_EQ(Overlapping({5.4f, 0}), (V{"a"}));
  boxA.SetSize({4, 4});
  EXPECT_EQ(Overlapping({6.9f, 0}), (V{"a"}));
  // The mask still leaves out layer 8, so b is found only if its new layer has reached the cache.
  b.SetLayer(0);
  EXPECT_EQ(Overlapping({0, 0}, LayerMask::Everything().Without(8)), (V{"b"}));

  boxA.SetEnabled(false);
  EXPECT_TRUE(Overlapping({5, 0}).empty());
  boxA.SetEnabled(true);
  // Deactivating the object takes out its collider although the collider itself stays enabled, and
  // activating brings it back.
  a.SetActive(false);
  EXPECT_TRUE(Overlapping({5, 0}).empty());
  a.SetActive(true);
  EXPECT_EQ(Overlapping({5, 0}), (V{"a"}));
  // No frame is stepped: the collider must be gone as soon as DestroyNow returns, or the query
  // would reach a destroyed object.
  DestroyNow(a);
  EXPECT_TRUE(Overlapping({5, 0}).empty());

  // A collider under a parent follows the parent's moves, whatever else moved in between.
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent);
  child.Add<BoxCollider2D>();
  child.transform().SetLocalPosition({20, 0, 0});
  EXPECT_EQ(Overlapping({20, 0}), (V{"child"}));
  // Refreshing for b's move must not mark the child as up to date with a parent move that comes
  // later.
  b.transform().SetPosition({-30, 0, 0});
  EXPECT_EQ(Overlapping({20, 0}), (V{"child"}));
  // The child's own local placement does not change here, so the cache has to notice the move
  // through the parent.
  parent.transform().SetPosition({0, 10, 0});
  EXPECT_TRUE(Overlapping({20, 0}).empty());
  EXPECT_EQ(Overlapping({20, 10}), (V{"child"}));
  parent.transform().SetLocalScale({2, 2, 1});
  // The child's centre is at 2 * 20 = 40 and its box is 2 wide, so it spans x 39 to 41.
  EXPECT_EQ(Overlapping({40.9f, 10}), (V{"child"}));
  // SetParent on the object keeps the local placement, which puts the child back at (20, 0). The
  // transform's SetParent keeps the world placement by default.
  child.SetParent(nullptr);
  EXPECT_EQ(Overlapping({20, 0}), (V{"child"})) << "its own placement again";
}

// The enabled colliders keep their enabling order through disables, re-enables and destroys in
// any position, each collider listed once.
TEST(Physics2D, EnabledCollidersKeepTheirOrderThroughDisablesAndDestroys) {
  HeadlessHost fx;
  using V = std::vector<std::string>;
  std::vector<Collider2D*> colliders;
  for (const char* name : {"a", "b", "c", "d"}) colliders.push_back(&GameObject::Create(name).Add<BoxCollider2D>());
  colliders[1]->SetEnabled(false);
  EXPECT_EQ(Overlapping({0, 0}), (V{"a", "c", "d"}));
  colliders[1]->SetEnabled(true);
  // Enabling an enabled collider must neither list it twice nor move it.
  colliders[1]->SetEnabled(true);
  EXPECT_EQ(Overlapping({0, 0}), (V{"a", "c", "d", "b"})) << "a re-enabled collider comes last, once";
  colliders[0]->gameObject().SetActive(false);
  // d is already out of the list when its object is destroyed, so the destroy must not take
  // another collider's place out.
  colliders[3]->SetEnabled(false);
  DestroyNow(colliders[3]->gameObject());
  EXPECT_EQ(Overlapping({0, 0}), (V{"c", "b"}));
  DestroyNow(colliders[2]->gameObject());
  // Activating the object counts as enabling anew: a was first and now comes after b.
  colliders[0]->gameObject().SetActive(true);
  EXPECT_EQ(Overlapping({0, 0}), (V{"b", "a"}));
}

// Many disables and enables without a query in between leave holes that are closed up as
// colliders come; the places kept for the others stay right, so a later disable takes the right
// one out.
TEST(Physics2D, ManyTogglesBetweenQueriesKeepEachColliderInItsPlace) {
  HeadlessHost fx;
  using V = std::vector<std::string>;
  std::vector<Collider2D*> colliders;
  for (const char* name : {"a", "b", "c", "d"}) colliders.push_back(&GameObject::Create(name).Add<BoxCollider2D>());
  // Each round leaves b's old place empty and adds it at the end. With no query in the loop,
  // closing up the holes cannot wait for one. The order afterwards is a, c, d, b.
  for (int i = 0; i < 300; ++i) {
    colliders[1]->SetEnabled(false);
    colliders[1]->SetEnabled(true);
  }
  // c may have shifted when holes were closed, so a stale place kept for it would take out a
  // neighbour instead.
  colliders[2]->SetEnabled(false);
  EXPECT_EQ(Overlapping({0, 0}), (V{"a", "d", "b"}));
  // The same with the first in line: a goes to the end, giving d, b, a, and then d is taken out.
  for (int i = 0; i < 300; ++i) {
    colliders[0]->SetEnabled(false);
    colliders[0]->SetEnabled(true);
  }
  colliders[3]->SetEnabled(false);
  EXPECT_EQ(Overlapping({0, 0}), (V{"b", "a"}));
}

// Three shapes in a row along +x, the middle two overlapping: a box on x 0..2, a circle of
// radius 1 at x 4, a diamond spanning x 4.5..6.5 (over the circle's right half) and a box at x 9
// on a layer the mask leaves out.
TEST(Physics2D, ARayMeetsCollidersNearestFirstUpToItsBuffer) {
  HeadlessHost fx;
  auto& box = GameObject::Create("box").Add<BoxCollider2D>();
  box.SetSize({2, 2});
  box.SetOffset({1, 0});
  GameObject& round = GameObject::Create("round");
  round.transform().SetPosition({4, 0, 0});
  auto& circle = round.Add<CircleCollider2D>();
  circle.SetRadius(1);
  auto& diamond = GameObject::Create("diamond").Add<PolygonCollider2D>();
  diamond.SetPathCount(1);
  diamond.SetPath(0, {{4.5f, 0}, {5.5f, -1}, {6.5f, 0}, {5.5f, 1}});
  GameObject& far = GameObject::Create("far");
  far.transform().SetPosition({9, 0, 0});
  far.Add<BoxCollider2D>();
  // The far box lies on the ray's line, so it would be a fourth hit in the first case if the mask
  // were ignored.
  far.SetLayer(LayerMask::NameToLayer("UI"));
  const LayerMask mask = LayerMask::Everything().Without(LayerMask::NameToLayer("UI"));

  // Distances are in world units from the origin to where the ray enters. From x = -2 the box
  // begins at 0, the circle at 3 and the diamond at 4.5, giving 2, 5 and 6.5. A shape that already
  // holds the origin is met at 0. Backwards from 3.5 the circle comes first, though the box was
  // enabled earlier, and the box's right side at 2 is 1.5 away.
  struct Case {
    const char* what;
    Vector2 origin;
    Vector2 direction;
    int capacity;
    std::vector<Collider2D*> met;
    std::vector<float> distances;
  } cases[] = {
      {"along +x from the left: each in turn", {-2, 0}, {1, 0}, 10, {&box, &circle, &diamond}, {2, 5, 6.5f}},
      {"a long direction counts as a unit one", {-2, 0}, {50, 0}, 10, {&box, &circle, &diamond}, {2, 5, 6.5f}},
      {"a full buffer keeps the nearest", {-2, 0}, {1, 0}, 2, {&box, &circle}, {2, 5}},
      {"inside the box: met at once, the rest ahead", {1, 0}, {1, 0}, 10, {&box, &circle, &diamond}, {0, 2, 3.5f}},
      {"backwards from between them", {3.5f, 0}, {-1, 0}, 10, {&circle, &box}, {0, 1.5f}},
      {"no direction: only what holds the origin, in enabling order", {4.8f, 0}, {0, 0}, 10, {&circle, &diamond}, {0, 0}},
      {"no direction over nothing", {8, 5}, {0, 0}, 10, {}, {}},
      {"a ray passing above every shape", {-2, 3}, {1, 0}, 10, {}, {}},
      {"a ray falling onto the circle from above", {4, 5}, {0, -1}, 10, {&circle}, {4}},
  };
  for (const Case& c : cases) {
    RaycastHit2D hits[10];
    // The capacity comes from the case and may be less than the array's ten, so the count returned
    // is the number written, not the number of shapes on the ray.
    const int count = Physics2D::RaycastNonAlloc(c.origin, c.direction, hits, c.capacity, mask);
    ASSERT_EQ(count, static_cast<int>(c.met.size())) << c.what;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(hits[i].collider, c.met[static_cast<size_t>(i)]) << c.what << " #" << i;
      EXPECT_NEAR(hits[i].distance, c.distances[static_cast<size_t>(i)], 1e-4f) << c.what << " #" << i;
    }
  }
  RaycastHit2D none[1];
  // The origin lies inside the box, so there is a hit to report; only the zero capacity keeps the
  // count at 0.
  EXPECT_EQ(Physics2D::RaycastNonAlloc({1, 0}, {1, 0}, none, 0), 0) << "no room, nothing written";
  // Without a mask argument the UI layer is included, so the far box left out above is now found,
  // by its holding the origin.
  EXPECT_EQ(Physics2D::RaycastNonAlloc({9, 0}, {0, 0}, none, 1), 1) << "every layer by default";
}

}  // namespace
}  // namespace host
