#pragma once
// The game-wide model of the breeding center: its ordered slots, the purchase of further slots,
// which habitats can breed, the start of a breeding, the center's suspension and the local
// notification for the earliest breeding end.
//
// The slot list exists once a breeding center was first initialised; before that the manager
// writes nothing. The center's view reads FinishedUnseen and HasOptions when
// BreedingStateUpdatedEvent fires and sets its pins from them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/animal_properties.h"
#include "app/records/balance_groups.h"
#include "app/records/gold_cost_buckets.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/timing.h"
#include "habitats/breeding/breeding_park.h"
#include "habitats/breeding/breeding_slot.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "island/ports/notifications.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::habitats {

class BreedingManager final : public island::INotificationProvider {
 public:
  static constexpr std::string_view UnlockedBreedingSlotsKey = "UnlockedBreedingSlots";
  static constexpr std::string_view NotificationDescriptionKey = "breeding_ready_notification";

  // Every collaborator must outlive the manager. The park is none until the islands join the
  // running game, and then there is no center and no slot list; the notification manager is none
  // until device integration lands, and then nothing is offered for scheduling.
  BreedingManager(persistence::StorageDictionary storage, const app::BreedingManagerProperties& properties,
                  economy::GameState& gameState, economy::GameStats& gameStats, IBreedingPark* park,
                  const foundation::Timing& timing, const app::GoldCostBucketsProperties& goldCostBucketsProperties,
                  const std::vector<app::AnimalProperties>& allAnimalProperties,
                  foundation::RoutineRunner& routineRunner, island::ILocalNotificationManager* notifications);
  ~BreedingManager() override;
  BreedingManager(const BreedingManager&) = delete;
  BreedingManager& operator=(const BreedingManager&) = delete;

  // ---- slots
  int32_t UnlockedBreedingSlots() const { return static_cast<int32_t>(_breedingSlots ? _breedingSlots->size() : 0); }
  int32_t MaxSlots() const { return _properties.MaxSlots(); }
  bool CanUnlockNewBreedingSlot() const { return UnlockedBreedingSlots() < MaxSlots(); }
  // Empty until the center is first initialised.
  std::vector<BreedingSlot*> BreedingSlots() const;
  bool HasSlotList() const { return _breedingSlots.has_value(); }
  float BreedingBaseChanceMaximum() const { return _properties.BreedingBaseChanceMaximum(); }
  bool IsSuspended() const;
  // Invalid when the list is exhausted.
  app::Currency GetNextSlotCashCost() const;
  app::Currency GetNextSlotGoldCost() const;
  // Spends the next slot's price with Expansion and appends a free slot.
  void UnlockBreedingSlot(bool useCash);

  // ---- breeding
  const app::AnimalBreedingProperties* GetBreedingProperties(foundation::AnimalType animalType,
                                                             foundation::AnimalGender animalGender) const;
  // Spends the start price and the slot's pending increases with Breeding in one spend and, when
  // paid, starts the slot with the pending increases applied to successChance. Checked before the
  // spend and again when it is paid: a start that cannot happen then earns the whole spend back with
  // BreedingRefund. The callback gets whether it started.
  void StartBreeding(IBreedingHabitat& habitat, foundation::AnimalGender animalGender, float successChance,
                     double duration, BreedingSlot& breedingSlot, const app::Currency& startPrice,
                     std::function<void(bool)> callback = nullptr);
  bool HasBreedingOptions() const;
  // The current island's habitats in island order; none without the park.
  std::vector<IBreedingHabitat*> CurrentIslandHabitats() const;
  bool IsValidBreedingOption(const IBreedingHabitat& habitat, foundation::AnimalGender gender) const;
  bool TryGetActiveBreedingSlot(const IBreedingHabitat& habitat, foundation::AnimalGender gender,
                                BreedingSlot*& slot) const;
  bool HasAvailableBreedingSlots() const;
  IBreedingHabitat* GetAvailableHabitatForBreeding(std::optional<foundation::AnimalType> animalType,
                                                   std::optional<foundation::AnimalGender> animalGender,
                                                   bool canBreedOnly) const;

  // ---- center state
  void OnIslandViewFinishedLoading() { UpdateBreedingState(); }
  // The last check's results: some finished slot not yet seen; some option with a free slot.
  bool FinishedUnseen() const { return _finishedUnseen; }
  bool HasOptions() const { return _hasOptions; }

  std::vector<island::NotificationData> GetNotifications() override;

  void Serialize();
  // Expires with the manager, for views that follow it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }
  // Stops every slot's routines and leaves all events; the destructor does the same.
  void Release();

  host::Event<> BreedingSlotCountChangedEvent;
  host::Event<BreedingSlot&> BreedingSlotStateChangedEvent;
  host::Event<> BreedingStateUpdatedEvent;

 private:
  void OnParkChanged();
  void InitializeCenter(IBreedingCenter& center);
  void HandSuspension();
  void UpdateBreedingState();
  std::unique_ptr<BreedingSlot> NewSlot(persistence::StorageDictionary node);
  void WatchSlot(BreedingSlot& slot);
  app::Currency SlotCost(const std::vector<int64_t>& prices, bool cash) const;

  persistence::StorageDictionary _storage;
  const app::BreedingManagerProperties& _properties;
  economy::GameState& _gameState;
  economy::GameStats& _gameStats;
  IBreedingPark* _park;
  const foundation::Timing& _timing;
  const app::GoldCostBuckets& _goldCostBuckets;
  const std::vector<app::AnimalProperties>& _allAnimalProperties;
  foundation::RoutineRunner& _routineRunner;
  island::ILocalNotificationManager* _notifications;

  std::optional<std::vector<std::unique_ptr<BreedingSlot>>> _breedingSlots;
  IBreedingCenter* _breedingCenter = nullptr;
  std::weak_ptr<const void> _breedingCenterAlive;
  bool _finishedUnseen = false;
  bool _hasOptions = false;
  bool _released = false;

  host::EventSubscription<> _parkSubscription;
  host::EventSubscription<> _suspensionSubscription;
  std::vector<host::EventSubscription<BreedingSlot&>> _slotSubscriptions;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::habitats
