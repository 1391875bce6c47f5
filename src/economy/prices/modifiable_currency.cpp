/*
 * Works out the price to charge now from a base currency and the effectors that may change it. Of
 * the effectors in effect, only the one with the highest priority is applied, always to the base,
 * so discounts never add up. A lock freezes the current result until its last requester lets go.
 * Only the base is saved; effectors are handed in again on construction, and locks don't outlast
 * the object.
 */
#include "economy/prices/modifiable_currency.h"

#include "app/device/record_reads.h"

namespace fernwake::economy {

namespace {

constexpr std::string_view kOwner = "ModifiableCurrency";

// A missing node gives a nameless currency of 0, and a missing name or value falls back the same
// way on its own.
app::Currency ReadBase(const persistence::StorageDictionary& storage) {
  const std::optional<persistence::StorageDictionary> node =
      app::records::OptionalChild(storage, ModifiableCurrency::BaseCurrencyKey, kOwner);
  if (!node) return app::Currency("", 0);
  return app::Currency(app::records::ReadText(*node, app::Currency::NameKey, "", kOwner),
                       app::records::Read<int64_t>(*node, app::Currency::ValueKey, int64_t{0}, kOwner));
}

}  // namespace

ExpansionDiscountCurrencyModificationEffector::ExpansionDiscountCurrencyModificationEffector(
    foundation::EventQuerier& querier, DiscountType discountType)
    : EventCurrencyModificationEffector(querier,
                                        [discountType](foundation::EventQuerier& q) {
                                          return q.GetEmergencyExpansionsEventByDiscountType(discountType);
                                        }),
      _discountType(discountType) {}

// Stricter than the base class: a running event counts only if its discount type is the one this
// effector was made for.
bool ExpansionDiscountCurrencyModificationEffector::HasEffect() const {
  const foundation::EmergencyExpansionsEvent* event = ActiveEvent();
  return event && event->Specs().DiscountType == _discountType;
}

app::Currency ExpansionDiscountCurrencyModificationEffector::GetModifiedCurrency(
    const app::Currency& baseCurrency) const {
  const foundation::EmergencyExpansionsEvent* event = ActiveEvent();
  // This can be called without HasEffect being asked first, so it checks for the event itself.
  if (!event) return baseCurrency;
  const int64_t amount =
      app::Currency::Multiply(baseCurrency.Value(), event->Specs().Multiplier, foundation::RoundingMethod::Nearest);
  // The floor keeps a discounted price from reaching zero: 1 × 0.25 rounds to 0 and becomes 1,
  // while 200 × 0.25 stays 50.
  return app::Currency(baseCurrency.Name(), std::max<int64_t>(amount, 1));
}

ModifiableCurrency::ModifiableCurrency(app::Currency baseCurrency, Effectors effectors)
    : _baseCurrency(std::move(baseCurrency)), _modificationEffectors(std::move(effectors)) {}

ModifiableCurrency::ModifiableCurrency(const persistence::StorageDictionary& storage, Effectors effectors)
    : ModifiableCurrency(ReadBase(storage), std::move(effectors)) {}

persistence::StorageDictionary ModifiableCurrency::Serialize() const {
  persistence::StorageDictionary storage;
  storage.Set(BaseCurrencyKey, _baseCurrency.Serialize());
  return storage;
}

const CurrencyModificationEffector* ModifiableCurrency::HighestPriorityModificationEffector() const {
  const CurrencyModificationEffector* best = nullptr;
  float bestPriority = 0;
  for (const auto& effector : _modificationEffectors) {
    if (!effector || !effector->HasEffect()) continue;
    const float priority = effector->Priority();
    // The null test lets the first active effector win even at priority 0. After that only a
    // strictly higher priority replaces it, so on a tie the earlier one in the list stays. With 30
    // and 90 seconds left the priorities are 70 and 10, and the event ending sooner sets the
    // price.
    if (!best || priority > bestPriority) {
      best = effector.get();
      bestPriority = priority;
    }
  }
  return best;
}

app::Currency ModifiableCurrency::CurrentCurrency() const {
  if (_lockedModification) return *_lockedModification;
  const CurrencyModificationEffector* effector = HighestPriorityModificationEffector();
  return effector ? effector->CalculateModification(_baseCurrency) : _baseCurrency;
}

void ModifiableCurrency::RequestLockCurrentCurrency(const void* requester) {
  _modificationLockRequesters.insert(requester);
  // Only the first request fixes the price; later ones share it. The unchanged base is frozen too,
  // so an event that starts during the lock has no influence.
  if (!_lockedModification) _lockedModification = CurrentCurrency();
}

void ModifiableCurrency::RequestUnlockCurrentCurrency(const void* requester) {
  _modificationLockRequesters.erase(requester);
  // If two requesters hold the lock, the first to leave changes nothing; the price follows the
  // effectors again when the second leaves.
  if (_modificationLockRequesters.empty()) _lockedModification.reset();
}

}  // namespace fernwake::economy
