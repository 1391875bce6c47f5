/*
 * Checks how a player is assigned to a group of a local A/B test and how that assignment lasts. A
 * test definition is read from property text, and a LocalAbTestManager answers its value: the
 * stored group if there is one, otherwise a random draw while the test's dates are open, otherwise
 * the first value as control. Time and chance come from a manual clock and a scripted random
 * source, both installed globally for the length of each test.
 */
#include "app/abtests/local_ab_test_properties.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/properties/properties_file_parser.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "support/scripted_random.h"

namespace fernwake::app {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using persistence::StorageDictionary;

// A test of whole numbers, kept as their decimal text.
class NumberAbTest final : public LocalAbTestProperties<int64_t> {
 public:
  using LocalAbTestProperties::LocalAbTestProperties;
  std::string ValueToString(const int64_t& value) const override { return std::to_string(value); }
  // std::stoll throws on text that is no number. The damaged-save test relies on this with the
  // value "twenty".
  int64_t StringToValue(const std::string& text) const override { return std::stoll(text); }
};

// Three values give the groups A, B and C by index, so index 1 means group B with the value 20.
constexpr const char* kBalance =
    "goldTest.testId = 12\n"
    "goldTest.startDate = 2026-01-01\n"
    "goldTest.endDate = 2026-02-01\n"
    "goldTest.abValues = [10,20,30]\n";

struct Overrides final : IPropertyOverrideProvider {
  PropertyOverrides overrides;
  // Takes the place of values from the server, which win over the same key in the file's text.
  std::optional<PropertyOverrides> GetPropertyOverrides() const override { return overrides; }
  std::string ContextName() const override { return "Test"; }
};

class LocalAbTestTest : public ::testing::Test {
 protected:
  // Each call replaces `tree`, so a test definition from an earlier call may outlive the tree it
  // was read from, as in the list of two definitions in the empty-list test.
  NumberAbTest Load(const char* text = kBalance, const IPropertyOverrideProvider* provider = nullptr) {
    std::vector<const IPropertyOverrideProvider*> providers;
    if (provider) providers.push_back(provider);
    tree = PropertiesFileParser::ParsePropertyFileFormat(text, providers);
    return tree->GetPropertyDictionary("goldTest", [](const IPropertyDictionary& d) { return NumberAbTest(d); });
  }

  std::unique_ptr<PropertyDictionary> tree;
  foundation::ManualTrustedClock clock{DateTime(2026, 1, 15, 0, 0, 0, DateTimeKind::Utc)};
  // Declared after the clock it installs, so it is destroyed first and the global clock does not
  // point at a dead object. The random source below follows the same order.
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ScriptedRandom random;
  fernwake::testing::ScopedGlobalRandom randomScope{random};
  host::LogCapture logs;
};

TEST_F(LocalAbTestTest, TheFirstAskWhileActiveAssignsAGroupForGood) {
  const NumberAbTest test = Load();
  LocalAbTestManager manager{StorageDictionary()};
  random.Ints({1});
  EXPECT_EQ(manager.GetValue(test), 20);
  ASSERT_EQ(manager.LocalAbTests().size(), 1u);
  const LocalAbTest* assigned = manager.GetLocalAbTest(test);
  ASSERT_NE(assigned, nullptr);
  EXPECT_EQ(assigned->ToString(), "12B");
  EXPECT_EQ(assigned->Value(), "20");
  // The draw is asked for with the number of values as its bound, so the possible results are 0, 1
  // and 2.
  EXPECT_EQ(random.IntUpperBounds(), std::vector<int>{3});

  clock.Set(DateTime(2026, 6, 1, 0, 0, 0, DateTimeKind::Utc));  // the window has closed
  EXPECT_FALSE(test.IsActive());
  EXPECT_EQ(manager.GetValue(test), 20);
  EXPECT_EQ(manager.LocalAbTests().size(), 1u);
  // Still the one draw from the first ask: the stored group answers without drawing again, even
  // after the end date.
  EXPECT_EQ(random.DrawCount(), 1u);

  // The assignment survives the save.
  LocalAbTestManager reloaded(manager.Serialize());
  EXPECT_EQ(reloaded.GetValue(test), 20);
  // Group id and letter joined between underscores, rebuilt from the save alone.
  EXPECT_EQ(reloaded.GetUserPropertyValue(), "_12B_");
}

TEST_F(LocalAbTestTest, OutsideTheWindowTheControlValueIsAnsweredAndNothingStored) {
  const NumberAbTest test = Load();
  LocalAbTestManager manager{StorageDictionary()};
  // One second before the start and the exact end. A date without a time means midnight, so 1
  // February itself is already outside.
  for (const DateTime& at : {DateTime(2025, 12, 31, 23, 59, 59, DateTimeKind::Utc),
                             DateTime(2026, 2, 1, 0, 0, 0, DateTimeKind::Utc)}) {  // the end is exclusive
    clock.Set(at);
    EXPECT_EQ(manager.GetValue(test), 10);
    std::string group;
    // Asking the definition directly, without the manager, also names the control group "A".
    EXPECT_EQ(test.GetAbValue(group), 10);
    EXPECT_EQ(group, "A");
  }
  EXPECT_TRUE(manager.LocalAbTests().empty());
  EXPECT_EQ(random.DrawCount(), 0u);

  clock.Set(DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc));  // the start is inclusive
  random.Ints({2});
  EXPECT_EQ(manager.GetValue(test), 30);
  EXPECT_EQ(manager.GetLocalAbTest(test)->Group(), "C");
}

