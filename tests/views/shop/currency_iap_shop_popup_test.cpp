// The currency shop: the tab a request opens, each tab's row of deals, offers and the more-offers
// tile, what a running sale changes on it, and buying an offer.
#include "views/shop/currency_iap_shop_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/services/fps_limiter.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_action.h"
#include "foundation/routines/routine_runner.h"
#include "host/testing/pointer_actions.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/island/island_popup_doubles.h"
#include "views/shop/currency_shop_fixture.h"

namespace fernwake::views {
namespace {

using foundation::CurrencyType;

// Puts a real shop and game state behind the popup, with purchases faked, and drives it through
// requests and frame steps. The members build on one another, so their order matters: the timer
// needs the runner, and the stats and state read the properties held by the shop parts.
class CurrencyIAPShopPopupTest : public testing::EconomyPopupTest {
 protected:
  CurrencyIAPShopPopupTest() {
    // The model gets its pointers before the popup template is handed over, so a popup built from
    // it finds the game, the shop and the purchases in place.
    fx.model.Game = &state;
    fx.model.CurrencyShop = &parts.shop;
    fx.model.Purchases = &purchases;
    fx.Initialize({CurrencyIAPShopPopup::Template()});
  }
  ~CurrencyIAPShopPopupTest() override {
    // The base class owns fx and outlives the members declared here. Clearing the pointers keeps
    // the model from pointing at a destroyed shop, game or purchase handler while the base is torn
    // down.
    fx.model.Game = nullptr;
    fx.model.CurrencyShop = nullptr;
    fx.model.Purchases = nullptr;
  }

