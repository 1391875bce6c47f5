// The currency shop's rules without a UI tree: the tab a request opens, the offers that cover a
// missing amount, the combined deal's percentage and the get-more frame's value badge.
#include "views/shop/currency_shop_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/popup_test_support.h"
#include "host/core/log.h"
#include "views/shop/currency_shop_fixture.h"

namespace fernwake::views {
namespace {

using foundation::CurrencyType;
using foundation::decimal;

// Builds the shop with just a popup manager behind it. The manager takes the intermediary and the
// parts take the manager, so the three must stay in this order.
class CurrencyShopRulesTest : public ::testing::Test {
 protected:
  app::DialogIntermediary intermediary;
  app::PopupManager popups{intermediary};
  testing::CurrencyShopParts parts{popups};
};

TEST_F(CurrencyShopRulesTest, TheTabFollowsTheProductThenTheRequestThenGold) {
  struct Case {
    std::optional<std::string> productName;
    std::optional<CurrencyType> tab;
    CurrencyType expected;
  };
  // The first two rows set product and tab against each other: gold_100 with the cash tab gives
  // gold, so the product wins.
  const std::vector<Case> cases = {
      {"gold_100", CurrencyType::Cash, CurrencyType::Gold},
      {"cash_1000", CurrencyType::Gold, CurrencyType::Cash},
      {"cash_1000", std::nullopt, CurrencyType::Cash},
      // A name the shop does not sell falls back to the tab.
      {"combi_1", CurrencyType::Cash, CurrencyType::Cash},
      {"nothing", std::nullopt, CurrencyType::Gold},
      {std::nullopt, CurrencyType::Cash, CurrencyType::Cash},
      {std::nullopt, std::nullopt, CurrencyType::Gold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.productName.value_or("(none)"));
    const std::optional<CurrencyType> product =
        c.productName ? parts.shop.GetCurrencyType(*c.productName) : std::nullopt;
    EXPECT_EQ(ChooseCurrencyShopTab(product, c.tab), c.expected);
  }
}

TEST(GetMoreOfferChoiceTest, CoveringOffersInListOrderElseTheLastOne) {
  struct Case {
    const char* name;
    int64_t missing;
    std::vector<int64_t> amounts;
    std::vector<std::size_t> shown;
    std::optional<std::size_t> comparison;
  };
  // shown and comparison are positions in amounts, not amounts. For 200 missing, {600, 40, 250,
  // 100} keeps 600 and 250 at 0 and 2 in list order, and the first of them is the one to compare
  // with. When nothing covers, the last entry counts even if an earlier one is larger, as with
  // {600, 40}.
  const std::vector<Case> cases = {
      {"the first three that cover", 50, {40, 100, 250, 600}, {1, 2, 3}, 1},
      {"an exact amount covers", 100, {40, 100, 250, 600}, {1, 2, 3}, 1},
      {"at most three", 10, {40, 100, 250, 600}, {0, 1, 2}, 0},
      {"covering offers need not be sorted", 200, {600, 40, 250, 100}, {0, 2}, 0},
      {"none covers: the last alone", 700, {40, 100, 250, 600}, {3}, 3},
      {"the last alone even when smaller", 700, {600, 40}, {1}, 1},
      {"no offers", 50, {}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GetMoreOfferChoice choice = ChooseGetMoreOffers(c.amounts, c.missing, 3);
    EXPECT_EQ(choice.shown, c.shown);
    EXPECT_EQ(choice.comparison, c.comparison);
  }
}

TEST(FrameBadgeTest, ThePercentageComparesWithTheComparisonsRateAndIsAlwaysFinite) {
  struct Case {
    const char* name;
    FrameBadgeInput input;
    bool multiplied;
    bool shown;
    float percentage;
  };
  // The input holds the normal amount, the active amount, a flag that is false for the comparison
  // itself, the comparison's amount and the price ratio to it. A multiplied offer is measured
  // against its own normal amount, 120 / 100 - 1 = 0.2; others against the comparison's amount
  // times the ratio, as 150 / (100 * 2) - 1 = -0.25. The rows that would divide by zero or
  // overflow expect no badge.
  const std::vector<Case> cases = {
      {"multiplied", {100, 120, true, 100, decimal(1)}, true, true, 0.2f},
      {"multiplied with a normal amount of 0", {0, 120, true, 100, decimal(1)}, true, false, 0},
      {"the comparison itself", {100, 100, false, 100, decimal(1)}, false, false, 0},
      // 600 for 9.99 against 100 for 1.99: 502 at that rate.
      {"more than the comparison's rate", {600, 600, true, 100, *decimal::Parse("5.0201")}, false, true, 0.195219f},
      {"the comparison's rate exactly", {250, 250, true, 100, *decimal::Parse("2.5")}, false, false, 0},
      {"less than the comparison's rate", {150, 150, true, 100, decimal(2)}, false, false, -0.25f},
      {"no price ratio", {250, 250, true, 100, decimal(0)}, false, false, 0},
      {"a comparison granting nothing", {250, 250, true, 0, decimal(2)}, false, false, 0},
      {"a rate below one unit", {250, 250, true, 1, *decimal::Parse("0.5")}, false, false, 0},
      {"a product too large to rate", {250, 250, true, std::numeric_limits<int64_t>::max(), decimal::MaxValue()},
       false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameBadge badge = ComputeFrameBadge(c.input);
    EXPECT_EQ(badge.multiplied, c.multiplied);
    EXPECT_EQ(badge.shown, c.shown);
    // Checked for hidden badges too, since a division by zero in floating point would leave
    // infinity or NaN behind without failing.
    EXPECT_TRUE(std::isfinite(badge.percentage));
    if (c.shown) {
      EXPECT_NEAR(badge.percentage, c.percentage, 1e-4f);
    }
  }
}

TEST_F(CurrencyShopRulesTest, TheDealPercentageValuesItsCurrenciesAtTheFirstOffersRates) {
  const auto& deal = parts.shop.CombiDealBundles().at(0);
  const shop::CurrencyShopProductBundle* cash = &parts.shop.CashBundles().at(0);
  const shop::CurrencyShopProductBundle* gold = &parts.Gold(0);
  // 5000 cash at 1000 for 0.99 and 100 gold at 40 for 0.99: 7.425 for a price of 2.99.
  EXPECT_NEAR(FindDealAmount(cash, gold, deal.NormalStoreProduct().get()).ToDouble(), 7.425 / 2.99 - 1, 1e-9);
  // Without the first cash offer the cash is worth nothing: 2.475 for 2.99 is less.
  EXPECT_NEAR(FindDealAmount(nullptr, gold, deal.NormalStoreProduct().get()).ToDouble(), 2.475 / 2.99 - 1, 1e-9);
  // With no rates the value is 0, and 0 / 2.99 - 1 would be -1. The result is 0 instead, so a deal
  // that cannot be valued does not count as a total loss.
  EXPECT_EQ(FindDealAmount(nullptr, nullptr, deal.NormalStoreProduct().get()), decimal(0));
  EXPECT_EQ(FindDealAmount(cash, gold, nullptr), decimal(0));
  // The deal's price is what the value is measured against: none, no percentage.
  app::FERNStoreProduct unpriced = *deal.NormalStoreProduct();
  // A copy is changed, which leaves the shop's product alone, and all three prices go to zero so
  // that no other price can stand in.
  unpriced.DollarPrice = unpriced.Price = unpriced.EuroPrice = decimal(0);
  EXPECT_EQ(FindDealAmount(cash, gold, &unpriced), decimal(0));
}

TEST_F(CurrencyShopRulesTest, AnOfferGrantingNothingValuesItsCurrencyAtZeroWithoutDividing) {
  // The capture starts before the call, so a logged division error would be caught.
  host::LogCapture log;
  const shop::CurrencyShopProductBundle& gold = parts.Gold(0);
  // This alters the product in the fixture's own shop; the next test builds a fresh one.
  gold.NormalStoreProduct()->Currencies.SetValue("Gold", 0);
  EXPECT_EQ(CurrencyValueAtBundleRate(&gold, app::Currency("Gold", 100)), decimal(0));
  EXPECT_FALSE(log.Contains(host::LogLevel::Error, "divisor"));
  // Another currency than the offer's is worth nothing at its rate.
  EXPECT_EQ(CurrencyValueAtBundleRate(&parts.Gold(1), app::Currency("Cash", 100)), decimal(0));
  // 50 gold at 100 for 1.99 is 50 * 1.99 / 100 = 0.995.
  EXPECT_EQ(CurrencyValueAtBundleRate(&parts.Gold(1), app::Currency("Gold", 50)).ToDouble(), 0.995);
}

}  // namespace
}  // namespace fernwake::views
