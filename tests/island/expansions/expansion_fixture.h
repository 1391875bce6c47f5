/*
 * Puts an expansion manager on real economy and grid objects while tiles, chest draws and discount
 * events stay under a test's control. A test derives from ExpansionTest, passes Ground() to an
 * ExpansionWorld built from balance text and an IslandSetup, and asks the world for a manager or
 * for a single block's services. Building requests reach FakeBuilder, which puts the tile on the
 * world's grid and keeps owning it, so a destroyed tile leaves the grid but stays readable. The
 * manager points into the world and the world uses the test's services, so the manager has to go
 * first and the test last.
 */
#pragma once
// The expansion tests' ground: a headless host over a hand-moved trusted clock (the game clocks
// follow it), the real step log, popup queue, statistics, game state, crane pool and requirement
// counters over a small balance, an island grid drawn by letters (see grid_fixture.h), tiles that
// stand in for scenery, signs and chests, a builder that places them, scripted chest draws and an
// event querier whose discount events a test switches on.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "host/core/log.h"
#include "island/cranes/crane_fixture.h"
#include "island/expansions/expansion_manager.h"
#include "island/grid_fixture.h"

namespace fernwake::island::testing {

// A tile of one of the island's kinds, on a bare grid (no island) until destroyed. The record only
// serves the tile's construction: the fake answers its own key and area.
template <class Base>
class FakeTile : public Base {
 public:
  // Construction doesn't touch the grid: the tile joins it when FakeBuilder passes it to
  // AddGridObject. The grid has to outlive the tile, because Remove calls back into it.
  FakeTile(IsometricGrid& grid, const app::GridTileProperties& record, std::string id, foundation::GridArea area,
           std::string baseKey)
      : Base(persistence::StorageDictionary{}, record, area.Index),
        _grid(&grid),
        _id(std::move(id)),
        _baseKey(std::move(baseKey)),
        _area(area) {}

  foundation::IslandId IslandId() const override { return foundation::IslandId::Island01; }
  foundation::GridArea Area() const override { return _area; }
  bool IsFlipped() const override { return false; }
  foundation::SurfaceType SurfaceType() const override { return foundation::SurfaceType::All; }
  const std::string& UniqueIdentifier() const override { return _id; }
  const std::string& BaseKey() const override { return _baseKey; }
  grid_events::MovedEvent& MovedEvent() override { return _moved; }
  grid_events::FlippedEvent& FlippedEvent() override { return _flipped; }
  persistence::StorageDictionary Serialize() const override { return {}; }
  bool IsOnIsland() const override { return !destroyed; }
  // Scenery also destroys after a delay.
  using Base::Destroy;
  void Destroy() override { Remove(0); }
  void TryEvaluateIsland() override {}

  bool destroyed = false;
  // Empty until Remove runs, then the delay the caller asked for; a plain Destroy() records 0.
  std::optional<float> destroyDelay;

 protected:
  // The tile leaves the grid at once whatever the delay, which is noted and not waited for. The
  // flag is set before the grid is told, so anything the removal sets off already sees
  // IsOnIsland() as false.
  void Remove(float delay) {
    destroyed = true;
    destroyDelay = delay;
    _grid->RemoveGridObject(*this);
  }

 private:
  IsometricGrid* _grid;
  std::string _id;
  std::string _baseKey;
  foundation::GridArea _area;
  grid_events::MovedEvent _moved;
  grid_events::FlippedEvent _flipped;
};

class FakeScenery final : public FakeTile<IslandScenery> {
 public:
  using FakeTile::FakeTile;
  using FakeTile::Destroy;
  // Takes the same path as a plain destroy and differs only in the recorded number, so a test can
  // check a staggered clearing without moving the clock.
  void Destroy(float delay) override { Remove(delay); }
};

class FakeSign final : public FakeTile<IslandExpansionSign> {
 public:
  using FakeTile::FakeTile;
  void Destroy() override { Remove(0); }
};

class FakeChest final : public FakeTile<IslandExpansionChest> {
 public:
  using FakeTile::FakeTile;
  void Destroy() override { Remove(0); }
  // Counts the calls and does nothing else, so a test can check how often a placed chest was
  // evaluated.
  void TryEvaluateIsland() override { ++evaluations; }
  int evaluations = 0;
};

// Builds signs and chests where the grid takes them, and scenery for a test; keeps every tile it
// made, destroyed ones too, so tests can look at them afterwards.
class FakeBuilder final : public IBuildingBuilder {
 public:
  // Scenery is made on the sign's record.
  FakeBuilder(IsometricGrid& grid, const app::GridTileProperties& sceneryRecord)
      : _grid(grid), _sceneryRecord(sceneryRecord) {}

