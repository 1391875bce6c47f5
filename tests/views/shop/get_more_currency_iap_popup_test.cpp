// The get-more-currency popup: the offers it shows for a short price, paying the price with a
// bought offer, and reporting failure exactly once however it closes, a purchase answered after
// the close included.
#include "views/shop/get_more_currency_iap_popup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/currency_iap_shop_popup_request.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_action.h"
#include "foundation/routines/routine_runner.h"
#include "host/testing/pointer_actions.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/shop/currency_shop_fixture.h"

namespace fernwake::views {
namespace {

using foundation::CurrencyType;

// Each purchase waits until the test answers it; a collected purchase is granted first, as the
// shop's product consumer would.
class GrantingPurchases final : public ui::PurchaseHandler {
 public:
  // Keeps a reference, so the game state must outlive this object; the fixture declares the state
  // before it.
  explicit GrantingPurchases(economy::GameState& state) : _state(state) {}
  void InitiatePurchase(const ui::StoreProductPtr& product, std::function<void()> collected,
                        std::function<void()> failed) override {
    // Both overloads end in the one below, so a purchase waits in the same two callbacks whichever
    // was called. This wrapper drops the purchase details that its caller did not ask for.
    InitiatePurchase(
        product, [collected](const app::StorePurchase&) { collected(); }, std::move(failed));
  }
  void InitiatePurchase(const ui::StoreProductPtr& product, CollectedPurchase collected,
                        std::function<void()> failed) override {
    bought.push_back(product);
    // There is room for one waiting purchase: a second one replaces the callbacks of the first,
    // while bought keeps both products.
    _collected = std::move(collected);
    _failed = std::move(failed);
  }
  void Collect() {
    ASSERT_FALSE(bought.empty());
    // The currencies are added before the callback runs, because the callback tries to pay the
    // waiting price and would find the balance still short.
    _state.EarnCurrencies(bought.back()->Currencies, foundation::CurrenciesEarnedReason::IAP);
    // The callback is taken out before it is called. It may start another purchase, which then
    // stores its own callback without being overwritten, and a second Collect reports nothing.
    if (auto collected = std::exchange(_collected, nullptr)) collected(app::StorePurchase{*bought.back(), "t-1", {}});
  }
  void Fail() {
    if (auto failed = std::exchange(_failed, nullptr)) failed();
  }
  std::vector<ui::StoreProductPtr> bought;

 private:
  economy::GameState& _state;
  CollectedPurchase _collected;
  std::function<void()> _failed;
};

// Lets a real game state ask for the popup: Pay attempts a spend, a shortfall leads to the
// request, and the result arrives in answers. Tests then read the frames, buy or close, and
// compare the balance and the answers.
class GetMoreCurrencyIAPPopupTest : public testing::EconomyPopupTest {
 protected:
  GetMoreCurrencyIAPPopupTest() {
    fx.model.Game = &state;
    fx.model.CurrencyShop = &parts.shop;
    fx.model.Purchases = &purchases;
    fx.Initialize({GetMoreCurrencyIAPPopup::Template()});
  }
  ~GetMoreCurrencyIAPPopupTest() override {
    // The members are destroyed before the base class and its fx, so the model must stop pointing
    // at them here.
    fx.model.Game = nullptr;
    fx.model.CurrencyShop = nullptr;
    fx.model.Purchases = nullptr;
  }

