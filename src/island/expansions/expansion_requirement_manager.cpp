/*
 * Loads two counters from a storage node, steps them in memory and uses the purchase count to
 * select an expansion record. The stepping methods change only the members, so a new value reaches
 * the node when Serialize runs. Steps are computed in 64 bits and stop at the 32-bit limits
 * instead of wrapping.
 */
#include "island/expansions/expansion_requirement_manager.h"

#include <algorithm>
#include <limits>

#include "app/device/record_reads.h"

namespace fernwake::island {

namespace {

constexpr const char* Owner = "ExpansionRequirementManager";

// Counters from old or damaged saves may sit at an end of the range: they stop there.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

ExpansionRequirementManager::ExpansionRequirementManager(
    persistence::StorageDictionary storage, const app::ExpansionRequirementProperties& expansionRequirementProperties)
    : _storage(std::move(storage)), _expansionRequirementProperties(expansionRequirementProperties) {
  // No range check here: a negative or huge saved count is kept, and the lookup clamps it.
  _currentPosition = app::records::Read<int32_t>(_storage, CurrentPositionKey, 0, Owner);
  _goldCostCounter = app::records::Read<int32_t>(_storage, GoldCostCounterKey, 0, Owner);
}

const app::ExpansionProperties* ExpansionRequirementManager::GetExpansionProperties() const {
  return GetExpansionProperties(_currentPosition);
}

const app::ExpansionProperties* ExpansionRequirementManager::GetExpansionProperties(int32_t position) const {
  const auto& all = _expansionRequirementProperties.AllExpansionProperties();
  // The balance root has logged a list without records.
  if (all.empty()) return nullptr;
  const int64_t last = static_cast<int64_t>(all.size()) - 1;
  // Widened before subtracting, since the lowest int32_t minus 1 would overflow. With five
  // records, position 3 gives index 2, −4 gives 0 and 9 gives 4.
  const int64_t index = std::clamp<int64_t>(static_cast<int64_t>(position) - 1, 0, last);
  return &all[static_cast<size_t>(index)];
}

void ExpansionRequirementManager::OnExpansionPurchased() {
  // This can change the selected record, so read the price of the current purchase first.
  _currentPosition = Saturated(static_cast<int64_t>(_currentPosition) + 1);
}

void ExpansionRequirementManager::IncrementGoldCostCounter() {
  // A counter at −10 jumps straight to −3, while 5 becomes 6.
  _goldCostCounter =
      std::max(MinimumGoldCostCounterAfterIncrement, Saturated(static_cast<int64_t>(_goldCostCounter) + 1));
}

void ExpansionRequirementManager::DecrementGoldCostCounter() {
  _goldCostCounter = Saturated(static_cast<int64_t>(_goldCostCounter) - 1);
}

persistence::StorageDictionary ExpansionRequirementManager::Serialize() {
  _storage.Set(CurrentPositionKey, _currentPosition);
  _storage.Set(GoldCostCounterKey, _goldCostCounter);
  return _storage;
}

}  // namespace fernwake::island
