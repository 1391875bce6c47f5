// Build and move mode on the island: the greying and input lock by gameplay mode, the builder view
// and the ghost it drags, over the real builder and the real building views.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "buildings/employee_lounge_building.h"
#include "buildings/trash_can_building.h"
#include "host/input/pointer_data.h"
#include "placement_fixture.h"
#include "views/buildings/road_preview_view.h"
#include "views/buildings/tarn_building_object_of_interest_manager.h"

namespace fernwake::views {
namespace {

using island::GamePlayMode;
using M = island::GamePlayMode;

class PlacementTest : public testing::PlacementViewsTest {
 protected:
  // One building of each kind, standing in Normal, apart from each other on the open block.
  void PlacePark() {
    // The cells leave {8, 4} and {7, 2} free, which the tests below use for a preview and for a
    // late building.
    const std::pair<const char*, foundation::GridIndex> places[] = {{"plot", {0, 0}}, {"shop", {2, 0}},
                                                                    {"food", {4, 0}}, {"water", {6, 0}},
                                                                    {"lounge", {0, 4}}, {"can", {4, 4}}};
    for (const auto& [key, cell] : places) park_[key] = &Build(key, cell);
  }
  // Reads only the buildings PlacePark has noted, so without that call the result is empty
  // whatever the views show. A building with no view fails the test and does not count as grey.
  std::set<std::string> Greyed() const {
    std::set<std::string> grey;
    for (const auto& [key, building] : park_) {
      const TARNBuildingView* view = ViewOf(*building);
      EXPECT_NE(nullptr, view) << key;
      if (view != nullptr && view->IsGray()) grey.insert(key);
    }
    return grey;
  }
  // A pointer pressed on the ghost, over the world position.
  host::PointerData PointerAt(BuildingPreviewView& ghost, host::Vector3 world) {
    // The press flag matters to OnPointerEnter, which takes over no drag without it. The world
    // position is what a drag turns into a cell.
    host::PointerData data;
    data.pressInProgress = true;
    data.pointerCurrentRaycast.gameObject = &ghost.gameObject();
    data.pointerCurrentRaycast.worldPosition = world;
    return data;
  }
  // The world point the finger holds for the ghost of a footprint standing at the cell.
  host::Vector3 FingerOn(foundation::GridIndex cell, int32_t v = 1) const {
    // The parameter v is the footprint's size along v. A size of 1 lifts the point by half an
    // element's height plus 5, and a size of 2 by a whole height plus 5.
    host::Vector3 world = gridView->GridIndexToWorldPosition(cell);
    // A little above the footprint's middle, so that the held point falls inside the cell.
    world.y += IsometricGridView::ElementSize.y * static_cast<float>(v) * 0.5f + 5;
    return world;
  }

