#pragma once
// One member of a habitat's animal family, bound to one habitat level record: locked until the
// player reaches its level, then bought with the species' cards (a baby only after it was bred),
// delivered by the helicopter after a timed unlock or instantly for gold, and unlocked once the
// helicopter drops the animal. The state is never stored: it is derived from the flags, the player
// level and the card balance whenever one of them changes.
//
// Saved on the slot's own node (the child of "AnimalSlots" named by the level record's base key).
// The node is the player's data: a value of the wrong kind reads as its default, logged. The
// delivery flag is not saved, so a save taken while the helicopter flies comes back ready for
// delivery and the player calls the helicopter again.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/processes/upspeedable_process.h"
#include "app/records/animal_properties.h"
#include "app/records/building_level_properties.h"
#include "app/records/building_properties.h"
#include "app/records/gold_cost_buckets.h"
#include "buildings/modules/helicopter_manager.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/timing.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/routines/routine.h"
#include "island/ports/habitats.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::habitats {

// Its State is the island's (IHabitatAnimalSlot), which reads the slot for its notifications.
class HabitatAnimalSlot final : public persistence::IStorable, public island::IHabitatAnimalSlot {
 public:

  static constexpr int32_t HelicopterAmount = 1;

  static constexpr std::string_view UniqueIdentifierKey = "UniqueIdentifier";
  static constexpr std::string_view IsReadyForDeliveryKey = "IsReadyForDelivery";
  static constexpr std::string_view IsUnlockedKey = "IsUnlocked";
  static constexpr std::string_view IsBoughtKey = "IsBought";
  static constexpr std::string_view WasBredSuccessfullyKey = "WasBredSuccessfully";
  static constexpr std::string_view BabyIsReadyToRevealKey = "BabyIsReadyToReveal";
  static constexpr std::string_view AnimalNameKey = "AnimalName";
  static constexpr std::string_view BaseBreedingChanceKey = "BaseBreedingChance";
  static constexpr std::string_view UnlockProcessKey = "UnlockProcess";
  static constexpr std::string_view IsNewKey = "IsNew";

  // Every collaborator and record must outlive the slot. Restores the slot from its node (a new
  // one for an empty node) and derives its state; a stored unlock timer starts waiting at once.
  HabitatAnimalSlot(persistence::StorageDictionary storage, const foundation::Timing& timing,
                    economy::GameState& gameState, economy::GameStats& gameStats,
                    foundation::RoutineRunner& routineRunner, buildings::HelicopterManager& helicopterManager,
                    const app::GoldCostBucketsProperties& goldCostBucketsProperties,
                    const app::HabitatBuildingProperties& habitatBuildingProperties,
                    const app::HabitatBuildingLevelProperties& levelProperties,
                    const app::AnimalProperties& animalProperties, app::PopupManager& popupManager);
  ~HabitatAnimalSlot() override;
  HabitatAnimalSlot(const HabitatAnimalSlot&) = delete;
  HabitatAnimalSlot& operator=(const HabitatAnimalSlot&) = delete;

  static std::string_view StateName(State state);

  // ---- read-only
  State CurrentState() const override { return _currentState; }
  foundation::AnimalType AnimalType() const { return _animalProperties.AnimalType(); }
  foundation::AnimalRarity AnimalRarity() const { return _animalProperties.AnimalRarity(); }
  const std::string& BaseKey() const { return _levelProperties.BaseKey(); }
  foundation::AnimalGender Gender() const { return _levelProperties.AnimalGender(); }
  foundation::AnimalAge Age() const { return _levelProperties.AnimalAge(); }
  int32_t UnlockLevel() const { return _levelProperties.UnlockLevel(); }
  double UnlockTimedDurationSeconds() const { return _levelProperties.UnlockDurationSeconds(); }
  const app::Currency& CardCost() const { return _levelProperties.CardCost(); }
  const app::Currency& UnlockReward() const { return _levelProperties.UnlockReward(); }
  const app::HabitatBuildingLevelProperties& LevelProperties() const { return _levelProperties; }
  const app::AnimalProperties& AnimalProperties() const { return _animalProperties; }
  const std::shared_ptr<app::NormalUpspeedableProcess>& UnlockProcess() const override { return _unlockProcess; }
  const app::Currency& UnlockInstantCost() const { return _unlockInstantCost; }
  const std::string& UniqueIdentifier() const { return _uid; }
  bool IsUnlocked() const override { return _isUnlocked; }
  bool IsBought() const { return _isBought; }
  bool WasBredSuccessfully() const { return _wasBredSuccessfully; }
  bool IsBreedingInProgress() const { return _isBreedingInProgress; }
  bool WasUnlockedInstantly() const { return _wasUnlockedInstantly; }
  bool IsLevelLocked() const { return _gameState.Level() < UnlockLevel(); }

