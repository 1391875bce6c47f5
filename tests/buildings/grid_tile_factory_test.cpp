/*
 * Checks how stored nodes and property records become grid tiles, buildings and road previews,
 * partly by calling the factory directly and partly by loading a whole island through it. The
 * fixture wraps the factory in one that can throw and gives the wrapper to the island, while
 * Factory() reaches the inner one. Both work from the fixture's dependencies, so a test that sets
 * a pointer there changes what the next tile is built with. The island refers to the world and the
 * wrapper, so it is built after them and dropped before the wrapper is replaced. Many checks
 * concern storage nodes, which tiles read and write in place.
 */
#include "buildings/grid_tile_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/properties/properties_file_parser.h"
#include "buildings/breeding_center_building.h"
#include "buildings/decoration_building.h"
#include "buildings/expansion_chest.h"
#include "buildings/expansion_sign.h"
#include "buildings/park_fixture.h"
#include "buildings/road.h"
#include "buildings/scenery.h"
#include "foundation/collections/random_provider.h"
#include "host/math/guid.h"
#include "host/storage/resources.h"
#include "island/island_setup_loader.h"
#include "persistence/storage/storage.h"

namespace fernwake::buildings::testing {
namespace {

using foundation::GridIndex;
using host::LogLevel;

// The real factory, optionally throwing for one base key once it has made that tile, as a tile
// whose constructor fails on a stored value would.
class FactoryUnderTest final : public island::IGridTileFactory {
 public:
  // Tests change fields of the dependencies after this point and expect the next tile to follow,
  // so the argument has to be the fixture's own long-lived object and not a temporary.
  explicit FactoryUnderTest(const GridTileDependencies& dependencies) : real(dependencies) {}
  std::unique_ptr<island::GridTile> DeserializeGridTile(persistence::StorageDictionary storage,
                                                        const app::GridTileProperties& properties, GridIndex index,
                                                        foundation::BuildingObtainSource source) override {
    // The tile is made before the key is compared, so when the throw comes the node has already
    // been read and the finished tile is destroyed by unwinding. An entry kept after such a
    // failure must therefore survive a read that got all the way through.
    std::unique_ptr<island::GridTile> made = real.DeserializeGridTile(std::move(storage), properties, index, source);
    if (properties.BaseKey() == throwKey) throw std::runtime_error("bad stored value");
    return made;
  }
  // throwKey has no effect on this route; a failing load can be simulated only through
  // DeserializeGridTile.
  std::unique_ptr<island::IslandBuilding> DeserializeBuilding(persistence::StorageDictionary storage,
                                                              const app::TARNBuildingProperties& properties,
                                                              GridIndex index,
                                                              foundation::BuildingObtainSource source) override {
    return real.DeserializeBuilding(std::move(storage), properties, index, source);
  }
  std::unique_ptr<island::IslandRoadPreview> CreateRoadPreview(const app::RoadProperties& displayed,
                                                               const app::RoadProperties* previewed,
                                                               island::IslandRoad* existing, GridIndex index,
                                                               island::BaseIsland& on) override {
    return real.CreateRoadPreview(displayed, previewed, existing, index, on);
  }

