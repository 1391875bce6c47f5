#include <algorithm>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include "host/storage/resources.h"
#include "island/island_setup_loader.h"
#include "island/model/island_fixture.h"

namespace fernwake::island::testing {
namespace {

// A new game's Island01 as shipped, on the shipped balance, over the tile kit: its special tiles,
// starting buildings and the scenery of each locked block, printed for a reader.
TEST_F(IslandTest, ShippedIsland01OfANewGame) {
  std::vector<IslandSetup> setups = IslandSetupLoader::LoadAll("IslandSetups/");
  ASSERT_FALSE(setups.empty());
  // A new game: the islands manager unlocks the island after building it.
  unlocked = false;
  Build(setups.front(), {}, *host::Resources::LoadText("fern.objects.properties"));
  EXPECT_EQ(logs.Texts(host::LogLevel::Error), std::vector<std::string>{});

  std::ostringstream out;
  for (IGridObject* tile : island->Buildings()) {
    if (dynamic_cast<IslandScenery*>(tile) || dynamic_cast<IslandExpansionSign*>(tile)) continue;
    out << "  " << tile->BaseKey() << " at " << tile->Area().ToString() << (tile->IsFlipped() ? " flipped" : "")
        << "\n";
  }
  out << "  roads: " << island->RoadCount() << "\n";
  int lockedBlocks = 0;
  int lockedWithScenery = 0;
  for (const ExpansionBlock* block : island->Expansions().AllExpansionBlocks()) {
    int pieces = 0;
    for (IslandScenery* piece : island->FindBuildingsOfType<IslandScenery>())
      if (island->Expansions().GetBlockForIndex(piece->Area().Index) == block) ++pieces;
    const bool locked = block->State() != ExpansionBlockUnlockState::Unlocked;
    lockedBlocks += locked;
    lockedWithScenery += locked && pieces > 0;
    if (!locked) {
      EXPECT_EQ(pieces, 0);
    }
    EXPECT_LE(pieces, block->SceneryAmount());
    out << "  block (" << block->U() << "," << block->V() << ")" << (locked ? " locked" : " open") << ": " << pieces
        << " scenery\n";
  }
  std::cout << "Island01:\n" << out.str();

  for (const char* key : {"zooEntrance", "zooEntranceExtension", "entrancePlaza"})
    EXPECT_TRUE(island->Grid().ContainsGridObject(std::string_view(key))) << key;
  EXPECT_GT(island->RoadCount(), 0);
  EXPECT_GT(island->GetTotalBuildingCount(), 0);
  EXPECT_GT(lockedWithScenery, 0);
  EXPECT_GT(lockedBlocks, 0);
  const app::IslandProperties* record = world->parts.properties.IslandPropertiesList().GetProperties(island->IslandId());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(island->CashPrice().CurrentCurrency(), record->CashCost());
  EXPECT_EQ(island->GoldPrice().CurrentCurrency(), record->GoldCost());
}

}  // namespace
}  // namespace fernwake::island::testing

namespace fernwake::island::testing {
namespace {

std::vector<std::string> TilesOf(Island& island) {
  std::vector<std::string> tiles;
  for (IGridObject* tile : island.Buildings())
    tiles.push_back(std::string(tile->BaseKey()) + " at " + tile->Area().Index.ToString());
  std::sort(tiles.begin(), tiles.end());
  return tiles;
}

// A saved island loads back with the tiles it was saved with, scenery and signs included, however
// often it is loaded.
TEST_F(IslandTest, ShippedIsland01LoadsBackWithItsSavedTilesTwice) {
  std::vector<IslandSetup> setups = IslandSetupLoader::LoadAll("IslandSetups/");
  ASSERT_FALSE(setups.empty());
  unlocked = false;
  Build(setups.front(), {}, *host::Resources::LoadText("fern.objects.properties"));
  const std::vector<std::string> saved = TilesOf(*island);
  persistence::StorageDictionary first = island->Serialize();
  island.reset();
  island = MakeIsland(first);
  EXPECT_EQ(TilesOf(*island), saved);
  persistence::StorageDictionary second = island->Serialize();
  island.reset();
  island = MakeIsland(second);
  EXPECT_EQ(TilesOf(*island), saved);
  EXPECT_EQ(logs.Texts(host::LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace fernwake::island::testing
