/*
 * Builds a habitat tile from its records, wires its modules together and turns their events into
 * statistics, rewards and events of its own. Create checks the records and hands over to the
 * constructor, which makes the modules in dependency order, because the later ones take references
 * to earlier ones. After that, control arrives through four subscriptions: a profit, a slot
 * change, an object change or a feeding attempt each reaches one private handler. The queries hold
 * no state here and read the modules at each call. Serialize writes under the keys the constructor
 * read from.
 */
#include "habitats/habitat_building.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/device/record_reads.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::habitats {

using foundation::AnimalAge;
using foundation::AnimalGender;
using persistence::StorageDictionary;
using SlotState = HabitatAnimalSlot::State;

namespace {

constexpr std::string_view Owner = "HabitatBuilding";

// Linear search in which the first record of the type wins. The result points into the caller's
// vector, so it stays valid only as long as that vector is alive and unchanged. A null list and a
// list without a match both give null.
template <class Record>
const Record* OfAnimal(const std::vector<Record>* records, foundation::AnimalType type) {
  if (!records) return nullptr;
  for (const Record& record : *records)
    if (record.AnimalType() == type) return &record;
  return nullptr;
}

// Covers the pointers that Create searches and the constructor dereferences. Both call it, since
// the constructor is public and can be reached without Create.
bool HasHabitatRecords(const buildings::GridTileDependencies& dependencies) {
  return dependencies.AllAnimalProperties && dependencies.AllCardProperties &&
         dependencies.AllHabitatObjectProperties && dependencies.TutorialIntermediary;
}

}  // namespace

std::unique_ptr<HabitatBuilding> HabitatBuilding::Create(StorageDictionary storage,
                                                         const app::HabitatBuildingProperties& properties,
                                                         const buildings::GridTileDependencies& dependencies,
                                                         foundation::GridIndex index,
                                                         foundation::BuildingObtainSource obtainSource) {
  // Tested before the searches, so that a null from OfAnimal below can only mean that the species
  // has no record, not that the whole list is absent.
  if (!HasHabitatRecords(dependencies)) {
    host::EngineLog::Error("[" + std::string(Owner) + "]: " + properties.BaseKey() +
                           " cannot be built without the animal, card and habitat object records.");
    return nullptr;
  }
  const auto* species = OfAnimal(dependencies.AllAnimalProperties, properties.AnimalType());
  const auto* card = OfAnimal(dependencies.AllCardProperties, properties.AnimalType());
  if (!species || !card) {
    // The animal record is judged first: when both records are missing, the message names only the
    // animal one.
    host::EngineLog::Error("[" + std::string(Owner) + "]: " + properties.BaseKey() + " has no " +
                           (species ? "card" : "animal") + " record for " +
                           foundation::EnumExtensions::EnumName(properties.AnimalType()) + ".");
    return nullptr;
  }
  return std::make_unique<HabitatBuilding>(std::move(storage), properties, dependencies, index, obtainSource, *species,
                                           *card);
}