  GridTileFactory real;
  std::string throwKey;
};

// Runs each test on a park world with a real island on top, whose tiles come from the wrapped
// factory. A test that needs other balance text or another setup calls one of the Use functions,
// which replace the factory and the island, so pointers taken from the old ones must not be used
// afterwards.
class FactoryTest : public ParkTest {
 protected:
  void SetUp() override { UseFactoryBalance(ParkBalance()); }
  void UseFactoryBalance(const std::string& balance) {
    // The island's services hold a reference to *made, which is replaced below, so the island has
    // to go first.
    realIsland.reset();
    UseParkBalance(balance);
    made = std::make_unique<FactoryUnderTest>(*dependencies);
    realIsland = RealIsland({});
  }
  // As UseParkBalance, on another setup.
  void UseFactoryWorld(const island::IslandSetup& setup, const std::string& balance) {
    UseParkWorld(setup, balance, &tutorials);
    made = std::make_unique<FactoryUnderTest>(*dependencies);
    realIsland = RealIsland({});
  }
  // Builds an island from a saved node; an empty node gives a new island laid out from the setup
  // alone. The caller stores the result in realIsland, where DropBuildings can release it.
  std::unique_ptr<island::Island> RealIsland(persistence::StorageDictionary islandNode) {
    // The services are filled by position, so the order must match the struct. They get *made and
    // not made->real, which is what lets throwKey act during an island load.
    island::IslandServices services{world->parts.properties, *made, *world->gameState, *world->stats, *world->cranes,
                                    *world->requirements, steps, popups, timing, runner, nullptr, nullptr,
                                    &chestRewards, {}, {}};
    services.makeBuildingBuilder = [](island::Island& i) {
      return std::make_unique<island::testing::KitBuilder>(i);
    };
    // The lambda captures the fixture, so the island must not outlive it.
    services.random = [this] { return NextRandom(); };
    return std::make_unique<island::Island>(std::move(islandNode), world->setup, std::move(services), unlocked);
  }
  // The preview was created on the island and is released before it.
  void DropBuildings() override {
    preview.reset();
    realIsland.reset();
  }
  GridTileFactory& Factory() { return made->real; }

  ExpansionChestRewards chestRewards;
  app::TutorialIntermediary tutorials{persistence::StorageDictionary{}};
  // Members are destroyed in reverse order of declaration: the preview, then the island, then the
  // factory the island refers to. Keep these three in this order.
  std::unique_ptr<FactoryUnderTest> made;
  std::unique_ptr<island::Island> realIsland;
  std::unique_ptr<island::IslandRoadPreview> preview;
};

// A park-building record of a class no kind is made for.
class UnmappedBuildingProperties final : public app::TARNBuildingProperties {
 public:
  UnmappedBuildingProperties(const app::IPropertyDictionary& node, const app::MultiplierProperties& multipliers)
      : TARNBuildingProperties(node, multipliers) {}
  // Returns an ordinary type, yet the factory still makes nothing for this record: the kind of
  // tile is chosen by the record's class, not by this value.
  foundation::BuildingType BuildingType() const override { return foundation::BuildingType::Decoration; }
};

// Both entry points answer an unmapped class with null and an error rather than a throw. The
// message holds the class name and, in parentheses, the base key, and its prefix tells which entry
// point was asked.
TEST_F(FactoryTest, ARecordOfAClassOutsideTheMapIsLoggedAndMakesNothing) {
  auto root = app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::DecorationRecordText("odd"));
  const app::IPropertyDictionary* node = nullptr;
  ASSERT_TRUE(static_cast<const app::IPropertyDictionaryRoot&>(*root).TryGetPropertyDictionary("odd", node));
  const UnmappedBuildingProperties odd(*node, world->parts.properties.MultiplierProperties());
  // Cleared before each call, so a message can only come from the call just made.
  logs.Clear();
  EXPECT_EQ(Factory().DeserializeGridTile({}, odd, {3, 3}, foundation::BuildingObtainSource::Initial), nullptr);
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "Unknown GridTileProperties: UnmappedBuildingProperties (odd)"));
  logs.Clear();
  EXPECT_EQ(Factory().DeserializeBuilding({}, odd, {3, 3}, foundation::BuildingObtainSource::Initial), nullptr);
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "Unknown TARNBuildingProperties: UnmappedBuildingProperties (odd)"));
  logs.Clear();
  // A mapped record goes through the same entry point without logging an error, which shows the
  // errors above come from the class and not from the empty node or the index.
  EXPECT_EQ(Factory().DeserializeBuilding({}, Record("center"), {3, 3}, foundation::BuildingObtainSource::Initial)
                ->BaseKey(),
            "center");
  EXPECT_EQ(logs.Count(LogLevel::Error), 0);
}

