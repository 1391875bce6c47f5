// Reads arbitrary bytes through the save reader as a root holding the helicopter pool under
// "HelicopterManager", a profit process under "StackingProfitProcess", a park building of a small
// test kind (the shipped breeding center's record, with its own clock and an event-reward module)
// under "TARNBuilding", and the nodes of a shipped facility's "UpgradeModule" and "PowerModule" and
// a shipped lounge's "EmployeeProvisioningModule"; builds them and writes them back. Whatever the
// bytes hold, building never fails and the write-back is whole: a second build on the bytes written
// reads without a single error and writes the same bytes again, except that a level beyond the
// records is kept as saved and logged on every read. The profit process then catches up, collects
// and takes new numbers on a copy of what was read, so any stored numbers go through its arithmetic
// (the sanitizers judge it). The building is pressed, long-pressed and asked to demolish on a copy
// too; its routines have no engine to run on. On copies as well, the power pays for stacks and takes
// a level, and the lounge provides for a facility on a small island. A plain grid tile under
// "GridTile" is built and written back the same way; a copy of it joins an island, is pressed,
// moved, flipped and leaves again. The park entrance's "ProfitModule", a road's
// "TrashSpawnerModule", a can's "TrashCollectorModule" and a special decoration's
// "DeteriorationModule" are built and written back too, then pushed a level, pressed, filled,
// emptied and watered on copies. The shipped lounge, breeding center, movie theater, Triceratops
// habitat, burger stand and trash bin are built on "EmployeeLoungeBuilding", "BreedingCenterBuilding",
// "MovieTheaterBuilding", "HabitatBuilding", "FacilityBuilding" and "TrashCanBuilding" the same way.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/abtests/local_ab_test_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/device/record_reads.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/grid_tile_properties.h"
#include "app/tutorial/dialog_intermediary.h"
#include "buildings/breeding_center_building.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/decoration_building.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/facility_building.h"
#include "buildings/movie_theater_building.h"
#include "buildings/trash_can_building.h"
#include "habitats/habitat_building.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/modules/action_based_event_reward_building_module.h"
#include "buildings/modules/deterioration_building_module.h"
#include "buildings/modules/employee_provisioning_building_module.h"
#include "buildings/modules/helicopter_manager.h"
#include "buildings/modules/power_module.h"
#include "buildings/modules/stacking_profit_process.h"
#include "buildings/modules/zoo_entrance_profit_building_module.h"
#include "buildings/modules/suspendable_timing_building_module.h"
#include "buildings/modules/trash_collector_building_module.h"
#include "buildings/modules/trash_spawner_building_module.h"
#include "buildings/modules/upgrade_building_module.h"
#include "buildings/ports/building_warehouse.h"
#include "buildings/tarn_building.h"
#include "device_environment.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "host/storage/resources.h"
#include "island/base_island.h"
#include "island/cranes/crane_manager.h"
#include "island/grid_tile.h"
#include "island/ports/store.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "persistence/savegame/save_game_serialization.h"
#include "save_round_trip.h"
#include "../tests/island/grid_fixture.h"
#include "../tests/support/hand_clock.h"
#include "../tests/support/shipped_services.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace buildings = fernwake::buildings;
namespace foundation = fernwake::foundation;

namespace {

namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace island = fernwake::island;

// A park building kind of the fuzz target's own: the base with a clock and an event-reward module,
// which find no live events here and keep a stored reward as it was.
class FuzzBuilding final : public buildings::TARNBuilding {
 public:
  FuzzBuilding(StorageDictionary node, const app::TARNBuildingProperties& properties,
               const buildings::GridTileDependencies& dependencies)
      : TARNBuilding(std::move(node), properties, dependencies, {4, 4}, foundation::BuildingObtainSource::Unknown),
        _reward(app::records::Child(Storage(), "ActionBasedEventRewardModule", "FuzzBuilding"), nullptr, nullptr),
        _clock(app::records::Child(Storage(), "SuspendableTimingModule", "FuzzBuilding")) {
    AddModule(_reward);
    AddModule(_clock);
  }
  ~FuzzBuilding() override { FuzzBuilding::Release(); }
  void Release() override {
    _reward.Release();
    TARNBuilding::Release();
  }
  StorageDictionary Serialize() const override {
    StorageDictionary node = TARNBuilding::Serialize();
    node.Set("ActionBasedEventRewardModule", _reward.Serialize());
    node.Set("SuspendableTimingModule", _clock.Serialize());
    return node;
  }

