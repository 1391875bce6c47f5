/*
 * Checks how lounges staff the facilities around them. A lounge's area and level give its range,
 * the range gives a square area of effect, and each facility touching that square gets one
 * employee from the lounge; a facility without employees is suspended. Most tests use bare lounge
 * modules and simple grid objects, and call EvaluateArea themselves after a change on the grid.
 * The last one uses real tiles, where the grid's own events set off the evaluation.
 */
#include "buildings/modules/employee_provisioning_building_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/modules/levelled_building_fixture.h"
#include "island/base_island.h"
#include "island/grid_tile.h"
#include "island/grid_fixture.h"
#include "island/test_grid_object.h"

namespace fernwake::buildings::testing {
namespace {

using foundation::GridArea;
using persistence::StorageDictionary;

class LoungeIsland final : public island::BaseIsland {
 public:
  LoungeIsland() : BaseIsland(island::testing::PlainSetup(24, 24)) {}
  island::IslandRoadPreview* GetPreviewRoad(foundation::GridIndex) const override { return nullptr; }
};

// A facility on the grid: staffed by the lounges around it.
class StaffedFacility final : public island::IGridObject, public IEmployeeProvisionable {
 public:
  StaffedFacility(std::string id, GridArea area) : _id(std::move(id)), _area(area) {}
  foundation::IslandId IslandId() const override { return foundation::IslandId::Island01; }
  GridArea Area() const override { return _area; }
  bool IsFlipped() const override { return false; }
  foundation::SurfaceType SurfaceType() const override { return foundation::SurfaceType::All; }
  const std::string& UniqueIdentifier() const override { return _id; }
  const std::string& BaseKey() const override { return _id; }
  island::grid_events::MovedEvent& MovedEvent() override { return _moved; }
  island::grid_events::FlippedEvent& FlippedEvent() override { return _flipped; }
  StorageDictionary Serialize() const override { return {}; }
  EmployeesBuildingModule& EmployeesModule() override { return employees; }
  // Moves and lets the grid follow, as a building does.
  void MoveTo(GridArea area) {
    // Listeners get the old area from the event and read the new one from the object, so the area
    // has to change before the raise.
    const GridArea from = _area;
    _area = area;
    _moved.Raise(*this, from);
  }

  EmployeesBuildingModule employees;

 private:
  std::string _id;
  GridArea _area;
  island::grid_events::MovedEvent _moved;
  island::grid_events::FlippedEvent _flipped;
};

LevelLines Range(int range) {
  LevelLines l;
  l.range = range;
  return l;
}

class LoungeTest : public LevelledBuildingTest {
 protected:
  // The lounge has range 2 at level 0 and range 3 at levels 1 and 2. The equal pair lets a test
  // raise the level without changing the area.
  void SetUp() override { Use(LevelledRecords({LevelLines{}}, {Range(2), Range(3), Range(3)})); }
  // A working lounge at the area, on the island.
  std::unique_ptr<EmployeeProvisioningBuildingModule> Lounge(GridArea area, int32_t level = 0,
                                                             StorageDictionary node = {}) {
    auto lounge = std::make_unique<EmployeeProvisioningBuildingModule>(std::move(node),
                                                                       LoungeRecord().LevelPropertiesList());
    // Area and level come first, because together they size the area of effect that the evaluation
    // at the end searches.
    lounge->UpdateBuildingArea(area);
    lounge->SetBuildingLevel(level);
    lounge->AddToIsland(loungeIsland);
    lounge->SetSuspensionStatus(false);
    lounge->EvaluateIsland();
    return lounge;
  }
  StaffedFacility& Facility(const std::string& id, GridArea area) {
    // Held by pointer, so the grid's reference and those given to the tests stay valid when the
    // vector grows.
    facilities.push_back(std::make_unique<StaffedFacility>(id, area));
    EXPECT_TRUE(loungeIsland.Grid().AddGridObject(*facilities.back()));
    return *facilities.back();
  }
  // The grid first: the facilities leave it before they go.
  void TearDown() override {
    // The facilities are destroyed before the island, being declared after it, so without this the
    // grid would be left with objects that no longer exist.
    for (auto& f : facilities) loungeIsland.Grid().RemoveGridObject(*f);
  }

