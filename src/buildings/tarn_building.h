#pragma once
// The base of every park building the player buys, builds, moves, stores and demolishes. On top of
// the grid tile it keeps the building state, runs the timed construction and demolition (both on
// the VIPGame clock, gold can finish them), pays the construction reward, and feeds the statistics
// and the step log as the building goes through its life. Most kinds carry a road module and a
// building popup module; their own modules come from the kind's constructor.
//
// A building is suspended in every state but Normal, and in Normal while any suspension module
// says so. A press outside Normal belongs to the building (speed-up popup, finishing tap); in
// Normal it goes to the input modules, and a long press nobody takes opens move mode.
//
// Construction starts in one of three ways: instant (completed at once, ConstructionFinishedEvent
// fires, then it waits for the finishing tap), timed with a duration below one second (straight
// to the finishing tap, and ConstructionFinishedEvent does not fire), or timed (cranes booked under
// the identifier until the timer ends). A timer restored from the save is reused and books nothing
// again.
//
// Saved on the tile's node: the tile's keys, "State", "BoostedPercentage", "BuildingObtainSource",
// "RoadModule" (removed without a road module), "ConstructionUpspeedableProcess" and
// "DemolishUpspeedableProcess" (each removed while its timer does not run), then the kind's module
// children. The node is the player's data: a value of the wrong kind reads as its default with a
// log, an unknown "State" reads as Normal with a logged error, and a timer that does not restore is
// dropped with a log, the building then moving on as when that timer ended.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/processes/upspeedable_process.h"
#include "app/records/building_properties.h"
#include "buildings/building_state.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/modules/building_popup_building_module.h"
#include "buildings/modules/road_building_module.h"
#include "buildings/ports/building_warehouse.h"
#include "economy/stats/building_description.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/decimal.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "host/routines/routine.h"
#include "island/ports/building_builder.h"
#include "island/ports/island_tiles.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

class VisitorQuestBuildingModule;

class TARNBuilding : public island::IslandBuilding, public island::ITARNBuilding, public economy::IBuildingDescription {
 public:
  static constexpr const char* StateKey = "State";
  static constexpr const char* BoostedPercentageKey = "BoostedPercentage";
  static constexpr const char* BuildingObtainSourceKey = "BuildingObtainSource";
  static constexpr const char* RoadModuleKey = "RoadModule";
  static constexpr const char* ConstructionUpspeedableProcessKey = "ConstructionUpspeedableProcess";
  static constexpr const char* DemolishUpspeedableProcessKey = "DemolishUpspeedableProcess";

  // The logged error of a demolition the record does not allow.
  static std::string CannotDemolishMessage(const std::string& baseKey) {
    return "This building cannot be demolished right now: (" + baseKey + ")!";
  }

  ~TARNBuilding() override;
  TARNBuilding(const TARNBuilding&) = delete;
  TARNBuilding& operator=(const TARNBuilding&) = delete;

  BuildingState State() const { return _state; }
  // The upgrade module's level; 0 without one.
  int32_t Level() const;
  int32_t ClampedBoostPercentage() const;
  foundation::BuildingObtainSource ObtainSource() const override { return _obtainSource; }
  const app::TARNBuildingProperties& BuildingProperties() const override { return _buildingProperties; }
  RoadBuildingModule* RoadModule() const { return _roadModule.get(); }
  BuildingPopupBuildingModule* BuildingPopupModule() const { return _buildingPopupModule.get(); }
  const VisitorQuestBuildingModule& GetVisitorQuestBuildingModule() const { return *_visitorQuestModule; }
  app::VIPUpspeedableProcess* ConstructionUpspeedableProcess() const { return _constructionProcess.get(); }
  app::VIPUpspeedableProcess* DemolishUpspeedableProcess() const { return _demolishProcess.get(); }
  const GridTileDependencies& Dependencies() const { return _dependencies; }