 private:
  buildings::ActionBasedEventRewardBuildingModule _reward;
  buildings::SuspendableTimingBuildingModule _clock;
};

class NoWarehouse final : public buildings::IBuildingWarehouseStorage {
 public:
  void AddBuilding(std::unique_ptr<buildings::TARNBuilding>) override { std::abort(); }
};

// Everything a building stands on, over the shipped balance; made once.
struct ParkGround : fernwake::testing::ShippedParkServices {
  ParkGround() : ShippedParkServices(fernwake::testing::ShippedRoutines::WithoutEngine, "FUZZ") {}
  const app::TARNBuildingProperties& record = *properties.BuildingPropertiesList().GetBuildingProperties("breedingCenter");
};

ParkGround& Park() {
  static ParkGround ground;
  return ground;
}

StorageDictionary Child(StorageDictionary& root, const char* key) {
  if (!root.Contains(key)) return {};
  try {
    return root.GetStorageDict(key);
  } catch (const fernwake::persistence::StorageError&) {
    return {};
  }
}

// The shipped facility and lounge standing in Normal, as the factory makes a starting building.
class LevelledFuzzBuilding final : public buildings::TARNBuilding {
 public:
  LevelledFuzzBuilding(const app::TARNBuildingProperties& properties, const buildings::GridTileDependencies& dependencies)
      : TARNBuilding(StorageDictionary{}, properties, dependencies, foundation::GridIndex(3, 3),
                     foundation::BuildingObtainSource::Initial) {}
};

class LoungeFuzzIsland final : public island::BaseIsland {
 public:
  explicit LoungeFuzzIsland(const island::IslandSetup& setup) : BaseIsland(setup) {}
  island::IslandRoadPreview* GetPreviewRoad(foundation::GridIndex) const override { return nullptr; }
};

// A facility the lounge may provide for.
class StaffedFuzzFacility final : public island::IGridObject, public buildings::IEmployeeProvisionable {
 public:
  foundation::IslandId IslandId() const override { return foundation::IslandId::Island01; }
  foundation::GridArea Area() const override { return {6, 6, 2, 2}; }
  bool IsFlipped() const override { return false; }
  foundation::SurfaceType SurfaceType() const override { return foundation::SurfaceType::All; }
  const std::string& UniqueIdentifier() const override { return _id; }
  const std::string& BaseKey() const override { return _id; }
  island::grid_events::MovedEvent& MovedEvent() override { return _moved; }
  island::grid_events::FlippedEvent& FlippedEvent() override { return _flipped; }
  StorageDictionary Serialize() const override { return {}; }
  buildings::EmployeesBuildingModule& EmployeesModule() override { return employees; }
  buildings::EmployeesBuildingModule employees;

