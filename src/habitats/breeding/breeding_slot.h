#pragma once
// One slot of the breeding center: which baby it breeds, the breeding timer on the Game clock, the
// success chance and the result of the roll.
//
// Saved on its own dictionary inside the manager's "UnlockedBreedingSlots". The node is the player's
// data: a value of the wrong kind reads as its default, logged. A slot whose habitat or baby cannot
// be found when it loads keeps its node unchanged for a later link (the paid start and chance
// purchases are not thrown away) and counts as free until then.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/processes/upspeedable_process.h"
#include "app/records/gold_cost_buckets.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/timing.h"
#include "habitats/breeding/breeding_park.h"
#include "habitats/habitat_animal_slot.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/routines/routine.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::habitats {

class BreedingSlot final {
 public:
  static constexpr std::string_view BreedUpspeedableProcessKey = "BreedUpspeedableProcess";
  static constexpr std::string_view AnimalGenderKey = "AnimalGender";
  static constexpr std::string_view HabitatKey = "Habitat";
  static constexpr std::string_view SuccessChanceKey = "SuccessChance";
  static constexpr std::string_view HasFinishedBreedingKey = "HasFinishedBreeding";
  static constexpr std::string_view BredSuccessfullyKey = "BredSuccessfully";
  static constexpr std::string_view TimeRemainingKey = "TimeRemaining";
  static constexpr std::string_view HasSeenSuccessScreenKey = "HasSeenSuccessScreen";
  // The baby's base chance before the raise of the last failed roll, for the breed popup.
  static constexpr std::string_view BaseChanceBeforeFailureKey = "BaseChanceBeforeFailure";

  // Every collaborator must outlive the slot. Restores the slot from its node and links it to its
  // habitat through the park; a running timer starts waiting at once (one that ended while the game
  // was closed rolls at once).
  BreedingSlot(persistence::StorageDictionary storage, const foundation::Timing& timing, economy::GameState& gameState,
               economy::GameStats& gameStats, foundation::RoutineRunner& routineRunner,
               const app::GoldCostBuckets& goldCostBuckets, float baseChanceMaximum, IBreedingPark* park);
  ~BreedingSlot();
  BreedingSlot(const BreedingSlot&) = delete;
  BreedingSlot& operator=(const BreedingSlot&) = delete;

  // ---- read-outs
  const std::shared_ptr<app::NormalUpspeedableProcess>& BreedUpspeedableProcess() const { return _process; }
  HabitatAnimalSlot* AnimalSlot() const;
  IBreedingHabitat* Habitat() const;
  float SuccessChance() const { return _successChance; }
  bool HasFinishedBreeding() const { return _hasFinishedBreeding; }
  bool BredSuccessfully() const { return _bredSuccessfully; }
  bool BreedingWasSuccessful() const { return _hasFinishedBreeding && _bredSuccessfully; }
  bool HasSeenSuccessScreen() const { return _hasSeenSuccessScreen; }
  const std::optional<double>& TimeRemaining() const { return _timeRemaining; }
  bool IsSuspended() const { return _isSuspended; }
  bool IsInProgress() const { return !_waitingForLink && _process != nullptr && !_hasFinishedBreeding; }
  // A slot waiting for its habitat is neither free nor active: its node is kept for the link.
  bool IsFree() const { return !_waitingForLink && _process == nullptr && !_hasFinishedBreeding; }
  bool IsActive() const { return !_waitingForLink && (_process != nullptr || _hasFinishedBreeding); }
  // The slot's chance for its baby, none without one.
  std::optional<float> GetBaseBreedingChance() const;
  // The baby's base chance before the raise of the last failed roll; none after a success or when
  // no roll failed.
  const std::optional<float>& BaseChanceBeforeFailure() const { return _baseChanceBeforeFailure; }
  const foundation::IBaseTimeGroup* TimeGroup() const;
  // Time left of a running timer (0 without one).
  double TimeLeft() const { return _process ? std::max(0.0, _process->TimeLeft()) : 0.0; }
  // Species and gender of the linked baby; equal slots breed the same baby.
  bool operator==(const BreedingSlot& other) const;
  size_t Hash() const;