  // Right after the island placed a new building.
  void StartConstructing(bool instant) override;
  // The finishing tap: step log, statistics, Normal, then the construction reward.
  virtual void FinishConstruction();
  // A starting building of a new island is complete: counted, nothing else.
  void StartingBuildingConstructed() override;
  // A stored building was placed again.
  void PlacedFromWarehouse();
  // Only a destructible building; otherwise a logged error and nothing changes.
  void StartDemolishing() override;
  // Cancels the demolition timer; the demolition then returns to Normal.
  void CancelDemolish();
  // Stores the building in the warehouse when it is on an island, Normal and CanMoveToWarehouse.
  bool TryMoveToWarehouse(IBuildingWarehouseStorage& manager);
  // Gives the running construction timer that duration from now; nothing without one.
  void OverrideConstructionDuration(double seconds);
  void SetNormalState() { SetState(BuildingState::Normal); }
  void SetWaitingForConstructionFinishState() { SetState(BuildingState::WaitingForConstructionFinish); }
  // The boost percentage keeps its stored value.
  void UpdateBoostPercentage() override {}
  void OnDemolishCompleted();
  void OnDemolishCancelled();
  // Whether the building may go into the warehouse in its current condition (the record's Movable;
  // kinds with upgrades, power or deliveries add their own rules).
  virtual bool CanMoveToWarehouse() const;

  bool IsOnIsland() const override { return IslandBuilding::IsOnIsland(); }
  // What build and move mode shows of it: the upgrade module's state, none without one; the
  // habitat kind answers the transfers, every other kind has none.
  std::optional<island::UpgradeState> UpgradeModuleState() const override;
  bool IsUnlockingAnimal() const override { return false; }
  bool IsUnlockingObject() const override { return false; }
  bool HasBabyAnimalInBreedingCenter() const override { return false; }

  bool IsSuspended() const override;
  void InitializeState() override;
  bool OnPressed() override;
  bool OnLongPressed() override;
  void Release() override;
  persistence::StorageDictionary Serialize() const override;

  // What the statistics read; the kinds say more.
  const std::string& BaseKey() const override { return _buildingProperties.BaseKey(); }
  economy::BuildingCategory Category() const override { return economy::BuildingCategory::Other; }
  foundation::BuildingType Type() const override { return _buildingProperties.BuildingType(); }
  foundation::BuildingRarity Rarity() const override { return _buildingProperties.BuildingRarity(); }
  foundation::DecorationType DecorationType() const override { return foundation::DecorationType::Miscellaneous; }
  std::vector<economy::HabitatObjectState> HabitatObjects() const override { return {}; }
  std::vector<economy::AnimalSlotState> AnimalSlots() const override { return {}; }
  std::optional<economy::UpgradeLevelState> UpgradeModule() const override;
  bool IsHabitatUpgradeAtMaxLevel() const override { return false; }

  // Expires with the building: requests that name it may wait in the popup queue meanwhile.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

  // (building, new state)
  host::Event<TARNBuilding&, BuildingState> StateChangedEvent;
  // (reward, multiplier)
  host::Event<const app::Currency&, foundation::decimal> ConstructionRewardEarnedEvent;
  host::Event<> ConstructionFinishedEvent;

 protected:
  // The dependencies must outlive the building.
  TARNBuilding(persistence::StorageDictionary storage, const app::TARNBuildingProperties& properties,
               const GridTileDependencies& dependencies, foundation::GridIndex index,
               foundation::BuildingObtainSource obtainSource);

  void OnRemovedFromIsland(island::BaseIsland& island) override;
  void OnMoved() override;
  // A habitat is a visitor quest's target only while it holds an animal: its kind hands over the
  // count.
  void SetVisitorQuestAnimalCount(std::function<int32_t()> habitatAnimalCount);

 private:
  void SetState(BuildingState state);
  void StartConstructionRoutine();
  host::Routine ConstructionRoutine();
  void OnConstructionCompleted();
  void StartDemolishRoutine();
  host::Routine DemolishRoutine();
  void StopRoutines();
  void OnRoadSuspensionChanged();
  void EarnConstructionReward();
  void RequestSpeedupPopup(bool demolishing);
  std::shared_ptr<app::VIPUpspeedableProcess> RestoreTimer(const char* key);

  const GridTileDependencies& _dependencies;
  BuildingState _state = BuildingState::Preview;
  std::shared_ptr<app::VIPUpspeedableProcess> _demolishProcess;
  std::optional<host::Routine> _constructionRoutine;
  std::optional<host::Routine> _demolishRoutine;
  int32_t _boostPercentage = 0;
  const app::TARNBuildingProperties& _buildingProperties;
  std::unique_ptr<RoadBuildingModule> _roadModule;
  std::shared_ptr<app::VIPUpspeedableProcess> _constructionProcess;
  foundation::BuildingObtainSource _obtainSource;
  std::unique_ptr<VisitorQuestBuildingModule> _visitorQuestModule;
  std::unique_ptr<BuildingPopupBuildingModule> _buildingPopupModule;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::buildings
