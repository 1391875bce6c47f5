/*
 * Checks how balance text and override providers become a tree of property nodes, and what the
 * typed readers return or throw. Tests parse text with Tree, reach a nested node with Child, then
 * read its properties, lists or type. The override tests pass providers into the same parse and
 * compare the captured log as well as the values. Messages from applying overrides and messages
 * from reading a value come at different times, so the point where a LogCapture is created
 * matters.
 */
#include "app/properties/property_dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "host/core/log.h"

namespace fernwake::app::testing {
namespace {

using host::LogLevel;

// Hands out the same fixed overrides on each call. An empty optional models a provider with
// nothing to offer, and the name is what the log messages quote.
class MapProvider : public IPropertyOverrideProvider {
 public:
  MapProvider(std::string name, std::optional<PropertyOverrides> overrides)
      : _name(std::move(name)), _overrides(std::move(overrides)) {}
  std::optional<PropertyOverrides> GetPropertyOverrides() const override { return _overrides; }
  std::string ContextName() const override { return _name; }

 private:
  std::string _name;
  std::optional<PropertyOverrides> _overrides;
};

std::unique_ptr<PropertyDictionary> Tree(std::string_view text, PropertiesFileParser::Providers providers = {}) {
  return PropertiesFileParser::ParsePropertyFileFormat(text, providers);
}

// The callback spells out its reference return type because a plain lambda would return the node
// by value. The result is used after the call and depends on the tree, so tests hold the root in a
// local while they use it.
const IPropertyDictionary& Child(const IPropertyDictionary& node, std::string_view key) {
  return node.GetNestedPropertyDictionary(key, [](const IPropertyDictionary& d) -> const IPropertyDictionary& { return d; });
}

// The key "a.b.c" makes node a, node b under it and property c with value 1. HasProperty looks at
// one node only, so "b.c" isn't found from a, and "type" is exposed through Type() instead of as a
// property.
TEST(PropertyDictionaryTest, DottedKeysBuildTheTree) {
  auto root = Tree("a.b.c = 1\na.type = x\na.d = 2\n");
  EXPECT_EQ(root->BaseKey(), "Root");
  EXPECT_EQ(root->FullBaseKey(), "");
  const IPropertyDictionary& a = Child(*root, "a");
  EXPECT_EQ(a.FullBaseKey(), "a");
  EXPECT_EQ(a.Type(), "x");
  EXPECT_TRUE(a.HasProperty("d"));
  EXPECT_FALSE(a.HasProperty("type"));
  EXPECT_FALSE(a.HasProperty("b.c"));
  const IPropertyDictionary& b = Child(a, "b");
  EXPECT_EQ(b.FullBaseKey(), "a.b");
  EXPECT_EQ(b.BaseKey(), "b");
  EXPECT_EQ(b.GetProperty<int32_t>("c"), 1);
  EXPECT_FALSE(b.Type().has_value());
  // The root's full key is empty but the joining dot is still added, which gives the leading dot
  // here and in the '.nothere.x' warning further down.
  EXPECT_EQ(root->GetFullKey("x"), ".x");
}

// A repeated "type" line replaces the earlier one, while any other repeated key fails the whole
// parse, even with an unrelated line in between. The error has to name the full dotted key.
TEST(PropertyDictionaryTest, LastTypeWinsAndDuplicateKeysFail) {
  auto root = Tree("a.type = x\na.type = y\n");
  EXPECT_EQ(Child(*root, "a").Type(), "y");
  try {
    Tree("a.b.c = 1\nz = 0\na.b.c = 2\n");
    ADD_FAILURE();
  } catch (const DuplicateKeyError& e) {
    EXPECT_NE(std::string(e.what()).find("a.b.c"), std::string::npos) << e.what();
  }
}

TEST(PropertyDictionaryTest, MissingKeysAndNodesNameTheFullKey) {
  auto root = Tree("a.d = 2\n");
  const IPropertyDictionary& a = Child(*root, "a");
  try {
    a.GetProperty<int32_t>("missing");
    ADD_FAILURE();
  } catch (const KeyNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()), "Property does not exist 'a.missing'");
  }
  try {
    Child(a, "nope");
    ADD_FAILURE();
  } catch (const KeyNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()), "Nested property dictionary does not exist 'a.nope'");
  }
  // The fallback is used only when the key is absent: "missing" gives 9, while "d" gives its own 2
  // even though the fallback is nullopt.
  EXPECT_EQ(a.GetOptionalProperty<int32_t>("missing", 9), 9);
  EXPECT_EQ(a.GetOptionalProperty<int32_t>("missing", std::nullopt), std::nullopt);
  EXPECT_EQ(a.GetOptionalProperty<int32_t>("d", std::nullopt), 2);
  EXPECT_EQ(a.GetOptionalProperty<std::string>("missing", "fallback"), "fallback");
  EXPECT_TRUE(a.GetOptionalPropertyList<int32_t>("missing").empty());
  EXPECT_THROW(a.GetPropertyList<int32_t>("missing"), KeyNotFoundError);
  // The key exists with value "2", which isn't a bool, so the failure is a format error and not a
  // missing key.
  EXPECT_THROW(a.GetProperty<bool>("d"), FormatError);
  // Starts out non-null so that the nullptr check proves the failed lookup cleared the pointer.
  const IPropertyDictionary* none = root.get();
  EXPECT_FALSE(root->TryGetPropertyDictionary("nope", none));
  EXPECT_EQ(none, nullptr);
}