  // On success the tile is on the grid, owned by the builder and handed out through tile. When the
  // grid refuses it, the result is false, tile keeps the caller's value and the object is freed on
  // return.
  bool TryBuildSpecialGridTile(const app::SpecialGridTileProperties& properties, foundation::GridIndex index,
                               bool, IGridObject*& tile) override {
    const foundation::GridArea area(index, properties.Size());
    // The list never shrinks, so its size gives a fresh number: a chest built after two other
    // tiles gets the id ExpansionChest2.
    const std::string id = properties.BaseKey() + std::to_string(_tiles.size());
    std::unique_ptr<IGridObject> made;
    // The key picks the type; anything not keyed ExpansionChest becomes a sign.
    if (properties.BaseKey() == "ExpansionChest") {
      made = std::make_unique<FakeChest>(_grid, properties, id, area, properties.BaseKey());
    } else {
      made = std::make_unique<FakeSign>(_grid, properties, id, area, properties.BaseKey());
    }
    if (!_grid.AddGridObject(*made)) return false;
    tile = made.get();
    // Moving the pointer into the list leaves the tile at its address, so the caller's pointer
    // stays good even when the vector grows.
    _tiles.push_back(std::move(made));
    return true;
  }

  // Scenery the grid refuses fails the test through EXPECT_TRUE but is still stored and returned,
  // so the reference is usable either way and lasts as long as the builder.
  FakeScenery& PlaceScenery(foundation::GridArea area) {
    auto scenery = std::make_unique<FakeScenery>(_grid, _sceneryRecord, "scenery" + std::to_string(_tiles.size()), area, "tree");
    FakeScenery& placed = *scenery;
    EXPECT_TRUE(_grid.AddGridObject(placed));
    _tiles.push_back(std::move(scenery));
    return placed;
  }
  // Lists the tiles of type T still standing, in the order they were built. Destroyed ones stay in
  // _tiles but are left out here.
  template <class T>
  std::vector<T*> Tiles() const {
    std::vector<T*> found;
    for (const auto& tile : _tiles)
      if (auto* typed = dynamic_cast<T*>(tile.get()); typed && !typed->destroyed) found.push_back(typed);
    return found;
  }

 private:
  IsometricGrid& _grid;
  const app::GridTileProperties& _sceneryRecord;
  std::vector<std::unique_ptr<IGridObject>> _tiles;
};

// Hands out the scripted draws front to back and takes each off the list, so what remains in draws
// was not asked for. With nothing scripted it answers an invalid currency.
class FakeChestRewards final : public IExpansionChestRewards {
 public:
  app::Currency GenerateReward(const app::ExpansionChestProperties&) override {
    if (draws.empty()) return app::Currency::Invalid();
    app::Currency next = draws.front();
    draws.erase(draws.begin());
    return next;
  }
  std::vector<app::Currency> draws;
};

// Subscriptions are dropped, so a switch of active is not announced: code under test sees it the
// next time it calls ActiveEvent(). The pointer isn't owned, and null means no event is running.
template <class T>
class FakeQuery final : public foundation::IEventQuery<T> {
 public:
  const T* ActiveEvent() const override { return active; }
  void SubscribeActiveEventChanged(foundation::EventQueryDelegates::ActiveEventChangedEventHandler) override {}
  void UnsubscribeActiveEventChanged(const foundation::EventQueryDelegates::ActiveEventChangedEventHandler&) override {}
  const T* active = nullptr;
};

class FakeDiscountEvent final : public foundation::EmergencyExpansionsEvent {
 public:
  FakeDiscountEvent(DiscountType type, foundation::decimal multiplier) : _specs{type, multiplier} {}
  const foundation::EmergencyExpansionsEventSpecs& Specs() const override { return _specs; }

