#pragma once
// Turns the special reward currencies into what they stand for: every "Crane" in the balance or in
// an earned set becomes a crane of the pool, every "LevelUp" a player level, so neither ever stays
// in the balance. It also hands out the reward queue at once and whenever a reward is queued.

#include "app/currency/currency.h"
#include "economy/rewards/reward_distributor.h"
#include "economy/rewards/reward_ports.h"
#include "economy/state/game_state.h"

namespace fernwake::economy {

class SpecialRewardDistributor {
 public:
  SpecialRewardDistributor(GameState& gameState, CranePool& craneManager, RewardDistributor& rewardDistributor,
                           BuildingWarehouse& buildingWarehouseManager, IslandsWalkerUnlocks& islandsManager);
  ~SpecialRewardDistributor();
  SpecialRewardDistributor(const SpecialRewardDistributor&) = delete;
  SpecialRewardDistributor& operator=(const SpecialRewardDistributor&) = delete;

 private:
  void OnPendingRewardAdded();
  void OnCurrenciesEarned(const app::Currencies& currencies, foundation::CurrenciesEarnedReason reason);
  void ReceivePendingRewards();
  void ConvertSpecialCurrencies(const app::Currencies& currencies);

  GameState& _gameState;
  CranePool& _craneManager;
  RewardDistributor& _rewardDistributor;
  BuildingWarehouse& _buildingWarehouseManager;
  IslandsWalkerUnlocks& _islandsManager;
};

}  // namespace fernwake::economy
