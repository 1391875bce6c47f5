#pragma once
// A small kit of island tiles for tests, benchmarks and fuzz targets: one tile class per kind the
// island tells apart (building, road, scenery, sign, chest, other special tile), a factory over the
// grid-tile records, and a builder that places special tiles through the island. The tiles save
// their identifier, flip and (buildings) obtain source, and read them back.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/core/log.h"
#include "island/base_island.h"
#include "island/island.h"
#include "island/ports/expansion_tiles.h"
#include "island/ports/island_tiles.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island::testing {

inline int& KitTileCounter() {
  static int counter = 0;
  return counter;
}

template <class Base>
class KitTile : public Base {
 public:
  KitTile(const app::GridTileProperties& properties, const persistence::StorageDictionary& node,
          foundation::GridIndex index)
      : _properties(&properties), _area(index, properties.Size()) {
    _id = node.Get<std::string>("UniqueIdentifier", "");
    if (_id.empty()) _id = properties.BaseKey() + "-" + std::to_string(++KitTileCounter());
    _flipped = node.Get<bool>("Mirrored", false);
  }

  foundation::IslandId IslandId() const override {
    return _island ? _island->IslandId() : foundation::IslandId::None;
  }
  foundation::GridArea Area() const override { return _area; }
  bool IsFlipped() const override { return _flipped; }
  foundation::SurfaceType SurfaceType() const override { return _properties->SurfaceType(); }
  const std::string& UniqueIdentifier() const override { return _id; }
  const std::string& BaseKey() const override { return _properties->BaseKey(); }
  grid_events::MovedEvent& MovedEvent() override { return _moved; }
  grid_events::FlippedEvent& FlippedEvent() override { return _flippedEvent; }
  persistence::StorageDictionary Serialize() const override {
    persistence::StorageDictionary d;
    d.Set("UniqueIdentifier", _id);
    d.Set("Mirrored", _flipped);
    SaveMore(d);
    return d;
  }

  void MoveTo(foundation::GridIndex index) override {
    const foundation::GridArea from = _area;
    _area.Index = index;
    try {
      _moved.Raise(*this, from);
    } catch (...) {
      _area = from;
      throw;
    }
  }
  void Flip(bool flipped) override {
    if (flipped == _flipped) return;
    _flipped = flipped;
    _flippedEvent.Raise(*this);
  }
  bool IsOnIsland() const override { return _island != nullptr; }
  void SetIsland(BaseIsland* island) override { _island = island; }
  void TryEvaluateIsland() override {
    if (_island) ++evaluations;
  }
  // Scenery also destroys after a delay.
  using Base::Destroy;
  void Destroy() override {
    if (!_island) return;
    // Released here: nothing of this tile is touched after.
    std::unique_ptr<GridTile> owned = _island->TakeGridTile(*this);
  }

  int evaluations = 0;

 protected:
  virtual void SaveMore(persistence::StorageDictionary&) const {}
  const app::GridTileProperties* _properties;

 private:
  BaseIsland* _island = nullptr;
  std::string _id;
  foundation::GridArea _area;
  bool _flipped = false;
  grid_events::MovedEvent _moved;
  grid_events::FlippedEvent _flippedEvent;
};

class KitBuilding final : public KitTile<IslandBuilding> {
 public:
  KitBuilding(const app::TARNBuildingProperties& properties, const persistence::StorageDictionary& node,
              foundation::GridIndex index, foundation::BuildingObtainSource source)
      : KitTile(properties, node, index),
        constructed(node.Get<bool>("Constructed", false)),
        _obtainSource(node.GetEnum("BuildingObtainSource", source)) {}

  const app::TARNBuildingProperties& BuildingProperties() const override {
    return static_cast<const app::TARNBuildingProperties&>(*_properties);
  }
  foundation::BuildingObtainSource ObtainSource() const override { return _obtainSource; }
  void StartConstructing(bool instant) override {
    constructionStarted = true;
    constructedInstantly = instant;
  }
  void StartingBuildingConstructed() override { constructed = true; }
  void UpdateBoostPercentage() override { ++boostUpdates; }

