#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/popups/speedup_popup_request.h"
#include "buildings/breeding_center_building.h"
#include "buildings/breeding_center_overview_popup_request.h"
#include "buildings/building_popup_request.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/modules/levelled_building_fixture.h"
#include "buildings/movie_theater_building.h"
#include "buildings/movie_theater_popup_request.h"
#include "app/properties/properties_file_parser.h"
#include "buildings/park_fixture.h"
#include "buildings/zoo_entrance_extension_building.h"
#include "island/base_island.h"
#include "island/grid_fixture.h"

namespace fernwake::buildings::testing {
namespace {

using foundation::BuildingObtainSource;
using foundation::GridIndex;
using persistence::StorageDictionary;

class FakeTheaterManager final : public IMovieTheaterManager {
 public:
  bool CanWatchVideo() const override { return canWatch; }
  host::Event<>& CanWatchVideoChangedEvent() override { return changed; }
  bool canWatch = false;
  host::Event<> changed;
};

// The keys of the node's child maps, in their order.
std::vector<std::string> ChildKeys(const StorageDictionary& node) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : *node.InternalDictionary())
    if (value.AsMap()) keys.push_back(key);
  return keys;
}

class ParkKindsTest : public ParkTest {
 protected:
  void SetUp() override {
    UseParkBalance(ParkBalance() + LevelledRecords({LevelLines{}}, {LevelLines{}, LevelLines{}}) +
                   ParkRecord("theater", "movieTheater",
                             "blocksX = 2;blocksY = 2;movable = true;constructionDurationSeconds = 0;"
                             "demolishDurationSeconds = 0") +
                   ParkRecord("openCenter", "breedingCenter",
                             "checkForRoad = false;constructionDurationSeconds = 0;demolishDurationSeconds = 0"));
  }
  void DropBuildings() override { held.clear(); }

  template <class Kind, class Record>
  Kind& Make(const std::string& key, StorageDictionary node = {}) {
    const auto& record = dynamic_cast<const Record&>(*world->parts.properties.BuildingPropertiesList()
                                                          .GetBuildingProperties(key));
    auto building = std::make_unique<Kind>(std::move(node), record, *dependencies, GridIndex(4, 4),
                                           BuildingObtainSource::ShopPurchase);
    building->InitializeState();
    Kind& made = *building;
    held.push_back(std::move(building));
    return made;
  }
  // Made, put on the island (which then owns it) and built.
  template <class Kind, class Record>
  Kind& Place(const std::string& key, GridIndex index = GridIndex(4, 4)) {
    const auto& record = dynamic_cast<const Record&>(*world->parts.properties.BuildingPropertiesList()
                                                          .GetBuildingProperties(key));
    std::unique_ptr<island::IslandBuilding> building =
        std::make_unique<Kind>(StorageDictionary{}, record, *dependencies, index, BuildingObtainSource::ShopPurchase);
    building->InitializeState();
    Kind& placed = static_cast<Kind&>(*building);
    EXPECT_TRUE(island->PlaceBuilding(building, index, false));
    placed.StartConstructing(true);
    placed.FinishConstruction();
    ClosePopups();
    return placed;
  }

  std::vector<std::unique_ptr<TARNBuilding>> held;
};

