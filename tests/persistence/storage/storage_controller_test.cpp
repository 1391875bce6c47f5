/*
 * Exercises StorageController from first start to restart: its roots, saving and reloading, the
 * events around a save, taking over a cloud save, migration and the text form of a tree. Most
 * tests run on the fixture's memory file system, and opening a second controller over the same
 * files and prefs acts as a restart; one test does the same on a real folder. Roots are views on
 * shared maps, so many checks compare map addresses rather than contents to show whether a root
 * was replaced or kept. Migrate comes after construction and before a loaded game is used, and a
 * refused migration also blocks later saves.
 */
#include "persistence/storage/storage_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "host/core/log.h"
#include "persistence/storage/migrator.h"
#include "storage_fixture.h"
#include "support/temp_folder.h"

namespace fernwake::persistence {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using host::LogLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

using fernwake::testing::TempFolder;

struct Fixture : StorageFixtureBase {
  // Null selects the fixture's own files; a test passes a FaultyFileSystem to make operations
  // fail. The controller gets the addresses of fixture members, so the fixture must be declared
  // before it and outlive it.
  std::unique_ptr<StorageController> Open(host::FileSystem* fileSystem = nullptr) {
    return std::make_unique<StorageController>("/data", Clock(), fileSystem ? fileSystem : &files, &prefs);
  }
};

// A park-like tree: nested maps, lists, every scalar kind.
void FillGame(StorageDictionary game) {
  game.Set("Level", int32_t{17});
  game.Set("Cash", int64_t{1234567890123});
  game.Set("Ratio", 0.25f);
  game.Set("Precise", 1.0 / 3.0);
  game.Set("Name", "Sunny Acres");
  game.Set("Started", DateTime(2026, 1, 2, 3, 4, 5, DateTimeKind::Utc));
  // The repeated "zoo" checks that a list keeps duplicates and their order through a save.
  game.Set("Tags", std::vector<std::string>{"zoo", "park", "zoo"});
  StorageDictionary grid = game.GetStorageDict("Island01").GetStorageDict("IsometricGrid");
  for (int i = 0; i < 20; ++i) {
    StorageDictionary tile = grid.GetStorageDict(std::string("(").append(std::to_string(i)).append(",3)"));
    // Odd tiles are benches and even ones trees, with rotations cycling 0 to 3, so neighbouring
    // tiles differ and a mix-up between them would break the equality check.
    tile.Set("PrefabName", i % 2 ? "bench" : "tree");
    tile.Set("Rotation", int32_t{i % 4});
  }
}

TEST(StorageController, FirstStartHasEmptyRoots) {
  Fixture fx;
  auto c = fx.Open();
  const SaveMap& root = *c->GetStorage().Root();
  for (const char* key : {"ZodurodRoot", "DeviceRoot", "PurchaseRoot", "CloudStorageRoot"}) {
    ASSERT_TRUE(root.find(key) != root.end()) << key;
    EXPECT_EQ(root.at(key).Kind(), SaveKind::Map);
  }
  // The cloud root starts with one entry, the game root nested inside it. The address check below
  // shows that GameRoot is a view on that nested map and not a copy, so replacing the cloud root
  // replaces the game as well.
  EXPECT_EQ(c->CloudStorageRoot().InternalDictionary()->size(), 1u);
  EXPECT_TRUE(c->GameRoot().InternalDictionary()->empty());
  EXPECT_EQ(c->CloudStorageRoot().InternalDictionary()->at("GameRoot").AsMap(), c->GameRoot().InternalDictionary().get());
  EXPECT_EQ(c->StorageHashState(), HashState::NotGenerated);
}

TEST(StorageController, ASavedTreeReadsBackEqualAfterARestart) {
  TempFolder dir;
  const std::string prefsFile = dir.Path() + "/prefs";
  SaveValue before;
  {
    host::FilePrefStore prefs(prefsFile);
    host::PosixFileSystem files;
    StorageController c(dir.Path(), {}, &files, &prefs);
    c.Migrate();
    FillGame(c.GameRoot());
    c.DeviceRoot().InternalDictionary()->insert_or_assign("InstallId", SaveValue("abc"));
    c.Save();
    EXPECT_EQ(c.GetStorageWarning(), StorageWarning::None);
    // Cloned after Save, so anything the save itself changed in the root takes part in the
    // comparison, and the value outlives this controller.
    before = Storage::CloneObject(SaveValue(c.GetStorage().Root()));
  }
  EXPECT_TRUE(fs::exists(dir.Path() + "/FERNStorage/Data1"));
  // No temporary file may remain beside the data file once a save has succeeded.
  EXPECT_FALSE(fs::exists(dir.Path() + "/FERNStorage/tmp_Data1"));

  host::FilePrefStore prefs(prefsFile);
  host::PosixFileSystem files;
  StorageController again(dir.Path(), {}, &files, &prefs);
  again.Migrate();
  EXPECT_EQ(SaveValue(again.GetStorage().Root()), before);
  EXPECT_EQ(again.StorageHashState(), HashState::Match);
  EXPECT_EQ(again.GameRoot().Get<int64_t>("Cash", 0), 1234567890123);
  EXPECT_EQ(again.GameRoot().GetDateTime("Started", DateTime()).Ticks(),
            DateTime(2026, 1, 2, 3, 4, 5, DateTimeKind::Utc).Ticks());
}

TEST(StorageController, SaveRaisesItsEventsInOrderAlsoWhenTheWriteFails) {
  Fixture fx;
  host::FaultyFileSystem faulty(fx.files);
  auto c = fx.Open(&faulty);
  std::vector<std::string> events;
  // Listeners write their state into the tree here, before it is written out, which is why
  // Serialize has to come first in the order.
  c->SerializeEvent.Subscribe([&] {
    events.push_back("Serialize");
    c->GameRoot().InternalDictionary()->insert_or_assign("written", SaveValue(true));
  });
  c->SaveFailedEvent.Subscribe([&] { events.push_back("SaveFailed"); });
  c->SerializedEvent.Subscribe([&] { events.push_back("Serialized"); });

  c->Save();
  EXPECT_THAT(events, ElementsAre("Serialize", "Serialized"));
  events.clear();
  faulty.Plan().FailAlways(host::FileOp::Write, host::FaultKind::DiskFull);
  host::LogCapture log;
  c->Save();
  // Serialized is raised after a failure too, so it marks the end of the attempt and not its
  // success; SaveFailed is what tells them apart.
  EXPECT_THAT(events, ElementsAre("Serialize", "SaveFailed", "Serialized"));
  EXPECT_EQ(c->GetStorageWarning(), StorageWarning::DiskFull);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unable to save dictionary to"));

  // A root whose version stamp is of another kind fails the same way instead of throwing.
  faulty.Plan().Clear();
  events.clear();
  c->GetStorage().Root()->insert_or_assign(std::string(Storage::VersionKey), SaveValue(int32_t{3}));
  EXPECT_NO_THROW(c->Save());
  EXPECT_THAT(events, ElementsAre("Serialize", "SaveFailed", "Serialized"));
  EXPECT_EQ(c->GetStorageWarning(), StorageWarning::Unknown);
}

TEST(StorageController, CloudSaveReplacesOnlyTheCloudRoot) {
  Fixture fx;
  auto c = fx.Open();
  c->ZodurodRoot().InternalDictionary()->insert_or_assign("z", SaveValue(int32_t{1}));
  c->PurchaseRoot().InternalDictionary()->insert_or_assign("p", SaveValue(int32_t{2}));
  c->GameRoot().InternalDictionary()->insert_or_assign("local", SaveValue(true));
  // Taken before the load, to show later that a view stays bound to its map and does not follow
  // the root to a new one. Code that keeps a view must fetch it again after a cloud load.
  StorageDictionary oldGame = c->GameRoot();

  // Empty text: an empty cloud root holding an empty (migrated) game.
  c->LoadCloudStorage(std::optional<std::string_view>(""));
  EXPECT_EQ(c->CloudStorageRoot().InternalDictionary()->size(), 1u);
  EXPECT_EQ(c->GameRoot().InternalDictionary()->size(), 1u);  // only the migration counter
  // A migrated game stands at 5, the same count that Migrate gives a new one. The newer-build
  // tests use 6 and 7 because both lie above it.
  EXPECT_EQ(*c->GameRoot().InternalDictionary()->at("_migration_version_").If<int32_t>(), 5);
  EXPECT_TRUE(oldGame.Contains("local"));  // views from before keep the old map
  EXPECT_TRUE(c->ZodurodRoot().Contains("z"));
  EXPECT_TRUE(c->PurchaseRoot().Contains("p"));

  // A real cloud text: the game is migrated and then takes over.
  StorageDictionary cloud;
  StorageDictionary cloudGame = cloud.GetStorageDict("GameRoot");
  cloudGame.Set("fromCloud", int32_t{9});
  cloud.Set("SyncInfo", "x");
  c->LoadCloudStorage(StorageController::StorageToString(cloud));
  EXPECT_EQ(c->GameRoot().Get<int32_t>("fromCloud", 0), 9);
  EXPECT_EQ(c->CloudStorageRoot().Get("SyncInfo", ""), "x");
  // The stored root and the accessor must share one map; with two, changes made through the
  // accessor would not be in the tree that gets saved.
  EXPECT_EQ(c->GetStorage().Root()->at("CloudStorageRoot").AsMap(), c->CloudStorageRoot().InternalDictionary().get());
}

TEST(StorageController, ACloudSaveThatCannotBeMigratedLeavesTheLocalGame) {
  Fixture fx;
  auto c = fx.Open();
  c->GameRoot().InternalDictionary()->insert_or_assign("local", SaveValue(true));
  const auto localCloud = c->CloudStorageRoot().InternalDictionary();

  StorageDictionary newer;
  newer.GetStorageDict("GameRoot").Set("_migration_version_", int32_t{6});
  StorageDictionary noMapGame;
  noMapGame.Set("GameRoot", int32_t{1});
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"from a newer build", StorageController::StorageToString(newer)},
      {"game root is no map", StorageController::StorageToString(noMapGame)},
      {"not base64", "%%%"},
      {"null tree", "bg=="},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    // The rows fail at different stages, in reading the text or in migrating the game, so the test
    // asks for an exception without fixing its type.
    EXPECT_ANY_THROW(c->LoadCloudStorage(cs.text));
    // Shared pointers compare by address, so this demands the very same map as before, not an
    // equal rebuilt one. A load therefore has to finish its checks on the new tree before touching
    // the current root.
    EXPECT_EQ(c->CloudStorageRoot().InternalDictionary(), localCloud);
    EXPECT_EQ(c->GetStorage().Root()->at("CloudStorageRoot").AsMap(), localCloud.get());
    EXPECT_TRUE(c->GameRoot().Contains("local"));
  }
}

