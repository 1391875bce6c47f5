/*
 * Builds an island's expansion blocks from its setup, keeps them in a column-by-row lookup and
 * reacts when one of them changes state. The constructor creates the blocks and subscribes to
 * their events; from then on an opened block makes its side neighbours check again whether they
 * can be bought, loses its scenery and is announced to listeners. Grid queries go from a cell to
 * its block and then to that block's state, which stays in the block itself. Beside the lookup the
 * manager holds a set of the blocks that can be bought now, which has to follow the blocks'
 * events. It also supplies the notification for the next timer to end and pays out, once, the
 * chests of blocks that are already open.
 */
#include "island/expansions/expansion_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/device/record_reads.h"
#include "app/popups/reward_popup_requests.h"
#include "app/rewards/reward.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "host/math/random.h"

namespace fernwake::island {

using foundation::GridIndex;
using State = ExpansionBlockUnlockState;

namespace {
constexpr const char* Owner = "ExpansionManager";

// Gives "(2,3)" for column 2, row 3. The text is also the storage key of the block's node, so a
// changed format would no longer find the blocks already saved.
std::string BlockKey(int32_t column, int32_t row) {
  return "(" + std::to_string(column) + "," + std::to_string(row) + ")";
}
}  // namespace

ExpansionManager::ExpansionManager(persistence::StorageDictionary storage, const app::Properties& properties,
                                   const IslandSetup& setup, IsometricGrid& grid,
                                   ExpansionRequirementManager& requirements, IBuildingBuilder* builder,
                                   economy::GameStats& gameStats, app::GameEventSequenceManager& steps,
                                   app::PopupManager& popupManager, const foundation::Timing& timing,
                                   economy::GameState& gameState, CraneManager& cranes,
                                   foundation::RoutineRunner& runner, ILocalNotificationManager* notifications,
                                   foundation::EventQuerier* eventQuerier, IExpansionChestRewards* chestRewards)
    : _storage(std::move(storage)),
      _properties(properties),
      _popupManager(popupManager),
      _grid(grid),
      _notifications(notifications),
      _chestRewards(chestRewards) {
  // A save without this key reads as false, so the chest payout is still due there.
  _hasMigratedTreasureChests = app::records::Read<bool>(_storage, HasMigratedTreasureChestsKey, false, Owner);
  const auto& buildings = properties.BuildingPropertiesList();
  // A local is enough here, because each block keeps its own copy of the struct; the objects it
  // refers to must outlive the blocks.
  const ExpansionBlockServices services{properties.MultiplierProperties(),
                                        grid,
                                        requirements,
                                        builder,
                                        gameStats,
                                        steps,
                                        buildings.ExpansionSignProperties(),
                                        buildings.ExpansionChestProperties(),
                                        popupManager,
                                        timing,
                                        gameState,
                                        properties.GoldCostBucketsProperties(),
                                        cranes,
                                        runner,
                                        eventQuerier};

  // The entries are gathered in a first pass because the slot formula needs the final _blocksV,
  // which is known only after every entry has been seen.
  std::vector<const IslandSetupExpansion*> entries;
  for (const IslandSetupExpansion& entry : setup.Expansions()) {
    // A negative index would turn into a huge slot number once cast to size_t, so it is dropped
    // before it can reach the table.
    if (entry.Index.x < 0 || entry.Index.y < 0) {
      host::EngineLog::Error(std::string(Owner) + ": expansion entry " + BlockKey(entry.Index.x, entry.Index.y) +
                             " lies outside the grid of blocks and is skipped.");
      continue;
    }
    entries.push_back(&entry);
    _blocksU = std::max(_blocksU, entry.Index.x + 1);
    _blocksV = std::max(_blocksV, entry.Index.y + 1);
  }
  const foundation::GridSize gridSize = grid.Size();
  // The product is taken in 64 bits so that a large block count cannot overflow. A mismatch is
  // only logged; the blocks are still created.
  if (gridSize.u < BlockSizeU * int64_t{_blocksU} || gridSize.v < BlockSizeV * int64_t{_blocksV}) {
    host::EngineLog::Warning("Grid size mismatch: " + std::to_string(_blocksU) + " x " + std::to_string(BlockSizeU) +
                             " > " + std::to_string(gridSize.u) + " or " + std::to_string(_blocksV) + " x " +
                             std::to_string(BlockSizeV) + " > " + std::to_string(gridSize.v));
  }
  // Slots run column by column: slot = column * _blocksV + row. With 3 columns and 2 rows, block
  // (2,1) sits in slot 2 * 2 + 1 = 5. Positions without a setup entry stay null.
  _blocks.assign(static_cast<size_t>(_blocksU) * static_cast<size_t>(_blocksV), nullptr);
  for (const IslandSetupExpansion* entry : entries) {
    const int32_t x = entry->Index.x, y = entry->Index.y;
    ExpansionBlock*& slot = _blocks[static_cast<size_t>(x) * static_cast<size_t>(_blocksV) + static_cast<size_t>(y)];
    // The first entry for a position wins. The check comes before the storage child is fetched, so
    // two blocks never work on the same node.
    if (slot) {
      host::EngineLog::Error(std::string(Owner) + ": a second expansion entry " + BlockKey(x, y) + " is skipped.");
      continue;
    }
    auto block = std::make_unique<ExpansionBlock>(app::records::Child(_storage, BlockKey(x, y), Owner), services,
                                                  *entry, GridIndex(BlockSizeU * x, BlockSizeV * y),
                                                  foundation::GridSize(BlockSizeU, BlockSizeV), setup.IslandId());
    block->CanUnlockChangedEvent.Subscribe(
        [this](ExpansionBlock& changed, bool canUnlock) { OnCanUnlockChanged(changed, canUnlock); });
    block->UnlockedEvent.Subscribe([this](ExpansionBlock& unlocked) { OnUnlocked(unlocked); });
    // A block restored as CanUnlock took that state before the subscription above existed, so it
    // has to be put into the set by hand.
    if (block->State() == State::CanUnlock) _unlockableBlocks.insert(block.get());
    slot = block.get();
    _ownedBlocks.push_back(std::move(block));
  }
  // This list follows slot order and leaves out the empty slots, so loops over it need no null
  // check. _ownedBlocks keeps setup order and only holds ownership.
  for (ExpansionBlock* block : _blocks)
    if (block) _allBlocks.push_back(block);
  // Registration comes last, when GetNotifications can already walk the full list of blocks.
  if (_notifications) _notifications->RegisterNotificationProvider(this);
}

ExpansionManager::~ExpansionManager() {
  if (_notifications) _notifications->UnregisterNotificationProvider(this);
}

// Only the four side neighbours count, not the diagonal ones. An open neighbour without any
// player-buildable surface does not count either, and beyond the edge GetBlock gives null.
bool ExpansionManager::AreNeighboursUnlocked(const ExpansionBlock& block) const {
  const int32_t u = block.U(), v = block.V();
  for (const auto& [du, dv] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
    const ExpansionBlock* neighbour = GetBlock(u + du, v + dv);
    if (neighbour && neighbour->State() == State::Unlocked &&
        neighbour->ContainsSurfaceType(foundation::SurfaceType::AnyPlayerBuildable))
      return true;
  }
  return false;
}

void ExpansionManager::UpdateExpansionBlocks() {
  for (ExpansionBlock* block : _allBlocks) block->UpdateBlock(AreNeighboursUnlocked(*block));
}

// The set is changed before the event is raised, so a listener that reads it sees the new
// situation.
void ExpansionManager::OnCanUnlockChanged(ExpansionBlock& block, bool canUnlock) {
  if (canUnlock) {
    _unlockableBlocks.insert(&block);
  } else {
    _unlockableBlocks.erase(&block);
  }
  ExpansionCanUnlockChangedEvent.Raise(block);
}

// The neighbours' check reads this block's state, so the block must already be Unlocked when it
// raises its event. Listeners are told last, after the neighbours have been updated and the
// scenery's removal has been started.
void ExpansionManager::OnUnlocked(ExpansionBlock& block) {
  _unlockableBlocks.erase(&block);
  const int32_t u = block.U(), v = block.V();
  for (const auto& [du, dv] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
    if (ExpansionBlock* neighbour = GetBlock(u + du, v + dv)) neighbour->UpdateBlock(AreNeighboursUnlocked(*neighbour));
  }
  RemoveScenery(block);
  ExpansionUnlockedEvent.Raise(block);
}

// Works in three steps: collect the scenery on the block's available cells, shuffle it, then
// destroy it piece by piece with staggered times.
void ExpansionManager::RemoveScenery(const ExpansionBlock& block) {
  std::vector<IslandScenery*> scenery;
  for (const GridIndex& cell : block.AvailableIndices()) {
    auto* tile = dynamic_cast<IslandScenery*>(_grid.FindGridObject(cell));
    // One scenery object can be found on several cells; the search keeps it to one entry, so
    // Destroy is called on it once.
    if (tile && std::find(scenery.begin(), scenery.end(), tile) == scenery.end()) scenery.push_back(tile);
  }
  // Shuffles from the back, so that the pieces do not go in the order of their cells.
  for (size_t i = scenery.size(); i > 1; --i)
    std::swap(scenery[i - 1], scenery[static_cast<size_t>(host::Random::Range(0, static_cast<int>(i)))]);
  // With four pieces the times are 0, 1/4, 1/2 and 3/4 of DestroyDuration, so the last stays below
  // the full duration. Without scenery the loop does not run and nothing is divided by zero.
  const float n = static_cast<float>(scenery.size());
  for (size_t i = 0; i < scenery.size(); ++i) scenery[i]->Destroy(DestroyDuration * static_cast<float>(i) / n);
}

ExpansionBlock* ExpansionManager::GetBlockForIndex(int32_t u, int32_t v) const {
  if (u < -(BlockSizeU - 1) || v < -(BlockSizeV - 1)) return nullptr;
  return GetBlock(u / BlockSizeU, v / BlockSizeV);
}

// Null means either a position outside the table or one inside it that has no block, so callers
// must check the result.
ExpansionBlock* ExpansionManager::GetBlock(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= _blocksU || row >= _blocksV) return nullptr;
  return _blocks[static_cast<size_t>(column) * static_cast<size_t>(_blocksV) + static_cast<size_t>(row)];
}