  // The pointers are borrowed from the island. The keys are record names, so there is room for one
  // building per record.
  std::map<std::string, buildings::TARNBuilding*> park_;
};

// ---- the object-of-interest manager ----

TEST_F(PlacementTest, ModesGreyTheirBuildingsAndSwitchIslandInputInTheirOrder) {
  // The modes are set one after another, and the last two fields describe the state after the
  // final one.
  struct Row {
    const char* name;
    std::vector<GamePlayMode> modes;
    const char* placing;  // the record in build mode, or none
    std::set<std::string> grey;
    bool inputOff;
  };
  const std::set<std::string> all = {"plot", "shop", "food", "water", "lounge", "can"};
  // A mode may set the grey anew, clear it or leave it alone, and the input switch follows its own
  // rule. Feeding greys all but the food building and turns input off. Warehouse mode after it
  // clears the grey while input stays off. A visitor quest or an unknown value changes neither.
  // Build mode greys by the record being placed: a lounge greys the plot and the can, while a
  // decoration leaves things as they were.
  const Row rows[] = {
      {"feed", {M::FeedMode}, nullptr, {"plot", "shop", "water", "lounge", "can"}, true},
      {"feed then warehouse", {M::FeedMode, M::WarehouseMode}, nullptr, {}, true},
      {"feed then normal", {M::FeedMode, M::Normal}, nullptr, {}, false},
      {"feed then visitor quest keeps the grey", {M::FeedMode, M::VisitorQuestMode}, nullptr,
       {"plot", "shop", "water", "lounge", "can"}, true},
      {"water", {M::WaterMode}, nullptr, {"plot", "shop", "food", "lounge", "can"}, true},
      {"placing a lounge", {M::BuildMode}, "lounge", {"plot", "can"}, false},
      {"placing a decoration", {M::BuildMode}, "plot", {}, false},
      {"feed then placing a decoration keeps the grey", {M::FeedMode, M::BuildMode}, "plot",
       {"plot", "shop", "water", "lounge", "can"}, true},
      {"normal twice", {M::FeedMode, M::Normal, M::Normal}, nullptr, {}, false},
      {"a value outside the table", {M::FeedMode, static_cast<M>(64)}, nullptr,
       {"plot", "shop", "water", "lounge", "can"}, true},
  };
  PlacePark();
  // One manager serves the whole table, so a row would inherit the grey and the input request of
  // the row before it without the reset below.
  TARNBuildingObjectOfInterestManager manager(builder, *gridView, modes, inputHandler);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Normal clears the grey and gives input back, and the cancel drops the preview of the
    // previous row. The two asserts prove the clean start before anything is tried.
    modes.Set(M::Normal);
    builder->CancelProcess();
    ASSERT_TRUE(Greyed().empty());
    ASSERT_FALSE(IslandInputOff());
    // The preview must exist before build mode is set, because the manager chooses what to grey
    // from the record being placed. No builder view is made in this test, so the preview itself
    // does not lock input and the switch shows the manager's work alone.
    if (row.placing != nullptr) builder->StartBuilding(Shop(row.placing), {8, 4}, false);
    for (GamePlayMode mode : row.modes) modes.Set(mode);
    EXPECT_EQ(row.grey, Greyed());
    EXPECT_EQ(row.inputOff, IslandInputOff());
  }
  // Its one request, by value: withdrawn once, and never left open.
  modes.Set(M::Normal);
  EXPECT_TRUE(inputHandler->OpenRequests().empty());
}

TEST_F(PlacementTest, ABuildingViewMadeInAModeStaysInColourUntilTheNextChange) {
  PlacePark();
  TARNBuildingObjectOfInterestManager manager(builder, *gridView, modes, inputHandler);
  modes.Set(M::FeedMode);
  // The manager greys views when the mode changes, not when a view is made, so a shop built during
  // feeding starts in colour although feeding greys shops.
  buildings::TARNBuilding& late = Build("shop", {7, 2});
  EXPECT_FALSE(ViewOf(late)->IsGray());
  modes.Set(M::WaterMode);
  EXPECT_TRUE(ViewOf(late)->IsGray());
  // Released, it follows no mode.
  manager.Release();
  // Normal would otherwise clear the grey and give input back. Both stay, which shows that Release
  // stops the listening but neither restores the views nor withdraws the request.
  modes.Set(M::Normal);
  EXPECT_TRUE(ViewOf(late)->IsGray());
  EXPECT_TRUE(IslandInputOff());
}

TEST_F(PlacementTest, TheManagerAppliesTheModeActiveWhenMade) {
  PlacePark();
  // The field is written directly instead of through Set, so the grey can only come from the
  // manager reading the current mode as it is made.
  modes.mode = M::FeedMode;
  TARNBuildingObjectOfInterestManager manager(builder, *gridView, modes, inputHandler);
  EXPECT_EQ((std::set<std::string>{"plot", "shop", "water", "lounge", "can"}), Greyed());
  EXPECT_TRUE(IslandInputOff());
}

// ---- the builder view ----

TEST_F(PlacementTest, APreviewLocksIslandInputUntilItsGhostIsDoneWith) {
  BuildingBuilderView& view = MakeBuilderView();
  std::vector<const ui::ITARNBuildingPreview*> cancelled;
  // Keeps addresses only. They are compared with the preview noted below and never followed, so it
  // does not matter whether the preview still exists after the cancel.
  view.BuilidCancelledEvent().Subscribe([&](ui::ITARNBuildingPreview& p) { cancelled.push_back(&p); });

  builder->StartBuilding(Shop("plot"), {2, 2}, false);
  ASSERT_NE(nullptr, view.PreviewView());
  EXPECT_TRUE(IslandInputOff());
  EXPECT_EQ("(PREVIEW) plot", view.PreviewView()->gameObject().name);
  const ui::ITARNBuildingPreview* shown = builder->BuildingPreview();

  // A cancelled new building vanishes at once, with no outro.
  builder->CancelProcess();
  EXPECT_EQ(nullptr, view.PreviewView());
  EXPECT_FALSE(IslandInputOff());
  ASSERT_EQ(1u, cancelled.size());
  EXPECT_EQ(shown, cancelled.front());
  // One frame lets the destruction go through. It is far shorter than the 20 frames allowed for an
  // outro in the next tests, so a ghost playing one would show up here.
  Frames(1);
  EXPECT_TRUE(Ghosts().empty());
}

TEST_F(PlacementTest, APlacedBuildingAppearsWhenTheGhostsOutroEnds) {
  BuildingBuilderView& view = MakeBuilderView();
  builder->StartBuilding(Shop("shop"), {2, 2}, false);
  BuildingPreviewView* ghost = view.PreviewView();
  ASSERT_NE(nullptr, ghost);
  buildings::TARNBuilding* placed = nullptr;
  // The callback has to run before FinishProcess returns, since the pointer is checked on the very
  // next line.
  builder->FinishProcess([&](buildings::TARNBuilding* b) { placed = b; });
  ASSERT_NE(nullptr, placed);
  // Input comes back when the process finishes, not when the outro ends: the ghost is still on
  // screen at this point.
  EXPECT_FALSE(IslandInputOff());
  ASSERT_EQ(1u, Ghosts().size());
  EXPECT_TRUE(Ghosts().front()->IsOutroPlaying());
  // The view of the placed building already exists but its object is inactive, so that the
  // building and its ghost are not seen together.
  EXPECT_TRUE(!ViewOf(*placed)->gameObject().activeSelf());
  Frames(20);
  EXPECT_TRUE(Ghosts().empty());
  EXPECT_FALSE(!ViewOf(*placed)->gameObject().activeSelf());
}

TEST_F(PlacementTest, ACancelledMoveGoesBackToItsCellAndShowsTheBuildingAfterTheOutro) {
  BuildingBuilderView& view = MakeBuilderView();
  buildings::TARNBuilding& moved = Build("plot", {2, 2});
  // While a building is being moved the ghost stands for it, so its own view is switched off and
  // comes back only after the outro.
  builder->StartMoving(std::make_shared<buildings::MoveBuildingBuilderRequest>(moved), false);
  BuildingPreviewView* ghost = view.PreviewView();
  ASSERT_NE(nullptr, ghost);
  EXPECT_TRUE(!ViewOf(moved)->gameObject().activeSelf());
  host::PointerData data = PointerAt(*ghost, FingerOn({5, 5}));
  ghost->OnBeginDrag(data);
  ghost->OnDrag(data);
  EXPECT_EQ((foundation::GridIndex{5, 5}), builder->BuildingPreview()->Area().Index);

  builder->CancelProcess();
  // Unlike a cancelled new building, a cancelled move keeps its ghost for an outro. The ghost is
  // set back from {5, 5} to {2, 2} at once, before a frame has passed.
  ASSERT_EQ(1u, Ghosts().size());
  EXPECT_TRUE(ghost->IsOutroPlaying());
  EXPECT_EQ(IsometricGridView::GridIndexToLocalPosition({2, 2}), ghost->gameObject().transform().localPosition());
  EXPECT_TRUE(!ViewOf(moved)->gameObject().activeSelf());
  // No OnEndDrag was sent, so the cancel itself has to end the frame rate request that OnBeginDrag
  // made.
  EXPECT_FALSE(Unlimited());
  Frames(20);
  EXPECT_TRUE(Ghosts().empty());
  EXPECT_FALSE(!ViewOf(moved)->gameObject().activeSelf());
}

TEST_F(PlacementTest, AMovedBuildingSentToTheWarehouseEndsTheModeWithNoOutro) {
  BuildingBuilderView& view = MakeBuilderView();
  buildings::TARNBuilding& moved = Build("plot", {2, 2});
  builder->StartMoving(std::make_shared<buildings::MoveBuildingBuilderRequest>(moved), false);
  ASSERT_NE(nullptr, view.PreviewView());
  builder->StoreBuildingInWarehouse();
  // The same call plays an outro after a plain move. With the building already stored it must not,
  // so a single frame is enough for the ghost to be gone.
  builder->CancelProcess();
  EXPECT_FALSE(IslandInputOff());
  Frames(1);
  EXPECT_TRUE(Ghosts().empty());
}

TEST_F(PlacementTest, ABuilderViewDestroyedWithAPreviewGivesIslandInputBack) {
  MakeBuilderView();
  builder->StartBuilding(Shop("plot"), {2, 2}, false);
  ASSERT_TRUE(IslandInputOff());
  host::DestroyNow(*builderObject);
  // Without this TearDown would destroy the same object a second time.
  builderObject = nullptr;
  EXPECT_FALSE(IslandInputOff());
  // The builder goes on without a view.
  builder->CancelProcess();
  // The cancel reaches a builder whose view is gone, and it must not bring the input lock back.
  EXPECT_FALSE(IslandInputOff());
}

// ---- the ghost ----

TEST_F(PlacementTest, TheUnderlayShowsTheRangeOfLoungesAndTrashCans) {
  struct Row {
    const char* key;
    bool moved;
    bool shown;
    host::Color color;
    foundation::GridIndex cell;
  };
  // The new ones can share {3, 3} because their previews are cancelled and leave nothing behind.
  // The moved ones are really built and go back to their cells, so they need two cells of their
  // own. The colour of a row with no underlay is not checked.
  const Row rows[] = {
      {"plot", false, false, {}, {3, 3}},
      {"shop", false, false, {}, {3, 3}},
      {"lounge", false, true, BuildingPreviewView::LoungeUnderlayColor, {3, 3}},
      {"lounge", true, true, BuildingPreviewView::LoungeUnderlayColor, {1, 6}},
      {"can", false, true, BuildingPreviewView::TrashCanUnderlayColor, {3, 3}},
      {"can", true, true, BuildingPreviewView::TrashCanUnderlayColor, {5, 6}},
  };
  BuildingBuilderView& view = MakeBuilderView();
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + (row.moved ? " moved" : " new"));
    // A null pointer marks a new building, and it makes both casts further down yield null, so the
    // range then stays at the first level's value.
    buildings::TARNBuilding* existing = row.moved ? &Build(row.key, row.cell) : nullptr;
    if (existing != nullptr) {
      builder->StartMoving(std::make_shared<buildings::MoveBuildingBuilderRequest>(*existing), false);
    } else {
      builder->StartBuilding(Shop(row.key), row.cell, false);
    }
    BuildingPreviewView* ghost = view.PreviewView();
    ASSERT_NE(nullptr, ghost);
    ASSERT_EQ(row.shown, ghost->UnderlayArea().has_value());
    EXPECT_EQ(row.shown, ghost->parts.underlay->gameObject().activeSelf());
    if (row.shown) {
      // New: the first level's range (lounge 2, can 3); moved: the building's own current range.
      int32_t range = std::string(row.key) == "lounge" ? 2 : 3;
      if (auto* lounge = dynamic_cast<buildings::EmployeeLoungeBuilding*>(existing)) {
        range = lounge->EmployeeProvisioningModule().EmployeeRange();
      } else if (auto* can = dynamic_cast<buildings::TrashCanBuilding*>(existing)) {
        range = can->TrashCollectorModule().Range();
      }
      EXPECT_EQ(builder->BuildingPreview()->Area().AddRange(range), *ghost->UnderlayArea());
      EXPECT_EQ(row.color, ghost->UnderlayColor());
    }
    builder->CancelProcess();
    // A moved building's ghost plays an outro after the cancel. One second lets it finish before
    // the next row makes its own.
    Frames(20);
  }
}

