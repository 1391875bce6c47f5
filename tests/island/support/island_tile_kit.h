#pragma once
// A small kit of island tiles for tests, benchmarks and fuzz targets: one tile class per kind the
// island tells apart (building, habitat, road, scenery, sign, chest, other special tile), a factory
// over the grid-tile records, and a builder that places special tiles through the island. The tiles
// save their identifier, flip and (buildings) obtain source, and read them back.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/core/log.h"
#include "island/base_island.h"
#include "island/island.h"
#include "island/ports/expansion_tiles.h"
#include "island/ports/habitats.h"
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

class KitBuilding : public KitTile<IslandBuilding> {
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

// An animal slot whose state, arrival timer and unlocked flag the test sets.
class KitAnimalSlot final : public IHabitatAnimalSlot {
 public:
  State CurrentState() const override { return state; }
  bool IsUnlocked() const override { return unlocked; }
  const app::UpspeedableProcessBase* UnlockProcess() const override { return process; }

  State state = State::LevelLocked;
  bool unlocked = false;
  const app::UpspeedableProcessBase* process = nullptr;
};

// A park building with animal slots; its state and construction timer are set by the test.
class KitHabitat final : public KitBuilding, public IHabitatBuilding {
 public:
  using KitBuilding::KitBuilding;
  BuildingState State() const override { return state; }
  const app::UpspeedableProcessBase* ConstructionUpspeedableProcess() const override { return construction; }
  std::vector<IHabitatAnimalSlot*> AnimalSlots() const override {
    std::vector<IHabitatAnimalSlot*> all;
    for (const auto& slot : slots) all.push_back(slot.get());
    return all;
  }
  KitAnimalSlot& AddSlot() { return *slots.emplace_back(std::make_unique<KitAnimalSlot>()); }

  BuildingState state = BuildingState::Normal;
  const app::UpspeedableProcessBase* construction = nullptr;
  std::vector<std::unique_ptr<KitAnimalSlot>> slots;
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

// A road preview; counts the previews alive and those on an island, so a test sees strays.
class KitRoadPreview final : public KitTile<IslandRoadPreview> {
 public:
  KitRoadPreview(const app::RoadProperties& displayed, const app::RoadProperties* previewed, IslandRoad* existing,
                 foundation::GridIndex index)
      : KitTile(displayed, {}, index), _previewed(previewed), _existing(existing) {
    ++Alive();
  }
  ~KitRoadPreview() override {
    --Alive();
    if (IsOnIsland()) --OnIsland();
  }
  static int& Alive() {
    static int count = 0;
    return count;
  }
  static int& OnIsland() {
    static int count = 0;
    return count;
  }
  void SetIsland(BaseIsland* island) override {
    OnIsland() += (island != nullptr) - IsOnIsland();
    KitTile::SetIsland(island);
  }
  const app::RoadProperties& RoadProperties() const override {
    return static_cast<const app::RoadProperties&>(*_properties);
  }
  foundation::RoadType RoadType() const override {
    return _previewed ? _previewed->RoadType() : RoadProperties().RoadType();
  }
  bool IsCrossing() const override { return RoadProperties().IsCrossing(); }
  IslandRoad* ExistingRoad() const override { return _existing; }
  bool IsDestroyPreview() const override { return _previewed == nullptr; }
  const app::RoadProperties* PreviewRoadProperties() const override { return _previewed; }
  void UpdateRoadPreviewProperties(const app::RoadProperties& properties) override { _previewed = &properties; }

 private:
  const app::RoadProperties* _previewed;
  IslandRoad* _existing;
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
      return MakeBuilding(*building, storage, index, obtainSource);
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
    return MakeBuilding(properties, storage, index, obtainSource);
  }
  std::unique_ptr<IslandRoadPreview> CreateRoadPreview(const app::RoadProperties& displayed,
                                                       const app::RoadProperties* previewed, IslandRoad* existing,
                                                       foundation::GridIndex index, BaseIsland& island) override {
    auto preview = std::make_unique<KitRoadPreview>(displayed, previewed, existing, index);
    preview->SetIsland(&island);
    preview->TryEvaluateIsland();
    return preview;
  }

  int made = 0;
  // A base key the factory cannot make.
  std::string refuseKey;
  // The base key of the buildings it makes as habitats.
  std::string habitatKey;

 private:
  std::unique_ptr<IslandBuilding> MakeBuilding(const app::TARNBuildingProperties& properties,
                                               const persistence::StorageDictionary& storage,
                                               foundation::GridIndex index, foundation::BuildingObtainSource source) {
    if (properties.BaseKey() == habitatKey) return std::make_unique<KitHabitat>(properties, storage, index, source);
    return std::make_unique<KitBuilding>(properties, storage, index, source);
  }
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
