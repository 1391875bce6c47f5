// The special deal popup: what it shows of the running deal (title, reward tiles, timer,
// discount), the buy button that buys once, and its closing when the deal stops running.
#include "views/shop/special_deal_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "app/telemetry/telemetry.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/testing/pointer_actions.h"
#include "economy/dailybonus/fake_player_level.h"
#include "support/minimal_balance.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/island/island_popup_doubles.h"

namespace fernwake::views {
namespace {

using Kind = SpecialDealPopupItemView::Kind;

// One deal at level 3 with a decoration, two currencies, a card that shows and a card whose animal
// has no record.
std::string DealBalance(const std::string& rewards) {
  return fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench") +
         fernwake::testing::SpeciesRecordText("trike", "Triceratops", "Common") +
         fernwake::testing::CardRecordText("trike", "Triceratops") +
         "RexCard.type = card\nRexCard.stringReference = card_rex\nRexCard.animalType = TyrannosaurusRex\n"
         "RexCard.unlockLevel = 1\nRexCard.purchaseCosts = [Gold,20]\nRexCard.sellValue = CardDust,1\n"
         "specialDeals.starter.type = specialDeal\nspecialDeals.starter.unlockLevels = [3]\n"
         "specialDeals.starter.durationInMinutes = 60\nspecialDeals.starter.priceIdentifier = starter_price\n"
         "specialDeals.starter.originalPriceIdentifier = starter_old\nspecialDeals.starter.stringReference = starter_deal\n"
         "specialDeals.starter.enabled = true\n" +
         rewards;
}

const std::string FullRewards =
    "specialDeals.starter.currencyRewards = [Gold,50,Cash,5000,trikeCard,3,RexCard,2]\n"
    "specialDeals.starter.buildingRewards = [bench]\n";

ui::StoreProductPtr StoreProduct(const std::string& name, app::StoreProductCategory category, int cents,
                                 const char* formatted) {
  auto product = std::make_shared<app::FERNStoreProduct>();
  product->GameProductName = name;
  product->Category = category;
  product->Price = foundation::decimal(cents) / foundation::decimal(100);
  product->FormattedPrice = formatted;
  return product;
}

persistence::StorageDictionary FinishedTutorial() {
  persistence::StorageDictionary node;
  node.Set(app::TutorialIntermediary::InitialTutorialFinishedCachedKey, true);
  return node;
}

class SpecialDealPopupTest : public testing::EconomyPopupTest {
 protected:
  explicit SpecialDealPopupTest(const std::string& rewards = FullRewards)
      : properties(app::PropertiesFileParser::ParsePropertyFileFormat(DealBalance(rewards)), "test") {
    fx.model.Balance = &properties;
    fx.model.Store = &store;
    fx.model.Purchases = &purchases;
    fx.Initialize({SpecialDealPopup::Template()});
    store.products = {StoreProduct("starter_price", app::StoreProductCategory::SpecialDeal, 499, "$4.99"),
                      StoreProduct("starter_old", app::StoreProductCategory::OriginalPrice, 999, "$9.99"),
                      // Same name, wrong category: never the deal's product.
                      StoreProduct("starter_price", app::StoreProductCategory::Shop, 99, "$0.99")};
  }
  ~SpecialDealPopupTest() override { deals->Release(); }

  // Starts the deal (its popup opens) and answers the open popup.
  SpecialDealPopup& Start() {
    level.Reach(3);
    fx.Step();
    auto it = fx.view.CreatedPopups().find(std::string(SpecialDealPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    auto& popup = dynamic_cast<SpecialDealPopup&>(*it->second);
    EXPECT_TRUE(popup.IsOpen());
    return popup;
  }
  static std::vector<Kind> Kinds(const SpecialDealPopup& popup) {
    std::vector<Kind> kinds;
    for (const SpecialDealPopupItemView* item : popup.ShownItems()) kinds.push_back(item->ShownKind());
    return kinds;
  }
  static bool ActiveInTree(const host::Ref<host::GameObject>& object) {
    return object && object->activeInHierarchy();
  }
  template <class T>
  static bool ActiveInTree(const host::Ref<T>& component) {
    return component && component->gameObject().activeInHierarchy();
  }

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  app::Properties properties;
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  economy::testing::FakeLevel level{1};
  app::TutorialIntermediary tutorial{FinishedTutorial()};
  testing::FakeStore store;
  testing::FakePurchases purchases;
  std::unique_ptr<shop::SpecialDealsManager> deals = std::make_unique<shop::SpecialDealsManager>(
      persistence::StorageDictionary{}, runner, properties, fx.Manager(), level, tutorial);
};

TEST_F(SpecialDealPopupTest, ShowsTheDealsTitleTilesTimerPriceAndDiscount) {
  SpecialDealPopup& popup = Start();
  EXPECT_EQ(Shown(popup._titleText), "Starter Deal");
  EXPECT_EQ(fx.ScreenViews().back(), "ScreenView.UpdateScreenView((none), special_deal)");

  // The building first, then the currencies in the reward's order; the card without its animal
  // falls back to the currency tile, with an error.
  ASSERT_EQ(Kinds(popup), (std::vector<Kind>{Kind::Building, Kind::Currency, Kind::Currency, Kind::Card,
                                              Kind::Currency}));
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Error, "RexCard has no card or animal record"));
  const auto items = popup.ShownItems();
  struct Case {
    size_t index;
    bool building, card, currency;
    std::string amount, name;
  };
  for (const Case& c : std::vector<Case>{{0, true, false, false, "", "<name>"},
                                         {1, false, false, true, "50", ""},
                                         {3, false, true, false, "", "<card>"},
                                         {4, false, false, true, "2", ""}}) {
    SCOPED_TRACE(c.index);
    const SpecialDealPopupItemView& item = *items[c.index];
    EXPECT_EQ(ActiveInTree(item._buildingPreview), c.building);
    EXPECT_EQ(ActiveInTree(item._cardPreview), c.card);
    EXPECT_EQ(ActiveInTree(item._currencyPreview), c.currency);
    EXPECT_EQ(ActiveInTree(item._rewardAmountText), !c.amount.empty());
    if (!c.amount.empty()) {
      EXPECT_EQ(Shown(item._rewardAmountText), c.amount);
    }
    EXPECT_EQ(ActiveInTree(item._rewardNameText), !c.name.empty());
  }
  // Three cards show on the card, with the card's own name.
  EXPECT_EQ(Shown(items[3]->_cardAmountText), "3x");
  EXPECT_FALSE(Shown(items[3]->_rewardNameText).empty());
  EXPECT_NE(items[1]->_currencyImage->sprite(), nullptr);