  // Tries to pay the price from a balance of the given gold and cash; a short price opens the popup.
  GetMoreCurrencyIAPPopup* Pay(const app::Currencies& price, int64_t gold = 0, int64_t cash = 0) {
    // The earned amounts add to what earlier calls left behind, so with 600 gold held and nothing
    // given, a price of 1300 is 700 short.
    state.EarnCurrencies(app::Currencies{app::Currency("Gold", gold), app::Currency("Cash", cash)},
                         foundation::CurrenciesEarnedReason::CheatMenu);
    state.SpendCurrencies(price, foundation::CurrenciesSpentReason::Expansion,
                          [this](bool success, const std::optional<app::Currencies>& spent,
                                 const std::optional<app::StorePurchase>& purchase) {
                            // Writes one entry for each answer, such as "not paid -" or "paid ...
                            // with fw.g250", so the size of the list shows whether something was
                            // reported twice.
                            answers.push_back(std::string(success ? "paid " : "not paid ") +
                                              (spent ? spent->ToString() : std::string("-")) +
                                              (purchase ? " with " + purchase->Product.ProductId : std::string()));
                          });
    fx.Step(3);
    auto it = fx.view.CreatedPopups().find(std::string(GetMoreCurrencyIAPPopup::Type.Key()));
    // Null means that no popup was ever created. A popup from an earlier call stays in the map
    // after it closes, so a non-null result does not yet mean an open one.
    if (it == fx.view.CreatedPopups().end()) return nullptr;
    return dynamic_cast<GetMoreCurrencyIAPPopup*>(it->second.get());
  }
  static std::vector<std::string> Amounts(const GetMoreCurrencyIAPPopup& popup) {
    std::vector<std::string> amounts;
    for (const auto* frame : popup.ShownFrames()) amounts.push_back(Shown(frame->_amountText));
    return amounts;
  }
  static std::vector<std::string> Badges(const GetMoreCurrencyIAPPopup& popup) {
    std::vector<std::string> badges;
    for (const auto* frame : popup.ShownFrames()) {
      badges.push_back(frame->_percentageBadge->activeSelf() ? Shown(frame->_percentageText) : "-");
    }
    return badges;
  }
  int64_t Balance(const char* name) const { return state.Balance().GetValue(name); }
  static GetMoreCurrencyIAPPopupIAPFrameView* Frame(const GetMoreCurrencyIAPPopup& popup, const std::string& id) {
    for (auto* frame : popup.ShownFrames()) {
      // Matches the normal product, so an offer is found under the same id while a sale has
      // swapped its active one.
      if (frame->NormalProduct() && frame->NormalProduct()->ProductId == id) return frame;
    }
    ADD_FAILURE() << "no frame of " << id;
    return nullptr;
  }

