// The crane hire popup: its offer with and without a crane product, hiring that hands the price to
// the caller, buying that waits for the grant (or the failure), and declining.
#include "views/shop/crane_hire_buy_popup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "host/testing/pointer_actions.h"
#include "island/cranes/crane_manager.h"
#include "island/cranes/crane_pool_parts.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

// Each purchase waits until the test answers it.
class AnsweredPurchases final : public ui::PurchaseHandler {
 public:
  // Records the product's name and keeps both callbacks without calling either. A later purchase
  // replaces them, so only the newest one can be answered.
  void InitiatePurchase(const ui::StoreProductPtr& product, std::function<void()> collected,
                        std::function<void()> failed) override {
    bought.push_back(product->GameProductName);
    this->collected = std::move(collected);
    this->failed = std::move(failed);
  }
  void InitiatePurchase(const ui::StoreProductPtr& product, CollectedPurchase collected,
                        std::function<void()> failed) override {
    // The lambda takes no arguments, so this picks the overload above and both kinds of purchase
    // are answered through the same stored callback. It captures the product pointer by value
    // because the answer comes after this call has returned.
    InitiatePurchase(
        product, [product, collected] { collected(app::StorePurchase{*product, "fake-transaction", {}}); },
        std::move(failed));
  }
  std::vector<std::string> bought;
  std::function<void()> collected;
  std::function<void()> failed;
};

// Connects a real crane manager, its store parts and the stats to the popup, with purchases held
// back by the fake handler. What the manager's caller is told collects in the answers as "paid"
// with a cost, or "cancel".
class CraneHireBuyPopupTest : public testing::EconomyPopupTest {
 protected:
  CraneHireBuyPopupTest() {
    // The model is filled in before Initialize, so the popup's services are in place when the view
    // is set up.
    fx.model.Cranes = &cranes;
    fx.model.Purchases = &purchases;
    fx.model.Stats = &stats;
    fx.Initialize({CraneHireBuyPopup::Template()});
  }
  // The base class owns the model and outlives this class's members, so the pointer is cleared
  // before the crane manager is destroyed.
  ~CraneHireBuyPopupTest() override { fx.model.Cranes = nullptr; }

