/*
 * Builds a habitat's objects from their records and saved nodes, and carries a purchase from
 * Locked to Unlocked. A timed purchase spends the price, waits in Unlocking until its timer moves
 * it to ReadyForDelivery, then needs Deliver and finally the Unlock without arguments, which pays
 * the reward. An instant purchase goes on to Delivering as soon as it is paid. Spending and popup
 * answers come back through callbacks that check a lifetime token, so they do nothing once the
 * object is gone. Restoring writes the state field directly and raises no event; later changes go
 * through SetCurrentState, which does.
 */
#include "habitats/habitat_base_object.h"

#include <utility>

#include "app/device/record_reads.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "habitats/helicopter_occupied_popup_request.h"
#include "host/core/log.h"
#include "host/math/guid.h"

namespace fernwake::habitats {

using foundation::CurrenciesEarnedReason;
using foundation::CurrenciesSpentReason;
using persistence::StorageDictionary;

namespace {

constexpr std::string_view Owner = "HabitatBaseObject";

void LogError(const std::string& text) { host::EngineLog::Error("[" + std::string(Owner) + "]: " + text); }

}  // namespace

std::string_view HabitatBaseObject::StateName(State state) {
  switch (state) {
    case State::Locked: return "Locked";
    case State::Unlocking: return "Unlocking";
    case State::ReadyForDelivery: return "ReadyForDelivery";
    case State::Delivering: return "Delivering";
    case State::Unlocked: return "Unlocked";
  }
  // Reached only by a value outside the enum, since the switch names every state.
  return "Unknown";
}

// The object keeps references to the entry and to the matching element of allObjectProperties, so
// that vector must neither be resized nor destroyed while the object lives. Callers must handle a
// null result.
std::unique_ptr<HabitatBaseObject> HabitatBaseObject::Create(
    StorageDictionary storage, const app::HabitatBuildingObjectProperties& entry,
    const std::vector<app::HabitatObjectProperties>& allObjectProperties, const HabitatObjectServices& services) {
  const app::HabitatObjectProperties* record = nullptr;
  // The first record with the key wins; a later duplicate is ignored.
  for (const auto& candidate : allObjectProperties) {
    if (candidate.BaseKey() == entry.ObjectKey()) {
      record = &candidate;
      break;
    }
  }
  if (!record) {
    LogError("Could not create habitat object with " + entry.ObjectKey() + ", as the properties were not present.");
    return nullptr;
  }
  std::unique_ptr<HabitatBaseObject> object;
  switch (record->ObjectType()) {
    case HabitatObjectType::Decoration:
    case HabitatObjectType::SleepingHut:
    case HabitatObjectType::Toy:
      object = std::make_unique<HabitatStaticObject>(std::move(storage), *record, entry, services);
      break;
    case HabitatObjectType::FoodTray:
      object = std::make_unique<HabitatFoodTrayObject>(std::move(storage), *record, entry, services);
      break;
    default:
      LogError("Unknown habitat object type " + foundation::EnumExtensions::EnumName(record->ObjectType()) + "!");
      return nullptr;
  }
  // A free object counts as unlocked everywhere else (statistics, breeding, previews), so it must
  // not wait to be bought. A purchase the player already started runs to its end.
  if (entry.UnlockedByDefault() && object->_state == State::Locked) object->_state = State::Unlocked;
  return object;
}

HabitatBaseObject::HabitatBaseObject(StorageDictionary storage, const app::HabitatObjectProperties& objectProperties,
                                     const app::HabitatBuildingObjectProperties& entry,
                                     const HabitatObjectServices& services)
    : _storage(std::move(storage)), _objectProperties(objectProperties), _entry(entry), _services(services) {
  _uid = app::records::ReadText(_storage, UniqueIdentifierKey, "", Owner);
  // Serialize writes the new identifier back, so it stays the same after a load. The helicopter
  // booking is opened and closed under it.
  if (_uid.empty()) _uid = host::NewGuid();
  const int32_t stored = app::records::Read<int32_t>(_storage, CurrentStateKey, 0, Owner);
  // The range is checked before the cast so that the state is always a named one: 4 is restored as
  // Unlocked, while 5 or -1 is logged and leaves the initial Locked.
  if (stored < static_cast<int32_t>(State::Locked) || stored > static_cast<int32_t>(State::Unlocked)) {
    LogError("Unknown state " + std::to_string(stored) + " of " + _entry.ObjectKey() + ", read as Locked.");
  } else {
    _state = static_cast<State>(stored);
  }
  // The helicopter was under way when the game was saved: it has to be called again.
  if (_state == State::Delivering) _state = State::ReadyForDelivery;
  const auto process = app::records::OptionalChild(_storage, UnlockProcessKey, Owner);
  if (_state == State::Unlocking && !process) {
    // Nothing would ever end the purchase: the paid object waits for its delivery instead.
    LogError(_entry.ObjectKey() + " was saved as Unlocking without its timer; it is ready for delivery.");
    _state = State::ReadyForDelivery;
  } else if (_state != State::Unlocking && process) {
    // Its end would move the object back to ready for delivery.
    LogError("A timer of " + _entry.ObjectKey() + " saved outside Unlocking is dropped.");
  } else if (process) {
    _unlockProcess = std::make_shared<app::NormalUpspeedableProcess>(
        *process, _services.Timing, _services.GameState, _services.GoldCostBucketsProperties.BuildingUpgradeBuckets());
    // The wait starts during construction, so the routine runner must already be usable here.
    StartUnlockRoutine();
  }
}

HabitatBaseObject::~HabitatBaseObject() { Release(); }

void HabitatBaseObject::Release() {
  if (_unlockRoutine) {
    _services.RoutineRunner.StopRoutine(*_unlockRoutine);
    // Clearing the handle lets the destructor call Release again after an explicit call and find
    // nothing to stop.
    _unlockRoutine.reset();
  }
}

void HabitatBaseObject::SetCurrentState(State state) {
  if (state == _state) return;
  _state = state;
  StateChangedEvent.Raise(*this);
}

StorageDictionary HabitatBaseObject::Serialize() const {
  // Starts from a copy of the loaded node, so keys this class does not write are kept.
  StorageDictionary node = _storage;
  // Read through the virtual getter, so a food tray saves Unlocked whatever the base field holds.
  const State state = CurrentState();
  node.Set(CurrentStateKey, state == State::Delivering ? State::ReadyForDelivery : state);
  node.Set(UniqueIdentifierKey, _uid);
  if (_unlockProcess) {
    node.Set(UnlockProcessKey, *_unlockProcess);
  } else {
    // The copied node may still hold the timer it was loaded with; left there, it would come back
    // beside a state that has none.
    node.Remove(UnlockProcessKey);
  }
  return node;
}

// ---- purchase

void HabitatBaseObject::Unlock(std::function<void(bool)> callback, const std::shared_ptr<app::PopupSequence>& sequence,
                               bool instant) {
  // A food tray is refused here too, because its state always reads Unlocked.
  if (CurrentState() != State::Locked) {
    host::EngineLog::Error("Cannot unlock " + std::string(Owner) + " while it is in the " +
                           std::string(StateName(CurrentState())) + " state!");
    if (callback) callback(false);
    return;
  }
  if (instant) {
    InstantPurchase(std::move(callback));
    return;
  }
  if (_services.HelicopterManager.AvailableWorkerCount() < RequiredHelicopterAmount) {
    auto answer = [this, alive = Lifetime(), callback](bool buyInstantly) {
      // After the object is gone the caller's callback is dropped without being called.
      if (alive.expired()) return;
      // A second question for the same object may be answered after the first one bought it.
      if (buyInstantly && CurrentState() != State::Locked) {
        LogError(_entry.ObjectKey() + " is no longer for sale; the instant purchase is refused.");
        buyInstantly = false;
      }
      if (buyInstantly) {
        InstantPurchase(callback);
      } else if (callback) {
        callback(false);
      }
    };
    auto body =
        foundation::Localization::Format(foundation::Localization::Key(HelicopterOccupiedPopupRequest::BodyTextKey),
                                         {foundation::EnumExtensions::ToLocalizedString(ObjectType())});
    _services.PopupManager.RequestInSequence(
        sequence, std::make_shared<HelicopterOccupiedPopupRequest>(std::move(body), InstantUnlockCost(), std::move(answer)));
    return;
  }
  auto onResult = [this, alive = Lifetime(), callback = std::move(callback)](
                      bool success, const std::optional<app::Currencies>&, const std::optional<app::StorePurchase>&) {
    if (alive.expired()) return;
    if (success) {
      const bool tutorial =
          _services.TutorialIntermediary.ActiveTutorialType() == foundation::TutorialType::AddFirstHabitatItem;
      // During the tutorial an entry of 600 seconds takes 3; otherwise the entry's own duration
      // applies.
      const double duration = tutorial ? TutorialUnlockDurationSeconds : UnlockTimedDurationSeconds();
      _unlockProcess = std::make_shared<app::NormalUpspeedableProcess>(
          _services.Timing, _services.GameState, _services.GoldCostBucketsProperties.BuildingUpgradeBuckets(), duration,
          CurrenciesSpentReason::HabitatObjectPurchase);
      // The timer and the booking exist before the state changes, so handlers of StateChangedEvent
      // already find both.
      _services.HelicopterManager.TrackDelivery(_uid, _unlockProcess->EndTime());
      SetCurrentState(State::Unlocking);
      StartUnlockRoutine();
    }
    // Called last, so the caller sees the object in Unlocking after a successful spend and still
    // Locked after a refused one.
    if (callback) callback(success);
  };
  _services.GameState.SpendCurrencies(Cost(), 0, false, CurrenciesSpentReason::HabitatObjectPurchase,
                                      std::move(onResult));
}

// Spends the instant price in place of the normal one, with no timer and no helicopter booking.
void HabitatBaseObject::InstantPurchase(std::function<void(bool)> callback) {
  auto onResult = [this, alive = Lifetime(), callback = std::move(callback)](
                      bool success, const std::optional<app::Currencies>&, const std::optional<app::StorePurchase>&) {
    if (alive.expired()) return;
    if (success) {
      _wasUnlockedInstantly = true;
      // Two changes are raised, so handlers see ready for delivery before delivering. Deliver is
      // not needed afterwards; the object waits for the Unlock without arguments.
      SetCurrentState(State::ReadyForDelivery);
      SetCurrentState(State::Delivering);
    }
    if (callback) callback(success);
  };
  _services.GameState.SpendCurrencies(InstantUnlockCost(), 0, false, CurrenciesSpentReason::HabitatObjectPurchase,
                                      std::move(onResult));
}

void HabitatBaseObject::StartUnlockRoutine() {
  // At most one routine waits per object; an earlier one is stopped before its handle is
  // overwritten.
  if (_unlockRoutine) _services.RoutineRunner.StopRoutine(*_unlockRoutine);
  _unlockRoutine = UnlockRoutine(_unlockProcess);
  _services.RoutineRunner.StartRoutine(*_unlockRoutine);
}

// The routine holds its own share of the timer, which stays alive while waited on even if the
// object lets go of it.
host::Routine HabitatBaseObject::UnlockRoutine(std::shared_ptr<app::NormalUpspeedableProcess> process) {
  co_yield std::static_pointer_cast<host::WaitObject>(process);
  // A routine whose timer has been replaced or released must not move the state on.
  if (_unlockProcess != process) co_return;
  // A cancelled timer ends here too: nothing cancels one today.
  SetCurrentState(State::ReadyForDelivery);
  // Ends the booking made when the timed purchase was paid. Handlers of the state change above
  // still find UnlockProcess set, as it is released only afterwards.
  _services.HelicopterManager.FinishTracking(_uid);
  _unlockProcess.reset();
  _unlockRoutine.reset();
}

// ---- delivery

void HabitatBaseObject::Deliver() {
  if (CurrentState() == State::ReadyForDelivery) SetCurrentState(State::Delivering);
}

void HabitatBaseObject::Unlock() {
  // The state changes before the reward is paid, so a repeated call stops at this check and the
  // reward is earned once.
  if (CurrentState() != State::Delivering) return;
  SetCurrentState(State::Unlocked);
  _services.GameState.EarnCurrencies(UnlockReward(), CurrenciesEarnedReason::BuildHabitatObject,
                                     economy::FlyingCurrenciesData(nullptr, 1, 1.0f));
}

// ---- food tray

void HabitatFoodTrayObject::SetTrayState(ETrayState state) {
  if (state == _trayState) return;
  _trayState = state;
  TrayStateChangedEvent.Raise();
}

void HabitatFoodTrayObject::UpdateTrayState(ETrayState state, AnimalNeeds foodType) {
  // Set before the state so that handlers of TrayStateChangedEvent read the new food. A new food
  // with an unchanged state, such as Full to Full, is stored without raising the event.
  _foodType = foodType;
  SetTrayState(state);
}

}  // namespace fernwake::habitats