// One locked cell, or one in a position without a block, makes the whole area locked. An area
// without cells counts as unlocked.
bool ExpansionManager::IsAreaUnlocked(const foundation::GridArea& area) const {
  for (const GridIndex& cell : area.Indices()) {
    if (!IsIndexUnlocked(cell)) return false;
  }
  return true;
}

bool ExpansionManager::IsIndexUnlocked(GridIndex index) const {
  const ExpansionBlock* block = GetBlockForIndex(index);
  return block && block->State() == State::Unlocked;
}

// Both conditions must hold for the same block: a matching surface in a block that is still closed
// does not count.
bool ExpansionManager::ContainsUnlockedSurfaceType(foundation::SurfaceType set) const {
  return std::any_of(_allBlocks.begin(), _allBlocks.end(), [set](const ExpansionBlock* block) {
    return block->State() == State::Unlocked && block->ContainsSurfaceType(set);
  });
}

// Everything short of Unlocked is counted, including blocks whose timer is running or that wait
// for their tap.
int32_t ExpansionManager::GetLockedExpansionCount() const {
  return static_cast<int32_t>(std::count_if(_allBlocks.begin(), _allBlocks.end(), [](const ExpansionBlock* block) {
    return block->State() != State::Unlocked;
  }));
}

// Distance is measured to the centre of the buy sign, not of the block, so a buyable block without
// a sign is passed over. The result is null when no block qualifies.
ExpansionBlock* ExpansionManager::GetClosestExpansionBlock(float u, float v) {
  ExpansionBlock* closest = nullptr;
  float best = 0;
  for (ExpansionBlock* block : _allBlocks) {
    if (block->State() != State::CanUnlock) continue;
    const IslandExpansionSign* sign = block->BuySign();
    if (!sign) continue;
    const foundation::GridPoint centre = sign->Area().Center();
    const float du = centre.U - u, dv = centre.V - v;
    // The squared distance gives the same order without a root: from (0,0), a sign at (3,4) gives
    // 25 and beats one at (5,1) with 26. On a tie the earlier block stays.
    const float distance = du * du + dv * dv;
    if (!closest || distance < best) closest = block, best = distance;
  }
  return closest;
}

