#pragma once
// The saved queue of rewards between their confirmation and their hand-out, so a confirmed reward
// is never lost. Queueing raises PendingRewardAddedEvent, whose handler hands the queue out at
// once; a queue saved before its hand-out is handed out at the next start.
//
// Handing out takes the queue first and then pays it, so a reward queued while another is paid
// (by any handler of the earn's events) is paid exactly once, by the hand-out its own queueing
// starts, and never cleared unpaid.

#include <deque>
#include <functional>
#include <string_view>

#include "app/records/building_properties_list.h"
#include "app/records/walker_properties.h"
#include "app/rewards/reward.h"
#include "economy/rewards/pending_reward.h"
#include "economy/rewards/reward_ports.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {

class GameState;

// The game state's earn: the currencies with the reason, flying from the earn source (none for
// restored rewards) as one flyer with multiplier 1.
using CurrencyEarn =
    std::function<void(const app::Currencies& currencies, foundation::CurrenciesEarnedReason reason, const void* earnSource)>;

class RewardDistributor : public persistence::IStorable {
 public:
  static constexpr std::string_view PendingRewardsKey = "PendingRewards";

  // Restores the saved queue, walkers included; an unreadable entry is logged and skipped.
  RewardDistributor(persistence::StorageDictionary storage, const app::BuildingPropertiesList& buildingList,
                    const app::WalkerPropertiesList& walkerList);

  void AddPendingReward(app::Reward reward, foundation::WarehouseSource warehouseSource,
                        foundation::CurrenciesEarnedReason earnedReason, foundation::BuildingObtainSource obtainSource,
                        foundation::decimal xpMultiplier = foundation::decimal(1), const void* earnSource = nullptr);

  // Per queued reward in order: its buildings into the warehouse, its walkers unlocked, then its
  // currencies (XP multiplied) earned.
  void ReceivePendingRewards(GameState& gameState, BuildingWarehouse& warehouse, IslandsWalkerUnlocks& islands);
  // The same with the earn step given (what the game state's earn does).
  void ReceivePendingRewards(const CurrencyEarn& earn, BuildingWarehouse& warehouse, IslandsWalkerUnlocks& islands);

  const std::deque<PendingReward>& PendingRewards() const { return _pendingRewards; }

  persistence::StorageDictionary Serialize() const override;

  host::Event<> PendingRewardAddedEvent;

 private:
  persistence::StorageDictionary _storage;
  std::deque<PendingReward> _pendingRewards;
};

}  // namespace fernwake::economy
