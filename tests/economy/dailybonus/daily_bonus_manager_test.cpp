/*
 * Plays through days of the daily bonus on a clock set by hand and checks its two tracks: the
 * seven-day rewards, which fall back to day 1 after a missed day, and the milestones, which count
 * days played and ignore gaps. Each day change is a restart, in which the manager is saved into
 * the storage node, destroyed and built again at a later time. Rewards wait in a queue per track
 * until they are collected through popup requests, which the tests read from the popup manager.
 * The balance text built at the top fixes the unlock level, the reward pools and the milestone
 * days.
 */
#include "economy/dailybonus/daily_bonus_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tutorial/dialog_intermediary.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "economy/dailybonus/fake_player_level.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/testing/headless_host.h"
#include "support/minimal_balance.h"

namespace fernwake::economy {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using testing::FakeLevel;
using RewardType = DailyBonusReward::DailyBonusRewardType;

// Writes one milestone as property lines under its own key, for example "dailyBonus.seven.day =
// 7". Each line ends with a line break, so the blocks can simply be joined.
std::string Milestone(const std::string& key, int day, bool enabled, const std::string& rewards, int count) {
  const std::string k = "dailyBonus." + key + ".";
  return k + "type = dailyBonusMilestone\n" + k + "enabled = " + (enabled ? "true" : "false") + "\n" + k +
         "day = " + std::to_string(day) + "\n" + k + "randomRewards = " + rewards + "\n" + k +
         "numberOfRewards = " + std::to_string(count) + "\n" + k + "canContainBuilding = false\n";
}

// Milestones on days 3 and 7 (listed out of order), one disabled and one on day 0.
std::string Balance(bool enabled) {
  // Strips the daily bonus keys and the feature flag from the shared balance first, so the values
  // added below are the only ones and do not compete with defaults.
  std::string text = fernwake::testing::WithoutKeys(
      fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(), "dailyBonus."),
      "featureFlags.dailyBonusEnabled");
  text += std::string("featureFlags.dailyBonusEnabled = ") + (enabled ? "true" : "false") + "\n";
  return text +
         "dailyBonus.unlockLevel = 3\n"
         "dailyBonus.randomDailyRewards = [Cash,100|Gold,2|XP,10|Moonstone,4]\n"
         "dailyBonus.daySevenRewardTotal = 3\n"
         "dailyBonus.finalRewardGiftBoxType = PurpleYellow\n" +
         Milestone("seven", 7, true, "[Gold,20]", 1) + Milestone("three", 3, true, "[Cash,500|Cash,700|Gold,5]", 2) +
         Milestone("off", 2, false, "[Cash,1]", 1) + Milestone("zero", 0, true, "[Cash,1]", 1);
}

// Declaration order matters: stats is built from statsNode and properties, so both come before it.
// The manager comes last and is destroyed first, while everything it was given still exists.
class DailyBonusTest : public ::testing::Test {
 protected:
  explicit DailyBonusTest(bool enabled = true)
      : properties(app::PropertiesFileParser::ParsePropertyFileFormat(Balance(enabled)), "test") {}