  // Later members take earlier ones: the state needs the runner, the parts' properties, the steps
  // and the stats, and the purchases need the state.
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  testing::CurrencyShopParts parts{fx.Manager()};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, fx.ui.timing,
                                      app::GameEventSequenceProperties{10, 3}, runner, "FRIEND-1"};
  economy::CurrencyAnalyticsSettings analytics;
  economy::GameStats stats{persistence::StorageDictionary{}, analytics, economy::CardRecords::From(parts.properties)};
  economy::GameState state{persistence::StorageDictionary{}, parts.properties.MultiplierProperties(), fx.Manager(),
                           runner, parts.properties.GameStateProperties(), steps, stats, economy::BalanceCurrencies{}};
  GrantingPurchases purchases{state};
  std::vector<std::string> answers;
};

TEST_F(GetMoreCurrencyIAPPopupTest, ShowsTheCoveringOffersOfTheMissingCurrencyInReverseOrder) {
  struct Case {
    const char* name;
    app::Currencies price;
    int64_t gold;
    int64_t cash;
    CurrencyType shown;
    std::vector<std::string> amounts;
    std::vector<std::string> badges;
    const char* description;
  };
  // With 50 missing, 40 is too small and 100, 250 and 600 cover it, listed from the back. 600 is
  // 98 over 502, or 19.5%, which rounds to 20%. With 1 missing the limit of three keeps 40, 100
  // and 250. The cash row holds 1000 of 3000, so 2000 are missing and just 5000 covers them. Empty
  // badges mean the case does not check them.
  const std::vector<Case> cases = {
      // 100 compares with itself; 600 for 9.99 gives 98 more than 502 at 100's rate; 250 for 4.99 exactly
      // what 100's rate gives.
      {"gold", app::Currencies{app::Currency("Gold", 50)}, 0, 0, CurrencyType::Gold, {"600x", "250x", "100x"},
       {"20%", "-", "-"}, "You need 50 more Gold."},
      {"both short: gold", app::Currencies{app::Currency("Gold", 1), app::Currency("Cash", 9000)}, 0, 0,
       CurrencyType::Gold, {"250x", "100x", "40x"}, {}, "You need 1 more Gold."},
      {"more than any offer: the last alone", app::Currencies{app::Currency("Gold", 700)}, 0, 0, CurrencyType::Gold,
       {"600x"}, {"-"}, "You need 700 more Gold."},
      {"cash", app::Currencies{app::Currency("Cash", 3000)}, 0, 1000, CurrencyType::Cash, {"5,000x"}, {"-"},
       "You need 2,000 more Cash."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GetMoreCurrencyIAPPopup* popup = Pay(c.price, c.gold, c.cash);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(fx.ScreenViews().back(), "ScreenView.UpdateScreenView((none), more_cash_gold)");
    EXPECT_EQ(popup->ShownCurrency(), c.shown);
    EXPECT_EQ(Shown(popup->_titleText), c.shown == CurrencyType::Gold ? "Not enough Gold" : "Not enough Cash");
    EXPECT_EQ(Shown(popup->_descriptionText), c.description);
    EXPECT_EQ(Amounts(*popup), c.amounts);
    if (!c.badges.empty()) {
      EXPECT_EQ(Badges(*popup), c.badges);
    }
    for (const auto* frame : popup->ShownFrames()) EXPECT_FALSE(frame->_superTextRoot->activeSelf());
    popup->OnBackButtonPressed();
    fx.Step(10);
    EXPECT_FALSE(popup->IsOpen());
    // Nothing left of the balance before the next case.
    state.SpendCurrencies(state.Balance(), foundation::CurrenciesSpentReason::Expansion);
  }
  // Each close reported once.
  EXPECT_EQ(answers, std::vector<std::string>(cases.size(), "not paid -"));
}

TEST_F(GetMoreCurrencyIAPPopupTest, ABoughtOfferPaysTheWaitingPriceAndCloses) {
  // 10 of the 50 are held, so 40 are missing and the offers 40, 100 and 250 cover it; that is why
  // fw.g250 has a frame.
  GetMoreCurrencyIAPPopup* popup = Pay(app::Currencies{app::Currency("Gold", 50)}, 10);
  ASSERT_NE(popup, nullptr);
  GetMoreCurrencyIAPPopupIAPFrameView* offer250 = Frame(*popup, "fw.g250");
  ASSERT_NE(offer250, nullptr);
  host::Click(offer250->_priceButton->gameObject());
  ASSERT_EQ(purchases.bought.size(), 1u);
  EXPECT_EQ(purchases.bought[0]->ProductId, "fw.g250");
  purchases.Collect();
  fx.Step(10);
  EXPECT_FALSE(popup->IsOpen());
  // 10 + 250 - 50.
  EXPECT_EQ(Balance("Gold"), 210);
  EXPECT_EQ(answers, std::vector<std::string>{"paid " + app::Currencies{app::Currency("Gold", 50)}.ToString() +
                                              " with fw.g250"});
}

TEST_F(GetMoreCurrencyIAPPopupTest, APurchaseCollectedAfterTheBackKeyClosedThePopupReportsNothingMore) {
  GetMoreCurrencyIAPPopup* popup = Pay(app::Currencies{app::Currency("Gold", 50)});
  ASSERT_NE(popup, nullptr);
  // Frames run from the last offer to the first, so front() is the 600 one.
  popup->ShownFrames().front()->Buy();
  popup->OnBackButtonPressed();
  fx.Step(10);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(popup->ShownFrames().empty());
  // The close itself reports the failure, while the purchase is still waiting for its answer.
  EXPECT_EQ(answers, std::vector<std::string>{"not paid -"});
  // The store answers late: the bought gold stays, nothing is paid, nothing closes twice.
  purchases.Collect();
  fx.Step(10);
  EXPECT_EQ(Balance("Gold"), 600);
  EXPECT_EQ(answers, std::vector<std::string>{"not paid -"});
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Warning, "was granted after the popup closed"));
  // The popup opens again as new for the next short price.
  ASSERT_EQ(Pay(app::Currencies{app::Currency("Gold", 1300)}), popup);
  EXPECT_TRUE(popup->IsOpen());
  // The late 600 count: 1300 - 600 leaves 700 missing, more than any gold offer grants, so the
  // last one stands alone.
  EXPECT_EQ(Amounts(*popup), std::vector<std::string>{"600x"});
}

