#pragma once
// The land expansions of one island: its 8 × 8 blocks on a grid of blocks, which of them may be
// bought (a block whose open neighbour holds buildable land), the open-land queries the island
// asks, the scenery cleared from a block that opens, the notification that an opening block is
// ready, and the one-time chest reward for opened blocks that should hold a chest.
//
// Saved on the island's "Expansions" node: one child per block named "(column,row)", and
// "HasMigratedTreasureChests" once the chest reward was collected.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/properties/properties.h"
#include "foundation/collections/ordered_map.h"
#include "host/core/lifetime.h"
#include "island/expansions/expansion_block.h"
#include "island/ports/notifications.h"

namespace fernwake::island {

class ExpansionManager final : public INotificationProvider {
 public:
  static constexpr int32_t BlockSizeU = 8;
  static constexpr int32_t BlockSizeV = 8;
  // Seconds over which the scenery of an opened block disappears.
  static constexpr float DestroyDuration = 1.0f;
  static constexpr const char* HasMigratedTreasureChestsKey = "HasMigratedTreasureChests";
  static constexpr const char* ReadyNotificationKey = "expansion_ready_notification";

  // Everything given must outlive the manager; the builder, the notification manager, the event
  // querier and the chest rewards may be none.
  ExpansionManager(persistence::StorageDictionary storage, const app::Properties& properties, const IslandSetup& setup,
                   IsometricGrid& grid, ExpansionRequirementManager& requirements, IBuildingBuilder* builder,
                   economy::GameStats& gameStats, app::GameEventSequenceManager& steps,
                   app::PopupManager& popupManager, const foundation::Timing& timing, economy::GameState& gameState,
                   CraneManager& cranes, foundation::RoutineRunner& runner,
                   ILocalNotificationManager* notifications, foundation::EventQuerier* eventQuerier,
                   IExpansionChestRewards* chestRewards);
  ~ExpansionManager() override;
  ExpansionManager(const ExpansionManager&) = delete;
  ExpansionManager& operator=(const ExpansionManager&) = delete;

  // Every block evaluates its neighbours; blocks opened on the way open theirs at once.
  void UpdateExpansionBlocks();
  void TryCollectUnlockedTreasureChests();

  // Column outer, row inner.
  const std::vector<ExpansionBlock*>& AllExpansionBlocks() const { return _allBlocks; }
  bool HasExpansionsLeft() const { return !_unlockableBlocks.empty(); }
  ExpansionBlock* GetBlockForIndex(foundation::GridIndex index) const { return GetBlockForIndex(index.u, index.v); }
  // Cells −7 … −1 fall into column or row 0, as the division truncates.
  ExpansionBlock* GetBlockForIndex(int32_t u, int32_t v) const;
  ExpansionBlock* GetBlock(int32_t column, int32_t row) const;
  static foundation::GridIndex GetExpansionIndex(int32_t u, int32_t v) { return {u / BlockSizeU, v / BlockSizeV}; }

  bool IsAreaUnlocked(const foundation::GridArea& area) const;
  bool IsIndexUnlocked(foundation::GridIndex index) const;
  bool ContainsUnlockedSurfaceType(foundation::SurfaceType set) const;
  int32_t GetLockedExpansionCount() const;
  // The buyable block with a sign whose centre is closest; the earlier block on a tie.
  ExpansionBlock* GetClosestExpansionBlock(float u, float v);
  int32_t NumberOfUnlockedElements() const;
  int32_t NumberOfUsedElements() const;
  bool HasMigratedTreasureChests() const { return _hasMigratedTreasureChests; }
  // Expires with the manager: views that hold it may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

  std::vector<NotificationData> GetNotifications() override;
  persistence::StorageDictionary Serialize();

  host::Event<ExpansionBlock&> ExpansionUnlockedEvent;
  host::Event<ExpansionBlock&> ExpansionCanUnlockChangedEvent;

 private:
  bool AreNeighboursUnlocked(const ExpansionBlock& block) const;
  void OnCanUnlockChanged(ExpansionBlock& block, bool canUnlock);
  void OnUnlocked(ExpansionBlock& block);
  void RemoveScenery(const ExpansionBlock& block);

  persistence::StorageDictionary _storage;
  const app::Properties& _properties;
  app::PopupManager& _popupManager;
  IsometricGrid& _grid;
  ILocalNotificationManager* _notifications;
  IExpansionChestRewards* _chestRewards;
  int32_t _blocksU = 0;
  int32_t _blocksV = 0;
  std::vector<std::unique_ptr<ExpansionBlock>> _ownedBlocks;
  // Slot (column, row) at column × _blocksV + row; empty without a setup entry.
  std::vector<ExpansionBlock*> _blocks;
  std::vector<ExpansionBlock*> _allBlocks;
  OrderedSet<ExpansionBlock*> _unlockableBlocks;
  bool _hasMigratedTreasureChests = false;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::island
