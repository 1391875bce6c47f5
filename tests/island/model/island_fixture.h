#pragma once
// An island over the tile kit: a 16 × 8 grass island of two blocks (the left one open, the right
// one locked), a small balance with a shop decoration, a 2 × 1 decoration, a road, two scenery
// pieces and the required special tiles, and the real game state, statistics, cranes and popups.

#include <memory>
#include <string>
#include <vector>

#include "island/expansions/expansion_fixture.h"
#include "island/island.h"
#include "persistence/storage/grid_storage.h"
#include "island/support/island_tile_kit.h"
#include "support/minimal_balance.h"

namespace fernwake::island::testing {

inline std::string IslandBalance(const std::string& craneLines = "") {
  std::string text = ExpansionBalance({"100,0,0,60"});
  text += fernwake::testing::DecorationRecordText("bench");
  text += fernwake::testing::DecorationRecordText("longBench");
  text = fernwake::testing::WithoutKeys(text, "longBench.blocksX");
  text += "longBench.blocksX = 2\n";
  text += "Path.type = road\nPath.blocksX = 1\nPath.blocksY = 1\nPath.surface = Grass\nPath.roadType = Path\n"
          "Path.interactionMask = Path\nPath.unlockLevel = 0\n";
  text += "tree.type = scenery\ntree.blocksX = 1\ntree.blocksY = 1\ntree.surface = Grass\ntree.mirrorable = true\n";
  text += "rock.type = scenery\nrock.blocksX = 2\nrock.blocksY = 2\nrock.surface = Grass\nrock.mirrorable = false\n";
  return text + craneLines;
}

inline IslandSetup TwoBlockSetup(std::vector<IslandSetupStartingBuilding> starting = {},
                                 std::vector<IslandSetupSpecialBuilding> special = {}, int sceneryCount = 0) {
  IslandSetup::Fields f;
  f.Size = {16, 8};
  f.Tiles.assign(16 * 8, foundation::SurfaceType::Grass);
  f.BaseHappiness = 5;
  IslandSetupExpansion open = Entry(0, 0, true);
  open.SceneryItemCount = sceneryCount;
  IslandSetupExpansion locked = Entry(1, 0);
  locked.SceneryItemCount = sceneryCount;
  f.Expansions = {open, locked};
  f.StartingBuildings = std::move(starting);
  f.SpecialBuildings = std::move(special);
  return IslandSetup(f);
}

class IslandTest : public ExpansionTest {
 protected:
  void Build(const IslandSetup& islandSetup, persistence::StorageDictionary node = {},
             const std::string& balance = IslandBalance()) {
    island.reset();
    world = std::make_unique<ExpansionWorld>(Ground(), balance, islandSetup);
    this->node = node;
    island = MakeIsland(node);
  }
  // Another island over the same world (a reload of a saved node).
  std::unique_ptr<Island> MakeIsland(persistence::StorageDictionary islandNode) {
    IslandServices services{world->parts.properties, factory, *world->gameState, *world->stats, *world->cranes,
                            *world->requirements, steps, popups, timing, runner, notifications, nullptr, nullptr, {}, {}};
    services.makeBuildingBuilder = [](Island& i) { return std::make_unique<KitBuilder>(i); };
    services.random = [this] { return NextRandom(); };
    return std::make_unique<Island>(std::move(islandNode), world->setup, std::move(services), unlocked);
  }
  // A fixed cycle of numbers in [0, 1), so scenery placement repeats.
  float NextRandom() {
    static constexpr float cycle[] = {0.13f, 0.71f, 0.42f, 0.95f, 0.05f, 0.58f, 0.27f, 0.84f, 0.36f};
    return cycle[randomAt++ % std::size(cycle)];
  }
  const app::TARNBuildingProperties& Record(const std::string& key) {
    return *world->parts.properties.BuildingPropertiesList().GetBuildingProperties(key);
  }
  const app::GridTileProperties& Tile(const std::string& key) {
    return *world->parts.properties.BuildingPropertiesList().GetGridTileProperties(key);
  }
  // One grid entry as the grid writes it, with the tile node the kit reads.
  static persistence::StorageDictionary GridEntry(const std::string& baseKey, std::optional<foundation::GridIndex> index,
                                                  const std::string& id) {
    persistence::StorageDictionary entry;
    if (index) entry.Set(IsometricGrid::GridTileIndexKey, persistence::SerializeGridIndex(*index));
    entry.Set(IsometricGrid::MirroredKey, false);
    entry.Set(IsometricGrid::BaseKeyKey, baseKey);
    persistence::StorageDictionary tile;
    tile.Set("UniqueIdentifier", id);
    tile.Set("Mirrored", false);
    entry.Set(IsometricGrid::GridTileKey, tile);
    return entry;
  }
  std::vector<std::string> SpendSteps(size_t from) const {
    std::vector<std::string> spends;
    const std::vector<std::string> all = Steps();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].starts_with("currency_spent")) spends.push_back(all[i]);
    return spends;
  }

  KitFactory factory;
  std::unique_ptr<ExpansionWorld> world;
  persistence::StorageDictionary node;
  std::unique_ptr<Island> island;
  bool unlocked = true;
  size_t randomAt = 0;
  // The device's notifications the islands are built with, or none.
  ILocalNotificationManager* notifications = nullptr;
};

}  // namespace fernwake::island::testing
