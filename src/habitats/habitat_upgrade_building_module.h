#pragma once
// A habitat has no crane upgrade: its level is the size of its animal family. The module builds
// one animal slot per habitat level record after the first (the first is the empty habitat) and
// counts the slots whose animal lives in the habitat. It is the habitat's upgrade module, so the
// habitat's level modules follow the family, and its suspension module: a habitat without any
// animal is suspended.
//
// Saved on the module's node: "AnimalSlots", one child per slot under its level record's base key.
// The slot nodes are the player's data: a child whose level record no longer exists is kept as it
// is and written back unchanged, with a logged error, so a balance change cannot lose an animal.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/records/animal_properties.h"
#include "app/records/building_properties.h"
#include "app/records/card_properties.h"
#include "app/records/gold_cost_buckets.h"
#include "buildings/modules/helicopter_manager.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/timing.h"
#include "foundation/values/decimal.h"
#include "habitats/habitat_animal_slot.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "island/building_module_interfaces.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::habitats {

class HabitatUpgradeBuildingModule final : public island::IBuildingUpgradeModule,
                                           public island::IBuildingSuspensionModule,
                                           public persistence::IStorable {
 public:
  static constexpr std::string_view StorageKey = "HabitatUpgradeBuildingModule";
  static constexpr std::string_view AnimalSlotsStorageKey = "AnimalSlots";

  // Every collaborator and record must outlive the module.
  HabitatUpgradeBuildingModule(persistence::StorageDictionary storage,
                               const app::HabitatBuildingProperties& habitatBuildingProperties,
                               const foundation::Timing& timing, economy::GameState& gameState,
                               economy::GameStats& gameStats, foundation::RoutineRunner& routineRunner,
                               buildings::HelicopterManager& helicopterManager,
                               const app::GoldCostBucketsProperties& goldCostBucketsProperties,
                               const app::AnimalProperties& animalProperties,
                               const app::CardProperties& cardProperties, app::PopupManager& popupManager);
  ~HabitatUpgradeBuildingModule() override;
  HabitatUpgradeBuildingModule(const HabitatUpgradeBuildingModule&) = delete;
  HabitatUpgradeBuildingModule& operator=(const HabitatUpgradeBuildingModule&) = delete;

  // In level order.
  const std::vector<std::unique_ptr<HabitatAnimalSlot>>& HabitatAnimalSlots() const { return _slots; }

  // ---- the upgrade module
  host::Event<int32_t>& UpgradedEvent() override { return _upgradedEvent; }
  // Never raised: a habitat has no upgrade to run.
  host::Event<island::UpgradeState, island::UpgradeState>& UpgradeStateChangedEvent() override {
    return _upgradeStateChangedEvent;
  }
  // The slots whose animal lives in the habitat.
  int32_t Level() const override { return _level; }
  // The number of slots.
  int32_t MaxLevel() const override { return static_cast<int32_t>(_slots.size()); }
  // Every slot unlocked; a habitat without slots never is.
  bool IsMaxLevel() const override { return MaxLevel() >= 1 && Level() >= MaxLevel(); }
  island::UpgradeState UpgradeState() const override { return island::UpgradeState::Idle; }

  // ---- the suspension module
  host::Event<>& SuspensionChangedEvent() override { return _suspensionChangedEvent; }
  bool IsSuspended() const override { return AnimalCount() == 0; }
  bool CanMoveBuilding() const override { return true; }

  // ---- the family
  int32_t AnimalCount() const;
  // Some slot is Unlocking, ReadyForDelivery or Delivering.
  bool IsUnlockingAnimal() const;
  bool IsReadyForDelivery() const;
  // A baby is being bred, waits to be revealed, or was bred and not yet bought.
  bool HasBabyAnimalInBreedingCenter() const;
  // With both an age and a gender: whether a slot of both is not unlocked; otherwise whether any is.
  bool CanUnlockAnimal(std::optional<foundation::AnimalAge> age = std::nullopt,
                       std::optional<foundation::AnimalGender> gender = std::nullopt) const;
  const app::AnimalProperties& AnimalProperties() const { return _animalProperties; }
  const app::CardProperties& CardProperties() const { return _cardProperties; }

  persistence::StorageDictionary Serialize() const override;
  // Releases every slot and leaves its events; the destructor does the same.
  void Release();

  host::Event<> AnimalSlotStateChangedEvent;
  // (reward, multiplier) of a slot whose animal arrived.
  host::Event<const app::Currency&, const foundation::decimal&> AnimalSlotUnlockRewardReceivedEvent;

 private:
  void UpdateLevel();
  int32_t CountIn(std::initializer_list<HabitatAnimalSlot::State> states) const;

  persistence::StorageDictionary _storage;
  persistence::StorageDictionary _slotsStorage;
  const app::AnimalProperties& _animalProperties;
  const app::CardProperties& _cardProperties;
  int32_t _level = 0;
  host::Event<int32_t> _upgradedEvent;
  host::Event<island::UpgradeState, island::UpgradeState> _upgradeStateChangedEvent;
  host::Event<> _suspensionChangedEvent;
  std::vector<std::unique_ptr<HabitatAnimalSlot>> _slots;
  // After the slots: they go first, while the slots' events still exist.
  std::vector<host::EventSubscription<HabitatAnimalSlot::State>> _stateSubscriptions;
  std::vector<host::EventSubscription<const app::Currency&, const foundation::decimal&>> _rewardSubscriptions;
};

}  // namespace fernwake::habitats
