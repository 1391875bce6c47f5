#pragma once
// A trash can: it catches the trash that would fall on roads within its range, up to its capacity,
// while it is not suspended; a tap on a full can empties it for the experience of every piece and
// its appeal, paid with TrashCan and flying from this module. A tap on a can with room does
// nothing and passes on. Range, capacity and rewards come from the can's level records; they are
// also saved, so a loaded can has its area before its level is pushed (a new can starts at range
// 0). A raised range widens the area of effect without an area event.
//
// A level record with a capacity below 1 is a balance error (its record logs it): such a can
// catches nothing and is never full, instead of catching for ever without being emptied.
//
// Saved on the can's child "TrashCollectorModule": "Range", "Capacity", "XPWhenFull" (the
// experience per piece), "AppealWhenFull" and "TrashCollectedCount". A value of the wrong kind
// reads as its default and a count outside 0 to the capacity is clamped, both logged; a level
// pushed with less room than the count holds clamps it too.

#include <cstdint>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/building_level_properties.h"
#include "buildings/ports/trash.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "island/building_module_interfaces.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {
class GameState;
class GameStats;
}  // namespace fernwake::economy

namespace fernwake::buildings {

class TrashCollectorBuildingModule final : public island::IBuildingInputModule,
                                           public island::IBuildingSuspendableModule,
                                           public island::IBuildingLevelModule,
                                           public island::IBuildingAreaModule,
                                           public ITrashCollector,
                                           public persistence::IStorable {
 public:
  static constexpr const char* StorageKey = "TrashCollectorModule";
  static constexpr const char* RangeKey = "Range";
  static constexpr const char* CapacityKey = "Capacity";
  static constexpr const char* XPWhenFullKey = "XPWhenFull";
  static constexpr const char* AppealWhenFullKey = "AppealWhenFull";
  static constexpr const char* TrashCollectedCountKey = "TrashCollectedCount";

  // The records, the game state and the statistics must outlive the module.
  TrashCollectorBuildingModule(persistence::StorageDictionary storage,
                               const std::vector<app::TrashCanBuildingLevelProperties>& levelProperties,
                               economy::GameState& gameState, economy::GameStats& gameStats);

  int32_t Range() const { return _range; }
  int32_t Capacity() const { return _capacity; }
  int64_t XPPerTrash() const { return _xpPerTrash; }
  int64_t AppealWhenFull() const { return _appealWhenFull; }
  int32_t ExtraRangeNextLevel() const { return _extraRangeNextLevel; }
  int32_t ExtraCapacityNextLevel() const { return _extraCapacityNextLevel; }
  int64_t XPPerTrashNextLevel() const { return _xpPerTrashNextLevel; }
  int64_t ExtraAppealWhenFullNextLevel() const { return _extraAppealWhenFullNextLevel; }
  int32_t TrashCollectedCount() const { return _trashCollectedCount; }
  bool IsFull() const { return _capacity > 0 && _trashCollectedCount >= _capacity; }
  bool IsSuspended() const { return _isSuspended; }

  // Pays XP per piece × count and the appeal, resets the count and counts the emptying.
  void EmptyTrash();

  island::BuildingInputPriority Priority() const override {
    return island::BuildingInputPriority::TrashCollectorModule;
  }
  bool OnPressDown(host::Vector2) override { return false; }
  bool OnPressUp() override { return false; }
  // Empties a full can; whether it was full.
  bool OnPressed() override;
  bool OnLongPressed() override { return false; }
  bool OnDrag(host::Vector2) override { return false; }

  void SetSuspensionStatus(bool isSuspended) override { _isSuspended = isSuspended; }
  void SetBuildingLevel(int32_t level) override;

  foundation::GridArea AreaOfEffect() const override { return _areaOfEffect; }
  // The can's area grown by the range.
  void UpdateBuildingArea(foundation::GridArea area) override;
  void EvaluateArea() override {}

  bool IsInCollectorArea(foundation::GridArea area) const override { return area.IsOverlapping(_areaOfEffect); }
  bool CanCollectTrash(foundation::GridArea area) const override;
  void CollectTrash() override;

  persistence::StorageDictionary Serialize() const override;

  // (amount) a piece was caught.
  host::Event<int32_t> TrashCollectedEvent;
  // (reward) the can was emptied.
  host::Event<const app::Currencies&> RewardCollectedEvent;
  host::Event<> TrashCollectedCountUpdatedEvent;

 private:
  void SetTrashCollectedCount(int32_t count);
  // A count outside 0 to the capacity is brought inside, logged; no upper bound while there is no
  // capacity.
  void ClampTrashCollectedCount(bool fromSave);

  persistence::StorageDictionary _storage;
  const std::vector<app::TrashCanBuildingLevelProperties>& _levelProperties;
  economy::GameState& _gameState;
  economy::GameStats& _gameStats;
  foundation::GridArea _areaOfEffect{};
  int32_t _trashCollectedCount = 0;
  bool _isSuspended = false;
  int32_t _range = 0;
  int32_t _capacity = 0;
  int64_t _xpPerTrash = 0;
  int64_t _appealWhenFull = 0;
  int32_t _extraRangeNextLevel = 0;
  int32_t _extraCapacityNextLevel = 0;
  int64_t _xpPerTrashNextLevel = 0;
  int64_t _extraAppealWhenFullNextLevel = 0;
};

}  // namespace fernwake::buildings