 private:
  std::string _id = "facility";
  island::grid_events::MovedEvent _moved;
  island::grid_events::FlippedEvent _flipped;
};

const app::FacilityBuildingProperties& ShippedFacility(const ParkGround& park) {
  return dynamic_cast<const app::FacilityBuildingProperties&>(
      *park.properties.BuildingPropertiesList().GetBuildingProperties("burgerStand"));
}
const app::EmployeeLoungeBuildingProperties& ShippedLounge(const ParkGround& park) {
  return dynamic_cast<const app::EmployeeLoungeBuildingProperties&>(
      *park.properties.BuildingPropertiesList().GetBuildingProperties("staffLounge"));
}
const island::IslandSetup& LoungeIslandSetup() {
  static const island::IslandSetup setup{[] {
    island::IslandSetup::Fields f;
    f.Size = {16, 16};
    f.Tiles.assign(16 * 16, foundation::SurfaceType::Grass);
    return f;
  }()};
  return setup;
}

StorageDictionary Copy(const StorageDictionary& node) {
  return StorageDictionary(SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(*node.InternalDictionary())));
}

std::unique_ptr<buildings::UpgradeBuildingModule> Upgrades(ParkGround& park, LevelledFuzzBuilding& building,
                                                          StorageDictionary node) {
  return std::make_unique<buildings::UpgradeBuildingModule>(
      std::move(node), buildings::UpgradeBuildingModule::Levels(ShippedFacility(park).LevelPropertiesList()), building,
      park.popups, park.runner, park.timing, park.gameState,
      park.properties.GoldCostBucketsProperties().BuildingUpgradeBuckets(), park.cranes, park.steps, park.stats);
}

void WriteLevelledModules(StorageDictionary& save) {
  ParkGround& park = Park();
  LevelledFuzzBuilding facility(ShippedFacility(park), park.dependencies);
  {
    auto upgrades = Upgrades(park, facility, Child(save, "UpgradeModule"));
    buildings::PowerModule power(park.stats, Child(save, "PowerModule"), *upgrades,
                                 ShippedFacility(park).LevelPropertiesList());
    save.Set("UpgradeModule", upgrades->Serialize());
    save.Set("PowerModule", power.Serialize());
    power.Release();
  }
  {
    // The arithmetic on copies: what they write is not part of the round trip.
    auto upgrades = Upgrades(park, facility, Copy(save.GetStorageDict("UpgradeModule")));
    buildings::PowerModule power(park.stats, Copy(save.GetStorageDict("PowerModule")), *upgrades,
                                 ShippedFacility(park).LevelPropertiesList());
    power.SetBuildingLevel(upgrades->Level());
    (void)upgrades->IsMaxLevel();
    (void)upgrades->IsSuspended();
    (void)power.StacksRemaining();
    power.OnStacksAdded(3);
    (void)power.BonusPowerNextLevel();
    power.SetBuildingLevel(upgrades->Level() + 1);
    power.Replenish();
    power.Release();
    upgrades->Release();
  }
  {
    buildings::EmployeeProvisioningBuildingModule lounge(Child(save, "EmployeeProvisioningModule"),
                                                         ShippedLounge(park).LevelPropertiesList());
    save.Set("EmployeeProvisioningModule", lounge.Serialize());
  }
  {
    LoungeFuzzIsland loungeIsland(LoungeIslandSetup());
    StaffedFuzzFacility staffed;
    loungeIsland.Grid().AddGridObject(staffed);
    buildings::EmployeeProvisioningBuildingModule lounge(Copy(save.GetStorageDict("EmployeeProvisioningModule")),
                                                         ShippedLounge(park).LevelPropertiesList());
    lounge.UpdateBuildingArea({4, 4, 2, 2});
    lounge.SetSuspensionStatus(true);
    lounge.AddToIsland(loungeIsland);
    lounge.SetSuspensionStatus(false);
    lounge.EvaluateIsland();
    lounge.SetBuildingLevel(1);
    (void)lounge.IsInRange(staffed.Area());
    lounge.RemoveFromIsland(loungeIsland);
    loungeIsland.Grid().RemoveGridObject(staffed);
  }
}

