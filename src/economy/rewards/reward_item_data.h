#pragma once
// What the reward popups show of a reward: one item per building, per walker and per currency.

#include <optional>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/building_properties.h"
#include "app/records/walker_properties.h"
#include "app/rewards/reward.h"
#include "foundation/text/localized_string.h"

namespace fernwake::economy {

// Exactly one of building, walker and currency is set.
class RewardItemData {
 public:
  explicit RewardItemData(const app::TARNBuildingProperties* building) : _buildingProperties(building) {}
  explicit RewardItemData(const app::WalkerProperties* walker) : _walkerProperties(walker) {}
  RewardItemData(app::Currency currency, foundation::LocalizedString amountText)
      : _currency(std::move(currency)), _amountText(std::move(amountText)) {}

  const app::TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }
  const app::WalkerProperties* WalkerProperties() const { return _walkerProperties; }
  const std::optional<app::Currency>& Currency() const { return _currency; }
  const foundation::LocalizedString& AmountText() const { return _amountText; }

  // The currency with the "Xtimes" text of its amount; an amount of 0 is warned about and gives
  // none.
  static std::optional<RewardItemData> GetRewardItemData(const app::Currency& currency);

 private:
  const app::TARNBuildingProperties* _buildingProperties = nullptr;
  const app::WalkerProperties* _walkerProperties = nullptr;
  std::optional<app::Currency> _currency;
  foundation::LocalizedString _amountText;
};

// The item list of a reward: buildings in order, then walkers, then the currencies in the set's
// order (zero amounts give none); a "LevelUp" of n gives the same item n times, one per level.
// The most level-up items one reward shows (more levels than any level table holds).
inline constexpr int64_t MaxLevelUpItems = 1000;
std::vector<RewardItemData> GetRewardItemDatas(const app::Reward& reward);

}  // namespace fernwake::economy