// Takes a decoration through a save in mid-construction and checks that state, source and class
// all come back.
TEST_F(FactoryTest, ADecorationRestoredWhileConstructingResumesAndFinishesAsADecoration) {
  auto first = Factory().DeserializeBuilding({}, Record("plot"), {3, 3}, foundation::BuildingObtainSource::ShopPurchase);
  ASSERT_NE(first, nullptr);
  first->StartConstructing(false);
  const persistence::StorageDictionary saved = first->Serialize();
  EXPECT_TRUE(saved.Contains(DecorationBuilding::ActionBasedEventRewardModuleKey));
  // The saved dictionary keeps its data after the building that wrote it is gone, so the restored
  // one depends on the node alone.
  first.reset();

  // The source passed here is Unknown, but the restored building reports ShopPurchase: a source
  // stored in the node wins over the argument.
  auto restored = Factory().DeserializeBuilding(saved, Record("plot"), {3, 3}, foundation::BuildingObtainSource::Unknown);
  auto* decoration = dynamic_cast<DecorationBuilding*>(restored.get());
  ASSERT_NE(decoration, nullptr);
  EXPECT_EQ(decoration->State(), BuildingState::Constructing);
  EXPECT_EQ(decoration->ObtainSource(), foundation::BuildingObtainSource::ShopPurchase);
  EXPECT_EQ(decoration->DecorationType(), foundation::DecorationType::Miscellaneous);
}

// Follows one road node through load, save and reload, first without trash properties and then
// with them. Without them the road has no spawner but still carries the trash node along, so trash
// is not lost when a save passes through a run that has the feature off.
TEST_F(FactoryTest, ARoadKeepsItsTrashNodeButNotItsIdentifierAndAPreviewIsNeverSaved) {
  persistence::StorageDictionary node;
  persistence::StorageDictionary trash;
  trash.Set("HasTrash", true);
  node.Set(RoadTrashSpawnerModuleKey, trash);
  node.Set("UniqueIdentifier", std::string("road-1"));
  node.Set("Mirrored", true);
  const auto& path = static_cast<const app::RoadProperties&>(Tile("Path"));
  auto road = Factory().DeserializeGridTile(node, path, {3, 3}, foundation::BuildingObtainSource::Unknown);
  ASSERT_NE(road, nullptr);
  const persistence::StorageDictionary saved = road->Serialize();
  EXPECT_FALSE(saved.Contains("UniqueIdentifier"));
  EXPECT_FALSE(saved.Contains("Mirrored"));
  EXPECT_FALSE(road->IsFlipped()) << "what a road cannot save it does not take";
  EXPECT_NE(road->UniqueIdentifier(), "road-1")
      << "a saved identifier would keep another tile that carries it off the grid, for one load only";
  std::optional<persistence::StorageDictionary> savedTrash;
  ASSERT_TRUE(saved.TryGetStorageDict(RoadTrashSpawnerModuleKey, savedTrash));
  EXPECT_TRUE(savedTrash->Get<bool>("HasTrash", false));
  auto again = Factory().DeserializeGridTile(saved, path, {3, 3}, foundation::BuildingObtainSource::Unknown);
  EXPECT_NE(again->UniqueIdentifier(), road->UniqueIdentifier()) << "a road's identifier is new on every load";
  EXPECT_EQ(static_cast<buildings::Road&>(*road).TrashSpawnerModule(), nullptr) << "no trash group, no spawner";

  // With the trash group the spawner itself reads and writes the node.
  dependencies->TrashManagerProperties = &world->parts.properties.TrashManagerProperties();
  // Reads the node saved by the road that had no spawner, so HasTrash can be true here only if
  // that road passed it through unchanged.
  auto trashed = Factory().DeserializeGridTile(saved, path, {3, 3}, foundation::BuildingObtainSource::Unknown);
  auto& withSpawner = static_cast<buildings::Road&>(*trashed);
  ASSERT_NE(withSpawner.TrashSpawnerModule(), nullptr);
  EXPECT_TRUE(withSpawner.TrashSpawnerModule()->HasTrash()) << "its trash survives the save";
  std::optional<persistence::StorageDictionary> rewritten;
  ASSERT_TRUE(trashed->Serialize().TryGetStorageDict(RoadTrashSpawnerModuleKey, rewritten));
  EXPECT_TRUE(rewritten->Get<bool>("HasTrash", false));
  // Back to null, so the preview below is created without trash properties, as at the start of the
  // test.
  dependencies->TrashManagerProperties = nullptr;
  // Vectors compare element by element, so the order of the types is checked as well as the set.
  EXPECT_EQ(buildings::Road::GetAllBaseRoadTypes(),
            (std::vector<foundation::RoadType>{foundation::RoadType::Path, foundation::RoadType::StonePath,
                                               foundation::RoadType::WoodPath, foundation::RoadType::Asphalt,
                                               foundation::RoadType::Canal}));

  // Displays and previews the same path, with no existing road at the index. It is kept in the
  // fixture member so that DropBuildings releases it before the island.
  preview = Factory().CreateRoadPreview(path, &path, nullptr, {4, 4}, *realIsland);
  EXPECT_TRUE(preview->IsOnIsland());
  EXPECT_EQ(realIsland->Grid().FindGridObject(GridIndex(4, 4)), nullptr) << "a preview stays out of the grid";
  // The inner catch checks the text and rethrows, so that EXPECT_THROW can still check the type.
  // Without the rethrow the outer check would see no exception and fail.
  EXPECT_THROW(
      {
        try {
          preview->Serialize();
        } catch (const std::logic_error& error) {
          EXPECT_STREQ(error.what(), "A RoadPreview should not be serialized!");
          throw;
        }
      },
      std::logic_error);
}

