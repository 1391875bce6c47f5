/*
 * Runs the currency bars of popups against a real game state: currencies are earned and spent,
 * time is advanced with Run, and the displayed text, value and fill are compared with the balance.
 * The fixture supplies one Gold bar and a balance of 100, and registers the bar's animation target
 * so that flying gains have somewhere to land. The displayed number may differ from the balance
 * while a count runs or a flyer is in the air, and a hidden bar keeps its old text until Show. The
 * row, crane, level and finder tests build their own objects under the scene root.
 */
#include "views/hud/popup_currency_bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/currency_iap_shop_popup_request.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/get_more_popup_request.h"
#include "ui/flying/flying_fixture.h"

namespace fernwake::views {
namespace {

using app::Currency;
using foundation::CurrenciesEarnedReason;
using foundation::CurrenciesSpentReason;
using ui::testing::kFrame;

class PopupCurrencyBarsTest : public ui::testing::FlyingTest {
 protected:
  PopupCurrencyBarsTest() {
    // The starting gold is earned before the bar exists, so the bar never sees it as a gain and
    // its first Show simply displays 100.
    state.EarnCurrencies(Currency("Gold", 100), CurrenciesEarnedReason::Quest);
    gold = &BuildStaticPopupCurrencyBar("GoldBar", sceneRoot, "Gold", {0, 0});
    gold->Initialize(&popups, &state);
    // Flying gains look up their destination by currency name in this table; the level test adds
    // its own entry for XP.
    finder.table["Gold"] = gold->CurrencyAnimationTarget();
  }
  static std::string Text(const BasePopupCurrencyBarsCurrencyBarView& bar) { return bar._amountText->text(); }