TEST(StorageController, ASaveFromANewerBuildIsNeverOverwritten) {
  Fixture fx;
  {
    auto c = fx.Open();
    c->GameRoot().Set("_migration_version_", int32_t{7});
    c->GameRoot().Set("future", true);
    c->Save();
  }
  // Holds its own copy of the bytes, so later writes to the file cannot change what the
  // comparisons below expect.
  const auto written = *fx.files.FileBytes("/data/FERNStorage/Data1");
  host::LogCapture log;
  auto c = fx.Open();
  // The counter of 7 is above 5, so migration throws. The refusal then lasts: the controller stays
  // usable, but Save reports failure and writes nothing.
  EXPECT_THROW(c->Migrate(), MigrationVersionError);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "newer build"));
  std::vector<std::string> events;
  c->SaveFailedEvent.Subscribe([&] { events.push_back("SaveFailed"); });
  fx.now += Storage::TimestampGranularity;  // a new day would start a new version
  c->Save();
  EXPECT_THAT(events, ElementsAre("SaveFailed"));
  EXPECT_EQ(c->GetStorageWarning(), StorageWarning::Unknown);
  EXPECT_EQ(*fx.files.FileBytes("/data/FERNStorage/Data1"), written);
  EXPECT_FALSE(fx.files.FileExists("/data/FERNStorage/Data2"));
  c->GetStorage().NewGame();
  // Starting a new game must not touch the newer save on disk either.
  EXPECT_EQ(*fx.files.FileBytes("/data/FERNStorage/Data1"), written);
}

