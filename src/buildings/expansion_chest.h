#pragma once
// The reward chest on an expansion block. Once its block is unlocked a press pays one reward drawn
// by weight from the record's enabled options and takes the chest away; on a block still locked
// and for sale, the press explains that the block must be bought first and offers the purchase.
//
// Saved with the tile keys and "HasBeenShown" (whether its view has presented it once).

#include "app/analytics/game_event_sequence_manager.h"
#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/records/grid_tile_properties.h"
#include "buildings/grid_tile_dependencies.h"
#include "foundation/collections/random_provider.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/values/decimal.h"
#include "host/core/event.h"
#include "island/expansions/expansion_block.h"
#include "island/ports/expansion_tiles.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

class ExpansionChest final : public island::IslandExpansionChest {
 public:
  static constexpr const char* HasBeenShownKey = "HasBeenShown";
  static constexpr const char* OpenStepName = "expansion_chest_open";
  static constexpr const char* LockedScreenName = "expansion_chest_locked";
  static constexpr int32_t ExpansionChestUISprite = 15;

  // The record and the dependencies must outlive the chest.
  ExpansionChest(persistence::StorageDictionary storage, const app::ExpansionChestProperties& properties,
                 const GridTileDependencies& dependencies, foundation::GridIndex index);

  const app::ExpansionChestProperties& ChestProperties() const { return _chestProperties; }
  // None until it is evaluated on an island.
  island::ExpansionBlock* ExpansionBlock() const { return _expansionBlock; }
  bool HasBeenShown() const { return _hasBeenShown; }
  void SetHasBeenShown(bool shown) { _hasBeenShown = shown; }
  void Shown() { _hasBeenShown = true; }

  void EvaluateIsland(island::BaseIsland& island) override;
  bool OnPressed() override;

  // Pays one drawn reward with ExpansionChest and answers it; an invalid currency (logged) when no
  // option can be drawn, and nothing is paid.
  app::Currency EarnReward();
  // One option by weight among the enabled ones (a disabled option weighs nothing); an invalid
  // currency, logged, when every option weighs nothing.
  static app::Currency GenerateReward(const app::ExpansionChestProperties& properties,
                                      foundation::IRandomProvider* random = nullptr);

  persistence::StorageDictionary Serialize() const override;

  // (reward, multiplier) the chest was opened.
  host::Event<const app::Currency&, foundation::decimal> CollectedEvent;
  host::Event<> EvaluatedIslandEvent;

 protected:
  void OnRemovedFromIsland(island::BaseIsland& island) override;

 private:
  void RequestLockedPopup();
  void Pay(const app::Currency& reward);

  const app::ExpansionChestProperties& _chestProperties;
  const GridTileDependencies& _dependencies;
  island::ExpansionBlock* _expansionBlock = nullptr;
  bool _hasBeenShown = false;
};

// The chest's reward draw for the expansion manager, which pays unlocked chests of old saves.
class ExpansionChestRewards final : public island::IExpansionChestRewards {
 public:
  app::Currency GenerateReward(const app::ExpansionChestProperties& properties) override {
    return ExpansionChest::GenerateReward(properties);
  }
};

}  // namespace fernwake::buildings