 private:
  foundation::EmergencyExpansionsEventSpecs _specs;
};

// The general query is one object whatever event type is asked for; discount queries are one
// object per type. Start changes what these objects answer and doesn't replace them, so a query
// fetched earlier sees an event started later.
class FakeEventQuerier final : public foundation::EventQuerier {
 public:
  std::shared_ptr<foundation::IEventQuery<foundation::EventBase>> GetActiveEventQuery(foundation::EventType) override {
    return any;
  }
  std::shared_ptr<foundation::IEventQuery<foundation::MunchingMadnessEvent>> GetMunchingMadnessEventByFoodType(
      foundation::MunchingMadnessEvent::FoodType) override {
    return nullptr;
  }
  std::shared_ptr<foundation::IEventQuery<foundation::EmergencyExpansionsEvent>> GetEmergencyExpansionsEventByDiscountType(
      foundation::EmergencyExpansionsEvent::DiscountType type) override {
    // The enum value is the index, and discounts holds four queries, so a type has to convert to 0
    // to 3.
    return discounts[static_cast<size_t>(type)];
  }
  // Runs one discount event (and only it).
  void Start(foundation::EmergencyExpansionsDiscountType type, foundation::decimal multiplier) {
    // This frees the previous event while queries still point at it; the lines below repoint them
    // before Start returns.
    event = std::make_unique<FakeDiscountEvent>(type, multiplier);
    for (auto& query : discounts) query->active = nullptr;
    discounts[static_cast<size_t>(type)]->active = event.get();
    any->active = event.get();
  }

  std::shared_ptr<FakeQuery<foundation::EventBase>> any = std::make_shared<FakeQuery<foundation::EventBase>>();
  std::vector<std::shared_ptr<FakeQuery<foundation::EmergencyExpansionsEvent>>> discounts{
      std::make_shared<FakeQuery<foundation::EmergencyExpansionsEvent>>(),
      std::make_shared<FakeQuery<foundation::EmergencyExpansionsEvent>>(),
      std::make_shared<FakeQuery<foundation::EmergencyExpansionsEvent>>(),
      std::make_shared<FakeQuery<foundation::EmergencyExpansionsEvent>>()};
  std::unique_ptr<FakeDiscountEvent> event;
};

// Expansion records "cashCost, shovelCost, appeal, seconds" in purchase order, and the balance
// lines that replace the minimal balance's expansion record and expansion-unlock buckets.
inline std::string ExpansionBalance(const std::vector<std::string>& records,
                                    const std::string& unlockBuckets = "[60,10|240,30]",
                                    const std::string& extraLines = "") {
  std::string text = CraneBalance(2, 3, "crane_pack_1");
  // The old lines go before the new ones are added, so the text doesn't hold two sets of expansion
  // records.
  text = fernwake::testing::WithoutKeys(text, "expansion01.");
  text = fernwake::testing::WithoutKeys(text, "speedupGoldCost.expansionUnlock");
  // The record lines follow extraLines directly, so a non-empty value has to end with a line
  // break.
  text += "speedupGoldCost.expansionUnlock = " + unlockBuckets + "\n" + extraLines;
  for (size_t i = 0; i < records.size(); ++i) {
    // Numbering from 10 keeps two digits for up to 90 records, so the keys sort as text in
    // purchase order; counting from 1 would put 10 before 2.
    const std::string k = "expansionRecord" + std::to_string(i + 10) + ".";
    std::vector<std::string> v;
    std::string field;
    // The added comma flushes the last field: "50000, 1, 0, 60" gives 50000, 1, 0 and 60, blanks
    // dropped. A record needs at least four fields, since v[3] is read below.
    for (char c : records[i] + ",") {
      if (c == ',') v.push_back(field), field.clear();
      else if (c != ' ') field += c;
    }
    text += k + "type = expansion\n" + k + "cashCost = " + v[0] + "\n" + k + "shovelCost = " + v[1] + "\n" + k +
            "appealLevelRequired = " + v[2] + "\n" + k + "unlockTimeSeconds = " + v[3] + "\n";
  }
  return text;
}

// One expansion entry of a setup.
inline IslandSetupExpansion Entry(int u, int v, bool initially = false, bool automatic = false, bool chest = false) {
  IslandSetupExpansion e;
  e.Index = {u, v};
  e.InitiallyUnlocked = initially;
  e.AutomaticallyUnlocked = automatic;
  e.HasExpansionChest = chest;
  return e;
}

// Keeps the size and surfaces of setup and puts entries in place of its own expansions, none of
// which carry over.
inline IslandSetup WithExpansions(const IslandSetup& setup, std::vector<IslandSetupExpansion> entries) {
  IslandSetup::Fields f;
  f.Size = setup.Size();
  f.Tiles.clear();
  // Filled row by row with u running fastest, so cell (u, v) lands at v * width + u: on an island
  // 24 wide, (3, 1) is 27.
  for (int v = 0; v < setup.Size().y; ++v)
    for (int u = 0; u < setup.Size().x; ++u) f.Tiles.push_back(setup(u, v));
  f.Expansions = std::move(entries);
  return IslandSetup(f);
}

// The shared services of the test's ground that a world hands its managers.
struct ExpansionGround {
  // References to objects the fixture owns. Several worlds in one test share them, so a second
  // start sees the same clock and popup queue.
  foundation::Timing& timing;
  app::PopupManager& popups;
  app::GameEventSequenceManager& steps;
  foundation::RoutineRunner& runner;
};

// Everything a manager stands on, for one balance and one setup.
struct ExpansionWorld {
  // Members are initialised in the order they are declared, so parts and setup come before grid,
  // and builder after both grid and parts, which it refers to. In the body stats has to exist
  // before gameState, which is built on it. The services made here start from empty saves.
  ExpansionWorld(const ExpansionGround& t, const std::string& balance, const IslandSetup& islandSetup)
      : parts(balance), setup(islandSetup), grid(setup, false) {
    cranes = std::make_unique<CraneManager>(persistence::StorageDictionary{}, t.timing, t.popups, t.steps,
                                            parts.abTests, parts.properties, parts.store);
    stats = std::make_unique<economy::GameStats>(persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                                                 economy::CardRecords::From(parts.properties));
    gameState = std::make_unique<economy::GameState>(
        persistence::StorageDictionary{}, parts.properties.MultiplierProperties(), t.popups, t.runner,
        parts.properties.GameStateProperties(), t.steps, *stats, economy::BalanceCurrencies{});
    requirements = std::make_unique<ExpansionRequirementManager>(persistence::StorageDictionary{},
                                                                 parts.properties.ExpansionRequirementProperties());
  }