// A save keeps a grid entry only while the node it was read from holds what the object would
// write: a road read from its saved node must leave that node as it writes it.
TEST_F(FactoryTest, ARoadLeavesTheNodeItWasReadFromAsItWritesIt) {
  const auto& path = static_cast<const app::RoadProperties&>(Tile("Path"));
  // The trash node is handled by different code in the two passes: carried along by the road
  // itself, or read and written by the spawner. Both must end with the same result.
  for (const bool withSpawner : {false, true}) {
    SCOPED_TRACE(withSpawner ? "with a trash spawner" : "without a trash spawner");
    dependencies->TrashManagerProperties = withSpawner ? &world->parts.properties.TrashManagerProperties() : nullptr;
    persistence::StorageDictionary node;
    persistence::StorageDictionary trash;
    trash.Set("HasTrash", true);
    node.Set(RoadTrashSpawnerModuleKey, trash);
    auto road = Factory().DeserializeGridTile(node, path, {3, 3}, foundation::BuildingObtainSource::Unknown);
    ASSERT_NE(road, nullptr);
    EXPECT_FALSE(road->UniqueIdentifier().empty()) << "the road still has an identifier of its own";
    // A reference to the live map and not a copy, so whatever the constructor or Serialize does to
    // the node shows up here.
    const persistence::SaveMap& read = *node.InternalDictionary();
    const persistence::StorageDictionary written = road->Serialize();
    ASSERT_EQ(read.size(), written.InternalDictionary()->size());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.begin()->first, RoadTrashSpawnerModuleKey);
    // Compares the map handles themselves, so an equal but separate trash map would fail.
    EXPECT_EQ(read.begin()->second.AsMap(), written.InternalDictionary()->begin()->second.AsMap())
        << "the same trash node, not a copy";
  }
  dependencies->TrashManagerProperties = nullptr;
}