// Throws std::invalid_argument where Create would log and return null. The storage is moved into
// the base before the body runs, so the body must read it through Storage() and not through the
// parameter.
HabitatBuilding::HabitatBuilding(StorageDictionary storage, const app::HabitatBuildingProperties& properties,
                                 const buildings::GridTileDependencies& dependencies, foundation::GridIndex index,
                                 foundation::BuildingObtainSource obtainSource,
                                 const app::AnimalProperties& animalProperties,
                                 const app::CardProperties& cardProperties)
    : DescribedHabitat(std::move(storage), properties, dependencies, index, obtainSource),
      _habitatProperties(properties) {
  if (!HasHabitatRecords(dependencies))
    throw std::invalid_argument("[HabitatBuilding]: the dependencies lack the habitats' records");
  const auto child = [this](std::string_view key) { return app::records::Child(Storage(), key, Owner); };
  // Each module is filed as soon as it exists: the tile must follow the family's level before the
  // profit module hears of a new animal.
  _eventRewardModule = std::make_unique<buildings::ActionBasedEventRewardBuildingModule>(
      child(ActionBasedEventRewardModuleKey), dependencies.ActionBasedEventRewardSpawner, dependencies.EventRoster);
  AddModule(*_eventRewardModule);
  _upgradeModule = std::make_unique<HabitatUpgradeBuildingModule>(
      child(HabitatUpgradeBuildingModule::StorageKey), properties, dependencies.Timing, dependencies.GameState,
      dependencies.GameStats, dependencies.RoutineRunner, dependencies.HelicopterManager,
      dependencies.GoldCostBucketsProperties, animalProperties, cardProperties, dependencies.PopupManager);
  AddModule(*_upgradeModule);
  // Dereferences TutorialIntermediary, which is why the check at the top of the constructor has to
  // come first.
  const HabitatObjectServices services{dependencies.GameState,    dependencies.HelicopterManager,
                                       dependencies.RoutineRunner, dependencies.Timing,
                                       dependencies.GoldCostBucketsProperties, dependencies.PopupManager,
                                       *dependencies.TutorialIntermediary};
  _objectsModule = std::make_unique<HabitatObjectsBuildingModule>(child(HabitatObjectsBuildingModule::StorageKey),
                                                                  properties.ObjectPropertiesList(),
                                                                  *dependencies.AllHabitatObjectProperties, services);
  AddModule(*_objectsModule);
  // Needs two finished modules: the objects module supplies the food trays, and the family's
  // current level selects the starting food need.
  _needsModule = std::make_unique<HabitatFoodNeedsBuildingModule>(
      dependencies.GameStats, child(HabitatFoodNeedsBuildingModule::StorageKey), properties.LevelPropertiesList(),
      properties.NeedsType(), *_objectsModule, _upgradeModule->Level());
  AddModule(*_needsModule);
  // Built last because it takes the needs, objects and upgrade modules by reference.
  _profitModule = std::make_unique<HabitatProfitBuildingModule>(
      child(buildings::ProfitBuildingModule::StorageKey), *_needsModule, dependencies.RoutineRunner,
      dependencies.GameState, dependencies.GameStats, properties.LevelPropertiesList(), *_objectsModule,
      *_upgradeModule);
  AddModule(*_profitModule);

  // Subscribing waits until the modules exist, because the handlers use them, so an event raised
  // during their construction does not reach this building. The callbacks capture this, which ties
  // them to the building's address and makes the resets in Release necessary.
  _profitSubscription = host::EventSubscription<const app::Currencies&, bool>(
      _profitModule->ProfitCollectedEvent,
      [this](const app::Currencies& currencies, bool stackable) { OnProfitCollected(currencies, stackable); });
  _slotSubscription =
      host::EventSubscription<>(_upgradeModule->AnimalSlotStateChangedEvent, [this] { OnAnimalSlotStateChanged(); });
  _objectSubscription = host::EventSubscription<HabitatBaseObject&>(
      _objectsModule->ObjectStateChangeEvent, [this](HabitatBaseObject& object) { OnObjectStateChanged(object); });
  _feedingSubscription = host::EventSubscription<FeedingResult, foundation::CurrencyType>(
      _needsModule->FeedingAttemptEvent,
      [this](FeedingResult result, foundation::CurrencyType type) { OnFeedingAttempted(result, type); });
}

// The qualified call fixes which Release runs during destruction. If an owner has already called
// Release, its steps run again here, so whatever is added to it must bear a second run.
HabitatBuilding::~HabitatBuilding() { HabitatBuilding::Release(); }

void HabitatBuilding::Release() {
  // The subscriptions go first, so that nothing raised while the base and the modules are being
  // released can reach a handler of a half-released building.
  _profitSubscription.Reset();
  _slotSubscription.Reset();
  _objectSubscription.Reset();
  _feedingSubscription.Reset();
  TARNBuilding::Release();
  _eventRewardModule->Release();
  _upgradeModule->Release();
  _profitModule->Release();
  _objectsModule->Release();
}

StorageDictionary HabitatBuilding::Serialize() const {
  // Starts from the base's node and sets one child per module on top. Each key must match the one
  // the constructor passes to child, or the module would not find its state at the next load.
  StorageDictionary node = TARNBuilding::Serialize();
  node.Set(ActionBasedEventRewardModuleKey, _eventRewardModule->Serialize());
  node.Set(HabitatUpgradeBuildingModule::StorageKey, _upgradeModule->Serialize());
  node.Set(HabitatObjectsBuildingModule::StorageKey, _objectsModule->Serialize());
  node.Set(HabitatFoodNeedsBuildingModule::StorageKey, _needsModule->Serialize());
  node.Set(buildings::ProfitBuildingModule::StorageKey, _profitModule->Serialize());
  return node;
}