TEST_F(PlacementTest, DraggingOffTheGridKeepsTheLastCellInsideAndReTints) {
  BuildingBuilderView& view = MakeBuilderView();
  // The 2 × 2 record covers cells 2..3 on both axes here, so the edge and overlap checks below
  // depend on the whole footprint and not on one cell.
  builder->StartBuilding(Shop("big"), {3, 3}, false);
  BuildingPreviewView* ghost = view.PreviewView();
  ASSERT_NE(nullptr, ghost);
  EXPECT_EQ((host::Vector3{1, 1, 1}), ghost->TileScale());
  EXPECT_TRUE(ghost->CanPlaceShown());
  EXPECT_FALSE(Unlimited());

  host::PointerData data = PointerAt(*ghost, FingerOn({5, 3}, 2));
  ghost->OnBeginDrag(data);
  // The frame rate is raised when the drag begins, before the ghost has moved at all.
  EXPECT_TRUE(Unlimited());
  ghost->OnDrag(data);
  EXPECT_EQ((foundation::GridIndex{5, 3}), builder->BuildingPreview()->Area().Index);
  EXPECT_EQ(IsometricGridView::GridIndexToLocalPosition({5, 3}), ghost->gameObject().transform().localPosition());

  // Onto something: red; the ghost sits there still.
  Block({4, 2});
  // At {5, 3} the footprint covers 4..5 by 2..3, so the blocked cell {4, 2} lies under its far
  // corner. The pointer has not moved since the last drag, which shows that the tint is taken
  // again even when the cell stays the same.
  ghost->OnDrag(data);
  EXPECT_FALSE(ghost->CanPlaceShown());
  EXPECT_EQ(BuildingPreviewView::BlockedColor, ghost->parts.floorRenderer->color);

  // Far off the grid: the ghost stays on its last cell, and the tint is taken again there.
  data.pointerCurrentRaycast.worldPosition = FingerOn({40, -9}, 2);
  ghost->OnDrag(data);
  EXPECT_EQ((foundation::GridIndex{5, 3}), builder->BuildingPreview()->Area().Index);
  EXPECT_FALSE(ghost->CanPlaceShown());
  // A footprint reaching over the edge is off the grid too.
  data.pointerCurrentRaycast.worldPosition = FingerOn({0, 3}, 2);
  // The cell {0, 3} is itself on the grid, but the footprint would need cells -1..0 along u, so
  // the move is refused as a whole.
  ghost->OnDrag(data);
  EXPECT_EQ((foundation::GridIndex{5, 3}), builder->BuildingPreview()->Area().Index);

  // Here the footprint covers 6..7 by 5..6, inside the 16 × 8 island and clear of the blocked
  // cell, so the ghost moves again and may be placed.
  data.pointerCurrentRaycast.worldPosition = FingerOn({7, 6}, 2);
  ghost->OnDrag(data);
  ghost->OnEndDrag(data);
  EXPECT_EQ((foundation::GridIndex{7, 6}), builder->BuildingPreview()->Area().Index);
  EXPECT_TRUE(ghost->CanPlaceShown());
  // Ending the drag sets the lifted part of the ghost back to its resting offset and gives up the
  // frame rate request.
  EXPECT_EQ(ghost->HoverBaseOffset(), ghost->parts.hoverTransform->localPosition());
  EXPECT_FALSE(Unlimited());
}