// A road writes into the node it was read from only while that node holds nothing but what the
// road writes; any other key stays in that node, and the save gets a new node without it.
TEST_F(FactoryTest, ARoadWritesIntoItsOwnNodeOnlyWhileItHoldsJustWhatTheRoadWrites) {
  const auto& path = static_cast<const app::RoadProperties&>(Tile("Path"));
  // One row is a node as read, plus whether a spawner exists; ownNode is the expected answer.
  struct Case {
    const char* name;
    bool withSpawner;
    bool trashNode;   // the read node holds a trash spawner node
    bool extraKey;    // the read node holds a key the road never writes
    bool ownNode;     // the written node is the read one
  };
  // ownNode is true exactly in the rows without an extra key. A missing trash node does not
  // matter: with a spawner and an empty node, the road adds its trash key to that same node.
  const Case cases[] = {
      {"spawner, its node", true, true, false, true},
      {"no spawner, its node kept", false, true, false, true},
      {"spawner, empty node", true, false, false, true},
      {"no spawner, empty node", false, false, false, true},
      {"spawner, an extra key", true, true, true, false},
      {"no spawner, an extra key", false, true, true, false},
      {"no spawner, only an extra key", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dependencies->TrashManagerProperties = c.withSpawner ? &world->parts.properties.TrashManagerProperties() : nullptr;
    persistence::StorageDictionary node;
    if (c.trashNode) {
      persistence::StorageDictionary trash;
      trash.Set("HasTrash", true);
      node.Set(RoadTrashSpawnerModuleKey, trash);
    }
    if (c.extraKey) node.Set("Extra", 7);
    auto road = Factory().DeserializeGridTile(node, path, {3, 3}, foundation::BuildingObtainSource::Unknown);
    ASSERT_NE(road, nullptr);
    // Twice: the second save sees the node the first one wrote.
    for (int save = 0; save < 2; ++save) {
      SCOPED_TRACE(save == 0 ? "first save" : "second save");
      const persistence::StorageDictionary written = road->Serialize();
      const persistence::SaveMap& out = *written.InternalDictionary();
      // Compares addresses: the road either wrote into the very map it was read from or built
      // another one.
      EXPECT_EQ(&out == node.InternalDictionary().get(), c.ownNode);
      // A trash node is written if a spawner makes one or the read node had one to carry along.
      // With a spawner and an empty node the size is 1; with no spawner and only the extra key it
      // is 0.
      const bool writesTrash = c.withSpawner || c.trashNode;
      ASSERT_EQ(out.size(), writesTrash ? 1u : 0u);
      if (writesTrash) {
        EXPECT_EQ(out.begin()->first, RoadTrashSpawnerModuleKey);
        EXPECT_NE(out.begin()->second.AsMap(), nullptr);
      }
      EXPECT_EQ(node.Contains("Extra"), c.extraKey) << "the read node keeps a key the road does not write";
    }
  }
  dependencies->TrashManagerProperties = nullptr;
}

// A road saves no identifier, yet draws a new one just as a tile whose node has none: the tiles
// made after it then draw the identifiers a replayed run gave them, and cranes and deliveries are
// booked under those.
TEST_F(FactoryTest, ARoadDrawsOneNewIdentifierAndWritesNoneWhetherOrNotItsNodeHeldOne) {
  // Unseeds in a destructor because a failed ASSERT returns from the test early, and seeded
  // identifiers would then leak into later tests.
  struct Unseed {
    ~Unseed() { host::UnseedGuids(); }
  } unseed;
  const auto& path = static_cast<const app::RoadProperties&>(Tile("Path"));
  const std::string_view key = island::GridTile::UniqueIdentifierKey;
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "a node holding an identifier" : "a node without one");
    // Seeds once to learn the first two identifiers of the sequence, then seeds again with the
    // same number to rewind it, so the tiles below draw exactly those two.
    host::SeedGuids(11);
    const std::string first = host::NewGuid();
    const std::string second = host::NewGuid();
    host::SeedGuids(11);
    persistence::StorageDictionary node;
    if (held) node.Set(key, std::string("road-1"));
    auto road = Factory().DeserializeGridTile(node, path, {3, 3}, foundation::BuildingObtainSource::Unknown);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->UniqueIdentifier(), first);
    // Holds in both passes: an identifier found in the node is removed when the road is made,
    // before any save.
    EXPECT_FALSE(node.Contains(key)) << "the road's node holds no identifier";
    persistence::StorageDictionary plotNode;
    auto plot =
        Factory().DeserializeBuilding(plotNode, Record("plot"), {6, 6}, foundation::BuildingObtainSource::Unknown);
    ASSERT_NE(plot, nullptr);
    // This counts the road's draws. Had the road drawn none, the plot would get the first
    // identifier; had it drawn two, the plot would get the third.
    EXPECT_EQ(plot->UniqueIdentifier(), second) << "the next tile draws the next identifier";
    // The plot is not serialized first, so the identifier reaches its node as soon as the plot is
    // made.
    EXPECT_EQ(plotNode.Get<std::string>(key, std::string()), second) << "and keeps it in its node";
  }
}

