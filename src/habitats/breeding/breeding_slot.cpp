/*
 * Runs one breeding attempt from timer to roll to freed slot, and saves and restores it. A start
 * creates a process and a routine that waits on it; when the wait ends, the routine rolls, reports
 * to the animal slot and raises the ended event. The result stays until the animal slot's state
 * leaves the breeding states. During suspension a second routine keeps setting the timer back to
 * the remembered remainder. Loading reads the saved fields first, then links them to the habitat,
 * and keeps them for a later try when that fails.
 */
#include "habitats/breeding/breeding_slot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/device/record_reads.h"
#include "app/popups/get_more_popup_request.h"
#include "foundation/routines/clock_waits.h"
#include "habitats/habitat_add_family_member_popup_request.h"
#include "host/core/log.h"
#include "host/math/random.h"

namespace fernwake::habitats {

using foundation::AnimalAge;
using foundation::AnimalGender;
using foundation::CurrenciesSpentReason;
using persistence::StorageDictionary;
using AnimalState = island::IHabitatAnimalSlot::State;

namespace {

constexpr std::string_view Owner = "BreedingSlot";

// Never pinned below this while suspended, so the timer cannot run out between two pins.
constexpr double MinimumSuspendedSeconds = 1.0;

}  // namespace

BreedingSlot::BreedingSlot(StorageDictionary storage, const foundation::Timing& timing, economy::GameState& gameState,
                           economy::GameStats& gameStats, foundation::RoutineRunner& routineRunner,
                           const app::GoldCostBuckets& goldCostBuckets, float baseChanceMaximum, IBreedingPark* park)
    : _storage(std::move(storage)),
      _timing(timing),
      _gameState(gameState),
      _gameStats(gameStats),
      _routineRunner(routineRunner),
      _goldCostBuckets(goldCostBuckets),
      _baseChanceMaximum(baseChanceMaximum),
      _park(park) {
  // Runs in the body, once every reference is bound: a stored breeding rebuilds its process and
  // starts its routine from here.
  Load();
}

BreedingSlot::~BreedingSlot() { Release(); }

// The routines and the state handler use this slot through a raw pointer, so they must end before
// it does. A second call finds empty handles and stops nothing.
void BreedingSlot::Release() {
  StopRoutine(_breedingRoutine);
  StopRoutine(_suspendedRoutine);
  _animalSlotSubscription.Reset();
}

void BreedingSlot::StopRoutine(std::optional<host::Routine>& routine) {
  if (!routine) return;
  _routineRunner.StopRoutine(*routine);
  routine.reset();
}

// ---- read-outs

HabitatAnimalSlot* BreedingSlot::AnimalSlot() const { return _animalSlotAlive.expired() ? nullptr : _animalSlot; }

// The habitat is not owned. Its lifetime token guards the raw pointer, so callers get none once
// the building is gone and must check for that.
IBreedingHabitat* BreedingSlot::Habitat() const { return _habitatAlive.expired() ? nullptr : _habitat; }

// None means there is no living animal slot, which differs from a base chance of zero.
std::optional<float> BreedingSlot::GetBaseBreedingChance() const {
  if (const HabitatAnimalSlot* slot = AnimalSlot()) return slot->BaseBreedingChance();
  return std::nullopt;
}

const foundation::IBaseTimeGroup* BreedingSlot::TimeGroup() const {
  return _timing.GetTimeGroup(foundation::DeltaTimeType::Game);
}

// Compares animal type and gender, not the attempt. A slot without an animal equals nothing, not
// even itself.
bool BreedingSlot::operator==(const BreedingSlot& other) const {
  const HabitatAnimalSlot* mine = AnimalSlot();
  const HabitatAnimalSlot* theirs = other.AnimalSlot();
  if (!mine || !theirs) return false;
  return mine->AnimalType() == theirs->AnimalType() && mine->Gender() == theirs->Gender();
}

// Agrees with operator==, as equal slots share type and gender. Multiplying the type's hash first
// keeps the pair ordered: a plain xor would give type 1 with gender 0 the same value as type 0
// with gender 1.
size_t BreedingSlot::Hash() const {
  const HabitatAnimalSlot* mine = AnimalSlot();
  if (!mine) return 0;
  return (std::hash<int32_t>{}(static_cast<int32_t>(mine->AnimalType())) * 397) ^
         std::hash<int32_t>{}(static_cast<int32_t>(mine->Gender()));
}

// ---- the roll

bool BreedingSlot::Roll(float successChance, int draw) {
  // Whole percents in integers: a float product would turn 0.29 into 28.999 and lose a roll.
  const int percent = static_cast<int>(std::lround(std::clamp(successChance, 0.0f, 1.0f) * 100.0));
  // A chance of 0.29 gives 29, so draws 1 to 29 succeed and 30 fails. With chance 0 even a draw of
  // 1 fails; with chance 1 a draw of 100 still succeeds.
  return draw <= percent;
}

int BreedingSlot::DrawRoll() { return host::Random::Range(1, 101); }

// ---- chance increases

void BreedingSlot::AddPendingIncrease(float amount, const app::Currency& price) {
  if (!IsFree()) {
    host::EngineLog::Error(std::string(Owner) + ": a pending increase needs a free slot; it is ignored.");
    return;
  }
  // Nothing is spent here. Each amount is kept apart, so the chance can be clamped after every
  // step, while the prices add up to one sum for the start.
  _pendingAmounts.push_back(amount);
  _pendingPrice = _pendingPrice + price;
  OnBreedingChanceChangedEvent.Raise();
}

void BreedingSlot::ClearPendingIncreases() {
  if (_pendingAmounts.empty()) return;
  _pendingAmounts.clear();
  _pendingPrice = app::Currencies{};
  OnBreedingChanceChangedEvent.Raise();
}

// Leaves the slot unchanged and clamps after each amount: 0.5 with two increases of 0.3 becomes
// 0.8, then 1.0.
float BreedingSlot::ChanceWithPendingIncreases(float successChance) const {
  float chance = successChance;
  for (float amount : _pendingAmounts) chance = std::clamp(chance + amount, 0.0f, 1.0f);
  return chance;
}

void BreedingSlot::IncreaseBreedingChance(float amount) {
  const float base = GetBaseBreedingChance().value_or(0.0f);
  // Counts from the higher of the two chances: with a base of 0.4, a current chance of 0.3 and an
  // amount of 0.1, the result is 0.5.
  const float start = std::max(base, _successChance);
  _gameStats.Buildings().BreedingChanceIncreased(1);
  _successChance = std::clamp(start + amount, 0.0f, 1.0f);
  OnBreedingChanceChangedEvent.Raise();
}

void BreedingSlot::BuyBreedingChanceIncrease(float amount, const app::Currency& price,
                                             std::function<void(bool)> callback) {
  if (!IsInProgress()) {
    host::EngineLog::Error(std::string(Owner) + ": a chance increase is bought only while breeding runs.");
    if (callback) callback(false);
    return;
  }
  // The answer to the spend may come after the slot is gone. The token is therefore tested before
  // any member is touched, and in that case the callback is not called either.
  auto onResult = [this, alive = _lifetime.Get(), amount, callback = std::move(callback)](
                      bool success, const std::optional<app::Currencies>&, const std::optional<app::StorePurchase>&) {
    if (alive.expired()) return;
    if (success) IncreaseBreedingChance(amount);
    if (callback) callback(success);
  };
  _gameState.SpendCurrencies(price, CurrenciesSpentReason::Breeding, std::move(onResult));
}

// Changes the animal slot's own base chance, which later attempts start from, not the running
// attempt's chance. With a maximum of 0.32, a base of 0.3 and a step of 0.05 end at 0.32.
void BreedingSlot::IncreaseBaseChance(float chanceIncreaseStep, float baseChanceMaximum) {
  HabitatAnimalSlot* slot = AnimalSlot();
  if (!slot) return;
  slot->SetBaseBreedingChance(std::clamp(slot->BaseBreedingChance() + chanceIncreaseStep, 0.0f, baseChanceMaximum));
}

// ---- life

void BreedingSlot::StartBreeding(HabitatAnimalSlot& animalSlot, IBreedingHabitat& habitat, float successChance,
                                 double duration, int32_t numberOfTimesIncreased) {
  // The old routine stops before its process is replaced, so it cannot finish the new attempt.
  StopRoutine(_breedingRoutine);
  _process = std::make_shared<app::NormalUpspeedableProcess>(_timing, _gameState, _goldCostBuckets, duration,
                                                             CurrenciesSpentReason::Breeding);
  _successChance = std::clamp(successChance, 0.0f, 1.0f);
  _habitat = &habitat;
  _habitatAlive = habitat.Lifetime();
  _hasFinishedBreeding = false;
  _bredSuccessfully = false;
  _hasSeenSuccessScreen = false;
  _baseChanceBeforeFailure.reset();
  _timeRemaining.reset();
  _waitingForLink = false;
  // The caller has already worked these into successChance and the price, so they are dropped
  // without raising the chance event.
  _pendingAmounts.clear();
  _pendingPrice = app::Currencies{};
  TakeAnimalSlot(animalSlot);
  animalSlot.SetBreedingInProgress();
  StartBreedingRoutine();
  // A center already suspended keeps the new timer from running down too.
  if (_isSuspended) {
    // Clearing the flag first makes the call below look like a fresh change. It then reads the
    // remaining time from the new process, as the old remainder was reset above.
    _isSuspended = false;
    OnSuspensionChanged(true);
  }
  OnBreedingStartedEvent.Raise();
  _gameStats.Buildings().BreedingChanceIncreased(numberOfTimesIncreased);
  _gameStats.Buildings().BreedingAttempted();
}

void BreedingSlot::TakeAnimalSlot(HabitatAnimalSlot& animalSlot) {
  // The previous animal slot is left first, so its later state changes cannot complete an attempt
  // that belongs to the new one.
  _animalSlotSubscription.Reset();
  _animalSlot = &animalSlot;
  _animalSlotAlive = animalSlot.Lifetime();
  _animalSlotSubscription = host::EventSubscription<AnimalState>::WhileAlive(
      animalSlot.Lifetime(), animalSlot.StateChangedEvent,
      [this](AnimalState state) { OnAnimalSlotStateChanged(state); });
}

void BreedingSlot::StartBreedingRoutine() {
  StopRoutine(_breedingRoutine);
  _breedingRoutine = BreedingRoutine(_process);
  _routineRunner.StartRoutine(*_breedingRoutine);
}

// Holding its own reference keeps the process alive across the wait, even when the slot has
// dropped or replaced it meanwhile.
host::Routine BreedingSlot::BreedingRoutine(std::shared_ptr<app::NormalUpspeedableProcess> process) {
  while (true) {
    co_yield std::static_pointer_cast<host::WaitObject>(process);
    // Another process has taken over, so this routine leaves without a roll.
    if (_process != process) co_return;
    // A suspended center's timer only ends by a speed-up or a cancel, however long a frame was.
    if (!_isSuspended || !_timeRemaining || process->Speedupped() || process->Cancelled()) break;
    // Puts the time back and waits again on the same process: a remainder of 40 seconds gives 40,
    // one of 0.3 gives 1.
    process->OverrideDuration(std::max(MinimumSuspendedSeconds, *_timeRemaining));
  }
  FinishBreeding();
}

void BreedingSlot::FinishBreeding() {
  const int draw = DrawRoll();
  const bool success = Roll(_successChance, draw);
  // The result is stored before BreedingFinished is called below, so handlers of the animal slot's
  // state already read the finished attempt.
  _bredSuccessfully = success;
  _hasFinishedBreeding = true;
  if (HabitatAnimalSlot* slot = AnimalSlot()) {
    if (success) {
      _baseChanceBeforeFailure.reset();
    } else {
      // Raised once per failed roll, here: the popup only shows the chance before and after.
      _baseChanceBeforeFailure = slot->BaseBreedingChance();
      IncreaseBaseChance(slot->AnimalProperties().GetBreedingProperties(slot->Gender()).ChanceIncreaseStep(),
                         _baseChanceMaximum);
    }
    slot->BreedingFinished(success);
  }
  StopRoutine(_suspendedRoutine);
  _timeRemaining.reset();
  _process.reset();
  // The handle is dropped rather than stopped, because this code runs inside that very routine.
  _breedingRoutine.reset();
  OnBreedingRoutineEndedEvent.Raise(*this);
}

void BreedingSlot::OnBreedingAttemptRevealed() {
  // Stays false after a failed roll, even though the player has seen that result too.
  _hasSeenSuccessScreen = _hasFinishedBreeding && _bredSuccessfully;
  if (HabitatAnimalSlot* slot = AnimalSlot()) slot->SetBabyIsReadyToReveal(false);
}

void BreedingSlot::OnAnimalSlotStateChanged(AnimalState state) {
  switch (state) {
    case AnimalState::NotEnoughCards:
    case AnimalState::BuySlot:
    case AnimalState::RequiresBreeding:
    case AnimalState::Breeding:
    case AnimalState::BreedingReadyToReveal:
      return;
    default:
      // Any state outside the list means the animal slot has moved past breeding, so this slot is
      // freed for the next attempt.
      CompleteBreedingStep();
  }
}

void BreedingSlot::ResetResult() {
  // Must come before the reveal flag is cleared: a state change caused by that call would
  // otherwise re-enter CompleteBreedingStep.
  _animalSlotSubscription.Reset();
  if (HabitatAnimalSlot* slot = AnimalSlot()) slot->SetBabyIsReadyToReveal(false);
  _animalSlot = nullptr;
  _animalSlotAlive.reset();
  _habitat = nullptr;
  _habitatAlive.reset();
  _hasFinishedBreeding = false;
  _bredSuccessfully = false;
  _hasSeenSuccessScreen = false;
  _successChance = 0;
  _baseChanceBeforeFailure.reset();
}

void BreedingSlot::CompleteBreedingStep() {
  // The reset comes first, so listeners receive a slot that no longer has an animal or a habitat.
  ResetResult();
  OnBreedingCompletedEvent.Raise(*this);
}

// Spends nothing itself. It opens the popup for getting more currency when the card cost is not
// affordable, and otherwise the one that adds the family member.
void BreedingSlot::PurchaseAnimal(app::PopupManager& popupManager) {
  HabitatAnimalSlot* slot = AnimalSlot();
  IBreedingHabitat* habitat = Habitat();
  if (!slot || !habitat) {
    host::EngineLog::Error(std::string(Owner) + ": no baby to buy in this slot.");
    return;
  }
  const app::Currency cost = slot->CardCost();
  if (!_gameState.CanAfford(cost)) {
    using Reason = app::GetMorePopupRequest::OpenReason;
    popupManager.RequestInActiveSequence(std::make_shared<app::GetMorePopupRequest>(
        std::make_shared<app::CurrencyDealsRequestData>(cost.Name(), cost.Value()),
        cost.Name() == "Card" ? Reason::BuyCards : Reason::GetMoreGenericCurrency));
    return;
  }
  popupManager.RequestInActiveSequence(std::make_shared<HabitatAddFamilyMemberPopupRequest>(*habitat, *slot, true));
}

// ---- suspension

void BreedingSlot::OnSuspensionChanged(bool isSuspended) {
  const bool was = _isSuspended;
  // Stored even when no timer runs, so that a later start or link can apply the suspension.
  _isSuspended = isSuspended;
  if (!_process || _hasFinishedBreeding || _waitingForLink) return;
  if (isSuspended) {
    // A repeated suspension keeps the running routine and the remainder it already holds.
    if (was && _suspendedRoutine) return;
    // A remainder restored from the save wins over the process's own time; none or zero means it
    // has yet to be taken.
    if (!_timeRemaining || *_timeRemaining == 0.0) _timeRemaining = std::max(0.0, _process->TimeLeft());
    StopRoutine(_suspendedRoutine);
    _suspendedRoutine = SuspendedRoutine();
    _routineRunner.StartRoutine(*_suspendedRoutine);
  } else {
    StopRoutine(_suspendedRoutine);
    if (_timeRemaining) {
      // Gives back the exact remainder, without the one-second minimum: 0.3 seconds pinned at 1
      // resumes at 0.3.
      _process->OverrideDuration(*_timeRemaining);
      _timeRemaining.reset();
    }
  }
}

// The remainder is never counted down here. With 100 seconds left it pins 100, waits 99 and pins
// 100 again; with 0.3 left it pins 1 and waits 0.5.
host::Routine BreedingSlot::SuspendedRoutine() {
  while (_isSuspended && _process && _timeRemaining) {
    // At least a second left, and the next pin comes at least half a second before the end, so a
    // short remainder cannot run out while the center is suspended.
    const double pinned = std::max(MinimumSuspendedSeconds, *_timeRemaining);
    _process->OverrideDuration(pinned);
    co_yield std::make_shared<foundation::WaitForGameTimeSeconds>(_timing, std::max(0.5, pinned - 1.0));
  }
  _suspendedRoutine.reset();
}

// ---- save

void BreedingSlot::Load() {
  using app::records::Read;
  _hasFinishedBreeding = Read<bool>(_storage, HasFinishedBreedingKey, false, Owner);
  _bredSuccessfully = Read<bool>(_storage, BredSuccessfullyKey, false, Owner);
  _timeRemaining = app::records::ReadOptional<double>(_storage, TimeRemainingKey, Owner);
  _hasSeenSuccessScreen = Read<bool>(_storage, HasSeenSuccessScreenKey, false, Owner);
  _successChance = Read<float>(_storage, SuccessChanceKey, 0.0f, Owner);
  _baseChanceBeforeFailure = app::records::ReadOptional<float>(_storage, BaseChanceBeforeFailureKey, Owner);
  _storedHabitatId = app::records::ReadText(_storage, HabitatKey, "", Owner);
  _storedGender = Read<int32_t>(_storage, AnimalGenderKey, static_cast<int32_t>(AnimalGender::Male), Owner);
  if (const auto process = app::records::OptionalChild(_storage, BreedUpspeedableProcessKey, Owner)) {
    _process = std::make_shared<app::NormalUpspeedableProcess>(*process, _timing, _gameState, _goldCostBuckets);
  }
  // Comes last because linking uses the identifier, gender and remainder read above. A finished
  // attempt has no process but still needs its animal slot; a free slot has neither and skips the
  // link.
  if (_process || !_storedHabitatId.empty()) LinkAndResume();
}

void BreedingSlot::LinkAndResume() {
  if (!Link()) return;
  // A finished attempt only needed its link back; there is no timer to resume.
  if (!_process) return;
  // Pinned before the manager hands over the center's suspension, so no time is lost.
  if (_timeRemaining) _process->OverrideDuration(*_timeRemaining);
  if (HabitatAnimalSlot* slot = AnimalSlot()) slot->SetBreedingInProgress();
  StartBreedingRoutine();
  if (_isSuspended) {
    // As in StartBreeding, a suspension received while waiting for the link is replayed as a
    // change. A stored remainder is kept and pinned again.
    _isSuspended = false;
    OnSuspensionChanged(true);
  }
}

bool BreedingSlot::Link() {
  const auto gender = static_cast<AnimalGender>(_storedGender);
  IBreedingHabitat* habitat = _park && !_storedHabitatId.empty() ? _park->FindHabitat(_storedHabitatId) : nullptr;
  HabitatAnimalSlot* slot = habitat ? habitat->TryGetHabitatAnimal(AnimalAge::Baby, gender) : nullptr;
  if (!habitat) {
    host::EngineLog::Warning("Breeding Slot could not find habitat building: " + _storedHabitatId);
  } else if (!slot) {
    host::EngineLog::Warning("Breeding Slot could not find animal slot: " + std::to_string(_storedGender));
  }
  if (!habitat || !slot) {
    // Kept as stored for a later link: dropping it would lose the paid start and increases.
    _waitingForLink = true;
    return false;
  }
  _waitingForLink = false;
  _habitat = habitat;
  _habitatAlive = habitat->Lifetime();
  TakeAnimalSlot(*slot);
  return true;
}

// Does nothing unless an earlier link failed, so it can be called whenever the park changes.
void BreedingSlot::TryLinkPending() {
  if (_waitingForLink) LinkAndResume();
}

StorageDictionary BreedingSlot::Serialize() const {
  // Starts from the loaded node, so a value that no longer applies must be removed explicitly or
  // the old one would return on the next load. Pending increases are not written.
  StorageDictionary node = _storage;
  if (_process) {
    node.Set(BreedUpspeedableProcessKey, *_process);
  } else {
    node.Remove(BreedUpspeedableProcessKey);
  }
  // A slot waiting for its habitat writes its link back as it read it.
  if (const HabitatAnimalSlot* slot = AnimalSlot()) {
    node.Set(AnimalGenderKey, static_cast<int32_t>(slot->Gender()));
  } else if (_waitingForLink) {
    node.Set(AnimalGenderKey, _storedGender);
  } else {
    node.Remove(AnimalGenderKey);
  }
  if (const IBreedingHabitat* habitat = Habitat()) {
    node.Set(HabitatKey, habitat->UniqueIdentifier());
  } else if (_waitingForLink) {
    node.Set(HabitatKey, _storedHabitatId);
  } else {
    node.Remove(HabitatKey);
  }
  node.Set(SuccessChanceKey, _successChance);
  node.Set(HasFinishedBreedingKey, _hasFinishedBreeding);
  node.Set(BredSuccessfullyKey, _bredSuccessfully);
  node.Set(TimeRemainingKey, _timeRemaining);
  node.Set(HasSeenSuccessScreenKey, _hasSeenSuccessScreen);
  if (_baseChanceBeforeFailure) {
    node.Set(BaseChanceBeforeFailureKey, *_baseChanceBeforeFailure);
  } else {
    node.Remove(BaseChanceBeforeFailureKey);
  }
  return node;
}

}  // namespace fernwake::habitats
