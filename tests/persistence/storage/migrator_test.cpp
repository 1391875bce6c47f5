/*
 * Runs save migrations over small trees built by hand. A Migrator reads the version stored in the
 * root, applies the steps after it in order, and stores the step count once they have all
 * succeeded; the individual steps are also called directly. Map and List return shared pointers,
 * and the steps edit the tree in place, so a test keeps a pointer to an inner map and inspects it
 * after the migration. The last test covers the lookup helpers in MigratorUtilities.
 */
#include "persistence/storage/migrator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "persistence/savegame/save_game_serialization.h"

namespace fernwake::persistence {
namespace {

using MapPtr = SaveValue::MapPtr;

// Wrapping the returned pointer in a SaveValue shares the map, so the caller still sees later
// edits to it. If a key is repeated, the last value wins.
MapPtr Map(std::initializer_list<std::pair<std::string, SaveValue>> entries = {}) {
  auto m = std::make_shared<SaveMap>();
  for (const auto& [k, v] : entries) m->insert_or_assign(k, v);
  return m;
}

SaveValue::ListPtr List(std::initializer_list<SaveValue> items) {
  auto l = std::make_shared<SaveList>();
  l->items = items;
  return l;
}

// Returns a reference into the map, so it must not be used after the entry is erased; a missing
// key throws.
const SaveValue& At(const MapPtr& m, const std::string& key) { return m->at(key); }

// Only for roots that hold an int32_t version, as after a successful Migrate: If yields null for
// another kind, and the result is dereferenced unchecked.
int32_t StoredVersion(const MapPtr& root) { return *root->at("_migration_version_").If<int32_t>(); }

TEST(Migrator, NewRootsEndAtTheirStepCount) {
  auto game = Map(), zodurod = Map(), device = Map();
  Migrator::CreateGameMigrator(game).Migrate();
  Migrator::CreateZodurodMigrator(zodurod).Migrate();
  Migrator::CreateDeviceMigrator(device).Migrate();
  // A root without a version starts from 0. The game migrator has five steps and the other two
  // have none, yet those still store their 0.
  EXPECT_EQ(StoredVersion(game), 5);
  EXPECT_EQ(StoredVersion(zodurod), 0);
  EXPECT_EQ(StoredVersion(device), 0);
  // The one entry is the version itself, so the steps do not create the containers they look for.
  EXPECT_EQ(game->size(), 1u);  // the steps found nothing to change
}

TEST(Migrator, OnlyPendingStepsRun) {
  // A bench that step 01 would remove stays when the root is already past it.
  auto bench = Map({{"PrefabName", SaveValue("bench")}});
  // Version 3 means steps 01 to 03 count as done, leaving 04 and 05 to run.
  auto root = Map({{"Island01", SaveValue(Map({{"IsometricGrid", SaveValue(Map({{"(87,103)", SaveValue(bench)}}))}}))},
                   {"_migration_version_", SaveValue(int32_t{3})}});
  // A completed tutorial "2" is what makes step 04 add "16", which shows below that the step ran.
  auto tutorials = Map({{"2", SaveValue(Map({{"IsCompleted", SaveValue(true)}}))}});
  root->insert_or_assign("TutorialManager", SaveValue(tutorials));
  Migrator::CreateGameMigrator(root).Migrate();
  EXPECT_EQ(StoredVersion(root), 5);
  EXPECT_EQ(At(root, "Island01").AsMap()->at("IsometricGrid").AsMap()->size(), 1u);
  EXPECT_TRUE(tutorials->find("16") != tutorials->end());  // step 04 ran

  // At version 5 nothing is pending. "16" is erased first because step 04 would put it back if it
  // ran again.
  root->insert_or_assign("_migration_version_", SaveValue(int32_t{5}));
  tutorials->erase("16");
  Migrator::CreateGameMigrator(root).Migrate();
  EXPECT_TRUE(tutorials->find("16") == tutorials->end());
}

TEST(Migrator, CorruptedVersionsFailWithTheirText) {
  // One bad version: the stored value, the text expected at the end of the message, and whether it
  // counts as written by a newer build. Only the int32_t above 5 does; the text "3" and the
  // int64_t 3 fail for their kind, although the number is in range.
  struct Case {
    SaveValue stored;
    std::string found;
    bool newer;
  } cases[] = {
      {SaveValue(int32_t{6}), "6", true},
      {SaveValue(int32_t{-1}), "-1", false},
      {SaveValue("3"), "3", false},
      {SaveValue(int64_t{3}), "3", false},
  };
  for (const Case& c : cases) {
    auto root = Map({{"_migration_version_", c.stored}});
    try {
      Migrator::CreateGameMigrator(root).Migrate();
      ADD_FAILURE() << "no failure for " << c.found;
    } catch (const MigrationVersionError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Game Migration failed! MigrationVersion has been corrupted! Expected int between 0 and 5, Found " + c.found);
      EXPECT_EQ(e.IsNewerBuild(), c.newer) << c.found;
    }
  }
}

// Takes the name of a real step, which must then appear in the error message.
class ThrowingStep final : public IMigrator {
 public:
  void Migrate(SaveMap&) const override { throw std::runtime_error("broken"); }
  std::string_view Name() const override { return "GameMigratorVersion03"; }
};

TEST(Migrator, AFailingStepKeepsTheStoredVersionAndEarlierChanges) {
  // The migrator receives the addresses of the steps, so they have to outlive it; static storage
  // ensures that.
  static const GameMigratorVersion01 v01;
  static const ThrowingStep broken;
  auto bench = Map({{"PrefabName", SaveValue("bench")}});
  auto grid = Map({{"(87,97)", SaveValue(bench)}});
  auto root = Map({{"Island01", SaveValue(Map({{"IsometricGrid", SaveValue(grid)}}))}});
  // The first step fills two places so that the failure comes at the third, reported as 2->3. Its
  // second run finds the bench already gone and changes nothing.
  Migrator migrator("Game", root, {&v01, &v01, &broken});
  try {
    migrator.Migrate();
    ADD_FAILURE() << "no failure";
  } catch (const MigrationError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Game Migrator 'GameMigratorVersion03' failed! currentVersion=2->3, MigrationVersion=0, Migrators.Count=3");
    // The text of the original exception is reached through DescribeFailure; what() above holds
    // only the migrator's own message.
    EXPECT_THAT(DescribeFailure(e), ::testing::HasSubstr("broken"));
  }
  // The version is stored only after the last step, and there is no rollback: the bench stays
  // removed. Another Migrate on this root would start again from the first step, so steps must
  // cope with data they have already changed.
  EXPECT_TRUE(root->find("_migration_version_") == root->end());
  EXPECT_TRUE(grid->empty());
}

TEST(GameMigrators, Step01RemovesOnlyBenchesOnTheirCells) {
  // Both the cell and the prefab name must match. Only the bench at (87,97) goes, leaving 3 of 4:
  // the fountain stays although its cell is one where a bench would be removed, and the bench at
  // (1,1) stays too.
  auto grid = Map({
      {"(87,103)", SaveValue(Map({{"PrefabName", SaveValue("fountain")}}))},
      {"(87,97)", SaveValue(Map({{"PrefabName", SaveValue("bench")}}))},
      {"(1,1)", SaveValue(Map({{"PrefabName", SaveValue("bench")}}))},
      {"(87,100)", SaveValue(Map({{"PrefabName", SaveValue("Bench")}}))},
  });
  auto root = Map({{"Island01", SaveValue(Map({{"IsometricGrid", SaveValue(grid)}}))}});
  GameMigratorVersion01().Migrate(*root);
  EXPECT_TRUE(grid->find("(87,103)") != grid->end());
  EXPECT_TRUE(grid->find("(87,97)") == grid->end());
  EXPECT_EQ(grid->size(), 3u);
  GameMigratorVersion01().Migrate(*Map());  // nothing to find, nothing happens
}

TEST(GameMigrators, Step02RemovesWarehouseEntriesOfPlacedBuildings) {
  // Placed and stored buildings keep the identifier under different parents, "GridTile" and
  // "Building", and the step has to match the two.
  auto placed = [](const char* id) {
    return SaveValue(Map({{"GridTile", SaveValue(Map({{"UniqueIdentifier", SaveValue(id)}}))}}));
  };
  auto stored = [](const char* id) {
    return SaveValue(Map({{"Building", SaveValue(Map({{"UniqueIdentifier", SaveValue(id)}}))}}));
  };
  auto grid = Map({{"a", placed("A")}, {"b", placed("B")}, {"junk", SaveValue(int32_t{1})}});
  // The grid holds A and B, so both A entries and the B entry go. C stays because it is not
  // placed, and "odd" because it has no identifier to compare; their order is kept. The "junk"
  // number in the grid must likewise be skipped.
  auto list = List({stored("A"), stored("C"), stored("A"), SaveValue("odd"), stored("B")});
  auto root = Map({{"Island01", SaveValue(Map({{"IsometricGrid", SaveValue(grid)}}))},
                   {"BuildingWarehouseManager", SaveValue(Map({{"StoredBuildings", SaveValue(list)}}))}});
  GameMigratorVersion02().Migrate(*root);
  ASSERT_EQ(list->items.size(), 2u);
  EXPECT_EQ(list->items[0].AsMap()->at("Building").AsMap()->at("UniqueIdentifier"), SaveValue("C"));
  EXPECT_EQ(list->items[1], SaveValue("odd"));
}

TEST(GameMigrators, Step03DropsTheTwoBalloonCounters) {
  // The capital L in "MinutesPLayedAtLastShown" is part of the key. Keys match exactly, so
  // respelling it here would test a different entry.
  auto cash = Map({{"MinutesPlayedAtLastClick", SaveValue(int32_t{1})},
                   {"MinutesPLayedAtLastShown", SaveValue(int32_t{2})},
                   {"Other", SaveValue(int32_t{3})}});
  auto event = Map({{"MinutesPlayedAtLastClick", SaveValue(int32_t{1})}});
  auto unknown = Map({{"MinutesPlayedAtLastClick", SaveValue(int32_t{1})}});
  // The step cleans "Cash" and "Event" only; the same counter under "Gold" is left alone.
  auto factory = Map({{"Cash", SaveValue(cash)}, {"Event", SaveValue(event)}, {"Gold", SaveValue(unknown)}});
  auto root = Map({{"Island01", SaveValue(Map({{"WalkerBalloonSpawner",
                                                 SaveValue(Map({{"WalkerBalloonFactory", SaveValue(factory)}}))}}))}});
  GameMigratorVersion03().Migrate(*root);
  EXPECT_EQ(cash->size(), 1u);
  EXPECT_TRUE(event->empty());
  EXPECT_EQ(unknown->size(), 1u);
}

TEST(GameMigrators, Step04MarksNewTutorialsOfPlayersPastTheOldOnes) {
  // "5" has no IsCompleted, so a sent begin event alone is enough to count as begun.
  auto lounge = Map({{"HasSentBeginEvent", SaveValue(true)}});
  auto foodRoad = Map({{"Progress", SaveValue(int32_t{4})}});
  auto manager = Map({
      {"5", SaveValue(lounge)},
      {"24", SaveValue(foodRoad)},
      {"2", SaveValue(Map({{"IsCompleted", SaveValue(int32_t{1})}}))},  // not a boolean: not begun
      {"13", SaveValue(Map({{"IsCompleted", SaveValue(false)}}))},
  });
  auto root = Map({{"TutorialManager", SaveValue(manager)}});
  GameMigratorVersion04().Migrate(*root);
  // Accepts only a boolean true, so a missing tutorial, a missing flag and an integer 1 all give
  // false.
  auto completed = [&](const char* key) {
    auto it = manager->find(key);
    if (it == manager->end()) return false;
    auto c = it->second.AsMap()->find("IsCompleted");
    return c != it->second.AsMap()->end() && c->second == SaveValue(true);
  };
  EXPECT_TRUE(completed("18"));
  EXPECT_TRUE(completed("24"));
  // "24" already existed, so it gains the flag in place and keeps its progress.
  EXPECT_EQ(*foodRoad->at("Progress").If<int32_t>(), 4);
  EXPECT_FALSE(completed("16"));
  EXPECT_FALSE(completed("26"));
  EXPECT_FALSE(completed("25"));
  // Four tutorials at the start plus the new "18" make 5: "16", "25" and "26" were not added at
  // all, not even as incomplete.
  EXPECT_EQ(manager->size(), 5u);
}

TEST(GameMigrators, Step05SeedsMissingOnIslandCounters) {
  auto perType = Map({{"Tree", SaveValue(int32_t{2})}});
  auto stats = Map({
      {"NumberOfHabitatBuildingsBuilt", SaveValue(int32_t{3})},
      {"NumberOfFacilityBuildingsBuilt", SaveValue(int32_t{4})},
      {"NumberOfFacilityBuildingsOnIsland", SaveValue(int32_t{1})},
      {"GlobalBuildingsBuilt", SaveValue(int32_t{9})},
      {"BuildCountPerDecorationType", SaveValue(perType)},
  });
  auto root = Map({{"GameStats", SaveValue(Map({{"BuildingStats", SaveValue(stats)}}))}});
  GameMigratorVersion05().Migrate(*root);
  // A missing island counter is seeded from its built counterpart, here 3. The facility counter
  // already holds 1, so the built count of 4 does not replace it.
  EXPECT_EQ(*stats->at("NumberOfHabitatBuildingsOnIsland").If<int32_t>(), 3);
  EXPECT_EQ(*stats->at("NumberOfFacilityBuildingsOnIsland").If<int32_t>(), 1);
  EXPECT_EQ(*stats->at("NumberOfBuildingsOnIsland").If<int32_t>(), 9);
  // There is no built count for decorations to copy, so no counter is created, not even a 0.
  EXPECT_TRUE(stats->find("NumberOfDecorationBuildingsOnIsland") == stats->end());
  // Compares pointers: both keys hold the same map, so until the tree is written and read back, an
  // edit through one key shows under the other.
  EXPECT_EQ(stats->at("BuildCountPerDecorationOnIslandType").AsMap(), perType.get());
  EXPECT_EQ(*stats->at("NumberOfHabitatBuildingsBuilt").If<int32_t>(), 3);
  // The shared map is written out under both keys and reads back as two equal maps.
  auto back = SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(*root));
  const SaveMap& backStats = *back->at("GameStats").AsMap()->at("BuildingStats").AsMap();
  EXPECT_EQ(backStats.at("BuildCountPerDecorationOnIslandType"), backStats.at("BuildCountPerDecorationType"));
}

TEST(MigratorUtilities, LookupsAreByExactKindAndKey) {
  using namespace MigratorUtilities;
  auto root = Map({{"int", SaveValue(int32_t{1})},
                   {"long", SaveValue(int64_t{1})},
                   {"set", SaveValue(List({SaveValue("a"), SaveValue("b"), SaveValue("a")}))},
                   {"mixed", SaveValue(List({SaveValue("a"), SaveValue(int32_t{1})}))},
                   {"child", SaveValue(Map({{"grand", SaveValue(Map())}}))}});
  int32_t i = -1;
  EXPECT_TRUE(MigratorTryGetValue(*root, "int", i));
  EXPECT_FALSE(MigratorTryGetValue(*root, "long", i));
  // The failed lookup reset the 1 left by the call before it, so callers cannot keep a default in
  // the output variable.
  EXPECT_EQ(i, 0);
  EXPECT_EQ(MigratorGetValue(*root, "long", int32_t{7}), 7);
  std::optional<OrderedSet<std::string>> set;
  EXPECT_TRUE(MigratorTryGetValue(*root, "set", set));
  // The list a, b, a collapses to the two distinct texts.
  EXPECT_EQ(set->size(), 2u);
  EXPECT_FALSE(MigratorTryGetValue(*root, "mixed", set));
  // One element that is not a text fails the whole list, and the set filled earlier is cleared.
  EXPECT_FALSE(set.has_value());

  MapPtr found;
  EXPECT_TRUE(MigratorTryGetStorage(*root, found, {"child", "grand"}));
  EXPECT_FALSE(MigratorTryGetStorage(*root, found, {"child", "none"}));
  // A path that breaks off midway clears the pointer found by the previous call.
  EXPECT_FALSE(found);
  // An empty path is a failure; it does not mean the root.
  EXPECT_FALSE(MigratorTryGetStorage(*root, found, {}));

  // "int" holds a number, so a new map takes its place in the root and is returned, and the 1 is
  // lost. Use this only where overwriting is acceptable.
  auto replaced = MigratorGetStorage(*root, "int");
  EXPECT_EQ(root->at("int").AsMap(), replaced.get());

  auto target = Map();
  MigratorTryMoveStorage(*root, *target, "child");
  EXPECT_TRUE(root->find("child") == root->end());
  EXPECT_TRUE(target->find("child") != target->end());
  MigratorTryMoveStorage(*root, *target, "long");  // not a map: nothing moves
  EXPECT_TRUE(root->find("long") != root->end());
}

}  // namespace
}  // namespace fernwake::persistence
