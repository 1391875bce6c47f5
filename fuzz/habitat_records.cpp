// Reads arbitrary bytes through the save reader as a root of habitat nodes and builds, for every
// habitat of the shipped balance, its animal family (the upgrade module on the habitat's
// "HabitatUpgradeBuildingModule" node), its objects module ("HabitatObjectsModule") and its food
// needs at the family's level ("HabitatNeedsModule"), then writes them back. Whatever the bytes hold, building never fails, and
// a second build on the bytes written reads without an error and writes the same bytes again; only
// a slot node without a level record is kept as saved and logged again on every read.
//
// The breeding manager then reads "UnlockedBreedingSlots" of its "BreedingManager" node over a small
// park: the first two habitats on the island beside a breeding center, the next one in the
// warehouse; a slot whose habitat is found nowhere is kept as saved for a later link.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
#include "habitats/breeding/breeding_manager.h"
#include "habitats/habitat_base_object.h"
#include "habitats/habitat_food_needs_building_module.h"
#include "habitats/habitat_objects_building_module.h"
#include "habitats/habitat_upgrade_building_module.h"
#include "host/storage/resources.h"
#include "persistence/savegame/save_game_serialization.h"
#include "save_round_trip.h"
#include "../tests/support/shipped_services.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
namespace habitats = fernwake::habitats;

namespace {

// The game state starts from the shipped currencies here.
struct Services : fernwake::testing::ShippedBalanceServices {
  Services() : ShippedBalanceServices(fernwake::testing::ShippedRoutines::OnEngine, "FUZZ") {}
  app::TutorialIntermediary tutorials{StorageDictionary{}};
  // Must stay above gameState: members are built in declaration order, and gameState's initialiser
  // is handed stats. The properties, popups, runner and steps it also takes come from the base,
  // which is complete before either member.
  fernwake::economy::GameStats stats{StorageDictionary{}, fernwake::economy::CurrencyAnalyticsSettings{},
                                     fernwake::economy::CardRecords::From(properties)};
  fernwake::economy::GameState gameState{StorageDictionary{}, properties.MultiplierProperties(), popups, runner,
                                         properties.GameStateProperties(), steps, stats,
                                         properties.BalanceCurrencies()};
};

// A habitat of the fuzzed park: its family is the one built from the bytes.
class FuzzHabitat final : public habitats::IBreedingHabitat {
 public:
  // The family is borrowed, not owned, so it has to outlive this habitat. BreedPark ensures that
  // by keeping its habitats local while the caller holds the families.
  FuzzHabitat(std::string uid, habitats::HabitatUpgradeBuildingModule& family)
      : _uid(std::move(uid)), _family(family) {}
  // Fixed at Normal, matching the null construction process below: no fuzzed habitat is ever under
  // construction.
  fernwake::island::BuildingState State() const override { return fernwake::island::BuildingState::Normal; }
  const app::UpspeedableProcessBase* ConstructionUpspeedableProcess() const override { return nullptr; }
  // Builds a new list on each call, but the pointers in it lead into the family's own slots, so
  // changes made through them reach the family that is written at the end of BreedPark.
  std::vector<fernwake::island::IHabitatAnimalSlot*> AnimalSlots() const override {
    std::vector<fernwake::island::IHabitatAnimalSlot*> out;
    for (const auto& slot : _family.HabitatAnimalSlots()) out.push_back(slot.get());
    return out;
  }
  const std::string& UniqueIdentifier() const override { return _uid; }
  foundation::AnimalType AnimalType() const override { return _family.AnimalProperties().AnimalType(); }
  // The first slot matching both age and gender wins. Null means the family has no such slot,
  // which callers have to test for.
  habitats::HabitatAnimalSlot* TryGetHabitatAnimal(foundation::AnimalAge age,
                                                   foundation::AnimalGender gender) const override {
    for (const auto& slot : _family.HabitatAnimalSlots())
      if (slot->Age() == age && slot->Gender() == gender) return slot.get();
    return nullptr;
  }
  // Looks only at the baby slot of that gender. A missing slot answers false, because the null
  // test comes before the state is read.
  bool CanBreedAnimal(foundation::AnimalGender gender) const override {
    const auto* slot = TryGetHabitatAnimal(foundation::AnimalAge::Baby, gender);
    return slot && slot->CurrentState() == fernwake::island::IHabitatAnimalSlot::State::RequiresBreeding;
  }
  std::weak_ptr<const void> Lifetime() const override { return _lifetime.Get(); }
  habitats::HabitatBuilding* Building() const override { return nullptr; }

