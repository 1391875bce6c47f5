/*
 * Checks a grid tile from the outside: small probe modules write each call they get into a shared
 * log or into their own lists and counters, and the tests compare these with the exact calls
 * expected. A tile gets its modules through AddModule, joins an island through AddToIsland, and
 * follows changes on the grid only after its first TryEvaluateIsland, so the order of these calls
 * matters in the tests. The fixture supplies the records, the island and a capture of the logs.
 * Storage nodes are passed by value, yet copies share one dictionary, which the save tests rely
 * on.
 */
#include "island/grid_tile.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "host/core/log.h"
#include "island/base_island.h"
#include "island/grid_fixture.h"

namespace fernwake::island::testing {
namespace {

using foundation::GridArea;
using foundation::GridIndex;
using persistence::StorageDictionary;
using Log = std::vector<std::string>;

// A bare island over a 12 × 12 grass grid.
class TileIsland final : public BaseIsland {
 public:
  explicit TileIsland(const IslandSetup& setup) : BaseIsland(setup) {}
  // No test here builds roads, so there is no preview to hand out.
  IslandRoadPreview* GetPreviewRoad(GridIndex) const override { return nullptr; }
};

// Inherits the constructors, so a tile is built from a storage node, a record and a grid index,
// and makes Storage public. It is also the base for the tiles below that change one behaviour.
class TestTile : public GridTile {
 public:
  using GridTile::GridTile;
  using GridTile::Storage;
};

// Joins an island without taking up cells on its grid. Returning false from AddToGrid is a choice
// and not a refusal: AddToIsland still succeeds for this tile.
class OffGridTile final : public TestTile {
 public:
  using TestTile::TestTile;
  bool AddToGrid() const override { return false; }
};

// Logs each press as "name.press" and returns a fixed answer. With the default answer, false, the
// press goes on to the next module; with true it ends here.
struct InputProbe final : IBuildingInputModule {
  // In the initialisers the inner name means the parameter, which hides the field, so std::move
  // empties the argument and not the member.
  InputProbe(std::string name, BuildingInputPriority priority, Log& log, bool answer = false)
      : name(std::move(name)), priority(priority), log(log), answer(answer) {}
  BuildingInputPriority Priority() const override { return priority; }
  // Writes the entry before answering, so a module that handles the press shows up in the log just
  // like one that lets it pass.
  bool Note(const std::string& press) {
    log.push_back(name + "." + press);
    return answer;
  }
  bool OnPressDown(host::Vector2) override { return Note("down"); }
  bool OnPressUp() override { return Note("up"); }
  bool OnPressed() override { return Note("tap"); }
  bool OnLongPressed() override { return Note("long"); }
  bool OnDrag(host::Vector2) override { return Note("drag"); }
  std::string name;
  BuildingInputPriority priority;
  Log& log;
  bool answer;
};

// Logs joining, leaving and evaluation under its own name, so that several of them in one log show
// the order in which the tile walks its modules.
struct IslandProbe final : IBuildingIslandModule {
  IslandProbe(std::string name, Log& log) : name(std::move(name)), log(log) {}
  void AddToIsland(BaseIsland&) override { log.push_back(name + ".add"); }
  void RemoveFromIsland(BaseIsland&) override { log.push_back(name + ".remove"); }
  void EvaluateIsland() override { log.push_back(name + ".evaluate"); }
  std::string name;
  Log& log;
};

// Files another module into its tile the first time it is evaluated.
struct FilingProbe final : IBuildingIslandModule {
  // Takes the tile by reference, so the tile has to be built first; the late module is only filed
  // once an evaluation reaches this probe.
  FilingProbe(GridTile& tile, IslandProbe& late, Log& log) : tile(tile), late(late), log(log) {}
  void AddToIsland(BaseIsland&) override { log.push_back("filer.add"); }
  void RemoveFromIsland(BaseIsland&) override { log.push_back("filer.remove"); }
  void EvaluateIsland() override {
    log.push_back("filer.evaluate");
    if (filed) return;
    // Set before AddModule is called, so the late module is filed once at most, even if filing it
    // were to lead back into this method.
    filed = true;
    tile.AddModule(late);
  }
  GridTile& tile;
  IslandProbe& late;
  Log& log;
  bool filed = false;
};

// Plays both sides of suspension: as a source it reports suspended and canMove, as a receiver it
// keeps each status the tile pushes. One AddModule call files it for both roles.
struct SuspensionProbe final : IBuildingSuspensionModule, IBuildingSuspendableModule {
  host::Event<>& SuspensionChangedEvent() override { return changed; }
  bool IsSuspended() const override { return suspended; }
  bool CanMoveBuilding() const override { return canMove; }
  // Keeps repeated values too, so a test can tell a status pushed again from one that was not
  // pushed.
  void SetSuspensionStatus(bool isSuspended) override { pushes.push_back(isSuspended); }
  // Setting suspended alone tells nobody; a test raises this event afterwards to make the tile
  // look again.
  host::Event<> changed;
  bool suspended = false;
  bool canMove = true;
  std::vector<bool> pushes;
};

// Reports the last area it was given, widened by range on all sides. With range 1 the area of
// cells (2..3, 2..3) becomes (1..4, 1..4); with the default 0 it stays the tile's own area.
struct AreaProbe final : IBuildingAreaModule {
  explicit AreaProbe(int range = 0) : range(range) {}
  GridArea AreaOfEffect() const override { return area.AddRange(range); }
  // Keeps the newest area for AreaOfEffect and the whole history for the tests, which also check
  // areas that were handed over and then taken back.
  void UpdateBuildingArea(GridArea a) override { area = a, areas.push_back(a); }
  void EvaluateArea() override { ++evaluations; }
  int range;
  GridArea area;
  std::vector<GridArea> areas;
  int evaluations = 0;
};

struct LevelProbe final : IBuildingLevelModule {
  void SetBuildingLevel(int32_t level) override { levels.push_back(level); }
  std::vector<int32_t> levels;
};

// Reports a level fixed at construction. Raising upgraded does not change it, so a test can tell
// the level carried by the event from the one Level returns.
struct UpgradeProbe final : IBuildingUpgradeModule {
  explicit UpgradeProbe(int32_t level) : level(level) {}
  host::Event<int32_t>& UpgradedEvent() override { return upgraded; }
  // The type needs its namespace here, because the UpgradeState method of this struct has the same
  // name and hides it.
  host::Event<island::UpgradeState, island::UpgradeState>& UpgradeStateChangedEvent() override { return state; }
  int32_t Level() const override { return level; }
  int32_t MaxLevel() const override { return 5; }
  bool IsMaxLevel() const override { return level >= 5; }
  island::UpgradeState UpgradeState() const override { return island::UpgradeState::Idle; }
  host::Event<int32_t> upgraded;
  host::Event<island::UpgradeState, island::UpgradeState> state;
  int32_t level;
};

// Members are built in the order they are declared, so setup has to stand before island, which is
// constructed from it. The tiles and probes of a test are its locals and are gone before any of
// these members.
class GridTileTest : public ::testing::Test {
 protected:
  // "hut" is 2 × 2 and movable, "stone" 1 × 1 and fixed.
  const app::GridTileProperties& Record(const std::string& key) {
    // Finds the section of that name in the parsed text and builds a new record from it on each
    // call. The key has to be one of the sections in balance, since the node found is dereferenced
    // at once.
    const app::IPropertyDictionary* node = nullptr;
    EXPECT_TRUE(balance->TryGetNestedPropertyDictionary(key, node));
    records.push_back(std::make_unique<app::SceneryProperties>(*node));
    return *records.back();
  }
  // Without a node argument each tile gets a new, empty dictionary. A node passed in is copied,
  // but the copy refers to the same values, so what the tile writes can be seen through the
  // caller's node.
  std::unique_ptr<TestTile> Tile(const std::string& key = "hut", GridIndex index = {3, 3},
                                 StorageDictionary node = {}) {
    return std::make_unique<TestTile>(node, Record(key), index);
  }