  bool constructed = false;
  bool constructionStarted = false;
  bool constructedInstantly = false;
  int boostUpdates = 0;

 private:
  void SaveMore(persistence::StorageDictionary& d) const override {
    d.SetEnum("BuildingObtainSource", _obtainSource);
    d.Set("Constructed", constructed);
  }
  foundation::BuildingObtainSource _obtainSource;
};

class KitRoad final : public KitTile<IslandRoad> {
 public:
  using KitTile::KitTile;
  const app::RoadProperties& RoadProperties() const override {
    return static_cast<const app::RoadProperties&>(*_properties);
  }
  foundation::RoadType RoadType() const override { return RoadProperties().RoadType(); }
  bool IsCrossing() const override { return RoadProperties().IsCrossing(); }
};

class KitScenery final : public KitTile<IslandScenery> {
 public:
  using KitTile::KitTile;
  using KitTile::Destroy;
  void Destroy(float delay) override {
    destroyDelay = delay;
    Destroy();
  }
  float destroyDelay = 0;
};

class KitSign final : public KitTile<IslandExpansionSign> {
 public:
  using KitTile::KitTile;
};

class KitChest final : public KitTile<IslandExpansionChest> {
 public:
  using KitTile::KitTile;
};

// The entrance, its extension, its plaza.
class KitSpecialTile final : public KitTile<GridTile> {
 public:
  using KitTile::KitTile;
};

// Makes the kit's tiles by the class of the record; counts what it made.
class KitFactory final : public IGridTileFactory {
 public:
  std::unique_ptr<GridTile> DeserializeGridTile(persistence::StorageDictionary storage,
                                                const app::GridTileProperties& properties,
                                                foundation::GridIndex index,
                                                foundation::BuildingObtainSource obtainSource) override {
    ++made;
    if (refuseKey == properties.BaseKey()) return nullptr;
    if (auto* building = dynamic_cast<const app::TARNBuildingProperties*>(&properties))
      return std::make_unique<KitBuilding>(*building, storage, index, obtainSource);
    if (dynamic_cast<const app::RoadProperties*>(&properties)) return std::make_unique<KitRoad>(properties, storage, index);
    if (dynamic_cast<const app::SceneryProperties*>(&properties))
      return std::make_unique<KitScenery>(properties, storage, index);
    if (dynamic_cast<const app::ExpansionSignProperties*>(&properties))
      return std::make_unique<KitSign>(properties, storage, index);
    if (dynamic_cast<const app::ExpansionChestProperties*>(&properties))
      return std::make_unique<KitChest>(properties, storage, index);
    if (dynamic_cast<const app::SpecialGridTileProperties*>(&properties))
      return std::make_unique<KitSpecialTile>(properties, storage, index);
    host::EngineLog::Error("Unknown GridTileProperties: " + properties.BaseKey());
    return nullptr;
  }
  std::unique_ptr<IslandBuilding> DeserializeBuilding(persistence::StorageDictionary storage,
                                                      const app::TARNBuildingProperties& properties,
                                                      foundation::GridIndex index,
                                                      foundation::BuildingObtainSource obtainSource) override {
    ++made;
    return std::make_unique<KitBuilding>(properties, storage, index, obtainSource);
  }

  int made = 0;
  // A base key the factory cannot make.
  std::string refuseKey;
};

// Places special tiles through the island, with the flip it is given.
class KitBuilder final : public IBuildingBuilder {
 public:
  explicit KitBuilder(Island& island) : _island(island) {}
  bool TryBuildSpecialGridTile(const app::SpecialGridTileProperties& properties, foundation::GridIndex index,
                               bool flipped, IGridObject*& tile) override {
    GridTile* built = nullptr;
    tile = nullptr;
    if (!_island.TryBuildSpecialGridTile(properties, index, foundation::BuildingObtainSource::Initial, built))
      return false;
    built->Flip(flipped);
    tile = built;
    return true;
  }

 private:
  Island& _island;
};

}  // namespace fernwake::island::testing
