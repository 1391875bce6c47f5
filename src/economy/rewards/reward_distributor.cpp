/*
 * Queues rewards in arrival order and pays them through an earn function that the caller supplies
 * or that wraps the game state. Adding a reward only stores it and raises an event; paying is left
 * to whoever listens. A hand-out first moves the queue into a local one, so handlers that run
 * during payment may add rewards or start another hand-out without disturbing the loop.
 */
#include "economy/rewards/reward_distributor.h"

#include <exception>

#include "app/device/record_reads.h"
#include "economy/state/game_state.h"

namespace fernwake::economy {

namespace {

constexpr std::string_view kOwner = "RewardDistributor";

}  // namespace

RewardDistributor::RewardDistributor(persistence::StorageDictionary storage,
                                     const app::BuildingPropertiesList& buildingList,
                                     const app::WalkerPropertiesList& walkerList)
    : _storage(std::move(storage)) {
  // With no saved queue there is nothing to restore, and the queue starts empty.
  if (!_storage.Contains(PendingRewardsKey)) return;
  std::vector<persistence::StorageDictionary> nodes;
  try {
    nodes = _storage.GetStorageDicts(PendingRewardsKey);
  } catch (const std::exception& e) {
    // Kept as it is until the next save writes the queue again.
    app::records::LogBadValue(kOwner, std::string("\"PendingRewards\" is unreadable: ") + e.what());
    return;
  }
  for (persistence::StorageDictionary& node : nodes) _pendingRewards.emplace_back(std::move(node), buildingList, walkerList);
}

void RewardDistributor::AddPendingReward(app::Reward reward, foundation::WarehouseSource warehouseSource,
                                         foundation::CurrenciesEarnedReason earnedReason,
                                         foundation::BuildingObtainSource obtainSource,
                                         foundation::decimal xpMultiplier, const void* earnSource) {
  // The entry has to be in the queue before the event is raised, because a handler may pay the
  // queue at once. When this method returns, the queue may therefore be empty again.
  _pendingRewards.emplace_back(std::move(reward), warehouseSource, earnedReason, obtainSource, xpMultiplier,
                               earnSource);
  PendingRewardAddedEvent.Raise();
}

void RewardDistributor::ReceivePendingRewards(GameState& gameState, BuildingWarehouse& warehouse,
                                              IslandsWalkerUnlocks& islands) {
  ReceivePendingRewards(
      [&gameState](const app::Currencies& currencies, foundation::CurrenciesEarnedReason reason,
                   const void* earnSource) {
        gameState.EarnCurrencies(currencies, reason, FlyingCurrenciesData(earnSource, 1, 1));
      },
      warehouse, islands);
}

void RewardDistributor::ReceivePendingRewards(const CurrencyEarn& earn, BuildingWarehouse& warehouse,
                                              IslandsWalkerUnlocks& islands) {
  std::deque<PendingReward> handedOut;
  // The swap leaves the member queue empty for rewards that arrive during payment. If A and B are
  // queued and paying A adds C, the hand-out started by C sees only C and pays it before this loop
  // goes on to B.
  handedOut.swap(_pendingRewards);
  size_t next = 0;
  // When a hand-out fails, the rewards after the failing one go back to the front of the queue.
  struct Restore {
    std::deque<PendingReward>& handedOut;
    std::deque<PendingReward>& queue;
    // Held by reference, so the destructor sees how far the loop came, whether it ended normally
    // or by an exception.
    size_t& next;
    ~Restore() {
      if (next >= handedOut.size()) return;
      // Inserted at the front, so that the older rewards stay ahead of those queued in the
      // meantime.
      queue.insert(queue.begin(), std::make_move_iterator(handedOut.begin() + static_cast<std::ptrdiff_t>(next)),
                   std::make_move_iterator(handedOut.end()));
    }
  } restore{handedOut, _pendingRewards, next};
  for (; next < handedOut.size();) {
    // The index moves on before anything is granted, so a reward that fails halfway isn't queued
    // again and its buildings aren't added twice. If B of A, B and C throws, the index is already
    // 2 and only C goes back.
    const PendingReward& pending = handedOut[next++];
    const app::Currencies currencies = pending.CurrenciesToEarn();
    for (const app::TARNBuildingProperties* building : pending.Reward().Buildings()) {
      warehouse.AddBuilding(*building, pending.WarehouseSource(), pending.BuildingObtainSource());
    }
    for (const app::WalkerProperties* walker : pending.Reward().Walkers()) islands.UnlockWalkerType(walker->UnlockType());
    // Earning comes last, so handlers of the earn find the buildings and walkers of this reward
    // already granted. An empty function skips the currencies only.
    if (earn) earn(currencies, pending.CurrenciesEarnedReason(), pending.EarnSource());
  }
}

persistence::StorageDictionary RewardDistributor::Serialize() const {
  // Starting from a copy of the loaded dictionary carries its other entries over into the save.
  persistence::StorageDictionary storage = _storage;
  storage.Set(PendingRewardsKey, _pendingRewards);
  return storage;
}

}  // namespace fernwake::economy