  // The timer runs towards the deal's end on the trusted clock.
  ASSERT_TRUE(popup._timerView);
  EXPECT_TRUE(popup._timerView->IsTicking());
  EXPECT_EQ(popup._timerView->EndDateTime(), popup.ShownDeal()->EndTime());

  // The deal's product and its original price: 4.99 of 9.99 is 50 % off.
  EXPECT_TRUE(ActiveInTree(popup._discountContainer));
  EXPECT_EQ(Shown(popup._discountLabel), "50% Off");
  EXPECT_EQ(store.watchers.back()->IAP()->Category, app::StoreProductCategory::SpecialDeal);

  // Five tiles are wider than the row's view: it springs, and the shadow marks the overflow.
  fx.Step(2);
  EXPECT_TRUE(ActiveInTree(popup._shadowContainer));
}

TEST_F(SpecialDealPopupTest, WithoutItsProductsTheDealShowsNoDiscountAndBuysNothing) {
  struct Case {
    const char* name;
    std::vector<ui::StoreProductPtr> products;
  };
  const std::vector<Case> cases = {
      {"no products", {}},
      {"no original price", {StoreProduct("starter_price", app::StoreProductCategory::SpecialDeal, 499, "$4.99")}},
  };
  SpecialDealPopup* popup = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.products = c.products;
    if (popup == nullptr) {
      popup = &Start();
    } else {
      deals->OpenActiveSpecialDeal();
      fx.Step();
    }
    ASSERT_TRUE(popup->IsOpen());
    // The rewards and timer show all the same.
    EXPECT_EQ(popup->ShownItems().size(), 5u);
    EXPECT_TRUE(popup->_timerView->IsTicking());
    EXPECT_FALSE(ActiveInTree(popup->_discountContainer));
    popup->OnBuyClicked(store.watchers.back()->IAP());
    if (c.products.empty()) {
      EXPECT_TRUE(purchases.bought.empty());
    }
    popup->ClosePopup(true);
    fx.Step();
  }
}

TEST_F(SpecialDealPopupTest, ABuyPressedTwiceBuysOnceAndTheGrantClosesThePopup) {
  SpecialDealPopup& popup = Start();
  host::GameObject& buy = popup._iapButton->gameObject();
  host::Click(buy);
  EXPECT_EQ(purchases.bought, std::vector<std::string>{"starter_price"});
  EXPECT_TRUE(popup.PurchaseRunning());
  EXPECT_FALSE(popup._iapButton->Interactable());
  // Neither the button nor its click handler starts a second purchase.
  host::Click(buy);
  popup._iapButton->OnClicked();
  EXPECT_EQ(purchases.bought.size(), 1u);

  purchases.CollectAll();
  fx.Step();
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_FALSE(popup.PurchaseRunning());
}

TEST_F(SpecialDealPopupTest, ADealThatStopsRunningClosesItsPopup) {
  SpecialDealPopup& popup = Start();
  ASSERT_NE(popup.ShownDeal(), nullptr);
  // Expiry on the trusted clock while the popup shows.
  clock.Advance(60 * 60 + 1);
  fx.Step(2);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_EQ(popup.ShownDeal(), nullptr);
  EXPECT_FALSE(popup._timerView->IsTicking());
  EXPECT_TRUE(popup.ShownItems().empty());
  // The request of an expired deal is no longer valid: opening it again shows nothing.
  deals->OpenActiveSpecialDeal();
  fx.Step();
  EXPECT_FALSE(popup.IsOpen());
}

class SpecialDealPopupOneRewardTest : public SpecialDealPopupTest {
 protected:
  SpecialDealPopupOneRewardTest() : SpecialDealPopupTest("specialDeals.starter.currencyRewards = [Gold,50]\n") {}
};

TEST_F(SpecialDealPopupOneRewardTest, ARowThatFitsShowsNoShadowAndStandsCentredInItsView) {
  SpecialDealPopup& popup = Start();
  fx.Step(2);
  EXPECT_EQ(Kinds(popup), std::vector<Kind>{Kind::Currency});
  EXPECT_FALSE(ActiveInTree(popup._shadowContainer));
  // The tile is drawn in the middle of the rewards' view, not pushed out past its right edge.
  ASSERT_EQ(popup.ShownItems().size(), 1u);
  const host::Rect view = host::RectTransform::Ensure(popup._scrollRect->gameObject()).GetWorldBox();
  const host::Rect tile = host::RectTransform::Ensure(popup.ShownItems()[0]->gameObject()).GetWorldBox();
  EXPECT_NEAR(tile.x + tile.width / 2, view.x + view.width / 2, 1.0f);
  EXPECT_GE(tile.x, view.x);
  EXPECT_LE(tile.x + tile.width, view.x + view.width);
}

}  // namespace
}  // namespace fernwake::views
