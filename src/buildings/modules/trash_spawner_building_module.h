#pragma once
// Whether a road tile holds trash, and the tap that picks it up. A tile holds at most one piece;
// it gets one only through SpawnTrash (the trash manager's answer to this tile's request) and
// loses it only to a tap, which pays the "trashPickUpReward" with TrashPickUp, flying from this
// module. A tap on a clean tile passes on.
//
// Saved on the road's child "TrashSpawnerModule": "HasTrash".

#include "app/currency/currency.h"
#include "app/records/balance_groups.h"
#include "buildings/ports/trash.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "island/building_module_interfaces.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {
class GameState;
}

namespace fernwake::buildings {

class TrashSpawnerBuildingModule final : public ITrashSpawner,
                                         public island::IBuildingInputModule,
                                         public persistence::IStorable {
 public:
  static constexpr const char* StorageKey = "TrashSpawnerModule";
  static constexpr const char* HasTrashKey = "HasTrash";

  // The game state and the record must outlive the module. Roads never move: the area is kept.
  TrashSpawnerBuildingModule(persistence::StorageDictionary storage, economy::GameState& gameState,
                             const app::TrashManagerProperties& trashManagerProperties, foundation::GridArea area);

  // A walker on this tile asks for trash.
  void RequestSpawnTrash() { _requestSpawnTrashEvent.Raise(*this); }

  foundation::GridArea Area() const override { return _area; }
  host::Event<ITrashSpawner&>& RequestSpawnTrashEvent() override { return _requestSpawnTrashEvent; }
  void SpawnTrash() override;
  bool HasTrash() const override { return _hasTrash; }

  island::BuildingInputPriority Priority() const override { return island::BuildingInputPriority::TrashSpawnModule; }
  bool OnPressDown(host::Vector2) override { return false; }
  bool OnPressUp() override { return false; }
  // With trash: picks it up and pays; without: not handled.
  bool OnPressed() override;
  bool OnLongPressed() override { return false; }
  bool OnDrag(host::Vector2) override { return false; }

  persistence::StorageDictionary Serialize() const override;

  // (spawner) the tile got trash.
  host::Event<ITrashSpawner&> HasSpawnedTrashEvent;
  // (spawner, reward) the trash was picked up.
  host::Event<ITrashSpawner&, const app::Currency&> TrashCollectedEvent;

 private:
  persistence::StorageDictionary _storage;
  economy::GameState& _gameState;
  const app::TrashManagerProperties& _trashManagerProperties;
  foundation::GridArea _area;
  bool _hasTrash = false;
  host::Event<ITrashSpawner&> _requestSpawnTrashEvent;
};

}  // namespace fernwake::buildings