TEST_F(PlacementTest, AGhostDestroyedMidDragEndsItsFrameRequestAndPulse) {
  BuildingBuilderView& view = MakeBuilderView();
  buildings::TARNBuilding& shop = Build("shop", {4, 3});
  // The lounge reaches 2 cells from {2, 3}, so the shop at {4, 3} stands on the last column in
  // range.
  builder->StartBuilding(Shop("lounge"), {2, 3}, false);
  BuildingPreviewView* ghost = view.PreviewView();
  ASSERT_NE(nullptr, ghost);
  Frames(1);
  // The lounge's range reaches the facility.
  EXPECT_TRUE(ViewOf(shop)->IsPulsing());
  host::PointerData data = PointerAt(*ghost, FingerOn({2, 3}));
  ghost->OnBeginDrag(data);
  ASSERT_TRUE(Unlimited());
  // Only the ghost goes, with no OnEndDrag before it: the builder still has its preview and the
  // builder view still exists. The ghost's own destruction must therefore end the frame rate
  // request.
  host::DestroyNow(ghost->gameObject());
  EXPECT_FALSE(Unlimited());
  // A pulse already running may play out. Three seconds are enough for that, and a pulse seen
  // afterwards would mean that something still starts new ones.
  Frames(60);
  EXPECT_FALSE(ViewOf(shop)->IsPulsing());
  // The builder view has to cope with a ghost that is already gone and still give island input
  // back.
  builder->CancelProcess();
  EXPECT_FALSE(IslandInputOff());
}

