/*
 * Tests both ends of litter handling: a road tile that holds at most one piece, and a can that
 * gathers pieces from roads within its range. A tile asks for trash through an event and receives
 * it by a separate SpawnTrash call; a tap then clears it and pays. A can counts the pieces it
 * collects and pays on a tap only when full. The fixture records game-state earnings in one list,
 * so payments from either module are checked the same way. Some saved nodes are damaged on purpose
 * to pin down what loading falls back to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/modules/trash_collector_building_module.h"
#include "buildings/modules/trash_spawner_building_module.h"
#include "buildings/park_fixture.h"

namespace fernwake::buildings::testing {
namespace {

using app::Currencies;
using app::Currency;
using foundation::CurrenciesEarnedReason;
using foundation::GridArea;
using persistence::StorageDictionary;

// Levels in these records are numbered from 1 while SetBuildingLevel counts from 0, so "level1" is
// what a can uses after SetBuildingLevel(0). Only range, capacity, appeal and XP vary; the costs,
// rewards and duration are fixed values that no test here asserts.
std::string TrashCanLevelText(const std::string& can, int level, int range, int capacity, int appeal, int xp) {
  const std::string k = can + ".level" + std::to_string(level) + ".";
  return k + "type = trashCanLevel\n" + k + "range = " + std::to_string(range) + "\n" + k +
         "capacity = " + std::to_string(capacity) + "\n" + k + "appeal = " + std::to_string(appeal) + "\n" + k +
         "xp = " + std::to_string(xp) + "\n" + k + "instantUpgradeCost = Gold,1\n" + k +
         "instantUpgradeReward = XP,1\n" + k + "timedUpgradeCost = Cash,1\n" + k + "timedUpgradeReward = XP,1\n" +
         k + "upgradeDurationSeconds = 10\n";
}

// "testCan": level 0 holds 3 pieces at 2 XP each and 5 appeal within 1 cell, level 1 holds 6 at 3
// XP and 8 appeal within 3 cells. "brokenCan" has a level of capacity 0.
std::string TrashBalance() {
  std::string text = ParkBalance();
  text += ParkRecord("testCan", "trashCan", "constructionDurationSeconds = 0;demolishDurationSeconds = 0;checkForRoad = false");
  text += TrashCanLevelText("testCan", 1, 1, 3, 5, 2) + TrashCanLevelText("testCan", 2, 3, 6, 8, 3);
  text += ParkRecord("brokenCan", "trashCan", "constructionDurationSeconds = 0;demolishDurationSeconds = 0;checkForRoad = false");
  text += TrashCanLevelText("brokenCan", 1, 1, 0, 5, 2);
  return text;
}

class TrashModulesTest : public ParkTest {
 protected:
  void SetUp() override {
    UseParkBalance(TrashBalance());
    // The list grows for the whole test, so a test that makes several payments clears it before
    // the one it measures.
    world->gameState->CurrenciesEarnedEvent.Subscribe(
        [this](const Currencies& c, CurrenciesEarnedReason r) { earned.push_back({c, r}); });
  }
  // Both modules are built from references to the world's objects and must not be used once those
  // are gone; this hook lets the fixture drop them.
  void DropBuildings() override {
    can.reset();
    spawner.reset();
  }
  // The cast to a reference throws std::bad_cast when the key names a record that is not a trash
  // can, so a wrong key fails at once.
  const std::vector<app::TrashCanBuildingLevelProperties>& CanLevels(const std::string& key = "testCan") {
    return dynamic_cast<const app::TrashCanBuildingProperties&>(Record(key)).LevelPropertiesList();
  }
  // A can at (5, 5), its level pushed as the building does.
  TrashCollectorBuildingModule& MakeCan(StorageDictionary node = {}, int32_t level = 0,
                                        const std::string& key = "testCan") {
    // The new can is fully built before the assignment destroys the old one. A reference returned
    // by an earlier MakeCan dangles afterwards, and the same holds for MakeSpawner.
    can = std::make_unique<TrashCollectorBuildingModule>(std::move(node), CanLevels(key), *world->gameState,
                                                         *world->stats);
    can->UpdateBuildingArea({5, 5, 1, 1});
    can->SetBuildingLevel(level);
    return *can;
  }
  TrashSpawnerBuildingModule& MakeSpawner(StorageDictionary node = {}) {
    spawner = std::make_unique<TrashSpawnerBuildingModule>(std::move(node), *world->gameState,
                                                           world->parts.properties.TrashManagerProperties(),
                                                           GridArea{7, 5, 1, 1});
    return *spawner;
  }
  // Adds pieces without asking CanCollectTrash, so the caller must keep the number within the
  // capacity.
  void Fill(TrashCollectorBuildingModule& collector, int pieces) {
    for (int i = 0; i < pieces; ++i) collector.CollectTrash();
  }
  int32_t Counter(const char* key) { return world->stats->Buildings().GetCounter(key).Value(); }

  struct Earning {
    Currencies currencies;
    CurrenciesEarnedReason reason;
  };
  std::unique_ptr<TrashCollectorBuildingModule> can;
  std::unique_ptr<TrashSpawnerBuildingModule> spawner;
  std::vector<Earning> earned;
};

// ---- road tiles ----

TEST_F(TrashModulesTest, ARoadHoldsOnePieceUntilATapPaysForIt) {
  TrashSpawnerBuildingModule& road = MakeSpawner();
  std::vector<ITrashSpawner*> requested;
  int spawned = 0;
  std::vector<Currency> collected;
  road.RequestSpawnTrashEvent().Subscribe([&](ITrashSpawner& s) { requested.push_back(&s); });
  road.HasSpawnedTrashEvent.Subscribe([&](ITrashSpawner&) { ++spawned; });
  road.TrashCollectedEvent.Subscribe([&](ITrashSpawner&, const Currency& reward) { collected.push_back(reward); });

  EXPECT_FALSE(road.OnPressed()) << "a clean tile passes the tap on";
  road.RequestSpawnTrash();
  EXPECT_EQ(requested, std::vector<ITrashSpawner*>{&road});
  EXPECT_FALSE(road.HasTrash()) << "only the trash manager's answer puts trash down";

  road.SpawnTrash();
  road.SpawnTrash();
  EXPECT_TRUE(road.HasTrash());
  EXPECT_EQ(spawned, 1) << "a second piece changes nothing";
  EXPECT_TRUE(road.Serialize().Get<bool>(TrashSpawnerBuildingModule::HasTrashKey, false));

  // The tap clears the tile, earns 1 Cash and raises the event with the same reward. The later tap
  // finds a clean tile, so the earnings list stays at one entry.
  EXPECT_TRUE(road.OnPressed());
  EXPECT_FALSE(road.HasTrash());
  ASSERT_EQ(earned.size(), 1u);
  EXPECT_EQ(earned[0].currencies, Currencies{Currency::CashCurrency(1)}) << "trashPickUpReward";
  EXPECT_EQ(earned[0].reason, CurrenciesEarnedReason::TrashPickUp);
  EXPECT_EQ(collected, std::vector<Currency>{Currency::CashCurrency(1)});
  EXPECT_FALSE(road.OnPressed());
  EXPECT_EQ(earned.size(), 1u);
}

TEST_F(TrashModulesTest, TrashOnARoadSurvivesTheSaveAndABadValueReadsAsClean) {
  MakeSpawner().SpawnTrash();
  // The argument is evaluated before MakeSpawner replaces the spawner, so the node comes from the
  // tile that has trash, and the new tile can know of it only through that node.
  EXPECT_TRUE(MakeSpawner(spawner->Serialize()).HasTrash());

  StorageDictionary bad;
  // The flag has to be a bool: a string is not converted, whatever it says, and the tile loads
  // clean with an error in the log.
  bad.Set(TrashSpawnerBuildingModule::HasTrashKey, std::string("yes"));
  EXPECT_FALSE(MakeSpawner(bad).HasTrash());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "TrashSpawnerBuildingModule"));
}

// ---- cans ----

TEST_F(TrashModulesTest, ATapEmptiesOnlyAFullCan) {
  // The full can pays 3 pieces at 2 XP, so 6 XP, plus the level's 5 appeal, which is a flat sum
  // and not per piece. With 2 of 3 the tap is passed on and the 2 pieces stay.
  struct Case {
    const char* name;
    const char* can;
    int pieces;
    bool handled;
    Currencies paid;
  } cases[] = {
      {"full at 3 of 3", "testCan", 3, true, {Currency::XPCurrency(6), Currency::AppealCurrency(5)}},
      {"2 of 3", "testCan", 2, false, {}},
      {"empty", "testCan", 0, false, {}},
      {"capacity 0 catches nothing and is never full", "brokenCan", 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrashCollectorBuildingModule& collector = MakeCan({}, 0, c.can);
    for (int i = 0; i < c.pieces; ++i) {
      ASSERT_TRUE(collector.CanCollectTrash({6, 5, 1, 1}));
      collector.CollectTrash();
    }
    if (c.pieces == 3) {
      EXPECT_FALSE(collector.CanCollectTrash({6, 5, 1, 1})) << "a full can takes no more";
    }
    earned.clear();
    std::vector<Currencies> rewards;
    collector.RewardCollectedEvent.Subscribe([&](const Currencies& r) { rewards.push_back(r); });
    // The stats outlive the cans, so the number reached by earlier rows is read first and only the
    // difference is checked.
    const int32_t emptied = Counter("NumberOfTimesTrashCanEmptied");

    EXPECT_EQ(collector.OnPressed(), c.handled);
    if (c.handled) {
      ASSERT_EQ(earned.size(), 1u);
      EXPECT_EQ(earned[0].currencies, c.paid);
      EXPECT_EQ(earned[0].reason, CurrenciesEarnedReason::TrashCan);
      EXPECT_EQ(rewards, std::vector<Currencies>{c.paid});
      EXPECT_EQ(collector.TrashCollectedCount(), 0);
      EXPECT_EQ(Counter("NumberOfTimesTrashCanEmptied"), emptied + 1);
    } else {
      EXPECT_TRUE(earned.empty());
      EXPECT_EQ(collector.TrashCollectedCount(), c.pieces);
      EXPECT_EQ(Counter("NumberOfTimesTrashCanEmptied"), emptied);
    }
  }
  // A capacity of 0 must not make 0 of 0 count as full: the can refuses pieces here, and in the
  // row above a tap pays nothing.
  EXPECT_FALSE(MakeCan({}, 0, "brokenCan").CanCollectTrash({6, 5, 1, 1}));
}

TEST_F(TrashModulesTest, ACapacityBelowOneIsLoggedOncePerRecord) {
  // The error is already there before this test has made a can: it comes from setting up the
  // balance.
  ASSERT_TRUE(logs.Contains(host::LogLevel::Error, "brokenCan.level1.capacity"));
  size_t logged = 0;
  for (const std::string& text : logs.Texts(host::LogLevel::Error))
    if (text.find("brokenCan.level1.capacity") != std::string::npos) ++logged;
  EXPECT_EQ(logged, 1u);
  // Clearing drops the error from the setup, so a capacity error found below could only come from
  // the two cans.
  logs.Clear();
  MakeCan({}, 0, "brokenCan");
  MakeCan({}, 0, "brokenCan");
  EXPECT_FALSE(logs.Contains(host::LogLevel::Error, "capacity")) << "the cans do not log it again";
}

TEST_F(TrashModulesTest, ACanCatchesOnlyWhileWorkingAndWithinItsRange) {
  TrashCollectorBuildingModule& collector = MakeCan();
  // The area's x and y are its highest cell, not its lowest. A can at 5 with range 1 gives 5 + 1 =
  // 6 and a side of 1 + 2 * 1 = 3, which covers cells 4 to 6 on both axes; so {6, 6} lies inside
  // and {7, 5} outside.
  EXPECT_EQ(collector.AreaOfEffect(), (GridArea{6, 6, 3, 3}));
  struct Case {
    const char* name;
    GridArea road;
    bool suspended;
    bool inArea;
    bool canCollect;
  } cases[] = {
      {"beside it", {6, 5, 1, 1}, false, true, true},
      {"at the corner of the range", {6, 6, 1, 1}, false, true, true},
      {"one cell beyond", {7, 5, 1, 1}, false, false, false},
      {"suspended", {6, 5, 1, 1}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One can serves all rows, so the status is set in each. Suspension blocks catching but leaves
    // the geometry alone, which is why the last row is still in the area.
    collector.SetSuspensionStatus(c.suspended);
    EXPECT_EQ(collector.IsInCollectorArea(c.road), c.inArea);
    EXPECT_EQ(collector.CanCollectTrash(c.road), c.canCollect);
  }
  // The last row leaves the can suspended, so it is put back to work before the events are
  // checked.
  collector.SetSuspensionStatus(false);

  int caught = 0;
  int countChanges = 0;
  collector.TrashCollectedEvent.Subscribe([&](int32_t amount) { caught += amount; });
  collector.TrashCollectedCountUpdatedEvent.Subscribe([&] { ++countChanges; });
  collector.CollectTrash();
  EXPECT_EQ(caught, 1);
  EXPECT_EQ(countChanges, 1);
}

TEST_F(TrashModulesTest, ALevelChangeWidensTheAreaAndTakesTheNewNumbers) {
  TrashCollectorBuildingModule& collector = MakeCan();
  // The gains are the next level's numbers minus the current ones: range 3 - 1 = 2, capacity 6 - 3
  // = 3, XP 3 - 2 = 1, appeal 8 - 5 = 3.
  EXPECT_EQ(collector.ExtraRangeNextLevel(), 2);
  EXPECT_EQ(collector.ExtraCapacityNextLevel(), 3);
  EXPECT_EQ(collector.XPPerTrashNextLevel(), 1);
  EXPECT_EQ(collector.ExtraAppealWhenFullNextLevel(), 3);
  int countChanges = 0;
  collector.TrashCollectedCountUpdatedEvent.Subscribe([&] { ++countChanges; });

  collector.SetBuildingLevel(1);
  EXPECT_EQ(collector.Range(), 3);
  EXPECT_EQ(collector.Capacity(), 6);
  EXPECT_EQ(collector.XPPerTrash(), 3);
  EXPECT_EQ(collector.AppealWhenFull(), 8);
  // Range 3 gives the corner 5 + 3 = 8 and the side 1 + 2 * 3 = 7, so cells 2 to 8, without a new
  // UpdateBuildingArea call.
  EXPECT_EQ(collector.AreaOfEffect(), (GridArea{8, 8, 7, 7}));
  EXPECT_EQ(collector.ExtraRangeNextLevel(), 0) << "the last level compares with itself";
  // The can is empty, so more capacity leaves its count at 0 and no count event is due.
  EXPECT_EQ(countChanges, 0);

  collector.UpdateBuildingArea({10, 10, 1, 1});
  EXPECT_EQ(collector.AreaOfEffect(), (GridArea{13, 13, 7, 7}));

  // A level with less room than the count holds brings the count down to it.
  Fill(collector, 5);
  // Five pieces fit in the upper level's 6, but going back to a capacity of 3 drops two of them.
  // This is logged as a warning, whereas the same excess found in a save is logged as an error.
  collector.SetBuildingLevel(0);
  EXPECT_EQ(collector.TrashCollectedCount(), 3);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "TrashCollectedCount 5 at the level change"));
  EXPECT_EQ(collector.AreaOfEffect(), (GridArea{11, 11, 3, 3})) << "a lowered range narrows it again";
}

TEST_F(TrashModulesTest, ACanIsSavedWithItsNumbersAndBadOnesAreMended) {
  TrashCollectorBuildingModule& collector = MakeCan();
  Fill(collector, 2);
  const StorageDictionary node = collector.Serialize();
  EXPECT_EQ(node.Get<int32_t>(TrashCollectorBuildingModule::RangeKey, 0), 1);
  EXPECT_EQ(node.Get<int32_t>(TrashCollectorBuildingModule::CapacityKey, 0), 3);
  EXPECT_EQ(node.Get<int64_t>(TrashCollectorBuildingModule::XPWhenFullKey, 0), 2) << "the XP per piece";
  EXPECT_EQ(node.Get<int64_t>(TrashCollectorBuildingModule::AppealWhenFullKey, 0), 5);
  EXPECT_EQ(node.Get<int32_t>(TrashCollectorBuildingModule::TrashCollectedCountKey, 0), 2);

  // Loaded: the area follows the saved range before any level is pushed.
  can = std::make_unique<TrashCollectorBuildingModule>(node, CanLevels(), *world->gameState, *world->stats);
  // No level is pushed here. MakeCan would push one, and the area could then come from the record
  // instead of the saved range of 1.
  can->UpdateBuildingArea({5, 5, 1, 1});
  EXPECT_EQ(can->AreaOfEffect(), (GridArea{6, 6, 3, 3}));
  EXPECT_EQ(can->TrashCollectedCount(), 2);

  // A count of 9 is cut to the capacity of 3, -4 is raised to 0, and a string reads as 0. With an
  // unreadable capacity the count of 2 must survive, as the level's record still gives room for 3.
  struct Case {
    const char* name;
    std::function<void(StorageDictionary&)> damage;
    int32_t count;
    const char* logged;
  } cases[] = {
      {"a count above the capacity",
       [](StorageDictionary& n) { n.Set(TrashCollectorBuildingModule::TrashCollectedCountKey, int32_t{9}); }, 3,
       "TrashCollectedCount 9"},
      {"a negative count",
       [](StorageDictionary& n) { n.Set(TrashCollectorBuildingModule::TrashCollectedCountKey, int32_t{-4}); }, 0,
       "TrashCollectedCount -4"},
      {"a count of the wrong kind",
       [](StorageDictionary& n) { n.Set(TrashCollectorBuildingModule::TrashCollectedCountKey, std::string("two")); },
       0, "TrashCollectorBuildingModule"},
      {"a capacity of the wrong kind",
       [](StorageDictionary& n) { n.Set(TrashCollectorBuildingModule::CapacityKey, std::string("many")); }, 2,
       "TrashCollectorBuildingModule"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    StorageDictionary bad;
    bad.Set(TrashCollectorBuildingModule::RangeKey, int32_t{1});
    bad.Set(TrashCollectorBuildingModule::CapacityKey, int32_t{3});
    bad.Set(TrashCollectorBuildingModule::TrashCollectedCountKey, int32_t{2});
    // Applied after the good values, so a row spoils one key and the other two stay valid.
    c.damage(bad);
    TrashCollectorBuildingModule& loaded = MakeCan(bad);
    EXPECT_EQ(loaded.TrashCollectedCount(), c.count);
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, c.logged));
  }
}

}  // namespace
}  // namespace fernwake::buildings::testing
