#include "buildings/decoration_building.h"

#include "app/device/record_reads.h"

namespace fernwake::buildings {

DecorationBuilding::DecorationBuilding(persistence::StorageDictionary storage,
                                       const app::BaseDecorationBuildingProperties& properties,
                                       const GridTileDependencies& dependencies, foundation::GridIndex index,
                                       foundation::BuildingObtainSource obtainSource)
    : TARNBuilding(std::move(storage), properties, dependencies, index, obtainSource),
      _decorationProperties(properties) {
  _eventRewardModule = std::make_unique<ActionBasedEventRewardBuildingModule>(
      app::records::Child(Storage(), ActionBasedEventRewardModuleKey, "DecorationBuilding"),
      dependencies.ActionBasedEventRewardSpawner, dependencies.EventRoster);
  AddModule(*_eventRewardModule);
}

DecorationBuilding::~DecorationBuilding() { DecorationBuilding::Release(); }

void DecorationBuilding::FinishConstruction() {
  TARNBuilding::FinishConstruction();
  _eventRewardModule->TrySpawnReward(foundation::ActionType::BuildDecorations);
}

void DecorationBuilding::Release() {
  _eventRewardModule->Release();
  TARNBuilding::Release();
}

persistence::StorageDictionary DecorationBuilding::Serialize() const {
  persistence::StorageDictionary node = TARNBuilding::Serialize();
  node.Set(ActionBasedEventRewardModuleKey, _eventRewardModule->Serialize());
  return node;
}

}  // namespace fernwake::buildings