 private:
  std::string _uid;
  habitats::HabitatUpgradeBuildingModule& _family;
  host::LifetimeToken _lifetime;
};

// A center that is never suspended and always has a view, so breeding is not held back on its
// account. The class itself never raises its suspension event; it exists because the interface has
// to return one.
class FuzzCenter final : public habitats::IBreedingCenter {
 public:
  bool IsSuspended() const override { return false; }
  bool HasBuildingView() const override { return true; }
  host::Event<>& SuspensionChangedEvent() override { return _changed; }
  std::weak_ptr<const void> Lifetime() const override { return _lifetime.Get(); }

 private:
  host::Event<> _changed;
  host::LifetimeToken _lifetime;
};

// Holds plain pointers to habitats owned by BreedPark, which fills both lists before the manager
// is created.
class FuzzPark final : public habitats::IBreedingPark {
 public:
  habitats::IBreedingCenter* FindBreedingCenter() override { return &center; }
  std::vector<habitats::IBreedingHabitat*> CurrentIslandHabitats() override { return island; }
  // Searches the island first, then the warehouse. With three families "habitat-2" is found in the
  // warehouse, while "habitat-3" or any other text from the save gives null, the case of a slot
  // whose habitat is found nowhere.
  habitats::IBreedingHabitat* FindHabitat(std::string_view uid) override {
    for (auto* list : {&island, &warehouse})
      for (habitats::IBreedingHabitat* habitat : *list)
        if (habitat->UniqueIdentifier() == uid) return habitat;
    return nullptr;
  }
  host::Event<>& BuildingsChangedEvent() override { return changed; }