// The expected order l1, l3, l2 follows the text; sorting by name would put l2 second. "LevelX" is
// left out because "Level" differs from "level" in case, and "plain" because it has no type.
TEST(PropertyDictionaryTest, TypedChildrenComeInFirstAppearanceOrder) {
  auto root = Tree(
      "l1.type = level\nl3.type = level\nother.type = shop\nl2.type = level\nl1.xp = 1\nl3.xp = 3\nl2.xp = 2\n"
      "LevelX.type = Level\nplain.xp = 0\n");
  auto xp = [](const IPropertyDictionary& d) { return d.BaseKey() + ":" + d.GetProperty("xp"); };
  EXPECT_EQ(root->GetPropertyDictionariesWithType("level", xp), (std::vector<std::string>{"l1:1", "l3:3", "l2:2"}));
  EXPECT_TRUE(root->GetPropertyDictionariesWithType("missing", xp).empty());
  // Only direct children are searched.
  auto nested = Tree("pack.variant.type = v\n");
  // The typed node is pack.variant, one level below the root's child pack, so a search from the
  // root finds nothing.
  EXPECT_TRUE(nested->GetPropertyDictionariesWithType("v", xp).empty());
}

// The A/B server first, the game API second: the first provider that sets a key wins.
class OverrideChainTest : public ::testing::Test {
 protected:
  static constexpr std::string_view kBalance = "a.d = 2\na.type = x\na.list = [1,2]\n";

  // One entry per outcome: "a.d" and "a.list" match file keys, "a.zzz" has a node but no such
  // property, "nothere.x" lacks even the node, and "a.type" is the key that can't be overridden.
  MapProvider first{"MABManager",
                    IPropertyOverrideProvider::PropertyOverrides{{"a.d", "7"},
                                                                 {"a.zzz", "5"},
                                                                 {"nothere.x", "1"},
                                                                 {"a.type", "y"},
                                                                 {"a.list", "[3]"}}};
  // Repeats two keys the first provider has already set, so both values must be refused.
  MapProvider second{"WebService", IPropertyOverrideProvider::PropertyOverrides{{"a.d", "8"}, {"a.list", "[4]"}}};
};

TEST_F(OverrideChainTest, FirstProviderWinsAndUnknownKeysAreIgnored) {
  // Created before the parse so that messages logged while the providers are applied are captured.
  host::LogCapture log;
  // Array position is precedence: swapping the two pointers would make "a.d" read 8 instead of 7.
  const IPropertyOverrideProvider* providers[] = {&first, &second};
  auto root = Tree(kBalance, providers);
  const IPropertyDictionary& a = Child(*root, "a");
  EXPECT_EQ(a.GetProperty<int32_t>("d"), 7);
  EXPECT_EQ(a.GetProperty("d"), "2");  // the file value stays beside the override
  // A list override replaces the file's list as a whole: [1,2] becomes [3], with no merging.
  EXPECT_EQ(a.GetPropertyList<int32_t>("list"), (std::vector<int32_t>{3}));
  EXPECT_EQ(a.Type(), "x");
  EXPECT_FALSE(a.HasProperty("zzz"));
  EXPECT_FALSE(root->HasPropertyDictionary("nothere"));

  // The whole vector is compared, so the wording, the number and the order of warnings are fixed,
  // with the first provider's entries ahead of the second's. An override that can't be placed is
  // reported from the deepest node that was found: a for 'a.zzz', the root for '.nothere.x'.
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            (std::vector<std::string>{
                "Property override from 'MABManager' will be ignored. The key does not exist in the balance: "
                "'a.zzz = 5'",
                "Property override from 'MABManager' will be ignored. The key does not exist in the balance: "
                "'.nothere.x = 1'",
                "Property override from 'WebService' will be ignored. The key has already been overriden: 'a.d = 8'",
                "Property override from 'WebService' will be ignored. The key has already been overriden: "
                "'a.list = [4]'"}));
  // An attempt to change the type is logged as an error, not a warning, and Type() above still
  // gives "x".
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{
                "Property override from 'MABManager' will be ignored. The key 'type' can not be overridden: "
                "'a.type = y'"}));
}

// "oops" isn't an integer and "3" lacks the brackets of a list, so each typed read logs an error
// and returns the file value, 2 and {1, 2}.
TEST_F(OverrideChainTest, UnparsableOverrideFallsBackToTheFileValue) {
  MapProvider bad{"WebService", IPropertyOverrideProvider::PropertyOverrides{{"a.d", "oops"}, {"a.list", "3"}}};
  // A provider without overrides doesn't end the chain; the values of the next one still reach the
  // reads below.
  MapProvider none{"FirebaseRemoteConfig", std::nullopt};
  const IPropertyOverrideProvider* providers[] = {&none, &bad};
  auto root = Tree(kBalance, providers);
  const IPropertyDictionary& a = Child(*root, "a");
  // Created after the parse, because a bad override value is reported when it is read as a type.
  host::LogCapture log;
  EXPECT_EQ(a.GetProperty<int32_t>("d"), 2);
  EXPECT_EQ(a.GetPropertyList<int32_t>("list"), (std::vector<int32_t>{1, 2}));
  // Must be an ASSERT: the next lines index entries 0 and 1, which would be out of range if fewer
  // errors were logged.
  ASSERT_EQ(log.Count(LogLevel::Error), 2u);
  // rfind with position 0 returns 0 only if the text starts with the given prefix, so the parser's
  // own detail after the colon isn't pinned down.
  EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind("Failed to parse 'oops' to 'int32_t': ", 0), 0u);
  EXPECT_EQ(log.Texts(LogLevel::Error)[1].rfind("Failed to parse '3' to 'List<int32_t>': Unable to parse array: 3", 0),
            0u);
  // A string read takes the override as it stands.
  EXPECT_EQ(a.GetProperty<std::string>("d"), "oops");
}

}  // namespace
}  // namespace fernwake::app::testing
