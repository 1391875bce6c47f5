/*
 * Joins the upgrade and trash collector modules to a park building: each is built from its own
 * child of the building's storage node, registered with the base class, and written back under the
 * same key on saving.
 */
#include "buildings/trash_can_building.h"

#include <utility>

#include "app/device/record_reads.h"

namespace fernwake::buildings {

namespace {
constexpr std::string_view Owner = "TrashCanBuilding";
}  // namespace

// The argument has been moved into the base by the time the modules are built, so they read their
// children through Storage(). The upgrade module receives this building while it is still under
// construction.
TrashCanBuilding::TrashCanBuilding(persistence::StorageDictionary storage,
                                   const app::TrashCanBuildingProperties& properties,
                                   const GridTileDependencies& dependencies, foundation::GridIndex index,
                                   foundation::BuildingObtainSource obtainSource)
    : TARNBuilding(std::move(storage), properties, dependencies, index, obtainSource),
      _upgradeModule(app::records::Child(Storage(), UpgradeModuleKey, Owner),
                     UpgradeBuildingModule::Levels(properties.LevelPropertiesList()), *this, dependencies.PopupManager,
                     dependencies.RoutineRunner, dependencies.Timing, dependencies.GameState,
                     dependencies.GoldCostBucketsProperties.BuildingUpgradeBuckets(), dependencies.CraneManager,
                     dependencies.GameEventSequenceManager, dependencies.GameStats),
      _trashCollectorModule(app::records::Child(Storage(), TrashCollectorBuildingModule::StorageKey, Owner),
                            properties.LevelPropertiesList(), dependencies.GameState, dependencies.GameStats) {
  // Registered in the body, once both members exist.
  AddModule(_upgradeModule);
  AddModule(_trashCollectorModule);
}

// The destructor calls this as well, so after an explicit call both releases run a second time.
void TrashCanBuilding::Release() {
  // Every module, not the tile alone: the upgrade routine would outlive a demolished can.
  TARNBuilding::Release();
  _upgradeModule.Release();
}

persistence::StorageDictionary TrashCanBuilding::Serialize() const {
  persistence::StorageDictionary node = TARNBuilding::Serialize();
  node.Set(UpgradeModuleKey, _upgradeModule.Serialize());
  node.Set(TrashCollectorBuildingModule::StorageKey, _trashCollectorModule.Serialize());
  return node;
}

}  // namespace fernwake::buildings
