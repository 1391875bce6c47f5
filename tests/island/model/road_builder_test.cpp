/*
 * Exercises the road builder, which lets a player draw roads as previews and then apply or cancel
 * them together. BeginRoad selects a road type, or None for demolition, and switches the mode on;
 * each PlaceRoad tap then creates, changes or drops the preview on one cell. Real roads and the
 * grid stay untouched until ApplyRoads turns the previews into removals and additions, while
 * CancelRoads discards them. The fixture counts events and live previews, so tests can also see
 * that none is left behind. Later tests cover unlock levels and the neighbour tiles from which
 * road shapes are chosen, with and without previews.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/text/enum_extensions.h"
#include "island/model/island_fixture.h"

namespace fernwake::island::testing {
namespace {

using foundation::GridIndex;
using foundation::RoadType;

// Builds one road's balance text, a key and value per line, using the type name as record key,
// road type and interaction mask alike. For WoodPath and 0 the last line reads
// WoodPath.unlockLevel = 0. The trailing newline lets several records be joined.
std::string RoadRecord(const std::string& type, int unlockLevel) {
  return type + ".type = road\n" + type + ".blocksX = 1\n" + type + ".blocksY = 1\n" + type + ".surface = Grass\n" +
         type + ".roadType = " + type + "\n" + type + ".interactionMask = " + type + "\n" + type +
         ".unlockLevel = " + std::to_string(unlockLevel) + "\n";
}

// Path (from the island balance), StonePath, WoodPath and the crossing of stone over path; no
// record for wood over path.
class RoadBuilderTest : public IslandTest {
 protected:
  // StonePath gets level 99 so that it counts as locked in the unlock test. The other tests still
  // draw it, as the builder does not check the level when a road is begun or placed.
  void SetUp() override {
    Build(TwoBlockSetup(), {},
          IslandBalance() + RoadRecord("StonePath", 99) + RoadRecord("WoodPath", 0) + RoadRecord("StoneOverPath", 0));
    // Points into the island, so it must not be used once TearDown has reset the island.
    roads = &island->GetRoadBuilder();
    roads->RoadPreviewBuiltEvent.Subscribe([this](GridIndex, IslandRoadPreview&) { ++built; });
    roads->RoadPreviewUpdatedEvent.Subscribe([this](GridIndex, IslandRoadPreview&) { ++updated; });
    roads->RoadPreviewRemovedEvent.Subscribe([this](GridIndex, IslandRoadPreview&) { ++removedPreviews; });
    roads->IsActiveChangedEvent.Subscribe([this](bool active) { activeChanges.push_back(active); });
    island->RoadsAppliedEvent.Subscribe([this](int32_t a, int32_t r) { applied.emplace_back(a, r); });
  }
  // The island is destroyed first so that the counts also cover previews it or its builder still
  // held. A preview that outlived them would leave a count above 0.
  void TearDown() override {
    island.reset();
    EXPECT_EQ(KitRoadPreview::Alive(), 0);
    EXPECT_EQ(KitRoadPreview::OnIsland(), 0);
  }
  const app::RoadProperties& Road(RoadType type) {
    return *world->parts.properties.BuildingPropertiesList().GetRoadProperties(type);
  }
  // Puts a real road straight onto the island, with no preview and no change to the builder's
  // mode.
  IslandRoad* Lay(RoadType type, GridIndex cell) { return island->PlaceRoad(Road(type), cell); }
  // Begins the type again on each call. Switching type keeps the previews drawn so far, so several
  // Draw calls build up one batch for a single apply or cancel.
  void Draw(RoadType type, GridIndex cell) {
    roads->BeginRoad(type);
    roads->PlaceRoad(cell);
  }
  std::vector<std::string> RoadSteps(size_t from) const {
    std::vector<std::string> out;
    const std::vector<std::string> all = Steps();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].starts_with("road_")) out.push_back(all[i]);
    return out;
  }

  RoadBuilder* roads = nullptr;
  int built = 0;
  int updated = 0;
  int removedPreviews = 0;
  std::vector<bool> activeChanges;
  std::vector<std::pair<int32_t, int32_t>> applied;
};

// One row of the layer table. None has a different meaning in each column, and previewType is
// compared only when previewed is true.
struct LayerCase {
  const char* name;
  RoadType existing;  // None: an empty cell
  RoadType drawn;     // None: demolition
  bool previewed;
  RoadType previewType;  // None with a preview: a removal preview
};

// Drawing toggles a layer on what the cell holds. Path plus stone gives StoneOverPath,
// StoneOverPath with path drawn leaves StonePath, and path on path leaves None, which is shown as
// a removal. A combination without a record, such as wood over path, gives no preview at all.
TEST_F(RoadBuilderTest, LayersCombineByExclusiveOr) {
  const LayerCase cases[] = {
      {"path on an empty cell", RoadType::None, RoadType::Path, true, RoadType::Path},
      {"stone added over path", RoadType::Path, RoadType::StonePath, true, RoadType::StoneOverPath},
      {"path taken from stone over path", RoadType::StoneOverPath, RoadType::Path, true, RoadType::StonePath},
      {"wood over path has no record", RoadType::Path, RoadType::WoodPath, false, RoadType::None},
      {"the same layer again takes the road away", RoadType::Path, RoadType::Path, true, RoadType::None},
      {"demolition on an empty cell", RoadType::None, RoadType::None, false, RoadType::None},
      {"demolition on a road", RoadType::StoneOverPath, RoadType::None, true, RoadType::None},
  };
  // Two cells apart, in two rows of the open block: roads are laid on open land only.
  int at = 0;
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Four cells per row: case 3 lands on (6, 1) and case 5 on (2, 4). Each case needs a cell of
    // its own because earlier roads and previews stay in place until the cancel after the loop.
    const GridIndex cell((at % 4) * 2, 1 + (at / 4) * 3);
    ++at;
    IslandRoad* existing = c.existing == RoadType::None ? nullptr : Lay(c.existing, cell);
    Draw(c.drawn, cell);
    IslandRoadPreview* preview = roads->GetPreviewRoad(cell);
    ASSERT_EQ(preview != nullptr, c.previewed);
    if (!preview) continue;
    EXPECT_EQ(preview->PreviewRoadType(), c.previewType);
    EXPECT_EQ(preview->IsDestroyPreview(), c.previewType == RoadType::None);
    EXPECT_EQ(preview->ExistingRoad(), existing);
    EXPECT_TRUE(preview->IsOnIsland());
    EXPECT_EQ(island->Grid().FindGridObject(cell), existing) << "a preview never enters the grid";
  }
  roads->CancelRoads();
}

TEST_F(RoadBuilderTest, RevertingAPreviewDestroysIt) {
  KitRoad* neighbour = dynamic_cast<KitRoad*>(Lay(RoadType::Path, {3, 2}));
  // The counter shows how often this road worked out its shape. It is read after laying the road,
  // so a later increase can only come from the tap beside it.
  const int evaluations = neighbour->evaluations;
  Draw(RoadType::Path, {2, 2});
  ASSERT_NE(roads->GetPreviewRoad({2, 2}), nullptr);
  EXPECT_GT(neighbour->evaluations, evaluations) << "roads around a tap follow the preview";
  EXPECT_EQ(KitRoadPreview::OnIsland(), 1);
  // Path toggled off a path preview leaves nothing, which is what the empty cell already holds, so
  // the preview is destroyed instead of becoming a removal.
  roads->PlaceRoad({2, 2});
  EXPECT_EQ(roads->GetPreviewRoad({2, 2}), nullptr);
  EXPECT_EQ(removedPreviews, 1);
  EXPECT_EQ(KitRoadPreview::Alive(), 0);

  // Over a road: a preview back to the road's own type reverts too.
  Lay(RoadType::Path, {5, 5});
  Draw(RoadType::StonePath, {5, 5});
  ASSERT_EQ(roads->GetPreviewRoad({5, 5})->PreviewRoadType(), RoadType::StoneOverPath);
  // The toggle works on the preview's type, not on the road below: StoneOverPath without stone is
  // Path, equal to the real road, so no change is left to preview.
  roads->PlaceRoad({5, 5});
  EXPECT_EQ(roads->GetPreviewRoad({5, 5}), nullptr);
  EXPECT_EQ(removedPreviews, 2);

  // Demolition: the first tap reverts a replacement, the second marks the road for removal.
  Draw(RoadType::StonePath, {5, 5});
  // Changing to demolition keeps the stone preview, which is why the next tap has something to
  // revert before the road itself can be marked.
  roads->BeginRoad(RoadType::None);
  roads->PlaceRoad({5, 5});
  EXPECT_EQ(roads->GetPreviewRoad({5, 5}), nullptr);
  roads->PlaceRoad({5, 5});
  ASSERT_NE(roads->GetPreviewRoad({5, 5}), nullptr);
  EXPECT_TRUE(roads->GetPreviewRoad({5, 5})->IsDestroyPreview());
  roads->CancelRoads();
}

TEST_F(RoadBuilderTest, TapsThatCannotCarryTheRoadChangeNothing) {
  Draw(RoadType::Path, {-1, 0});   // off the grid
  Draw(RoadType::Path, {10, 2});   // locked block
  // A road laid directly is not a pending change, so HasChanges stays false below.
  island->PlaceRoad(Road(RoadType::Path), {1, 1});
  std::unique_ptr<IslandBuilding> bench = factory.DeserializeBuilding({}, Record("bench"), {4, 4},
                                                                      foundation::BuildingObtainSource::ShopPurchase);
  ASSERT_TRUE(island->PlaceBuilding(bench, {4, 4}, false));
  Draw(RoadType::Path, {4, 4});    // a building stands there
  EXPECT_FALSE(roads->HasChanges());
  EXPECT_EQ(built, 0);
  // An update that does not fit leaves the preview as it was.
  Draw(RoadType::Path, {2, 1});
  // Wood over the previewed path has no record, so the tap is ignored and raises no update. The
  // stone tap after it still starts from Path and gives StoneOverPath.
  Draw(RoadType::WoodPath, {2, 1});
  EXPECT_EQ(roads->GetPreviewRoad({2, 1})->PreviewRoadType(), RoadType::Path);
  EXPECT_EQ(updated, 0);
  Draw(RoadType::StonePath, {2, 1});
  EXPECT_EQ(roads->GetPreviewRoad({2, 1})->PreviewRoadType(), RoadType::StoneOverPath);
  EXPECT_EQ(updated, 1);
  roads->CancelRoads();
}

TEST_F(RoadBuilderTest, ApplyReplacesBuildsAndRemovesThenEndsTheMode) {
  IslandRoad* old = Lay(RoadType::Path, {1, 1});
  Lay(RoadType::Path, {3, 3});
  // Taken after the two roads are laid, so their own build steps stay out of the comparison.
  const size_t stepsBefore = Steps().size();
  Draw(RoadType::StonePath, {1, 1});
  Draw(RoadType::Path, {2, 2});
  Draw(RoadType::None, {3, 3});
  // Read before applying, because the replacement removes this road and the pointer is not to be
  // used afterwards.
  EXPECT_EQ(old->RoadType(), RoadType::Path);
  roads->ApplyRoads();

  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0], std::make_pair(2, 2)) << "a replacement is one removal and one addition";
  auto* replaced = island->GetRoad(GridIndex(1, 1));
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(replaced->RoadType(), RoadType::StoneOverPath);
  EXPECT_EQ(island->GetRoad(GridIndex(2, 2))->RoadType(), RoadType::Path);
  EXPECT_EQ(island->GetRoad(GridIndex(3, 3)), nullptr);
  // Two roads at the start, minus the replaced one and the demolished one, plus the replacement
  // and the new path, gives 2 again.
  EXPECT_EQ(island->RoadCount(), 2);
  // On the replaced cell the removal comes before the build, since the old road has to leave the
  // cell before the new one can fit.
  EXPECT_EQ(RoadSteps(stepsBefore),
            (std::vector<std::string>{"road_removed Island01 1 1", "road_built Island01 1 1 StoneOverPath",
                                      "road_built Island01 2 2 Path", "road_removed Island01 3 3"}));
  EXPECT_FALSE(roads->IsActive());
  EXPECT_EQ(roads->CurrentRoadType(), RoadType::None);
  EXPECT_FALSE(roads->HasChanges());
  // Three BeginRoad calls raise a single true, as the event follows the mode and not the chosen
  // type.
  EXPECT_EQ(activeChanges, (std::vector<bool>{true, false}));
  EXPECT_EQ(KitRoadPreview::Alive(), 0) << "no preview stays on the island after apply";
}

// A cell taken while editing: the road it holds stays, and nothing is reported for it.
TEST_F(RoadBuilderTest, ApplyKeepsWhatACellHoldsWhenTheNewRoadNoLongerFits) {
  IslandRoad* old = Lay(RoadType::Path, {1, 1});
  Draw(RoadType::StonePath, {1, 1});
  Draw(RoadType::Path, {4, 4});
  // Meanwhile the road is replaced by another one, and a building takes the empty cell.
  island->RemoveRoad(*old);
  IslandRoad* other = Lay(RoadType::WoodPath, {1, 1});
  std::unique_ptr<IslandBuilding> bench = factory.DeserializeBuilding({}, Record("bench"), {4, 4},
                                                                      foundation::BuildingObtainSource::ShopPurchase);
  ASSERT_TRUE(island->PlaceBuilding(bench, {4, 4}, false));
  const size_t stepsBefore = Steps().size();
  const int roadsBefore = island->RoadCount();
  roads->ApplyRoads();

  EXPECT_EQ(island->GetRoad(GridIndex(1, 1)), other);
  EXPECT_EQ(island->RoadCount(), roadsBefore);
  EXPECT_NE(dynamic_cast<IslandBuilding*>(island->Grid().FindGridObject(GridIndex(4, 4))), nullptr);
  ASSERT_EQ(applied.size(), 1u);
  // The event is still raised once when nothing could be applied, with both counts at 0, and the
  // mode ends as usual.
  EXPECT_EQ(applied[0], std::make_pair(0, 0));
  EXPECT_TRUE(RoadSteps(stepsBefore).empty());
  EXPECT_FALSE(roads->IsActive());
}

TEST_F(RoadBuilderTest, CancelDropsEveryPreviewAndEndsTheMode) {
  roads->CancelRoads();
  EXPECT_EQ(activeChanges, (std::vector<bool>{false})) << "raised even when the mode was off";

  KitRoad* road = dynamic_cast<KitRoad*>(Lay(RoadType::Path, {1, 1}));
  Draw(RoadType::Path, {2, 1});
  Draw(RoadType::None, {1, 1});
  // Read after both draws, which also make nearby roads recompute, so the rise checked below comes
  // from the cancel alone.
  const int evaluations = road->evaluations;
  roads->CancelRoads();
  EXPECT_EQ(roads->GetPreviewRoad({2, 1}), nullptr);
  EXPECT_FALSE(roads->HasChanges());
  EXPECT_GT(road->evaluations, evaluations) << "shapes forget the previews";
  EXPECT_EQ(island->GetRoad(GridIndex(1, 1)), road);
  EXPECT_EQ(island->GetRoad(GridIndex(2, 1)), nullptr);
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(KitRoadPreview::Alive(), 0) << "no preview stays on the island after cancel";
}

TEST_F(RoadBuilderTest, UnlockLevelsComeFromTheRoadRecords) {
  EXPECT_EQ(roads->GetLevelForRoadType(RoadType::StonePath), 99);
  EXPECT_TRUE(roads->HasUnlockedRoadType(RoadType::Path));
  EXPECT_FALSE(roads->HasUnlockedRoadType(RoadType::StonePath));
  // None has no record, so the lookup falls back to level 0 and logs an error instead of failing.
  EXPECT_EQ(roads->GetLevelForRoadType(RoadType::None), 0);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Could not find properties for RoadType None"));
}

// Around (3, 3): NE (3, 2), SW (3, 4), SE (4, 3), NW (2, 3).
TEST_F(RoadBuilderTest, RoadTileReadsTheNeighboursAndPreviewsOnlyWhenAsked) {
  const foundation::GridArea centre(GridIndex(3, 3), foundation::GridSize(1, 1));
  Lay(RoadType::Path, {3, 2});
  Lay(RoadType::Path, {3, 4});
  Lay(RoadType::Path, {2, 3});
  // Arguments run NE, SW, SE, NW. Only (4, 3) is empty, so the third one is None.
  const RoadTile real(RoadType::Path, RoadType::Path, RoadType::None, RoadType::Path);
  EXPECT_EQ(island->CalculateRoadTile(centre, false), real);
  EXPECT_EQ(island->CalculateRoadTile(centre, true), real) << "no previews while the mode is off";

  Draw(RoadType::StonePath, {3, 2});  // a replacement: stone over path
  Draw(RoadType::None, {3, 4});       // a removal counts the type it removes
  Draw(RoadType::WoodPath, {4, 3});   // a new road on an empty cell
  // The three previews leave the plain reading unchanged, because they are not part of the grid.
  EXPECT_EQ(island->CalculateRoadTile(centre, false), real);
  EXPECT_EQ(island->CalculateRoadTile(centre, true),
            RoadTile(RoadType::StoneOverPath, RoadType::Path, RoadType::WoodPath, RoadType::Path));
  // Both at once, as a road cell asks on every update.
  const BaseIsland::RoadTiles both = island->CalculateRoadTiles(centre);
  EXPECT_EQ(both.withPreview, RoadTile(RoadType::StoneOverPath, RoadType::Path, RoadType::WoodPath, RoadType::Path));
  EXPECT_EQ(both.withoutPreview, real);

  roads->CancelRoads();
  EXPECT_EQ(island->CalculateRoadTile(centre, true), real);
  // A cell on the grid's edge has neighbours off the grid: they hold no road.
  Lay(RoadType::Path, {1, 0});
  // For the corner cell, NE and NW fall outside the grid and SW (0, 1) is empty. Only SE (1, 0)
  // holds a road, so just the third value is Path.
  EXPECT_EQ(island->CalculateRoadTile({GridIndex(0, 0), foundation::GridSize(1, 1)}, true),
            RoadTile(RoadType::None, RoadType::None, RoadType::Path, RoadType::None));
}

}  // namespace
}  // namespace fernwake::island::testing
