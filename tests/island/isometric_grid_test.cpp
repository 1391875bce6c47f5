/*
 * Drives a grid of cells through placing, moving, removing, finding and saving objects, and checks
 * the geometry and surface queries beside them. An object enters through AddGridObject; from then
 * on the grid follows its move event and keeps the held cells in step until the object is removed.
 * A refused add returns false and logs, while an illegal move throws out of MoveTo. Saving writes
 * one entry per object under its anchor cell and can share unchanged entries with the save handed
 * in. Areas are given by their highest cell and extend towards lower u and v.
 */
#include "island/isometric_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "host/core/event_subscription.h"
#include "host/core/log.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/grid_storage.h"
#include "test_grid_object.h"

namespace fernwake::island::testing {
namespace {

using foundation::Direction;
using foundation::GridArea;
using foundation::GridIndex;
using foundation::GridPoint;
using foundation::GridSize;
using foundation::SurfaceType;
using host::LogLevel;

using Cells = std::vector<GridIndex>;

TEST(IsometricGridTest, SideStripsAndEmptyNeighbours) {
  IsometricGrid grid(PlainSetup(40, 40), false);
  struct Case {
    GridArea area;
    Cells ne, se, sw, nw;
  };
  // GridArea(5, 5, 2, 2) covers u 4 to 5 and v 4 to 5, so its strips lie at v = 3 (NE), u = 6
  // (SE), v = 6 (SW) and u = 3 (NW). Corner cells such as (6, 3) belong to no strip. The area at
  // (1, 0) sized 3 x 2 starts at (-1, -1), so its NE and NW strips fall wholly outside the grid.
  const Case cases[] = {
      {GridArea(5, 5, 2, 2), {{4, 3}, {5, 3}}, {{6, 4}, {6, 5}}, {{4, 6}, {5, 6}}, {{3, 4}, {3, 5}}},
      {GridArea(5, 5, 2, 3), {{4, 2}, {5, 2}}, {{6, 3}, {6, 4}, {6, 5}}, {{4, 6}, {5, 6}}, {{3, 3}, {3, 4}, {3, 5}}},
      {GridArea(0, 0, 1, 1), {}, {{1, 0}}, {{0, 1}}, {}},
      // At the far corner only the inner sides remain.
      {GridArea(39, 39, 2, 1), {{38, 38}, {39, 38}}, {}, {}, {{37, 39}}},
      // Partly outside: only the strip cells inside the grid.
      {GridArea(1, 0, 3, 2), {}, {{2, 0}}, {{0, 1}, {1, 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area.ToString());
    EXPECT_EQ(grid.CalcDirectNeighboursUVCN(c.area, Direction::NE), c.ne);
    EXPECT_EQ(grid.CalcDirectNeighboursUVCN(c.area, Direction::SE), c.se);
    EXPECT_EQ(grid.CalcDirectNeighboursUVCN(c.area, Direction::SW), c.sw);
    EXPECT_EQ(grid.CalcDirectNeighboursUVCN(c.area, Direction::NW), c.nw);
    // On a grid without objects the empty neighbours are the four strips joined in the order NE,
    // SE, SW, NW. The comparison depends on that order.
    Cells all = c.ne;
    for (const Cells* side : {&c.se, &c.sw, &c.nw}) all.insert(all.end(), side->begin(), side->end());
    EXPECT_EQ(grid.GetEmptyNeighbours(c.area), all);
  }

  host::LogCapture log;
  // A strip belongs to a single side. A combined direction gives an empty list and an error in the
  // log, not an exception.
  EXPECT_TRUE(grid.CalcDirectNeighboursUVCN(GridArea(5, 5, 1, 1), Direction::SE_NE).empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Direction 'SE_NE' cannot be used to CalcDirectNeighboursUVCN!"));
}

TEST(IsometricGridTest, NeighbourQueriesListEachObjectOnceAndSkipOccupiedCells) {
  IsometricGrid grid(PlainSetup(20, 20), false);
  // The centre covers u and v from 4 to 5. The road fills both NE cells, (4, 3) and (5, 3), and
  // the lake both SE cells, (6, 4) and (6, 5), so each would be listed twice if the query did not
  // drop repeats.
  TestGridObject centre("centre", GridArea(5, 5, 2, 2));
  TestGridObject road("road", GridArea(6, 3, 3, 1), SurfaceType::AnyPlayerBuildable, "path");  // NE strip and beyond
  TestGridObject lake("lake", GridArea(7, 6, 2, 3));                                             // SE strip
  for (TestGridObject* o : {&centre, &road, &lake}) ASSERT_TRUE(grid.AddGridObject(*o));

  // The road comes first because the NE side is walked before the SE side.
  EXPECT_EQ(grid.GetDirectNeighbours(centre), (std::vector<IGridObject*>{&road, &lake}));
  EXPECT_EQ(grid.GetDirectNeighbours(centre, [](const IGridObject& o) { return o.BaseKey() == "path"; }),
            (std::vector<IGridObject*>{&road}));
  EXPECT_TRUE(grid.ContainsDirectNeighbour(centre, [](const IGridObject& o) { return o.BaseKey() == "path"; }));
  // An empty predicate matches nothing here, whereas leaving the argument out of
  // GetDirectNeighbours applies no filter.
  EXPECT_FALSE(grid.ContainsDirectNeighbour(centre, {}));
  // Only the SW and NW strips remain. The lake also holds (6, 6), but that is a corner cell and
  // takes nothing from the SW strip.
  EXPECT_EQ(grid.GetEmptyNeighbours(centre.Area()), (Cells{{4, 6}, {5, 6}, {3, 4}, {3, 5}}));
}

// Shares are rounded to steps of 0.05 over the cells that have a surface. Presence does not go by
// the rounded share, so a surface with the share 0 is still reported by HasSurfaceType.
TEST(IsometricGridTest, SurfaceSharesAndPresence) {
  struct Case {
    std::vector<std::string> rows;
    std::vector<std::pair<SurfaceType, float>> shares;
    bool land;
  };
  const Case cases[] = {
      // 30 grass and 10 sand cells; the row of no surface does not count.
      {{"GGGGGGGGGG", "GGGGGGGGGG", "GGGGGGGGGG", "SSSSSSSSSS", ".........."},
       {{SurfaceType::Grass, 0.75f}, {SurfaceType::Sand, 0.25f}},
       true},
      // 1 rock cell among 100 has the share 0 and still counts as present.
      {{std::string(99, 'W') + "R"}, {{SurfaceType::Water, 1.0f}, {SurfaceType::Rock, 0.0f}}, true},
      // 1 of 40 is 0.025, half a step: the tie goes to the even step, 0.
      {{std::string(39, 'W') + "B"}, {{SurfaceType::Water, 1.0f}, {SurfaceType::Beach, 0.0f}}, true},
      // 8 of 100 is 1.6 steps, rounded up to 0.1; 92 of 100 is 18.4 steps, rounded down to 0.9.
      {{std::string(92, 'W') + "BBBBBBBB"}, {{SurfaceType::Water, 0.9f}, {SurfaceType::Beach, 0.1f}}, true},
      // Surfaces met again after another count with their first run, in the order first met.
      {{"GSGS", "SGSG", "SSSS", "SSSS"}, {{SurfaceType::Grass, 0.25f}, {SurfaceType::Sand, 0.75f}}, true},
      {{"WWW", "WWW"}, {{SurfaceType::Water, 1.0f}}, false},
      {{"...", "..."}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.front());
    IsometricGrid grid(DrawnSetup(c.rows), false);
    std::vector<std::pair<SurfaceType, float>> shares;
    // Copied into a vector so that the order of the surfaces is checked as well as their shares.
    for (const auto& [surface, share] : grid.SurfaceTypePercentages()) shares.emplace_back(surface, share);
    ASSERT_EQ(shares.size(), c.shares.size());
    for (size_t i = 0; i < shares.size(); ++i) {
      EXPECT_EQ(shares[i].first, c.shares[i].first);
      // A step of 0.05 has no exact float form, hence the small tolerance.
      EXPECT_NEAR(shares[i].second, c.shares[i].second, 1e-6f);
      EXPECT_TRUE(grid.HasSurfaceType(shares[i].first));
    }
    // A single land cell is enough: the map with 1 rock cell among 99 water cells counts as having
    // land, while the map of water alone does not.
    EXPECT_EQ(grid.HasSurfaceType(SurfaceType::AnyTypeOfLand), c.land);
    EXPECT_FALSE(grid.HasSurfaceType(SurfaceType::None));
  }
  IsometricGrid grid(DrawnSetup({"GS"}), false);
  // Both surfaces are on the map, yet a mask joined from the two answers false, unlike
  // AnyTypeOfLand, which one land surface satisfies. Callers that want either of two surfaces have
  // to ask for them one by one.
  EXPECT_FALSE(grid.HasSurfaceType(SurfaceType::Grass | SurfaceType::Sand));
  EXPECT_FALSE(grid.HasSurfaceType(SurfaceType::Water));
}

TEST(IsometricGridTest, BoundsBuildableAndOpenAreas) {
  // Column 0 water, column 1 grass, column 2 none, columns 3.. grass; 40 × 40.
  std::vector<std::string> rows(40, "WG." + std::string(37, 'G'));
  // Both grids have the same surfaces, so a difference in their answers comes from the second
  // constructor argument alone. With it set, IsOpenArea and AddGridObject accept cells whose
  // surface does not fit the mask, but the bounds still hold.
  IsometricGrid grid(DrawnSetup(rows), false);
  IsometricGrid visiting(DrawnSetup(rows), true);
  for (const GridIndex& outside : {GridIndex(40, 0), GridIndex(0, 40), GridIndex(-1, 5)}) {
    EXPECT_FALSE(grid.IsWithinBounds(outside)) << outside.ToString();
    EXPECT_EQ(grid.GetSurfaceType(outside), SurfaceType::None);
  }
  // From (39, 39) a size of 40 reaches back to exactly 0; a size of 41 would reach -1 and leave
  // the grid.
  EXPECT_TRUE(grid.IsWithinBounds(GridArea(39, 39, 40, 40)));
  EXPECT_FALSE(grid.IsWithinBounds(GridArea(39, 39, 41, 1)));
  // With no cells there is none that could lie outside, so the answer is true even for an anchor
  // beyond the grid. AddGridObject still refuses such an area, so this check alone does not tell
  // whether an object can enter.
  EXPECT_TRUE(grid.IsWithinBounds(GridArea(99, 99, 0, 0)));  // no cells

  EXPECT_TRUE(grid.IsBuildable(1, 0, SurfaceType::Grass));
  EXPECT_FALSE(grid.IsBuildable(0, 0, SurfaceType::AnyTypeOfLand));
  // A cell of no surface is not covered by All; only the mask None accepts it.
  EXPECT_FALSE(grid.IsBuildable(2, 0, SurfaceType::All));
  EXPECT_TRUE(grid.IsBuildable(2, 0, SurfaceType::None));

  TestGridObject blocker("blocker", GridArea(5, 5, 1, 1));
  ASSERT_TRUE(grid.AddGridObject(blocker));
  struct Case {
    GridArea area;
    SurfaceType mask;
    const IGridObject* ignore;
    bool open;
    bool openWhenVisiting;
  };
  // The 2 x 2 area at (6, 6) starts at (5, 5), the blocker's only cell. It is closed until the
  // blocker is passed as the object to ignore, whose cells then count as free.
  const Case cases[] = {
      {GridArea(1, 1, 1, 2), SurfaceType::Grass, nullptr, true, true},
      {GridArea(1, 1, 2, 1), SurfaceType::Grass, nullptr, false, true},  // water at u = 0
      {GridArea(2, 0, 1, 1), SurfaceType::AnyTypeOfLand, nullptr, false, true},
      {GridArea(6, 6, 2, 2), SurfaceType::Grass, nullptr, false, true},  // on the blocker
      {GridArea(6, 6, 2, 2), SurfaceType::Grass, &blocker, true, true},
      {GridArea(40, 3, 1, 1), SurfaceType::All, nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area.ToString());
    EXPECT_EQ(grid.IsOpenArea(c.area, c.mask, c.ignore), c.open);
    if (c.area == GridArea(6, 6, 2, 2)) continue;  // the visiting grid holds no blocker
    EXPECT_EQ(visiting.IsOpenArea(c.area, c.mask, c.ignore), c.openWhenVisiting);
  }

  // Cell (0, 3) is water, so the object's own grass mask decides: the ordinary grid turns it away
  // and the visiting grid takes it.
  TestGridObject grassOnly("grassOnly", GridArea(0, 3, 1, 1), SurfaceType::Grass);
  host::LogCapture log;
  EXPECT_FALSE(grid.AddGridObject(grassOnly));
  EXPECT_TRUE(visiting.AddGridObject(grassOnly));
  visiting.RemoveGridObject(grassOnly);
}

// Fixture with an empty 40 x 40 grid that writes down the grid's events as text, in the order they
// are raised. Tests compare this list to show that a refused change raises nothing and that a
// successful one is reported once.
class GridChangesTest : public ::testing::Test {
 protected:
  GridChangesTest() : grid(PlainSetup(40, 40), false) {
    added = host::EventSubscription<IGridObject&>(grid.GridObjectAddedEvent,
                                                   [this](IGridObject& o) { events.push_back("added " + o.UniqueIdentifier()); });
    removed = host::EventSubscription<IGridObject&>(grid.GridObjectRemovedEvent, [this](IGridObject& o) {
      events.push_back("removed " + o.UniqueIdentifier());
    });
    // The moved event passes the area the object has left. The new one can be read from the object
    // itself.
    moved = host::EventSubscription<IGridObject&, GridArea>(grid.GridObjectMovedEvent, [this](IGridObject& o, GridArea from) {
      events.push_back("moved " + o.UniqueIdentifier() + " from " + from.ToString());
    });
  }

  // The handlers write into the event list, so the subscriptions are declared after the grid and
  // the list: members are destroyed in reverse order, which ends the subscriptions before the
  // things they refer to.
  IsometricGrid grid;
  std::vector<std::string> events;
  host::EventSubscription<IGridObject&> added, removed;
  host::EventSubscription<IGridObject&, GridArea> moved;
  host::LogCapture log;
};

TEST_F(GridChangesTest, EnteringRefusalsChangeNothing) {
  TestGridObject first("a", GridArea(5, 5, 2, 2));
  ASSERT_TRUE(grid.AddGridObject(first));

  // Covers u and v from 5 to 6 and shares just the cell (5, 5) with the first object. One held
  // cell is enough for a refusal.
  TestGridObject over("b", GridArea(6, 6, 2, 2));
  EXPECT_FALSE(grid.AddGridObject(over));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "[Island01] GridObject's 'b' Area ((6,6);(2x2)) overlaps with existing object or is placed "
                           "in a non-buildable area."));
  // Column 39 is still inside and column 40 is not; an area that is partly outside is refused as a
  // whole.
  TestGridObject outside("c", GridArea(40, 5, 2, 2));
  EXPECT_FALSE(grid.AddGridObject(outside));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[Island01] GridObject's 'c' Area ((40,5);(2x2)) is out of bounds."));
  // The cell is free, but the unique identifier is already in the grid. Identifiers have to be
  // distinct because objects are also looked up by them.
  TestGridObject sameId("a", GridArea(20, 20, 1, 1));
  EXPECT_FALSE(grid.AddGridObject(sameId));
  // Adding the same object twice is refused too, and its first entry stays as it was.
  EXPECT_FALSE(grid.AddGridObject(first));
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);

  EXPECT_EQ(events, (std::vector<std::string>{"added a"}));
  for (GridIndex cell : first.Area().Indices()) EXPECT_EQ(grid.FindGridObject(cell), &first);
  EXPECT_EQ(grid.FindGridObject(GridIndex(20, 20)), nullptr);
  EXPECT_EQ(grid.FindGridObject("a"), &first);
  // The grid subscribes once per entered object. A second subscription from the repeated add would
  // have one move handled twice, and a refused object must not be followed at all.
  EXPECT_EQ(first.MovedEvent().Count(), 1u);
  EXPECT_EQ(sameId.MovedEvent().Count(), 0u);
  EXPECT_EQ(grid.Serialize().InternalDictionary()->size(), 1u);
}

// Entries are saved under the anchor cell. An object without cells overlaps nothing, so without
// its own refusal it could enter at (5, 5) and claim the key of the object that really stands
// there.
TEST_F(GridChangesTest, AnAreaWithoutCellsIsRefusedAndCannotTakeASaveKey) {
  TestGridObject placed("placed", GridArea(5, 5, 1, 1));
  TestGridObject empty("empty", GridArea(5, 5, 0, 0));
  ASSERT_TRUE(grid.AddGridObject(placed));
  EXPECT_FALSE(grid.AddGridObject(empty));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[Island01] GridObject's 'empty' Area ((5,5);(0x0)) is out of bounds."));
  EXPECT_FALSE(grid.ContainsGridObject(empty));

  const persistence::StorageDictionary saved = grid.Serialize();
  ASSERT_EQ(saved.InternalDictionary()->size(), 1u);
  persistence::StorageDictionary entry = saved;
  EXPECT_EQ(entry.GetStorageDict("(5,5)").GetStorageDict("GridTile").Get<std::string>("Id", ""), "placed");

  // Shrinking a placed object to nothing is an illegal move too.
  EXPECT_THROW(placed.MoveTo(GridArea(5, 5, 0, 0)), std::invalid_argument);
  // The refused shrink leaves the cell with its holder.
  EXPECT_EQ(grid.FindGridObject(5, 5), &placed);
}

TEST_F(GridChangesTest, MovingOverlapsItsOwnCellsAndFreesTheRest) {
  TestGridObject house("house", GridArea(5, 5, 2, 2));
  ASSERT_TRUE(grid.AddGridObject(house));
  // The old cells span u 4 to 5 and the new ones u 5 to 6. Column 5 belongs to both, so the
  // object's own cells must not count as an overlap, and only column 4 is freed.
  house.MoveTo(GridArea(6, 5, 2, 2));
  EXPECT_EQ(grid.FindGridObject(4, 4), nullptr);
  EXPECT_EQ(grid.FindGridObject(4, 5), nullptr);
  for (GridIndex cell : GridArea(6, 5, 2, 2).Indices()) EXPECT_EQ(grid.FindGridObject(cell), &house);
  EXPECT_EQ(events.back(), "moved house from ((5,5);(2x2))");
  // Moving does not add a second subscription.
  EXPECT_EQ(house.MovedEvent().Count(), 1u);
}

TEST_F(GridChangesTest, AMoveOntoAnOccupiedCellThrowsAndLeavesTheOldCellsHeld) {
  TestGridObject house("house", GridArea(5, 5, 2, 2));
  TestGridObject tree("tree", GridArea(8, 5, 1, 1));
  ASSERT_TRUE(grid.AddGridObject(house));
  ASSERT_TRUE(grid.AddGridObject(tree));
  // Drops the two added events so that the list shows only what the failed move raises.
  events.clear();
  try {
    // The target covers u 7 to 8 and v 4 to 5, and the tree stands on (8, 5). The exception from
    // the grid's check travels through the object's move event back to this caller.
    house.MoveTo(GridArea(8, 5, 2, 2));
    FAIL() << "the move was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "GridObject moved to illegal position, Overlaps with other object!");
  }
  for (GridIndex cell : GridArea(5, 5, 2, 2).Indices()) EXPECT_EQ(grid.FindGridObject(cell), &house);
  // This target cell was free, and it stays free: the check has to cover the whole target before
  // the first cell is written, or a failed move would leave the house on part of it.
  EXPECT_EQ(grid.FindGridObject(7, 5), nullptr);
  EXPECT_EQ(grid.FindGridObject(8, 5), &tree);
  EXPECT_TRUE(events.empty());
  // The event stays usable after the throw: the next legal move goes through.
  house.MoveTo(GridArea(5, 6, 2, 2));
  EXPECT_EQ(grid.FindGridObject(5, 6), &house);
  // The later move frees the cells the grid still held for the house, v = 4 among them, although a
  // failed move came in between.
  EXPECT_EQ(grid.FindGridObject(5, 4), nullptr);
}

TEST_F(GridChangesTest, RemovingClearsTheEnteredCellsWhateverTheAreaSaysNow) {
  TestGridObject house("house", GridArea(5, 5, 2, 2));
  ASSERT_TRUE(grid.AddGridObject(house));
  // Changes the object's area without raising its move event, so the grid still holds the four old
  // cells while the object names another place. Clearing by the current area would leave those
  // four pointing at a removed object.
  house.SetAreaSilently(GridArea(20, 20, 1, 1));
  EXPECT_TRUE(grid.RemoveGridObject(house));
  for (GridIndex cell : GridArea(5, 5, 2, 2).Indices()) EXPECT_EQ(grid.FindGridObject(cell), nullptr);
  // Removal also ends the grid's subscription to the object's moves.
  EXPECT_EQ(house.MovedEvent().Count(), 0u);
  EXPECT_FALSE(grid.RemoveGridObject(house));
  // The second removal is only logged. Its message quotes the object's present area, not the one
  // it was entered with.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[Island01] Grid does not contain house at ((20,20);(1x1))."));
  EXPECT_EQ(events, (std::vector<std::string>{"added house", "removed house"}));
  // A removed object's moves no longer reach the grid.
  house.MoveTo(GridArea(1, 1, 1, 1));
  EXPECT_EQ(grid.FindGridObject(1, 1), nullptr);
}

TEST_F(GridChangesTest, FindingAndListing) {
  // The bench covers u 2 to 3 and v 1 to 2, and the long path covers column 5 from v = 1 to 3.
  // They are entered in the order a, b, c, which the area query further down does not follow.
  TestGridObject a("a", GridArea(3, 2, 2, 2), SurfaceType::AnyPlayerBuildable, "bench");
  TestGridObject b("b", GridArea(0, 0, 1, 1), SurfaceType::AnyPlayerBuildable, "path");
  TestGridObject c("c", GridArea(5, 3, 1, 3), SurfaceType::AnyPlayerBuildable, "path");
  for (TestGridObject* o : {&a, &b, &c}) ASSERT_TRUE(grid.AddGridObject(*o));

  // Rounding down instead would give column -1 and find nothing.
  EXPECT_EQ(grid.FindGridObject(GridPoint(-0.5f, 0.3f)), &b);  // truncated toward zero: cell (0, 0)
  EXPECT_EQ(grid.FindGridObject(GridPoint(2.9f, 1.2f)), &a);   // cell (2, 1)
  EXPECT_EQ(grid.FindGridObject(host::Vector2Int{5, 1}), &c);
  EXPECT_EQ(grid.FindGridObject(GridIndex(-1, 0)), nullptr);
  const IsometricGrid::Predicate isPath = [](const IGridObject& o) { return o.BaseKey() == "path"; };
  EXPECT_EQ(grid.FindGridObject(isPath), &b);
  // An empty predicate is allowed and finds nothing; it is not called.
  EXPECT_EQ(grid.FindGridObject(IsometricGrid::Predicate{}), nullptr);
  EXPECT_EQ(grid.FindGridObjects(isPath), (std::vector<IGridObject*>{&b, &c}));
  EXPECT_TRUE(grid.FindGridObjects(IsometricGrid::Predicate{}).empty());
  EXPECT_EQ(grid.FindGridObjects<TestGridObject>().size(), 3u);
  // Text given as a string_view here is compared with the base key, case included, while
  // FindGridObject with a text goes by the unique identifier.
  EXPECT_TRUE(grid.ContainsGridObject(std::string_view("bench")));
  EXPECT_FALSE(grid.ContainsGridObject(std::string_view("Bench")));
  EXPECT_TRUE(grid.ContainsGridObject(2, 1));
  EXPECT_FALSE(grid.ContainsGridObject(39, 39));

  // Distinct, in the order the area's rows first meet them; cells outside the grid are skipped.
  EXPECT_EQ(grid.GetInArea(GridArea(5, 3, 7, 5)), (std::vector<IGridObject*>{&b, &a, &c}));
  // The 7 x 5 area above starts at (-1, -1). Row 0 meets b first, and row 1 then meets a at u = 2
  // before c at u = 5, hence b, a, c.
  EXPECT_EQ(grid.GetInArea(GridArea(3, 2, 1, 1)), (std::vector<IGridObject*>{&a}));
  // Two cells of c, (5, 2) and (5, 3), lie in this area, and it is still listed once.
  EXPECT_EQ(grid.GetInArea(GridArea(5, 3, 2, 2)), (std::vector<IGridObject*>{&c}));
  EXPECT_TRUE(grid.GetInArea(GridArea(5, 5, 0, 2)).empty());
}

TEST_F(GridChangesTest, SaveKeepsEntryOrderAndFields) {
  TestGridObject house("house", GridArea(12, 7, 2, 2), SurfaceType::AnyPlayerBuildable, "parkBench");
  TestGridObject tree("tree", GridArea(3, 3, 1, 1), SurfaceType::AnyPlayerBuildable, "oakTree");
  ASSERT_TRUE(grid.AddGridObject(house));
  ASSERT_TRUE(grid.AddGridObject(tree));
  house.Flip();
  house.MoveTo(GridArea(13, 7, 2, 2));  // a move keeps the entry's place

  persistence::StorageDictionary saved = grid.Serialize();
  std::vector<std::string> keys;
  for (const auto& [key, value] : *saved.InternalDictionary()) keys.emplace_back(key);
  // The moved house stays ahead of the tree but under its new cell. The key comes from the
  // position at the time of saving, the order from when the objects entered.
  EXPECT_EQ(keys, (std::vector<std::string>{"(13,7)", "(3,3)"}));
  persistence::StorageDictionary entry = saved.GetStorageDict("(13,7)");
  // The four fields are Index, Mirrored, PrefabName and GridTile. The first three describe the
  // placement, and the last holds the node that the object writes for itself.
  EXPECT_EQ(entry.InternalDictionary()->size(), 4u);
  EXPECT_EQ(persistence::ReadGridIndex(entry.GetStorageDict("Index")), GridIndex(13, 7));
  EXPECT_TRUE(entry.Get<bool>("Mirrored", false));
  EXPECT_EQ(entry.Get<std::string>("PrefabName", ""), "parkBench");
  EXPECT_EQ(entry.GetStorageDict("GridTile").Get<std::string>("Id", ""), "house");
}

// Compares saves by what would be written, whether or not they share entries in memory.
std::vector<uint8_t> Bytes(const persistence::StorageDictionary& saved) {
  return persistence::SaveGameSerialization::ToBytes(*saved.InternalDictionary());
}

// Gives the address of an entry's map, so that equal pointers mean a shared entry and not just
// equal contents. An absent key gives null. The pointer does not own the map, so the save has to
// stay alive while it is used.
const persistence::SaveMap* EntryOf(const persistence::StorageDictionary& saved, const std::string& key) {
  const auto found = saved.InternalDictionary()->find(key);
  return found == saved.InternalDictionary()->end() ? nullptr : found->second.AsMap();
}

TEST_F(GridChangesTest, ASaveTakesOverTheLastSavesEntriesOnlyWhileTheirObjectsAreUnchanged) {
  TestGridObject house("house", GridArea(12, 7, 2, 2), SurfaceType::AnyPlayerBuildable, "parkBench");
  TestGridObject tree("tree", GridArea(3, 3, 1, 1), SurfaceType::AnyPlayerBuildable, "oakTree");
  TestGridObject bench("bench", GridArea(20, 20, 1, 1), SurfaceType::AnyPlayerBuildable, "woodBench");
  for (TestGridObject* object : {&house, &tree, &bench}) ASSERT_TRUE(grid.AddGridObject(*object));

  const persistence::StorageDictionary first = grid.Serialize();
  // The previous save goes in as a plain pointer. Entries found unchanged are shared with it,
  // which the pointer comparison below shows.
  const persistence::StorageDictionary second = grid.Serialize(first.InternalDictionary().get());
  EXPECT_EQ(Bytes(second), Bytes(first));
  for (const char* key : {"(12,7)", "(3,3)", "(20,20)"}) {
    SCOPED_TRACE(key);
    ASSERT_NE(EntryOf(second, key), nullptr);
    EXPECT_EQ(EntryOf(second, key), EntryOf(first, key));
  }

  // One change of each kind that an entry records: mirroring, cell and base key. The pond adds an
  // object for which the last save has no entry.
  house.Flip();
  tree.MoveTo(GridArea(4, 3, 1, 1));
  bench.SetBaseKey("stoneBench");
  TestGridObject pond("pond", GridArea(30, 30, 1, 1), SurfaceType::AnyPlayerBuildable, "pond");
  ASSERT_TRUE(grid.AddGridObject(pond));
  const persistence::StorageDictionary third = grid.Serialize(second.InternalDictionary().get());
  // Taking over entries is only a shortcut: the result has to match, byte for byte, a save made
  // without a previous one.
  EXPECT_EQ(Bytes(third), Bytes(grid.Serialize()));
  persistence::StorageDictionary read(persistence::SaveGameSerialization::FromBytes(Bytes(third)));
  EXPECT_TRUE(read.GetStorageDict("(12,7)").Get<bool>("Mirrored", false));
  // The tree's old key must be gone. Entries are taken over for objects in the grid, not copied
  // along with the rest of the last save.
  EXPECT_FALSE(read.Contains("(3,3)"));
  EXPECT_EQ(persistence::ReadGridIndex(read.GetStorageDict("(4,3)").GetStorageDict("Index")), GridIndex(4, 3));
  EXPECT_EQ(read.GetStorageDict("(20,20)").Get<std::string>("PrefabName", ""), "stoneBench");
  EXPECT_EQ(read.GetStorageDict("(30,30)").GetStorageDict("GridTile").Get<std::string>("Id", ""), "pond");
  // The second save is still alive, so a newly made entry cannot happen to get the old address.
  EXPECT_NE(EntryOf(third, "(12,7)"), EntryOf(second, "(12,7)"));
  EXPECT_NE(EntryOf(third, "(20,20)"), EntryOf(second, "(20,20)"));

  // Another object on a cell the last save had an entry for gets its own entry.
  ASSERT_TRUE(grid.RemoveGridObject(bench));
  // The lamp has the bench's cell, base key and mirroring, so those three fields match the old
  // entry. Only the object's own node tells the two apart.
  TestGridObject lamp("lamp", GridArea(20, 20, 1, 1), SurfaceType::AnyPlayerBuildable, "stoneBench");
  ASSERT_TRUE(grid.AddGridObject(lamp));
  const persistence::StorageDictionary fourth = grid.Serialize(third.InternalDictionary().get());
  EXPECT_EQ(Bytes(fourth), Bytes(grid.Serialize()));
  EXPECT_EQ(persistence::StorageDictionary(fourth).GetStorageDict("(20,20)").GetStorageDict("GridTile").Get<std::string>("Id", ""),
            "lamp");
  // The house has not changed since the third save, so its entry is shared even though another
  // object was replaced.
  EXPECT_EQ(EntryOf(fourth, "(12,7)"), EntryOf(third, "(12,7)"));
}

TEST_F(GridChangesTest, AnObjectThatBuildsItsNodeAfreshKeepsItsEntryOnlyWhileTheNodeHoldsTheSame) {
  TestGridObject road("road", GridArea(8, 8, 1, 1), SurfaceType::AnyPlayerBuildable, "path");
  // From here the object makes a new node whenever it is serialized, so the node's address cannot
  // show whether it changed. The contents have to be compared instead.
  road.WriteFreshNodes();
  ASSERT_TRUE(grid.AddGridObject(road));
  const persistence::StorageDictionary first = grid.Serialize();
  const persistence::StorageDictionary second = grid.Serialize(first.InternalDictionary().get());
  EXPECT_EQ(EntryOf(second, "(8,8)"), EntryOf(first, "(8,8)"));
  EXPECT_EQ(Bytes(second), Bytes(first));

  // A plain value that differs, then a part that is another node (even one holding the same).
  road.SetNote("trash");
  const persistence::StorageDictionary third = grid.Serialize(second.InternalDictionary().get());
  EXPECT_NE(EntryOf(third, "(8,8)"), EntryOf(second, "(8,8)"));
  EXPECT_EQ(Bytes(third), Bytes(grid.Serialize()));
  persistence::StorageDictionary read(persistence::SaveGameSerialization::FromBytes(Bytes(third)));
  EXPECT_EQ(read.GetStorageDict("(8,8)").GetStorageDict("GridTile").Get<std::string>("Note", ""), "trash");

  // The contents stay equal, as the byte comparison shows, but the nested part is now another
  // node. Plain values are compared by value and parts by identity, because a taken-over entry
  // would keep pointing at a part the object no longer uses.
  road.ReplaceNode();
  const persistence::StorageDictionary fourth = grid.Serialize(third.InternalDictionary().get());
  EXPECT_NE(EntryOf(fourth, "(8,8)"), EntryOf(third, "(8,8)"));
  EXPECT_EQ(Bytes(fourth), Bytes(third));
  // The tree holds the object's part as it is now, not the last save's copy.
  const persistence::SaveMap* tile = EntryOf(fourth, "(8,8)")->at("GridTile").AsMap();
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->at("Part").AsMap(), road.Serialize().InternalDictionary()->at("Part").AsMap());
}

TEST_F(GridChangesTest, ALastSavedEntryThatIsNotInItsWrittenFormIsWrittenAfresh) {
  using persistence::SaveMap;
  using persistence::SaveValue;
  TestGridObject house("house", GridArea(12, 7, 2, 2), SurfaceType::AnyPlayerBuildable, "parkBench");
  ASSERT_TRUE(grid.AddGridObject(house));
  // The node the grid itself puts under GridTile. The case written as expected relies on this very
  // map, and a copy with the same contents is not accepted for this object.
  const SaveValue::MapPtr node = house.Serialize().InternalDictionary();
  // Takes the two coordinates as whole entries so that a case can change their order, their type
  // or their value.
  const auto cell = [](SaveMap::value_type u, SaveMap::value_type v) {
    return SaveValue(std::make_shared<SaveMap>(SaveMap{std::move(u), std::move(v)}));
  };
  const SaveMap::value_type index{"Index", cell({"U", int32_t{12}}, {"V", int32_t{7}})};
  const SaveMap::value_type mirrored{"Mirrored", false};
  const SaveMap::value_type prefab{"PrefabName", "parkBench"};
  const SaveMap::value_type tile{"GridTile", node};
  struct Case {
    const char* name;
    SaveValue entry;
    bool takenOver;
  };
  const auto entry = [](std::initializer_list<SaveMap::value_type> entries) {
    return SaveValue(std::make_shared<SaveMap>(entries));
  };
  // The first case is the exact written form, and the others depart from it in one respect. Equal
  // meaning is not enough: the number 12 as a 64-bit value, or V ahead of U, would alter the saved
  // bytes if the entry were taken over.
  const Case cases[] = {
      {"as written", entry({index, mirrored, prefab, tile}), true},
      {"a key more", entry({index, mirrored, prefab, tile, {"Extra", int32_t{1}}}), false},
      {"keys out of place", entry({mirrored, index, prefab, tile}), false},
      {"a key less", entry({index, mirrored, tile}), false},
      {"another cell", entry({{"Index", cell({"U", int32_t{13}}, {"V", int32_t{7}})}, mirrored, prefab, tile}), false},
      {"a cell of longs", entry({{"Index", cell({"U", int64_t{12}}, {"V", int64_t{7}})}, mirrored, prefab, tile}), false},
      {"a cell of V then U", entry({{"Index", cell({"V", int32_t{7}}, {"U", int32_t{12}})}, mirrored, prefab, tile}), false},
      {"a cell that is a text", entry({{"Index", "(12,7)"}, mirrored, prefab, tile}), false},
      {"mirrored", entry({index, {"Mirrored", true}, prefab, tile}), false},
      {"mirrored as an int", entry({index, {"Mirrored", int32_t{0}}, prefab, tile}), false},
      {"another base key", entry({index, mirrored, {"PrefabName", "oakTree"}, tile}), false},
      {"a copy of the node", entry({index, mirrored, prefab, {"GridTile", std::make_shared<SaveMap>(*node)}}), false},
      {"an entry that is not a map", SaveValue("house"), false},
  };
  const std::vector<uint8_t> fresh = Bytes(grid.Serialize());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A last save with just this one entry, under the key the house will be saved to.
    SaveMap previous{{"(12,7)", c.entry}};
    const persistence::StorageDictionary saved = grid.Serialize(&previous);
    EXPECT_EQ(Bytes(saved), fresh);
    // The case keeps its map alive, so equal addresses can only mean that the entry was shared.
    // The bytes match a fresh save in either case.
    EXPECT_EQ(EntryOf(saved, "(12,7)") == c.entry.AsMap(), c.takenOver);
  }
}

// The object still has its place when the grid is destroyed, so the grid has to drop its
// subscription then. Otherwise the move below would call into a grid that no longer exists.
TEST(IsometricGridLifetimeTest, AnObjectMayOutliveItsGrid) {
  TestGridObject house("house", GridArea(1, 1, 1, 1));
  {
    IsometricGrid grid(PlainSetup(4, 4), false);
    ASSERT_TRUE(grid.AddGridObject(house));
  }
  house.MoveTo(GridArea(2, 2, 1, 1));
  EXPECT_EQ(house.Area(), GridArea(2, 2, 1, 1));
}

}  // namespace
}  // namespace fernwake::island::testing