  // The part before the dot names the section that Record looks up. "stone" has no movable entry,
  // and a tile built from it reports that it cannot move.
  std::unique_ptr<app::PropertyDictionary> balance = app::PropertiesFileParser::ParsePropertyFileFormat(
      "hut.blocksX = 2\nhut.blocksY = 2\nhut.surface = Grass\nhut.movable = true\n"
      "stone.blocksX = 1\nstone.blocksY = 1\nstone.surface = Grass\n");
  // Owns the records that the tiles are built from. Each has its own allocation, so references
  // handed out earlier stay valid when the vector grows.
  std::vector<std::unique_ptr<app::SceneryProperties>> records;
  IslandSetup setup = PlainSetup(12, 12);
  TileIsland island{setup};
  Log log;
  host::LogCapture logs;
};

// Names modules by the position in which they were filed, so the expected log reads as a
// reordering. In "mixed", m1 and m3 share a priority and keep their order, followed by m2 and then
// m0, which was filed first but is asked last.
TEST_F(GridTileTest, InputModulesAreAskedByPriorityThenFilingOrder) {
  using P = BuildingInputPriority;
  struct Case {
    const char* what;
    std::vector<P> filed;
    Log asked;
  };
  const std::vector<Case> cases = {
      {"ascending", {P::ZooEntrancePopup, P::UpgradeModule, P::BuildingPopup}, {"m0.tap", "m1.tap", "m2.tap"}},
      {"descending", {P::BuildingPopup, P::ProfitModule, P::ActionBasedEventRewardModule}, {"m2.tap", "m1.tap", "m0.tap"}},
      // The plaza's level lock is filed before the kind's own popup module: both 8, asked in that order.
      {"equal priorities keep filing order", {P::BuildingPopup, P::RoadModule, P::BuildingPopup}, {"m1.tap", "m0.tap", "m2.tap"}},
      {"mixed", {P::TrashCollectorModule, P::UpgradeModule, P::TrashSpawnModule, P::UpgradeModule},
       {"m1.tap", "m3.tap", "m2.tap", "m0.tap"}},
      // More than the tile keeps room for, some filed into the middle once the list has moved out.
      {"six", {P::BuildingPopup, P::UpgradeModule, P::ZooEntrancePopup, P::RoadModule, P::UpgradeModule,
               P::ActionBasedEventRewardModule},
       {"m5.tap", "m2.tap", "m1.tap", "m4.tap", "m3.tap", "m0.tap"}},
  };
  for (const Case& c : cases) {
    // The log belongs to the fixture and would otherwise carry the presses of the previous case.
    log.clear();
    auto tile = Tile();
    // Pointers keep each probe at a fixed address while the vector grows; the tile was given
    // references to them.
    std::vector<std::unique_ptr<InputProbe>> modules;
    for (size_t i = 0; i < c.filed.size(); ++i) {
      modules.push_back(std::make_unique<InputProbe>("m" + std::to_string(i), c.filed[i], log));
      tile->AddModule(*modules.back());
    }
    // Every probe answers false, so the press runs through the whole list and the tile reports it
    // as not handled.
    EXPECT_FALSE(tile->OnPressed()) << c.what;
    EXPECT_EQ(log, c.asked) << c.what;
  }
}

// Files the modules in the reverse of their priority, so the order seen cannot come from filing.
// "last" never appears in the log, because "taker" ends each of the five presses before it.
TEST_F(GridTileTest, ThePressStopsAtTheFirstModuleThatHandlesIt) {
  auto tile = Tile();
  InputProbe first("first", BuildingInputPriority::UpgradeModule, log);
  InputProbe taker("taker", BuildingInputPriority::ProfitModule, log, true);
  InputProbe last("last", BuildingInputPriority::BuildingPopup, log);
  tile->AddModule(last);
  tile->AddModule(taker);
  tile->AddModule(first);
  EXPECT_TRUE(tile->OnPressDown({1, 2}));
  EXPECT_TRUE(tile->OnPressUp());
  EXPECT_TRUE(tile->OnPressed());
  EXPECT_TRUE(tile->OnLongPressed());
  EXPECT_TRUE(tile->OnDrag({3, 4}));
  EXPECT_EQ(log, (Log{"first.down", "taker.down", "first.up", "taker.up", "first.tap", "taker.tap", "first.long",
                      "taker.long", "first.drag", "taker.drag"}));

  auto bare = Tile();
  // The chain goes on only while each call returns false, so the check passes only if all five
  // presses are left unhandled.
  EXPECT_FALSE(bare->OnPressDown({}) || bare->OnPressUp() || bare->OnPressed() || bare->OnLongPressed() ||
               bare->OnDrag({}))
      << "a tile without input modules handles no press";
}

TEST_F(GridTileTest, OffAnIslandTheTileIsSuspendedAndEveryChangeIsPushed) {
  auto tile = Tile();
  SuspensionProbe probe;
  tile->AddModule(probe);
  EXPECT_EQ(tile->IslandId(), foundation::IslandId::None);
  EXPECT_TRUE(tile->IsSuspended()) << "on no island yet";
  // The record of "hut" allows moving, so this answer comes from the tile being off an island.
  EXPECT_FALSE(tile->CanMove());

  ASSERT_TRUE(tile->AddToIsland(island));
  EXPECT_EQ(tile->IslandId(), setup.IslandId());
  EXPECT_FALSE(tile->IsSuspended());
  EXPECT_TRUE(tile->CanMove());
  EXPECT_EQ(probe.pushes, (std::vector<bool>{false})) << "joining tells the suspendable modules";

  // Pushed every time, changed or not.
  tile->UpdateSuspensionStatus();
  probe.changed.Raise();
  // Three entries: one from joining, one from the direct update and one from the raised event,
  // although the status was false throughout.
  EXPECT_EQ(probe.pushes, (std::vector<bool>{false, false, false}));
  probe.suspended = true;
  probe.changed.Raise();
  EXPECT_EQ(probe.pushes.back(), true);
  probe.suspended = false;
  probe.canMove = false;
  // No event was raised for canMove, so the tile asks the module afresh on each call instead of
  // remembering an answer.
  EXPECT_FALSE(tile->CanMove()) << "a suspension module may forbid moving";

  tile->RemoveFromIsland();
  EXPECT_EQ(tile->IslandId(), foundation::IslandId::None);
  EXPECT_TRUE(tile->IsSuspended());
  EXPECT_EQ(probe.pushes.back(), true);
  EXPECT_FALSE(island.Grid().ContainsGridObject(*tile));

  // Counts the pushes instead of looking at the last value, because a repeated true would leave
  // that value unchanged.
  const size_t pushes = probe.pushes.size();
  tile->RemoveFromIsland();
  tile->TryEvaluateIsland();
  EXPECT_EQ(probe.pushes.size(), pushes) << "leaving twice raises nothing";

  auto fixed = Tile("stone", {8, 8});
  ASSERT_TRUE(fixed->AddToIsland(island));
  EXPECT_FALSE(fixed->CanMove()) << "the record does not let it move";
}

TEST_F(GridTileTest, JoiningAgainLeavesFirstAndARefusedTileEndsOffTheIsland) {
  auto tile = Tile();
  IslandProbe probe("m", log);
  tile->AddModule(probe);
  ASSERT_TRUE(tile->AddToIsland(island));
  // Puts an evaluation between the two joins. The log then shows that joining again removes the
  // modules before adding them, and that joining does not evaluate by itself.
  tile->TryEvaluateIsland();
  ASSERT_TRUE(tile->AddToIsland(island));
  EXPECT_EQ(log, (Log{"m.add", "m.evaluate", "m.remove", "m.add"}));
  EXPECT_TRUE(island.Grid().ContainsGridObject(*tile));

  // Over the first tile: the grid refuses, and the modules learn it left again.
  log.clear();
  // The hut at (3, 3) covers cells (2..3, 2..3), so a stone at (2, 2) lands on its corner.
  auto overlapping = Tile("stone", {2, 2});
  IslandProbe second("o", log);
  SuspensionProbe suspension;
  overlapping->AddModule(second);
  overlapping->AddModule(suspension);
  EXPECT_FALSE(overlapping->AddToIsland(island));
  // The modules are told of joining before the grid has answered, so a refusal has to be undone by
  // telling them to leave.
  EXPECT_EQ(log, (Log{"o.add", "o.remove"}));
  EXPECT_FALSE(overlapping->IsOnIsland());
  // The tile was suspended before the attempt and still is after it. The status is therefore not
  // pushed, even though the modules heard of joining and leaving.
  EXPECT_TRUE(suspension.pushes.empty()) << "nothing changed for it";
  EXPECT_EQ(island.Grid().FindGridObject(GridIndex(2, 2)), tile.get());
}

// A walk keeps the modules the tile had when it began, however many: one filed meanwhile (which
// may move the list) is told from the next walk on, and every earlier one is still told once.
TEST_F(GridTileTest, AModuleFiledDuringAnEvaluationIsToldFromTheNextOneOn) {
  // The filer itself comes on top, so the first walk covers 1, 4 or 32 modules and the next one 2,
  // 5 or 33.
  for (const size_t before : {size_t{0}, size_t{3}, size_t{31}}) {
    SCOPED_TRACE(before);
    log.clear();
    auto tile = Tile();
    IslandProbe late("late", log);
    FilingProbe filer(*tile, late, log);
    // Filed first, so the late module arrives while all the others still wait to be evaluated.
    tile->AddModule(filer);
    std::vector<std::unique_ptr<IslandProbe>> others;
    Log evaluated{"filer.evaluate"};
    for (size_t i = 0; i < before; ++i) {
      others.push_back(std::make_unique<IslandProbe>("m" + std::to_string(i), log));
      tile->AddModule(*others.back());
      evaluated.push_back("m" + std::to_string(i) + ".evaluate");
    }
    ASSERT_TRUE(tile->AddToIsland(island));
    log.clear();
    tile->TryEvaluateIsland();
    EXPECT_EQ(log, evaluated);
    log.clear();
    tile->TryEvaluateIsland();
    // The late module was filed after all the others, so it is told last.
    evaluated.push_back("late.evaluate");
    EXPECT_EQ(log, evaluated);
    tile->RemoveFromIsland();
  }
}

TEST_F(GridTileTest, ATileOffTheGridJoinsAndLeavesWithoutTouchingIt) {
  OffGridTile tile({}, Record("hut"), {3, 3});
  SuspensionProbe probe;
  tile.AddModule(probe);
  ASSERT_TRUE(tile.AddToIsland(island));
  EXPECT_TRUE(tile.IsOnIsland());
  EXPECT_FALSE(island.Grid().ContainsGridObject(GridIndex(3, 3)));
  tile.RemoveFromIsland();
  EXPECT_EQ(probe.pushes, (std::vector<bool>{false, true})) << "its suspension still follows";
  // Leaving a grid that the tile never entered must not be reported as an error.
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);
}

TEST_F(GridTileTest, OnlyChangesWithinAnAreaOfEffectMakeTheAreaModulesEvaluate) {
  auto tile = Tile("hut", {3, 3});
  // Two ranges tell apart whose area was touched: near reaches one cell further than the tile,
  // self only covers the tile.
  AreaProbe near(1), self;
  tile->AddModule(near);
  tile->AddModule(self);
  EXPECT_EQ(near.areas, (std::vector<GridArea>{GridArea(3, 3, 2, 2)})) << "filing hands over the area";
  ASSERT_TRUE(tile->AddToIsland(island));
  EXPECT_EQ(near.evaluations, 0) << "its own arrival does not come back to it";
  {
    // Tiles joining together are evaluated once all are on the grid: until its first evaluation a
    // tile does not follow the grid.
    auto early = Tile("stone", {4, 4});
    // Cell (4, 4) lies within the near module's reach, so only the evaluation still to come
    // explains the count of 0.
    ASSERT_TRUE(early->AddToIsland(island));
    EXPECT_EQ(near.evaluations, 0);
    // Frees (4, 4), which the first case below uses again.
    early->RemoveFromIsland();
  }
  tile->TryEvaluateIsland();

  struct Case {
    const char* what;
    GridIndex at;
    int evaluations;
  };
  // The near module looks one cell around cells (2..3, 2..3): (1..4, 1..4).
  for (const Case& c : {Case{"inside the area of effect", {4, 4}, 1}, Case{"just outside it", {5, 4}, 0},
                        Case{"elsewhere", {8, 8}, 0}}) {
    near.evaluations = self.evaluations = 0;
    auto other = Tile("stone", c.at);
    ASSERT_TRUE(other->AddToIsland(island)) << c.what;
    EXPECT_EQ(near.evaluations, c.evaluations) << c.what << ": added";
    // Cell (4, 4) is outside the self module's own area of (2..3, 2..3). It evaluates all the
    // same, because a change in the reach of one area module makes the tile evaluate all of them.
    EXPECT_EQ(self.evaluations, c.evaluations) << c.what << ": every area module evaluates";
    other->RemoveFromIsland();
    // Leaving counts like arriving, so the inside case goes from 1 to 2 and the others stay at 0.
    EXPECT_EQ(near.evaluations, 2 * c.evaluations) << c.what << ": removed";
  }

  // A move counts where it came from and where it went.
  auto mover = Tile("stone", {9, 9});
  ASSERT_TRUE(mover->AddToIsland(island));
  near.evaluations = 0;
  mover->MoveTo({4, 4});
  mover->MoveTo({9, 1});
  // (9, 9) to (4, 4) counts for where it went, (4, 4) to (9, 1) for where it came from: one
  // evaluation each.
  EXPECT_EQ(near.evaluations, 2);

  // Its own move: no grid event back, but the area modules get the new area.
  near.evaluations = 0;
  near.areas.clear();
  tile->MoveTo({6, 3});
  EXPECT_EQ(near.evaluations, 0);
  EXPECT_EQ(near.areas, (std::vector<GridArea>{GridArea(6, 3, 2, 2)}));

  // Off the island it hears nothing more.
  tile->RemoveFromIsland();
  // The tile's last place covered (5..6, 2..3), so the near module would have reached u = 7 and
  // counted this arrival had the tile still been listening.
  auto late = Tile("stone", {7, 3});
  ASSERT_TRUE(late->AddToIsland(island));
  EXPECT_EQ(near.evaluations, 0);
}

TEST_F(GridTileTest, MovingReportsTheOldAreaAndARefusedMoveTakesItBack) {
  auto tile = Tile("hut", {3, 3});
  AreaProbe area;
  tile->AddModule(area);
  ASSERT_TRUE(tile->AddToIsland(island));
  std::vector<GridArea> moves;
  // The event carries the area the tile had before the move; the new one can be read from the
  // tile.
  tile->MovedEvent().Subscribe([&](IGridObject&, GridArea old) { moves.push_back(old); });

  tile->MoveTo({3, 3});
  EXPECT_EQ(moves, (std::vector<GridArea>{GridArea(3, 3, 2, 2)})) << "the same place still moves";

  auto blocker = Tile("stone", {7, 7});
  ASSERT_TRUE(blocker->AddToIsland(island));
  area.areas.clear();
  // At (7, 7) the hut would cover (6..7, 6..7) and so the blocker's cell. The grid refuses and the
  // move throws.
  EXPECT_THROW(tile->MoveTo({7, 7}), std::invalid_argument);
  EXPECT_EQ(tile->Area(), GridArea(3, 3, 2, 2));
  // The area modules get the new area before the grid has decided, then the old one again, so they
  // end in step with the tile.
  EXPECT_EQ(area.areas, (std::vector<GridArea>{GridArea(7, 7, 2, 2), GridArea(3, 3, 2, 2)}));
  EXPECT_EQ(island.Grid().FindGridObject(GridIndex(3, 3)), tile.get());

  int flips = 0;
  tile->FlippedEvent().Subscribe([&](IGridObject&) { ++flips; });
  tile->Flip(false);
  tile->Flip(true);
  tile->Flip(true);
  // A new tile is not flipped, so Flip(false) changes nothing, the first Flip(true) raises the
  // event and the second is silent again.
  EXPECT_EQ(flips, 1);
}

TEST_F(GridTileTest, ASecondUpgradeModuleReplacesTheFirstAndAnUpgradeIsPushedOnce) {
  auto tile = Tile();
  UpgradeProbe first(2), second(3);
  LevelProbe levels;
  int upgraded = 0;
  tile->UpgradedEvent.Subscribe([&](GridTile&) { ++upgraded; });
  tile->AddModule(levels);
  tile->AddModule(first);
  tile->AddModule(second);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "This building 'hut' already has an IBuildingUpgradeModule module. "
                                                  "The previous module will be overridden!"));
  EXPECT_EQ(tile->BuildingUpgradeModule(), &second);

  tile->InitializeState();
  // The tile passes on level 3 from the second module; the first would have given 2.
  EXPECT_EQ(levels.levels, (std::vector<int32_t>{3})) << "the level of the module that won";
  first.upgraded.Raise(4);
  EXPECT_EQ(upgraded, 0) << "the replaced module speaks no more";
  second.upgraded.Raise(4);
  // The second probe's Level still returns 3, so the 4 comes from the event's argument. The
  // replaced module raised 4 as well and left no entry.
  EXPECT_EQ(levels.levels, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(upgraded, 1);
}