// ---- the family and the objects

int32_t HabitatBuilding::AnimalCount() const { return _upgradeModule->AnimalCount(); }

bool HabitatBuilding::IsUnlockingAnything() const {
  return _upgradeModule->IsUnlockingAnimal() || _objectsModule->IsUnlockingObject();
}

// An unknown key answers false, just like a locked object. Any state other than Locked counts,
// whereas CanBreedAnimal asks the object's Unlocked().
bool HabitatBuilding::IsHabitatObjectUnlocked(std::string_view baseKey) const {
  const HabitatBaseObject* object = _objectsModule->TryGetHabitatObject(baseKey);
  return object && object->CurrentState() != HabitatBaseObject::State::Locked;
}

// Returns the first slot that matches both values. The pointer is borrowed from the upgrade
// module, which owns the slots.
HabitatAnimalSlot* HabitatBuilding::TryGetHabitatAnimal(AnimalAge age, AnimalGender gender) const {
  for (const auto& slot : _upgradeModule->HabitatAnimalSlots())
    if (slot->Age() == age && slot->Gender() == gender) return slot.get();
  return nullptr;
}

// Splits the key at each separator and reads only the second and third parts. With "X_Baby_Male_2"
// the parts are X, Baby, Male and 2, so the slot of the male baby is looked up and X and 2 are
// ignored. A first part that itself holds a separator would shift the age and gender out of place.
HabitatAnimalSlot* HabitatBuilding::TryGetHabitatAnimal(std::string_view linkedModelKey) const {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = linkedModelKey.find(LinkedKeySeparator, start);
    parts.push_back(linkedModelKey.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    // The rest after the last separator has been stored by now, so a key without a separator gives
    // one part, and so does an empty key.
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Guards the reads of parts[1] and parts[2] below.
  if (parts.size() < 3) return nullptr;
  AnimalAge age{};
  AnimalGender gender{};
  if (!foundation::EnumExtensions::TryParseEnum(parts[1], age) || !foundation::EnumExtensions::TryParseEnum(parts[2], gender)) return nullptr;
  return TryGetHabitatAnimal(age, gender);
}

// Babies are bred in a fixed order, the male before the female. The helpers treat a missing slot
// or object as a condition not met, so an incomplete habitat answers false instead of failing.
bool HabitatBuilding::CanBreedAnimal(AnimalGender gender) const {
  const auto unlocked = [](const HabitatAnimalSlot* slot) { return slot && slot->CurrentState() == SlotState::Unlocked; };
  const auto awaitsBreeding = [](const HabitatAnimalSlot* slot) {
    return slot && slot->CurrentState() == SlotState::RequiresBreeding;
  };
  const auto objectUnlocked = [this](HabitatObjectType type) {
    const HabitatBaseObject* object = _objectsModule->TryGetHabitatObject(std::optional<HabitatObjectType>(type));
    return object && object->Unlocked();
  };
  switch (gender) {
    case AnimalGender::Male:
      // The male baby needs both adults, the decoration, and a slot that is waiting for breeding;
      // a slot already in Breeding or Unlocked answers false.
      return unlocked(TryGetHabitatAnimal(AnimalAge::Adult, AnimalGender::Male)) &&
             unlocked(TryGetHabitatAnimal(AnimalAge::Adult, AnimalGender::Female)) &&
             objectUnlocked(HabitatObjectType::Decoration) &&
             awaitsBreeding(TryGetHabitatAnimal(AnimalAge::Baby, AnimalGender::Male));
    case AnimalGender::Female:
      // The female baby builds on the male one and needs the toy instead of the decoration. The
      // adults are not tested again here.
      return unlocked(TryGetHabitatAnimal(AnimalAge::Baby, AnimalGender::Male)) &&
             objectUnlocked(HabitatObjectType::Toy) &&
             awaitsBreeding(TryGetHabitatAnimal(AnimalAge::Baby, AnimalGender::Female));
  }
  throw std::out_of_range("gender");
}

bool HabitatBuilding::CanMoveToWarehouse() const {
  // Cheap refusals come first: the base's own rule, then any animal or object still on its way.
  // Only then are the slots searched for a running breeding.
  if (!TARNBuilding::CanMoveToWarehouse() || IsUnlockingAnything()) return false;
  // A stored habitat's clocks stop, so a breeding timer would not end while it waits.
  return std::none_of(_upgradeModule->HabitatAnimalSlots().begin(), _upgradeModule->HabitatAnimalSlots().end(),
                      [](const auto& slot) { return slot->CurrentState() == SlotState::Breeding; });
}

// ---- what others read

std::vector<economy::HabitatObjectState> HabitatBuilding::HabitatObjects() const {
  // A snapshot: type and unlock flag are taken at the time of the call, so a caller must ask again
  // after a change.
  std::vector<economy::HabitatObjectState> states;
  for (const HabitatBaseObject* object : _objectsModule->AllHabitatObjects())
    states.push_back({object->ObjectType(), object->Unlocked()});
  return states;
}

// The statistics reach this through AnimalSlots() in DescribedHabitat, while the island's method
// of that name ends in IslandAnimalSlots.
std::vector<economy::AnimalSlotState> HabitatBuilding::AnimalSlotStates() const {
  std::vector<economy::AnimalSlotState> states;
  for (const auto& slot : _upgradeModule->HabitatAnimalSlots())
    states.push_back({slot->AnimalType(), slot->Age(), slot->Gender(), slot->IsUnlocked()});
  return states;
}

island::BuildingState HabitatBuilding::IslandState() const {
  // The cast carries the number over unchecked, so both state enums must give the same values to
  // the same states. Adding or reordering a state in one means changing the other.
  return static_cast<island::BuildingState>(TARNBuilding::State());
}

const app::UpspeedableProcessBase* HabitatBuilding::IslandConstructionProcess() const {
  return TARNBuilding::ConstructionUpspeedableProcess();
}

std::vector<island::IHabitatAnimalSlot*> HabitatBuilding::IslandAnimalSlots() const {
  // The pointers are borrowed from the upgrade module and must not be deleted or kept beyond it.
  std::vector<island::IHabitatAnimalSlot*> slots;
  for (const auto& slot : _upgradeModule->HabitatAnimalSlots()) slots.push_back(slot.get());
  return slots;
}

// ---- the module events

void HabitatBuilding::OnProfitCollected(const app::Currencies& currencies, bool stackable) {
  Dependencies().GameStats.CurrenciesEarned().CurrenciesEarned(currencies, *this, stackable);
  _eventRewardModule->TrySpawnReward(foundation::ActionType::CollectAppeal);
}

void HabitatBuilding::OnAnimalSlotStateChanged() {
  // The event does not say which slot changed, so each change is reported with the same count of
  // 1. The statistics are updated before the event is raised, so listeners already find the new
  // figures.
  Dependencies().GameStats.Buildings().HandleAllHabitatFamilyMembers(*this, 1);
  UnlockStateChangedEvent.Raise();
}

void HabitatBuilding::OnObjectStateChanged(HabitatBaseObject& object) {
  // Only an object that is now unlocked counts in the statistics, once under its type and once in
  // the total. Both events below are raised for other state changes too.
  if (object.Unlocked()) {
    Dependencies().GameStats.Buildings().HandleHabitatItem(*this, object.ObjectType(), 1);
    Dependencies().GameStats.Buildings().HandleAllHabitatItems(*this, 1);
  }
  UpgradedEvent.Raise(*this);
  UnlockStateChangedEvent.Raise();
}

void HabitatBuilding::OnFeedingAttempted(FeedingResult result, foundation::CurrencyType) {
  // The needs module raises this event for refused attempts as well, and those must earn neither a
  // count nor a reward.
  if (result != FeedingResult::Success) return;
  // Adds the count for this species; the needs module has already reported the feeding itself
  // through AnimalsFed.
  Dependencies().GameStats.Buildings().AnimalFed(AnimalType());
  _eventRewardModule->TrySpawnReward(foundation::ActionType::FeedAnimals);
}

}  // namespace fernwake::habitats
