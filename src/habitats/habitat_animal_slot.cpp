/*
 * Takes one family member from locked to unlocked: bought with cards, then delivered by a timer or
 * at once for gold, with breeding first for a baby. The state is never set directly: methods
 * change flags and call UpdateState, which derives the state anew and raises StateChangedEvent
 * only on a difference. A timed purchase runs from UnlockSlot through TimedUnlock and the spend
 * result to UnlockRoutine, then waits for Deliver and Unlock. The constructor restores the saved
 * flags and Serialize writes them back; the state itself is not saved.
 */
#include "habitats/habitat_animal_slot.h"

#include <algorithm>
#include <utility>

#include "app/device/record_reads.h"
#include "foundation/text/localization.h"
#include "habitats/helicopter_occupied_popup_request.h"
#include "host/core/log.h"
#include "host/math/guid.h"

namespace fernwake::habitats {

using foundation::AnimalAge;
using foundation::CurrenciesEarnedReason;
using foundation::CurrenciesSpentReason;
using persistence::StorageDictionary;

namespace {

constexpr std::string_view Owner = "HabitatAnimalSlot";

}  // namespace

std::string_view HabitatAnimalSlot::StateName(State state) {
  switch (state) {
    case State::LevelLocked: return "LevelLocked";
    case State::NotEnoughCards: return "NotEnoughCards";
    case State::BuySlot: return "BuySlot";
    case State::Unlocking: return "Unlocking";
    case State::ReadyForDelivery: return "ReadyForDelivery";
    case State::Delivering: return "Delivering";
    case State::Unlocked: return "Unlocked";
    case State::RequiresBreeding: return "RequiresBreeding";
    case State::Breeding: return "Breeding";
    case State::BreedingReadyToReveal: return "BreedingReadyToReveal";
  }
  return "Unknown";
}

HabitatAnimalSlot::HabitatAnimalSlot(StorageDictionary storage, const foundation::Timing& timing,
                                     economy::GameState& gameState, economy::GameStats& gameStats,
                                     foundation::RoutineRunner& routineRunner,
                                     buildings::HelicopterManager& helicopterManager,
                                     const app::GoldCostBucketsProperties& goldCostBucketsProperties,
                                     const app::HabitatBuildingProperties& habitatBuildingProperties,
                                     const app::HabitatBuildingLevelProperties& levelProperties,
                                     const app::AnimalProperties& animalProperties, app::PopupManager& popupManager)
    : _storage(std::move(storage)),
      _timing(timing),
      _gameState(gameState),
      _gameStats(gameStats),
      _routineRunner(routineRunner),
      _helicopterManager(helicopterManager),
      _goldCostBucketsProperties(goldCostBucketsProperties),
      _popupManager(popupManager),
      _habitatBuildingProperties(habitatBuildingProperties),
      _levelProperties(levelProperties),
      _animalProperties(animalProperties) {
  using app::records::Read;
  _uid = app::records::ReadText(_storage, UniqueIdentifierKey, "", Owner);
  // A slot without a saved identifier gets a new one, which Serialize then keeps. It has to stay
  // the same across loads, because the helicopter manager tracks and finishes the delivery under
  // it.
  if (_uid.empty()) _uid = host::NewGuid();
  _isReadyForDelivery = Read<bool>(_storage, IsReadyForDeliveryKey, false, Owner);
  _isUnlocked = Read<bool>(_storage, IsUnlockedKey, false, Owner);
  _isBought = Read<bool>(_storage, IsBoughtKey, false, Owner);
  // Without a saved value an adult counts as bred and a baby does not, so only babies start out
  // needing breeding.
  _wasBredSuccessfully = Read<bool>(_storage, WasBredSuccessfullyKey, Age() == AnimalAge::Adult, Owner);
  _babyIsReadyToReveal = Read<bool>(_storage, BabyIsReadyToRevealKey, false, Owner);
  _animalName = app::records::ReadText(_storage, AnimalNameKey, "", Owner);

  // Computed once: a later balance change does not move the price of a slot already built.
  _unlockInstantCost = app::Currency::GoldCurrency(
      _goldCostBucketsProperties.BuildingConstructionBuckets().GetGoldCostForSeconds(
          UnlockTimedDurationSeconds(), foundation::MultiplierType::UpspeedGoldCost));
  _baseBreedingChance = Read<float>(_storage, BaseBreedingChanceKey, 0.0f, Owner);

  if (const auto process = app::records::OptionalChild(_storage, UnlockProcessKey, Owner)) {
    _unlockProcess = std::make_shared<app::NormalUpspeedableProcess>(
        *process, _timing, _gameState, _goldCostBucketsProperties.BuildingUpgradeBuckets());
  }
  _isNew = Read<bool>(_storage, IsNewKey, false, Owner);

  // Only a slot still locked by level listens for level-ups; OnLevelUp ends the subscription once
  // the level is reached.
  if (IsLevelLocked()) {
    _levelUpSubscription = host::EventSubscription<int32_t, int32_t>::WhileAlive(
        _gameState.Lifetime(), _gameState.LevelUpEvent,
        [this](int32_t oldLevel, int32_t newLevel) { OnLevelUp(oldLevel, newLevel); });
  }
  // The balance decides only between BuySlot and NotEnoughCards, so a slot loaded as bought needs
  // no listener. One that is bought later keeps its listener until Release, without effect:
  // DeriveState returns before it looks at the cards.
  if (!_isBought) {
    _balanceSubscription = decltype(_balanceSubscription)::WhileAlive(
        _gameState.Lifetime(), _gameState.BalanceChangedEvent,
        [this](const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) { UpdateState(); });
  }
  // Comes after all saved fields are read, since DeriveState weighs them together, and before the
  // wait starts, whose end moves the state on from Unlocking.
  UpdateState();
  // The helicopter pool keeps its own saved job: only the wait starts again.
  if (_unlockProcess) StartUnlockRoutine();
}

HabitatAnimalSlot::~HabitatAnimalSlot() { Release(); }

// The routine and both subscriptions work on this object, so they must end before its members do.
// The routine is cleared once stopped, so the destructor can call this again after an explicit
// release.
void HabitatAnimalSlot::Release() {
  if (_unlockRoutine) {
    _routineRunner.StopRoutine(*_unlockRoutine);
    _unlockRoutine.reset();
  }
  _levelUpSubscription.Reset();
  _balanceSubscription.Reset();
}

// ---- state

HabitatAnimalSlot::State HabitatAnimalSlot::DeriveState() const {
  // The order is binding: a paid-for slot never falls back to a buy state, and the level lock
  // hides the breeding states of a baby.
  if (_isUnlocked) return State::Unlocked;
  // Ranks above ReadyForDelivery because Deliver leaves the ready flag set. The delivering flag is
  // not saved, so a slot loaded in the middle of a delivery comes back as ReadyForDelivery and can
  // be delivered again.
  if (_isDelivering) return State::Delivering;
  if (_isReadyForDelivery) return State::ReadyForDelivery;
  if (_unlockProcess) return State::Unlocking;
  if (IsLevelLocked()) return State::LevelLocked;
  // Hides the outcome of the breeding until SetBabyIsReadyToReveal(false): then a bred baby goes
  // on to the card check below, and a failed one to RequiresBreeding.
  if (_babyIsReadyToReveal) return State::BreedingReadyToReveal;
  // The flag is not saved either: after a load the slot shows Breeding only once
  // SetBreedingInProgress has been called again.
  if (_isBreedingInProgress && Age() == AnimalAge::Baby) return State::Breeding;
  if (_wasBredSuccessfully || Age() == AnimalAge::Adult)
    return _gameState.CanAfford(CardCost()) ? State::BuySlot : State::NotEnoughCards;
  return State::RequiresBreeding;
}

void HabitatAnimalSlot::UpdateState() {
  const State state = DeriveState();
  if (state == _currentState) return;
  // Stored before the event is raised, so a listener that leads back into UpdateState finds the
  // new state and does not raise it a second time.
  _currentState = state;
  StateChangedEvent.Raise(state);
}

void HabitatAnimalSlot::OnLevelUp(int32_t oldLevel, int32_t newLevel) {
  // True only for the step that crosses the unlock level, even when several levels are gained at
  // once. For unlock level 5, a step from 3 to 6 passes, while 3 to 4 and 5 to 6 do not.
  if (!(oldLevel < UnlockLevel() && UnlockLevel() <= newLevel)) return;
  _levelUpSubscription.Reset();
  UpdateState();
  _isNew = true;
}

float HabitatAnimalSlot::BaseBreedingChance() const {
  // The higher of the stored chance and the record's chance wins. A stored 0.3 beats a record of
  // 0.25, but a record raised to 0.4 beats it in turn; with nothing stored the 0 gives way to the
  // record.
  return std::max(_baseBreedingChance, _animalProperties.GetBreedingProperties(Gender()).BaseBreedingChance());
}

void HabitatAnimalSlot::SetBabyIsReadyToReveal(bool ready) {
  _babyIsReadyToReveal = ready;
  UpdateState();
}

// ---- purchase

void HabitatAnimalSlot::UnlockSlot(std::string animalName, std::function<void(bool)> callback,
                                   const std::shared_ptr<app::PopupSequence>& sequence, bool instant) {
  if (_currentState != State::BuySlot) {
    host::EngineLog::Error("Cannot unlock " + std::string(Owner) + " while it is in the " +
                           std::string(StateName(_currentState)) + " state!");
    if (callback) callback(false);
    return;
  }
  _animalName = std::move(animalName);
  // Counted as upgrade spending, as the statistics and quests have always read it.
  economy::GameState::SpendList spendList{{CurrenciesSpentReason::BuildingUpgrade, app::Currencies{CardCost()}}};
  if (instant) {
    InstantUnlock(std::move(callback), std::move(spendList));
  } else {
    TimedUnlock(std::move(callback), std::move(spendList), sequence);
  }
}

void HabitatAnimalSlot::TimedUnlock(std::function<void(bool)> callback, economy::GameState::SpendList spendList,
                                    const std::shared_ptr<app::PopupSequence>& sequence) {
  // With no free helicopter nothing is spent yet. The popup offers the instant purchase instead,
  // and its answer either passes the same card spend on to InstantUnlock or reports false. If the
  // slot is gone by the time the answer comes, the callback is not called at all.
  if (_helicopterManager.AvailableWorkerCount() <= 0) {
    auto answer = [this, alive = Lifetime(), callback, spendList](bool buyInstantly) {
      if (alive.expired()) return;
      // A second question for the same slot may be answered after the first one bought it.
      if (buyInstantly && _currentState != State::BuySlot) {
        host::EngineLog::Error(std::string(Owner) + " " + BaseKey() + " is no longer for sale (" +
                               std::string(StateName(_currentState)) + "); the instant purchase is refused.");
        buyInstantly = false;
      }
      if (buyInstantly) {
        InstantUnlock(callback, spendList);
      } else if (callback) {
        callback(false);
      }
    };
    auto body = foundation::Localization::Format(foundation::Localization::Key(HelicopterOccupiedPopupRequest::BodyTextKey),
                                                 {_habitatBuildingProperties.LocalizedName()});
    _popupManager.RequestInSequence(
        sequence, std::make_shared<HelicopterOccupiedPopupRequest>(std::move(body), _unlockInstantCost, std::move(answer)));
    return;
  }
  auto onResult = [this, alive = Lifetime(), callback = std::move(callback)](
                      bool success, const std::optional<app::Currencies>&, const std::optional<app::StorePurchase>&) {
    if (alive.expired()) return;
    if (success) {
      // The timer is created only once the cards are paid. TrackDelivery needs its end time,
      // DeriveState gives Unlocking only when the process is set, and the routine waits on this
      // same object, so it has to come first.
      _unlockProcess = std::make_shared<app::NormalUpspeedableProcess>(
          _timing, _gameState, _goldCostBucketsProperties.BuildingUpgradeBuckets(), UnlockTimedDurationSeconds(),
          CurrenciesSpentReason::HabitatUnlockAnimal);
      _helicopterManager.TrackDelivery(_uid, _unlockProcess->EndTime());
      UpdateState();
      StartUnlockRoutine();
    }
    if (callback) callback(success);
  };
  _gameState.SpendCurrencies(spendList, 0, false, std::move(onResult));
}

// Takes the spend list by value, so adding the gold here leaves the caller's list with the card
// cost alone.
void HabitatAnimalSlot::InstantUnlock(std::function<void(bool)> callback, economy::GameState::SpendList spendList) {
  // The cards and the gold go in one spend: either both are taken or neither.
  spendList.emplace_back(CurrenciesSpentReason::BuildingUpgrade, app::Currencies{_unlockInstantCost});
  auto onResult = [this, alive = Lifetime(), callback = std::move(callback)](
                      bool success, const std::optional<app::Currencies>&, const std::optional<app::StorePurchase>&) {
    if (alive.expired()) return;
    if (success) {
      // Both flags are set on purpose: the first gives Delivering at once, the second is the one
      // that is saved. If the game closes before the animal arrives, the paid slot loads as
      // ReadyForDelivery instead of being for sale again.
      _isDelivering = true;
      _isReadyForDelivery = true;
      _wasUnlockedInstantly = true;
      UpdateState();
    }
    if (callback) callback(success);
  };
  _gameState.SpendCurrencies(spendList, 0, false, std::move(onResult));
}

void HabitatAnimalSlot::StartUnlockRoutine() {
  // Stops an earlier wait so that at most one routine runs for the slot.
  if (_unlockRoutine) _routineRunner.StopRoutine(*_unlockRoutine);
  _unlockRoutine = UnlockRoutine(_unlockProcess);
  _routineRunner.StartRoutine(*_unlockRoutine);
}

// The process is taken by value, so the coroutine holds its own reference and the timer outlives
// any reset of the member during the wait.
host::Routine HabitatAnimalSlot::UnlockRoutine(std::shared_ptr<app::NormalUpspeedableProcess> process) {
  co_yield std::static_pointer_cast<host::WaitObject>(process);
  // If the slot has moved on to another timer or none, this wait belongs to an old one and must
  // change nothing.
  if (_unlockProcess != process) co_return;
  // A cancelled timer ends here too: nothing cancels one today.
  _isReadyForDelivery = true;
  _helicopterManager.FinishTracking(_uid);
  _wasUnlockedInstantly = process->Speedupped();
  UpdateState();
  // Cleared only after the ready flag is set and the state updated. The other way round, an update
  // in between would find neither and could offer a paid slot for sale again.
  _unlockProcess.reset();
  _unlockRoutine.reset();
}

// ---- delivery and breeding

void HabitatAnimalSlot::Deliver() {
  _isDelivering = true;
  UpdateState();
}

void HabitatAnimalSlot::Unlock() {
  // Unlocked is final: a second drop of the same animal must not count or pay it again.
  if (_isUnlocked) {
    host::EngineLog::Warning(std::string(Owner) + " " + BaseKey() + " is unlocked already; the arrival is ignored.");
    return;
  }
  // All flags are set before the reward is paid, because earning can change the balance, and the
  // balance listener calls UpdateState. It then already finds Unlocked, so the state event may
  // come before UnlockRewardReceivedEvent; the last UpdateState covers the case where no listener
  // ran.
  _isBought = true;
  _isReadyForDelivery = false;
  _isUnlocked = true;
  _isDelivering = false;
  _isBreedingInProgress = false;
  _gameStats.Buildings().HandleSpecificFamilyMember(AnimalType(), Age(), Gender(), 1);
  _gameState.EarnCurrencies(UnlockReward(), CurrenciesEarnedReason::UnlockSlot,
                            economy::FlyingCurrenciesData(this, 1, 1.0f));
  UnlockRewardReceivedEvent.Raise(UnlockReward(), foundation::decimal(1));
  UpdateState();
}

void HabitatAnimalSlot::SetBreedingInProgress() {
  _isBreedingInProgress = true;
  UpdateState();
}

// Success and failure both set the reveal flag, so the first UpdateState gives the same state for
// either. The success flag set afterwards ranks lower in DeriveState and raises no further event
// until the reveal is over.
void HabitatAnimalSlot::BreedingFinished(bool success) {
  _isBreedingInProgress = false;
  _babyIsReadyToReveal = true;
  UpdateState();
  if (success) {
    SetBredSuccessful();
  } else {
    UpdateState();
  }
}

// Adds to the bred statistics on every call, so it must be called once per successful breeding.
void HabitatAnimalSlot::SetBredSuccessful() {
  _wasBredSuccessfully = true;
  _gameStats.Buildings().HandleSpecificFamilyMemberBred(AnimalType(), Age(), Gender());
  UpdateState();
}

// ---- save

StorageDictionary HabitatAnimalSlot::Serialize() const {
  // Starts from a copy of the loaded node, so keys that this class does not write are carried over
  // unchanged.
  StorageDictionary node = _storage;
  node.Set(IsReadyForDeliveryKey, _isReadyForDelivery);
  node.Set(IsUnlockedKey, _isUnlocked);
  node.Set(AnimalNameKey, _animalName);
  if (_unlockProcess) {
    node.Set(UnlockProcessKey, *_unlockProcess);
  } else {
    // The copied node may still hold the timer it was loaded with. Left there, a finished timer
    // would be restored at the next load and start its wait again.
    node.Remove(UnlockProcessKey);
  }
  node.Set(UniqueIdentifierKey, _uid);
  node.Set(IsBoughtKey, _isBought);
  node.Set(IsNewKey, _isNew);
  node.Set(WasBredSuccessfullyKey, _wasBredSuccessfully);
  node.Set(BaseBreedingChanceKey, _baseBreedingChance);
  node.Set(BabyIsReadyToRevealKey, _babyIsReadyToReveal);
  return node;
}

}  // namespace fernwake::habitats