  // The node is the save the manager starts from, empty for a first start. The manager gets the
  // addresses of builder, querier and chestRewards, so it must not outlive the world.
  std::unique_ptr<ExpansionManager> Manager(const ExpansionGround& t, persistence::StorageDictionary node = {}) {
    return std::make_unique<ExpansionManager>(std::move(node), parts.properties, setup, grid, *requirements, &builder,
                                              *stats, t.steps, t.popups, t.timing, *gameState, *cranes, t.runner,
                                              nullptr, &querier, &chestRewards);
  }
  // Bundles the world's objects for a test that builds a block without a manager, with the sign,
  // chest and gold bucket records picked out of the balance.
  ExpansionBlockServices Services(const ExpansionGround& t) {
    const auto& buildings = parts.properties.BuildingPropertiesList();
    return {parts.properties.MultiplierProperties(), grid, *requirements, &builder, *stats, t.steps,
            buildings.ExpansionSignProperties(), buildings.ExpansionChestProperties(), t.popups, t.timing, *gameState,
            parts.properties.GoldCostBucketsProperties(), *cranes, t.runner, &querier};
  }

  CranePoolParts parts;
  IslandSetup setup;
  IsometricGrid grid;
  FakeBuilder builder{grid, parts.properties.BuildingPropertiesList().ExpansionSignProperties()};
  FakeChestRewards chestRewards;
  FakeEventQuerier querier;
  std::unique_ptr<CraneManager> cranes;
  std::unique_ptr<economy::GameStats> stats;
  std::unique_ptr<economy::GameState> gameState;
  std::unique_ptr<ExpansionRequirementManager> requirements;
};

class ExpansionTest : public CraneTest {
 protected:
  ExpansionGround Ground() { return {timing, popups, steps, runner}; }
  // Counts from the clock's present time, so steps add up: Advance(30) twice ends 60 seconds on.
  void Advance(double seconds) { clock.Set(clock.UtcNow().AddSeconds(seconds)); }

  // Belongs to the test and not to a world, so lines logged under one world can still be looked up
  // after it is gone.
  host::LogCapture logs;
};

}  // namespace fernwake::island::testing