  FuzzCenter center;
  std::vector<habitats::IBreedingHabitat*> island, warehouse;
  host::Event<> changed;
};

// Linear search returning a pointer into the given vector, so the result is valid only as long as
// that vector is. Null tells BuildAndWrite to skip the habitat.
template <class Record>
const Record* OfAnimal(const std::vector<Record>& records, foundation::AnimalType type) {
  for (const Record& record : records)
    if (record.AnimalType() == type) return &record;
  return nullptr;
}

// Runs the breeding manager over the families already built from the same save, then writes those
// families again, since breeding works on their slots.
void BreedPark(Services& services, StorageDictionary& game,
               const std::vector<std::unique_ptr<habitats::HabitatUpgradeBuildingModule>>& families) {
  std::vector<std::unique_ptr<FuzzHabitat>> habitatsOfPark;
  FuzzPark park;
  for (size_t i = 0; i < families.size(); ++i) {
    // The identifier comes from the position in families, so a saved breeding slot links only if
    // it names "habitat-0", "habitat-1" or "habitat-2". Each habitat is allocated separately
    // because the park keeps raw pointers, which must survive the vector growing.
    habitatsOfPark.push_back(std::make_unique<FuzzHabitat>("habitat-" + std::to_string(i), *families[i]));
    (i < 2 ? park.island : park.warehouse).push_back(habitatsOfPark.back().get());
  }
  {
    // The inner scope ends the manager before the families are written and before the park and
    // habitats it works with are destroyed.
    habitats::BreedingManager manager(app::records::Child(game, "BreedingManager", "Fuzz"),
                                      services.properties.BreedingManagerProperties(), services.gameState,
                                      services.stats, &park, services.timing,
                                      services.properties.GoldCostBucketsProperties(),
                                      services.properties.AllAnimalProperties(), services.runner, nullptr);
    // The results of these queries are dropped: they are called to run over whatever state the
    // bytes produced, where an escaping exception would be the finding.
    manager.HasBreedingOptions();
    manager.GetAvailableHabitatForBreeding(std::nullopt, std::nullopt, false);
    manager.GetNextSlotCashCost();
    manager.GetNextSlotGoldCost();
    manager.GetNotifications();
    for (habitats::BreedingSlot* slot : manager.BreedingSlots()) {
      slot->GetBaseBreedingChance();
      slot->Hash();
    }
    // The returned value is not stored, so the manager's state can reach the written bytes only
    // through the "BreedingManager" node it was given.
    manager.Serialize();
  }
  for (const auto& family : families) family->Serialize();
}

// Builds everything from root and returns the bytes of the same root afterwards. The services are
// static, made on the first call and shared by all later ones, so what is written must not depend
// on what an earlier round left in them. Anything tied to one input belongs in a local.
std::vector<uint8_t> BuildAndWrite(const SaveValue::MapPtr& root) {
  static Services services;
  StorageDictionary game(root);
  // The pool of the round: jobs the slots and objects book stay within it.
  fernwake::buildings::HelicopterManager helicopters(StorageDictionary{}, services.timing);
  const auto& buildings = services.properties.BuildingPropertiesList();
  // Declared after the helicopter pool so that the families, which were given that pool, are
  // destroyed before it.
  std::vector<std::unique_ptr<habitats::HabitatUpgradeBuildingModule>> families;
  for (const auto* building : buildings.AllBuildings()) {
    const auto* habitat = dynamic_cast<const app::HabitatBuildingProperties*>(building);
    if (!habitat) continue;
    const auto* species = OfAnimal(services.properties.AllAnimalProperties(), habitat->AnimalType());
    const auto* card = OfAnimal(services.properties.AllCardProperties(), habitat->AnimalType());
    // Both records are dereferenced below. A habitat lacking either is passed over before its node
    // is touched.
    if (!species || !card) continue;
    StorageDictionary node = app::records::Child(game, habitat->BaseKey(), "Fuzz");
    // Kept outside the block because the food needs below use it after the family has been moved
    // away or destroyed.
    int32_t level = 0;
    {
      auto family = std::make_unique<habitats::HabitatUpgradeBuildingModule>(
          app::records::Child(node, habitats::HabitatUpgradeBuildingModule::StorageKey, "Fuzz"), *habitat,
          services.timing, services.gameState, services.stats, services.runner, helicopters,
          services.properties.GoldCostBucketsProperties(), *species, *card, services.popups);
      family->HasBabyAnimalInBreedingCenter();
      family->CanUnlockAnimal(foundation::AnimalAge::Baby, foundation::AnimalGender::Female);
      family->IsMaxLevel();
      for (const auto& slot : family->HabitatAnimalSlots()) slot->BaseBreedingChance();
      // Has to be read before the move below, which leaves family null for the first three
      // habitats. From the fourth on, the family is destroyed at the end of this block.
      level = family->Level();
      family->Serialize();
      // The breeding below reads the first three families.
      if (families.size() < 3) families.push_back(std::move(family));
    }
    // Filled by position, so the order here has to follow the order in which HabitatObjectServices
    // takes its values.
    const habitats::HabitatObjectServices objectServices{services.gameState,
                                                         helicopters,
                                                         services.runner,
                                                         services.timing,
                                                         services.properties.GoldCostBucketsProperties(),
                                                         services.popups,
                                                         services.tutorials};
    // Built before the food needs, which take this module as an argument, and therefore also
    // destroyed after them.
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
    // Both results go back under the keys they were read from, so the next build finds them in the
    // same place.
    node.Set(habitats::HabitatObjectsBuildingModule::StorageKey, objects.Serialize());
    node.Set(habitats::HabitatFoodNeedsBuildingModule::StorageKey, needs.Serialize());
  }
  // Runs after the loop because it needs the collected families together, and before the bytes are
  // taken so that its changes are included.
  BreedPark(services, game, families);
  return SaveGameSerialization::ToBytes(*root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Comes first because the shipped services are created inside the first BuildAndWrite call and
  // should find the environment already in place.
  fernwake::fuzzing::SetUpDeviceEnvironment();
  return fernwake::fuzzing::CheckSaveRoundTrip(data, size, BuildAndWrite, [](std::string_view error) {
    // Picks out the one error that may recur on the second read, a slot node without a level
    // record. It matches by the message's wording, so rewording that log line means changing this
    // text too.
    return error.find("for its saved animal slot; the slot is kept as saved.") != std::string_view::npos;
  });
}