  // Puts one product of two cranes in the store. The tests call it before Ask, so the product is
  // there when the popup opens.
  void OfferCranes() {
    app::FERNStoreProduct product = island::testing::CraneProduct("crane_pack_1", 2);
    product.FormattedPrice = "$2.99";
    parts.store.available = {product};
  }
  // Asks for three cranes of the two there are: the popup opens.
  CraneHireBuyPopup& Ask() {
    cranes.CheckCraneAvailable([this](const app::Currency& cost) { answers.push_back("paid " + cost.ToString()); },
                               [this] { answers.push_back("cancel"); }, 3);
    fx.Step();
    auto it = fx.view.CreatedPopups().find(std::string(CraneHireBuyPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    auto& popup = dynamic_cast<CraneHireBuyPopup&>(*it->second);
    EXPECT_TRUE(popup.IsOpen());
    return popup;
  }
  // Returns the first object with that name. A missing name fails the test but still yields the
  // popup's own object, since a reference must be returned.
  static host::GameObject& Named(CraneHireBuyPopup& popup, const std::string& name) {
    for (host::Transform* t : popup.gameObject().GetAllInChildren<host::Transform>(true)) {
      if (t->gameObject().name == name) return t->gameObject();
    }
    ADD_FAILURE() << "no " << name;
    return popup.gameObject();
  }

  // The order of these members matters: the crane manager is built from the parts and the steps,
  // the steps from the runner, and the stats from the analytics and the parts. Each must be
  // declared after what it uses.
  island::testing::CranePoolParts parts;
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, fx.ui.timing,
                                      app::GameEventSequenceProperties{50, 3}, runner, "FRIEND-1"};
  island::CraneManager cranes{persistence::StorageDictionary{}, fx.ui.timing, fx.Manager(), steps,
                              parts.abTests, parts.properties, parts.store};
  economy::CurrencyAnalyticsSettings analytics;
  economy::GameStats stats{persistence::StorageDictionary{}, analytics, economy::CardRecords::From(parts.properties)};
  AnsweredPurchases purchases;
  std::vector<std::string> answers;
};

TEST_F(CraneHireBuyPopupTest, TheOfferShowsOnlyWithACraneProduct) {
  struct Case {
    bool product;
    float minHeight;
    int views;
  };
  // The stats live through both passes, so the case without a product runs first: it expects 0
  // offers viewed, and the second pass raises the count to 1.
  for (const Case& c : std::vector<Case>{{false, 120, 0}, {true, 0, 1}}) {
    SCOPED_TRACE(c.product);
    if (c.product) OfferCranes();
    CraneHireBuyPopup& popup = Ask();
    EXPECT_EQ(fx.ScreenViews().back(), "ScreenView.UpdateScreenView((none), crane_hire)");
    EXPECT_EQ(Shown(popup._descriptionText), "You need more Cranes to complete this.");
    // Three cranes asked for with two there leaves one to rent, at a cost of 25.
    EXPECT_EQ(Shown(popup._hireText), "Rent 1 Crane for this job");
    EXPECT_EQ(Shown(popup._hireCostView->_amountText), "25");
    EXPECT_EQ(popup._storeOfferContainer->activeInHierarchy(), c.product);
    EXPECT_EQ(popup._descriptionLayoutElement->minHeight(), c.minHeight);
    EXPECT_EQ(stats.IAP().IAPsViewed().Value(), c.views);
    if (c.product) {
      EXPECT_EQ(Shown(popup._craneAmountText), "2x");
      EXPECT_EQ(Shown(popup._craneNameText), "Cranes");
      EXPECT_EQ(Shown(popup._priceText), "$2.99");
    } else {
      // Nothing to buy: the buy press does nothing.
      popup.OnBuyClicked();
      EXPECT_TRUE(purchases.bought.empty());
      EXPECT_TRUE(popup.Interactable());
    }
    host::Click(Named(popup, "CloseButton"));
    fx.Step(10);
    EXPECT_FALSE(popup.IsOpen());
  }
  // Each decline cancels once.
  EXPECT_EQ(answers, (std::vector<std::string>{"cancel", "cancel"}));
}

TEST_F(CraneHireBuyPopupTest, HiringHandsTheHireCostToTheCaller) {
  OfferCranes();
  CraneHireBuyPopup& popup = Ask();
  host::Click(Named(popup, "HireButton"));
  fx.Step(10);
  EXPECT_FALSE(popup.IsOpen());
  // Paid once; the close that follows cancels nothing.
  EXPECT_EQ(answers, std::vector<std::string>{"paid " + app::Currency("Gold", 25).ToString()});
  // A product was on offer, yet hiring goes only through the caller's callback and starts no store
  // purchase.
  EXPECT_TRUE(purchases.bought.empty());
}

TEST_F(CraneHireBuyPopupTest, BuyingWaitsForTheGrantAndAFailureGivesThePopupBack) {
  OfferCranes();
  CraneHireBuyPopup& popup = Ask();
  host::Click(Named(popup, "BuyButton"));
  EXPECT_EQ(purchases.bought, std::vector<std::string>{"crane_pack_1"});
  EXPECT_FALSE(popup.Interactable());
  // While the purchase runs the popup neither closes nor hires.
  popup.OnCloseClicked();
  popup.OnHireClicked();
  fx.Step();
  EXPECT_TRUE(popup.IsOpen());
  EXPECT_TRUE(answers.empty());

  // The exchange empties the stored callback before running it, so one purchase can't be answered
  // twice by the same callback.
  std::exchange(purchases.failed, nullptr)();
  EXPECT_TRUE(popup.Interactable());
  EXPECT_TRUE(popup.IsOpen());

  host::Click(Named(popup, "BuyButton"));
  // Stops the test if no second purchase began: the first one's collected callback is still
  // stored, and the next line would run that instead.
  ASSERT_EQ(purchases.bought.size(), 2u);
  std::exchange(purchases.collected, nullptr)();
  fx.Step(10);
  EXPECT_FALSE(popup.IsOpen());
  // Nothing more to pay after a purchase.
  EXPECT_EQ(answers, std::vector<std::string>{"paid " + app::Currency::Invalid().ToString()});
}

}  // namespace
}  // namespace fernwake::views