// A road's tile records the road type on each side, and placing or removing a neighbour updates it
// without a call from the test.
TEST_F(FactoryTest, ARoadsTileFollowsItsNeighbours) {
  const auto& path = static_cast<const app::RoadProperties&>(Tile("Path"));
  ASSERT_NE(realIsland->PlaceRoad(path, {3, 3}), nullptr);
  auto* road = dynamic_cast<buildings::Road*>(realIsland->GetRoad(GridIndex(3, 3)));
  ASSERT_NE(road, nullptr);
  int changes = 0;
  // Subscribed after the first road is placed, so the count starts at zero and covers only what
  // the neighbour causes.
  road->GetRoadTileModule().DirectionsChangedEvent.Subscribe([&] { ++changes; });
  ASSERT_NE(realIsland->PlaceRoad(path, GridIndex(3, 3).GetNeighbour(foundation::Direction::NE)), nullptr);
  EXPECT_EQ(road->GetRoadTileModule().Tile()->NE(), foundation::RoadType::Path);
  EXPECT_EQ(road->GetRoadTileModule().PathTile()->NE(), foundation::RoadType::Path);
  EXPECT_EQ(changes, 1);

  // Evaluating again by hand finds the same neighbours, so the event follows a changed result and
  // not each evaluation.
  road->TryEvaluateIsland();
  EXPECT_EQ(changes, 1) << "an unchanged neighbourhood raises nothing";
  realIsland->RemoveRoad(*realIsland->GetRoad(GridIndex(3, 3).GetNeighbour(foundation::Direction::NE)));
  EXPECT_EQ(road->GetRoadTileModule().Tile()->NE(), foundation::RoadType::None);
  EXPECT_EQ(changes, 2);
}

