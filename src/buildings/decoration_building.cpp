/*
 * Ties the reward, timing and deterioration modules to the life of a decoration. Each constructor
 * restores its modules from children of the building's storage, and Serialize writes them back
 * under the same keys on top of the base class's node. Release goes from the derived class down to
 * the base and is also run by each destructor, so one building can be released more than once.
 */
#include "buildings/decoration_building.h"

#include "app/device/record_reads.h"

namespace fernwake::buildings {

DecorationBuilding::DecorationBuilding(persistence::StorageDictionary storage,
                                       const app::BaseDecorationBuildingProperties& properties,
                                       const GridTileDependencies& dependencies, foundation::GridIndex index,
                                       foundation::BuildingObtainSource obtainSource)
    : TARNBuilding(std::move(storage), properties, dependencies, index, obtainSource),
      _decorationProperties(properties) {
  // The storage parameter has been moved into the base by now, so the child is read through
  // Storage().
  _eventRewardModule = std::make_unique<ActionBasedEventRewardBuildingModule>(
      app::records::Child(Storage(), ActionBasedEventRewardModuleKey, "DecorationBuilding"),
      dependencies.ActionBasedEventRewardSpawner, dependencies.EventRoster);
  AddModule(*_eventRewardModule);
}

// The modules still exist while this body runs, so Release can use them. For a special decoration
// this is a repeat: its own destructor has already gone through the same Release.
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
  // The key must stay the one the constructor reads, or the saved module state is not found on
  // loading.
  node.Set(ActionBasedEventRewardModuleKey, _eventRewardModule->Serialize());
  return node;
}

SpecialDecorationBuilding::SpecialDecorationBuilding(persistence::StorageDictionary storage,
                                                     const app::SpecialDecorationBuildingProperties& properties,
                                                     const GridTileDependencies& dependencies,
                                                     foundation::GridIndex index,
                                                     foundation::BuildingObtainSource obtainSource)
    : DecorationBuilding(std::move(storage), properties, dependencies, index, obtainSource) {
  _timingModule = std::make_unique<SuspendableTimingBuildingModule>(
      app::records::Child(Storage(), SuspendableTimingModuleKey, "SpecialDecorationBuilding"));
  AddModule(*_timingModule);
  // Built last because it takes the timing module's time group and the reward module made by the
  // base constructor. As the later member it is also destroyed before the timing module.
  _deteriorationModule = std::make_unique<DeteriorationBuildingModule>(
      app::records::Child(Storage(), DeteriorationBuildingModule::StorageKey, "SpecialDecorationBuilding"), properties,
      _timingModule->TimeGroup(), dependencies.RoutineRunner, dependencies.GameState, dependencies.GameStats,
      dependencies.PopupManager, ActionBasedEventRewardModule());
  AddModule(*_deteriorationModule);
}

SpecialDecorationBuilding::~SpecialDecorationBuilding() { SpecialDecorationBuilding::Release(); }

void SpecialDecorationBuilding::Release() {
  // Goes first, while the reward module it was given is still unreleased.
  _deteriorationModule->Release();
  DecorationBuilding::Release();
}

persistence::StorageDictionary SpecialDecorationBuilding::Serialize() const {
  persistence::StorageDictionary node = DecorationBuilding::Serialize();
  node.Set(SuspendableTimingModuleKey, _timingModule->Serialize());
  node.Set(DeteriorationBuildingModule::StorageKey, _deteriorationModule->Serialize());
  return node;
}

}  // namespace fernwake::buildings