TEST_F(LocalAbTestTest, TheUserPropertyJoinsTheAssignments) {
  StorageDictionary node;
  EXPECT_EQ(LocalAbTestManager(node).GetUserPropertyValue(), "");
  // Written straight into the save node, so the joined text depends on loading alone and needs
  // neither a definition nor a draw.
  node.Set("LocalAbTests", std::vector<LocalAbTest>{LocalAbTest(3, "A", "1"), LocalAbTest(5, "C", "9")});
  EXPECT_EQ(LocalAbTestManager(node).GetUserPropertyValue(), "_3A_5C_");
}

// An empty list, from the file or from a server override of "[]", has no value at any index.
TEST_F(LocalAbTestTest, AnEmptyValueListAnswersZeroAndAssignsNobody) {
  Overrides server;
  server.overrides.emplace("goldTest.abValues", "[]");
  for (const NumberAbTest& test :
       {Load("goldTest.testId = 12\ngoldTest.startDate = 2026-01-01\ngoldTest.endDate = 2026-02-01\n"
             "goldTest.abValues = []\n"),
        Load(kBalance, &server)}) {
    // Both rounds expect the same error, so the first round's entry must not count for the second.
    logs.Clear();
    ASSERT_TRUE(test.AbValues().empty());
    LocalAbTestManager manager{StorageDictionary()};
    EXPECT_EQ(manager.GetValue(test), 0);
    EXPECT_TRUE(manager.LocalAbTests().empty());
    EXPECT_EQ(test.GetControlValue(), 0);
    // Set to something other than empty, so the check below proves that the call overwrote it.
    std::string group = "?";
    EXPECT_EQ(test.GetAbValue(group), 0);
    EXPECT_EQ(group, "");
    EXPECT_EQ(random.DrawCount(), 0u);
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "The test 'goldTest' (id 12) has no \"abValues\""));
  }
}

TEST_F(LocalAbTestTest, DamagedStoredAssignmentsAreLoggedAndTheRestKept) {
  const NumberAbTest test = Load();
  StorageDictionary node;
  // The first record is sound in form but its value cannot be converted, while the second is
  // undamaged.
  node.Set("LocalAbTests", std::vector<LocalAbTest>{LocalAbTest(12, "B", "twenty"), LocalAbTest(7, "A", "1")});
  // A list element that is no record at all.
  node.InternalDictionary()->find("LocalAbTests").value().AsList()->items.push_back(persistence::SaveValue(4));

  LocalAbTestManager manager(node);
  // The loose number is dropped with one error during loading. The record with the unreadable
  // value stays, because its text is converted only when a value is asked for.
  EXPECT_EQ(manager.LocalAbTests().size(), 2u);
  EXPECT_EQ(manager.GetValue(test), 10);  // unreadable: the control value, the assignment kept
  EXPECT_EQ(manager.GetUserPropertyValue(), "_12B_7A_");
  // One error from loading and one from GetValue. Building the user property adds none, since it
  // uses id and group only.
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 2u);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "The stored value 'twenty' of the test 'goldTest' (12B)"));

  StorageDictionary notAList;
  // Text where a list belongs reads as no assignments, and the next save writes an empty list in
  // its place.
  notAList.Set("LocalAbTests", "none");
  LocalAbTestManager empty(notAList);
  EXPECT_TRUE(empty.LocalAbTests().empty());
  EXPECT_EQ(empty.Serialize().GetStorageDicts("LocalAbTests").size(), 0u);
}

}  // namespace
}  // namespace fernwake::app
