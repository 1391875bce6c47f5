/*
 * Checks the isometric grid view: the conversions between grid and screen positions, the static
 * flag of hidden tiles, the views kept for grid objects, and the routing of taps to them. The
 * projection tests use fixed numbers. The view tests place objects on a test island, initialise
 * the grid view and then add, move, flip, hide or remove objects to see that the views follow.
 * Taps rely on the projection, since a world position is turned back into a cell to find the view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/input/pointer_data.h"
#include "host/testing/headless_host.h"
#include "views/island/isometric_grid_view.h"
#include "views/island/island_view_fixture.h"

namespace fernwake::views {
namespace {

using foundation::GridArea;
using foundation::GridIndex;
using foundation::GridPoint;
using foundation::GridSize;
using host::Vector3;
using testing::GridViewRig;
using testing::TestObjectView;

// Adds one per matching log text, however often the fragment occurs in it. The count shows that a
// second call logged again, which Contains cannot tell.
size_t CountErrors(const host::HeadlessHost& fx, std::string_view fragment) {
  size_t n = 0;
  for (const std::string& text : fx.logs.Texts(host::LogLevel::Error)) n += text.find(fragment) != std::string::npos;
  return n;
}

void ExpectNear(Vector3 expected, Vector3 actual) {
  // EXPECT_FLOAT_EQ allows a few units in the last place, which is next to no slack where the
  // expected value is 0.
  EXPECT_FLOAT_EQ(expected.x, actual.x);
  EXPECT_FLOAT_EQ(expected.y, actual.y);
  EXPECT_FLOAT_EQ(expected.z, actual.z);
}

// ---- the projection ----

TEST(GridViewProjection, GridToLocalAtTheBottomCornerOfTheDiamond) {
  struct Case {
    GridPoint point;
    Vector3 expected;
  };
  // The rows fit x = 50 * (U - V) and y = -25 * (U + V) - 50. For (3, 1) that gives x = 100 and y
  // = -100 - 50 = -150. The extra -50 moves from the top corner of the cell's diamond to its
  // bottom corner.
  const Case cases[] = {
      {{0, 0}, {0, -50, 0}},     {{3, 1}, {100, -150, 0}}, {{0.5f, 0.5f}, {0, -75, 0}},
      {{1, 0}, {50, -75, 0}},    {{0, 1}, {-50, -75, 0}},  {{-2, -2}, {0, 50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point.ToString());
    ExpectNear(c.expected, IsometricGridView::GridPointToLocalPosition(c.point));
    // Only whole coordinates name a cell exactly, so the index form is compared just for those;
    // (0.5, 0.5) skips it.
    if (c.point.U == std::floor(c.point.U) && c.point.V == std::floor(c.point.V)) {
      ExpectNear(c.expected, IsometricGridView::GridIndexToLocalPosition(GridIndex(c.point)));
    }
  }
}

TEST(GridViewProjection, LocalToGridIsThePlainInverse) {
  struct Case {
    Vector3 position;
    GridPoint point;
    GridIndex index;
  };
  // Here U + V = -y / 25 and U - V = x / 50, without the 50 that the outward conversion takes off.
  // (50, -25) gives a sum of 1 and a difference of 1, hence (1, 0). The index rounds down and not
  // towards zero: 0.98 falls in cell 0 and -0.2 in cell -1.
  const Case cases[] = {
      {{0, -50}, {1, 1}, {1, 1}},
      {{0, -49}, {0.98f, 0.98f}, {0, 0}},
      {{50, -25}, {1, 0}, {1, 0}},
      {{-50, -25}, {0, 1}, {0, 1}},
      {{0, 10}, {-0.2f, -0.2f}, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point.ToString());
    const GridPoint point = IsometricGridView::LocalPositionToGridPoint(c.position);
    EXPECT_NEAR(c.point.U, point.U, 1e-5);
    EXPECT_NEAR(c.point.V, point.V, 1e-5);
    EXPECT_EQ(c.index, IsometricGridView::LocalPositionToGridIndex(c.position));
  }
  // Out to a position and back adds (1, 1): the building preview relies on the pairing.
  const GridPoint back = IsometricGridView::LocalPositionToGridPoint(IsometricGridView::GridPointToLocalPosition({4.25f, 7.5f}));
  // (4.25, 7.5) goes out to (-162.5, -343.75). Coming back, the sum is 13.75 and the difference
  // -3.25, hence (5.25, 8.5).
  EXPECT_NEAR(5.25f, back.U, 1e-5);
  EXPECT_NEAR(8.5f, back.V, 1e-5);
}

TEST(GridViewProjection, WorldConversionsMoveOnlyByTheViewsPosition) {
  host::HeadlessHost fx;
  GridViewRig rig;
  rig.object.transform().SetPosition({1000, 500, 0});
  rig.object.transform().SetLocalScale({2, 2, 1});  // not applied
  ExpectNear({1100, 350, 0}, rig.view.GridIndexToWorldPosition({3, 1}));
  // One unit above the corner on purpose. At y = 350 the point would lie on the boundary and read
  // as cell (4, 2); at 351 it is about (3.98, 1.98), which rounds down to (3, 1).
  EXPECT_EQ(GridIndex(3, 1), rig.view.WorldPositionToGridIndex({1100, 351, 0}));
  const GridPoint p = rig.view.WorldPositionToGridPoint({1000, 450, 0});
  EXPECT_NEAR(1, p.U, 1e-5);
  EXPECT_NEAR(1, p.V, 1e-5);
}

TEST(GridViewProjection, SortingOrderRoundsTiesToEven) {
  struct Case {
    GridPoint point;
    int sizeU;
    int order;
  };
  // The rows fit 100 * (U + V - sizeU), so (3, 4) with size 2 gives 500. Rounding ties away from
  // zero would give 13 and -63 where 12 and -62 are expected. The last row comes to about 2e11 and
  // must stop at the largest int instead of overflowing.
  const Case cases[] = {
      {{3, 4}, 2, 500},
      {{1.0625f, 0.0625f}, 1, 12},   // 12.5
      {{1.3125f, 0.0625f}, 1, 38},   // 37.5
      {{0.375f, 0}, 1, -62},         // -62.5
      {{0.125f, 0.0625f}, 0, 19},    // 18.75
      {{1e9f, 1e9f}, 0, 2147483647},  // beyond the range: its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point.ToString());
    EXPECT_EQ(c.order, GridObjectBaseView::GetSortingOrder(c.point, {c.sizeU, 1}));
  }
}

TEST(GridViewProjection, AWalkerStandsOnItsPoint) {
  host::HeadlessHost fx;
  host::GameObject& grid = host::GameObject::Create("Grid");
  host::GameObject& walker = host::GameObject::Create("Walker", &grid);
  struct Walker final : GridObjectBaseView {};
  Walker& view = walker.Add<Walker>();
  // The plain projection of (2.5, 2.5) would give y = -175. A view placed by a point sits 50
  // higher, at -25 * 5 = -125, without the drop to the bottom corner.
  view.UpdatePosition(GridPoint{2.5f, 2.5f}, GridSize::One);
  ExpectNear({0, -125, 0}, walker.transform().localPosition());
}

// ---- the flag of hidden tiles ----

TEST(GridViewTilesHidden, RaisesOnlyOnAChange) {
  IsometricGridView::ResetTilesHiddenForTesting();
  std::vector<bool> raised;
  host::EventSubscription<bool> sub(IsometricGridView::TilesHiddenChangedEvent, [&](bool h) { raised.push_back(h); });
  // The flag was just reset to false, so this call changes nothing and must not reach the handler;
  // of the four calls, the second and the fourth do.
  IsometricGridView::SetTilesHidden(false);
  IsometricGridView::SetTilesHidden(true);
  IsometricGridView::SetTilesHidden(true);
  IsometricGridView::SetTilesHidden(false);
  EXPECT_EQ((std::vector<bool>{true, false}), raised);
  // Unsubscribes before the flag is reset, so the reset cannot call the handler.
  sub.Reset();
  IsometricGridView::ResetTilesHiddenForTesting();
}

// ---- object views ----

TEST(GridView, MakesAViewPerObjectAndFollowsTheGrid) {
  host::HeadlessHost fx;
  GridViewRig rig;
  auto& building = rig.island.Place("b1", {4, 5, 2, 2}, "hut", true);
  auto& road = rig.island.Place("r1", {0, 0, 1, 1}, "road", true);
  rig.Initialize();
  ASSERT_NE(nullptr, rig.ViewOf(building));
  ASSERT_NE(nullptr, rig.ViewOf(road));
  EXPECT_EQ("hut (4,5)", rig.ViewOf(building)->gameObject().name);
  EXPECT_EQ("road (0,0)", rig.ViewOf(road)->gameObject().name);
  EXPECT_EQ(1, rig.ViewOf(road)->initializeCount);
  ExpectNear(IsometricGridView::GridIndexToLocalPosition({4, 5}), rig.ViewOf(building)->gameObject().transform().localPosition());

  // Added later through the grid.
  auto& later = rig.island.Place("b2", {9, 9, 1, 1}, "shop");
  // No second Initialize is needed: the grid view learns of the new object from the grid.
  ASSERT_NE(nullptr, rig.ViewOf(later));
  EXPECT_EQ(3u, rig.view.GridObjectViews().size());

  // Removed: the view goes at the end of the frame.
  host::Ref<TestObjectView> laterView(rig.ViewOf(later));
  rig.island.grid.RemoveGridObject(later);
  // The lookup forgets the object at once, while the view's game object lasts until the frame
  // ends; the Ref taken above shows when it goes.
  EXPECT_EQ(nullptr, rig.view.GetGridObjectView(&later));
  fx.Step();
  EXPECT_FALSE(laterView);
}

TEST(GridView, AViewBoundAgainTakesOnlyTheNewObjectsName) {
  host::HeadlessHost fx;
  GridViewRig rig;
  auto& first = rig.island.Place("b1", {12, 34, 1, 1}, "longer-key", true);
  auto& second = rig.island.Place("b2", {5, 6, 1, 1}, "hut");
  rig.Initialize();
  TestObjectView* view = rig.ViewOf(first);
  ASSERT_NE(nullptr, view);
  EXPECT_EQ("longer-key (12,34)", view->gameObject().name);
  // The name is rewritten in place: nothing of the longer old one may stay.
  view->Initialize(second, rig.dependencies);
  // Comparing the whole string catches a leftover tail: nine new characters written over the old
  // name without shortening it would read "hut (5,6)y (12,34)".
  EXPECT_EQ("hut (5,6)", view->gameObject().name);
}

TEST(GridView, LogsWhatItCannotShow) {
  host::HeadlessHost fx;
  GridViewRig rig;
  rig.Initialize();
  auto& stone = rig.island.Place("s1", {1, 1, 1, 1}, "stone");
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Unexpected IGridObject implementation encountered"));
  EXPECT_EQ(nullptr, rig.view.GetGridObjectView(&stone));
  rig.view.HideGridObject(stone);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "GridObject s1 has no View!"));
  rig.island.grid.RemoveGridObject(stone);
  // One error comes from the hide and one from the removal, since both look for a view that was
  // not made.
  EXPECT_EQ(2u, CountErrors(fx, "GridObject s1 has no View!"));
  rig.view.ShowGridObject(stone);  // nothing, no log
  EXPECT_EQ(2u, CountErrors(fx, "GridObject s1 has no View!"));
}

TEST(GridView, AnObjectListedTwiceKeepsItsFirstViewOnly) {
  host::HeadlessHost fx;
  GridViewRig rig;
  auto& building = rig.island.Place("b1", {4, 5, 1, 1}, "hut", true);
  rig.island.buildings.push_back(&building);  // listed twice
  rig.Initialize();
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "GridObject b1 was already added!"));
  EXPECT_EQ(rig.factory.made[0].get(), rig.ViewOf(building));
  EXPECT_EQ(1u, rig.view.GridObjectViews().size());
  // Both entries in the list led to a view being made. The duplicate is gone without a frame being
  // stepped, so it is destroyed at once.
  EXPECT_FALSE(rig.factory.made[1]);  // the second is not left drawing

}

TEST(GridView, FlipSurvivesMovesAndUnflippingKeepsTheMagnitude) {
  host::HeadlessHost fx;
  GridViewRig rig;
  auto& building = rig.island.Place("b1", {4, 5, 1, 1}, "hut", true);
  rig.Initialize();
  host::Transform& t = rig.ViewOf(building)->gameObject().transform();
  // A magnitude other than 1 makes a flip that writes plain 1 or -1 visible.
  t.SetLocalScale({1.5f, 2, 1});
  building.Flip();
  EXPECT_FLOAT_EQ(-1.5f, t.localScale().x);
  building.MoveTo({7, 7, 1, 1});
  EXPECT_FLOAT_EQ(-1.5f, t.localScale().x);
  ExpectNear(IsometricGridView::GridIndexToLocalPosition({7, 7}), t.localPosition());
  building.Flip();
  EXPECT_FLOAT_EQ(1.5f, t.localScale().x);
  EXPECT_FLOAT_EQ(2.0f, t.localScale().y);
}

TEST(GridView, AViewOutlivingItsObjectLetsGoWithoutTouchingIt) {
  host::HeadlessHost fx;
  GridViewRig rig;
  auto object =
      std::make_unique<testing::TestGridObject>("b1", GridArea{4, 5, 1, 1}, foundation::SurfaceType::Grass, "hut");
  host::GameObject& holder = host::GameObject::Create("HutView");
  auto& view = holder.Add<TestObjectView>();
  view.Initialize(*object, rig.dependencies);
  ASSERT_EQ(object.get(), view.GridObject());

  // Released by whoever took it off the grid while its view still stands.
  object.reset();
  // The view notices that its object has been released and answers null, so the UpdateFlip call
  // that follows has no object to read.
  EXPECT_EQ(nullptr, view.GridObject());
  view.UpdateFlip();
  host::DestroyNow(holder);  // its subscriptions let go of the released object's events untouched
}

TEST(GridView, AMovedBuildingShowsAgain) {
  host::HeadlessHost fx;
  GridViewRig rig;
  auto& building = rig.island.Place("b1", {4, 5, 1, 1}, "hut", true);
  rig.Initialize();
  rig.view.HideGridObject(building);
  EXPECT_FALSE(rig.ViewOf(building)->gameObject().activeSelf());
  // Raised directly with the object's area unchanged, so it is the island's event that brings the
  // view back, not a change of position.
  rig.island.BuildingMovedEvent.Raise(building);
  EXPECT_TRUE(rig.ViewOf(building)->gameObject().activeSelf());
}

// ---- taps ----

host::PointerData PointerAt(Vector3 world) {
  // Just the world position of the hit is filled in; the rest keeps its defaults.
  host::PointerData data;
  data.pointerCurrentRaycast.worldPosition = world;
  return data;
}

TEST(GridView, HandsTapsToTheViewUnderTheFinger) {
  host::HeadlessHost fx;
  GridViewRig rig;
  auto& building = rig.island.Place("b1", {4, 5, 2, 2}, "hut", true);
  rig.Initialize();
  TestObjectView* view = rig.ViewOf(building);
  // The middle of the footprint's top cell (3, 4), and an empty cell.
  host::PointerData onBuilding = PointerAt(rig.view.GridPointToWorldPosition({2.5f, 3.5f}));
  // The way out and back adds (1, 1): the tap made from (2.5, 3.5) is read as (3.5, 4.5), which is
  // cell (3, 4) of the building, and this one as (10.5, 10.5), which is cell (10, 10) and empty.
  host::PointerData onGrass = PointerAt(rig.view.GridPointToWorldPosition({9.5f, 9.5f}));

  EXPECT_TRUE(rig.view.HandlePointerClick(onBuilding));
  EXPECT_TRUE(rig.view.HandlePointerDown(onBuilding));
  EXPECT_EQ(1, view->clicks);
  EXPECT_EQ(1, view->downs);
  // The view does not take releases or drags.
  EXPECT_FALSE(rig.view.HandlePointerUp(onBuilding));
  EXPECT_FALSE(rig.view.HandleDrag(onBuilding));
  EXPECT_FALSE(rig.view.HandlePointerClick(onGrass));

  // Hidden during move mode: not handled.
  rig.view.HideGridObject(building);
  EXPECT_FALSE(rig.view.HandlePointerClick(onBuilding));
  EXPECT_EQ(1, view->clicks);
  // Disabled view: not handled either.
  rig.view.ShowGridObject(building);
  // The game object is active again here, so this checks the component's own switch apart from
  // hiding.
  view->SetEnabled(false);
  EXPECT_FALSE(rig.view.HandlePointerClick(onBuilding));
}

}  // namespace
}  // namespace fernwake::views