  // ---- read-write
  const std::string& AnimalName() const { return _animalName; }
  void SetAnimalName(std::string name) { _animalName = std::move(name); }
  bool IsNew() const { return _isNew; }
  void SetIsNew(bool isNew) { _isNew = isNew; }
  // The stored chance or the species' own for this gender, whichever is larger.
  float BaseBreedingChance() const;
  // Stored as given: the breeding slot clamps it.
  void SetBaseBreedingChance(float chance) { _baseBreedingChance = chance; }
  bool BabyIsReadyToReveal() const { return _babyIsReadyToReveal; }
  void SetBabyIsReadyToReveal(bool ready);

  // ---- operations
  // Buys the animal, only in BuySlot (else logged and callback(false)): instant spends the cards
  // and the instant gold together; timed spends the cards and books the helicopter for the unlock
  // timer, or, while no helicopter is free, asks in the sequence whether to buy instantly instead.
  // A refused spend passes on what the spend reports.
  void UnlockSlot(std::string animalName, std::function<void(bool)> callback,
                  const std::shared_ptr<app::PopupSequence>& sequence, bool instant);
  // The helicopter is called for a slot ready for delivery.
  void Deliver();
  // The helicopter dropped the animal: unlocked, counted and rewarded.
  void Unlock();
  void SetBreedingInProgress();
  void BreedingFinished(bool success);
  void SetBredSuccessful();

  persistence::StorageDictionary Serialize() const override;
  // Stops the unlock routine and leaves the game state's events; the destructor does the same.
  void Release();

  // (new state)
  host::Event<State> StateChangedEvent;
  // (reward, multiplier)
  host::Event<const app::Currency&, const foundation::decimal&> UnlockRewardReceivedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  State DeriveState() const;
  void UpdateState();
  void TimedUnlock(std::function<void(bool)> callback, economy::GameState::SpendList spendList,
                   const std::shared_ptr<app::PopupSequence>& sequence);
  void InstantUnlock(std::function<void(bool)> callback, economy::GameState::SpendList spendList);
  void StartUnlockRoutine();
  host::Routine UnlockRoutine(std::shared_ptr<app::NormalUpspeedableProcess> process);
  void OnLevelUp(int32_t oldLevel, int32_t newLevel);

  persistence::StorageDictionary _storage;
  const foundation::Timing& _timing;
  economy::GameState& _gameState;
  economy::GameStats& _gameStats;
  foundation::RoutineRunner& _routineRunner;
  buildings::HelicopterManager& _helicopterManager;
  const app::GoldCostBucketsProperties& _goldCostBucketsProperties;
  app::PopupManager& _popupManager;
  const app::HabitatBuildingProperties& _habitatBuildingProperties;
  const app::HabitatBuildingLevelProperties& _levelProperties;
  const app::AnimalProperties& _animalProperties;

  std::string _uid;
  bool _isUnlocked = false;
  bool _isBreedingInProgress = false;
  bool _wasBredSuccessfully = false;
  bool _isBought = false;
  bool _isReadyForDelivery = false;
  bool _isDelivering = false;
  bool _wasUnlockedInstantly = false;
  bool _babyIsReadyToReveal = false;
  float _baseBreedingChance = 0;
  State _currentState = State::LevelLocked;
  std::string _animalName;
  app::Currency _unlockInstantCost;
  std::shared_ptr<app::NormalUpspeedableProcess> _unlockProcess;
  bool _isNew = false;
  std::optional<host::Routine> _unlockRoutine;

  host::EventSubscription<int32_t, int32_t> _levelUpSubscription;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceSubscription;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::habitats
