#pragma once
// The objects a habitat holds besides its animals: decorations, a sleeping hut, toys (each a
// HabitatStaticObject) and the food tray. Each is bought once with the price of its habitat entry,
// delivered by the helicopter pool like the animals and then counts as unlocked. The food tray is
// always there and always unlocked; it carries the tray state that the food needs drive.
//
// Saved on the object's own node (the child of "HabitatObjects" named by its entry's object key):
// "UniqueIdentifier", "CurrentState" and, while a timed purchase runs, "UnlockProcess". The node is
// the player's data: a value of the wrong kind or an unknown state reads as its default, logged. A
// delivery under way is saved as ready for delivery, so the player calls the helicopter again.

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
#include "app/records/animal_properties.h"
#include "app/records/building_level_properties.h"
#include "app/records/gold_cost_buckets.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/modules/helicopter_manager.h"
#include "economy/state/game_state.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/timing.h"
#include "habitats/animal_needs.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "host/routines/routine.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::habitats {

using foundation::AreaTheme;
using foundation::HabitatObjectType;

// What every object of a habitat is built with; each must outlive the objects.
struct HabitatObjectServices {
  economy::GameState& GameState;
  buildings::HelicopterManager& HelicopterManager;
  foundation::RoutineRunner& RoutineRunner;
  const foundation::Timing& Timing;
  const app::GoldCostBucketsProperties& GoldCostBucketsProperties;
  app::PopupManager& PopupManager;
  const app::TutorialIntermediary& TutorialIntermediary;
};

class HabitatBaseObject : public persistence::IStorable {
 public:
  enum class State : int32_t { Locked = 0, Unlocking = 1, ReadyForDelivery = 2, Delivering = 3, Unlocked = 4 };

  static constexpr int32_t RequiredHelicopterAmount = 1;
  // A timed purchase during the first-habitat-item tutorial lasts this long, whatever the balance says.
  static constexpr double TutorialUnlockDurationSeconds = 3.0;

  static constexpr std::string_view UniqueIdentifierKey = "UniqueIdentifier";
  static constexpr std::string_view CurrentStateKey = "CurrentState";
  static constexpr std::string_view UnlockProcessKey = "UnlockProcess";

  // The object of the entry, restored from its node: none when no catalogue record has the
  // entry's object key or the record's type has no object (both logged). An entry that comes
  // unlocked starts unlocked, without a reward.
  static std::unique_ptr<HabitatBaseObject> Create(persistence::StorageDictionary storage,
                                                   const app::HabitatBuildingObjectProperties& entry,
                                                   const std::vector<app::HabitatObjectProperties>& allObjectProperties,
                                                   const HabitatObjectServices& services);

  ~HabitatBaseObject() override;
  HabitatBaseObject(const HabitatBaseObject&) = delete;
  HabitatBaseObject& operator=(const HabitatBaseObject&) = delete;

  static std::string_view StateName(State state);

  virtual State CurrentState() const { return _state; }
  // Stores the state; raises StateChangedEvent only on a change.
  virtual void SetCurrentState(State state);
  persistence::StorageDictionary Serialize() const override;

  bool Unlocked() const { return CurrentState() == State::Unlocked; }
  const app::HabitatObjectProperties& HabitatObjectProperties() const { return _objectProperties; }
  const app::HabitatBuildingObjectProperties& HabitatBuildingObjectProperties() const { return _entry; }
  HabitatObjectType ObjectType() const { return _objectProperties.ObjectType(); }
  const app::Currency& Cost() const { return _entry.Cost(); }
  const app::Currency& InstantUnlockCost() const { return _entry.InstantUnlockCost(); }
  const app::Currency& UnlockReward() const { return _entry.UnlockReward(); }
  double UnlockTimedDurationSeconds() const { return _entry.UnlockDurationSeconds(); }
  bool WasUnlockedInstantly() const { return _wasUnlockedInstantly; }
  const std::shared_ptr<app::NormalUpspeedableProcess>& UnlockProcess() const { return _unlockProcess; }
  int32_t HelicopterAmount() const { return RequiredHelicopterAmount; }
  const std::string& UniqueIdentifier() const { return _uid; }

  // The purchase, only while Locked (else logged and callback(false)): instant spends the instant
  // price; timed spends the price and books the helicopter for the timer, or, while no helicopter
  // is free, asks in the sequence whether to buy instantly instead.
  void Unlock(std::function<void(bool)> callback, const std::shared_ptr<app::PopupSequence>& sequence, bool instant);
  // The helicopter is called: ReadyForDelivery → Delivering; nothing in any other state.
  void Deliver();
  // The helicopter dropped the object: Delivering → Unlocked with the reward; nothing otherwise.
  void Unlock();
  // Stops the unlock routine; the destructor does the same.
  void Release();

  // (the object)
  host::Event<HabitatBaseObject&> StateChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 protected:
  HabitatBaseObject(persistence::StorageDictionary storage, const app::HabitatObjectProperties& objectProperties,
                    const app::HabitatBuildingObjectProperties& entry, const HabitatObjectServices& services);

 private:
  void InstantPurchase(std::function<void(bool)> callback);
  void StartUnlockRoutine();
  host::Routine UnlockRoutine(std::shared_ptr<app::NormalUpspeedableProcess> process);

  persistence::StorageDictionary _storage;
  const app::HabitatObjectProperties& _objectProperties;
  const app::HabitatBuildingObjectProperties& _entry;
  HabitatObjectServices _services;
  std::string _uid;
  State _state = State::Locked;
  bool _wasUnlockedInstantly = false;
  std::shared_ptr<app::NormalUpspeedableProcess> _unlockProcess;
  std::optional<host::Routine> _unlockRoutine;
  host::LifetimeToken _lifetime;
};

// A decoration, sleeping hut or toy.
class HabitatStaticObject final : public HabitatBaseObject {
 public:
  HabitatStaticObject(persistence::StorageDictionary storage, const app::HabitatObjectProperties& objectProperties,
                      const app::HabitatBuildingObjectProperties& entry, const HabitatObjectServices& services)
      : HabitatBaseObject(std::move(storage), objectProperties, entry, services) {}
};

// Never bought and never locked: it always reads (and saves) Unlocked.
class HabitatFoodTrayObject final : public HabitatBaseObject {
 public:
  enum class ETrayState : int32_t { Disabled = 0, Full = 1, Empty = 2 };

  HabitatFoodTrayObject(persistence::StorageDictionary storage, const app::HabitatObjectProperties& objectProperties,
                        const app::HabitatBuildingObjectProperties& entry, const HabitatObjectServices& services)
      : HabitatBaseObject(std::move(storage), objectProperties, entry, services) {}

  State CurrentState() const override { return State::Unlocked; }
  // The tray's state is fixed.
  void SetCurrentState(State) override {}

  ETrayState TrayState() const { return _trayState; }
  // Raises TrayStateChangedEvent on a change.
  void SetTrayState(ETrayState state);
  AnimalNeeds FoodType() const { return _foodType; }
  // The food first, then the tray state.
  void UpdateTrayState(ETrayState state, AnimalNeeds foodType);

  host::Event<> TrayStateChangedEvent;

 private:
  ETrayState _trayState = ETrayState::Disabled;
  AnimalNeeds _foodType = AnimalNeeds::None;
};

}  // namespace fernwake::habitats
