/*
 * Checks building limits, construction prices and the list of shop buildings the player has
 * already viewed. The fixture builds a world from record text and gives the manager two count
 * tables, one for the islands and one for the warehouse, which the tests fill directly. Prices
 * follow from those counts and the player's level. The viewed history lives in the manager and
 * reaches the storage through Serialize, so a rebuilt manager shows what was really saved.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "island/buildings_manager.h"
#include "island/model/island_fixture.h"

namespace fernwake::island::testing {
namespace {

using app::Currency;
using foundation::BuildingObtainSource;

// Adds shop prices to a decoration's record text. An empty unlock list leaves the key out
// altogether, which is not the same as a list whose levels are still to come.
std::string ShopRecord(const std::string& key, const std::string& cost, const std::string& unlocks, int goldAtMax,
                       int instantGold = 0) {
  std::string text = fernwake::testing::DecorationRecordText(key);
  text += key + ".constructionCost = " + cost + "\n" + key + ".goldCostAtMax = " + std::to_string(goldAtMax) + "\n" +
          key + ".constructionInstantGold = " + std::to_string(instantGold) + "\n";
  if (!unlocks.empty()) text += key + ".unlocks = " + unlocks + "\n";
  return text;
}

std::string Levels(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    const std::string key = "lvl" + std::to_string(i);
    // Level 1 needs 0 experience and each further level 100 more, so six levels end at 500. The
    // cash reward of 0 keeps level-ups from changing the balance.
    text += key + ".type = level\n" + key + ".xpNeeded = " + std::to_string((i - 1) * 100) + "\n" + key +
            ".reward = [Cash,0]\n";
  }
  return text;
}

// Copies on the islands and in the warehouse, by base key and source.
struct CopyCounts final : IIslandBuildingCounts, IBuildingWarehouseCounts {
  std::map<std::pair<std::string, BuildingObtainSource>, int32_t> copies;
  // Without a source, the copies from all sources are added up.
  int32_t Count(std::string_view key, std::optional<BuildingObtainSource> source) const {
    int32_t n = 0;
    for (const auto& [at, count] : copies)
      if (at.first == key && (!source || at.second == *source)) n += count;
    return n;
  }
  int32_t GetTotalBuildingCount(std::string_view key) const override { return Count(key, std::nullopt); }
  int32_t GetObtainedBuildingCount(std::string_view key, BuildingObtainSource source) const override {
    return Count(key, source);
  }
  int32_t GetBuildingCount(std::string_view key) const override { return Count(key, std::nullopt); }
};

class BuildingsManagerTest : public IslandTest {
 protected:
  void SetUp() override {
    // The unlock lists set how many copies may be bought at the regular price: cashStatue allows
    // one from level 1 and a second from level 5.
    Build(TwoBlockSetup(), {},
          IslandBalance() + Levels(6) + ShopRecord("cashStatue", "Cash,100", "[1,5]", 30, 50) +
              ShopRecord("goldStatue", "Gold,10", "[1]", 30) + ShopRecord("plainStatue", "Cash,100", "", 30) +
              ShopRecord("freeStatue", "Cash,100", "[1]", 0) + ShopRecord("lateStatue", "Cash,100", "[3]", 30));
    MakeManager();
  }
  void MakeManager() {
    // The old manager has to go first. Assigning straight away would build the new one while the
    // old one still existed on the same storage.
    manager.reset();
    manager = std::make_unique<BuildingsManager>(storage, *world->gameState, islands, warehouse,
                                                 world->parts.properties);
    // The event belongs to the manager, so a rebuilt manager needs a new subscription. The counter
    // itself is not reset.
    manager->ViewedShopBuildingHistoryChangedEvent.Subscribe([this] { ++changes; });
  }
  // Earns only the missing levels, so a test has to ask for levels in rising order.
  void ReachLevel(int level) { world->gameState->EarnLevels(level - world->gameState->Level()); }

  persistence::StorageDictionary storage;
  CopyCounts islands;
  CopyCounts warehouse;
  std::unique_ptr<BuildingsManager> manager;
  int changes = 0;
};

TEST_F(BuildingsManagerTest, BuildingLimitCountsTheUnlockLevelsReached) {
  struct Case {
    int level;
    std::vector<int32_t> unlocks;
    // With no unlock levels the limit is 1 at both levels tried. Otherwise it is the number of
    // listed levels reached: level 4 with [1, 5] gives 1, and level 5 gives 2.
    int32_t limit;
  } cases[] = {{1, {}, 1}, {30, {}, 1}, {0, {1, 5}, 0}, {4, {1, 5}, 1}, {5, {1, 5}, 2}, {9, {1, 5, 9}, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(BuildingsManager::GetBuildingLimit(c.level, c.unlocks), c.limit) << "level " << c.level;
}

TEST_F(BuildingsManagerTest, ConstructionCostFollowsTheCopiesBoughtAndTheLevel) {
  struct Case {
    const char* name;
    int level;
    const char* key;
    int32_t shopOnIslands, shopInWarehouse, extra;
    // At level 4 cashStatue has a limit of 1, so one bought copy switches it to its gold price of
    // 30. Two extra copies then make 30 + 2 * 2 = 34. For goldStatue three extras make 10 + 3 * 2
    // = 16.
    Currency expected;
  } cases[] = {
      {"below the limit: the regular price", 4, "cashStatue", 0, 0, 0, Currency::CashCurrency(100)},
      {"at the limit: gold at max", 4, "cashStatue", 1, 0, 0, Currency::GoldCurrency(30)},
      {"stored copies count too", 4, "cashStatue", 0, 1, 0, Currency::GoldCurrency(30)},
      {"2 gold per extra copy", 4, "cashStatue", 1, 0, 2, Currency::GoldCurrency(34)},
      {"no unlock levels: never in gold", 4, "plainStatue", 5, 0, 0, Currency::CashCurrency(100)},
      {"no gold at max: never in gold", 4, "freeStatue", 5, 0, 0, Currency::CashCurrency(100)},
      {"a gold price grows by the extras", 4, "goldStatue", 0, 0, 3, Currency::GoldCurrency(16)},
      {"another level allows another copy", 5, "cashStatue", 1, 0, 0, Currency::CashCurrency(100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReachLevel(c.level);
    ASSERT_EQ(world->gameState->Level(), c.level);
    // The four reward copies are there in each case and must not use up the limit: the first case
    // still gets the cash price.
    islands.copies = {{{c.key, BuildingObtainSource::ShopPurchase}, c.shopOnIslands},
                      {{c.key, BuildingObtainSource::GoldPurchaseExtra}, c.extra},
                      {{c.key, BuildingObtainSource::Reward}, 4}};
    warehouse.copies = {{{c.key, BuildingObtainSource::ShopPurchase}, c.shopInWarehouse}};
    const Currency cost = manager->GetConstructionCost(Record(c.key));
    EXPECT_EQ(cost.Name(), c.expected.Name());
    EXPECT_EQ(cost.Value(), c.expected.Value());
  }
  // The counts are those of the last case. Unlike the limit, the total includes reward copies.
  EXPECT_EQ(manager->GetTotalBuildingCount(Record("cashStatue")), 1 + 0 + 4);
}

TEST_F(BuildingsManagerTest, InstantCostAddsTheSpeedUpAndKeepsTheRecordsFloor) {
  const int64_t speedup = manager->GetConstructionTimeSpeedupCost(Record("cashStatue")).Value();
  // The speed-up has to stay below 50 for the next check to prove anything; otherwise the sum and
  // not the floor could set the price.
  ASSERT_GE(speedup, 1);
  ASSERT_LT(speedup, 50);
  // A cash price adds no gold: the record's instant price is the floor.
  EXPECT_EQ(manager->GetInstantConstructionCost(Record("cashStatue")).Value(), 50);
  EXPECT_EQ(manager->GetInstantConstructionCost(Record("cashStatue")).Name(), Currency::GoldCurrency(0).Name());
  islands.copies = {{{"goldStatue", BuildingObtainSource::GoldPurchaseExtra}, 3}};
  // This record's instant price is 0, so the sum stands: 10 + 3 * 2 = 16 gold plus the speed-up.
  EXPECT_EQ(manager->GetInstantConstructionCost(Record("goldStatue")).Value(),
            16 + manager->GetConstructionTimeSpeedupCost(Record("goldStatue")).Value());
}

TEST_F(BuildingsManagerTest, NewBuildingsAreUnlockedShopBuildingsNotViewedYet) {
  // bench, longBench, the five statues; lateStatue is locked at level 1.
  ASSERT_EQ(world->gameState->Level(), 1);
  // The two benches and four statues make six. The statue without unlock levels counts as
  // unlocked.
  EXPECT_EQ(manager->GetNewBuildingCount(foundation::BuildingType::AllBuildings), 6);
  manager->AddViewedShopBuilding(Record("bench"));
  manager->AddViewedShopBuilding(Record("bench"));
  EXPECT_EQ(changes, 1) << "a key already seen raises nothing";
  EXPECT_EQ(manager->GetNewBuildingCount(foundation::BuildingType::AllBuildings), 5);
  // Given a list of records, only those are counted: bench has been viewed and cashStatue has not.
  EXPECT_EQ(manager->GetNewBuildingCount({&Record("bench"), &Record("cashStatue")}), 1);
  // Removing a building that was not in the history raises nothing either.
  manager->RemoveViewedShopBuilding(Record("cashStatue"));
  EXPECT_EQ(changes, 1);
  manager->RemoveViewedShopBuilding(Record("bench"));
  EXPECT_EQ(changes, 2);
}

TEST_F(BuildingsManagerTest, LevelUpMarksBuildingsOfThatLevelNewAgain) {
  manager->AddViewedShopBuilding(Record("cashStatue"));
  manager->AddViewedShopBuilding(Record("bench"));
  // Leaves out the two changes made while filling the history.
  changes = 0;
  world->gameState->VisuallyLevelledUp(5);
  EXPECT_FALSE(manager->HasViewedShopBuilding(Record("cashStatue")));
  EXPECT_TRUE(manager->HasViewedShopBuilding(Record("bench")));
  // One change comes from taking cashStatue out of the history, since 5 is in its unlock list, and
  // one from the level-up itself.
  EXPECT_EQ(changes, 2);
  world->gameState->VisuallyLevelledUp(6);
  EXPECT_EQ(changes, 3) << "a level in no unlock list still raises once";
}

TEST_F(BuildingsManagerTest, HistoryIsSavedAndReadBackInOrder) {
  manager->AddViewedShopBuilding(Record("goldStatue"));
  manager->AddViewedShopBuilding(Record("bench"));
  // The history has to be written out before the manager is rebuilt, as the new one reads it from
  // the storage.
  manager->Serialize();
  MakeManager();
  EXPECT_EQ(manager->ViewedHistory(), (std::vector<std::string>{"goldStatue", "bench"}));

  // A number in place of the list is logged under its key and read as an empty history, so the
  // manager can still be built.
  storage.Set(BuildingsManager::ViewedBuildingHistoryListKey, 7);
  MakeManager();
  EXPECT_TRUE(manager->ViewedHistory().empty());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "ViewedBuildingHistoryList"));
}

}  // namespace
}  // namespace fernwake::island::testing