// The kinds of the shipped records, each on its own node; copies are pressed (outside Normal, where
// a tap needs no island) and released.
template <class Kind, class Record>
std::unique_ptr<Kind> MakeKind(StorageDictionary node, const Record& record) {
  if constexpr (std::is_same_v<Kind, fernwake::habitats::HabitatBuilding>) {
    return fernwake::habitats::HabitatBuilding::Create(std::move(node), record, Park().dependencies,
                                                       foundation::GridIndex(4, 4),
                                                       foundation::BuildingObtainSource::Unknown);
  } else {
    return std::make_unique<Kind>(std::move(node), record, Park().dependencies, foundation::GridIndex(4, 4),
                                  foundation::BuildingObtainSource::Unknown);
  }
}

template <class Kind, class Record>
void WriteKind(StorageDictionary& save, const char* key, const char* recordKey) {
  ParkGround& park = Park();
  const auto& record =
      dynamic_cast<const Record&>(*park.properties.BuildingPropertiesList().GetBuildingProperties(recordKey));
  {
    auto building = MakeKind<Kind>(Child(save, key), record);
    building->InitializeState();
    save.Set(key, building->Serialize());
  }
  auto copy = MakeKind<Kind>(Copy(save.GetStorageDict(key)), record);
  copy->InitializeState();
  if (copy->State() != buildings::BuildingState::Normal) (void)copy->OnPressed();
  (void)copy->CanMoveToWarehouse();
  (void)copy->Serialize();
  copy->Release();
}

class FuzzTile final : public island::GridTile {
 public:
  using GridTile::GridTile;
};

// A 2 × 2 tile that may move.
const app::GridTileProperties& TileRecord() {
  static const auto balance = app::PropertiesFileParser::ParsePropertyFileFormat(
      "hut.blocksX = 2\nhut.blocksY = 2\nhut.surface = Grass\nhut.movable = true\n");
  static const app::SceneryProperties record = [] {
    const app::IPropertyDictionary* node = nullptr;
    balance->TryGetNestedPropertyDictionary("hut", node);
    return app::SceneryProperties(*node);
  }();
  return record;
}

void PlayWithTile(const StorageDictionary& written) {
  static const island::IslandSetup setup = island::testing::PlainSetup(8, 8);
  LoungeFuzzIsland ground(setup);
  FuzzTile tile(StorageDictionary(SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(*written.InternalDictionary()))),
                TileRecord(), {3, 3});
  if (!tile.AddToIsland(ground)) return;
  (void)tile.OnPressed();
  (void)tile.CanMove();
  try {
    tile.MoveTo({7, 7});
    tile.MoveTo({9, 9});
  } catch (const std::invalid_argument&) {
    // The grid refused the move: the tile stays where it was.
  }
  tile.Flip(!tile.IsFlipped());
  (void)tile.Serialize();
  tile.Destroy();
}

// What the profit, trash and deterioration modules stand on besides the park ground; made once.
struct ModuleFuzzGround {
  fernwake::testing::HandClock clock;
  app::TutorialIntermediary tutorials{StorageDictionary{}};
  buildings::ActionBasedEventRewardBuildingModule eventReward{StorageDictionary{}, nullptr, nullptr};
};

const app::TrashCanBuildingProperties& ShippedTrashCan(const ParkGround& park) {
  return dynamic_cast<const app::TrashCanBuildingProperties&>(
      *park.properties.BuildingPropertiesList().GetBuildingProperties("trashBin"));
}
const app::SpecialDecorationBuildingProperties& ShippedSpecialDecoration(const ParkGround& park) {
  return dynamic_cast<const app::SpecialDecorationBuildingProperties&>(
      *park.properties.BuildingPropertiesList().GetBuildingProperties("heroStatue"));
}

