#pragma once
// What the next land expansion costs does not depend on the block but on how many blocks were
// bought so far, on every island together, and on how often gold paid for them. The manager keeps
// both counters and hands out the expansion record the purchase count selects.
//
// Saved on the game root's "ExpansionCostManager": "CurrentPosition" and "GoldCostCounter". The
// node comes from the save: a value of the wrong kind reads as 0, logged.

#include <cstdint>

#include "app/records/expansion_properties.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {

class ExpansionRequirementManager {
 public:
  static constexpr const char* CurrentPositionKey = "CurrentPosition";
  static constexpr const char* GoldCostCounterKey = "GoldCostCounter";
  static constexpr int32_t MinimumGoldCostCounterAfterIncrement = -3;

  // The records must outlive the manager.
  ExpansionRequirementManager(persistence::StorageDictionary storage,
                              const app::ExpansionRequirementProperties& expansionRequirementProperties);

  // Purchases counted so far.
  int32_t CurrentPosition() const { return _currentPosition; }
  int32_t GoldCostCounter() const { return _goldCostCounter; }
  void SetGoldCostCounter(int32_t counter) { _goldCostCounter = counter; }

  // The record for CurrentPosition.
  const app::ExpansionProperties* GetExpansionProperties() const;
  // The record at index position − 1, clamped to the list: positions 0 and 1 both take the first
  // record, and the last serves every position beyond the list. None without records.
  const app::ExpansionProperties* GetExpansionProperties(int32_t position) const;

  void OnExpansionPurchased();
  // Up by one, never below −3 afterwards.
  void IncrementGoldCostCounter();
  // Down by one, with no lower bound.
  void DecrementGoldCostCounter();

  persistence::StorageDictionary Serialize();

 private:
  persistence::StorageDictionary _storage;
  const app::ExpansionRequirementProperties& _expansionRequirementProperties;
  int32_t _currentPosition = 0;
  int32_t _goldCostCounter = 0;
};

}  // namespace fernwake::island