  StaticPopupCurrencyBarsCurrencyBarView* gold = nullptr;
};

TEST_F(PopupCurrencyBarsTest, AShownBarCountsToTheBalanceAndAHiddenOneCatchesUpAtShow) {
  gold->Show();
  EXPECT_EQ(Text(*gold), "100");
  ASSERT_TRUE(state.SpendCurrencies(Currency("Gold", 50), CurrenciesSpentReason::Unknown));
  // The count is caught midway: after 0.15 seconds it lies strictly between 100 and 50, and after
  // 0.45 in total it has arrived.
  Run(0.15);
  EXPECT_GT(gold->ShownValue(), 50);
  EXPECT_LT(gold->ShownValue(), 100);
  Run(0.3);
  EXPECT_EQ(Text(*gold), "50");

  gold->Hide();
  ASSERT_TRUE(state.SpendCurrencies(Currency("Gold", 20), CurrenciesSpentReason::Unknown));
  // Half a second was enough for the count above, so a text still at 50 means the hidden bar does
  // not follow. Show then writes 30 at once, with no time run in between.
  Run(0.5);
  EXPECT_EQ(Text(*gold), "50");
  gold->Show();
  EXPECT_EQ(Text(*gold), "30");
}

// A gain applied at once has no flyer to count: it must not leave the count below 0, or the next
// flyer's gain is shown twice once the bar resynchronises while that flyer is still in the air.
TEST_F(PopupCurrencyBarsTest, AnImmediateGainDoesNotMakeTheNextFlyerCountTwice) {
  gold->Show();
  // Without FlyingCurrenciesData the gain is applied directly, and the shown value counts from 100
  // to 105 with no flyer playing.
  state.EarnCurrencies(Currency("Gold", 5), CurrenciesEarnedReason::Quest);
  Run(0.5);
  EXPECT_EQ(Text(*gold), "105");
  EXPECT_EQ(gold->FlyingCurrenciesPlaying(), 0);

  state.EarnCurrencies(Currency("Gold", 10), CurrenciesEarnedReason::Quest, economy::FlyingCurrenciesData(nullptr, 1, 1));
  foundation::decimal most = gold->ShownValue();
  // The highest value is sampled frame by frame because a gain counted twice would be visible only
  // briefly. The final text could still read 115 after the display had gone past it.
  for (int frame = 0; frame < 40; ++frame) {
    Run(kFrame);
    most = std::max(most, gold->ShownValue());
  }
  EXPECT_EQ(most, 115);
  EXPECT_EQ(Text(*gold), "115");
  EXPECT_EQ(gold->FlyingCurrenciesPlaying(), 0);
}

TEST_F(PopupCurrencyBarsTest, TheFilteredRowShowsTheFirstAvailableBarsUpToTheMaximum) {
  auto& rowRoot = ui.Element("Row", &sceneRoot);
  auto& row = rowRoot.Add<StaticPopupCurrencyBarsView>();
  for (const char* currency : {"Cash", "Gold", "Ticket"}) {
    row._staticCurrencyBarViews.emplace_back(
        BuildStaticPopupCurrencyBar(std::string(currency) + "RowBar", rowRoot, currency, {0, 0}));
  }
  row.Initialize(&popups, &state);
  struct Case {
    std::vector<std::string> available;
    std::optional<int32_t> maximum;
    std::vector<bool> shown;
  };
  // The order of the row decides, not the order of the list: Ticket, Gold, Cash with a maximum of
  // 2 shows Cash and Gold. Without a maximum every available bar shows, and an empty list shows
  // none.
  for (const Case& c : {Case{{"Gold", "Ticket"}, 1, {false, true, false}},
                        Case{{"Gold", "Ticket"}, std::nullopt, {false, true, true}},
                        Case{{"Ticket", "Gold", "Cash"}, 2, {true, true, false}},
                        Case{{}, std::nullopt, {false, false, false}}}) {
    row.Show(c.available, c.maximum);
    std::vector<bool> shown;
    for (const auto& bar : row._staticCurrencyBarViews) shown.push_back(bar->gameObject().activeSelf());
    EXPECT_EQ(shown, c.shown) << c.available.size() << " available";
    row.Hide();
  }
  // The row is hidden by now, so targets are found whether or not their bar is showing. A currency
  // with no bar in the row gives null.
  EXPECT_EQ(row.GetAnimationTarget("Ticket"), row._staticCurrencyBarViews[2]->CurrencyAnimationTarget());
  EXPECT_EQ(row.GetAnimationTarget("Shovel"), nullptr);
}

TEST_F(PopupCurrencyBarsTest, ThePlusButtonLeadsToWhereMoreOfTheCurrencyCanBeHad) {
  struct Case {
    const char* currency;
    const char* leadsTo;
  };
  for (const Case& c : {Case{"Cash", "shop"}, Case{"Gold", "shop"}, Case{"Ticket", "get more"}, Case{"Shovel", "notice"}}) {
    SCOPED_TRACE(c.currency);
    // The fixture's one bar is switched from currency to currency, so the button must act on the
    // current name and not on the Gold it was built with.
    gold->UpdateCurrency(c.currency);
    gold->_plusButton->onClick.Raise();
    const auto request = popups.TopPopupRequest();
    ASSERT_NE(request, nullptr);
    const std::string leadsTo = c.leadsTo;
    if (leadsTo == "shop") {
      auto shop = std::dynamic_pointer_cast<app::CurrencyIAPShopPopupRequest>(request);
      ASSERT_NE(shop, nullptr);
      EXPECT_EQ(shop->Tab(), foundation::EnumExtensions::ToCurrencyType(c.currency));
    } else if (leadsTo == "get more") {
      auto getMore = std::dynamic_pointer_cast<app::GetMorePopupRequest>(request);
      ASSERT_NE(getMore, nullptr);
      EXPECT_EQ(getMore->Reason(), app::GetMorePopupRequest::OpenReason::GetMoreGenericCurrency);
      const auto* data = dynamic_cast<const app::CurrencyDealsRequestData*>(getMore->GetMoreData());
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(data->CurrencyName(), "Ticket");
      // The plus button is pressed without any level cost behind it, so the request carries a
      // needed amount of 0.
      EXPECT_EQ(data->AmountNeededForLevel(), 0);
    } else {
      auto notice = std::dynamic_pointer_cast<app::GenericPopupRequest>(request);
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(notice->AnalyticsScreenName, "WIP");
    }
    // Closing the request keeps it from still being on top when the next currency's button is
    // pressed.
    popups.ClosePopup(request, true);
  }
}

TEST_F(PopupCurrencyBarsTest, TheCraneBarNeverShowsFewerThanNoFreeCranes) {
  auto& root = ui.Element("CraneBar", &sceneRoot);
  auto& bar = root.Add<PopupCurrencyBarsCraneBarView>();
  bar._amountText = &ui.Element("Amount", &root).Add<ui::VRNText>();
  // Tops the crew up to exactly four whatever number the fixture starts with; starting with one,
  // for example, it adds three.
  cranes.AddWorkers(4 - cranes.TotalWorkerCount());
  bar.Initialize(&cranes);
  bar.Show();
  EXPECT_EQ(bar._amountText->text(), "4/4");
  // Five cranes are taken from four, which would leave 4 - 5 = -1 free; the bar shows 0.
  cranes.StartTracking("expansion", 1e9, 5);
  EXPECT_EQ(bar._amountText->text(), "0/4");
  bar.Hide();
  // The cranes are free again, but the hidden bar keeps 0/4 until Show reads the count anew.
  cranes.FinishTracking("expansion");
  EXPECT_EQ(bar._amountText->text(), "0/4");
  bar.Show();
  EXPECT_EQ(bar._amountText->text(), "4/4");
}

TEST_F(PopupCurrencyBarsTest, TheLevelViewFillsUpOnALevelUpAndKeepsTheOldNumberUntilShownAgain) {
  auto& root = ui.Element("LevelView", &sceneRoot);
  auto& level = root.Add<PopupCurrencyBarsLevelView>(ui::tweening::TweenHelperSettings{.tweenTime = 0.3f});
  level._levelText = &ui.Element("Level", &root).Add<ui::VRNText>();
  level._fill = &ui.Element("Fill", &root).Add<host::Image>();
  auto& target = root.Add<ui::CurrencyAnimationTarget>(&host::RectTransform::Ensure(root));
  level._animationTarget = &target;
  level.Initialize(&state);
  // The XP flyer needs this target, so it is registered before the gain below.
  finder.table["XP"] = &target;
  level.Show();
  EXPECT_EQ(level._levelText->text(), "1");

  state.EarnCurrencies(Currency("XP", 150), CurrenciesEarnedReason::Quest, economy::FlyingCurrenciesData(nullptr, 1, 1));
  Run(1.5);
  ASSERT_EQ(state.Level(), 2);
  // The gain crosses from level 1 to 2, yet the view stops at a full bar with the old number. Only
  // the next Show takes over the new level and its partial progress.
  EXPECT_EQ(level.ShownProgress(), 1);
  EXPECT_FLOAT_EQ(level._fill->fillAmount(), 1.0f);
  EXPECT_EQ(level._levelText->text(), "1");
  level.Show();
  EXPECT_EQ(level._levelText->text(), "2");
  EXPECT_NEAR(level._fill->fillAmount(), state.LevelProgress(), 1e-6);
}

TEST_F(PopupCurrencyBarsTest, TheGetMoreFinderAnswersOnlyItsTableAtPriorityFive) {
  auto& finderRoot = ui.Element("GetMoreFinder", &sceneRoot);
  auto& getMore = finderRoot.Add<GetMorePopupCurrencyAnimationTargetFinder>();
  getMore._currencyAnimationTargets.push_back({foundation::CurrencyType::Gold, gold->CurrencyAnimationTarget()});
  getMore.Initialize();
  EXPECT_EQ(getMore.Priority(), 5);
  // The finder reports itself inactive here but still answers lookups, so Gold is found and Cash,
  // which has no entry, gives null.
  EXPECT_FALSE(getMore.IsActive());
  EXPECT_EQ(getMore.FindCurrencyAnimationTarget(Currency("Gold", 1)), gold->CurrencyAnimationTarget());
  EXPECT_EQ(getMore.FindCurrencyAnimationTarget(Currency("Cash", 1)), nullptr);
}

}  // namespace
}  // namespace fernwake::views