void WriteProfitTrashAndDeteriorationModules(StorageDictionary& save) {
  ParkGround& park = Park();
  static ModuleFuzzGround ground;
  ground.clock.now = 1000;
  auto entrance = [&](StorageDictionary node) {
    return std::make_unique<buildings::ZooEntranceProfitBuildingModule>(std::move(node), park.runner, park.gameState,
                                                                        park.stats, ground.clock, ground.tutorials);
  };
  auto road = [&](StorageDictionary node) {
    return std::make_unique<buildings::TrashSpawnerBuildingModule>(
        std::move(node), park.gameState, park.properties.TrashManagerProperties(), foundation::GridArea{7, 5, 1, 1});
  };
  auto can = [&](StorageDictionary node) {
    return std::make_unique<buildings::TrashCollectorBuildingModule>(
        std::move(node), ShippedTrashCan(park).LevelPropertiesList(), park.gameState, park.stats);
  };
  auto decoration = [&](StorageDictionary node) {
    return std::make_unique<buildings::DeteriorationBuildingModule>(
        std::move(node), ShippedSpecialDecoration(park), ground.clock, park.runner, park.gameState, park.stats,
        park.popups, ground.eventReward);
  };
  save.Set("ProfitModule", entrance(Child(save, "ProfitModule"))->Serialize());
  save.Set("TrashSpawnerModule", road(Child(save, "TrashSpawnerModule"))->Serialize());
  save.Set("TrashCollectorModule", can(Child(save, "TrashCollectorModule"))->Serialize());
  save.Set("DeteriorationModule", decoration(Child(save, "DeteriorationModule"))->Serialize());

  // The arithmetic on copies. The entrance's presses never collect; its stacks are left alone, as
  // collecting stored stacks beyond any maximum would only saturate the wallet.
  auto profit = entrance(Copy(save.GetStorageDict("ProfitModule")));
  profit->SetBuildingLevel(park.gameState.ZooLevel());
  (void)profit->OnPressDown({0, 0});
  (void)profit->OnDrag({30, 0});
  (void)profit->OnPressUp();
  (void)profit->CurrentProfitPercentFraction();
  (void)profit->TimeLeftUntilFull();
  (void)profit->CurrentCapacity();
  (void)profit->ExtraCapacityNextLevel();
  (void)profit->IsSuspended();
  profit->SetBuildingLevel(park.gameState.ZooLevel() + 1);
  profit->Release();

  auto spawner = road(Copy(save.GetStorageDict("TrashSpawnerModule")));
  spawner->RequestSpawnTrash();
  spawner->SpawnTrash();
  (void)spawner->OnPressed();
  (void)spawner->Serialize();

  auto collector = can(Copy(save.GetStorageDict("TrashCollectorModule")));
  collector->UpdateBuildingArea({5, 5, 1, 1});
  collector->SetBuildingLevel(0);
  for (int i = 0; i < 20 && collector->CanCollectTrash({6, 5, 1, 1}); ++i) collector->CollectTrash();
  (void)collector->OnPressed();
  collector->SetSuspensionStatus(true);
  (void)collector->CanCollectTrash({6, 5, 1, 1});
  collector->SetBuildingLevel(2);
  (void)collector->Serialize();

  auto wilting = decoration(Copy(save.GetStorageDict("DeteriorationModule")));
  (void)wilting->TimeUntilDeterioration();
  (void)wilting->TryRestore();
  wilting->Deteriorate();
  (void)wilting->TryRestore();
  (void)wilting->OnPressed();
  wilting->Release();
  (void)wilting->Serialize();
}