int32_t ExpansionManager::NumberOfUnlockedElements() const {
  int32_t sum = 0;
  for (const ExpansionBlock* block : _allBlocks) sum += block->NumberOfUnlockedElements();
  return sum;
}

int32_t ExpansionManager::NumberOfUsedElements() const {
  int32_t sum = 0;
  for (const ExpansionBlock* block : _allBlocks) sum += block->NumberOfUsedElements();
  return sum;
}

// Returns at most one notification, for the running timer with the least time left, however many
// blocks are opening.
std::vector<NotificationData> ExpansionManager::GetNotifications() {
  if (!_notifications || !_notifications->CanScheduleNotifications(NotificationChannelId::Expansion)) return {};
  const ExpansionBlock* soonest = nullptr;
  for (const ExpansionBlock* block : _allBlocks) {
    // The process may be null, and the comparison below dereferences it, so such a block is
    // skipped first.
    if (block->State() != State::Unlocking || !block->UnlockUpspeedableProcess()) continue;
    if (!soonest || block->UnlockUpspeedableProcess()->TimeLeft() < soonest->UnlockUpspeedableProcess()->TimeLeft())
      soonest = block;
  }
  if (!soonest) return {};
  NotificationData data;
  data.Id = static_cast<int32_t>(NotificationId::Expansion);
  data.Channel = NotificationChannelId::Expansion;
  data.Seconds = static_cast<int64_t>(soonest->UnlockUpspeedableProcess()->TimeLeft());
  data.DescriptionKey = ReadyNotificationKey;
  data.Sound = false;
  return {data};
}