TEST_F(GetMoreCurrencyIAPPopupTest, AnOfferShortOfThePriceIsSpentAndThePopupAsksAgainReportingOnce) {
  GetMoreCurrencyIAPPopup* popup = Pay(app::Currencies{app::Currency("Gold", 1300)});
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(Amounts(*popup), std::vector<std::string>{"600x"});
  popup->ShownFrames().front()->Buy();
  purchases.Collect();
  fx.Step(10);
  // The spend finds 700 still missing and asks for the popup again, with the same callback.
  EXPECT_TRUE(popup->IsOpen());
  // A spend that falls short takes nothing, so the 600 stay.
  EXPECT_EQ(Balance("Gold"), 600);
  EXPECT_EQ(Shown(popup->_descriptionText), "You need 700 more Gold.");
  // The callback went along with the new request, so there must be no answer yet; reporting here
  // as well as at the later close would answer one spend twice.
  EXPECT_TRUE(answers.empty());
  popup->OnBackButtonPressed();
  fx.Step(10);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(answers, std::vector<std::string>{"not paid -"});
  EXPECT_EQ(Balance("Gold"), 600);
}

TEST_F(GetMoreCurrencyIAPPopupTest, AFailedPurchaseKeepsThePopupAndItsPriceWaiting) {
  GetMoreCurrencyIAPPopup* popup = Pay(app::Currencies{app::Currency("Gold", 50)});
  ASSERT_NE(popup, nullptr);
  popup->ShownFrames().front()->Buy();
  // The failure leaves the popup and its callback in place, so the second purchase can still pay.
  purchases.Fail();
  fx.Step(3);
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(answers.empty());
  // back() is the first covering offer, 100 gold, and 100 - 50 leaves the 50 checked below.
  host::Click(popup->ShownFrames().back()->_priceButton->gameObject());
  purchases.Collect();
  fx.Step(10);
  EXPECT_EQ(Balance("Gold"), 50);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(GetMoreCurrencyIAPPopupTest, AMultipliedSaleShowsTheOldAmountAndItsGain) {
  // This sale has no process, so it answers just the queries that do not ask for one; that is
  // enough to swap in the 120 gold product.
  parts.events.Start({CurrencyType::Gold, "", app::StoreProductSaleType::ExtraValue20});
  GetMoreCurrencyIAPPopup* popup = Pay(app::Currencies{app::Currency("Gold", 90)});
  ASSERT_NE(popup, nullptr);
  GetMoreCurrencyIAPPopupIAPFrameView* sale = popup->ShownFrames().back();
  EXPECT_EQ(sale->ActiveProduct()->ProductId, "fw.g100x");
  EXPECT_TRUE(sale->_superTextRoot->activeSelf());
  EXPECT_EQ(Shown(sale->_superText), "100x");
  EXPECT_EQ(Shown(sale->_amountText), "120x");
  EXPECT_EQ(Badges(*popup).back(), "20%");
  // The same price: the red badge.
  EXPECT_EQ(sale->_percentageBadgeImage->sprite(), sale->_redBadgeSprite);
  // The others compare with what the comparison gives now: 120 for 1.99.
  EXPECT_EQ(Badges(*popup), (std::vector<std::string>{"-", "-", "20%"}));
}

TEST_F(GetMoreCurrencyIAPPopupTest, ASaleOfCashShowsTheBannerOverGoldOffers) {
  GetMoreCurrencyIAPPopup* popup = Pay(app::Currencies{app::Currency("Gold", 50)});
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->_saleBannerRoot->activeSelf());
  popup->OnBackButtonPressed();
  fx.Step(10);
  // The timer is local and the sale keeps its address, so EndAll has to drop the sale before this
  // function returns and the timer is destroyed.
  foundation::RoutineAction timer{&runner, 3600, [] {}};
  parts.events.Start({CurrencyType::Cash, "", app::StoreProductSaleType::Discount25, &timer});
  ASSERT_EQ(Pay(app::Currencies{app::Currency("Gold", 50)}), popup);
  EXPECT_EQ(popup->ShownCurrency(), CurrencyType::Gold);
  EXPECT_TRUE(popup->_saleBannerRoot->activeSelf());
  popup->OnBackButtonPressed();
  fx.Step(10);
  parts.events.EndAll();
}