std::vector<uint8_t> BuildAndWrite(const SaveValue::MapPtr& root) {
  static foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  static fernwake::testing::HandClock clock;
  clock.now = 1000;
  // No engine side: the profit wait is never run, only started and stopped.
  foundation::RoutineRunner runner{std::shared_ptr<foundation::IRoutineRunner>{}};
  StorageDictionary save(root);

  buildings::HelicopterManager helicopters(Child(save, "HelicopterManager"), timing);
  (void)helicopters.AvailableWorkerCount();
  save.Set("HelicopterManager", helicopters.Serialize());

  StorageDictionary profitNode = Child(save, "StackingProfitProcess");
  buildings::StackingProfitProcess profit(profitNode, runner, clock, nullptr, nullptr);
  const StorageDictionary written = profit.Serialize();
  save.Set("StackingProfitProcess", written);

  // The arithmetic on a copy: what it writes is not part of the round trip.
  buildings::StackingProfitProcess played(
      StorageDictionary(SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(*written.InternalDictionary()))),
      runner, clock, nullptr, nullptr);
  played.UpdateStats(played.MaxStacks(), played.SecondsPerInterval());
  (void)played.TimeLeftUntilFull();
  (void)played.CompletionPercentage();
  int64_t collected = 0;
  played.TryCollectStacks(collected);
  played.ForceAddStack();
  played.UpdateStats(played.MaxStacks() / 2 + 1, played.SecondsPerInterval() * 0.5);
  played.Release();

  FuzzTile tile(Child(save, "GridTile"), TileRecord(), {3, 3});
  const StorageDictionary tileNode = tile.Serialize();
  save.Set("GridTile", tileNode);
  PlayWithTile(tileNode);

  ParkGround& park = Park();
  StorageDictionary buildingNode = Child(save, "TARNBuilding");
  {
    FuzzBuilding building(buildingNode, park.record, park.dependencies);
    building.InitializeState();
    save.Set("TARNBuilding", building.Serialize());
  }
  {
    FuzzBuilding copy(
        StorageDictionary(SaveGameSerialization::FromBytes(
            SaveGameSerialization::ToBytes(*save.GetStorageDict("TARNBuilding").InternalDictionary()))),
        park.record, park.dependencies);
    copy.InitializeState();
    // Off any island a working building's tap would ask for the island's road builder (logged).
    if (copy.State() != buildings::BuildingState::Normal) (void)copy.OnPressed();
    (void)copy.OnLongPressed();
    NoWarehouse warehouse;
    (void)copy.TryMoveToWarehouse(warehouse);
    if (park.record.Destructible()) copy.StartDemolishing();
    copy.CancelDemolish();
    (void)copy.ClampedBoostPercentage();
    (void)copy.Serialize();
  }
  WriteLevelledModules(save);
  WriteProfitTrashAndDeteriorationModules(save);
  WriteKind<buildings::EmployeeLoungeBuilding, app::EmployeeLoungeBuildingProperties>(save, "EmployeeLoungeBuilding",
                                                                                     "staffLounge");
  WriteKind<buildings::BreedingCenterBuilding, app::BreedingCenterBuildingProperties>(save, "BreedingCenterBuilding",
                                                                                     "breedingCenter");
  WriteKind<buildings::MovieTheaterBuilding, app::MovieTheaterBuildingProperties>(save, "MovieTheaterBuilding",
                                                                                 "cinema");
  WriteKind<fernwake::habitats::HabitatBuilding, app::HabitatBuildingProperties>(save, "HabitatBuilding",
                                                                                "triceratopsHabitat");
  WriteKind<buildings::FacilityBuilding, app::FacilityBuildingProperties>(save, "FacilityBuilding", "burgerStand");
  WriteKind<buildings::TrashCanBuilding, app::TrashCanBuildingProperties>(save, "TrashCanBuilding", "trashBin");
  WriteKind<buildings::DecorationBuilding, app::DecorationBuildingProperties>(save, "DecorationBuilding", "oakTree");
  WriteKind<buildings::SpecialDecorationBuilding, app::SpecialDecorationBuildingProperties>(
      save, "SpecialDecorationBuilding", "heroStatue");
  park.popups.ClearAllPopups();

  return SaveGameSerialization::ToBytes(*root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  // A level beyond the records is kept as saved, and logged again on every read.
  return fernwake::fuzzing::CheckSaveRoundTrip(data, size, BuildAndWrite, [](std::string_view error) {
    return error.find("] ") != std::string_view::npos && error.find(" level records; it counts as ") != std::string_view::npos;
  });
}