TEST_F(GridTileTest, AnIdentifierMadeForANodeStaysWithItUntilTheNextSave) {
  StorageDictionary node;
  // The tile is gone at the end of this line. The identifier outlives it in the node, whose
  // dictionary the tile wrote to while loading.
  const std::string made = Tile("hut", {3, 3}, node)->UniqueIdentifier();
  EXPECT_EQ(made.size(), 36u);
  EXPECT_EQ(Tile("hut", {3, 3}, node)->UniqueIdentifier(), made) << "a second load without a save between";
  EXPECT_NE(Tile()->UniqueIdentifier(), made) << "another node gets its own";

  auto tile = Tile("hut", {3, 3}, node);
  tile->Flip(true);
  StorageDictionary saved = tile->Serialize();
  // Compares the dictionaries themselves and not their contents: Serialize fills the node the tile
  // was loaded from and returns that one.
  EXPECT_EQ(saved.InternalDictionary(), node.InternalDictionary()) << "the tile writes into its own node";
  EXPECT_EQ(saved.Get<std::string>("UniqueIdentifier", ""), made);
  EXPECT_TRUE(saved.Get<bool>("Mirrored", false));
  EXPECT_TRUE(Tile("hut", {3, 3}, saved)->IsFlipped());
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);

  // Whatever else the node holds under the key by the next save, the tile writes its own again.
  using persistence::SaveValue;
  // Another text, an empty text and a value of the wrong kind. None of them may replace the
  // identifier the tile holds in memory.
  const SaveValue edits[] = {SaveValue(std::string("edited")), SaveValue(std::string()), SaveValue(int32_t{7})};
  for (const SaveValue& edit : edits) {
    // Writes around the tile, straight into the dictionary they share.
    node.InternalDictionary()->insert_or_assign("UniqueIdentifier", edit);
    EXPECT_EQ(tile->Serialize().Get<std::string>("UniqueIdentifier", ""), made) << edit.ToString();
  }
  node.Remove("UniqueIdentifier");
  EXPECT_EQ(tile->Serialize().Get<std::string>("UniqueIdentifier", ""), made) << "removed";
}

