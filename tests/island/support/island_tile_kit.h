#pragma once
// A small kit of island tiles for tests, benchmarks and fuzz targets: one tile class per kind the
// island tells apart (building, habitat, road, scenery, sign, chest, other special tile), all on
// the real GridTile, a factory over the grid-tile records, and a builder that places special tiles
// through the island. Buildings also save their obtain source and whether they were constructed.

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

// The real tile with a count of its evaluations and a hook for the kinds' own keys.
template <class Base>
class KitTile : public Base {
 public:
  KitTile(const app::GridTileProperties& properties, const persistence::StorageDictionary& node,
          foundation::GridIndex index)
      : Base(node, properties, index) {}

  persistence::StorageDictionary Serialize() const override {
    persistence::StorageDictionary d = Base::Serialize();
    SaveMore(d);
    return d;
  }
  void EvaluateIsland(BaseIsland& island) override {
    ++evaluations;
    Base::EvaluateIsland(island);
  }

  int evaluations = 0;

 protected:
  virtual void SaveMore(persistence::StorageDictionary&) const {}
};

class KitBuilding : public KitTile<IslandBuilding> {
 public:
  KitBuilding(const app::TARNBuildingProperties& properties, const persistence::StorageDictionary& node,
              foundation::GridIndex index, foundation::BuildingObtainSource source)
      : KitTile(properties, node, index),
        constructed(node.Get<bool>("Constructed", false)),
        _obtainSource(node.GetEnum("BuildingObtainSource", source)) {}

  const app::TARNBuildingProperties& BuildingProperties() const override {
    return static_cast<const app::TARNBuildingProperties&>(Properties());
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
  const std::shared_ptr<app::NormalUpspeedableProcess>& UnlockProcess() const override { return process; }

  State state = State::LevelLocked;
  bool unlocked = false;
  std::shared_ptr<app::NormalUpspeedableProcess> process;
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
    return static_cast<const app::RoadProperties&>(Properties());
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
    AddModule(_counter);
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
  const app::RoadProperties& RoadProperties() const override {
    return static_cast<const app::RoadProperties&>(Properties());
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
  // Counts the previews on an island as they join and leave.
  struct OnIslandCounter final : IBuildingIslandModule {
    void AddToIsland(BaseIsland&) override { ++OnIsland(); }
    void RemoveFromIsland(BaseIsland&) override { --OnIsland(); }
    void EvaluateIsland() override {}
  };

  const app::RoadProperties* _previewed;
  IslandRoad* _existing;
  OnIslandCounter _counter;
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
    if (!identifier.empty()) storage.Set(GridTile::UniqueIdentifierKey, identifier);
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
    if (!identifier.empty()) storage.Set(GridTile::UniqueIdentifierKey, identifier);
    return MakeBuilding(properties, storage, index, obtainSource);
  }
  std::unique_ptr<IslandRoadPreview> CreateRoadPreview(const app::RoadProperties& displayed,
                                                       const app::RoadProperties* previewed, IslandRoad* existing,
                                                       foundation::GridIndex index, BaseIsland& island) override {
    auto preview = std::make_unique<KitRoadPreview>(displayed, previewed, existing, index);
    preview->AddToIsland(island);
    preview->TryEvaluateIsland();
    return preview;
  }

  int made = 0;
  // A base key the factory cannot make.
  std::string refuseKey;
  // The identifier every tile it makes gets, as a restored tile would; none when empty.
  std::string identifier;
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
