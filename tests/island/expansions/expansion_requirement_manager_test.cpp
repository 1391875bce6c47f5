/*
 * Checks the two counters behind expansion prices: the purchase position, which picks a balance
 * record, and the gold cost counter, both kept in a save node. UseRecords turns generated balance
 * text into records and has to run before a manager is built on them. The tests tell generated
 * records apart by cash cost, 1000 for the first, 2000 for the second and so on. The last test
 * reads the shipped balance instead.
 */
#include "island/expansions/expansion_requirement_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "app/properties/properties_file_parser.h"
#include "app/properties/properties.h"
#include "host/storage/resources.h"
#include "host/testing/headless_host.h"

namespace fernwake::island {
namespace {

using persistence::StorageDictionary;

// A count of 0 gives empty text, which serves the test without records. Up to nine records keep
// two-digit numbers in their keys.
std::string Expansions(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    const std::string k = "expansion0" + std::to_string(i) + ".";
    text += k + "type = expansion\n" + k + "cashCost = " + std::to_string(i * 1000) + "\n" + k + "shovelCost = " +
            std::to_string(i) + "\n" + k + "appealLevelRequired = 0\n" + k + "unlockTimeSeconds = 60\n";
  }
  return text;
}

class ExpansionRequirementManagerTest : public ::testing::Test {
 protected:
  // The records are built from tree, so both are members; tree is declared first and is therefore
  // destroyed after them.
  void UseRecords(int count) {
    tree = app::PropertiesFileParser::ParsePropertyFileFormat(Expansions(count));
    records = std::make_unique<app::ExpansionRequirementProperties>(*tree);
  }

  // Exists before a test calls UseRecords, so it also captures errors logged while the records are
  // built.
  host::HeadlessHost fx;
  std::unique_ptr<app::PropertyDictionary> tree;
  std::unique_ptr<app::ExpansionRequirementProperties> records;
};

// Three records; the record a position prices with, by its cash cost.
TEST_F(ExpansionRequirementManagerTest, PositionsSelectTheirRecordClampedToTheList) {
  UseRecords(3);
  struct Case {
    int32_t position;
    int64_t cashCost;
  };
  // Positions count from 1: 0 and below fall back to the first record, 4 and above to the last.
  // The two ends of int32_t would expose arithmetic on the position that wraps round.
  const Case cases[] = {{std::numeric_limits<int32_t>::min(), 1000}, {-1, 1000}, {0, 1000}, {1, 1000},
                        {2, 2000}, {3, 3000}, {4, 3000}, {std::numeric_limits<int32_t>::max(), 3000}};
  ExpansionRequirementManager manager(StorageDictionary{}, *records);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const app::ExpansionProperties* record = manager.GetExpansionProperties(c.position);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->CashCost(), c.cashCost);
  }
}

TEST_F(ExpansionRequirementManagerTest, PurchasesMoveThePriceAndSurviveTheSave) {
  UseRecords(3);
  StorageDictionary node;
  ExpansionRequirementManager manager(node, *records);
  EXPECT_EQ(manager.GetExpansionProperties()->CashCost(), 1000);
  manager.OnExpansionPurchased();
  // Positions 0 and 1 both use the first record, so the price moves only with the second purchase.
  EXPECT_EQ(manager.GetExpansionProperties()->CashCost(), 1000);
  manager.OnExpansionPurchased();
  EXPECT_EQ(manager.GetExpansionProperties()->CashCost(), 2000);

  for (int i = 0; i < 5; ++i) manager.DecrementGoldCostCounter();
  EXPECT_EQ(manager.GoldCostCounter(), -5);
  // The expected values fit a halving that rounds away from zero: -5 gives -2.5 and so -3, then -3
  // gives -1.5 and so -2.
  manager.IncrementGoldCostCounter();
  EXPECT_EQ(manager.GoldCostCounter(), -3);
  manager.IncrementGoldCostCounter();
  EXPECT_EQ(manager.GoldCostCounter(), -2);

  manager.Serialize();
  // Reads back what Serialize put into node, so the position 2 comes from the two purchases above.
  ExpansionRequirementManager restored(node, *records);
  EXPECT_EQ(restored.CurrentPosition(), 2);
  EXPECT_EQ(restored.GoldCostCounter(), -2);
}

TEST_F(ExpansionRequirementManagerTest, CountersFromTheSave) {
  UseRecords(1);
  struct Case {
    const char* name;
    std::function<void(StorageDictionary&)> stored;
    int32_t position;
    int32_t counter;
  };
  // A stored string "4" and a floating 2.0 are not converted: both counters then start at 0, as
  // they do with an empty node.
  const Case cases[] = {
      {"no node", [](StorageDictionary&) {}, 0, 0},
      {"values of another kind",
       [](StorageDictionary& n) {
         n.Set("CurrentPosition", "4");
         n.Set("GoldCostCounter", 2.0);
       },
       0, 0},
      {"at the ends of the range",
       [](StorageDictionary& n) {
         n.Set("CurrentPosition", std::numeric_limits<int32_t>::max());
         n.Set("GoldCostCounter", std::numeric_limits<int32_t>::min());
       },
       std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StorageDictionary node;
    c.stored(node);
    ExpansionRequirementManager manager(node, *records);
    EXPECT_EQ(manager.CurrentPosition(), c.position);
    EXPECT_EQ(manager.GoldCostCounter(), c.counter);
    // Counting on from there never wraps round.
    manager.OnExpansionPurchased();
    manager.DecrementGoldCostCounter();
    // At the largest position and the smallest counter there is no room to move, so the values
    // have to stay put; a wrap would jump to the other end of the range and break these bounds.
    EXPECT_GE(manager.CurrentPosition(), c.position);
    EXPECT_LE(manager.GoldCostCounter(), c.counter);
  }
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[ExpansionRequirementManager]"));
}

TEST_F(ExpansionRequirementManagerTest, WithoutRecordsNoPriceIsFound) {
  UseRecords(0);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "no records of type \"expansion\""));
  ExpansionRequirementManager manager(StorageDictionary{}, *records);
  // With an empty list there is nothing to clamp to, so the answer is null and a caller has to
  // check for it.
  for (int32_t position : {0, 1, 5}) EXPECT_EQ(manager.GetExpansionProperties(position), nullptr);
}

TEST_F(ExpansionRequirementManagerTest, TheShippedBalanceListsExpansionsWithRisingPrices) {
  const app::Properties shipped(
      app::PropertiesFileParser::ParsePropertyFileFormat(*host::Resources::LoadText("fern.objects.properties")),
      "Resources");
  const auto& all = shipped.ExpansionRequirementProperties().AllExpansionProperties();
  // On a list of one record or none the loop would compare nothing and pass.
  ASSERT_GE(all.size(), 5u);
  for (size_t i = 1; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    // Cash has to rise at each step, while shovels, time and appeal may stay level but not fall.
    EXPECT_GT(all[i].CashCost(), all[i - 1].CashCost());
    EXPECT_GE(all[i].ShovelCost(), all[i - 1].ShovelCost());
    EXPECT_GE(all[i].UnlockTimeSeconds(), all[i - 1].UnlockTimeSeconds());
    EXPECT_GE(all[i].AppealLevelRequired(), all[i - 1].AppealLevelRequired());
  }
}

}  // namespace
}  // namespace fernwake::island