TEST_F(ParkKindsTest, ABreedingCenterTapOpensTheOverviewWhenConnected) {
  struct Case {
    const char* name;
    const char* record;
    bool road;
    bool overview;
  } cases[] = {{"with a road", "center", true, true},
               {"without a road", "center", false, false},
               {"needing no road", "openCenter", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto& center = Place<BreedingCenterBuilding, app::BreedingCenterBuildingProperties>(c.record);
    if (c.road) {
      ASSERT_NE(Road(GridIndex(5, 3)), nullptr);
    }
    ClosePopups();
    for (int press = 0; press < 2; ++press) {
      EXPECT_TRUE(press == 0 ? center.OnPressed() : center.OnBreedingPinPressed());
      auto overview = Opened<BreedingCenterOverviewPopupRequest>();
      EXPECT_EQ(overview.size(), c.overview ? 1u : 0u);
      if (!overview.empty()) {
        EXPECT_EQ(overview[0]->FirstRevealSlot(), nullptr);
      }
      EXPECT_EQ(Opened<app::GenericPopupRequest>().size(), c.overview ? 0u : 1u) << "the missing-road popup";
      EXPECT_TRUE(Opened<BuildingPopupRequest>().empty());
      ClosePopups();
    }
  }
}

TEST_F(ParkKindsTest, ABreedingCenterUnderConstructionAnswersAsAParkBuilding) {
  auto& center = Make<BreedingCenterBuilding, app::BreedingCenterBuildingProperties>("center");
  center.StartConstructing(false);
  EXPECT_TRUE(center.OnPressed());
  EXPECT_EQ(Opened<app::BuildingSpeedupPopupRequest>().size(), 1u);
  EXPECT_TRUE(Opened<BreedingCenterOverviewPopupRequest>().empty());
}

TEST_F(ParkKindsTest, AMovieTheaterFollowsItsManager) {
  FakeTheaterManager manager;
  dependencies->MovieTheaterManager = &manager;
  auto& theater = Place<MovieTheaterBuilding, app::MovieTheaterBuildingProperties>("theater");
  int pinChanges = 0;
  theater.CanShowVideoAvailablePinChangedEvent.Subscribe([&] { ++pinChanges; });
  EXPECT_FALSE(theater.CanShowVideoAvailablePin());
  manager.canWatch = true;
  manager.changed.Raise();
  EXPECT_EQ(pinChanges, 1);
  EXPECT_TRUE(theater.CanShowVideoAvailablePin());

  // No road yet: the park building's tap, which the road module takes.
  EXPECT_TRUE(theater.OnPressed());
  EXPECT_TRUE(Opened<MovieTheaterPopupRequest>().empty());
  EXPECT_EQ(Opened<app::GenericPopupRequest>().size(), 1u);
  ClosePopups();
  ASSERT_NE(Road(GridIndex(5, 3)), nullptr);
  ClosePopups();
  EXPECT_TRUE(theater.OnPinPressed());
  EXPECT_EQ(Opened<MovieTheaterPopupRequest>().size(), 1u);

  theater.Release();
  manager.changed.Raise();
  EXPECT_EQ(pinChanges, 1);
  island.reset();
  dependencies->MovieTheaterManager = nullptr;
}

TEST_F(ParkKindsTest, WithoutTheRewardedVideosATheaterOffersNoVideo) {
  auto& theater = Place<MovieTheaterBuilding, app::MovieTheaterBuildingProperties>("theater");
  ASSERT_NE(Road(GridIndex(5, 3)), nullptr);
  ClosePopups();
  EXPECT_FALSE(theater.CanShowVideoAvailablePin());
  EXPECT_TRUE(theater.OnPressed());
  EXPECT_TRUE(Opened<MovieTheaterPopupRequest>().empty());
  EXPECT_EQ(Opened<BuildingPopupRequest>().size(), 1u);
}

TEST_F(ParkKindsTest, ALoungeFilesItsModulesInOrderAndWritesThemBack) {
  StorageDictionary node;
  StorageDictionary former;
  former.Set("Kept", int32_t{7});
  node.Set("FormerModule", former);
  auto& lounge = Make<EmployeeLoungeBuilding, app::EmployeeLoungeBuildingProperties>("lounge", node);
  const StorageDictionary saved = lounge.Serialize();
  const auto keys = ChildKeys(saved);
  std::vector<std::string> modules;
  for (const auto& key : keys)
    if (key == "UpgradeModule" || key == "EmployeeProvisioningModule") modules.push_back(key);
  EXPECT_EQ(modules, (std::vector<std::string>{"UpgradeModule", "EmployeeProvisioningModule"}));
  StorageDictionary copy = saved;
  EXPECT_EQ(copy.GetStorageDict("FormerModule").Get<int32_t>("Kept", 0), 7) << "a child no module reads is kept";
  EXPECT_TRUE(copy.GetStorageDict("UpgradeModule").Contains(UpgradeBuildingModule::LevelKey));
  EXPECT_EQ(lounge.EmployeeProvisioningModule().AreaOfEffect(),
            lounge.Area().AddRange(lounge.EmployeeLoungeProperties().LevelPropertiesList()[0].Range()));
}

// Under the sanitizers: a released or dropped building's routines never run on it again.
TEST_F(ParkKindsTest, AReleasedLoungeLeavesNoUpgradeRoutine) {
  world->gameState->EarnCurrencies(app::Currencies::Parse("[Cash,1000]"), foundation::CurrenciesEarnedReason::UnitTest);
  for (bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "dropped" : "released");
    auto& lounge = Make<EmployeeLoungeBuilding, app::EmployeeLoungeBuildingProperties>("lounge");
    lounge.StartConstructing(true);
    lounge.FinishConstruction();
    auto& upgrade = lounge.UpgradeModule();
    upgrade.StartUpgrade(upgrade.TimedUpgradeCost(), nullptr, nullptr);
    ASSERT_EQ(upgrade.UpgradeState(), island::UpgradeState::Upgrading);
    if (drop) {
      held.clear();
      Pass(120);
    } else {
      lounge.Release();
      Pass(120);
      EXPECT_EQ(upgrade.UpgradeState(), island::UpgradeState::Upgrading) << "its routine was stopped";
    }
  }
}

}  // namespace
}  // namespace fernwake::buildings::testing

