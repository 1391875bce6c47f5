/*
 * Queues rewards in a RewardDistributor and checks what reaches the earn callback, the warehouse
 * and the islands. HandOut pays out the queue and records the currencies in `earned`; Wire also
 * runs it whenever a reward is added, so tests that need rewards to stay queued leave Wire out.
 * Distributors built on the same `save` play a restart: one serializes, the next reads what it
 * wrote.
 */
#include "economy/rewards/reward_distributor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/rewards/rewards_fixture.h"

namespace fernwake::economy {
namespace {

using app::Currencies;
using app::Reward;
using foundation::decimal;
using persistence::StorageDictionary;
using Reason = foundation::CurrenciesEarnedReason;

// One call of the earn callback. The source is compared by address, and the defaulted equality
// lets a test compare the whole sequence at once.
struct Earned {
  Currencies currencies;
  Reason reason;
  const void* source;
  bool operator==(const Earned&) const = default;
};

struct Warehouse final : BuildingWarehouse {
  std::vector<std::string> added;
  void AddBuilding(const app::TARNBuildingProperties& building, foundation::WarehouseSource source,
                   foundation::BuildingObtainSource obtain) override {
    // Joins key, warehouse source and obtain source into one text, so a single comparison covers
    // all three and their order.
    added.push_back(building.BaseKey() + "/" + std::to_string(static_cast<int>(source)) + "/" +
                    std::to_string(static_cast<int>(obtain)));
  }
};

struct Islands final : IslandsWalkerUnlocks {
  std::vector<foundation::WalkerUnlockType> unlocked;
  void UnlockWalkerType(foundation::WalkerUnlockType type) override { unlocked.push_back(type); }
};

// The distributor as the game wires it: every queued reward is handed out at once.
class RewardDistributorTest : public ::testing::Test, public testing::RewardsFixture {
 protected:
  void Wire(RewardDistributor& distributor) {
    // The handler keeps a reference to the distributor. It also runs when a reward is added from
    // inside an earn callback, which makes ReceivePendingRewards re-entrant.
    distributor.PendingRewardAddedEvent.Subscribe([this, &distributor] { HandOut(distributor); });
  }
  void HandOut(RewardDistributor& distributor) {
    distributor.ReceivePendingRewards(
        [this](const Currencies& c, Reason r, const void* s) {
          // Recorded before onEarn runs, so a reward that onEarn queues and Wire pays at once is
          // listed after the one that caused it.
          earned.push_back({c, r, s});
          if (onEarn) onEarn();
        },
        warehouse, islands);
  }

  StorageDictionary save;
  Warehouse warehouse;
  Islands islands;
  std::vector<Earned> earned;
  std::function<void()> onEarn;
};

TEST_F(RewardDistributorTest, ARewardQueuedWhileAnotherIsEarnedIsPaidExactlyOnce) {
  RewardDistributor distributor(save, buildings, walkers);
  Wire(distributor);
  bool queued = false;
  onEarn = [&] {
    // The nested reward is earned through the same callback; without this flag each payment would
    // queue another without end.
    if (queued) return;
    queued = true;
    // Adding this re-enters HandOut while the quest reward is still being earned. The inner run
    // must pay the Gold and must not see the quest reward again.
    distributor.AddPendingReward(Reward(Currencies{{"Gold", 1}}), {}, Reason::LevelUp, {});
  };
  int source = 0;
  distributor.AddPendingReward(Reward(Currencies{{"XP", 10}, {"Cash", 5}}), {}, Reason::Quest, {},
                               *decimal::Parse("1.5"), &source);

  // XP becomes 10 * 1.5 = 15 and Cash stays 5. The second reward was added without a source, so
  // its pointer is null.
  EXPECT_EQ(earned, (std::vector<Earned>{{{{"XP", 15}, {"Cash", 5}}, Reason::Quest, &source},
                                         {{{"Gold", 1}}, Reason::LevelUp, nullptr}}));
  EXPECT_TRUE(distributor.PendingRewards().empty());
}

TEST_F(RewardDistributorTest, ASavedQueueIsHandedOutInOrderWithItsBuildingsAndWalkers) {
  {
    // Not wired, so both rewards are still queued when Serialize writes them into `save`.
    RewardDistributor before(save, buildings, walkers);
    before.AddPendingReward(Reward(Currencies{{"Cash", 1}}, std::vector{Building("bench"), Building("bench")},
                                   std::vector{Walker("keeper")}),
                            foundation::WarehouseSource::Gift, Reason::ServerGift,
                            foundation::BuildingObtainSource::Reward);
    before.AddPendingReward(Reward(Currencies{{"Cash", 2}}), {}, Reason::Quest, {});
    before.Serialize();
  }
  RewardDistributor after(save, buildings, walkers);
  ASSERT_EQ(after.PendingRewards().size(), 2u);
  HandOut(after);
  EXPECT_EQ(earned, (std::vector<Earned>{{{{"Cash", 1}}, Reason::ServerGift, nullptr},
                                         {{{"Cash", 2}}, Reason::Quest, nullptr}}));
  // Gift casts to 6 and Reward to 5 here. The same building granted twice arrives twice;
  // duplicates are not merged.
  EXPECT_EQ(warehouse.added, (std::vector<std::string>{"bench/6/5", "bench/6/5"}));
  EXPECT_EQ(islands.unlocked, (std::vector{Walker("keeper")->UnlockType()}));
  // The payout has to be saved as well, or the next distributor built on `save` would find the old
  // queue and pay it again.
  after.Serialize();
  EXPECT_TRUE(RewardDistributor(save, buildings, walkers).PendingRewards().empty());
}

TEST_F(RewardDistributorTest, AFailingEarnKeepsTheRewardsAfterIt) {
  RewardDistributor distributor(save, buildings, walkers);
  distributor.AddPendingReward(Reward(Currencies{{"Cash", 1}}), {}, Reason::Quest, {});
  distributor.AddPendingReward(Reward(Currencies{{"Cash", 2}}), {}, Reason::Quest, {});
  onEarn = [] { throw std::runtime_error("earn failed"); };
  EXPECT_THROW(HandOut(distributor), std::runtime_error);
  // The failing reward has left the queue by the time its callback throws, so it is not paid on a
  // retry; the 2 Cash behind it remains.
  ASSERT_EQ(distributor.PendingRewards().size(), 1u);
  EXPECT_EQ(distributor.PendingRewards()[0].Reward().Currencies(), (Currencies{{"Cash", 2}}));
}

TEST_F(RewardDistributorTest, AnUnreadableSavedQueueStartsEmpty) {
  save.Set(RewardDistributor::PendingRewardsKey, int32_t{5});
  // Set up before the distributor is built, because the error is logged during construction.
  host::LogCapture logs;
  EXPECT_TRUE(RewardDistributor(save, buildings, walkers).PendingRewards().empty());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "PendingRewards"));
}

}  // namespace
}  // namespace fernwake::economy
