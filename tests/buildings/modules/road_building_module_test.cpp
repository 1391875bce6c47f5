/*
 * Puts buildings and roads on the fixture's island and checks when a building counts as connected
 * and what depends on that. A test places a finished building through Working, then builds,
 * removes or previews a road, or moves the building, and reads the result from the road module.
 * Having a road decides suspension, and with it the building's clock, the connected count in the
 * statistics and the change event. Other tests cover the popup a tap opens when there is no road,
 * leaving the island, and a connection read from saved data.
 */
#include "buildings/modules/road_building_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "buildings/building_popup_request.h"
#include "buildings/park_fixture.h"
#include "island/requests/road_selection_popup_request.h"

namespace fernwake::buildings::testing {
namespace {

using foundation::GridIndex;

class RoadModuleTest : public ParkTest {
 protected:
  // A working building of the key at the index, counted as the statistics count road changes.
  TestBuilding& Working(const std::string& key, GridIndex index, TestBuilding::Parts parts = {}) {
    // Construction is started and finished at once because the tests need a building in its
    // working state. Popups opened on the way are closed, so later checks see only those the test
    // itself causes.
    TestBuilding& building = Place(key, index, {}, foundation::BuildingObtainSource::ShopPurchase, parts);
    building.StartConstructing(true);
    building.FinishConstruction();
    ClosePopups();
    return building;
  }
  // The preview is made against the fixture's island, so it is given up in this hook instead of
  // lasting until the test object is destroyed.
  void DropBuildings() override { preview.reset(); }

