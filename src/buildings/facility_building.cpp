/*
 * Assembles a facility from its modules and connects them to the statistics. Each saved module
 * reads its own child node, and later modules are built on earlier ones: power follows the
 * upgrade, profit uses the timing group and the power. Two event subscriptions carry collected
 * profit and staffing changes to the game's statistics, and Release cuts them before it stops the
 * modules. Serialize writes the nodes under the keys the constructor reads.
 */
#include "buildings/facility_building.h"

#include <utility>

#include "app/device/record_reads.h"

namespace fernwake::buildings {

namespace {
constexpr std::string_view Owner = "FacilityBuilding";
}  // namespace

// Members are initialized in the order the class declares them, whatever the order written here.
// _timingModule and _upgradeModule must stay declared above _powerModule and _profitModule, or
// those would be handed modules that are not built yet.
FacilityBuilding::FacilityBuilding(persistence::StorageDictionary storage,
                                   const app::FacilityBuildingProperties& properties,
                                   const GridTileDependencies& dependencies, foundation::GridIndex index,
                                   foundation::BuildingObtainSource obtainSource)
    : TARNBuilding(std::move(storage), properties, dependencies, index, obtainSource),
      _facilityProperties(properties),
      _timingModule(app::records::Child(Storage(), SuspendableTimingModuleKey, Owner), dependencies.EventQuerier,
                    {properties.BuildingEventTimeGroupType()}),
      _eventRewardModule(app::records::Child(Storage(), ActionBasedEventRewardModuleKey, Owner),
                         dependencies.ActionBasedEventRewardSpawner, dependencies.EventRoster),
      _upgradeModule(app::records::Child(Storage(), UpgradeModuleKey, Owner),
                     UpgradeBuildingModule::Levels(properties.LevelPropertiesList()), *this, dependencies.PopupManager,
                     dependencies.RoutineRunner, dependencies.Timing, dependencies.GameState,
                     dependencies.GoldCostBucketsProperties.BuildingUpgradeBuckets(), dependencies.CraneManager,
                     dependencies.GameEventSequenceManager, dependencies.GameStats),
      _powerModule(dependencies.GameStats, app::records::Child(Storage(), PowerModuleKey, Owner), _upgradeModule,
                   properties.LevelPropertiesList()),
      _profitModule(app::records::Child(Storage(), ProfitBuildingModule::StorageKey, Owner), dependencies.RoutineRunner,
                    dependencies.GameState, dependencies.GameStats,
                    ProfitBuildingModule::Levels(properties.LevelPropertiesList()),
                    _timingModule.GetEventTimeGroup(properties.BuildingEventTimeGroupType()), _powerModule) {
  AddModule(_timingModule);
  AddModule(_eventRewardModule);
  AddModule(_upgradeModule);
  AddModule(_powerModule);
  AddModule(_profitModule);
  AddModule(_employeesModule);
  // Every collection reaches the statistics, stackable or not, but an event reward is tried just
  // when the amount contains Cash. A collection without Cash is therefore counted and spawns
  // nothing.
  _profitSubscription = host::EventSubscription<const app::Currencies&, bool>(
      _profitModule.ProfitCollectedEvent, [this](const app::Currencies& currencies, bool stackable) {
        Dependencies().GameStats.CurrenciesEarned().CurrenciesEarned(currencies, *this, stackable);
        if (currencies.Contains(foundation::CurrencyType::Cash))
          _eventRewardModule.TrySpawnReward(foundation::ActionType::CollectProfit);
      });
  // The event carries no value, so the handler asks the module for its state at that moment:
  // employees present counts as added, none as removed.
  _employeesSubscription = host::EventSubscription<>(_employeesModule.SuspensionChangedEvent(), [this] {
    if (_employeesModule.HasEmployees()) {
      Dependencies().GameStats.Buildings().BuildingEmployeesAdded(BaseKey());
    } else {
      Dependencies().GameStats.Buildings().BuildingEmployeesRemoved(BaseKey());
    }
  });
}

// Inside a destructor a virtual call reaches no further than this class, which the qualified name
// spells out. A class derived from this one has to release its own parts in its own destructor.
FacilityBuilding::~FacilityBuilding() { FacilityBuilding::Release(); }

bool FacilityBuilding::CanMoveToWarehouse() const {
  return TARNBuilding::CanMoveToWarehouse() && _upgradeModule.AllowsMoveToWarehouse() &&
         _powerModule.AllowsMoveToWarehouse();
}

void FacilityBuilding::Release() {
  // Both handlers capture this and use its modules and dependencies. Dropping them first means
  // that nothing raised while the modules stop can reach the statistics or spawn a reward.
  _profitSubscription.Reset();
  _employeesSubscription.Reset();
  TARNBuilding::Release();
  _eventRewardModule.Release();
  _upgradeModule.Release();
  _profitModule.Release();
  // Before the upgrade module goes, which it follows.
  _powerModule.Release();
}

persistence::StorageDictionary FacilityBuilding::Serialize() const {
  persistence::StorageDictionary node = TARNBuilding::Serialize();
  node.Set(SuspendableTimingModuleKey, _timingModule.Serialize());
  node.Set(ActionBasedEventRewardModuleKey, _eventRewardModule.Serialize());
  node.Set(UpgradeModuleKey, _upgradeModule.Serialize());
  node.Set(PowerModuleKey, _powerModule.Serialize());
  node.Set(ProfitBuildingModule::StorageKey, _profitModule.Serialize());
  return node;
}

}  // namespace fernwake::buildings