  host::HeadlessHost fx{1.0f};
  foundation::ManualTrustedClock clock{DateTime(2026, 6, 1, 10, 0, 0, DateTimeKind::Utc)};
  foundation::ScopedTrustedClock scoped{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::Properties properties;
  app::DialogIntermediary intermediary;
  app::PopupManager popups{intermediary};
  persistence::StorageDictionary statsNode;
  GameStats stats{statsNode, CurrencyAnalyticsSettings{}, CardRecords::From(properties)};
  FakeLevel level;
  persistence::StorageDictionary node;
  std::unique_ptr<DailyBonusManager> manager;

  void Start() { manager = std::make_unique<DailyBonusManager>(node, properties, level, popups, stats, runner); }
  // Saves, closes the game and opens it again the given hours after the day's end.
  void ReturnAfter(double hours) {
    // The end of the day has to be read before the manager is destroyed. The hours count from that
    // moment and not from the current time, so any positive value lands in a later day.
    DateTime dayEnd = *manager->EndTimestampUTC();
    manager->Serialize();
    // Start alone would build the new manager while the old one still lived; resetting first keeps
    // the two from overlapping, as in a real restart.
    manager.reset();
    clock.Set(dayEnd.AddHours(hours));
    Start();
  }
  bool DailyBonusPopupRequested() const { return popups.IsPopupRequested<app::DailyBonusPopupRequest>(); }
  // A reward keeps its identifier across saving and loading, so comparing these lists tells
  // whether a track was drawn again.
  std::vector<std::string> Identifiers(DailyBonusModule& module) const {
    std::vector<std::string> ids;
    for (const auto& r : module.DailyBonusRewards()) ids.push_back(r->UniqueIdentifier());
    return ids;
  }
};

TEST_F(DailyBonusTest, TheFirstUnlockStartsBothTracksAndOpensThePopup) {
  // The fake player begins at level 5, above the unlock level of 3, so both tracks start in the
  // manager's constructor without any level-up.
  Start();
  DailyBonusRewardsModule& rewards = manager->RewardsModule();
  EXPECT_EQ(manager->CurrentMilestoneProgress(), 1);
  EXPECT_EQ(rewards.Day(), 1);
  ASSERT_EQ(rewards.DailyBonusRewards().size(), 7u);
  // Days 1 to 6 hold one currency each, while the seventh holds three, as daySevenRewardTotal
  // asks.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rewards.DailyBonusRewards()[i]->Reward()->Currencies().KeyCount(), 1);
  const auto& last = *rewards.DailyBonusRewards()[6];
  EXPECT_EQ(last.Reward()->Currencies().KeyCount(), 3);
  EXPECT_EQ(last.GiftBoxType(), foundation::GiftBoxType::PurpleYellow);
  ASSERT_EQ(rewards.UnclaimedRewards().size(), 1u);
  EXPECT_FALSE(rewards.NextUnclaimedReward()->ShowGiftBox);
  EXPECT_EQ(rewards.DailyBonusRewards()[0]->State(), DailyRewardState::Unlocked);
  // The first milestone lies on day 3, so on day 1 that track has nothing to give.
  EXPECT_FALSE(manager->ProgressModule().CanCollectReward());
  EXPECT_TRUE(DailyBonusPopupRequested());
}

TEST_F(DailyBonusTest, DayLapsesOnTheTrustedClock) {
  struct Case {
    const char* what;
    std::vector<double> returnsAfterHours;
    int32_t day;
    bool sameRewards;
    int32_t streaksCompleted;
  };
  // Returning 20 hours after the day's end is still the next day. After 27 or 30 hours a whole day
  // of 24 was missed, which restarts the track with new rewards. In the last case six returns lead
  // to day 7, and the seventh completes the streak.
  const Case cases[] = {
      {"back within the next day", {20}, 2, true, 0},
      {"back a day and three hours later", {27}, 1, false, 0},
      {"a missed day after three days", {1, 1, 30}, 1, false, 0},
      {"day 8 completes the streak", {1, 1, 1, 1, 1, 1, 23}, 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so both storage nodes are emptied. The streak counter is also
    // set back by hand, because the stats object lives on through the loop.
    node = persistence::StorageDictionary();
    statsNode = persistence::StorageDictionary();
    stats.SetNumberOfDailyBonusStreaksCompleted(0);
    clock.Set(DateTime(2026, 6, 1, 10, 0, 0, DateTimeKind::Utc));
    Start();
    std::vector<std::string> before = Identifiers(manager->RewardsModule());
    for (double hours : c.returnsAfterHours) ReturnAfter(hours);
    EXPECT_EQ(manager->RewardsModule().Day(), c.day);
    EXPECT_EQ(Identifiers(manager->RewardsModule()) == before, c.sameRewards);
    EXPECT_EQ(stats.NumberOfDailyBonusStreaksCompleted(), c.streaksCompleted);
    // Missed days never reset the milestone track; it starts again after its day-7 milestone.
    EXPECT_EQ(manager->CurrentMilestoneProgress(), static_cast<int32_t>(c.returnsAfterHours.size() % 7) + 1);
    // Days count from 1 and the list from 0, so day 1 is entry 0.
    EXPECT_EQ(manager->RewardsModule().DailyBonusRewards()[c.day - 1]->State(), DailyRewardState::Unlocked);
    // Destroys the manager before the next case replaces the node it works on.
    manager.reset();
  }
}

TEST_F(DailyBonusTest, MilestonesAreQueuedOnTheirDaysAndDrawnAgainAfterTheLast) {
  Start();
  // Points into the current manager, so it has to be fetched again after every ReturnAfter, which
  // destroys that manager.
  DailyBonusProgressModule* progress = &manager->ProgressModule();
  ASSERT_EQ(progress->DailyBonusRewards().size(), 2u) << "disabled and day-0 entries are left out";
  // The balance lists day 7 before day 3, so this also shows that the milestones are sorted by
  // day.
  EXPECT_EQ(progress->DailyBonusRewards()[0]->Day(), 3);
  // The pool holds Cash twice and Gold once. Two keys mean that two different currencies were
  // drawn; both Cash entries together would leave only one.
  EXPECT_EQ(progress->DailyBonusRewards()[0]->Reward()->Currencies().KeyCount(), 2);
  EXPECT_EQ(progress->DailyBonusRewards()[0]->GiftBoxType(), foundation::GiftBoxType::WhiteRed);
  std::vector<std::string> first = Identifiers(*progress);
  ReturnAfter(1);
  ReturnAfter(50);  // a long absence still counts one day
  progress = &manager->ProgressModule();
  EXPECT_EQ(progress->Day(), 3);
  ASSERT_EQ(progress->UnclaimedRewards().size(), 1u);
  EXPECT_TRUE(progress->NextUnclaimedReward()->ShowGiftBox);
  EXPECT_EQ(progress->DailyBonusRewards()[0]->RewardType(), RewardType::Milestone) << "read back from its track";
  // Four more returns lead from day 3 to day 7.
  for (int i = 0; i < 4; ++i) ReturnAfter(1);
  progress = &manager->ProgressModule();
  EXPECT_EQ(progress->Day(), 7);
  // The day-3 milestone was never collected, so it waits in front of the new one.
  ASSERT_EQ(progress->UnclaimedRewards().size(), 2u);
  EXPECT_TRUE(progress->UnclaimedRewards().back().ShowGiftBox);
  ReturnAfter(1);
  progress = &manager->ProgressModule();
  EXPECT_EQ(progress->Day(), 1);
  // After the last milestone the track goes back to day 1 with newly drawn rewards, while the
  // queue keeps those already earned.
  EXPECT_NE(Identifiers(*progress), first);
  EXPECT_EQ(progress->UnclaimedRewards().size(), 2u) << "old entries stay collectable";
}

TEST_F(DailyBonusTest, CollectingDequeuesOnlyTheHead) {
  Start();
  ReturnAfter(2);
  DailyBonusRewardsModule& rewards = manager->RewardsModule();
  ASSERT_EQ(rewards.UnclaimedRewards().size(), 2u);
  // Copied as a string, because the entry itself leaves the queue when it is collected.
  std::string head = rewards.NextUnclaimedReward()->UniqueIdentifier;
  int changed = 0;
  rewards.UnclaimedRewardsChangedEvent.Subscribe([&] { ++changed; });
  manager->CollectDailyRewards();
  std::function<void(const app::Reward&)> collect;
  // The predicate also serves to carry the collect callback out of the request, so the test can
  // close the popup itself.
  ASSERT_TRUE(popups.IsPopupRequested<app::ReceiveRewardPopupRequest>([&](const app::ReceiveRewardPopupRequest& r) {
    if (r.CurrenciesEarnedReason != foundation::CurrenciesEarnedReason::DailyBonus) return false;
    collect = r.OnCollect;
    return r.WarehouseSource == foundation::WarehouseSource::DailyBonus && r.DistributeRewards;
  }));
  collect(*rewards.NextUnclaimedReward()->Reward);
  EXPECT_EQ(changed, 1);
  ASSERT_EQ(rewards.UnclaimedRewards().size(), 1u);
  EXPECT_NE(rewards.NextUnclaimedReward()->UniqueIdentifier, head);
  EXPECT_EQ(rewards.DailyBonusRewards()[0]->State(), DailyRewardState::Collected);
  // The reward of day 2 is now at the head. The callback belongs to the reward it was made for, so
  // calling it again must not take that one too.
  collect(app::Reward());  // a second close of the same popup takes nothing more
  EXPECT_EQ(rewards.UnclaimedRewards().size(), 1u);
}

TEST_F(DailyBonusTest, AGiftRewardOpensItsGiftBoxFirst) {
  Start();
  // Two returns lead to day 3, the first day with a milestone.
  for (int i = 0; i < 2; ++i) ReturnAfter(1);
  DailyBonusProgressModule& progress = manager->ProgressModule();
  ASSERT_TRUE(progress.CanCollectReward());
  manager->CollectMilestoneRewards();
  EXPECT_TRUE(popups.IsPopupRequested<app::GiftBoxRewardPopupRequest>(
      [](const app::GiftBoxRewardPopupRequest& r) { return r.GiftBoxType == foundation::GiftBoxType::WhiteRed; }));
}

TEST_F(DailyBonusTest, TheLevelUpUnlockStartsBothTracksOnce) {
  // Below the unlock level the manager starts no track and waits on the level-up event.
  level.level = 1;
  Start();
  EXPECT_EQ(manager->CurrentMilestoneProgress(), 0);
  EXPECT_FALSE(level.levelUp.Empty());
  // The level is set before the event is raised, so a handler that asks for Level() gets the value
  // it was told.
  level.level = 3;
  level.levelUp.Raise(2, 3);
  // The handler removes itself once the level is reached, so later level-ups cannot start the
  // tracks again.
  EXPECT_TRUE(level.levelUp.Empty());
  EXPECT_EQ(manager->CurrentMilestoneProgress(), 1);
  EXPECT_EQ(manager->RewardsModule().Day(), 1);
  EXPECT_TRUE(DailyBonusPopupRequested());
}

TEST_F(DailyBonusTest, WritesTheLiteralKeys) {
  Start();
  manager->Serialize();
  persistence::StorageDictionary rewards = node.GetStorageDict(DailyBonusManager::RewardsModuleKey);
  EXPECT_EQ(rewards.Get<int32_t>("day", 0), 1);
  auto list = rewards.GetStorageDicts("dailyBonusRewards");
  ASSERT_EQ(list.size(), 7u);
  // The default of -1 is no valid box type, so a missing key fails here and cannot pass for a real
  // value. The spelling differs from "giftBoxType" in the unclaimed entries below, and saved games
  // depend on both.
  EXPECT_EQ(list[6].Get<int32_t>("GiftboxType", -1), static_cast<int32_t>(foundation::GiftBoxType::PurpleYellow));
  EXPECT_TRUE(list[0].Contains("Rewards"));
  auto unclaimed = rewards.GetStorageDicts("unclaimedRewards");
  ASSERT_EQ(unclaimed.size(), 1u);
  EXPECT_EQ(unclaimed[0].Get<int32_t>("giftBoxType", -1), static_cast<int32_t>(foundation::GiftBoxType::BlueYellow));
  // The default is the opposite of the expected value, so the check passes only if the key was
  // really written.
  EXPECT_FALSE(unclaimed[0].Get<bool>("showGiftBox", true));
  EXPECT_TRUE(unclaimed[0].Contains("reward"));
  EXPECT_TRUE(node.Contains("ProgressModule"));
  EXPECT_TRUE(node.Contains(app::DailyManager::EndTimeStampTicksKey));
}

// Google Test creates a fixture through its default constructor, so switching the feature off
// takes a class of its own.
class DailyBonusDisabledTest : public DailyBonusTest {
 protected:
  DailyBonusDisabledTest() : DailyBonusTest(false) {}
};

TEST_F(DailyBonusDisabledTest, LapsesPassWithoutChangingTheTracks) {
  level.level = 1;
  Start();
  level.level = 3;
  level.levelUp.Raise(2, 3);
  EXPECT_TRUE(level.levelUp.Empty()) << "the handler goes at the unlock level";
  // The day still ends and is saved with the feature off, so the return works, but neither track
  // moves and no popup is requested.
  ReturnAfter(1);
  EXPECT_EQ(manager->CurrentMilestoneProgress(), 0);
  EXPECT_TRUE(manager->RewardsModule().DailyBonusRewards().empty());
  EXPECT_FALSE(DailyBonusPopupRequested());
}

TEST(DailyBonusCurrencyName, KeepsNamesOfNoKnownTypeAsWritten) {
  struct Case {
    const char* name;
    const char* paid;
  };
  // A card name that includes its species is reduced to "Card"; a name that matches no known
  // currency comes back unchanged, as "Moonstone" does.
  const Case cases[] = {{"Cash", "Cash"}, {"Gold", "Gold"}, {"TriceratopsCard", "Card"}, {"Moonstone", "Moonstone"}};
  for (const Case& c : cases) EXPECT_EQ(NormalisedCurrencyName(c.name), c.paid) << c.name;
}

}  // namespace
}  // namespace fernwake::economy
