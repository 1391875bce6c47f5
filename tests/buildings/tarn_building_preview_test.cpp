/*
 * Checks a building preview on the test park: where it can be placed, which changes raise events,
 * and what it reports about itself. Preview builds one from the center record at a given index,
 * either for a new building or for one being moved. The previews are plain local values that the
 * tests change directly.
 */
#include "buildings/tarn_building_preview.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "park_fixture.h"

namespace fernwake::buildings::testing {
namespace {

using foundation::GridArea;
using foundation::GridIndex;

class PreviewTest : public ParkTest {
 protected:
  TARNBuildingPreview Preview(TARNBuilding* moved, GridIndex at) {
    // A non-null moved makes it a move, null a purchase from the shop. The area takes its size
    // from the record, so callers give just the index.
    const app::TARNBuildingProperties& record = Record("center");
    return TARNBuildingPreview(record, moved, GridArea(at, record.Size()), false, *island,
                               moved ? BuildingAnimationSource::Moving : BuildingAnimationSource::Shop);
  }
};

TEST_F(PreviewTest, ItCanBePlacedOnOpenLandOrOverTheBuildingItMoves) {
  TestBuilding& center = Place("center", {4, 4});
  EXPECT_FALSE(Preview(nullptr, {4, 4}).CanPlace()) << "taken by the placed building";
  EXPECT_TRUE(Preview(&center, {5, 5}).CanPlace()) << "overlapping only the building it moves";
  EXPECT_TRUE(Preview(nullptr, {7, 7}).CanPlace());
  EXPECT_FALSE(Preview(nullptr, {9, 4}).CanPlace()) << "locked land";
}

TEST_F(PreviewTest, MovesAndFlipsAreRaisedOnlyWhenSomethingChanged) {
  TARNBuildingPreview preview = Preview(nullptr, {4, 4});
  std::vector<GridArea> moves;
  int flips = 0;
  preview.MovedEvent().Subscribe([&](island::IGridObject&, GridArea from) { moves.push_back(from); });
  preview.FlippedEvent().Subscribe([&](island::IGridObject&) { ++flips; });

  preview.MoveTo({4, 4});
  EXPECT_TRUE(moves.empty());
  preview.MoveTo({6, 5});
  ASSERT_EQ(moves.size(), 1u);
  // The event carries the area left behind, {4, 4}, while Area() gives the new one.
  EXPECT_EQ(moves[0].Index, GridIndex(4, 4));
  EXPECT_EQ(preview.Area().Index, GridIndex(6, 5));
  EXPECT_EQ(preview.Area().Size, Record("center").Size());

  // It starts unflipped, so setting false changes nothing; the two flips after it raise one event
  // each.
  preview.SetIsFlipped(false);
  EXPECT_EQ(flips, 0);
  preview.Flip();
  EXPECT_TRUE(preview.IsFlipped());
  preview.Flip();
  EXPECT_FALSE(preview.IsFlipped());
  EXPECT_EQ(flips, 2);
}

TEST_F(PreviewTest, ItReadsAsAGridObjectButIsNeverSaved) {
  TARNBuildingPreview preview = Preview(nullptr, {4, 4});
  EXPECT_EQ(preview.UniqueIdentifier(), "Preview");
  EXPECT_EQ(preview.BaseKey(), "center");
  EXPECT_EQ(preview.IslandId(), island->IslandId());
  EXPECT_EQ(preview.BuildingSource(), BuildingAnimationSource::Shop);
  const ITARNBuildingPreview& flights = preview;
  EXPECT_EQ(&flights.BuildingProperties(), &Record("center"));
  // Without a throw the test reaches FAIL, and an exception of another type is not caught here and
  // fails it as well.
  try {
    (void)preview.Serialize();
    FAIL() << "a preview must not be saved";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "A TARNBuildingPreview should not be serialized!");
  }
}

}  // namespace
}  // namespace fernwake::buildings::testing