  std::unique_ptr<island::IslandRoadPreview> preview;
};

TEST_F(RoadModuleTest, OnlyARoadAlongASideConnectsA2x2Building) {
  // The 2 x 2 building covers (3..4, 3..4).
  struct Case {
    const char* name;
    GridIndex road;
    bool preview;
    bool connected;
  };
  // A side cell has one coordinate just outside 3..4 and the other inside: (5,3) touches the
  // building along +u. A corner cell such as (5,5) has both outside and touches only diagonally,
  // which does not connect.
  const Case cases[] = {
      {"corner +u+v", {5, 5}, false, false}, {"corner -u-v", {2, 2}, false, false},
      {"corner +u-v", {5, 2}, false, false}, {"corner -u+v", {2, 5}, false, false},
      {"side +u low", {5, 3}, false, true},  {"side +u high", {5, 4}, false, true},
      {"side -u low", {2, 3}, false, true},  {"side -u high", {2, 4}, false, true},
      {"side +v low", {3, 5}, false, true},  {"side +v high", {4, 5}, false, true},
      {"side -v low", {3, 2}, false, true},  {"side -v high", {4, 2}, false, true},
      {"a preview along a side", {5, 3}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case places its building at the same index, so the balance is loaded anew before the
    // next one is placed.
    UseParkBalance(ParkBalance());
    TestBuilding& center = Working("center", {4, 4});
    ASSERT_NE(center.RoadModule(), nullptr);
    int changes = 0;
    // Subscribed after construction, so the count covers only what the road causes: one change if
    // it connects, none otherwise.
    center.RoadModule()->SuspensionChangedEvent().Subscribe([&] { ++changes; });
    const auto& path = static_cast<const app::RoadProperties&>(Tile("Path"));
    if (c.preview) {
      preview = factory.CreateRoadPreview(path, &path, nullptr, c.road, *island);
      // The check is run by hand so that a false HasRoad means the preview was looked at and did
      // not count, not that nothing was evaluated.
      center.TryEvaluateIsland();
    } else {
      // No evaluation is requested here: building the road must itself make the building check
      // again.
      ASSERT_NE(Road(c.road), nullptr);
    }
    EXPECT_EQ(center.RoadModule()->HasRoad(), c.connected);
    EXPECT_EQ(center.IsSuspended(), !c.connected);
    EXPECT_EQ(changes, c.connected ? 1 : 0);
  }
}

TEST_F(RoadModuleTest, LosingTheOnlyRoadStopsTheBuildingsClockUntilARoadComesBack) {
  TestBuilding& plot = Working("plot", {3, 3}, {.clock = true});
  island::IslandRoad* road = Road({4, 3});
  ASSERT_NE(road, nullptr);
  ASSERT_FALSE(plot.IsSuspended());
  foundation::TimeGroup& clock = plot.clock->TimeGroup();
  EXPECT_EQ(clock.Scale(), 1.0);
  Pass(10);
  const double running = clock.GetTime();

  // Held by reference and read again after each road change, so the count is seen going 1, 0, 1.
  auto& connected = world->stats->Buildings().GetBuildingConnectedToRoadCountProperty("plot");
  EXPECT_EQ(connected.Value(), 1);

  int changes = 0;
  plot.RoadModule()->SuspensionChangedEvent().Subscribe([&] { ++changes; });
  island->RemoveRoad(*road);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(connected.Value(), 0);
  EXPECT_FALSE(plot.RoadModule()->HasRoad());
  EXPECT_EQ(clock.Scale(), 0.0);
  // Read after the removal and compared with the earlier reading: stopping must not make the clock
  // jump.
  const double stopped = clock.GetTime();
  EXPECT_NEAR(stopped, running, 1e-6);
  Pass(30);
  EXPECT_NEAR(clock.GetTime(), stopped, 1e-6) << "no time passes without a road";

  // The new road lies on a different side from the removed one; any side will do.
  ASSERT_NE(Road({3, 4}), nullptr);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(connected.Value(), 1);
  EXPECT_EQ(clock.Scale(), 1.0);
  // The 30 seconds spent without a road are not made up: the clock ends at stopped + 5, not
  // stopped + 35.
  Pass(5);
  EXPECT_NEAR(clock.GetTime(), stopped + 5, 1e-6) << "the clock goes on from where it stopped";
}

TEST_F(RoadModuleTest, AnUnconnectedBuildingsTapOpensTheMissingPathPopup) {
  TestBuilding& center = Working("center", {4, 4});
  EXPECT_TRUE(center.OnPressed());
  auto shown = Opened<app::GenericPopupRequest>();
  ASSERT_EQ(shown.size(), 1u);
  const app::GenericPopupRequest& request = *shown[0];
  EXPECT_EQ(request.AnalyticsScreenName, "missing_path_connection");
  EXPECT_FALSE(request.Enqueue());
  ASSERT_TRUE(request.Title && request.Body);
  EXPECT_EQ(request.Title->Translate(), "Missing path");
  EXPECT_EQ(request.Body->Translate(), "Connect this building to a path so that it can work.");
  ASSERT_TRUE(request.GreenButton);
  EXPECT_EQ(request.GreenButton->Text()->Translate(), "Build paths");
  EXPECT_FALSE(request.GreenButton->HasIcon());
  EXPECT_TRUE(Opened<BuildingPopupRequest>().empty()) << "the road module takes the tap before the popup module";

  ASSERT_TRUE(request.GreenButton->GetAction());
  request.GreenButton->GetAction()();
  // The button must hand over this island's own road builder, with no road type chosen beforehand.
  EXPECT_TRUE(popups.IsPopupRequested<island::RoadSelectionPopupRequest>(
      [&](const island::RoadSelectionPopupRequest& r) { return &r.GetRoadBuilder() == &island->GetRoadBuilder() && !r.RoadType(); }));
}

TEST_F(RoadModuleTest, AMovedBuildingChecksItsRoadAtTheNewPlace) {
  TestBuilding& plot = Working("plot", {3, 3});
  ASSERT_NE(Road({4, 3}), nullptr);
  ASSERT_TRUE(plot.RoadModule()->HasRoad());
  auto& moved = world->stats->Buildings().GetMoveCountPerBuilding("plot");
  // Compared as a difference, so the test does not depend on what the count was before the move.
  const int32_t movedBefore = moved.Value();
  ASSERT_TRUE(island->MoveBuilding(plot, {6, 6}, false));
  EXPECT_FALSE(plot.RoadModule()->HasRoad());
  EXPECT_TRUE(plot.IsSuspended());
  EXPECT_EQ(moved.Value(), movedBefore + 1);
  // At (3,3) the road at (4,3) was on the +u side; from (5,3) it is on the -u side.
  ASSERT_TRUE(island->MoveBuilding(plot, {5, 3}, false));
  EXPECT_TRUE(plot.RoadModule()->HasRoad()) << "the road is beside it again, on its other side";
}

TEST_F(RoadModuleTest, ABuildingOffItsIslandHasNoRoad) {
  TestBuilding& plot = Working("plot", {3, 3});
  ASSERT_NE(Road({4, 3}), nullptr);
  ASSERT_TRUE(plot.RoadModule()->HasRoad());
  plot.RemoveFromIsland();
  EXPECT_FALSE(plot.RoadModule()->HasRoad());
  // The default is true, so this passes only if false was really written; an absent key would read
  // as true.
  EXPECT_FALSE(plot.RoadModule()->Serialize().Get<bool>(RoadBuildingModule::HasRoadKey, true));
  ClosePopups();
  plot.RoadModule()->RequestMissingRoadPopup();
  EXPECT_TRUE(opened.empty()) << "off an island there is no road builder to offer";
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "RoadBuildingModule"));
}

TEST_F(RoadModuleTest, ASavedConnectionIsTrustedUntilTheFirstCheck) {
  persistence::StorageDictionary node;
  persistence::StorageDictionary roadNode;
  roadNode.Set(RoadBuildingModule::HasRoadKey, true);
  node.Set(TARNBuilding::RoadModuleKey, roadNode);
  // The saved state is Normal so that the building loads as finished, and Make leaves it off the
  // island.
  node.Set(TARNBuilding::StateKey, static_cast<int32_t>(BuildingState::Normal));
  auto building = Make("plot", node);
  EXPECT_TRUE(building->RoadModule()->HasRoad());
  building->RoadModule()->EvaluateIsland();
  EXPECT_FALSE(building->RoadModule()->HasRoad()) << "off any island the check finds none";
}

}  // namespace
}  // namespace fernwake::buildings::testing
