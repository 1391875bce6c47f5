/*
 * Feeds earned and spent currency flows to CurrenciesEarnedStats and CurrenciesSpentStats and
 * checks the totals, the per-reason sets, the warnings and the telemetry that come out. Each stats
 * object is built on a StorageDictionary and the fixture's analytics settings, and the earned one
 * also takes card records. The two enum sweeps use a new node and a new stats object for each
 * value so that nothing adds up between passes. The storage test does the opposite and builds two
 * objects on one node, one after the other. Telemetry is read back through the fixture's Sent.
 */
#include "economy/stats/currency_stats.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "stats_fixture.h"

namespace fernwake::economy {
namespace {

using app::Currencies;
using app::Currency;
using foundation::CurrenciesEarnedReason;
using foundation::CurrenciesSpentReason;
using foundation::CurrencyType;
using persistence::StorageDictionary;
namespace EE = foundation::EnumExtensions;

class CurrencyStatsTest : public testing::StatsTest {
 protected:
  // GoogleTest constructs a new fixture for each test, so both nodes start empty; within one test
  // they outlive the stats objects built on them.
  StorageDictionary earnedNode, spentNode;
};

TEST_F(CurrencyStatsTest, EveryEarnReasonCountsTheTotalAndOnlyTheUntrackedOnesWarn) {
  // Both ends of the sweep, -1 and 66, belong here. A reason outside this set must stay silent
  // even when no set of its own is checked below, as with 4.
  const std::set<int32_t> untracked = {0, 1, 12, 13, 59, 60, 62, 63, -1, 66};
  const Currencies earned("Gold", 50);
  for (int32_t value = -1; value <= 66; ++value) {
    const auto reason = static_cast<CurrenciesEarnedReason>(value);
    SCOPED_TRACE(EE::EnumName(reason));
    // With a node or stats object shared between passes, the second pass would already see a total
    // of Gold 100 instead of 50.
    StorageDictionary node;
    CurrenciesEarnedStats stats(node, analytics, Records());
    host::LogCapture logs;
    stats.CurrenciesEarned(earned, reason, Currencies());
    EXPECT_EQ(stats.TotalCurrenciesEarned().Value(), earned);
    // Reason 3 fills the balloon set with Gold 50 and leaves the other two equal to an empty set;
    // reason 4 leaves all three empty while the total still holds Gold 50.
    EXPECT_EQ(stats.CurrenciesEarnedWalkerBalloons(), value == 3 ? earned : Currencies());
    EXPECT_EQ(stats.CurrenciesEarnedUpgrades(), value == 5 ? earned : Currencies());
    EXPECT_EQ(stats.CurrenciesEarnedExpansionChests(), value == 7 ? earned : Currencies());
    if (untracked.contains(value)) {
      // Comparing the whole list demands exactly one warning, so a repeated message fails as well
      // as a missing one.
      EXPECT_EQ(logs.Texts(host::LogLevel::Warning),
                std::vector<std::string>{"CurrenciesEarnedReason '" + EE::EnumName(reason) + "' is not being tracked"});
    } else {
      EXPECT_EQ(logs.Count(host::LogLevel::Warning), 0u);
    }
  }
}

TEST_F(CurrencyStatsTest, EverySpendReasonAddsToItsSetsAndOnlyTheUntrackedOnesWarn) {
  struct Row {
    // The sets column names each set that must grow by the spent amount, and speedup says whether
    // the speedup counter and its event must fire.
    int32_t reason;
    std::vector<const char*> sets;
    bool speedup;
  };
  // Reason 6 puts Gold 10 into both the gold building set and the instant build set. A reason with
  // no row, such as 12, may only add to the total; 12 is not in the untracked list either, so it
  // must not warn.
  const Row tracked[] = {
      {1, {"CurrenciesSpentUpgradeSpeedups", "CurrenciesSpentSpeedups"}, true},
      {2, {"CurrenciesSpentBuildSpeedups", "CurrenciesSpentSpeedups"}, true},
      {4, {"CurrenciesSpentDemolishSpeedups", "CurrenciesSpentSpeedups"}, true},
      {5, {"CurrenciesSpentGoldBuildings"}, false},
      {6, {"CurrenciesSpentGoldBuildings", "CurrenciesSpentInstantBuild"}, false},
      {7, {"CurrenciesSpentCashBuildings"}, false},
      {8, {"CurrenciesSpentCashBuildings", "CurrenciesSpentInstantBuild"}, false},
      {9, {"CurrenciesSpentExpansions"}, false},
      {10, {"CurrenciesSpentMoreCashGoldPopup"}, false},
      {11, {"CurrenciesSpentCraneHire"}, false},
      {13, {"CurrenciesSpentInstantUpgrades"}, false},
  };
  const std::set<int32_t> untracked = {0, 3, 15, 18, 40, 44, 45, 46, 47, -1, 49};
  const Currencies spent("Gold", 10);
  for (int32_t value = -1; value <= 49; ++value) {
    const auto reason = static_cast<CurrenciesSpentReason>(value);
    SCOPED_TRACE(EE::EnumName(reason));
    const Row* row = nullptr;
    for (const Row& r : tracked) {
      if (r.reason == value) row = &r;
    }
    StorageDictionary node;
    CurrenciesSpentStats stats(node, analytics);
    int speedupEvents = 0;
    stats.SpeedupExecutedEvent.Subscribe([&] { ++speedupEvents; });
    host::LogCapture logs;
    stats.CurrenciesSpent(spent, reason);

    EXPECT_EQ(stats.TotalCurrenciesSpent().Value(), spent);
    // Walking the written keys, not a list of names, puts each stored set under the check, so an
    // amount that leaks into a set its row does not list fails the test. Entries that are not maps
    // are passed over, and the total has been checked above.
    StorageDictionary written = stats.Serialize();
    for (const auto& [key, stored] : *written.InternalDictionary()) {
      if (!stored.AsMap() || key == "CurrenciesSpent") continue;
      // A lambda may not capture a structured binding before clang 16.
      const auto& name = key;
      // For reason 1 this is true for CurrenciesSpentUpgradeSpeedups and CurrenciesSpentSpeedups,
      // which must hold Gold 10, and false for CurrenciesSpentExpansions, which must be empty.
      const bool expected = row && std::find_if(row->sets.begin(), row->sets.end(), [&](const char* s) {
                                     return name == s;
                                   }) != row->sets.end();
      EXPECT_EQ(stats.Plain(key), expected ? spent : Currencies()) << key;
    }
    const bool speedup = row && row->speedup;
    EXPECT_EQ(stats.SpeedupsExecuted().Value(), speedup ? 1 : 0);
    EXPECT_EQ(speedupEvents, speedup ? 1 : 0);
    if (untracked.contains(value)) {
      EXPECT_EQ(logs.Texts(host::LogLevel::Warning),
                std::vector<std::string>{"CurrenciesSpentReason '" + EE::EnumName(reason) + "' is not being tracked"});
    } else {
      EXPECT_EQ(logs.Count(host::LogLevel::Warning), 0u);
    }
  }
}

TEST_F(CurrencyStatsTest, OnlyInstallsStrictlyBelowThePercentageReportTheirFlows) {
  analytics.VirtualCurrencyEventParticipantsPercentage = 0.5f;
  analytics.FirebaseTrackedCurrencies = {CurrencyType::Gold};
  analytics.OrvikTrackedCurrencies = {CurrencyType::Gold, CurrencyType::Cash};
  CurrenciesEarnedStats earned(earnedNode, analytics, Records());
  CurrenciesSpentStats spentStats(spentNode, analytics);
  // XP is in neither tracked list, so it must never show up in the expected events.
  const Currencies set{Currency("Gold", 5), Currency("Cash", 7), Currency("XP", 1)};

  // Equal to the percentage: 0.5 is not below 0.5, so this install reports nothing.
  analytics.CurrencyTrackingThreshold = 0.5f;
  earned.CurrenciesEarned(set, CurrenciesEarnedReason::Quest, set);
  spentStats.CurrenciesSpent(set, CurrenciesSpentReason::GoldBuilding);
  EXPECT_TRUE(Sent("Analytics").empty());

  // The stats objects already exist here, so the new threshold only takes effect because the
  // settings are consulted on each call.
  analytics.CurrencyTrackingThreshold = 0.25f;
  earned.CurrenciesEarned(set, CurrenciesEarnedReason::Quest, Currencies{Currency("Gold", 105), Currency("Cash", 7)});
  spentStats.CurrenciesSpent(set, CurrenciesSpentReason::GoldBuilding);
  // The amounts of the third argument appear as the fourth field, 105 and 7. The flags follow the
  // two lists: Gold is in both, Cash only in the Orvik one. Cash therefore gives an earn event
  // with false, true but no spend event.
  EXPECT_EQ(Sent("Analytics"), (std::vector<std::string>{
                                   "Analytics.EarnVirtualCurrency(Gold, Quest, 5, 105, true, true)",
                                   "Analytics.EarnVirtualCurrency(Cash, Quest, 7, 7, false, true)",
                                   "Analytics.SpendVirtualCurrency(Gold, GoldBuilding, 5, true)",
                               }));
}

TEST_F(CurrencyStatsTest, CardsCountByTheirAnimalsRarityAsTheEarnRequestedThem) {
  CurrenciesEarnedStats stats(earnedNode, analytics, Records());
  // TrikeCard and RexCard resolve to the fixture's common and rare species. UnknownCard has no
  // record, so its 9 must not land in any of the three rarity counters.
  stats.CurrenciesEarned(Currencies{Currency("TrikeCard", 2), Currency("RexCard", 1), Currency("UnknownCard", 9)},
                         CurrenciesEarnedReason::Unknown, Currencies());
  EXPECT_EQ(stats.NumberOfCommonCardsEarned().Value(), 2);
  EXPECT_EQ(stats.NumberOfRareCardsEarned().Value(), 1);
  EXPECT_EQ(stats.NumberOfLegendaryCardsEarned().Value(), 0);
  // Entries no wallet took are counted as well.
  EXPECT_EQ(stats.TotalCurrenciesEarned().Value().GetValue("UnknownCard"), 9);
}

TEST_F(CurrencyStatsTest, ProfitIsCountedPerBuildingAndPerType) {
  CurrenciesEarnedStats stats(earnedNode, analytics, Records());
  testing::FakeBuilding shop;
  shop.baseKey = "iceCream";
  shop.type = foundation::BuildingType::Commercial;
  stats.CurrenciesEarned(Currencies("FoodMeat", 30), shop, true);
  // Only the flag differs between the two calls. It affects the times counters, which reach 31 and
  // not 60, while the total takes the full 30 both times.
  stats.CurrenciesEarned(Currencies("FoodMeat", 30), shop, false);
  EXPECT_EQ(stats.GetTimesCurrenciesEarned("iceCream", CurrencyType::FoodMeat).Value(), 31);
  EXPECT_EQ(stats.GetTimesCurrenciesEarned(foundation::BuildingType::Commercial, CurrencyType::FoodMeat).Value(), 31);
  EXPECT_EQ(stats.GetTotalCurrenciesEarned("iceCream").Value(), Currencies("FoodMeat", 60));
  const StorageDictionary written = stats.Serialize();
  auto perType = StorageDictionary(written).GetDictionary<int32_t>("TimesProfitCollectedFromSpecificBuildingType");
  // The saved key joins a building type name with the currency name, and for Commercial that name
  // is AllFacilities; counts already saved are found by this text.
  EXPECT_EQ(perType.begin()->first, "AllFacilitiesFoodMeat");
}

TEST_F(CurrencyStatsTest, StoredTotalsReadBackAndDamagedEntriesAreSkipped) {
  {
    CurrenciesEarnedStats stats(earnedNode, analytics, Records());
    stats.CurrenciesEarned(Currencies("Gold", 3), CurrenciesEarnedReason::WalkerBalloon, Currencies());
    testing::FakeBuilding shop;
    stats.CurrenciesEarned(Currencies("Cash", 4), shop, true);
    // The result is dropped because the call matters for what it writes into earnedNode, which the
    // second object reads.
    stats.Serialize();
  }
  StorageDictionary total = earnedNode.GetStorageDict("CurrenciesEarned");
  // The dictionary shares its contents with earnedNode, so this damages the stored total without
  // setting it back. Cash gets text where a number belongs.
  total.Set("Cash", "lots");
  host::LogCapture logs;
  CurrenciesEarnedStats again(earnedNode, analytics, Records());
  EXPECT_EQ(again.TotalCurrenciesEarned().Value(), Currencies("Gold", 3));
  EXPECT_EQ(again.CurrenciesEarnedWalkerBalloons(), Currencies("Gold", 3));
  // The total per building is stored apart from the damaged one and keeps its Cash 4. The key is
  // FakeBuilding's default.
  EXPECT_EQ(again.GetTotalCurrenciesEarned("building").Value(), Currencies("Cash", 4));
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace fernwake::economy
