/*
 * Checks collections that map a key to an asset and are read through static functions. Initialize
 * registers an instance and fills its cache from the authored entries; lookups and run-time
 * changes then go through that cache. Because registration is held per collection type and not per
 * object, each test starts by resetting it. The captured log is checked as well, since duplicates,
 * missing keys and calls made too early are reported there.
 */
#include "ui/collections/asset_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/render/sprite.h"
#include "ui/collections/asset_collections.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using foundation::DecorationType;
using host::LogLevel;

// Inheriting the constructors lets the tests write entries as a key and a value in braces.
struct NumberEntry : SerializableDictionary<DecorationType, int> {
  using SerializableDictionary::SerializableDictionary;
};
// Passes itself as the last template argument, which gives each collection type a registration of
// its own.
class NumberCollection : public DictionaryAssetCollection<NumberEntry, DecorationType, int, NumberCollection> {};

using SpritePtr = std::shared_ptr<host::Sprite>;
class SpriteList : public ListAssetCollection<SpritePtr, SpriteList> {};

// The name is what matters here: a list collection uses it as the key.
SpritePtr Named(const std::string& name) {
  auto sprite = std::make_shared<host::Sprite>();
  sprite->name = name;
  return sprite;
}

class AssetCollectionTest : public ::testing::Test {
 protected:
  // A registration made by one test would otherwise be visible in the next. The name is set
  // because the log messages quote it.
  void SetUp() override {
    NumberCollection::ResetForTesting();
    SpriteList::ResetForTesting();
    numbers.name = "Numbers";
  }

  testing::UiFixture ui;
  NumberCollection numbers;
};

TEST_F(AssetCollectionTest, DuplicateKeysKeepTheFirstEntryAndNameKeyAndCollection) {
  struct Case {
    // With Tree given as 1, 3 and 4, the lookup answers 1 and each of the two later entries logs
    // an error, so errors is 2.
    std::vector<NumberEntry> entries;
    int treeValue;
    size_t errors;
  } cases[] = {
      {{{DecorationType::Tree, 1}, {DecorationType::Tree, 2}}, 1, 1},
      {{{DecorationType::Tree, 1}, {DecorationType::Bush, 5}, {DecorationType::Tree, 3}, {DecorationType::Tree, 4}},
       1, 2},
      {{{DecorationType::Bush, 5}, {DecorationType::Tree, 7}}, 7, 0},
  };
  for (const auto& c : cases) {
    // Clears the errors of the case before, as the count is compared exactly.
    ui.fx.logs.Clear();
    NumberCollection collection;
    collection.name = "Numbers";
    collection.Assets() = c.entries;
    collection.Initialize();
    EXPECT_EQ(NumberCollection::GetAsset(DecorationType::Tree), c.treeValue);
    EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), c.errors);
    if (c.errors > 0) {
      EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, "Duplicate asset 'Tree' in 'Numbers'"));
    }
  }
}

TEST_F(AssetCollectionTest, ContainsAssetIsFalseUntilRegisteredThenFollowsTheCache) {
  numbers.Assets() = {{DecorationType::Tree, 1}};
  EXPECT_FALSE(NumberCollection::ContainsAsset(DecorationType::Tree));
  // Unlike GetAsset, asking whether an asset exists before registration is not an error.
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), 0u);

  numbers.Initialize();
  EXPECT_TRUE(NumberCollection::ContainsAsset(DecorationType::Tree));
  EXPECT_FALSE(NumberCollection::ContainsAsset(DecorationType::Bush));
  NumberCollection::AddAsset(DecorationType::Bush, 2);
  EXPECT_TRUE(NumberCollection::ContainsAsset(DecorationType::Bush));
}

TEST_F(AssetCollectionTest, RunTimeChangesTouchOnlyTheCache) {
  numbers.Assets() = {{DecorationType::Tree, 1}};
  numbers.Initialize();

  // Adding under a key that is already cached replaces the value, 1 by 10, where a duplicate among
  // authored entries keeps the first.
  NumberCollection::AddAsset(DecorationType::Tree, 10);
  EXPECT_EQ(NumberCollection::GetAsset(DecorationType::Tree), 10);
  NumberCollection::UpdateAsset(DecorationType::Tree, 11);
  EXPECT_EQ(NumberCollection::GetAsset(DecorationType::Tree), 11);
  NumberCollection::RemoveAsset(DecorationType::Bush);  // absent: nothing changes
  EXPECT_TRUE(NumberCollection::ContainsAsset(DecorationType::Tree));
  NumberCollection::AddAsset(DecorationType::Lake, 3);

  numbers.Initialize();  // a non-empty cache survives a second registration
  EXPECT_EQ(NumberCollection::GetAsset(DecorationType::Lake), 3);

  numbers.BuildAssetCache();  // the authored entries only
  EXPECT_EQ(NumberCollection::GetAsset(DecorationType::Tree), 1);
  EXPECT_FALSE(NumberCollection::ContainsAsset(DecorationType::Lake));
  // Lake was added to the cache alone, so the authored list still has its single entry.
  ASSERT_EQ(numbers.Assets().size(), 1u);
}

