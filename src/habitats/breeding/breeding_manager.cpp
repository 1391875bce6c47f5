/*
 * Runs the breeding slots of a park: it loads and saves them, sells new ones, starts breedings and
 * reports state changes and a notification. The slots are created when a breeding center is first
 * found and then outlive it, so a center can vanish and return without losing progress. Park
 * changes, slot events and completed purchases all lead to UpdateBreedingState, which refreshes
 * the cached flags and raises the update event. The center is not owned and is used only while its
 * lifetime token holds; purchase answers check such tokens too, since they may arrive late.
 */
#include "habitats/breeding/breeding_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/core/log.h"

namespace fernwake::habitats {

using foundation::AnimalAge;
using foundation::AnimalGender;
using foundation::CurrenciesSpentReason;
using persistence::StorageDictionary;

namespace {

constexpr std::string_view Owner = "BreedingManager";

}  // namespace

BreedingManager::BreedingManager(StorageDictionary storage, const app::BreedingManagerProperties& properties,
                                 economy::GameState& gameState, economy::GameStats& gameStats, IBreedingPark* park,
                                 const foundation::Timing& timing,
                                 const app::GoldCostBucketsProperties& goldCostBucketsProperties,
                                 const std::vector<app::AnimalProperties>& allAnimalProperties,
                                 foundation::RoutineRunner& routineRunner,
                                 island::ILocalNotificationManager* notifications)
    : _storage(std::move(storage)),
      _properties(properties),
      _gameState(gameState),
      _gameStats(gameStats),
      _park(park),
      _timing(timing),
      _goldCostBuckets(goldCostBucketsProperties.ExpansionUnlockBuckets()),
      _allAnimalProperties(allAnimalProperties),
      _routineRunner(routineRunner),
      _notifications(notifications) {
  // The park may be null; then no center is found and the slot list is never created.
  if (_park) {
    if (IBreedingCenter* center = _park->FindBreedingCenter()) InitializeCenter(*center);
    _parkSubscription = host::EventSubscription<>(_park->BuildingsChangedEvent(), [this] { OnParkChanged(); });
  }
  // The notification manager now holds a pointer to this object, which Release must take back.
  if (_notifications) _notifications->RegisterNotificationProvider(this);
}

BreedingManager::~BreedingManager() { Release(); }

// May be called early and runs again from the destructor; the flag makes the second call do
// nothing.
void BreedingManager::Release() {
  if (_released) return;
  _released = true;
  if (_notifications) _notifications->UnregisterNotificationProvider(this);
  _parkSubscription.Reset();
  _suspensionSubscription.Reset();
  // The handlers go before the slots are released, so an event raised during that release cannot
  // call back into this object.
  _slotSubscriptions.clear();
  if (_breedingSlots)
    for (auto& slot : *_breedingSlots) slot->Release();
}

// ---- the center

void BreedingManager::InitializeCenter(IBreedingCenter& center) {
  _suspensionSubscription.Reset();
  // The pointer does not keep the center alive. The token stored next to it tells whether the
  // pointer may still be used, so the two must change together.
  _breedingCenter = &center;
  _breedingCenterAlive = center.Lifetime();
  // Only the first center loads slots from storage. A later one takes over the existing list,
  // since loading again would replace running breedings with their saved state.
  if (!_breedingSlots) {
    _breedingSlots.emplace();
    std::vector<StorageDictionary> nodes;
    if (_storage.Contains(UnlockedBreedingSlotsKey)) {
      try {
        nodes = _storage.GetStorageDicts(UnlockedBreedingSlotsKey);
      } catch (const persistence::StorageError& e) {
        // Unreadable slot data does not stop the game: the list is emptied and the code below then
        // adds one fresh slot.
        host::EngineLog::Error("[" + std::string(Owner) + "]: " + e.what() + " The slots start anew.");
        nodes.clear();
      }
    }
    for (StorageDictionary& node : nodes) _breedingSlots->push_back(NewSlot(std::move(node)));
    // A new game has one slot; the start count only enters MaxSlots.
    if (_breedingSlots->empty()) _breedingSlots->push_back(NewSlot(StorageDictionary{}));
  } else {
    // A habitat that was elsewhere when the slots loaded may be here now.
    for (auto& slot : *_breedingSlots) slot->TryLinkPending();
  }
  _suspensionSubscription = host::EventSubscription<>::WhileAlive(center.Lifetime(), center.SuspensionChangedEvent(),
                                                                  [this] { HandSuspension(); });
  // The event reports only later changes, so the slots must be told the current state once, after
  // they exist.
  HandSuspension();
  // Has to come after the center and its token are set; with no center, the check would find one
  // in the park and call back into this method.
  UpdateBreedingState();
}

void BreedingManager::HandSuspension() {
  const bool suspended = IsSuspended();
  if (_breedingSlots)
    for (auto& slot : *_breedingSlots) slot->OnSuspensionChanged(suspended);
}

bool BreedingManager::IsSuspended() const {
  // The token is tested before the pointer is followed, as the pointer may be stale. Without a
  // living center the answer is false.
  return !_breedingCenterAlive.expired() && _breedingCenter != nullptr && _breedingCenter->IsSuspended();
}

void BreedingManager::OnParkChanged() {
  IBreedingCenter* center = _park ? _park->FindBreedingCenter() : nullptr;
  // Comparing addresses is not enough, because a new center may be built where a destroyed one
  // stood; the expired token tells them apart.
  const bool known = center != nullptr && center == _breedingCenter && !_breedingCenterAlive.expired();
  if (center && !known) {
    // This also links pending slots and updates the state, which is why the method returns here.
    InitializeCenter(*center);
    return;
  }
  if (!center && _breedingCenter) {
    // The slots stay; only the center is forgotten.
    _suspensionSubscription.Reset();
    _breedingCenter = nullptr;
    _breedingCenterAlive.reset();
  }
  if (_breedingSlots)
    for (auto& slot : *_breedingSlots) slot->TryLinkPending();
  UpdateBreedingState();
}

// Every slot, loaded or bought, is made here so that none misses its event subscriptions. An empty
// dictionary stands for a new slot.
std::unique_ptr<BreedingSlot> BreedingManager::NewSlot(StorageDictionary node) {
  auto slot = std::make_unique<BreedingSlot>(std::move(node), _timing, _gameState, _gameStats, _routineRunner,
                                             _goldCostBuckets, _properties.BreedingBaseChanceMaximum(), _park);
  WatchSlot(*slot);
  return slot;
}

void BreedingManager::WatchSlot(BreedingSlot& slot) {
  auto onChange = [this](BreedingSlot& changed) {
    // Listeners to this event run before the flags are recomputed; those who need fresh flags
    // should wait for BreedingStateUpdatedEvent.
    BreedingSlotStateChangedEvent.Raise(changed);
    UpdateBreedingState();
  };
  _slotSubscriptions.emplace_back(slot.OnBreedingRoutineEndedEvent, onChange);
  _slotSubscriptions.emplace_back(slot.OnBreedingCompletedEvent, onChange);
}

// The pointers stay owned by the manager. They survive growth of the list, because the list holds
// unique_ptrs and not the slots themselves.
std::vector<BreedingSlot*> BreedingManager::BreedingSlots() const {
  std::vector<BreedingSlot*> out;
  if (_breedingSlots)
    for (const auto& slot : *_breedingSlots) out.push_back(slot.get());
  return out;
}

// ---- prices

app::Currency BreedingManager::SlotCost(const std::vector<int64_t>& prices, bool cash) const {
  // Without a list (no center yet) the next slot is the second one.
  const int32_t n = _breedingSlots ? UnlockedBreedingSlots() : 1;
  // The first price belongs to the second slot: with one slot unlocked the index is 0, with two it
  // is 1.
  const int64_t index = static_cast<int64_t>(n) - 1;
  // Past the end of the list there is nothing more to buy, which callers recognise by the invalid
  // currency.
  if (index < 0 || index >= static_cast<int64_t>(prices.size())) return app::Currency::Invalid();
  const int64_t price = prices[static_cast<size_t>(index)];
  return cash ? app::Currency::CashCurrency(price) : app::Currency::GoldCurrency(price);
}

app::Currency BreedingManager::GetNextSlotCashCost() const {
  return SlotCost(_properties.BreedingSlotCashUnlockCost(), true);
}

app::Currency BreedingManager::GetNextSlotGoldCost() const {
  return SlotCost(_properties.BreedingSlotGoldUnlockCost(), false);
}

void BreedingManager::UnlockBreedingSlot(bool useCash) {
  if (!_breedingSlots) {
    host::EngineLog::Error("[" + std::string(Owner) + "]: no breeding center yet; no slot can be bought.");
    return;
  }
  const app::Currency price = useCash ? GetNextSlotCashCost() : GetNextSlotGoldCost();
  if (!price.IsValid()) return;
  auto onResult = [this, alive = _lifetime.Get()](bool success, const std::optional<app::Currencies>&,
                                                  const std::optional<app::StorePurchase>&) {
    // The lifetime token must be tested first, since the members may be gone when the answer
    // comes.
    if (alive.expired() || !success || !_breedingSlots) return;
    _breedingSlots->push_back(NewSlot(StorageDictionary{}));
    // HandSuspension reached only the slots that existed then, so a slot bought during a
    // suspension has to be told separately.
    _breedingSlots->back()->OnSuspensionChanged(IsSuspended());
    BreedingSlotCountChangedEvent.Raise();
    UpdateBreedingState();
  };
  // Counted as expansion spending in the statistics, as it always has been.
  _gameState.SpendCurrencies(price, CurrenciesSpentReason::Expansion, std::move(onResult));
}

// ---- breeding

const app::AnimalBreedingProperties* BreedingManager::GetBreedingProperties(foundation::AnimalType animalType,
                                                                            AnimalGender animalGender) const {
  // Returns null for other genders, and likewise below for an animal type without properties, so
  // callers must check.
  if (animalGender != AnimalGender::Male && animalGender != AnimalGender::Female) return nullptr;
  for (const app::AnimalProperties& animal : _allAnimalProperties)
    if (animal.AnimalType() == animalType) return &animal.GetBreedingProperties(animalGender);
  return nullptr;
}

// Pays first and starts the breeding in the answer. The callback may be empty; it receives false
// when nothing can be bred, the spend fails or the price is refunded.
void BreedingManager::StartBreeding(IBreedingHabitat& habitat, AnimalGender animalGender, float successChance,
                                    double duration, BreedingSlot& breedingSlot, const app::Currency& startPrice,
                                    std::function<void(bool)> callback) {
  HabitatAnimalSlot* animalSlot = habitat.TryGetHabitatAnimal(AnimalAge::Baby, animalGender);
  if (!animalSlot || !breedingSlot.IsFree()) {
    host::EngineLog::Warning("[" + std::string(Owner) + "]: nothing to breed here; the start is ignored.");
    if (callback) callback(false);
    return;
  }
  // The start price and the increases chosen before it are one spend: both are paid or neither. The
  // increases are taken as they are now, since the answer may come after the popup has gone.
  const app::Currencies price = (breedingSlot.PendingPrice() + startPrice).WithoutEmpty();
  // A copy, so that the chance applied later matches the price charged now even if the slot's
  // pending increases change in between.
  const std::vector<float> increases = breedingSlot.PendingAmounts();
  economy::GameState::SpendList spendList{{CurrenciesSpentReason::Breeding, price}};
  auto onResult = [this, alive = _lifetime.Get(), &habitat, habitatAlive = habitat.Lifetime(), animalGender,
                   successChance, duration, &breedingSlot, price, increases, callback = std::move(callback)](
                      bool success, const std::optional<app::Currencies>&, const std::optional<app::StorePurchase>&) {
    // Once the manager is gone nothing is touched, and the caller's callback is not called either.
    if (alive.expired()) return;
    if (!success) {
      if (callback) callback(false);
      return;
    }
    // Checked again: the habitat may have lost its baby, or the slot started, while the spend waited.
    HabitatAnimalSlot* slot =
        !habitatAlive.expired() ? habitat.TryGetHabitatAnimal(AnimalAge::Baby, animalGender) : nullptr;
    if (!slot || !breedingSlot.IsFree()) {
      host::EngineLog::Error("[" + std::string(Owner) + "]: the breeding could not start after its price was paid; " +
                             "the price is given back.");
      // Gives back the whole price, both the start price and the increases, as they were paid in
      // one spend.
      _gameState.EarnCurrencies(price, foundation::CurrenciesEarnedReason::BreedingRefund);
      if (callback) callback(false);
      return;
    }
    float chance = successChance;
    // The limit applies after each increase: 0.5 with increases of 0.25 and 0.5 goes to 0.75, then
    // 1.25, which is cut to 1.
    for (float amount : increases) chance = std::clamp(chance + amount, 0.0f, 1.0f);
    breedingSlot.StartBreeding(*slot, habitat, chance, duration, static_cast<int32_t>(increases.size()));
    UpdateBreedingState();
    if (callback) callback(true);
  };
  _gameState.SpendCurrencies(spendList, 0, false, std::move(onResult));
}

bool BreedingManager::TryGetActiveBreedingSlot(const IBreedingHabitat& habitat, AnimalGender gender,
                                               BreedingSlot*& slot) const {
  // Cleared up front, so the caller gets null whenever the result is false.
  slot = nullptr;
  if (!_breedingSlots) return false;
  for (const auto& candidate : *_breedingSlots) {
    // Habitats are compared by address, so two habitats of the same animal type stay distinct.
    if (!candidate->IsActive() || candidate->Habitat() != &habitat) continue;
    const HabitatAnimalSlot* animal = candidate->AnimalSlot();
    if (animal && animal->Gender() == gender) {
      slot = candidate.get();
      return true;
    }
  }
  return false;
}

bool BreedingManager::IsValidBreedingOption(const IBreedingHabitat& habitat, AnimalGender gender) const {
  const HabitatAnimalSlot* animal = habitat.TryGetHabitatAnimal(AnimalAge::Baby, gender);
  // The baby must be waiting for breeding, and the check below rules out one that already occupies
  // an active slot.
  if (!animal || animal->CurrentState() != island::IHabitatAnimalSlot::State::RequiresBreeding) return false;
  BreedingSlot* active = nullptr;
  return !TryGetActiveBreedingSlot(habitat, gender, active);
}

// Looks only at habitats of the current island and ignores whether a slot is free;
// UpdateBreedingState combines both conditions.
bool BreedingManager::HasBreedingOptions() const {
  if (!_park) return false;
  for (const IBreedingHabitat* habitat : _park->CurrentIslandHabitats())
    if (IsValidBreedingOption(*habitat, AnimalGender::Male) || IsValidBreedingOption(*habitat, AnimalGender::Female))
      return true;
  return false;
}

std::vector<IBreedingHabitat*> BreedingManager::CurrentIslandHabitats() const {
  if (!_park) return {};
  return _park->CurrentIslandHabitats();
}

bool BreedingManager::HasAvailableBreedingSlots() const {
  if (!_breedingSlots) return false;
  return std::any_of(_breedingSlots->begin(), _breedingSlots->end(), [](const auto& slot) { return slot->IsFree(); });
}

// Habitat order counts before gender: the first habitat able to breed either gender wins, with
// male asked before female. If none can breed, the first habitat of the wanted type is returned,
// unless canBreedOnly asks for null instead.
IBreedingHabitat* BreedingManager::GetAvailableHabitatForBreeding(std::optional<foundation::AnimalType> animalType,
                                                                  std::optional<AnimalGender> animalGender,
                                                                  bool canBreedOnly) const {
  if (!_park) return nullptr;
  std::vector<AnimalGender> genders;
  if (animalGender) {
    genders.push_back(*animalGender);
  } else {
    genders = {AnimalGender::Male, AnimalGender::Female};
  }
  std::vector<IBreedingHabitat*> habitats;
  for (IBreedingHabitat* habitat : _park->CurrentIslandHabitats())
    if (!animalType || habitat->AnimalType() == *animalType) habitats.push_back(habitat);
  for (IBreedingHabitat* habitat : habitats)
    for (AnimalGender gender : genders)
      if (habitat->CanBreedAnimal(gender)) return habitat;
  if (!canBreedOnly && !habitats.empty()) return habitats.front();
  return nullptr;
}

// ---- state check

void BreedingManager::UpdateBreedingState() {
  // A center that is missing or destroyed is looked up again on each check, so a new one is picked
  // up even without a park event.
  if ((!_breedingCenter || _breedingCenterAlive.expired()) && _park) {
    if (IBreedingCenter* center = _park->FindBreedingCenter()) {
      // Initialising runs this check itself.
      InitializeCenter(*center);
      return;
    }
  }
  // Without a center that has its building view, the flags keep their last values and no event is
  // raised.
  if (!_breedingCenter || _breedingCenterAlive.expired() || !_breedingCenter->HasBuildingView()) return;
  _finishedUnseen = false;
  if (_breedingSlots)
    for (const auto& slot : *_breedingSlots)
      if (slot->IsActive() && slot->HasFinishedBreeding() && !slot->HasSeenSuccessScreen()) _finishedUnseen = true;
  _hasOptions = HasBreedingOptions() && HasAvailableBreedingSlots();
  // Raised after every completed check, even when neither flag changed, so listeners must tolerate
  // repeats.
  BreedingStateUpdatedEvent.Raise();
}

// ---- notification

std::vector<island::NotificationData> BreedingManager::GetNotifications() {
  std::vector<island::NotificationData> out;
  if (!_notifications || !_breedingSlots ||
      !_notifications->CanScheduleNotifications(island::NotificationChannelId::BreedingCenter))
    return out;
  // At most one notification is produced, for the slot that finishes first; on equal times the
  // earlier slot in the list stays.
  const BreedingSlot* earliest = nullptr;
  for (const auto& slot : *_breedingSlots)
    if (slot->IsInProgress() && (!earliest || slot->TimeLeft() < earliest->TimeLeft())) earliest = slot.get();
  if (!earliest) return out;
  island::NotificationData data;
  data.Id = static_cast<int32_t>(island::NotificationId::BreedingCenter);
  data.Channel = island::NotificationChannelId::BreedingCenter;
  // A suspended timer shows its frozen time.
  const double left = earliest->TimeRemaining().value_or(earliest->TimeLeft());
  // Negative time counts as zero and fractions are dropped: 59.9 becomes 59 and -3 becomes 0.
  data.Seconds = static_cast<int64_t>(std::trunc(std::max(0.0, left)));
  data.DescriptionKey = std::string(NotificationDescriptionKey);
  data.Sound = false;
  out.push_back(std::move(data));
  return out;
}

// ---- save

void BreedingManager::Serialize() {
  // With no center found yet the slots were never loaded, so the saved ones are left as they are
  // instead of being overwritten.
  if (!_breedingSlots) return;
  // Written as a list of the slots' maps, in slot order.
  _storage.Set(UnlockedBreedingSlotsKey, *_breedingSlots,
               [](const std::unique_ptr<BreedingSlot>& slot) { return slot->Serialize(); });
}

}  // namespace fernwake::habitats