TEST_F(PlacementTest, AGhostTakesOverARunningDragOnceInItsLife) {
  BuildingBuilderView& view = MakeBuilderView();
  builder->StartBuilding(Shop("plot"), {2, 2}, false);
  BuildingPreviewView* ghost = view.PreviewView();
  ASSERT_NE(nullptr, ghost);
  host::GameObject& listItem = host::GameObject::Create("WarehouseItem");
  // A pointer passing over without a press has no drag to take over. It does not use up the
  // ghost's one chance either, as the next pointer shows.
  host::PointerData idle = PointerAt(*ghost, FingerOn({2, 2}));
  idle.pressInProgress = false;
  ghost->OnPointerEnter(idle);
  EXPECT_EQ(nullptr, idle.pointerDrag.get());

  host::PointerData fromList = PointerAt(*ghost, FingerOn({2, 2}));
  fromList.pointerPress = &listItem;
  fromList.pointerDrag = &listItem;
  // Both the press and the drag pass from the list item to the ghost, so a drag begun in the list
  // goes on with the building.
  ghost->OnPointerEnter(fromList);
  EXPECT_EQ(&ghost->gameObject(), fromList.pointerDrag.get());
  EXPECT_EQ(&ghost->gameObject(), fromList.pointerPress.get());

  host::PointerData again = PointerAt(*ghost, FingerOn({2, 2}));
  again.pointerDrag = &listItem;
  ghost->OnPointerEnter(again);
  EXPECT_EQ(&listItem, again.pointerDrag.get());
  // The test made this object outside the grid, so TearDown would not destroy it.
  host::DestroyNow(listItem);
}