TEST_F(AssetCollectionTest, AnEmptyCacheIsRebuiltOnEveryRegistration) {
  // Registers with no entries, which leaves the cache empty. The second call must therefore build
  // it, though a filled cache would be kept.
  numbers.Initialize();
  numbers.Assets() = {{DecorationType::Tree, 1}};
  numbers.Initialize();
  EXPECT_EQ(NumberCollection::GetAsset(DecorationType::Tree), 1);
}

TEST_F(AssetCollectionTest, AMissingKeyWarnsOnlyWhenTheCollectionAsksForIt) {
  numbers.Initialize();
  // A missing value reads as the type's default, here 0, so the warning is what tells it from a
  // stored 0.
  EXPECT_EQ(NumberCollection::GetAsset(DecorationType::Sign), 0);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Warning, "Couldn't find asset 'Sign' in 'Numbers' Asset Collection"));

  ui.fx.logs.Clear();
  numbers.SetLogMissingAsset(false);
  EXPECT_EQ(NumberCollection::GetAsset(DecorationType::Sign), 0);
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Warning), 0u);
}

TEST_F(AssetCollectionTest, CallsBeforeRegistrationLogAnErrorAndAnswerTheDefault) {
  EXPECT_EQ(NumberCollection::GetAsset(DecorationType::Tree), 0);
  NumberCollection::AddAsset(DecorationType::Tree, 1);
  NumberCollection::UpdateAsset(DecorationType::Tree, 1);
  NumberCollection::RemoveAsset(DecorationType::Tree);
  // One error for each of the four calls above.
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), 4u);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, "before the collection was registered"));
}

TEST_F(AssetCollectionTest, ADestroyedCollectionIsNoLongerRegistered) {
  {
    // The inner scope ends its life before the lookups. Without unregistering on destruction, the
    // static functions would reach a dead object.
    NumberCollection shortLived;
    shortLived.Assets() = {{DecorationType::Tree, 1}};
    shortLived.Initialize();
  }
  EXPECT_FALSE(NumberCollection::ContainsAsset(DecorationType::Tree));
  EXPECT_EQ(NumberCollection::GetAsset(DecorationType::Tree), 0);
}

TEST_F(AssetCollectionTest, ListCollectionsKeyObjectsByTheirName) {
  SpriteList list;
  list.name = "Sprites";
  // Two different sprites share the name Tree, so comparing pointers shows which of them was kept.
  auto first = Named("Tree"), second = Named("Tree"), bush = Named("Bush");
  list.Assets() = {first, bush, second};
  list.Initialize();
  EXPECT_EQ(SpriteList::GetAsset("Tree"), first);
  EXPECT_EQ(SpriteList::GetAsset("Bush"), bush);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, "Duplicate asset 'Tree' in 'Sprites'"));
  EXPECT_EQ(SpriteList::GetAsset("Lake"), nullptr);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Warning, "Couldn't find asset 'Lake' in 'Sprites' Asset Collection"));
}

TEST_F(AssetCollectionTest, TheRegistryInitialisesItsCollectionsWhenCreated) {
  numbers.Assets() = {{DecorationType::Tree, 1}};
  SpriteList list;
  list.Assets() = {Named("Bush")};
  host::GameObject& root = host::GameObject::Create("Collections");
  // Neither collection was initialised by the test, so adding the component must do it. The null
  // entry between them has to be skipped without stopping the list.
  root.Add<AssetCollections>(std::vector<BaseAssetCollection*>{&numbers, nullptr, &list});
  EXPECT_TRUE(NumberCollection::ContainsAsset(DecorationType::Tree));
  EXPECT_TRUE(SpriteList::ContainsAsset("Bush"));
}

}  // namespace
}  // namespace fernwake::ui