// Draws a reward for each open block whose setup asks for a chest and adds them all up, so the
// player gets a single popup. Once the stored flag is set, later calls do nothing.
void ExpansionManager::TryCollectUnlockedTreasureChests() {
  if (_hasMigratedTreasureChests) return;
  app::Currencies rewards;
  for (const ExpansionBlock* block : _allBlocks) {
    if (block->State() != State::Unlocked || !block->ShouldContainChest()) continue;
    const app::Currency reward =
        _chestRewards ? _chestRewards->GenerateReward(_properties.BuildingPropertiesList().ExpansionChestProperties())
                      : app::Currency::Invalid();
    // One bad draw costs only its own chest.
    if (!reward.IsValid()) {
      host::EngineLog::Error(std::string(Owner) + ": the chest of " + block->ToString() +
                             " drew no valid reward and is skipped.");
      continue;
    }
    rewards = rewards + reward;
  }
  // The flag is set once the reward is collected: quitting before that draws it again next start.
  auto markCollected = [this, alive = std::weak_ptr<const void>(_lifetime.Get())](const app::Reward&) {
    // The popup request holds this callback and may outlive the manager; the weak token is tested
    // before any member is touched.
    if (alive.expired()) return;
    _hasMigratedTreasureChests = true;
    _storage.Set(HasMigratedTreasureChestsKey, true);
  };
  // With nothing to show, no popup would ever run the callback, so the flag is set directly. This
  // also covers the case where every draw was invalid.
  if (rewards.IsEmpty()) {
    markCollected(app::Reward());
    return;
  }
  _popupManager.RequestSinglePopup(std::make_shared<app::ReceiveRewardPopupRequest>(
      app::Reward(rewards), foundation::CurrenciesEarnedReason::ExpansionChest, foundation::WarehouseSource::Unknown,
      _properties, true, markCollected, true));
}

persistence::StorageDictionary ExpansionManager::Serialize() {
  // The returned nodes can be ignored, since each block writes to the child node it was given in
  // the constructor.
  for (ExpansionBlock* block : _allBlocks) block->Serialize();
  // A bad stored value goes too: it reads as false.
  if (_hasMigratedTreasureChests) {
    _storage.Set(HasMigratedTreasureChestsKey, true);
  } else {
    _storage.Remove(HasMigratedTreasureChestsKey);
  }
  return _storage;
}

}  // namespace fernwake::island