TEST_F(GridTileTest, WrongKindValuesReadAsDefaultsWithALog) {
  StorageDictionary node;
  node.Set("UniqueIdentifier", int32_t{7});
  node.Set("Mirrored", std::string("yes"));
  auto tile = Tile("hut", {3, 3}, node);
  EXPECT_FALSE(tile->IsFlipped());
  EXPECT_EQ(tile->UniqueIdentifier().size(), 36u);
  // The new identifier replaces the number in the node during loading, before any call to
  // Serialize.
  EXPECT_EQ(node.Get<std::string>("UniqueIdentifier", ""), tile->UniqueIdentifier());
  // One error for each of the two values of the wrong kind.
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 2u);
}

TEST_F(GridTileTest, DestroyLeavesTheIslandAndReleases) {
  // Records when Release runs: 0 means it was not called, -1 that the tile was still on its
  // island, and 1 that it had already left, which is the order Destroy has to keep.
  struct Released final : TestTile {
    using TestTile::TestTile;
    void Release() override { released = IsOnIsland() ? -1 : 1; }
    int released = 0;
  } tile({}, Record("hut"), {3, 3});
  ASSERT_TRUE(tile.AddToIsland(island));
  tile.Destroy();
  EXPECT_EQ(tile.released, 1) << "released after it left";
  EXPECT_FALSE(island.Grid().ContainsGridObject(GridIndex(3, 3)));
}

}  // namespace
}  // namespace fernwake::island::testing
