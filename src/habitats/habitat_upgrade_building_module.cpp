/*
 * Derives the habitat's level from the states of its animal slots. Each slot's state event leads
 * to UpdateLevel, which recounts the unlocked slots and, if the number differs, raises the upgrade
 * event and then the suspension event; the module's own slot event follows last. The constructor
 * builds the slots, subscribes to them and ends with the first count. The other questions about
 * the family are answered by scanning the slots afresh.
 */
#include "habitats/habitat_upgrade_building_module.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/device/record_reads.h"
#include "host/core/log.h"

namespace fernwake::habitats {

using persistence::StorageDictionary;
using State = HabitatAnimalSlot::State;

namespace {

constexpr std::string_view Owner = "HabitatUpgradeBuildingModule";

}  // namespace

HabitatUpgradeBuildingModule::HabitatUpgradeBuildingModule(
    StorageDictionary storage, const app::HabitatBuildingProperties& habitatBuildingProperties,
    const foundation::Timing& timing, economy::GameState& gameState, economy::GameStats& gameStats,
    foundation::RoutineRunner& routineRunner, buildings::HelicopterManager& helicopterManager,
    const app::GoldCostBucketsProperties& goldCostBucketsProperties, const app::AnimalProperties& animalProperties,
    const app::CardProperties& cardProperties, app::PopupManager& popupManager)
    : _storage(std::move(storage)), _animalProperties(animalProperties), _cardProperties(cardProperties) {
  _slotsStorage = app::records::Child(_storage, AnimalSlotsStorageKey, Owner);
  const auto& levels = habitatBuildingProperties.LevelPropertiesList();
  // The first level record is the empty habitat: it has no slot.
  for (size_t i = 1; i < levels.size(); ++i) {
    const auto& level = levels[i];
    auto slot = std::make_unique<HabitatAnimalSlot>(
        app::records::Child(_slotsStorage, level.BaseKey(), Owner), timing, gameState, gameStats, routineRunner,
        helicopterManager, goldCostBucketsProperties, habitatBuildingProperties, level, animalProperties, popupManager);
    // The level is brought up to date before the event, so a listener that reads Level() sees the
    // new family.
    _stateSubscriptions.emplace_back(slot->StateChangedEvent, [this](State) {
      UpdateLevel();
      AnimalSlotStateChangedEvent.Raise();
    });
    _rewardSubscriptions.emplace_back(slot->UnlockRewardReceivedEvent,
                                      [this](const app::Currency& reward, const foundation::decimal& multiplier) {
                                        AnimalSlotUnlockRewardReceivedEvent.Raise(reward, multiplier);
                                      });
    _slots.push_back(std::move(slot));
  }
  if (const auto* nodes = _slotsStorage.InternalDictionary().get()) {
    for (const auto& entry : *nodes) {
      const bool known = std::any_of(_slots.begin(), _slots.end(),
                                     [&](const auto& slot) { return slot->BaseKey() == entry.first; });
      if (!known) {
        host::EngineLog::Error("[" + std::string(Owner) + "]: " + habitatBuildingProperties.BaseKey() +
                               " has no level record '" + entry.first + "' for its saved animal slot; the slot is kept "
                               "as saved.");
      }
    }
  }
  // Takes the level from 0 to the size of the loaded family. No listener can have joined this
  // module's events yet, so whoever needs the starting level must read Level() after construction.
  UpdateLevel();
}

HabitatUpgradeBuildingModule::~HabitatUpgradeBuildingModule() { Release(); }

void HabitatUpgradeBuildingModule::Release() {
  // With the subscriptions gone, a state change during a slot's release can no longer recount the
  // level and raise the upgrade event.
  _stateSubscriptions.clear();
  _rewardSubscriptions.clear();
  for (const auto& slot : _slots) slot->Release();
}

void HabitatUpgradeBuildingModule::UpdateLevel() {
  const int32_t level = AnimalCount();
  // A step such as Unlocking to ReadyForDelivery leaves the count as it was and ends here, without
  // an upgrade event.
  if (level == _level) return;
  // Stored before the events, so a listener that calls Level() reads the new value. The suspension
  // event goes out on every change, from 2 to 3 as well as from 0 to 1, so its listeners must ask
  // IsSuspended for the answer.
  _level = level;
  _upgradedEvent.Raise(level);
  _suspensionChangedEvent.Raise();
}

int32_t HabitatUpgradeBuildingModule::CountIn(std::initializer_list<State> states) const {
  return static_cast<int32_t>(std::count_if(_slots.begin(), _slots.end(), [&](const auto& slot) {
    return std::find(states.begin(), states.end(), slot->CurrentState()) != states.end();
  }));
}

int32_t HabitatUpgradeBuildingModule::AnimalCount() const { return CountIn({State::Unlocked}); }

bool HabitatUpgradeBuildingModule::IsUnlockingAnimal() const {
  return CountIn({State::Unlocking, State::ReadyForDelivery, State::Delivering}) > 0;
}

bool HabitatUpgradeBuildingModule::IsReadyForDelivery() const { return CountIn({State::ReadyForDelivery}) > 0; }

bool HabitatUpgradeBuildingModule::HasBabyAnimalInBreedingCenter() const {
  if (CountIn({State::Breeding, State::BreedingReadyToReveal}) > 0) return true;
  // The babies are found by their age, not by their place in the family: a habitat may have
  // fewer slots than two adults and two babies. A bred baby not yet bought is still there.
  return std::any_of(_slots.begin(), _slots.end(), [](const auto& slot) {
    return slot->Age() == foundation::AnimalAge::Baby && slot->WasBredSuccessfully() &&
           slot->CurrentState() != State::Unlocked;
  });
}

bool HabitatUpgradeBuildingModule::CanUnlockAnimal(std::optional<foundation::AnimalAge> age,
                                                   std::optional<foundation::AnimalGender> gender) const {
  const bool both = age && gender;
  return std::any_of(_slots.begin(), _slots.end(), [&](const auto& slot) {
    if (both && (slot->Age() != *age || slot->Gender() != *gender)) return false;
    // An animal still on its way counts as unlockable, since only the Unlocked state is ruled out.
    return slot->CurrentState() != State::Unlocked;
  });
}

StorageDictionary HabitatUpgradeBuildingModule::Serialize() const {
  // The live slots are laid over the loaded node, so a child without a slot goes out as it came
  // in. Each slot must be written under the level key by which the constructor reads it, or its
  // progress would not be found on the next load.
  StorageDictionary slots = _slotsStorage;
  for (const auto& slot : _slots) slots.Set(slot->BaseKey(), *slot);
  StorageDictionary node = _storage;
  node.Set(AnimalSlotsStorageKey, slots);
  return node;
}

}  // namespace fernwake::habitats