  // ---- chance increases
  // Chosen before the start: kept as a pending price that the start spends with its start price.
  void AddPendingIncrease(float amount, const app::Currency& price);
  // Closing without a start: nothing was spent, so nothing is refunded.
  void ClearPendingIncreases();
  int32_t PendingIncreaseCount() const { return static_cast<int32_t>(_pendingAmounts.size()); }
  const app::Currencies& PendingPrice() const { return _pendingPrice; }
  const std::vector<float>& PendingAmounts() const { return _pendingAmounts; }
  // The chance the pending increases give on top of a starting chance.
  float ChanceWithPendingIncreases(float successChance) const;
  // A running breeding: max(base, current) + amount, clamped to 0..1, counted.
  void IncreaseBreedingChance(float amount);
  // Spends the price with Breeding and, when paid, increases the running breeding's chance.
  void BuyBreedingChanceIncrease(float amount, const app::Currency& price, std::function<void(bool)> callback);
  // The baby's stored base chance becomes its base chance + step, clamped to 0..maximum.
  void IncreaseBaseChance(float chanceIncreaseStep, float baseChanceMaximum);

  // ---- life
  // Starts the timer for the baby of the habitat (the start price is paid by the caller).
  void StartBreeding(HabitatAnimalSlot& animalSlot, IBreedingHabitat& habitat, float successChance, double duration,
                     int32_t numberOfTimesIncreased);
  void OnBreedingAttemptRevealed();
  void PurchaseAnimal(app::PopupManager& popupManager);
  void CompleteBreedingStep();
  void OnSuspensionChanged(bool isSuspended);
  // Tries again to link a slot whose habitat could not be found when it loaded.
  void TryLinkPending();
  // Whether the node still waits for its habitat.
  bool IsWaitingForLink() const { return _waitingForLink; }

  persistence::StorageDictionary Serialize() const;
  // Expires with the slot, for requests and views that follow it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }
  // Stops both routines and leaves the baby's events; the destructor does the same.
  void Release();

  host::Event<> OnBreedingStartedEvent;
  host::Event<> OnBreedingChanceChangedEvent;
  host::Event<BreedingSlot&> OnBreedingRoutineEndedEvent;
  host::Event<BreedingSlot&> OnBreedingCompletedEvent;

  // The roll: success when a draw of 1..100 is at most round(chance × 100).
  static bool Roll(float successChance, int draw);
  static int DrawRoll();

 private:
  void Load();
  bool Link();
  void LinkAndResume();
  void TakeAnimalSlot(HabitatAnimalSlot& animalSlot);
  void OnAnimalSlotStateChanged(island::IHabitatAnimalSlot::State state);
  void ResetResult();
  void StartBreedingRoutine();
  void StopRoutine(std::optional<host::Routine>& routine);
  host::Routine BreedingRoutine(std::shared_ptr<app::NormalUpspeedableProcess> process);
  host::Routine SuspendedRoutine();
  void FinishBreeding();

  persistence::StorageDictionary _storage;
  const foundation::Timing& _timing;
  economy::GameState& _gameState;
  economy::GameStats& _gameStats;
  foundation::RoutineRunner& _routineRunner;
  const app::GoldCostBuckets& _goldCostBuckets;
  float _baseChanceMaximum;
  IBreedingPark* _park;

  std::shared_ptr<app::NormalUpspeedableProcess> _process;
  HabitatAnimalSlot* _animalSlot = nullptr;
  std::weak_ptr<const void> _animalSlotAlive;
  IBreedingHabitat* _habitat = nullptr;
  std::weak_ptr<const void> _habitatAlive;
  float _successChance = 0;
  bool _hasFinishedBreeding = false;
  bool _bredSuccessfully = false;
  std::optional<double> _timeRemaining;
  bool _hasSeenSuccessScreen = false;
  std::optional<float> _baseChanceBeforeFailure;
  bool _isSuspended = false;
  bool _waitingForLink = false;
  // The link as loaded, kept while the habitat cannot be found.
  std::string _storedHabitatId;
  int32_t _storedGender = 0;
  std::vector<float> _pendingAmounts;
  app::Currencies _pendingPrice;
  std::optional<host::Routine> _breedingRoutine;
  std::optional<host::Routine> _suspendedRoutine;
  host::EventSubscription<island::IHabitatAnimalSlot::State> _animalSlotSubscription;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::habitats