namespace fernwake::buildings::testing {
namespace {

class GateIsland final : public island::BaseIsland {
 public:
  GateIsland() : BaseIsland(Setup()) {}
  island::IslandRoadPreview* GetPreviewRoad(foundation::GridIndex) const override { return nullptr; }

 private:
  static const island::IslandSetup& Setup() {
    static const island::IslandSetup setup = island::testing::PlainSetup(12, 12);
    return setup;
  }
};

// The entrance as far as its extension sees it: a tile that counts the taps it gets.
class CountingEntrance final : public island::GridTile, public island::IZooEntranceBuilding {
 public:
  using GridTile::GridTile;
  void UpdateZooEntranceButtonOverlay(bool) override {}
  bool OnPressDown(host::Vector2) override { return ++downs, true; }
  bool OnPressed() override { return ++taps, true; }
  bool OnPressUp() override { return ++ups, true; }
  int downs = 0, taps = 0, ups = 0;
};

template <class Record>
const Record& GateRecord(const char* key) {
  static const auto balance = app::PropertiesFileParser::ParsePropertyFileFormat(
      "gate.blocksX = 2\ngate.blocksY = 2\ngate.surface = Grass\nwing.blocksX = 1\nwing.blocksY = 1\n"
      "wing.surface = Grass\n");
  static const Record record = [key] {
    const app::IPropertyDictionary* node = nullptr;
    balance->TryGetNestedPropertyDictionary(key, node);
    return Record(*node);
  }();
  return record;
}

TEST(ZooEntranceExtensionTest, PassesTapsToTheEntranceOnceItIsKnown) {
  GateIsland gate;
  ZooEntranceExtensionBuilding wing(StorageDictionary{},
                                    GateRecord<app::ZooEntranceExtensionBuildingProperties>("wing"), GridIndex(5, 2));
  int known = 0;
  wing.EntranceKnownEvent.Subscribe([&] { ++known; });
  ASSERT_TRUE(wing.AddToIsland(gate));
  wing.EvaluateIsland(gate);
  // No entrance yet: the tile's own dispatch, which has no modules.
  EXPECT_FALSE(wing.OnPressed());
  EXPECT_EQ(wing.ZooEntranceBuilding(), nullptr);
  EXPECT_EQ(known, 0);

  CountingEntrance entrance(StorageDictionary{}, GateRecord<app::ZooEntranceBuildingProperties>("gate"),
                            GridIndex(2, 2));
  ASSERT_TRUE(entrance.AddToIsland(gate));
  wing.EvaluateIsland(gate);
  wing.EvaluateIsland(gate);
  EXPECT_EQ(known, 1);
  EXPECT_EQ(wing.ZooEntranceBuilding(), &entrance);
  EXPECT_TRUE(wing.OnPressDown({1, 1}));
  EXPECT_TRUE(wing.OnPressed());
  EXPECT_TRUE(wing.OnPressUp());
  EXPECT_FALSE(wing.OnLongPressed()) << "a long press is not passed on";
  EXPECT_EQ(entrance.downs + entrance.taps + entrance.ups, 3);

  // Off the island it forgets the entrance.
  wing.RemoveFromIsland();
  EXPECT_EQ(wing.ZooEntranceBuilding(), nullptr);
  EXPECT_FALSE(wing.OnPressed());
  entrance.RemoveFromIsland();
}

}  // namespace
}  // namespace fernwake::buildings::testing
