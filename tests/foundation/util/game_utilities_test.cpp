/*
 * Checks the small game-wide helpers: currency summaries, title and version texts, comparison
 * without white space, and random picks. Texts are compared after translation, so they depend on
 * the language data as well as on the helpers. Random draws are scripted to make their results
 * exact.
 */
#include "foundation/util/game_utilities.h"

#include <gtest/gtest.h>

#include <map>

#include "support/scripted_random.h"
#include "utilities_fixture.h"

namespace fernwake::foundation::testing {
namespace {

using GameUtilitiesTest = UtilitiesTest;

// Shares no base class with the real currencies; the summary needs only GetValue by name. An
// absent name reads as 0, so a case lists just the amounts that matter to it.
struct FakeCurrencies {
  std::map<std::string, int64_t> amounts;
  int64_t GetValue(const std::string& name) const {
    auto it = amounts.find(name);
    return it == amounts.end() ? 0 : it->second;
  }
};

// The map sorts its names, which would put Appeal first, so the expected order can only come from
// the summary itself. Zero, negative and unlisted currencies such as Shovel are left out, and "0"
// stands in when nothing remains.
TEST_F(GameUtilitiesTest, CurrencySummaryListsPositiveAmountsInFixedOrder) {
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
  EXPECT_EQ(VRNUtilities::UserKeyLocalization("")->Translate(), "Player ID: Unknown");
}

// The no-break and em spaces are multi-byte UTF-8, so a byte-wise check would miss them. Letter
// order and case still count.
TEST_F(GameUtilitiesTest, WhiteSpaceBlindComparison) {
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
  // The limit is strict: exactly 0.5 gives false.
  random.Floats({0.5f, 0.51f});
  EXPECT_FALSE(VRNUtilities::RandomBool());
  EXPECT_TRUE(VRNUtilities::RandomBool());

  random.Ints({2});
  EXPECT_EQ(VRNUtilities::RandomEnum<CurrencyType>(), CurrencyType::Gold);  // Unknown, Cash, Gold, …
  // The bound must equal the number of enum values, so that the draw covers the whole list.
  EXPECT_EQ(random.IntUpperBounds(), std::vector<int>{static_cast<int>(std::size(EnumInfo<CurrencyType>::Values))});
}

}  // namespace
}  // namespace fernwake::foundation::testing