  CurrencyIAPShopPopup& Open(std::shared_ptr<app::CurrencyIAPShopPopupRequest> request) {
    // The request goes through the popup manager's sequence, so the popup opens some frames later;
    // five steps cover that. A second Open in the same test finds the same popup object again,
    // which lets tests hold on to its contents.
    fx.Manager().RequestInActiveSequence(std::move(request));
    fx.Step(5);
    auto it = fx.view.CreatedPopups().find(std::string(CurrencyIAPShopPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    auto& popup = dynamic_cast<CurrencyIAPShopPopup&>(*it->second);
    EXPECT_TRUE(popup.IsOpen());
    return popup;
  }
  void Close(CurrencyIAPShopPopup& popup) {
    popup.OnBackButtonPressed();
    fx.Step(10);
    EXPECT_FALSE(popup.IsOpen());
  }
  // The row as "deal", the offers' amounts shown and "more" for a shown more-offers tile.
  static std::vector<std::string> Row(const CurrencyIAPShopPopupContent& content) {
    // Deals are named by their plain product, offers by the active one, so a discounted offer
    // would appear as fw.g100d where the normal one is fw.g100.
    std::vector<std::string> row;
    for (const auto& deal : content.CombiDeals()) row.push_back("deal " + deal->Product()->ProductId);
    for (const auto& item : content.Items()) row.push_back(item->ActiveProduct()->ProductId);
    if (content._moreOffersView->gameObject().activeSelf()) row.push_back("more");
    return row;
  }
  void StartSale(CurrencyType currency, app::StoreProductSaleType type) {
    // An empty offer name makes this a sale of the whole currency. The timer gives it a process,
    // so it also answers queries that ask for sales with one.
    parts.events.Start({currency, "", type, &saleTimer});
  }

  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::RoutineAction saleTimer{&runner, 3600, [] {}};
  testing::CurrencyShopParts parts{fx.Manager()};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, fx.ui.timing,
                                      app::GameEventSequenceProperties{10, 3}, runner, "FRIEND-1"};
  economy::CurrencyAnalyticsSettings analytics;
  economy::GameStats stats{persistence::StorageDictionary{}, analytics, economy::CardRecords::From(parts.properties)};
  economy::GameState state{persistence::StorageDictionary{}, parts.properties.MultiplierProperties(), fx.Manager(),
                           runner, parts.properties.GameStateProperties(), steps, stats, economy::BalanceCurrencies{}};
  testing::FakePurchases purchases;
};

TEST_F(CurrencyIAPShopPopupTest, TheRequestChoosesTheTabAndEachTabShowsTheDealsItsDefaultOffersAndMore) {
  struct Case {
    std::shared_ptr<app::CurrencyIAPShopPopupRequest> request;
    CurrencyType tab;
    std::vector<std::string> row;
  };
  // gold_250 is sold on the gold tab but is not a default offer, so it picks the tab and stays
  // behind the more-offers tile. The request with neither product nor tab ends on gold.
  const std::vector<Case> cases = {
      {std::make_shared<app::CurrencyIAPShopPopupRequest>(std::string("gold_250")), CurrencyType::Gold,
       {"deal fw.combi", "fw.g40", "fw.g100", "more"}},
      {std::make_shared<app::CurrencyIAPShopPopupRequest>(CurrencyType::Cash), CurrencyType::Cash,
       {"deal fw.combi", "fw.c1000", "fw.c5000", "more"}},
      {std::make_shared<app::CurrencyIAPShopPopupRequest>(), CurrencyType::Gold,
       {"deal fw.combi", "fw.g40", "fw.g100", "more"}},
  };
  for (const Case& c : cases) {
    CurrencyIAPShopPopup& popup = Open(c.request);
    EXPECT_EQ(fx.ScreenViews().back(), "ScreenView.UpdateScreenView((none), currency_iap_shop)");
    ASSERT_NE(popup.ActiveContent(), nullptr);
    EXPECT_EQ(popup.ActiveContent()->CurrencyType(), c.tab);
    EXPECT_EQ(*popup._tabController->SelectedTabId(), c.tab);
    EXPECT_TRUE(popup.ActiveContent()->gameObject().activeSelf());
    EXPECT_FALSE(popup.Content(c.tab == CurrencyType::Gold ? CurrencyType::Cash : CurrencyType::Gold)
                     ->gameObject()
                     .activeSelf());
    EXPECT_EQ(Row(*popup.ActiveContent()), c.row);
    // The popup holds the frame rate while open and must let go at close, since a hold left behind
    // would last beyond it.
    EXPECT_TRUE(popup.HoldsFrameRate());
    Close(popup);
    EXPECT_FALSE(popup.HoldsFrameRate());
  }
}

TEST_F(CurrencyIAPShopPopupTest, MoreOffersShowsEveryOfferUntilThePopupCloses) {
  CurrencyIAPShopPopup& popup = Open(std::make_shared<app::CurrencyIAPShopPopupRequest>(CurrencyType::Gold));
  CurrencyIAPShopPopupContent& gold = *popup.ActiveContent();
  host::Click(gold._moreOffersView->gameObject().GetAllInChildren<ui::buttons::VRNButton>(true).front()->gameObject());
  fx.Step();
  // gold_250 and gold_600 are the offers without the default mark. Once they are in the row
  // nothing is left to reveal, so the tile is gone.
  EXPECT_EQ(Row(gold), (std::vector<std::string>{"deal fw.combi", "fw.g40", "fw.g100", "fw.g250", "fw.g600"}));
  Close(popup);
  Open(std::make_shared<app::CurrencyIAPShopPopupRequest>(CurrencyType::Gold));
  // gold still refers to the content of the first opening: the popup is reused, so the expanded
  // row has to be reset for the next visit.
  EXPECT_EQ(Row(gold), (std::vector<std::string>{"deal fw.combi", "fw.g40", "fw.g100", "more"}));
}

TEST_F(CurrencyIAPShopPopupTest, ASaleOfTheTabsCurrencyHidesTheDealBadgeAndMarksTheMoreOffersTile) {
  CurrencyIAPShopPopup& popup = Open(std::make_shared<app::CurrencyIAPShopPopupRequest>(CurrencyType::Gold));
  CurrencyIAPShopPopupContent* gold = popup.ActiveContent();
  // 5000 cash and 100 gold are worth 7.43 at the first offers' rates, for 2.99.
  CurrencyIAPShopPopupCombiDealView& deal = *gold->CombiDeals().front();
  EXPECT_TRUE(deal._dealBadge->activeSelf());
  // 7.425 / 2.99 is about 2.483, so the buyer gets 148% more than the price would bring at those
  // rates.
  EXPECT_EQ(Shown(deal._dealBadgeText), "148% more");
  EXPECT_EQ(Shown(deal._titleText), "Keeper's Bundle");
  EXPECT_FALSE(gold->_moreOffersView->_saleBadge->activeSelf());
  // Index 1 is gold_100, which the balance marks MostPopular; gold_40 before it has no such mark.
  CurrencyIAPShopPopupItemView& hundred = *gold->Items().at(1);
  EXPECT_TRUE(hundred._valueBanner->activeSelf());
  EXPECT_EQ(Shown(hundred._valueBannerText), "Most popular");
  EXPECT_FALSE(popup._tabController->GetTab(CurrencyType::Gold, false)->SaleBannerShown());

  StartSale(CurrencyType::Gold, app::StoreProductSaleType::Discount25);
  // The banners follow the sale at once; the row when it is shown again.
  EXPECT_TRUE(popup._tabController->GetTab(CurrencyType::Gold, false)->SaleBannerShown());
  EXPECT_FALSE(popup._tabController->GetTab(CurrencyType::Cash, false)->SaleBannerShown());
  Close(popup);
  Open(std::make_shared<app::CurrencyIAPShopPopupRequest>(CurrencyType::Gold));
  gold = popup.ActiveContent();
  EXPECT_FALSE(gold->CombiDeals().front()->_dealBadge->activeSelf());
  EXPECT_TRUE(gold->_moreOffersView->_saleBadge->activeSelf());
  // The discounted offer: the cheaper product, no value banner, the default amount group.
  CurrencyIAPShopPopupItemView& sale = *gold->Items().at(1);
  EXPECT_EQ(sale.ActiveProduct()->ProductId, "fw.g100d");
  EXPECT_FALSE(sale._valueBanner->activeSelf());
  // A discount changes the price, 1.49 for 1.99, and leaves the 100 gold as they are, so there is
  // no multiplied amount to show.
  EXPECT_FALSE(sale.MultipliedShown());
  // The cash tab has its combined deals too, with their badge: the sale is not of cash.
  popup._tabController->SelectTab(CurrencyType::Cash);
  fx.Step();
  // Asserted before front() is used: on an empty list that call would be undefined.
  ASSERT_EQ(popup.ActiveContent()->CombiDeals().size(), 1u);
  EXPECT_TRUE(popup.ActiveContent()->CombiDeals().front()->_dealBadge->activeSelf());
  EXPECT_FALSE(popup.ActiveContent()->_moreOffersView->_saleBadge->activeSelf());
}

TEST_F(CurrencyIAPShopPopupTest, AMultipliedOfferShowsItsMultipliedGroupAndBuysItsActiveProduct) {
  // Started before the popup opens, so the first build of the row already picks fw.g100x, which
  // grants 120 gold at the normal 1.99.
  StartSale(CurrencyType::Gold, app::StoreProductSaleType::ExtraValue20);
  CurrencyIAPShopPopup& popup = Open(std::make_shared<app::CurrencyIAPShopPopupRequest>(CurrencyType::Gold));
  CurrencyIAPShopPopupItemView& sale = *popup.ActiveContent()->Items().at(1);
  EXPECT_TRUE(sale.MultipliedShown());
  EXPECT_TRUE(sale._multipliedGroup.root->activeSelf());
  EXPECT_FALSE(sale._defaultGroup.root->activeSelf());
  EXPECT_EQ(Shown(sale._multipliedGroup.currencyView->_amountText), "120");
  EXPECT_TRUE(sale._multipliedGroup.currencyView->_discountPercentageBadge->activeSelf());
  // An offer without its variant keeps its own product.
  EXPECT_FALSE(popup.ActiveContent()->Items().at(0)->MultipliedShown());
  host::Click(sale._priceButton->gameObject());
  // The fake records the game product name, which fw.g100 and fw.g100x share, and not the store's
  // product id.
  EXPECT_EQ(purchases.bought, std::vector<std::string>{"gold_100"});
}

}  // namespace
}  // namespace fernwake::views
