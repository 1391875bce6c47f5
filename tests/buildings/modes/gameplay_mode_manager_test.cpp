/*
 * Drives the mode manager directly, through its two setters, and indirectly, through the current
 * island's builder, whose start, finish and cancel turn BuildMode on and off. The fixture makes an
 * islands manager whose islands create a real BuildingBuilder, puts the mode manager on top and
 * records the modes it announces in changes. The tests compare the active mode with that record,
 * so an unwanted extra event fails as surely as a wrong mode.
 */
#include "buildings/modes/gameplay_mode_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/performance/performance_monitor.h"
#include "buildings/builder/building_builder.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/park_fixture.h"
#include "buildings/warehouse/building_warehouse_manager.h"

namespace fernwake::buildings::testing {
namespace {

using Mode = island::GamePlayMode;

// A new game's islands manager whose islands carry the real builder, and the mode manager on it.
class ModesTest : public ParkTest {
 protected:
  void SetUp() override {
    ParkTest::SetUp();
    // The base fixture's own island goes first, because here the islands come from the islands
    // manager.
    island.reset();
    factory = std::make_unique<GridTileFactory>(*dependencies);
    warehouse = std::make_unique<BuildingWarehouseManager>(persistence::StorageDictionary{},
                                                           world->parts.properties.BuildingPropertiesList(), *factory);
    island::IslandServices services{world->parts.properties, *factory, *world->gameState, *world->stats,
                                    *world->cranes, *world->requirements, steps, popups, timing, runner,
                                    nullptr, nullptr, nullptr, {}, {}};
    // The lambda dereferences the warehouse when an island asks for its builder, so the warehouse
    // has to exist before the islands manager and outlive its islands.
    services.makeBuildingBuilder = [this](island::Island& i) {
      return std::make_unique<BuildingBuilder>(i, *warehouse);
    };
    services.random = [this] { return NextRandom(); };
    islands = std::make_unique<island::IslandsManager>(root.GetStorageDict(island::IslandsManager::StorageKey), root,
                                                       std::vector<const island::IslandSetup*>{&world->setup},
                                                       services, monitor);
    modes = std::make_unique<GameplayModeManager>(*islands);
    modes->ActiveModeChangedEvent.Subscribe([this](Mode m) { changes.push_back(m); });
  }
  // Takes things down in reverse order of creation: the mode manager follows a builder of the
  // islands, and those builders refer to the warehouse.
  void DropBuildings() override {
    modes.reset();
    islands.reset();
    warehouse.reset();
  }
  // Needs a current island. After CloseCurrentIsland a test has to use a reference it took
  // earlier, through the StartShop overload that takes a builder.
  BuildingBuilder& Builder() { return *dynamic_cast<BuildingBuilder*>(islands->CurrentIsland()->BuildingBuilder()); }
  void StartShop() { StartShop(Builder()); }
  void StartShop(BuildingBuilder& builder) {
    builder.StartBuilding(std::make_shared<ShopBuildingBuilderRequest>(Record("quickPlot"), app::Currency::Invalid(),
                                                                         0, foundation::BuildingObtainSource::ShopPurchase),
                            {3, 3}, false);
  }

