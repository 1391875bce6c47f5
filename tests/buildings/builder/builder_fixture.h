/*
 * Gives the builder tests an island whose build mode is the real BuildingBuilder, connected to a
 * real factory and warehouse. SetUp creates these in the order in which they refer to one another,
 * and DropBuildings takes the island down before the objects standing on it. The helpers prepare a
 * scene without going through build mode: one occupies cells, one puts up a finished building, and
 * one makes the shop request that a test then hands to the builder.
 */
#pragma once
// Build and move mode on the park tests' 16 × 8 island (left block open, right block locked) over
// the real grid-tile factory, with the real warehouse, and with the island's builder being the
// BuildingBuilder under test.

#include <memory>
#include <string>
#include <vector>

#include "buildings/builder/building_builder.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/park_fixture.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "island/test_grid_object.h"

namespace fernwake::buildings::testing {

class BuilderTest : public ParkTest {
 protected:
  // The factory comes first, as the warehouse uses it, and the island comes last, as its services
  // point to both.
  void SetUp() override {
    ParkTest::SetUp();
    factory = std::make_unique<GridTileFactory>(*dependencies);
    warehouse = std::make_unique<BuildingWarehouseManager>(persistence::StorageDictionary{},
                                                           world->parts.properties.BuildingPropertiesList(), *factory);
    island::IslandServices services{world->parts.properties, *factory, *world->gameState, *world->stats,
                                    *world->cranes, *world->requirements, steps, popups, timing, runner,
                                    nullptr, nullptr, nullptr, {}, {}};
    // Dereferences the warehouse when the island asks for its builder, so the warehouse must exist
    // by then.
    services.makeBuildingBuilder = [this](island::Island& i) {
      return std::make_unique<BuildingBuilder>(i, *warehouse);
    };
    services.random = [this] { return NextRandom(); };
    park = std::make_unique<island::Island>(persistence::StorageDictionary{}, world->setup, std::move(services),
                                            unlocked);
    builder = dynamic_cast<BuildingBuilder*>(park->BuildingBuilder());
    ASSERT_NE(builder, nullptr);
  }
  // The island goes before the blockers, because its grid was given references to them.
  void DropBuildings() override {
    park.reset();
    blockers.clear();
    warehouse.reset();
  }
  // Occupies the cell on the grid itself, locked land too.
  void Block(foundation::GridIndex cell) {
    // The number of blockers so far makes each identifier different: block0, block1 and so on.
    blockers.push_back(std::make_unique<island::testing::TestGridObject>(
        "block" + std::to_string(blockers.size()), foundation::GridArea(cell, {1, 1})));
    ASSERT_TRUE(park->Grid().AddGridObject(*blockers.back()));
  }
  // Puts a finished building straight on the grid. The reference is taken before PlaceBuilding,
  // which is handed the owning pointer, and it is the way to reach the building afterwards.
  TARNBuilding& Build(const std::string& key, foundation::GridIndex index) {
    std::unique_ptr<island::IslandBuilding> made =
        factory->DeserializeBuilding({}, Record(key), index, foundation::BuildingObtainSource::ShopPurchase);
    auto& building = dynamic_cast<TARNBuilding&>(*made);
    EXPECT_TRUE(park->PlaceBuilding(made, index, false));
    building.StartConstructing(true);
    building.FinishConstruction();
    return building;
  }
  std::shared_ptr<ShopBuildingBuilderRequest> Shop(const std::string& key, app::Currency price = app::Currency::Invalid(),
                                                   int32_t duration = 0) {
    return std::make_shared<ShopBuildingBuilderRequest>(Record(key), std::move(price), duration,
                                                        foundation::BuildingObtainSource::ShopPurchase);
  }

  std::unique_ptr<GridTileFactory> factory;
  std::unique_ptr<BuildingWarehouseManager> warehouse;
  std::unique_ptr<island::Island> park;
  BuildingBuilder* builder = nullptr;
  // Held by pointer so that the objects stay where they are when the vector grows; the grid refers
  // to them.
  std::vector<std::unique_ptr<island::testing::TestGridObject>> blockers;
};

}  // namespace fernwake::buildings::testing
