/*
 * Drives the builder through its modes on a small island and checks the grid, the warehouse and
 * the callbacks afterwards. A process begins with StartBuilding or StartMoving, shows a preview,
 * and is settled by FinishProcess, which answers with the building or with null. A refused finish
 * leaves the mode running, so the preview can be moved and tried again, while CancelProcess
 * returns to idle. The placement search is tested on its own first, since previews of shop
 * purchases and of repeated placements start from its result.
 */
#include "buildings/builder/building_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "buildings/builder/building_move_requests.h"
#include "island/requests/island_popup_requests.h"
#include "buildings/expansion_sign.h"
#include "buildings/scenery.h"
#include "builder_fixture.h"

namespace fernwake::buildings::testing {
namespace {

using foundation::BuildingObtainSource;
using foundation::GridIndex;
using foundation::GridSize;
using foundation::SurfaceType;
using foundation::WarehouseSource;

TEST_F(BuilderTest, FindOpenIndexSearchesTheStrictPassThenLockedLandThenAnyCell) {
  // One search on a new island. The cells in blocked are taken first, then the whole open block if
  // fillOpenBlock is set.
  struct Case {
    const char* name;
    GridIndex hint;
    GridSize size;
    SurfaceType surface;
    std::vector<GridIndex> blocked;
    bool fillOpenBlock;
    GridIndex expected;
  };
  // The open block has u from 0 to 7 and the locked one from 8 to 15. The centre (8, 4) is
  // therefore locked, and (7, 4) is the nearest open cell. An area reaches from its index towards
  // lower numbers: a 2 x 2 at (0, 0) would leave the grid, and so would one at (1, 0) or (0, 1),
  // which makes (1, 1) the first that fits. With the open block full, the search from (3, 3) ends
  // five columns away at (8, 3).
  const Case cases[] = {
      {"a free hint is used unchanged", {3, 3}, {1, 1}, SurfaceType::Grass, {}, false, {3, 3}},
      {"(-1, 0) starts at the centre, nearest unlocked", {-1, 0}, {1, 1}, SurfaceType::Grass, {}, false, {7, 4}},
      {"ties go to the cell tested first", {3, 3}, {1, 1}, SurfaceType::Grass, {{3, 3}}, false, {3, 2}},
      {"a footprint past the edge moves inside", {0, 0}, {2, 2}, SurfaceType::Grass, {}, false, {1, 1}},
      {"a 2 x 2 around a blocked corner", {4, 4}, {2, 2}, SurfaceType::Grass, {{4, 4}}, false, {4, 3}},
      {"no free unlocked cell: the locked hint itself", {9, 3}, {1, 1}, SurfaceType::Grass, {}, true, {9, 3}},
      {"no free unlocked cell: the nearest locked one", {3, 3}, {1, 1}, SurfaceType::Grass, {}, true, {8, 3}},
      {"fully taken: the occupied hint", {3, 3}, {1, 1}, SurfaceType::Grass, {{8, 3}, {9, 3}}, true, {3, 3}},
      {"no cell of that surface: the hint", {3, 3}, {1, 1}, SurfaceType::Water, {}, false, {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row needs an empty island, so the fixture is built again for it.
    SetUp();
    for (GridIndex cell : c.blocked) Block(cell);
    if (c.fillOpenBlock)
      for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) Block({u, v});
    // Fills the locked block for the one row that needs a full island. That row has already
    // blocked (8, 3) and (9, 3), and Block fails on a taken cell, so those are skipped.
    if (std::string(c.name).starts_with("fully"))
      for (int u = 8; u < 16; ++u)
        for (int v = 0; v < 8; ++v)
          if (!park->Grid().ContainsGridObject(u, v)) Block({u, v});
    EXPECT_EQ(builder->FindOpenIndex(c.hint, c.size, c.surface), c.expected);
    DropBuildings();
  }
}

// The ring search answers the nearest passing area of the first ring that has one; checked against
// a walk over every index with CanBuildTile on a crowded, partly locked island.
TEST_F(BuilderTest, TheRingSearchFindsTheNearestPassingAreaOfTheFirstRingWithOne) {
  // The formula blocks the cells where u and v differ by a multiple of 5, such as (0, 0), (1, 1)
  // and (5, 0). This leaves gaps for small areas in diagonal bands.
  for (int u = 0; u < 16; ++u)
    for (int v = 0; v < 8; ++v)
      if ((u * 7 + v * 3) % 5 == 0) Block({u, v});
  const GridSize sizes[] = {{1, 1}, {2, 1}, {1, 3}, {2, 2}};
  const GridIndex hints[] = {{0, 0}, {5, 6}, {9, 2}, {15, 7}};
  for (const GridSize size : sizes) {
    for (const GridIndex hint : hints) {
      for (const bool allowLocked : {false, true}) {
        SCOPED_TRACE(size.ToString() + " from " + hint.ToString() + (allowLocked ? " on locked land" : ""));
        int64_t ring = -1;
        int64_t nearest = -1;
        for (int u = 0; u < 16; ++u) {
          for (int v = 0; v < 8; ++v) {
            // The ring is the larger of the two offsets, so ring 1 is the eight cells around the
            // hint. Ring 0, the hint itself, is left out because the ring search does not answer
            // it even when it is free.
            const int64_t r = std::max(std::abs(u - hint.u), std::abs(v - hint.v));
            if (r == 0 || !builder->CanBuildTile({u, v}, size, SurfaceType::Grass, allowLocked, false)) continue;
            const int64_t d = int64_t{u - hint.u} * (u - hint.u) + int64_t{v - hint.v} * (v - hint.v);
            // A nearer ring wins even over a shorter distance. The corner of ring 3 is at squared
            // distance 9 + 9 = 18 and still comes before the straight cell of ring 4 at 16. Within
            // a ring the smaller squared distance decides.
            if (ring < 0 || r < ring || (r == ring && d < nearest)) {
              ring = r;
              nearest = d;
            }
          }
        }
        GridIndex found;
        const bool any = builder->TryFindSpaceOnGrid(hint, size, SurfaceType::Grass, allowLocked, false, found);
        ASSERT_EQ(any, nearest >= 0);
        // Without a result there is no index to check.
        if (!any) continue;
        EXPECT_TRUE(builder->CanBuildTile(found, size, SurfaceType::Grass, allowLocked, false));
        // Compares distances and not indices, because several cells of a ring can be equally near.
        EXPECT_EQ(int64_t{found.u - hint.u} * (found.u - hint.u) + int64_t{found.v - hint.v} * (found.v - hint.v),
                  nearest);
      }
    }
  }
}

TEST_F(BuilderTest, TwoConfirmationsDuringAPendingPurchaseBuyOnce) {
  builder->StartBuilding(Shop("bench", app::Currency::Parse("Cash,100")), {3, 3}, true);
  ASSERT_EQ(builder->Mode(), BuilderMode::Building);
  const int32_t standing = park->BuildingCount();
  // Collects the answers in the order they arrive. The second press is answered first, with null,
  // and the first press only when its purchase is settled.
  std::vector<TARNBuilding*> answers;
  builder->FinishProcess([&](TARNBuilding* b) { answers.push_back(b); });
  ASSERT_TRUE(builder->IsPurchasePending()) << "the get-more popup holds the purchase";
  app::PurchaseCallback popupCallback;
  // The predicate is used to copy the popup's callback out, so the test can finish the purchase
  // itself later.
  ASSERT_TRUE(popups.IsPopupRequested<app::GetMoreCurrencyIAPPopupRequest>(
      [&](const app::GetMoreCurrencyIAPPopupRequest& r) {
        popupCallback = r.PurchaseCallback;
        return true;
      }));
  builder->FinishProcess([&](TARNBuilding* b) { answers.push_back(b); });
  // One entry so far: the first press has no answer yet, and the second did not replace it.
  EXPECT_EQ(answers, std::vector<TARNBuilding*>{nullptr}) << "the second press is refused at once";

  // Plays the popup's part. The 100 Cash is earned and spent before the callback reports it, so
  // the builder is told of a price that has already been paid.
  world->gameState->EarnCurrencies(app::Currencies::Parse("Cash,100"), foundation::CurrenciesEarnedReason::UnitTest);
  ASSERT_TRUE(world->gameState->SpendCurrencies(app::Currencies::Parse("Cash,100"),
                                                foundation::CurrenciesSpentReason::CashBuildingInstant));
  popupCallback(true, app::Currencies::Parse("Cash,100"), std::nullopt);
  EXPECT_FALSE(builder->IsPurchasePending());
  ASSERT_EQ(answers.size(), 2u);
  ASSERT_NE(answers[1], nullptr);
  EXPECT_EQ(answers[1]->Area().Index, GridIndex(3, 3));
  // Two presses and one payment give one more building than before.
  EXPECT_EQ(park->BuildingCount(), standing + 1) << "bought once";
}

TEST_F(BuilderTest, AShopDecorationRepeatsNearItAndOtherBuildingsDoNot) {
  std::vector<std::string> finished;
  builder->FinishBuildingEvent.Subscribe([&](TARNBuilding& b) { finished.push_back(b.BaseKey()); });
  builder->StartBuilding(Shop("quickPlot"), {3, 3}, false);
  TARNBuilding* placed = nullptr;
  builder->FinishProcess([&](TARNBuilding* b) { placed = b; });
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->State(), BuildingState::Normal) << "an instant decoration is finished at once";
  EXPECT_EQ(builder->Mode(), BuilderMode::Building);
  ASSERT_NE(builder->BuildingPreview(), nullptr);
  // The search starts from the building just placed at (3, 3), which is now taken. Among the
  // equally near cells (3, 2) is tested first.
  EXPECT_EQ(builder->BuildingPreview()->Area().Index, GridIndex(3, 2)) << "the next preview searches from it";

  builder->CancelProcess();
  EXPECT_EQ(builder->Mode(), BuilderMode::Idle);
  // The event was raised for the placed building and not for the preview that was cancelled.
  EXPECT_EQ(finished, std::vector<std::string>{"quickPlot"});
  EXPECT_TRUE(Shop("plot")->CanBuildMore());
  EXPECT_FALSE(Shop("center")->CanBuildMore()) << "a breeding center is bought once per request";
}

TEST_F(BuilderTest, AStartWhileAModeRunsChangesNothing) {
  builder->StartBuilding(Shop("quickPlot"), {3, 3}, false);
  TARNBuildingPreview* first = builder->BuildingPreview();
  builder->StartBuilding(Shop("center"), {5, 5}, false);
  // Placed directly on the island, so this does not touch the running mode.
  TARNBuilding& placed = Build("plot", {1, 1});
  builder->StartMoving(std::make_shared<MoveBuildingBuilderRequest>(placed), false);
  // The same preview object is still there, so neither the second build nor the move restarted
  // anything.
  EXPECT_EQ(builder->BuildingPreview(), first);
  EXPECT_EQ(builder->BuildingProperties()->BaseKey(), "quickPlot");
}

TEST_F(BuilderTest, MovingOntoItsOwnCellsAndFlippingKeepsTheBuilding) {
  TARNBuilding& placed = Build("plot", {2, 2});
  builder->StartMoving(std::make_shared<MoveBuildingBuilderRequest>(placed), false);
  ASSERT_EQ(builder->Mode(), BuilderMode::Moving);
  // The cells under the preview are taken by the building itself. They must not count as occupied
  // for its own move, or it could not be put back where it was.
  EXPECT_EQ(builder->BuildingPreview()->Area(), placed.Area()) << "a placed building starts where it stands";
  builder->FlipPreviewBuilding();
  TARNBuilding* moved = nullptr;
  builder->FinishProcess([&](TARNBuilding* b) { moved = b; });
  // A move answers with the original object and does not create a new one.
  EXPECT_EQ(moved, &placed);
  EXPECT_TRUE(placed.IsFlipped());
  EXPECT_EQ(builder->Mode(), BuilderMode::Idle);
}

TEST_F(BuilderTest, WarehousePlacementsStartAtTheHintAndChainByBaseKey) {
  Block({3, 3});
  TARNBuilding& stored = Build("plot", {1, 1});
  // The stored object stays alive in the warehouse, so the reference can be compared with what is
  // placed later.
  ASSERT_TRUE(stored.TryMoveToWarehouse(*warehouse));
  warehouse->AddBuilding(Record("center"), WarehouseSource::Gift, BuildingObtainSource::Reward);
  // This slot holds a record without a building that ever stood, unlike the stored plot above.
  warehouse->AddBuilding(Record("plot"), WarehouseSource::CardPack, BuildingObtainSource::CardPack);
  int removed = 0;
  warehouse->WarehouseBuildingRemovedEvent().Subscribe([&](const app::TARNBuildingProperties&) { ++removed; });

  builder->StartBuilding(
      std::make_shared<WarehouseBuildingBuilderRequest>(*warehouse, *warehouse->FindBuilding("plot"), 60), {3, 3},
      false);
  EXPECT_EQ(builder->BuildingPreview()->Area().Index, GridIndex(3, 3)) << "no search, even on an occupied cell";
  TARNBuilding* placed = nullptr;
  builder->FinishProcess([&](TARNBuilding* b) { placed = b; });
  EXPECT_EQ(placed, nullptr) << "the occupied cell cannot take it";

  // The refused finish has kept the mode and the preview, so moving the preview is enough for
  // another try.
  builder->BuildingPreview()->MoveTo({5, 5});
  builder->FinishProcess([&](TARNBuilding* b) { placed = b; });
  EXPECT_EQ(placed, &stored) << "the stored object itself comes back";
  EXPECT_TRUE(stored.IsOnIsland());
  // Counts both finishes so far: the refused one removed nothing from the warehouse.
  EXPECT_EQ(removed, 1);
  ASSERT_EQ(builder->Mode(), BuilderMode::Building) << "the next plot follows";
  EXPECT_EQ(builder->BuildingPreview()->BuildingProperties().BaseKey(), "plot");
  EXPECT_EQ(builder->BuildingPreview()->Area().Index, GridIndex(5, 4));

  builder->FinishProcess([&](TARNBuilding* b) { placed = b; });
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->ObtainSource(), BuildingObtainSource::CardPack) << "a reward slot's building is bought anew";
  EXPECT_EQ(builder->Mode(), BuilderMode::Idle) << "no plot is left";
  // The center was in the warehouse all along, but the chain follows the base key plot and leaves
  // it there.
  EXPECT_EQ(warehouse->GetBuildingCount("center"), 1);
}

TEST_F(BuilderTest, AStoredBuildingTheGridRefusesStaysInItsSlot) {
  const TARNBuilding& standing = Build("plot", {1, 1});
  // A stored building with the identifier of one on the grid (a damaged save): the area is open,
  // but the grid itself refuses it.
  persistence::StorageDictionary node;
  // Gives the stored plot the identifier of the standing one. CanBuildTile looks at the area, so
  // the clash comes up only when the grid is asked to add the object.
  node.Set(island::GridTile::UniqueIdentifierKey, standing.UniqueIdentifier());
  std::unique_ptr<island::IslandBuilding> made =
      factory->DeserializeBuilding(node, Record("plot"), GridIndex::Invalid, BuildingObtainSource::ShopPurchase);
  auto* stored = dynamic_cast<TARNBuilding*>(made.get());
  ASSERT_NE(stored, nullptr);
  // Ownership passes from the base pointer to one of the derived class. The cast is checked first,
  // so made still owns the object if the check fails.
  made.release();
  warehouse->AddBuilding(std::unique_ptr<TARNBuilding>(stored));

  builder->StartBuilding(
      std::make_shared<WarehouseBuildingBuilderRequest>(*warehouse, *warehouse->FindBuilding("plot"), 60), {5, 5},
      false);
  // Tells an answer of null from no answer at all, since placed is null in both cases.
  int calls = 0;
  TARNBuilding* placed = nullptr;
  builder->FinishProcess([&](TARNBuilding* b) {
    ++calls;
    placed = b;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(placed, nullptr);
  ASSERT_NE(warehouse->FindBuilding("plot"), nullptr);
  // The warehouse must keep or take back the very object. Had it been destroyed with the failed
  // placement, the player would have lost the building.
  EXPECT_EQ(warehouse->FindBuilding("plot")->Building(), stored) << "the same object, not released";
  EXPECT_FALSE(stored->IsOnIsland());
  EXPECT_FALSE(park->Grid().ContainsGridObject(GridIndex(5, 5)));
  EXPECT_EQ(park->GetTotalBuildingCount(), 1);
  // The refusal left the mode running, so it is ended here.
  builder->CancelProcess();
}

TEST_F(BuilderTest, StoringTheMovedBuildingPutsItInTheWarehouse) {
  TARNBuilding& placed = Build("plot", {2, 2});
  builder->StartMoving(std::make_shared<MoveBuildingBuilderRequest>(placed), false);
  builder->StoreBuildingInWarehouse();
  EXPECT_FALSE(placed.IsOnIsland());
  ASSERT_NE(warehouse->FindBuilding("plot"), nullptr);
  // The warehouse holds the moved object itself, so its identity survives the change of place.
  EXPECT_EQ(warehouse->FindBuilding("plot")->Building(), &placed);
  EXPECT_EQ(builder->Mode(), BuilderMode::Moving) << "the popup's closing ends the mode";
  builder->CancelProcess();
  EXPECT_EQ(builder->Mode(), BuilderMode::Idle);
}

TEST_F(BuilderTest, ASpecialTileOfAnotherClassIsLoggedAndDestroyed) {
  const auto& sign = world->parts.properties.BuildingPropertiesList().ExpansionSignProperties();
  // The class of this pointer is what TryBuildSpecialGridTile casts the new tile to. The
  // properties are those of an expansion sign, so the tile is made but does not fit.
  Scenery* scenery = nullptr;
  host::LogCapture logs;
  EXPECT_FALSE(builder->TryBuildSpecialGridTile(sign, GridIndex(12, 3), scenery));
  EXPECT_EQ(scenery, nullptr);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "GridTile of type ExpansionSign cannot be cast to Scenery"));
  EXPECT_FALSE(park->Grid().ContainsGridObject(GridIndex(12, 3))) << "no tile stays on the island";
  ExpansionSign* built = nullptr;
  // Uses the same cell again, which works because the failed attempt left nothing on it.
  EXPECT_TRUE(builder->TryBuildSpecialGridTile(sign, GridIndex(12, 3), built));
  EXPECT_NE(built, nullptr);
}

TEST_F(BuilderTest, ALongPressMoveOpensTheConfirmPopupOnTheBuildingsOwnBuilder) {
  TARNBuilding& placed = Build("plot", {2, 2});
  BuildingMoveRequests requests(popups);
  requests.RequestMove(placed);
  const auto confirms = Opened<island::BuildConfirmPopupRequest>();
  ASSERT_EQ(confirms.size(), 1u);
  // The cast gives both sides the same interface type, so the comparison is about the one builder
  // object.
  EXPECT_EQ(confirms[0]->BuildingBuilder(), static_cast<island::IBuildModeBuilder*>(builder));
  EXPECT_FALSE(confirms[0]->MoveCameraToTarget());
  ASSERT_EQ(confirms[0]->BuildingBuilderRequest()->Kind(), island::BuildingBuilderRequestKind::Move);
  EXPECT_EQ(confirms[0]->BuildingBuilderRequest()->Building(), static_cast<island::ITARNBuilding*>(&placed));

  placed.RemoveFromIsland();
  // Closes the first popup, so that the check below sees only what the second request opens.
  ClosePopups();
  requests.RequestMove(placed);
  EXPECT_TRUE(Opened<island::BuildConfirmPopupRequest>().empty()) << "on no island nothing opens";
}

}  // namespace
}  // namespace fernwake::buildings::testing
