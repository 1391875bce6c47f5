#pragma once
// A decoration: a park building that only stands there, and may carry a live event's reward (the
// event-reward module, child "ActionBasedEventRewardModule"). Finishing one counts as the action
// BuildDecorations for the running events.
//
// A special decoration wilts on its own clock ("SuspendableTimingModule") through its deterioration
// module ("DeteriorationModule") and is watered back; a wilted one is suspended, which stops that
// clock.

#include <memory>

#include "app/records/building_properties.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/modules/action_based_event_reward_building_module.h"
#include "buildings/modules/deterioration_building_module.h"
#include "buildings/modules/suspendable_timing_building_module.h"
#include "buildings/tarn_building.h"
#include "foundation/grid/grid_coordinates.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

class DecorationBuilding : public TARNBuilding {
 public:
  static constexpr const char* ActionBasedEventRewardModuleKey = "ActionBasedEventRewardModule";

  // The record and the dependencies must outlive the building.
  DecorationBuilding(persistence::StorageDictionary storage, const app::BaseDecorationBuildingProperties& properties,
                     const GridTileDependencies& dependencies, foundation::GridIndex index,
                     foundation::BuildingObtainSource obtainSource);
  ~DecorationBuilding() override;

  // The statistics count decorations by it.
  foundation::DecorationType DecorationType() const override { return _decorationProperties.DecorationType(); }
  ActionBasedEventRewardBuildingModule& ActionBasedEventRewardModule() const { return *_eventRewardModule; }

  void FinishConstruction() override;
  void Release() override;
  persistence::StorageDictionary Serialize() const override;

 private:
  const app::BaseDecorationBuildingProperties& _decorationProperties;
  std::unique_ptr<ActionBasedEventRewardBuildingModule> _eventRewardModule;
};

class SpecialDecorationBuilding final : public DecorationBuilding {
 public:
  static constexpr const char* SuspendableTimingModuleKey = "SuspendableTimingModule";

  // The record and the dependencies must outlive the building.
  SpecialDecorationBuilding(persistence::StorageDictionary storage,
                            const app::SpecialDecorationBuildingProperties& properties,
                            const GridTileDependencies& dependencies, foundation::GridIndex index,
                            foundation::BuildingObtainSource obtainSource);
  ~SpecialDecorationBuilding() override;

  DeteriorationBuildingModule& DeteriorationModule() const { return *_deteriorationModule; }
  SuspendableTimingBuildingModule& TimingModule() const { return *_timingModule; }

  // Also stops the wilting countdown, which would otherwise outlive the building.
  void Release() override;
  persistence::StorageDictionary Serialize() const override;

 private:
  std::unique_ptr<SuspendableTimingBuildingModule> _timingModule;
  std::unique_ptr<DeteriorationBuildingModule> _deteriorationModule;
};

}  // namespace fernwake::buildings
