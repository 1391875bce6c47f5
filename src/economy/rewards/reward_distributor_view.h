#pragma once
// The scene's entry to the display items of rewards, handed to the popups through their view
// model: the reward popups list what a reward holds without knowing how items are made.

#include <optional>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/building_properties.h"
#include "app/rewards/reward.h"
#include "economy/rewards/reward_item_data.h"
#include "host/core/component.h"

namespace fernwake::economy {

// Holds no state of its own.
class RewardDistributorView : public host::Behaviour {
 public:
  RewardItemData GetRewardItemData(const app::TARNBuildingProperties& building) const {
    return RewardItemData(&building);
  }
  // None for an amount of 0 (warned about).
  std::optional<RewardItemData> GetRewardItemData(const app::Currency& currency) const {
    return RewardItemData::GetRewardItemData(currency);
  }
  // Buildings, then walkers, then currencies; a "LevelUp" of n gives n items.
  std::vector<RewardItemData> GetRewardItemDatas(const app::Reward& reward) const {
    return economy::GetRewardItemDatas(reward);
  }
};

}  // namespace fernwake::economy
