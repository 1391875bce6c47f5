/*
 * Runs the real grid-tile factory on the shipped records, first one record at a time and then
 * through a whole starting island and its save. The table in the first test is checked both ways:
 * a row must match at least one record, and a record must belong to some row. Classes are compared
 * with typeid, so a derived tile does not pass for its base. ShippedFactoryTest holds the clock,
 * the services and the habitat maker, and the factories are locals of the tests, so what they
 * borrow outlives them.
 */
#include "buildings/grid_tile_factory.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "buildings/breeding_center_building.h"
#include "buildings/decoration_building.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/building_state.h"
#include "buildings/expansion_chest.h"
#include "buildings/expansion_sign.h"
#include "buildings/facility_building.h"
#include "buildings/movie_theater_building.h"
#include "buildings/road.h"
#include "buildings/scenery.h"
#include "buildings/trash_can_building.h"
#include "buildings/zoo_entrance_building.h"
#include "buildings/zoo_entrance_extension_building.h"
#include "buildings/zoo_entrance_plaza_building.h"
#include "habitats/habitat_building.h"
#include "habitats/habitat_building_maker.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/island.h"
#include "island/island_setup_loader.h"
#include "island/support/island_tile_kit.h"
#include "support/shipped_services.h"

// The grid-tile factory over the shipped balance with the habitat maker the game hands it: every
// record class makes its kind.
namespace fernwake::habitats {
namespace {

using host::LogLevel;

class ShippedFactoryTest : public ::testing::Test {
 protected:
  // The order of these members matters: the host, the log capture and the clock stand before the
  // park's services are built, and are destroyed after them.
  host::HeadlessHost fx{0.05f};
  host::LogCapture logs;
  // A date set by hand, so the outcome does not depend on the day the test runs.
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ShippedParkServices park{fernwake::testing::ShippedRoutines::OnEngine, "TEST"};
  HabitatBuildingMaker maker;
};

// Every record class of the shipped balance, in the order the factory tests them; the made tile's
// class, and whether it is a park building that keeps its obtain source.
TEST_F(ShippedFactoryTest, EachShippedRecordClassMakesItsTileClass) {
  buildings::GridTileFactory factory(park.dependencies, &maker);
  // The type_info objects are held by reference because they cannot be copied; they last until the
  // program ends.
  struct Row {
    const std::type_info& record;
    const std::type_info& made;
    bool building;
  };
  // Three record classes, commercial, food storage and water storage, share FacilityBuilding, so
  // the made class alone does not identify a row.
  const Row rows[] = {
      {typeid(app::HabitatBuildingProperties), typeid(HabitatBuilding), true},
      {typeid(app::CommercialBuildingProperties), typeid(buildings::FacilityBuilding), true},
      {typeid(app::FoodStorageBuildingProperties), typeid(buildings::FacilityBuilding), true},
      {typeid(app::WaterStorageBuildingProperties), typeid(buildings::FacilityBuilding), true},
      {typeid(app::EmployeeLoungeBuildingProperties), typeid(buildings::EmployeeLoungeBuilding), true},
      {typeid(app::DecorationBuildingProperties), typeid(buildings::DecorationBuilding), true},
      {typeid(app::SpecialDecorationBuildingProperties), typeid(buildings::SpecialDecorationBuilding), true},
      {typeid(app::TrashCanBuildingProperties), typeid(buildings::TrashCanBuilding), true},
      {typeid(app::BreedingCenterBuildingProperties), typeid(buildings::BreedingCenterBuilding), true},
      {typeid(app::MovieTheaterBuildingProperties), typeid(buildings::MovieTheaterBuilding), true},
      {typeid(app::RoadProperties), typeid(buildings::Road), false},
      {typeid(app::ZooEntranceBuildingProperties), typeid(buildings::ZooEntranceBuilding), false},
      {typeid(app::ZooEntranceExtensionBuildingProperties), typeid(buildings::ZooEntranceExtensionBuilding), false},
      {typeid(app::ExpansionChestProperties), typeid(buildings::ExpansionChest), false},
      {typeid(app::ExpansionSignProperties), typeid(buildings::ExpansionSign), false},
      {typeid(app::SceneryProperties), typeid(buildings::Scenery), false},
      {typeid(app::VisitorCenterBuildingProperties), typeid(buildings::VisitorCenterBuilding), false},
      {typeid(app::GiftShopBuildingProperties), typeid(buildings::GiftShopBuilding), false},
      {typeid(app::FestivalTerrainBuildingProperties), typeid(buildings::FestivalTerrainBuilding), false},
      {typeid(app::ZooEntrancePlazaBuildingProperties), typeid(buildings::ZooEntrancePlazaBuilding), false},
  };
  const auto& records = park.properties.BuildingPropertiesList().AllGridTiles();
  // Holds class names, since type_info objects cannot be put into a set by value.
  std::set<std::string> covered;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.record.name());
    int made = 0;
    for (const app::GridTileProperties* record : records) {
      // Compares the record's exact dynamic class, so a record derived from a row's class is not
      // counted for that row.
      if (typeid(*record) != row.record) continue;
      SCOPED_TRACE(record->BaseKey());
      // Cleared for each record, so the error count below speaks of this one alone.
      logs.Clear();
      std::unique_ptr<island::GridTile> tile =
          factory.DeserializeGridTile({}, *record, {40, 40}, foundation::BuildingObtainSource::Initial);
      ASSERT_NE(tile, nullptr);
      // A plain reference gives typeid the tile's dynamic class without a smart pointer call
      // inside its operand.
      const island::GridTile& held = *tile;
      EXPECT_EQ(typeid(held), row.made);
      // The factory only makes the tile; the position passed in does not place it on an island.
      EXPECT_FALSE(tile->IsOnIsland());
      EXPECT_EQ(logs.Count(LogLevel::Error), 0);
      auto* building = dynamic_cast<buildings::TARNBuilding*>(tile.get());
      // Checks both directions: a park building must be a TARNBuilding, and a road, sign or
      // scenery must not be one.
      EXPECT_EQ(building != nullptr, row.building);
      if (building) {
        EXPECT_EQ(building->ObtainSource(), foundation::BuildingObtainSource::Initial);
        // The second entry point must choose the same class for the same record. The static cast
        // is unchecked and is reached only for records whose tile has just proved to be a
        // TARNBuilding.
        auto again = factory.DeserializeBuilding({}, static_cast<const app::TARNBuildingProperties&>(*record),
                                                 {40, 40}, foundation::BuildingObtainSource::Reward);
        ASSERT_NE(again, nullptr);
        const island::IslandBuilding& second = *again;
        EXPECT_EQ(typeid(second), row.made);
      }
      ++made;
    }
    // Without this count a row whose class has no record would pass with nothing tested.
    EXPECT_GT(made, 0) << "the shipped balance holds a record of each class";
    covered.insert(row.record.name());
  }
  // The way back: a record class added to the balance without a row fails here, with its key in
  // the message.
  for (const app::GridTileProperties* record : records)
    EXPECT_TRUE(covered.count(typeid(*record).name())) << record->BaseKey() << " is of a class the table misses";
}

