/*
 * Holds at most one piece of trash, as a single saved flag. SpawnTrash sets the flag and OnPressed
 * clears it for a reward, each raising its event with this module as the sender.
 */
#include "buildings/modules/trash_spawner_building_module.h"

#include "app/device/record_reads.h"
#include "economy/state/game_state.h"

namespace fernwake::buildings {

TrashSpawnerBuildingModule::TrashSpawnerBuildingModule(persistence::StorageDictionary storage,
                                                       economy::GameState& gameState,
                                                       const app::TrashManagerProperties& trashManagerProperties,
                                                       foundation::GridArea area)
    : _storage(std::move(storage)),
      _gameState(gameState),
      _trashManagerProperties(trashManagerProperties),
      _area(area),
      _hasTrash(app::records::Read<bool>(_storage, HasTrashKey, false, "TrashSpawnerBuildingModule")) {}

void TrashSpawnerBuildingModule::SpawnTrash() {
  // A second spawn before the pickup changes nothing and raises no event.
  if (_hasTrash) return;
  _hasTrash = true;
  HasSpawnedTrashEvent.Raise(*this);
}

bool TrashSpawnerBuildingModule::OnPressed() {
  if (!_hasTrash) return false;
  // Cleared before paying, so a press arriving while the reward is handed out finds no trash and
  // cannot be paid twice.
  _hasTrash = false;
  const app::Currency reward = _trashManagerProperties.TrashPickUpReward();
  _gameState.EarnCurrencies(reward, foundation::CurrenciesEarnedReason::TrashPickUp,
                            economy::FlyingCurrenciesData(this, 1, 1.0f));
  // Listeners run after the payment and already see the module without trash.
  TrashCollectedEvent.Raise(*this, reward);
  return true;
}

persistence::StorageDictionary TrashSpawnerBuildingModule::Serialize() const {
  persistence::StorageDictionary node = _storage;
  node.Set(HasTrashKey, _hasTrash);
  return node;
}

}  // namespace fernwake::buildings
