// Reads arbitrary bytes through the save reader as a root of habitat nodes and builds, for every
// habitat of the shipped balance, its animal family (the upgrade module on the habitat's
// "HabitatUpgradeBuildingModule" node), its objects module ("HabitatObjectsModule") and its food
// needs at the family's level ("HabitatNeedsModule"), then writes them back. Whatever the bytes hold, building never fails, and
// a second build on the bytes written reads without an error and writes the same bytes again; only
// a slot node without a level record is kept as saved and logged again on every read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/device/record_reads.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/modules/helicopter_manager.h"
#include "device_environment.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "habitats/habitat_base_object.h"
#include "habitats/habitat_food_needs_building_module.h"
#include "habitats/habitat_objects_building_module.h"
#include "habitats/habitat_upgrade_building_module.h"
#include "host/storage/resources.h"
#include "persistence/savegame/save_game_serialization.h"
#include "save_round_trip.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
namespace habitats = fernwake::habitats;

namespace {

struct Services {
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::Properties properties{
      app::PropertiesFileParser::ParsePropertyFileFormat(*host::Resources::LoadText("fern.objects.properties")),
      "Resources"};
  app::GameEventSequenceManager steps{StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3}, runner,
                                      "FUZZ"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  app::TutorialIntermediary tutorials{StorageDictionary{}};
  fernwake::economy::GameStats stats{StorageDictionary{}, fernwake::economy::CurrencyAnalyticsSettings{},
                                     fernwake::economy::CardRecords::From(properties)};
  fernwake::economy::GameState gameState{StorageDictionary{}, properties.MultiplierProperties(), popups, runner,
                                         properties.GameStateProperties(), steps, stats,
                                         properties.BalanceCurrencies()};
};

template <class Record>
const Record* OfAnimal(const std::vector<Record>& records, foundation::AnimalType type) {
  for (const Record& record : records)
    if (record.AnimalType() == type) return &record;
  return nullptr;
}

std::vector<uint8_t> BuildAndWrite(const SaveValue::MapPtr& root) {
  static Services services;
  StorageDictionary game(root);
  // The pool of the round: jobs the slots and objects book stay within it.
  fernwake::buildings::HelicopterManager helicopters(StorageDictionary{}, services.timing);
  const auto& buildings = services.properties.BuildingPropertiesList();
  for (const auto* building : buildings.AllBuildings()) {
    const auto* habitat = dynamic_cast<const app::HabitatBuildingProperties*>(building);
    if (!habitat) continue;
    const auto* species = OfAnimal(services.properties.AllAnimalProperties(), habitat->AnimalType());
    const auto* card = OfAnimal(services.properties.AllCardProperties(), habitat->AnimalType());
    if (!species || !card) continue;
    StorageDictionary node = app::records::Child(game, habitat->BaseKey(), "Fuzz");
    int32_t level = 0;
    {
      habitats::HabitatUpgradeBuildingModule family(
          app::records::Child(node, habitats::HabitatUpgradeBuildingModule::StorageKey, "Fuzz"), *habitat,
          services.timing, services.gameState, services.stats, services.runner, helicopters,
          services.properties.GoldCostBucketsProperties(), *species, *card, services.popups);
      family.HasBabyAnimalInBreedingCenter();
      family.CanUnlockAnimal(foundation::AnimalAge::Baby, foundation::AnimalGender::Female);
      family.IsMaxLevel();
      for (const auto& slot : family.HabitatAnimalSlots()) slot->BaseBreedingChance();
      level = family.Level();
      family.Serialize();
    }
    const habitats::HabitatObjectServices objectServices{services.gameState,
                                                         helicopters,
                                                         services.runner,
                                                         services.timing,
                                                         services.properties.GoldCostBucketsProperties(),
                                                         services.popups,
                                                         services.tutorials};
    habitats::HabitatObjectsBuildingModule objects(
        app::records::Child(node, habitats::HabitatObjectsBuildingModule::StorageKey, "Fuzz"),
        habitat->ObjectPropertiesList(), services.properties.AllHabitatObjectProperties(), objectServices);
    objects.CalculateBonusAppeal();
    objects.HasPurchasableObject();
    habitats::HabitatFoodNeedsBuildingModule needs(
        services.stats, app::records::Child(node, habitats::HabitatFoodNeedsBuildingModule::StorageKey, "Fuzz"),
        habitat->LevelPropertiesList(), habitat->NeedsType(), objects, level);
    needs.RequiredNeeds();
    needs.WouldAcceptFeeding(habitat->NeedsType(), 1);
    node.Set(habitats::HabitatObjectsBuildingModule::StorageKey, objects.Serialize());
    node.Set(habitats::HabitatFoodNeedsBuildingModule::StorageKey, needs.Serialize());
  }
  return SaveGameSerialization::ToBytes(*root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  return fernwake::fuzzing::CheckSaveRoundTrip(data, size, BuildAndWrite, [](std::string_view error) {
    return error.find("for its saved animal slot; the slot is kept as saved.") != std::string_view::npos;
  });
}