TEST_F(GetMoreCurrencyIAPPopupTest, ViewAllOffersOpensTheShopOnTheMissingTabAndReportsFailure) {
  std::vector<std::shared_ptr<app::PopupRequest>> opened;
  // The event also reports the get-more popup's own request, so the requests are collected here
  // and filtered by type below. The list is captured by reference and must outlive the steps that
  // raise the event.
  fx.Manager().PopupOpenedEvent.Subscribe([&](const app::PopupManager::RequestPtr& r) { opened.push_back(r); });
  GetMoreCurrencyIAPPopup* popup = Pay(app::Currencies{app::Currency("Cash", 100)});
  ASSERT_NE(popup, nullptr);
  popup->OnViewAllOffersClicked();
  fx.Step(10);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(answers, std::vector<std::string>{"not paid -"});
  std::shared_ptr<app::CurrencyIAPShopPopupRequest> shop;
  for (const auto& r : opened) {
    if (auto s = std::dynamic_pointer_cast<app::CurrencyIAPShopPopupRequest>(r)) shop = s;
  }
  ASSERT_NE(shop, nullptr);
  // Cash is what the price lacked; without the tab carried over, the shop would open on gold.
  EXPECT_EQ(shop->Tab(), CurrencyType::Cash);
}

TEST_F(GetMoreCurrencyIAPPopupTest, AnOfferWithoutItsPriceShowsWithAnEmptyPriceAndOneError) {
  // The store knows no price text for the 250 offer.
  parts.Gold(2).NormalStoreProduct()->FormattedPrice.clear();
  // Messages from the setup are dropped, so the counts below cover the opening of the popup.
  Logs().Clear();
  GetMoreCurrencyIAPPopup* popup = Pay(app::Currencies{app::Currency("Gold", 50)});
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Amounts(*popup), (std::vector<std::string>{"600x", "250x", "100x"}));
  size_t errors = 0;
  for (const std::string& line : Logs().Texts(host::LogLevel::Error)) {
    // The bool adds 0 or 1. This count finds the expected message once, and the total below shows
    // that no other error came with it.
    errors += line.find("The offer 'gold_250' has no price") != std::string::npos;
  }
  EXPECT_EQ(errors, 1u);
  EXPECT_EQ(Logs().Count(host::LogLevel::Error), 1u);
}

TEST_F(GetMoreCurrencyIAPPopupTest, APriceThatLacksNeitherCashNorGoldIsRefused) {
  // Requested directly: the game asks only for short cash or gold.
  bool told = false;
  // A price of 0 gold is never short, so it would not get here through Pay. The flag turns true
  // just when the callback is called with a failure.
  fx.Manager().RequestInActiveSequence(std::make_shared<app::GetMoreCurrencyIAPPopupRequest>(
      app::Currencies{app::Currency("Gold", 0)},
      [&](bool success, const auto&, const auto&) { told = !success; }));
  fx.Step(10);
  EXPECT_TRUE(told);
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Error, "GetMoreCurrencyIAPPopup does not support currencies="));
  auto it = fx.view.CreatedPopups().find(std::string(GetMoreCurrencyIAPPopup::Type.Key()));
  // The popup object is created even for a refused request, so the check is that it is not open.
  ASSERT_NE(it, fx.view.CreatedPopups().end());
  EXPECT_FALSE(dynamic_cast<GetMoreCurrencyIAPPopup&>(*it->second).IsOpen());
}

}  // namespace
}  // namespace fernwake::views
