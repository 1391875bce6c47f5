/*
 * Checks two records behind notifications: the stack size of the first daily app opening and the
 * rewards for coming back after some days. Each test calls `Load` with its extra balance lines,
 * then builds the record from the node it asks for with `Node`. The fixture's log is emptied at
 * the end of each load, so a check on it sees only what the record itself reports.
 */
#include "app/records/notification_balance_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balance_fixture.h"
#include "host/core/log.h"

namespace fernwake::app::testing {
namespace {

using host::LogLevel;

class NotificationBalanceTest : public ::testing::Test {
 protected:
  // The tree comes first, since the multipliers and the buildings are read from it, and the
  // buildings need the multipliers too. Clearing the log comes last: messages from loading would
  // otherwise count as the record's own.
  void Load(std::string_view extra) {
    root = SmallBalance(extra);
    multipliers = std::make_unique<MultiplierProperties>(static_cast<const IPropertyDictionaryRoot&>(*root));
    buildings = std::make_unique<BuildingPropertiesList>(static_cast<const IPropertyDictionaryRoot&>(*root), *multipliers);
    log.Clear();
  }
  // The reference points into the current tree and is void after the next `Load`, which replaces
  // that tree.
  const IPropertyDictionary& Node(std::string_view key) const { return records_detail::RootNode(*root, key); }

  host::LogCapture log;
  std::unique_ptr<PropertyDictionary> root;
  std::unique_ptr<MultiplierProperties> multipliers;
  std::unique_ptr<BuildingPropertiesList> buildings;
};

TEST_F(NotificationBalanceTest, AStackSizeBelowOneCountsAsOneWithAnError) {
  // 1 is the smallest size taken as it is; 0 and -3 both become 1 and are logged under the key's
  // name.
  for (auto [text, expected, logged] : {std::tuple{"7", 7, false}, {"1", 1, false}, {"0", 1, true}, {"-3", 1, true}}) {
    Load(std::string("dailyFirstAppOpenTracker.stackSize = ") + text + "\n");
    EXPECT_EQ(DailyFirstAppOpenTrackerProperties(Node("dailyFirstAppOpenTracker")).StackSize(), expected) << text;
    EXPECT_EQ(log.Contains(LogLevel::Error, "stackSize"), logged) << text;
  }
}

TEST_F(NotificationBalanceTest, EntriesAreSortedByDaysAndOnlyPayingOnesCount) {
  Load(R"(
comeBackNotification.notificationMode = Median
comeBackNotification.late.type = comebackNotificationReward
comeBackNotification.late.days = 7
comeBackNotification.late.enabled = true
comeBackNotification.late.currencyReward = [Gold,10]
comeBackNotification.off.type = comebackNotificationReward
comeBackNotification.off.days = 3
comeBackNotification.off.enabled = false
comeBackNotification.off.currencyReward = [Cash,300]
comeBackNotification.past.type = comebackNotificationReward
comeBackNotification.past.days = -1
comeBackNotification.past.enabled = true
comeBackNotification.past.currencyReward = [Cash,100]
comeBackNotification.nothing.type = comebackNotificationReward
comeBackNotification.nothing.days = 3
comeBackNotification.nothing.enabled = true
comeBackNotification.bench.type = comebackNotificationReward
comeBackNotification.bench.days = 0
comeBackNotification.bench.enabled = true
comeBackNotification.bench.buildingReward = [bench]
)");
  // The building list is passed in because a reward can name a building, as the entry with "bench"
  // does.
  const ComeBackNotificationProperties comeBack(Node("comeBackNotification"), *buildings);
  EXPECT_EQ(comeBack.NotificationMode(), DailyRewardsNotificationMode::Median);
  ASSERT_TRUE(comeBack.HasRewards());
  std::vector<std::pair<int32_t, bool>> seen;
  // Sorted by days this gives past (-1), bench (0), off and nothing (both 3), late (7). "past" and
  // "nothing" are written as enabled but read as disabled, so the flag covers more than the
  // balance key; entries that do not count still stay in the list.
  for (const auto& entry : comeBack.Rewards()) seen.emplace_back(entry.Days(), entry.IsEnabled());
  // Disabled, before the first session and paying nothing never count; equal days keep file order.
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, bool>>{{-1, false}, {0, true}, {3, false}, {3, false}, {7, true}}));
  // Positions in the sorted list: 1 is the bench entry at day 0, and 4 is the gold entry at day 7,
  // which stands first in the text.
  EXPECT_EQ(comeBack.Rewards()[1].Reward().Buildings().size(), 1u);
  EXPECT_EQ(comeBack.Rewards()[4].Reward().Currencies().GetValue("Gold"), 10);
}

TEST_F(NotificationBalanceTest, AGroupWithoutEntriesHasNoRewards) {
  Load("comeBackNotification.notificationMode = Default\n");
  EXPECT_FALSE(ComeBackNotificationProperties(Node("comeBackNotification"), *buildings).HasRewards());
}

}  // namespace
}  // namespace fernwake::app::testing