TEST_F(PlacementTest, FlippingTwiceQuicklyEndsInThePreviewsState) {
  BuildingBuilderView& view = MakeBuilderView();
  builder->StartBuilding(Shop("plot"), {2, 2}, false);
  BuildingPreviewView* ghost = view.PreviewView();
  ASSERT_NE(nullptr, ghost);
  // The sign of this transform's x scale tells which way the picture faces: positive as built,
  // negative when flipped.
  const host::Transform& sprite = ghost->parts.buildingSprite->gameObject().transform();
  builder->FlipPreviewBuilding();
  Frames(1);
  // The second flip comes 0.05 seconds after the first, while that turn may still be running. The
  // picture has to end where the preview's state says, not wherever the interrupted turn was
  // heading.
  builder->FlipPreviewBuilding();
  Frames(20);
  EXPECT_FALSE(builder->BuildingPreview()->IsFlipped());
  EXPECT_GT(sprite.localScale().x, 0);
  // A single flip must end mirrored, or the check above would also pass if flipping did nothing.
  builder->FlipPreviewBuilding();
  Frames(20);
  EXPECT_LT(sprite.localScale().x, 0);
}

// ---- road previews ----

TEST_F(PlacementTest, ARoadPreviewFallsIntoPlaceAndHidesTheRoadItReplacesUntilItGoes) {
  // The cast is unchecked and relies on the Path record being a road.
  const auto& path = static_cast<const app::RoadProperties&>(Tile("Path"));
  island::IslandRoad* existing = park->PlaceRoad(path, {3, 3});
  ASSERT_NE(nullptr, existing);
  // The test owns the preview while the view only refers to it, so it is released at the end,
  // after the view has been destroyed.
  std::unique_ptr<island::IslandRoadPreview> preview = factory->CreateRoadPreview(path, nullptr, existing, {3, 3}, *park);
  ASSERT_NE(nullptr, preview);
  IRoadPreviewView* made = RoadPreviewViewTemplate::Default().Instantiate(*gridObject);
  auto* view = dynamic_cast<RoadPreviewView*>(made);
  ASSERT_NE(nullptr, view);
  view->Initialize(*preview, *dependencies);
  EXPECT_EQ((foundation::GridIndex{3, 3}), view->Index());
  // Initialising the preview's view switches off the view of the road beneath it, without removing
  // that road from the island.
  GridObjectView* covered = gridView->GetGridObjectView(existing);
  ASSERT_NE(nullptr, covered);
  EXPECT_FALSE(covered->gameObject().activeSelf());

  // Placed with its animation: the floor shows until the road has landed.
  view->PlayPlaceAnimation(true);
  EXPECT_TRUE(view->Parts().floorRenderer->enabled);
  EXPECT_TRUE(view->IsPlacing());
  Frames(20);
  EXPECT_FALSE(view->IsPlacing());
  EXPECT_FALSE(view->Parts().floorRenderer->enabled);
  EXPECT_FALSE(view->Parts().holeRenderer->enabled);
  // Without: at once.
  view->PlayPlaceAnimation(true);
  // The animated call just before leaves a fall in progress, so this one has to cut it short: the
  // floor goes and the tweener jumps to its end with no frame in between.
  view->PlayPlaceAnimation(false);
  EXPECT_FALSE(view->IsPlacing());
  EXPECT_FALSE(view->Parts().floorRenderer->enabled);
  EXPECT_TRUE(view->Parts().placeRoadTweener->IsAtEnd());

  view->DestroyRoadPreview(true);
  // The old road shows again at once. The frame after it lets the destruction of the view finish.
  EXPECT_TRUE(covered->gameObject().activeSelf());
  Frames(1);
  preview.reset();
}

TEST_F(PlacementTest, ARoadPreviewViewOutlivingItsPreviewStaysQuiet) {
  const auto& path = static_cast<const app::RoadProperties&>(Tile("Path"));
  std::unique_ptr<island::IslandRoadPreview> preview = factory->CreateRoadPreview(path, &path, nullptr, {4, 4}, *park);
  auto* view = dynamic_cast<RoadPreviewView*>(RoadPreviewViewTemplate::Default().Instantiate(*gridObject));
  ASSERT_NE(nullptr, view);
  view->Initialize(*preview, *dependencies);
  view->PlayPlaceAnimation(true);
  // The preview dies while the road is still falling, so the following 20 frames update a view
  // that has nothing to refer to.
  preview.reset();
  Frames(20);
  // The view has let go of the preview and answers with the invalid index, so a caller can still
  // ask for it.
  EXPECT_EQ(nullptr, view->Preview());
  EXPECT_EQ(foundation::GridArea::Invalid.Index, view->Index());
  // Destroying the view must also work with no preview left and no covered road to show again.
  view->DestroyRoadPreview(true);
  Frames(1);
}

}  // namespace
}  // namespace fernwake::views
