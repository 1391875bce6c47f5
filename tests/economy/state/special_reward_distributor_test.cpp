/*
 * Checks that crane and level-up currencies, which only stand for something else, are turned into
 * workers and levels instead of staying in the balance. SpecialRewardDistributor does this once
 * for what it finds when constructed and then again whenever the state earns. It also pays the
 * rewards waiting in the RewardDistributor, so from then on a queued reward reaches the state
 * within the AddPendingReward call.
 */
#include "economy/rewards/special_reward_distributor.h"

#include <gtest/gtest.h>

#include <vector>

#include "economy/state/game_state_fixture.h"

namespace fernwake::economy {
namespace {

using app::Currencies;
using Reason = foundation::CurrenciesEarnedReason;

// Keeps each call apart, so a test sees how often workers were added as well as how many.
struct Cranes final : CranePool {
  std::vector<int32_t> added;
  void AddWorkers(int32_t count) override { added.push_back(count); }
};
struct NoWarehouse final : BuildingWarehouse {
  void AddBuilding(const app::TARNBuildingProperties&, foundation::WarehouseSource,
                   foundation::BuildingObtainSource) override {}
};
struct NoIslands final : IslandsWalkerUnlocks {
  void UnlockWalkerType(foundation::WalkerUnlockType) override {}
};

class SpecialRewardDistributorTest : public testing::GameStateTest {
 protected:
  // A second balance, separate from the level balance of the base class. It must precede the
  // members below, which are built from it.
  std::unique_ptr<app::PropertyDictionary> park =
      app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText());
  app::MultiplierProperties parkMultipliers{static_cast<const app::IPropertyDictionaryRoot&>(*park)};
  app::BuildingPropertiesList buildings{*park, parkMultipliers};
  app::WalkerPropertiesList walkers{*park};
  Cranes cranes;
  NoWarehouse warehouse;
  NoIslands islands;
};

TEST_F(SpecialRewardDistributorTest, CranesAndLevelsOfTheBalanceAndOfEveryEarnBecomeRealOnes) {
  auto state = Build();
  state->EarnCurrencies(Currencies{{"Crane", 2}, {"Cash", 3}}, Reason::UnitTest);
  RewardDistributor distributor(persistence::StorageDictionary(), buildings, walkers);
  distributor.AddPendingReward(app::Reward(Currencies{{"Gold", 4}}), {}, Reason::Quest, {});
  // The cranes and the Gold reward are already waiting, so everything checked next is the work of
  // the constructor.
  SpecialRewardDistributor special(*state, cranes, distributor, warehouse, islands);

  EXPECT_EQ(cranes.added, (std::vector<int32_t>{2}));
  EXPECT_EQ(state->Balance().GetValue("Crane"), 0);
  EXPECT_EQ(state->Balance().GetValue("Gold"), 4);
  EXPECT_TRUE(distributor.PendingRewards().empty());

  const int32_t level = state->Level();
  distributor.AddPendingReward(app::Reward(Currencies{{"LevelUp", 2}, {"Crane", 1}}), {}, Reason::Quest, {});
  // Two levels up from level 1 stays within the table of four, so the gain is not cut.
  EXPECT_EQ(state->Level(), level + 2);
  EXPECT_EQ(cranes.added, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(state->Balance().GetValue("LevelUp"), 0);
}

TEST_F(SpecialRewardDistributorTest, ARewardQueuedByAnEarnHandlerIsPaidOnceAsIsTheOneThatEarnedIt) {
  auto state = Build();
  RewardDistributor distributor(persistence::StorageDictionary(), buildings, walkers);
  SpecialRewardDistributor special(*state, cranes, distributor, warehouse, islands);
  bool queued = false;
  state->CurrenciesEarnedEvent.Subscribe([&](const Currencies&, Reason) {
    // The Gold reward fires this handler again; without the flag each payment would queue another.
    if (queued) return;
    queued = true;
    distributor.AddPendingReward(app::Reward(Currencies{{"Gold", 1}}), {}, Reason::Quest, {});
  });
  distributor.AddPendingReward(app::Reward(Currencies{{"XP", 10}, {"Cash", 5}}), {}, Reason::Quest, {},
                               *foundation::decimal::Parse("1.5"));
  // A second payment would show as Cash 10. The factor 1.5 applies to XP only, 10 to 15, and
  // leaves Cash at 5.
  EXPECT_EQ(state->Balance().GetValue("Cash"), 5);
  EXPECT_EQ(state->Balance().GetValue("XP"), 15);
  EXPECT_EQ(state->Balance().GetValue("Gold"), 1);
  EXPECT_TRUE(distributor.PendingRewards().empty());
}

}  // namespace
}  // namespace fernwake::economy
