/*
 * Turns a reward into the flat list of items a popup shows. Each currency goes through one factory
 * that adds the localized amount text and refuses zero, so the list holds no empty amounts. Levels
 * are the exception to one item per currency: they are repeated, up to a fixed limit.
 */
#include "economy/rewards/reward_item_data.h"

#include <algorithm>
#include <string>

#include "foundation/text/localization.h"
#include "host/core/log.h"

namespace fernwake::economy {

std::optional<RewardItemData> RewardItemData::GetRewardItemData(const app::Currency& currency) {
  // Only zero is refused; a negative amount would still become an item.
  if (currency.Value() == 0) {
    host::EngineLog::Warning("Received a Currency " + currency.Name() + " with value 0.");
    return std::nullopt;
  }
  using foundation::Localization;
  return RewardItemData(currency,
                        Localization::Format(Localization::Key("Xtimes"), {Localization::Integer(currency.Value())}));
}

std::vector<RewardItemData> GetRewardItemDatas(const app::Reward& reward) {
  std::vector<RewardItemData> items;
  // The items keep the pointers they are given, so the building and walker records must outlive
  // the list.
  for (const app::TARNBuildingProperties* building : reward.Buildings()) items.emplace_back(building);
  for (const app::WalkerProperties* walker : reward.Walkers()) items.emplace_back(walker);
  const app::Currencies& currencies = reward.Currencies();
  for (int i = 0; i < currencies.KeyCount(); ++i) {
    const app::Currency currency = currencies[i];
    if (currency.IsMatchingName(foundation::CurrencyType::LevelUp)) {
      // One item per level. The count comes from a server or a save: beyond any level table it is
      // damaged, and it would otherwise build that many items.
      const int64_t levels = std::min<int64_t>(currency.Value(), MaxLevelUpItems);
      // The error is logged once per currency, before the loop: 1500 levels give one message and
      // 1000 items.
      if (levels < currency.Value())
        host::EngineLog::Error("[RewardItemData]: a reward of " + std::to_string(currency.Value()) +
                               " levels is damaged; " + std::to_string(MaxLevelUpItems) + " are shown.");
      for (int64_t level = 0; level < levels; ++level) {
        // Each repeated item carries the whole currency, so a "LevelUp" of 3 gives three equal
        // items, not three of amount 1.
        if (auto item = RewardItemData::GetRewardItemData(currency)) items.push_back(*item);
      }
      // Without this the level currency would be added once more as an ordinary item below.
      continue;
    }
    if (auto item = RewardItemData::GetRewardItemData(currency)) items.push_back(*item);
  }
  return items;
}

}  // namespace fernwake::economy
