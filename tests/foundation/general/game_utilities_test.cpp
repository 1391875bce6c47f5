/*
 * Checks the VRNUtilities helpers for display texts, text comparison, random choices and collider
 * outlines. The text and random tests run on the shared UtilitiesTest fixture and compare
 * translated strings or scripted draws, while the collider test builds its own HeadlessHost and
 * also watches its log for errors.
 */
#include "foundation/general/game_utilities.h"

#include <gtest/gtest.h>

#include <map>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "support/scripted_random.h"
#include "utilities_fixture.h"

namespace fernwake::foundation::testing {
namespace {

using GameUtilitiesTest = UtilitiesTest;

struct FakeCurrencies {
  std::map<std::string, int64_t> amounts;
  int64_t GetValue(const std::string& name) const {
    auto it = amounts.find(name);
    return it == amounts.end() ? 0 : it->second;
  }
};

TEST_F(GameUtilitiesTest, CurrencySummaryListsPositiveAmountsInFixedOrder) {
  // The order is fixed by the helper and not by the map, which sorts Appeal first. Zero and
  // negative amounts are left out, as is Shovel despite its 9, and "0" is the text when nothing
  // remains. Thousands are grouped with a comma.
  const struct {
    std::map<std::string, int64_t> amounts;
    const char* text;
  } cases[] = {
      {{{"Cash", 5}, {"Gold", 0}}, "5 cash"},
      {{{"Appeal", 3}, {"XP", 20}, {"WildToken", 2}, {"Gold", 1}, {"Cash", 1000}},
       "1,000 cash, 1 gold, 2 wild tokens, 20 experience, 3 appeal"},
      {{{"Gold", -4}, {"Shovel", 9}}, "0"},
      {{}, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VRNUtilities::LocalizedString(FakeCurrencies{c.amounts})->Translate(), c.text);
  }
}

TEST_F(GameUtilitiesTest, TitleVersionAndPlayerKeyTexts) {
  EXPECT_EQ(VRNUtilities::GameTitleLocalization()->Translate(), "Fernwake");
  EXPECT_EQ(VRNUtilities::GameVersionLocalization(true)->Translate(), "Version 1.8.6 (Build 102283)");
  EXPECT_EQ(VRNUtilities::GameVersionLocalization(false)->Translate(), "Version 1.8.6");
  EXPECT_EQ(VRNUtilities::UserKeyLocalization("K-77")->Translate(), "Player ID: K-77");
  // An empty key is shown as "Unknown" so that the label never ends in nothing.
  EXPECT_EQ(VRNUtilities::UserKeyLocalization("")->Translate(), "Player ID: Unknown");
}

TEST_F(GameUtilitiesTest, WhiteSpaceBlindComparison) {
  // Only white space is ignored: the order of the letters and their case still count, and text
  // made of white space alone equals empty text.
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {{"a b", "ab\n", true},
               {"\ta\xC2\xA0" "b\xE2\x80\x83", "ab", true},  // no-break and em spaces count
               {"a b", "ba", false},
               {"", " \r\n", true},
               {"A b", "ab", false}};
  for (const auto& c : cases) EXPECT_EQ(VRNUtilities::EqualsWithoutWhitespace(c.a, c.b), c.equal) << c.a;
}

TEST_F(GameUtilitiesTest, RandomBoolAndEnumDrawFromTheGlobalSource) {
  fernwake::testing::ScriptedRandom random;
  fernwake::testing::ScopedGlobalRandom scope(random);
  // True needs a draw above one half, so exactly 0.5 is still false.
  random.Floats({0.5f, 0.51f});
  EXPECT_FALSE(VRNUtilities::RandomBool());
  EXPECT_TRUE(VRNUtilities::RandomBool());

  // The draw is a position in the enum's list of values, so 2 selects the third one. The bound
  // passed to the source is the length of that list.
  random.Ints({2});
  EXPECT_EQ(VRNUtilities::RandomEnum<CurrencyType>(), CurrencyType::Gold);  // Unknown, Cash, Gold, …
  EXPECT_EQ(random.IntUpperBounds(), std::vector<int>{static_cast<int>(std::size(EnumInfo<CurrencyType>::Values))});
}

}  // namespace
}  // namespace fernwake::foundation::testing

namespace fernwake::foundation::testing {
namespace {

TEST(CopyPathsFrom, TheOutlineBecomesTheSameWhateverItHadBefore) {
  host::HeadlessHost fx;
  auto& from = host::GameObject::Create("from").Add<host::PolygonCollider2D>();
  from.SetPathCount(2);
  from.SetPath(0, {{0, 0}, {1, 0}, {1, 1}});
  from.SetPath(1, {{5, 5}, {6, 5}, {6, 6}, {5, 6}});
  // The source has two paths, so the target starts with none, with fewer and with more. At 3 the
  // surplus path has to disappear.
  for (int before : {0, 1, 3}) {
    auto& to = host::GameObject::Create("to").Add<host::PolygonCollider2D>();
    to.SetPathCount(before);
    // The one-point paths differ from both source paths, so an outline left over from before would
    // show up in the comparison.
    for (int i = 0; i < before; ++i) to.SetPath(i, {{-1, -1}});
    VRNUtilities::CopyPathsFrom(to, from);
    ASSERT_EQ(to.pathCount(), 2) << before;
    EXPECT_EQ(to.GetPath(0), from.GetPath(0)) << before;
    EXPECT_EQ(to.GetPath(1), from.GetPath(1)) << before;
  }
  // The copy must not log an error at any of the three starting counts.
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace fernwake::foundation::testing
