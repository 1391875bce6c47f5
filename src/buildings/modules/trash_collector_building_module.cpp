/*
 * Counts caught trash against a capacity and pays out when a full can is pressed. A caller asks
 * CanCollectTrash and then calls CollectTrash, which raises the count until OnPressed finds the
 * can full and EmptyTrash pays and resets it. SetBuildingLevel replaces range, capacity and
 * rewards from the level records and then fits the count to the new capacity. After loading, the
 * count changes through one setter, which tells the listeners.
 */
#include "buildings/modules/trash_collector_building_module.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app/device/record_reads.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "host/core/log.h"

namespace fernwake::buildings {
namespace {

constexpr const char* kOwner = "TrashCollectorBuildingModule";

// Balance numbers may be anything: a difference or product beyond the range stops at its end.
template <class T>
T SaturatedSub(T a, T b) {
  T result{};
  if (!__builtin_sub_overflow(a, b, &result)) return result;
  // A difference can overflow only when the signs differ, so the sign of b tells which end was
  // passed: for int32_t, 2000000000 - (-2000000000) stops at 2147483647.
  return b > 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

int64_t SaturatedMul(int64_t a, int64_t b) {
  int64_t result = 0;
  if (!__builtin_mul_overflow(a, b, &result)) return result;
  // An overflowing product has no zero factor, so comparing the signs is enough to pick the end.
  return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

}  // namespace

TrashCollectorBuildingModule::TrashCollectorBuildingModule(
    persistence::StorageDictionary storage, const std::vector<app::TrashCanBuildingLevelProperties>& levelProperties,
    economy::GameState& gameState, economy::GameStats& gameStats)
    : _storage(std::move(storage)), _levelProperties(levelProperties), _gameState(gameState), _gameStats(gameStats) {
  _range = app::records::Read<int32_t>(_storage, RangeKey, 0, kOwner);
  _capacity = app::records::Read<int32_t>(_storage, CapacityKey, 0, kOwner);
  _xpPerTrash = app::records::Read<int64_t>(_storage, XPWhenFullKey, 0, kOwner);
  _appealWhenFull = app::records::Read<int64_t>(_storage, AppealWhenFullKey, 0, kOwner);
  _trashCollectedCount = app::records::Read<int32_t>(_storage, TrashCollectedCountKey, 0, kOwner);
  // Needs the capacity read above. With capacity 10, a saved count of 12 becomes 10 and -3 becomes
  // 0.
  ClampTrashCollectedCount(true);
}

void TrashCollectorBuildingModule::ClampTrashCollectedCount(bool fromSave) {
  const int32_t upper = std::max(_capacity, 0);
  int32_t clamped = _trashCollectedCount;
  if (clamped < 0) clamped = 0;
  // Without a capacity there is no upper bound to hold it to; the count waits for the level.
  else if (_capacity >= 1 && clamped > upper) clamped = upper;
  if (clamped == _trashCollectedCount) return;
  const std::string text = std::string("[") + kOwner + "] " + TrashCollectedCountKey + " " +
                           std::to_string(_trashCollectedCount) + (fromSave ? " loaded" : " at the level change") +
                           " outside 0 to the capacity " + std::to_string(_capacity) + "; it is set to " +
                           std::to_string(clamped) + ".";
  // A damaged save is an error; a level holding less than the saved count (a changed balance)
  // only a warning.
  if (fromSave) host::EngineLog::Error(text);
  else host::EngineLog::Warning(text);
  SetTrashCollectedCount(clamped);
}

void TrashCollectorBuildingModule::SetTrashCollectedCount(int32_t count) {
  if (count == _trashCollectedCount) return;
  _trashCollectedCount = count;
  TrashCollectedCountUpdatedEvent.Raise();
}

void TrashCollectorBuildingModule::SetBuildingLevel(int32_t level) {
  // Without records the loaded numbers stay in force; clamping an index into an empty list would
  // have no valid result.
  if (_levelProperties.empty()) return;
  const int64_t last = static_cast<int64_t>(_levelProperties.size()) - 1;
  const auto& current = _levelProperties[static_cast<size_t>(std::clamp<int64_t>(level, 0, last))];
  // Widened before adding 1, so the largest level cannot overflow. With three records, level 2
  // gives index 2 for both current and next, and every next-level difference is 0.
  const auto& next = _levelProperties[static_cast<size_t>(std::clamp<int64_t>(int64_t{level} + 1, 0, last))];
  const int32_t oldRange = _range;
  _range = current.Range();
  _capacity = current.Capacity();
  _xpPerTrash = current.XP();
  _appealWhenFull = current.Appeal();
  _extraRangeNextLevel = SaturatedSub(next.Range(), current.Range());
  _extraCapacityNextLevel = SaturatedSub(next.Capacity(), current.Capacity());
  _xpPerTrashNextLevel = SaturatedSub(next.XP(), current.XP());
  _extraAppealWhenFullNextLevel = SaturatedSub(next.Appeal(), current.Appeal());
  // The area already contains the old range, so just the difference is added: going from 2 to 3
  // grows it by 1.
  if (_range != oldRange) _areaOfEffect = _areaOfEffect.AddRange(SaturatedSub(_range, oldRange));
  // Comes last, so listeners told of a changed count already see the new level's numbers.
  ClampTrashCollectedCount(false);
}

void TrashCollectorBuildingModule::UpdateBuildingArea(foundation::GridArea area) {
  _areaOfEffect = area.AddRange(_range);
}

bool TrashCollectorBuildingModule::CanCollectTrash(foundation::GridArea area) const {
  return !_isSuspended && _capacity >= 1 && _trashCollectedCount < _capacity && area.IsOverlapping(_areaOfEffect);
}

// Checks neither room, range nor suspension; that is what CanCollectTrash is asked for beforehand.
void TrashCollectorBuildingModule::CollectTrash() {
  if (_trashCollectedCount == std::numeric_limits<int32_t>::max()) return;
  SetTrashCollectedCount(_trashCollectedCount + 1);
  TrashCollectedEvent.Raise(1);
}

bool TrashCollectorBuildingModule::OnPressed() {
  // Suspension is not considered here: a suspended can that is full still pays out.
  if (!IsFull()) return false;
  EmptyTrash();
  return true;
}

void TrashCollectorBuildingModule::EmptyTrash() {
  // The reward must be worked out before the count is reset. At 5 experience per piece, 10 pieces
  // pay 50, while the appeal is paid once whatever the count.
  app::Currencies reward{app::Currency::XPCurrency(SaturatedMul(_xpPerTrash, _trashCollectedCount)),
                         app::Currency::AppealCurrency(_appealWhenFull)};
  _gameState.EarnCurrencies(reward, foundation::CurrenciesEarnedReason::TrashCan,
                            economy::FlyingCurrenciesData(this, 1, 1.0f));
  SetTrashCollectedCount(0);
  _gameStats.Buildings().TrashCanEmptied();
  RewardCollectedEvent.Raise(reward);
}

persistence::StorageDictionary TrashCollectorBuildingModule::Serialize() const {
  // The next-level differences are not saved; SetBuildingLevel works them out again.
  persistence::StorageDictionary node = _storage;
  node.Set(RangeKey, _range);
  node.Set(CapacityKey, _capacity);
  node.Set(XPWhenFullKey, _xpPerTrash);
  node.Set(AppealWhenFullKey, _appealWhenFull);
  node.Set(TrashCollectedCountKey, _trashCollectedCount);
  return node;
}

}  // namespace fernwake::buildings