// Each row is turned into balance text, parsed into a chest record and drawn from 100 times; the
// names that ever came up must match the row exactly.
TEST_F(FactoryTest, AChestDrawsByWeightAmongEnabledOptionsAndNothingWhenAllWeighNothing) {
  struct Case {
    const char* name;
    const char* options;  // currency,weight,enabled;...
    std::set<std::string> drawn;
  };
  // The row with a trailing weight of zero guards the upper end of the draw, where falling through
  // to the last option would wrongly yield Gold.
  const Case cases[] = {
      {"one enabled", "Cash,1,true;Gold,1,false", {"Cash"}},
      {"both", "Cash,1,true;Gold,3,true", {"Cash", "Gold"}},
      {"a trailing option of no weight", "Cash,1,true;Gold,0,true", {"Cash"}},
      {"all zero", "Cash,0,true;Gold,0,true", {}},
      {"none enabled", "Cash,2,false;Gold,2,false", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The chest record's own fields come first; each option then adds its reward keys below them.
    std::string text = "ExpansionChest.blocksX = 1\nExpansionChest.blocksY = 1\nExpansionChest.surface = Grass\n";
    std::string option;
    // The added semicolon ends the last option too, so the code that writes an option runs once
    // for each of them.
    for (char ch : std::string(c.options) + ";") {
      if (ch != ';') {
        option += ch;
        continue;
      }
      // For "Gold,3,true" the name is Gold and the rest is "3,true", which the lines below split
      // again into weight 3 and enabled true.
      const std::string name = option.substr(0, option.find(','));
      const std::string rest = option.substr(option.find(',') + 1);
      const std::string k = "ExpansionChest." + name + ".";
      text += k + "type = expansionChestReward\n" + k + "minimumReward = 5\n" + k + "maximumReward = 5\n" + k +
              "weight = " + rest.substr(0, rest.find(',')) + "\n" + k + "enabled = " + rest.substr(rest.find(',') + 1) +
              "\n";
      option.clear();
    }
    auto root = app::PropertiesFileParser::ParsePropertyFileFormat(text);
    const app::ExpansionChestProperties chest(static_cast<const app::IPropertyDictionaryRoot&>(*root));
    // A fixed seed makes the draws repeatable. With weights 1 and 3, Cash has one chance in four
    // per draw, so 100 draws are ample for both names to appear.
    foundation::SystemRandomProvider random(7);
    std::set<std::string> drawn;
    logs.Clear();
    for (int i = 0; i < 100; ++i) {
      const app::Currency reward = ExpansionChest::GenerateReward(chest, &random);
      // When nothing can be drawn the reward is an invalid currency, which is left out so that the
      // set stays empty.
      if (reward.IsValid()) drawn.insert(reward.Name());
    }
    EXPECT_EQ(drawn, c.drawn);
    // An error is expected exactly in the rows where nothing can be drawn; a single logged error
    // in any other row fails.
    EXPECT_EQ(logs.Count(LogLevel::Error) > 0, c.drawn.empty());
  }
}

// Writes a node out as text, so two nodes can be compared by content even when they are separate
// maps.
std::string FactoryText(const persistence::StorageDictionary& d) {
  return persistence::Storage::DictToString(*d.InternalDictionary());
}

// One entry loads, one throws and one has a base key without a record. The load must go on past
// the bad two and write them back unchanged, so a player's tile is not lost by one failed load.
TEST_F(FactoryTest, AnEntryThatThrowsAndAnUnknownKeyAreKeptBesideAGoodBuildingThroughTwoSaves) {
  persistence::StorageDictionary grid;
  grid.Set("(3,3)", GridEntry("plot", GridIndex(3, 3), "good"));
  grid.Set("(5,5)", GridEntry("longBench", GridIndex(5, 5), "throws"));
  grid.Set("(6,2)", GridEntry("renamedBench", GridIndex(6, 2), "unknown"));
  // As written before any load: the load reads the nodes in place.
  std::map<std::string, std::string> before;
  for (const char* key : {"(5,5)", "(6,2)"})
    before[key] = FactoryText(persistence::StorageDictionary(*grid.InternalDictionary()->at(key).MapHandle()));
  persistence::StorageDictionary saved;
  saved.Set(island::Island::IsometricGridKey, grid);
  // Must be set before the island is made, because the grid is read in its constructor.
  made->throwKey = "longBench";
  realIsland.reset();
  realIsland = RealIsland(saved);
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "'(5,5)'")) << "the entry's key is logged";
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "bad stored value")) << "and its error";
  ASSERT_EQ(realIsland->GetTotalBuildingCount(), 1);
  EXPECT_NE(dynamic_cast<DecorationBuilding*>(realIsland->GetBuilding(0)), nullptr);
  // The throwing entry and the unknown one; the good plot is a live building and is not kept a
  // second time.
  EXPECT_EQ(realIsland->KeptEntries().size(), 2u);

  persistence::StorageDictionary once = realIsland->Serialize();
  realIsland.reset();
  // throwKey is still set, so the bench fails again and the second save has to keep an entry that
  // was itself written as a kept one.
  realIsland = RealIsland(once);
  persistence::StorageDictionary twice = realIsland->Serialize();
  const persistence::StorageDictionary written = twice.GetStorageDict(island::Island::IsometricGridKey);
  EXPECT_EQ(FactoryText(once.GetStorageDict(island::Island::IsometricGridKey)), FactoryText(written));
  for (const char* key : {"(5,5)", "(6,2)"}) {
    ASSERT_TRUE(written.Contains(key)) << key;
    // Agreement between the two saves is not enough, since both could hold the same damage. Each
    // kept entry is therefore also compared with its text from before the first load.
    EXPECT_EQ(FactoryText(persistence::StorageDictionary(*written.InternalDictionary()->at(key).MapHandle())),
              before[key])
        << key;
  }
}