  persistence::StorageDictionary root;
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  std::unique_ptr<GridTileFactory> factory;
  std::unique_ptr<BuildingWarehouseManager> warehouse;
  std::unique_ptr<island::IslandsManager> islands;
  std::unique_ptr<GameplayModeManager> modes;
  std::vector<Mode> changes;
};

TEST_F(ModesTest, ModesChangeOnlyWhenTheyDiffer) {
  struct Step {
    const char* name;
    Mode ifWas;  // None: SetActiveMode
    Mode mode;
    Mode active;
    bool fires;
  };
  // The mode carries over from row to row, so the order matters. The feed popup row starts in the
  // WarehouseMode that the second row set; FeedMode does not match it, so nothing changes.
  const Step steps[] = {
      {"a new manager is in Normal; Normal again fires nothing", Mode::None, Mode::Normal, Mode::Normal, false},
      {"the warehouse popup opens", Mode::None, Mode::WarehouseMode, Mode::WarehouseMode, true},
      {"the same mode again", Mode::None, Mode::WarehouseMode, Mode::WarehouseMode, false},
      {"a feed popup closing does not undo it", Mode::FeedMode, Mode::Normal, Mode::WarehouseMode, false},
      {"switching to the mode it already is", Mode::WarehouseMode, Mode::WarehouseMode, Mode::WarehouseMode, false},
      {"the warehouse popup closes", Mode::WarehouseMode, Mode::Normal, Mode::Normal, true},
  };
  ASSERT_EQ(modes->ActiveGamePlayMode(), Mode::Normal);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Counting from here limits the check to this step: a real change adds exactly one entry, a
    // refused or equal one adds none.
    const size_t before = changes.size();
    if (s.ifWas == Mode::None) {
      modes->SetActiveMode(s.mode);
    } else {
      modes->SetActiveModeIfCurrentWasMode(s.ifWas, s.mode);
    }
    EXPECT_EQ(modes->ActiveMode(), s.active);
    EXPECT_EQ(changes.size() - before, s.fires ? 1u : 0u);
  }
}

TEST_F(ModesTest, TheCurrentIslandsBuilderSwitchesBuildModeOnAndOff) {
  ASSERT_EQ(modes->FollowedBuilder(), &Builder());
  StartShop();
  EXPECT_EQ(modes->ActiveMode(), Mode::BuildMode);
  Builder().FinishProcess([](TARNBuilding*) {});
  // FinishProcess adds two entries to the first BuildMode: Normal as the finished piece ends, then
  // BuildMode as the next one starts.
  EXPECT_EQ(changes, (std::vector<Mode>{Mode::BuildMode, Mode::Normal, Mode::BuildMode}))
      << "a decoration that goes on passes through Normal";
  Builder().CancelProcess();
  EXPECT_EQ(modes->ActiveMode(), Mode::Normal);

  // Opened from the warehouse popup: the popup's closing leaves BuildMode on.
  modes->SetActiveMode(Mode::WarehouseMode);
  StartShop();
  // StartShop has already replaced WarehouseMode with BuildMode, so the condition fails and the
  // call does nothing.
  modes->SetActiveModeIfCurrentWasMode(Mode::WarehouseMode, Mode::Normal);
  EXPECT_EQ(modes->ActiveMode(), Mode::BuildMode);
  Builder().CancelProcess();

  // A stop while another mode is active leaves it alone.
  modes->SetActiveMode(Mode::FeedMode);
  StartShop();
  // Starting the shop switched to BuildMode; this puts FeedMode back over the running process, so
  // the cancel below meets a foreign mode.
  modes->SetActiveMode(Mode::FeedMode);
  changes.clear();
  Builder().CancelProcess();
  EXPECT_EQ(modes->ActiveMode(), Mode::FeedMode);
  EXPECT_TRUE(changes.empty());
}

TEST_F(ModesTest, AfterReleaseOrWithoutAnIslandNoBuilderChangesTheMode) {
  // Taken while the island is open, since Builder() needs a current one.
  BuildingBuilder& builder = Builder();
  islands->CloseCurrentIsland();
  EXPECT_EQ(modes->FollowedBuilder(), nullptr);
  StartShop(builder);
  EXPECT_EQ(modes->ActiveMode(), Mode::Normal) << "the old builder is no longer followed";
  builder.CancelProcess();
  islands->OpenIsland(foundation::IslandId::Island01);
  // Proves that the reopened island's builder is followed again; otherwise the check after Release
  // would pass without Release having done anything.
  ASSERT_NE(modes->FollowedBuilder(), nullptr);
  modes->Release();
  StartShop();
  EXPECT_EQ(modes->ActiveMode(), Mode::Normal);
}

}  // namespace
}  // namespace fernwake::buildings::testing
