/*
 * Checks when a StartingCurrenciesManager pays the opening Cash and Gold, which depends on the
 * country code the native bindings report. A test installs a Country and then calls Build: outside
 * the listed countries construction itself pays, inside them payment waits for
 * CollectAllCurrencies. Payouts land in `earned`, and building again on the same `save` plays a
 * restart. The last test covers how the A/B test properties parse stored values.
 */
#include "economy/startingcurrencies/starting_currencies_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "economy/rewards/rewards_fixture.h"
#include "economy/startingcurrencies/country_bindings.h"

namespace fernwake::economy {
namespace {

using app::Currencies;
using testing::Country;
using persistence::StorageDictionary;

// These are the doubled amounts: 1000 Cash, and 25 Gold as the first of abValues. Without
// doubling, a listed country pays half, rounded down.
constexpr const char* kBalance =
    "startingCurrencies.cashValue = 1000\n"
    "startingCurrencies.doubleWithVideoActiveInCountries = [US, DE]\n"
    "startingGoldAbTest.testId = 4\n"
    "startingGoldAbTest.startDate = 2026-01-01\n"
    "startingGoldAbTest.endDate = 2026-01-01\n"
    "startingGoldAbTest.abValues = [25, 40]\n";

app::StartingCurrenciesProperties LoadProperties(const app::PropertyDictionary& tree) {
  const app::IPropertyDictionary* group = nullptr;
  const app::IPropertyDictionary* gold = nullptr;
  EXPECT_TRUE(tree.TryGetPropertyDictionary("startingCurrencies", group));
  EXPECT_TRUE(tree.TryGetPropertyDictionary("startingGoldAbTest", gold));
  return app::StartingCurrenciesProperties(*group, *gold);
}

class StartingCurrenciesTest : public ::testing::Test, public testing::RewardsFixture {
 protected:
  // Declared before `properties`, whose initializer reads the tree.
  std::unique_ptr<app::PropertyDictionary> tree = app::PropertiesFileParser::ParsePropertyFileFormat(kBalance);
  app::StartingCurrenciesProperties properties = LoadProperties(*tree);
  app::LocalAbTestManager abTests{StorageDictionary()};
  StorageDictionary save;
  std::vector<std::pair<Currencies, foundation::CurrenciesEarnedReason>> earned;

  // Each call makes a separate manager over the same save, videos and A/B tests. State passes from
  // one to the next through `save`, so the earlier manager must serialize first.
  std::unique_ptr<StartingCurrenciesManager> Build() {
    return std::make_unique<StartingCurrenciesManager>(
        save, [this](const Currencies& c, foundation::CurrenciesEarnedReason r, const void*) { earned.emplace_back(c, r); },
        videos, stepLog, properties, abTests);
  }
};

TEST_F(StartingCurrenciesTest, OutsideTheListedCountriesTheDoubledAmountsArePaidAtOnce) {
  struct Case {
    const char* country;
    // No value means that construction must pay nothing and leave the currencies to be collected.
    std::optional<Currencies> paidAtStart;
  };
  // An empty country code counts as not listed, so it is paid at once like FR.
  const Case cases[] = {{"FR", Currencies{{"Cash", 1000}, {"Gold", 25}}},
                        {"", Currencies{{"Cash", 1000}, {"Gold", 25}}},
                        {"US", std::nullopt},
                        {"DE", std::nullopt}};
  for (const Case& c : cases) {
    earned.clear();
    // A fresh save keeps one case's collected state from deciding the next.
    save = StorageDictionary();
    // Has to be installed before Build, because the manager settles payment during construction.
    // It is removed at the end of each iteration.
    Country country(c.country);
    auto manager = Build();
    EXPECT_EQ(manager->HasCollectedAllCurrencies(), c.paidAtStart.has_value()) << c.country;
    if (c.paidAtStart) {
      // Cash and Gold arrive together in one call of the earn callback.
      ASSERT_EQ(earned.size(), 1u) << c.country;
      EXPECT_EQ(earned[0].first, *c.paidAtStart);
      EXPECT_EQ(earned[0].second, foundation::CurrenciesEarnedReason::StartingCurrencies);
    } else {
      EXPECT_TRUE(earned.empty()) << c.country;
    }
  }
}

TEST_F(StartingCurrenciesTest, InAListedCountryCollectingPaysWhatWasDoubledOnce) {
  Country country("US");
  auto manager = Build();
  int awarded = 0;
  manager->AwardedAllCurrenciesEvent.Subscribe([&] { ++awarded; });
  // Doubles the Cash alone; the Gold reward is left as it is to show that the two are independent.
  manager->StartingCashReward().MultiplyWithoutVideo(true);
  // The doubling survives a restart before collecting.
  manager->Serialize();
  manager = Build();
  // The first subscription belonged to the manager just replaced, so the new one needs its own.
  manager->AwardedAllCurrenciesEvent.Subscribe([&] { ++awarded; });
  EXPECT_TRUE(manager->StartingCashReward().IsMultiplied());
  manager->CollectAllCurrencies();
  // A second collection must neither pay nor raise the event again.
  manager->CollectAllCurrencies();
  ASSERT_EQ(earned.size(), 1u);
  // Cash was doubled and pays the full 1000; Gold was not, so 25 / 2 = 12.5 pays 12.
  EXPECT_EQ(earned[0].first, (Currencies{{"Cash", 1000}, {"Gold", 12}}));
  EXPECT_EQ(awarded, 1);

  manager->Serialize();
  earned.clear();
  // Installed over the US bindings. A new player in FR would be paid during construction, so an
  // empty `earned` proves that the saved collected state prevents a second payout.
  Country elsewhere("FR");
  EXPECT_TRUE(Build()->HasCollectedAllCurrencies());
  EXPECT_TRUE(earned.empty());
}

TEST(StartingAbTestValues, StoredTextsThatDoNotParseReadAsZero) {
  auto tree = app::PropertiesFileParser::ParsePropertyFileFormat(
      "g.testId = 1\ng.startDate = 2026-01-01\ng.endDate = 2026-01-01\ng.abValues = [1]\n");
  const auto gold = tree->GetPropertyDictionary(
      "g", [](const app::IPropertyDictionary& d) { return app::StartingGoldAbTestProperties(d); });
  // Reads the same group as a 32-bit crane count, so one text can be checked against both widths.
  const auto cranes = tree->GetPropertyDictionary(
      "g", [](const app::IPropertyDictionary& d) { return app::StartingCranesAbTestProperties(d); });
  struct Case {
    const char* text;
    int64_t gold;
    int32_t cranes;
  };
  // Surrounding spaces and thousands separators are accepted, but one stray letter makes the whole
  // text 0: "12x" is not 12. A number too large for its type also gives 0 instead of being cut
  // down: 5000000000 fits the 64-bit gold value but not the 32-bit crane count, and the
  // twenty-digit text fits neither.
  const Case cases[] = {{"25", 25, 25},   {" -3 ", -3, -3},         {"1,000", 1000, 1000},
                        {"abc", 0, 0},    {"", 0, 0},               {"12x", 0, 0},
                        {"5000000000", 5000000000, 0}, {"99999999999999999999", 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(gold.StringToValue(c.text), c.gold) << c.text;
    EXPECT_EQ(cranes.StringToValue(c.text), c.cranes) << c.text;
  }
  // What ValueToString writes must be readable again, including the sign.
  EXPECT_EQ(gold.StringToValue(gold.ValueToString(-42)), -42);
}

}  // namespace
}  // namespace fernwake::economy