// Walks one chest through its press outcomes in order: no block known, block locked with a sign,
// block locked without one, and block unlocked. The steps build on each other, since the sign is
// destroyed and the block unlocked along the way.
TEST_F(FactoryTest, AChestPressDependsOnItsBlockAndItsSign) {
  // A single enabled option with equal minimum and maximum makes the reward 40 Cash whatever the
  // random draw. The call replaces the island, so the record and the block are fetched after it.
  UseFactoryBalance(ParkBalance() +
                    "ExpansionChest.Cash.type = expansionChestReward\nExpansionChest.Cash.minimumReward = 40\n"
                    "ExpansionChest.Cash.maximumReward = 40\nExpansionChest.Cash.weight = 1\n"
                    "ExpansionChest.Cash.enabled = true\n");
  const auto& record = static_cast<const app::ExpansionChestProperties&>(Tile("ExpansionChest"));
  island::ExpansionBlock* locked = realIsland->Expansions().GetBlockForIndex(GridIndex(12, 4));
  ASSERT_NE(locked, nullptr);

  // Not yet evaluated: no block known.
  ExpansionChest loose({}, record, *dependencies, {12, 4});
  EXPECT_FALSE(loose.OnPressed());

  island::GridTile* placed = nullptr;
  ASSERT_TRUE(realIsland->TryBuildSpecialGridTile(record, {12, 4}, foundation::BuildingObtainSource::Initial, placed));
  auto* chest = dynamic_cast<ExpansionChest*>(placed);
  ASSERT_NE(chest, nullptr);
  // The chest learns its block by evaluating the island, and the block decides what a press does.
  chest->TryEvaluateIsland();
  ASSERT_EQ(chest->ExpansionBlock(), locked);
  ASSERT_NE(locked->State(), island::ExpansionBlockUnlockState::Unlocked);

  ASSERT_NE(locked->BuySign(), nullptr);
  ClosePopups();
  EXPECT_TRUE(chest->OnPressed());
  const auto generic = Opened<app::GenericPopupRequest>();
  ASSERT_EQ(generic.size(), 1u);
  EXPECT_EQ(generic[0]->AnalyticsScreenName, "expansion_chest_locked");
  ClosePopups();
  // With the sign gone the press is still taken but opens no popup, so the popup depends on the
  // sign and not on the lock alone.
  locked->BuySign()->Destroy();
  EXPECT_TRUE(chest->OnPressed()) << "taken, though nothing happens without a sign";
  EXPECT_TRUE(Opened<app::GenericPopupRequest>().empty());

  // Read just before the unlock, so the later comparison shows exactly the 40 that were collected.
  const int64_t cash = world->gameState->Balance().GetValue("Cash");
  locked->Unlock();
  ASSERT_EQ(locked->State(), island::ExpansionBlockUnlockState::Unlocked);
  int collected = 0;
  chest->CollectedEvent.Subscribe([&](const app::Currency& reward, foundation::decimal) {
    ++collected;
    EXPECT_EQ(reward.Value(), 40);
  });
  // Remembers how many steps were already recorded, so that only steps added by the press are
  // searched below.
  const size_t stepsBefore = Steps().size();
  EXPECT_TRUE(chest->OnPressed());
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(world->gameState->Balance().GetValue("Cash"), cash + 40);
  EXPECT_FALSE(chest->IsOnIsland());
  EXPECT_EQ(realIsland->Grid().FindGridObject(GridIndex(12, 4)), nullptr) << "a second press cannot reach it";
  // One local copy supplies both ends of the search, so the iterators belong to the same vector.
  const std::vector<std::string> steps = Steps();
  ASSERT_GT(steps.size(), stepsBefore);
  EXPECT_NE(std::find(steps.begin() + static_cast<std::ptrdiff_t>(stepsBefore), steps.end(), "expansion_chest_open"),
            steps.end());
}

// Loads the first setup with the real balance file, so a change to either that breaks the starting
// island shows up here.
TEST_F(FactoryTest, Island01StartsWithItsRoadsAndDecorationsBuiltFromTheShippedBalance) {
  std::vector<island::IslandSetup> setups = island::IslandSetupLoader::LoadAll("IslandSetups/");
  ASSERT_FALSE(setups.empty());
  // RealIsland passes this flag to the island, so it must be set before UseFactoryWorld builds
  // one.
  unlocked = false;
  UseFactoryWorld(setups.front(), *host::Resources::LoadText("fern.objects.properties"));
  // The loop over roads at the end would pass without checking anything if there were none.
  ASSERT_GT(realIsland->RoadCount(), 0);
  int decorations = 0;
  for (island::IGridObject* tile : realIsland->Buildings())
    if (auto* decoration = dynamic_cast<DecorationBuilding*>(tile)) {
      ++decorations;
      // Decorations from the setup stand finished from the start instead of going through
      // construction.
      EXPECT_EQ(decoration->State(), BuildingState::Normal) << decoration->BaseKey();
      EXPECT_EQ(decoration->ObtainSource(), foundation::BuildingObtainSource::Initial);
    }
  EXPECT_EQ(decorations, 4) << "two oak trees, the bench and the flower bed";
  for (int32_t i = 0; i < realIsland->RoadCount(); ++i)
    EXPECT_NE(dynamic_cast<buildings::Road*>(realIsland->GetRoad(i)), nullptr);
}

}  // namespace
}  // namespace fernwake::buildings::testing