  LoungeIsland loungeIsland;
  std::vector<std::unique_ptr<StaffedFacility>> facilities;
};

// An area is named by its highest cell and extends towards lower ones. Around a lounge at (10,10),
// range 2 reaches from 8 to 12 on both axes, which is written as (12,12) with size 5, or 1 + 2 *
// 2. A 2x2 facility at (13,13) covers 12 and 13, so it still touches the square with one cell.
TEST_F(LoungeTest, TheRangeIsAFilledSquareAroundTheLounge) {
  struct Case {
    const char* name;
    GridArea facility;
    bool inRange;
  } cases[] = {
      {"the lounge's corner (8,8)", {8, 8, 1, 1}, true},
      {"the far corner (12,12)", {12, 12, 1, 1}, true},
      {"a 2x2 whose only cell in range is (12,12)", {13, 13, 2, 2}, true},
      {"(13,10) just outside", {13, 10, 1, 1}, false},
      {"(10,7) just outside", {10, 7, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StaffedFacility& facility = Facility(c.name, c.facility);
    auto lounge = Lounge({10, 10, 1, 1});
    EXPECT_EQ(lounge->AreaOfEffect(), GridArea(12, 12, 5, 5)) << "cells 8..12 on both axes";
    EXPECT_EQ(lounge->IsInRange(c.facility), c.inRange);
    EXPECT_EQ(facility.employees.HasEmployees(), c.inRange);
    EXPECT_EQ(facility.employees.IsSuspended(), !c.inRange);
    // The lounge goes while the facility is still there to withdraw from, and the facility leaves
    // the grid before it is freed. The next case then starts on an empty grid.
    lounge.reset();
    loungeIsland.Grid().RemoveGridObject(facility);
    facilities.clear();
  }
}

TEST_F(LoungeTest, AFacilityWorksUntilItsLastLoungeGoes) {
  // Covers cells 9 and 10 on the x axis. The west lounge reaches 5 to 9 and the east one 10 to 14,
  // so each touches it by a single column.
  StaffedFacility& facility = Facility("shop", {10, 10, 2, 2});
  int changes = 0;
  facility.employees.SuspensionChangedEvent().Subscribe([&] { ++changes; });
  auto west = Lounge({7, 10, 1, 1});
  auto east = Lounge({12, 10, 1, 1});
  EXPECT_EQ(facility.employees.EmployeesAvailable(), 2);
  EXPECT_EQ(changes, 1) << "raised on 0 to 1 only";
  // Evaluating again must not hire a second employee for a facility this lounge already serves.
  east->EvaluateArea();
  EXPECT_EQ(facility.employees.EmployeesAvailable(), 2) << "one employee per lounge";

  west->RemoveFromIsland(loungeIsland);
  EXPECT_TRUE(west->ProvisionedIdentifiers().empty());
  EXPECT_TRUE(facility.employees.HasEmployees());
  // Going from 2 employees to 1 leaves the facility working, so nothing is raised.
  EXPECT_EQ(changes, 1);
  // A suspended lounge withdraws its employee although it still stands on the island. This is the
  // step from 1 to 0, the second change that is raised.
  east->SetSuspensionStatus(true);  // no road, say
  EXPECT_FALSE(facility.employees.HasEmployees());
  EXPECT_TRUE(facility.employees.IsSuspended());
  EXPECT_EQ(changes, 2);
  facility.employees.RemoveEmployee();
  EXPECT_EQ(facility.employees.EmployeesAvailable(), 0) << "never below 0";
  EXPECT_EQ(changes, 2);
}

TEST_F(LoungeTest, MovesAndLevelsChangeWhoIsProvidedFor) {
  // At range 2 the lounge covers 8 to 12. The first facility is inside, the other two miss the
  // square by one cell on opposite corners, and range 3 covers 7 to 13 and takes in both.
  StaffedFacility& near = Facility("near", {12, 10, 1, 1});
  StaffedFacility& far = Facility("far", {13, 13, 1, 1});
  StaffedFacility& farther = Facility("farther", {7, 7, 1, 1});
  auto lounge = Lounge({10, 10, 1, 1});
  EXPECT_TRUE(near.employees.HasEmployees());
  EXPECT_FALSE(far.employees.HasEmployees());

  // Moved out of range: withdrawn at the area evaluation that the move sets off.
  near.MoveTo({16, 10, 1, 1});
  lounge->EvaluateArea();
  EXPECT_FALSE(near.employees.HasEmployees());
  near.MoveTo({12, 10, 1, 1});
  lounge->EvaluateArea();
  EXPECT_TRUE(near.employees.HasEmployees());

  // Range 2 to 3: one cell more on every side, and the newly covered facilities in the same step,
  // in grid-walk order.
  int areaChanges = 0;
  lounge->AreaOfEffectChangedEvent.Subscribe([&] { ++areaChanges; });
  lounge->SetBuildingLevel(1);
  EXPECT_EQ(lounge->EmployeeRange(), 3);
  // 10 + 3 gives the highest cell 13, and 1 + 2 * 3 gives the size 7.
  EXPECT_EQ(lounge->AreaOfEffect(), GridArea(13, 13, 7, 7));
  EXPECT_EQ(areaChanges, 1);
  EXPECT_TRUE(far.employees.HasEmployees());
  EXPECT_TRUE(farther.employees.HasEmployees());
  // The facility that was already served stays in front; the new ones follow as the walk meets
  // them, (7,7) before (13,13).
  std::vector<std::string> order;
  for (IEmployeeProvisionable* b : lounge->ProvisionedBuildings()) order.push_back(b->UniqueIdentifier());
  EXPECT_EQ(order, (std::vector<std::string>{"near", "farther", "far"}));
  // The level now is 1, and level 2 has the same range of 3.
  EXPECT_EQ(lounge->ExtraRangeNextLevel(), 0);
  lounge->SetBuildingLevel(2);
  EXPECT_EQ(areaChanges, 1) << "an equal range changes nothing";

  // Grid objects that are not facilities are ignored.
  island::testing::TestGridObject road("road", {11, 11, 1, 1});
  ASSERT_TRUE(loungeIsland.Grid().AddGridObject(road));
  lounge->EvaluateArea();
  EXPECT_EQ(lounge->ProvisionedIdentifiers().size(), 3u);
  // The road is a local object that TearDown does not know about, so it has to leave the grid
  // before it goes out of scope.
  loungeIsland.Grid().RemoveGridObject(road);
}

TEST_F(LoungeTest, ALoadedLoungeRebuildsItsProvisionFromTheGrid) {
  StaffedFacility& facility = Facility("shop", {11, 11, 1, 1});
  StorageDictionary node;
  // One name matches a facility on the grid and the other matches nothing, so the second must be
  // gone after the rebuild.
  node.Set(EmployeeProvisioningBuildingModule::ProvisionedBuildingsIDsKey,
           std::vector<std::string>{"shop", "gone-long-ago"});
  node.Set(EmployeeProvisioningBuildingModule::EmployeeRangeKey, int32_t{2});
  auto lounge = std::make_unique<EmployeeProvisioningBuildingModule>(node, LoungeRecord().LevelPropertiesList());
  // Both names are kept as read; they are not checked against the grid until the lounge is
  // evaluated.
  EXPECT_EQ(lounge->ProvisionedIdentifiers().size(), 2u);
  // Filed: the saved range sizes the area before any level is pushed.
  lounge->UpdateBuildingArea({10, 10, 1, 1});
  EXPECT_EQ(lounge->AreaOfEffect(), GridArea(12, 12, 5, 5));
  // The first suspension update comes off-island: everything is withdrawn and the set cleared.
  lounge->SetSuspensionStatus(true);
  EXPECT_TRUE(lounge->ProvisionedIdentifiers().empty());
  EXPECT_FALSE(facility.employees.HasEmployees());
  lounge->SetBuildingLevel(0);
  lounge->AddToIsland(loungeIsland);
  // Lifting the suspension on the island is enough to find the facility again; no separate
  // evaluation is called.
  lounge->SetSuspensionStatus(false);
  EXPECT_TRUE(facility.employees.HasEmployees());
  std::vector<std::string> saved;
  StorageDictionary written = lounge->Serialize();
  saved = written.GetList<std::string>(EmployeeProvisioningBuildingModule::ProvisionedBuildingsIDsKey);
  // Only what the grid confirmed is saved, so the unknown name does not travel into the next save.
  EXPECT_EQ(saved, std::vector<std::string>{"shop"});
  EXPECT_EQ(written.Get<int32_t>(EmployeeProvisioningBuildingModule::EmployeeRangeKey, -1), 2);

  // Values of the wrong kind read as their defaults.
  StorageDictionary bad;
  bad.Set(EmployeeProvisioningBuildingModule::ProvisionedBuildingsIDsKey, int32_t{4});
  bad.Set(EmployeeProvisioningBuildingModule::EmployeeRangeKey, std::string("wide"));
  EmployeeProvisioningBuildingModule fresh(bad, LoungeRecord().LevelPropertiesList());
  EXPECT_TRUE(fresh.ProvisionedIdentifiers().empty());
  EXPECT_EQ(fresh.EmployeeRange(), 0);
  // Each of the two bad values logs at least one error.
  EXPECT_GE(logs.Count(host::LogLevel::Error), 2u);
}

TEST_F(LoungeTest, AFacilityFreedWhileProvidedForIsForgotten) {
  auto lounge = Lounge({10, 10, 1, 1});
  Facility("shop", {11, 11, 1, 1});
  // The facility was added after the lounge's first evaluation, so it takes this one to find it.
  lounge->EvaluateArea();
  ASSERT_EQ(lounge->ProvisionedIdentifiers().size(), 1u);
  // Gone without the grid telling anyone (its island dropped around it).
  loungeIsland.Grid().RemoveGridObject(*facilities.back());
  facilities.clear();
  // Withdrawing now would reach into freed memory if the lounge followed a pointer kept from the
  // evaluation above.
  lounge->SetSuspensionStatus(true);
  EXPECT_TRUE(lounge->ProvisionedIdentifiers().empty());
}

// A lounge and a facility as their buildings file them: the tile fans the grid's changes, island
// membership and suspension out to the modules.
class LoungeTile final : public island::GridTile {
 public:
  LoungeTile(const app::EmployeeLoungeBuildingProperties& record, foundation::GridIndex index)
      : GridTile(StorageDictionary{}, record, index), provisioning(StorageDictionary{}, record.LevelPropertiesList()) {
    // The module has to be added before the state is initialised and the level pushed, or it would
    // hear of neither and have no range.
    AddModule(provisioning);
    InitializeState();
    UpdateBuildingLevel(0);
  }
  // Leaves the island while the provisioning member still exists. A test may have removed the tile
  // already, so a second removal has to be harmless.
  ~LoungeTile() override { RemoveFromIsland(); }
  EmployeeProvisioningBuildingModule provisioning;
};

// A facility as a real tile: its employees module suspends the whole tile while no lounge serves
// it. Identifier and area are declared by both bases, so the overrides send them to the tile's
// own.
class FacilityTile final : public island::GridTile, public IEmployeeProvisionable {
 public:
  FacilityTile(const app::FacilityBuildingProperties& record, foundation::GridIndex index)
      : GridTile(StorageDictionary{}, record, index) {
    AddModule(employees);
    InitializeState();
  }
  ~FacilityTile() override { RemoveFromIsland(); }
  const std::string& UniqueIdentifier() const override { return GridTile::UniqueIdentifier(); }
  GridArea Area() const override { return GridTile::Area(); }
  EmployeesBuildingModule& EmployeesModule() override { return employees; }
  EmployeesBuildingModule employees;
};

TEST_F(LoungeTest, TwoLoungesOnTheIslandKeepAFacilityWorkingUntilBothGo) {
  // Declared before the lounges, so it is destroyed after them and they withdraw from a facility
  // that is still alive.
  FacilityTile facility(ShopRecord(), {10, 10});
  LoungeTile west(LoungeRecord(), {8, 10});
  LoungeTile east(LoungeRecord(), {12, 10});
  ASSERT_TRUE(facility.AddToIsland(loungeIsland));
  EXPECT_TRUE(facility.IsSuspended()) << "no staff yet";
  ASSERT_TRUE(west.AddToIsland(loungeIsland));
  ASSERT_TRUE(east.AddToIsland(loungeIsland));
  // As the island's queue does once its tiles are on the grid: from then on they follow the grid.
  west.TryEvaluateIsland();
  east.TryEvaluateIsland();
  EXPECT_EQ(facility.employees.EmployeesAvailable(), 2);
  EXPECT_FALSE(facility.IsSuspended());

  // Moved out of both ranges and back: the grid's move event reaches the lounges at once.
  facility.MoveTo({20, 10});
  EXPECT_EQ(facility.employees.EmployeesAvailable(), 0);
  EXPECT_TRUE(facility.IsSuspended());
  facility.MoveTo({10, 10});
  EXPECT_EQ(facility.employees.EmployeesAvailable(), 2);

  west.RemoveFromIsland();
  EXPECT_FALSE(facility.IsSuspended()) << "the other lounge still provides";
  east.RemoveFromIsland();
  EXPECT_TRUE(facility.IsSuspended());
  EXPECT_TRUE(east.provisioning.ProvisionedIdentifiers().empty());

  // A lounge placed later and one grown by a level reach it again.
  LoungeTile far(LoungeRecord(), {13, 10});
  ASSERT_TRUE(far.AddToIsland(loungeIsland));
  far.TryEvaluateIsland();
  EXPECT_TRUE(facility.IsSuspended()) << "three cells away, range 2";
  // The new level sets off the evaluation by itself, so the facility is staffed without another
  // TryEvaluateIsland.
  far.UpdateBuildingLevel(1);
  EXPECT_FALSE(facility.IsSuspended());
}

}  // namespace
}  // namespace fernwake::buildings::testing
