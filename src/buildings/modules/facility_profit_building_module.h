#pragma once
// A facility's profit: the base module over the facility's own clock, with its power module as
// stack effector and listener, so a facility on limited power adds no stack its power cannot pay
// for. Adds the base-profit and capacity read-outs of the building popup and the entrance popup:
// the base profit is the amount of the first currency per stack, the capacity that times the
// maximum.

#include <cstdint>

#include "buildings/modules/power_module.h"
#include "buildings/modules/profit_building_module.h"

namespace fernwake::buildings {

class FacilityProfitBuildingModule : public ProfitBuildingModule {
 public:
  // The power module is the timer's stack effector and listener; everything given must outlive the
  // module.
  FacilityProfitBuildingModule(persistence::StorageDictionary storage, foundation::RoutineRunner& routineRunner,
                               economy::GameState& gameState, economy::GameStats& gameStats, ProfitLevels levels,
                               const foundation::IBaseTimeGroup& timeGroup, PowerModule& powerModule)
      : ProfitBuildingModule(std::move(storage), routineRunner, gameState, gameStats, std::move(levels), timeGroup,
                             &powerModule, &powerModule) {}

  int64_t CurrentBaseProfit() const;
  int64_t NextLevelBaseProfit() const;
  int64_t ExtraBaseProfitNextLevel() const;
  int64_t CurrentCapacity() const;
  int64_t ExtraCapacityNextLevel() const;

 protected:
  // A facility without power (the park entrance).
  FacilityProfitBuildingModule(persistence::StorageDictionary storage, foundation::RoutineRunner& routineRunner,
                               economy::GameState& gameState, economy::GameStats& gameStats, ProfitLevels levels,
                               const foundation::IBaseTimeGroup& timeGroup)
      : ProfitBuildingModule(std::move(storage), routineRunner, gameState, gameStats, std::move(levels), timeGroup,
                             nullptr, nullptr) {}
};

}  // namespace fernwake::buildings
