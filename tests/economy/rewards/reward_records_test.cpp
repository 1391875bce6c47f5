/*
 * Checks the reward records one by one: a pending reward and its stored form, the items a reward
 * is displayed as, and a reward that a video can multiply. Records are made from the fixture's
 * buildings, walkers, videos and step log, then read back from their own serialized form or from
 * dictionaries damaged by hand. Damaged values are expected to fall back to defaults instead of
 * throwing, and `logs` shows which of them were reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/rewards/pending_reward.h"
#include "economy/rewards/reward_item_data.h"
#include "economy/rewards/video_multiplied_reward.h"
#include "economy/rewards/rewards_fixture.h"
#include "host/core/log.h"

namespace fernwake::economy {
namespace {

using app::Currencies;
using app::Currency;
using app::Reward;
using foundation::decimal;
using host::LogLevel;
using persistence::StorageDictionary;

class RewardRecordsTest : public ::testing::Test, public testing::RewardsFixture {
 protected:
  // Constructed after the RewardsFixture base, so it starts capturing once the park has been
  // loaded.
  host::LogCapture logs;
};

TEST_F(RewardRecordsTest, ARestoredPendingRewardKeepsItsWalkersAndSources) {
  const app::TARNBuildingProperties* bench = Building("bench");
  const app::WalkerProperties* keeper = Walker("keeper");
  // `this` serves as an earn source: an address that means nothing after a restart, so the
  // restored reward must report null.
  PendingReward pending(Reward(Currencies{{"Cash", 5}}, std::vector{bench}, std::vector{keeper}),
                        foundation::WarehouseSource::Gift, foundation::CurrenciesEarnedReason::PreRegistrationReward,
                        foundation::BuildingObtainSource::Reward, decimal(3), this);

  // The stored form names buildings and walkers by key; the two lists turn the keys back into the
  // same property records, which is why the checks below can compare pointers.
  const PendingReward restored(pending.Serialize(), buildings, walkers);
  EXPECT_EQ(restored.Reward().Currencies(), (Currencies{{"Cash", 5}}));
  EXPECT_EQ(restored.Reward().Buildings(), (Reward::BuildingList{bench}));
  EXPECT_EQ(restored.Reward().Walkers(), (Reward::WalkerList{keeper}));
  EXPECT_EQ(restored.WarehouseSource(), foundation::WarehouseSource::Gift);
  EXPECT_EQ(restored.CurrenciesEarnedReason(), foundation::CurrenciesEarnedReason::PreRegistrationReward);
  EXPECT_EQ(restored.BuildingObtainSource(), foundation::BuildingObtainSource::Reward);
  EXPECT_EQ(restored.XpMultiplier(), decimal(3));
  EXPECT_EQ(restored.EarnSource(), nullptr);
}

TEST_F(RewardRecordsTest, ADamagedStoredPendingRewardReadsItsDefaultsAndDropsUnknownKeys) {
  StorageDictionary reward;
  // Each list mixes a known key with an unknown one, at different positions, so dropping an entry
  // must not take its neighbour along.
  reward.Set(Reward::BuildingsKey, std::vector<std::string>{"bench", "gone"});
  reward.Set(Reward::WalkersKey, std::vector<std::string>{"ghost", "visitor"});
  StorageDictionary node;
  node.Set(PendingReward::RewardKey, reward);
  // A text where a number belongs reads as Unknown.
  node.Set(PendingReward::WarehouseSourceKey, std::string("six"));
  // A multiplier of the wrong kind reads as 1, which leaves XP unchanged, and not as 0, which
  // would wipe it out.
  node.Set(PendingReward::XpMultiplierKey, true);

  const PendingReward restored(node, buildings, walkers);
  EXPECT_EQ(restored.Reward().Buildings(), (Reward::BuildingList{Building("bench")}));
  EXPECT_EQ(restored.Reward().Walkers(), (Reward::WalkerList{Walker("visitor")}));
  EXPECT_EQ(restored.WarehouseSource(), foundation::WarehouseSource::Unknown);
  EXPECT_EQ(restored.XpMultiplier(), decimal(1));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "ghost"));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "WarehouseSource"));

  // A reward node of the wrong kind gives an empty reward, not a failed start.
  StorageDictionary broken;
  broken.Set(PendingReward::RewardKey, int32_t{4});
  EXPECT_TRUE(PendingReward(broken, buildings, walkers).Reward().IsEmpty());
}

TEST_F(RewardRecordsTest, OnlyTheXpAmountIsMultiplied) {
  // The sources are left at their zero values because the amounts to earn do not depend on them.
  const auto earned = [](Currencies currencies, decimal multiplier) {
    return PendingReward(Reward(std::move(currencies)), {}, {}, {}, multiplier, nullptr).CurrenciesToEarn();
  };
  EXPECT_EQ(earned({{"XP", 10}, {"Cash", 5}}, *decimal::Parse("1.5")), (Currencies{{"XP", 15}, {"Cash", 5}}));
  // Nearest rounding takes halves to even.
  EXPECT_EQ(earned({{"XP", 5}}, *decimal::Parse("0.5")), (Currencies{{"XP", 2}}));
  // There is no XP here, so the multiplier of 4 changes nothing.
  EXPECT_EQ(earned({{"Cash", 5}}, decimal(4)), (Currencies{{"Cash", 5}}));
}

TEST_F(RewardRecordsTest, ItemsListBuildingsWalkersThenOneItemPerLevelAndCurrency) {
  const Reward reward(Currencies{{"LevelUp", 3}, {"Cash", 0}, {"Gold", 2}}, std::vector{Building("bench")},
                      std::vector{Walker("visitor")});
  const std::vector<RewardItemData> items = GetRewardItemDatas(reward);

  // One building, one walker, three items for 3 levels and one for Gold make 6; Cash with value 0
  // is left out and logged.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].BuildingProperties(), Building("bench"));
  EXPECT_EQ(items[1].WalkerProperties(), Walker("visitor"));
  // Each of the three level items carries the whole currency with amount 3, not a share of 1.
  for (int i = 2; i < 5; ++i) EXPECT_EQ(items[i].Currency(), Currency("LevelUp", 3)) << i;
  EXPECT_EQ(items[5].Currency(), Currency("Gold", 2));
  EXPECT_EQ(items[5].AmountText()->ToString().find("Xtimes") != std::string::npos, true);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Received a Currency Cash with value 0."));
}

TEST_F(RewardRecordsTest, ADamagedLevelCountShowsAtMostTheMostLevelItems) {
  // One item per level would mean INT64_MAX items, so the count is capped and the damage logged.
  const Reward reward(Currencies{{"LevelUp", INT64_MAX}});
  EXPECT_EQ(GetRewardItemDatas(reward).size(), static_cast<size_t>(MaxLevelUpItems));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "levels is damaged"));
}

TEST_F(RewardRecordsTest, TheUnmultipliedAmountIsTheFullOneDividedAndRoundedDown) {
  struct Case {
    int64_t full;
    int multiplier;
    int64_t plain;
    bool logged;
  };
  // The plain amount is full / multiplier rounded down: 25 / 2 = 12.5 gives 12. Multipliers of 0
  // and -2 cannot divide sensibly, so the amount stays at 25 and an error is logged.
  const Case cases[] = {{100, 2, 50, false}, {25, 2, 12, false}, {25, 0, 25, true}, {25, -2, 25, true}};
  for (const Case& c : cases) {
    // Cleared for each case, so that an error from one is not counted for the next.
    logs.Clear();
    VideoMultipliedReward reward(videos, stepLog, Currency("Cash", c.full), decimal(c.multiplier),
                                 foundation::VideoSource::DoubleStartingCurrencies);
    EXPECT_EQ(reward.Currency(), Currency("Cash", c.plain)) << c.full << "/" << c.multiplier;
    EXPECT_EQ(logs.Contains(LogLevel::Error, "multiplier"), c.logged) << c.multiplier;
    reward.MultiplyWithoutVideo(false);
    // Multiplying brings back the exact full amount. Working it out from the plain one would give
    // 12 * 2 = 24 instead of 25.
    EXPECT_EQ(reward.Currency(), Currency("Cash", c.full));
  }
}

TEST_F(RewardRecordsTest, AStoredVideoRewardReadsItsStateAndDefaults) {
  VideoMultipliedReward reward(videos, stepLog, Currency("Gold", 30), decimal(3), foundation::VideoSource::Unknown);
  reward.MultiplyWithoutVideo(false);
  const VideoMultipliedReward restored(reward.Serialize(), videos, stepLog, foundation::VideoSource::Unknown);
  EXPECT_TRUE(restored.IsMultiplied());
  EXPECT_EQ(restored.Multiplier(), decimal(3));
  // The divided amount stays available after multiplying: 30 / 3 = 10.
  EXPECT_EQ(restored.DividedCurrency(), Currency("Gold", 10));
  EXPECT_EQ(restored.Currency(), Currency("Gold", 30));

  // An empty record gives multiplier 2, not multiplied, and the invalid currency.
  const VideoMultipliedReward empty(StorageDictionary(), videos, stepLog, foundation::VideoSource::Unknown);
  EXPECT_EQ(empty.Multiplier(), decimal(2));
  EXPECT_FALSE(empty.IsMultiplied());
  EXPECT_EQ(empty.Currency(), Currency::Invalid());

  StorageDictionary zero;
  // A stored multiplier of 0 reads as 1, which avoids a division by zero.
  zero.Set(VideoMultipliedReward::MultiplierKey, decimal(0));
  // An integer 1 is not accepted as true; the flag falls back to false and the error names its
  // key.
  zero.Set(VideoMultipliedReward::IsMultipliedKey, int32_t{1});
  const VideoMultipliedReward damaged(zero, videos, stepLog, foundation::VideoSource::Unknown);
  EXPECT_EQ(damaged.Multiplier(), decimal(1));
  EXPECT_FALSE(damaged.IsMultiplied());
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "IsMultiplied"));
}

TEST_F(RewardRecordsTest, AVideoMultipliesOnceWhenWatchedToTheEnd) {
  VideoMultipliedReward reward(videos, stepLog, Currency("Cash", 100), decimal(2),
                               foundation::VideoSource::DoubleStartingCurrencies);
  int events = 0;
  reward.RewardMultipliedEvent.Subscribe([&] { ++events; });
  std::vector<bool> answers;
  const auto record = [&](bool watched) { answers.push_back(watched); };

  // When no ad can be shown the request ends silently: the callback is not even told false.
  videos.canShow = false;
  reward.MultiplyWithVideo(record);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(videos.shown, 0);

  videos.canShow = true;
  // The ad is shown but not finished: the callback hears false, and the reward can still be
  // multiplied later.
  videos.watched = false;
  reward.MultiplyWithVideo(record);
  EXPECT_FALSE(reward.IsMultiplied());

  videos.watched = true;
  EXPECT_TRUE(reward.CanMultiply());
  reward.MultiplyWithVideo(record);
  EXPECT_TRUE(reward.IsMultiplied());
  EXPECT_FALSE(reward.CanMultiply());

  // Already multiplied, so this answers false without showing an ad, and the call below has no
  // further effect.
  reward.MultiplyWithVideo(record);
  reward.MultiplyWithoutVideo(true);
  // Four video requests give three answers, because the first could not show an ad; two ads were
  // shown and one event was raised.
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(videos.shown, 2);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(reward.Currency(), Currency("Cash", 100));
}

}  // namespace
}  // namespace fernwake::economy
