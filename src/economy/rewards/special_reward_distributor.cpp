/*
 * Listens to the reward queue and to the game state's earnings for as long as it lives. A queued
 * reward is paid at once, and what that payment earns comes back through the earned event, where
 * cranes and levels are spent from the balance and granted instead.
 */
#include "economy/rewards/special_reward_distributor.h"

namespace fernwake::economy {

SpecialRewardDistributor::SpecialRewardDistributor(GameState& gameState, CranePool& craneManager,
                                                   RewardDistributor& rewardDistributor,
                                                   BuildingWarehouse& buildingWarehouseManager,
                                                   IslandsWalkerUnlocks& islandsManager)
    : _gameState(gameState),
      _craneManager(craneManager),
      _rewardDistributor(rewardDistributor),
      _buildingWarehouseManager(buildingWarehouseManager),
      _islandsManager(islandsManager) {
  // Paid before the balance is converted: the earned event has no handler here yet, so cranes and
  // levels from the restored queue are picked up by the conversion of the balance below.
  ReceivePendingRewards();
  _rewardDistributor.PendingRewardAddedEvent.Subscribe({this, &SpecialRewardDistributor::OnPendingRewardAdded});
  ConvertSpecialCurrencies(_gameState.Balance());
  _gameState.CurrenciesEarnedEvent.Subscribe({this, &SpecialRewardDistributor::OnCurrenciesEarned});
}

// Both events would otherwise call into a destroyed object. The game state and the reward
// distributor are held by reference and must outlive this one.
SpecialRewardDistributor::~SpecialRewardDistributor() {
  _rewardDistributor.PendingRewardAddedEvent.Unsubscribe({this, &SpecialRewardDistributor::OnPendingRewardAdded});
  _gameState.CurrenciesEarnedEvent.Unsubscribe({this, &SpecialRewardDistributor::OnCurrenciesEarned});
}

void SpecialRewardDistributor::OnPendingRewardAdded() { ReceivePendingRewards(); }

void SpecialRewardDistributor::OnCurrenciesEarned(const app::Currencies& currencies,
                                                  foundation::CurrenciesEarnedReason) {
  ConvertSpecialCurrencies(currencies);
}

void SpecialRewardDistributor::ReceivePendingRewards() {
  _rewardDistributor.ReceivePendingRewards(_gameState, _buildingWarehouseManager, _islandsManager);
}

void SpecialRewardDistributor::ConvertSpecialCurrencies(const app::Currencies& currencies) {
  for (int i = 0; i < currencies.KeyCount(); ++i) {
    // A copy, so the amount to grant stays the same after spending has changed the balance.
    const app::Currency currency = currencies[i];
    if (currency.Value() < 1) continue;
    if (currency.IsMatchingName(foundation::CurrencyType::Crane)) {
      // The grant depends on the spending: a "Crane" of 2 is first taken from the balance and then
      // adds two workers, and if it can't be spent nothing is added.
      if (_gameState.SpendCurrencies(currency, foundation::CurrenciesSpentReason::SpecialReward)) {
        // The pool takes a 32-bit count, so a larger amount is capped at 2147483647 instead of
        // wrapping around in the cast.
        _craneManager.AddWorkers(static_cast<int32_t>(std::min<int64_t>(currency.Value(), INT32_MAX)));
      }
    } else if (currency.IsMatchingName(foundation::CurrencyType::LevelUp)) {
      if (_gameState.SpendCurrencies(currency, foundation::CurrenciesSpentReason::SpecialReward)) {
        _gameState.EarnLevels(currency.Value());
      }
    }
  }
}

}  // namespace fernwake::economy
