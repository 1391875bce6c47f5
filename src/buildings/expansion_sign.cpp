/*
 * Ties a sign to the expansion block at its own index: evaluation looks the block up and announces
 * it, a press is forwarded to it, and removal from the island forgets it.
 */
#include "buildings/expansion_sign.h"

#include "island/expansions/expansion_manager.h"
#include "island/island.h"

namespace fernwake::buildings {

void ExpansionSign::EvaluateIsland(island::BaseIsland& island) {
  IslandExpansionSign::EvaluateIsland(island);
  auto* full = dynamic_cast<island::Island*>(&island);
  // An island that is not an island::Island replaces a block held before with none.
  _expansionBlock = full ? full->Expansions().GetBlockForIndex(Area().Index) : nullptr;
  ExpansionBlockChangedEvent.Raise(_expansionBlock);
}

bool ExpansionSign::OnPressed() {
  if (_expansionBlock) _expansionBlock->OnPressed(nullptr);
  return true;
}

void ExpansionSign::OnRemovedFromIsland(island::BaseIsland& island) {
  IslandExpansionSign::OnRemovedFromIsland(island);
  _expansionBlock = nullptr;
}

}  // namespace fernwake::buildings
