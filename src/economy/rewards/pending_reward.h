#pragma once
// A queued reward and how to hand it out. The earn source (where flying currencies start) does not
// survive a save: restored rewards fly from no source.

#include <string_view>

#include "app/records/building_properties_list.h"
#include "app/records/walker_properties.h"
#include "app/rewards/reward.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/decimal.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {

class PendingReward : public persistence::IStorable {
 public:
  static constexpr std::string_view RewardKey = "Reward";
  static constexpr std::string_view WarehouseSourceKey = "WarehouseSource";
  static constexpr std::string_view CurrenciesEarnedReasonKey = "CurrenciesEarnedReason";
  static constexpr std::string_view XpMultiplierKey = "XpMultiplier";
  static constexpr std::string_view ObtainSourceKey = "ObtainSource";

  PendingReward(app::Reward reward, foundation::WarehouseSource warehouseSource,
                foundation::CurrenciesEarnedReason earnedReason, foundation::BuildingObtainSource obtainSource,
                foundation::decimal xpMultiplier, const void* earnSource);
  // The stored form, walkers included. Unknown building and walker keys are logged and dropped;
  // values of the wrong kind read as their defaults (logged): Unknown sources and reason, XP
  // multiplier 1, an empty reward.
  PendingReward(persistence::StorageDictionary storage, const app::BuildingPropertiesList& buildingList,
                const app::WalkerPropertiesList& walkerList);

  const app::Reward& Reward() const { return _reward; }
  foundation::WarehouseSource WarehouseSource() const { return _warehouseSource; }
  foundation::CurrenciesEarnedReason CurrenciesEarnedReason() const { return _earnedReason; }
  const foundation::decimal& XpMultiplier() const { return _xpMultiplier; }
  foundation::BuildingObtainSource BuildingObtainSource() const { return _obtainSource; }
  const void* EarnSource() const { return _earnSource; }

  // The currencies to earn: the reward's, with "XP" multiplied by the XP multiplier (nearest).
  app::Currencies CurrenciesToEarn() const;

  persistence::StorageDictionary Serialize() const override;

 private:
  app::Reward _reward;
  foundation::WarehouseSource _warehouseSource = foundation::WarehouseSource::Unknown;
  foundation::CurrenciesEarnedReason _earnedReason = foundation::CurrenciesEarnedReason::Unknown;
  foundation::BuildingObtainSource _obtainSource = foundation::BuildingObtainSource::Unknown;
  foundation::decimal _xpMultiplier = foundation::decimal(1);
  const void* _earnSource = nullptr;
};

}  // namespace fernwake::economy
