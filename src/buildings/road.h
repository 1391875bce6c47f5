#pragma once
// A road cell, and the preview the road builder shows while roads are edited.
//
// A road saves only its trash spawner's node ("TrashSpawnerModule"): neither "Mirrored" nor
// "UniqueIdentifier", so its identifier is new on every load. Nothing is keyed by a road's
// identifier, and roads are never mirrored.
//
// A preview is a road in every other way (the same modules on a new node), stands on its island
// beside the grid (never in it) and is never saved. Both share BasicRoad, because the island's
// preview port is itself a road port.

#include <memory>
#include <optional>
#include <vector>

#include "app/device/record_reads.h"
#include "app/records/grid_tile_properties.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/modules/road_tile_module.h"
#include "buildings/modules/trash_spawner_building_module.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "island/ports/island_tiles.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

inline constexpr const char* RoadTrashSpawnerModuleKey = "TrashSpawnerModule";

// Every single road type flag, from Path upwards.
const std::vector<foundation::RoadType>& BaseRoadTypes();

template <class Base>
class BasicRoad : public Base {
 public:
  static const std::vector<foundation::RoadType>& GetAllBaseRoadTypes() { return BaseRoadTypes(); }

  const app::RoadProperties& RoadProperties() const override { return _roadProperties; }
  foundation::RoadType RoadType() const override { return _roadTileModule->RoadType(); }
  bool IsCrossing() const override { return _roadTileModule->IsCrossing(); }
  RoadTileModule& GetRoadTileModule() const { return *_roadTileModule; }
  // None while the game has no trash group.
  TrashSpawnerBuildingModule* TrashSpawnerModule() const { return _trashSpawnerModule.get(); }

  // The road's own node when it holds nothing but what the road writes (a new road, and every road
  // read from a save the game wrote): the grid entry it was read from is then kept as it is. A node
  // holding anything else is left alone, and a new node gets what the road writes.
  persistence::StorageDictionary Serialize() const override {
    const bool spawner = _trashSpawnerModule || _trashSpawnerNode;
    const persistence::SaveMap& own = *this->Storage().InternalDictionary();
    const bool plain = own.empty() || (spawner && own.size() == 1 && own.begin()->first == RoadTrashSpawnerModuleKey);
    persistence::StorageDictionary node = plain ? this->Storage() : persistence::StorageDictionary();
    if (_trashSpawnerModule) node.Set(RoadTrashSpawnerModuleKey, _trashSpawnerModule->Serialize());
    else if (_trashSpawnerNode) node.Set(RoadTrashSpawnerModuleKey, *_trashSpawnerNode);
    return node;
  }

 protected:
  // The record and the dependencies must outlive the road.
  BasicRoad(persistence::StorageDictionary storage, const app::RoadProperties& properties,
            const GridTileDependencies& dependencies, foundation::GridIndex index,
            std::unique_ptr<RoadTileModule> roadTileModule)
      : Base(WithoutIdentifier(std::move(storage)), properties, index, island::GridTile::UnsavedIdentifier{}),
        _roadProperties(properties),
        _roadTileModule(std::move(roadTileModule)) {
    // A road saves no "Mirrored": one read as mirrored would come back unmirrored a load later.
    if (this->IsFlipped()) this->Flip(false);
    _roadTileModule->SetOwner(*this);
    this->AddModule(*_roadTileModule);
    if (dependencies.TrashManagerProperties) {
      _trashSpawnerModule = std::make_unique<TrashSpawnerBuildingModule>(
          app::records::Child(this->Storage(), RoadTrashSpawnerModuleKey, "Road"), dependencies.GameState,
          *dependencies.TrashManagerProperties, this->Area());
      this->AddModule(*_trashSpawnerModule);
    } else {
      _trashSpawnerNode = app::records::OptionalChild(this->Storage(), RoadTrashSpawnerModuleKey, "Road");
    }
  }

 private:
  // A road saves no "UniqueIdentifier" either: one read from a save would be new a load later, and
  // could meanwhile keep another tile that carries the same identifier off the grid. Its tile writes
  // none into the node, which so holds just what the road writes: a save can keep the grid entry it
  // was read from instead of building it again.
  static persistence::StorageDictionary WithoutIdentifier(persistence::StorageDictionary storage) {
    storage.Remove(island::GridTile::UniqueIdentifierKey);
    return storage;
  }

  const app::RoadProperties& _roadProperties;
  std::unique_ptr<RoadTileModule> _roadTileModule;
  std::unique_ptr<TrashSpawnerBuildingModule> _trashSpawnerModule;
  // Without a spawner: its node as read, written back unchanged.
  std::optional<persistence::StorageDictionary> _trashSpawnerNode;
};

class Road final : public BasicRoad<island::IslandRoad> {
 public:
  Road(persistence::StorageDictionary storage, const app::RoadProperties& properties,
       const GridTileDependencies& dependencies, foundation::GridIndex index);
};

class RoadPreview final : public BasicRoad<island::IslandRoadPreview> {
 public:
  static constexpr const char* SerializeMessage = "A RoadPreview should not be serialized!";

  // `displayed` is the road it shows (the existing road's for a removal preview), `previewed` the
  // record whose type it previews, or none for a removal. Records, road and dependencies must
  // outlive it.
  RoadPreview(const app::RoadProperties& displayed, const app::RoadProperties* previewed, island::IslandRoad* existing,
              const GridTileDependencies& dependencies, foundation::GridIndex index);

  island::IslandRoad* ExistingRoad() const override { return _existingRoad; }
  bool IsDestroyPreview() const override { return PreviewModule().IsDestroyPreview(); }
  const app::RoadProperties* PreviewRoadProperties() const override { return PreviewModule().PreviewRoadProperties(); }
  void UpdateRoadPreviewProperties(const app::RoadProperties& properties) override;
  PreviewRoadTileModule& PreviewModule() const { return static_cast<PreviewRoadTileModule&>(GetRoadTileModule()); }

  // A preview is never saved: asking is a programming error.
  persistence::StorageDictionary Serialize() const override;

  host::Event<> RoadTypeChangedEvent;

 private:
  island::IslandRoad* _existingRoad;
};

}  // namespace fernwake::buildings