TEST_F(ShippedFactoryTest, WithoutAHabitatMakerAHabitatRecordMakesNothing) {
  // Built without the maker argument, the one difference from the factory in the test above.
  buildings::GridTileFactory factory(park.dependencies);
  const auto* habitat = park.properties.BuildingPropertiesList().GetGridTilePropertiesOfType<app::HabitatBuildingProperties>();
  ASSERT_NE(habitat, nullptr);
  logs.Clear();
  EXPECT_EQ(factory.DeserializeGridTile({}, *habitat, {40, 40}, foundation::BuildingObtainSource::Initial), nullptr);
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "no habitat maker"));
  // A missing maker and an unknown record class both end in null, so the log text has to tell them
  // apart.
  EXPECT_FALSE(logs.Contains(LogLevel::Error, "Unknown")) << "its class is known";
}

// Island01 as a new game starts it, over the real factory and the shipped balance: every starting
// building stands finished, of its kind, and comes back so from the island's save.
TEST_F(ShippedFactoryTest, Island01StartsWithEveryStartingBuildingFinishedAndKeepsThemThroughASave) {
  std::vector<island::IslandSetup> setups = island::IslandSetupLoader::LoadAll("IslandSetups/");
  ASSERT_FALSE(setups.empty());
  // A reference into the loaded list, so the list must stay unchanged while an island uses it.
  const island::IslandSetup& setup = setups.front();
  buildings::GridTileFactory factory(park.dependencies, &maker);
  island::ExpansionRequirementManager requirements(persistence::StorageDictionary{},
                                                   park.properties.ExpansionRequirementProperties());
  buildings::ExpansionChestRewards chestRewards;
  // Builds an island from a saved node, where an empty node means a new game. Both loads share the
  // factory, the services and the chest rewards captured by reference, so the saved node is what
  // sets them apart.
  const auto load = [&](persistence::StorageDictionary node) {
    island::IslandServices services{park.properties, factory,      park.gameState, park.stats, park.cranes,
                                    requirements,    park.steps,   park.popups,    park.timing, park.runner,
                                    nullptr,         nullptr,      &chestRewards,  {},          {}};
    services.makeBuildingBuilder = [](island::Island& i) { return std::make_unique<island::testing::KitBuilder>(i); };
    // A constant in place of chance, so both loads get the same numbers.
    services.random = [] { return 0.5f; };
    return std::make_unique<island::Island>(std::move(node), setup, std::move(services), false);
  };
  // The same expectations run on the new island and on the loaded one, so whatever the save loses
  // shows up as a wrong state, source or count.
  const auto check = [](const island::Island& island) {
    std::map<std::string, int> kinds;
    for (island::IGridObject* object : island.Buildings()) {
      auto* building = dynamic_cast<buildings::TARNBuilding*>(object);
      // Grid objects that are not park buildings have no state or obtain source to check here.
      if (!building) continue;
      EXPECT_EQ(building->State(), buildings::BuildingState::Normal) << building->BaseKey();
      EXPECT_EQ(building->ObtainSource(), foundation::BuildingObtainSource::Initial) << building->BaseKey();
      const buildings::TARNBuilding& held = *building;
      ++kinds[typeid(held).name()];
    }
    // Indexing a map with a missing key gives 0, so an absent kind fails as 0 against 1 instead of
    // throwing.
    EXPECT_EQ(kinds[typeid(HabitatBuilding).name()], 1) << "the triceratops habitat";
    EXPECT_EQ(kinds[typeid(buildings::FacilityBuilding).name()], 1) << "the vegetable store";
    EXPECT_EQ(kinds[typeid(buildings::TrashCanBuilding).name()], 1) << "the trash bin";
    EXPECT_EQ(kinds[typeid(buildings::DecorationBuilding).name()], 4) << "two oak trees, the bench and the flower bed";
    EXPECT_TRUE(island.KeptEntries().empty());
  };
  auto island = load({});
  check(*island);
  // Any error logged while the new island loads fails the test and shows its text.
  for (const std::string& text : logs.Texts(LogLevel::Error)) ADD_FAILURE() << text;
  // Taken while the first island is alive. That island is then destroyed before the second is
  // loaded, so two islands never use the shared services at once.
  const persistence::StorageDictionary saved = island->Serialize();
  island.reset();
  auto again = load(saved);
  check(*again);
}

}  // namespace
}  // namespace fernwake::habitats