TEST(StorageController, MigrateRunsEveryRoot) {
  Fixture fx;
  auto c = fx.Open();
  c->Migrate();
  // The default of -1 separates a missing counter from a real 0. Roots count on their own: this
  // one and the device root end at 0, the game root at 5.
  EXPECT_EQ(c->ZodurodRoot().Get<int32_t>("_migration_version_", -1), 0);
  EXPECT_EQ(c->DeviceRoot().Get<int32_t>("_migration_version_", -1), 0);
  EXPECT_EQ(c->GameRoot().Get<int32_t>("_migration_version_", -1), 5);
  EXPECT_FALSE(c->GetStorage().SavesRefused());
}

TEST(StorageController, TextConversions) {
  StorageDictionary out;
  // The old entry shows that a failed conversion empties the target, so a caller who ignores the
  // false result does not go on with earlier data.
  out.Set("stale", true);
  EXPECT_FALSE(StorageController::StringToStorage("not base64!", out));
  EXPECT_TRUE(out.InternalDictionary()->empty());

  StorageDictionary tree;
  tree.Set("k", int32_t{4});
  const std::string text = StorageController::StorageToString(tree);
  // The overloads for a view and for a bare map must give the same text.
  EXPECT_EQ(text, StorageController::StorageToString(*tree.InternalDictionary()));
  EXPECT_TRUE(StorageController::StringToStorage(text, out));
  EXPECT_EQ(out.Get<int32_t>("k", 0), 4);
}

TEST(StorageUtils, VectorsAreThreeFloats) {
  struct Vec {
    float x, y, z;
  };
  StorageDictionary d = StorageUtils::SerializeVector(Vec{1.5f, -2.0f, 3.25f});
  EXPECT_EQ(d.InternalDictionary()->at("X").Kind(), SaveKind::Float);
  Vec back = StorageUtils::DeserializeVector<Vec>(d);
  EXPECT_EQ(back.x, 1.5f);
  EXPECT_EQ(back.y, -2.0f);
  EXPECT_EQ(back.z, 3.25f);
  // A missing component reads as 0 instead of throwing.
  d.Remove("Z");
  EXPECT_EQ(StorageUtils::DeserializeVector<Vec>(d).z, 0.0f);
}

}  // namespace
}  // namespace fernwake::persistence
