/*
 * Tests the get-more popup for currency and card deals against a real game state. A small balance
 * text defines the deals, a request names the wanted currency, and the popup turns the matching
 * options into pooled items with currency bars above them. Pressing a trade button spends through
 * the game state and earns the profit, either at once or, when gold is short, after a shop
 * purchase reports back. The tests read the items, the bars, the balance and the log. The model
 * points at members of the test class, which are detached before they are destroyed.
 */
#include "views/economy/get_more_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "economy/stats/stats_fixture.h"
#include "economy_popup_fixture.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/event_subscription.h"
#include "host/input/event_system.h"
#include "host/testing/pointer_actions.h"
#include "support/minimal_balance.h"

namespace fernwake::views {
namespace {

using app::Currency;
using app::GetMorePopupRequest;
using foundation::CurrenciesEarnedReason;
using OpenReason = GetMorePopupRequest::OpenReason;
using fernwake::testing::CurrencyDealRecordText;

using BalanceWatch =
    host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>;

// Reports no new cards; its presence in the model is what matters, since card deals offer nothing
// without a cards manager.
struct GetMoreCards final : ui::ICardsManager {
  int32_t NewCards() const override { return 0; }
};

// Each deal pairs a cost with a profit. The shovel deal has five options, more than the popup
// shows, and one of its first three costs a card. The ticket deal has fewer than three, and the
// water deal starts with a card whose animal cannot be resolved.
std::string GetMoreBalance() {
  return fernwake::testing::MinimalBalanceText() +
         fernwake::testing::SpeciesRecordText("trike", "Triceratops", "Common") +
         "TrikeCard.type = card\nTrikeCard.stringReference = card_triceratops\nTrikeCard.animalType = Triceratops\n"
         "TrikeCard.unlockLevel = 1\nTrikeCard.purchaseCosts = [Gold,20|Cash,500]\nTrikeCard.sellValue = CardDust,1\n"
         // A card whose animal has no record.
         "RexCard.type = card\nRexCard.stringReference = card_rex\nRexCard.animalType = TyrannosaurusRex\n"
         "RexCard.unlockLevel = 1\nRexCard.purchaseCosts = [Gold,20]\nRexCard.sellValue = CardDust,1\n" +
         CurrencyDealRecordText("shovelDeal", "Shovel",
                                {{"Gold,8", "Shovel,1"},
                                 {"CardDust,20", "Shovel,1"},
                                 {"TrikeCard,2", "Shovel,3", "Sell"},
                                 {"Gold,30", "Shovel,5"},
                                 {"Gold,50", "Shovel,9"}}) +
         CurrencyDealRecordText("ticketDeal", "Ticket", {{"Gold,10", "Ticket,1"}, {"FoodMeat,100", "Ticket,1"}}) +
         CurrencyDealRecordText("waterDeal", "Water", {{"RexCard,1", "Water,1"}, {"Gold,1", "Water,2"}});
}

class GetMorePopupTest : public testing::EconomyPopupTest {
 protected:
  // The base class has already built the popup scene, so the model can be filled here, before the
  // popups are initialized. The player starts with 100 gold, the amount the tests calculate from.
  GetMorePopupTest() {
    fx.model.Game = &state;
    fx.model.Balance = &properties;
    fx.Initialize({GetMorePopup::Template(),
                   popups::testing::TestPopupTemplate(app::PopupTypes::GetMoreCurrencyIAPPopup)});
    state.EarnCurrencies(Currency("Gold", 100), CurrenciesEarnedReason::Quest);
    Logs().Clear();
  }
  // fx belongs to the base class and outlives state and cards, so the model must let go of both
  // before they are destroyed.
  ~GetMorePopupTest() override {
    fx.model.Game = nullptr;
    fx.model.Cards = nullptr;
  }

  // data may be null, which opens the popup without anything to list. One frame is enough for the
  // requested popup to be created.
  GetMorePopup& Open(std::shared_ptr<const app::IGetMoreData> data, OpenReason reason) {
    fx.Manager().RequestSinglePopup(std::make_shared<GetMorePopupRequest>(std::move(data), reason));
    fx.Step();
    auto it = fx.view.CreatedPopups().find(std::string(GetMorePopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return dynamic_cast<GetMorePopup&>(*it->second);
  }
  // needed is the amount the player wants to own in total, not the amount to buy; the card tests
  // below depend on that.
  GetMorePopup& OpenDeals(const std::string& currency, int64_t needed = 0,
                          OpenReason reason = OpenReason::GetMoreGenericCurrency) {
    return Open(std::make_shared<app::CurrencyDealsRequestData>(currency, needed), reason);
  }
  // The extra frame lets the close finish before a test checks the pool or opens the popup again.
  void Close(GetMorePopup& popup) {
    popup.ClosePopup(true);
    fx.Step();
  }
  // Renders each item as cost and profit in display order, for example "Gold:8 > Shovel:1", so
  // that one comparison covers content, order and count.
  static std::vector<std::string> Deals(const GetMorePopup& popup) {
    std::vector<std::string> deals;
    for (const GetMoreItemView* item : popup.ShownItems())
      deals.push_back(item->CostData().currency.ToString() + " > " + item->ProfitData().currency.ToString());
    return deals;
  }
  // Static bars come first in view order. The single card bar follows with the prefix "card ",
  // which keeps it apart from a static bar.
  static std::vector<std::string> Bars(const GetMorePopup& popup) {
    std::vector<std::string> bars;
    for (const auto& bar : popup._currencyBarsView->_staticCurrencyBarViews)
      if (bar->gameObject().activeSelf()) bars.push_back(bar->Currency());
    const auto& card = popup._currencyBarsView->_cardCurrencyBarView;
    if (card->gameObject().activeSelf()) bars.push_back("card " + card->Currency());
    return bars;
  }
  // An item has separate buttons for card costs and currency costs, and isCard tells which one the
  // current deal uses.
  static ui::buttons::VRNButton& TradeButton(GetMoreItemView& item) {
    return item.CostData().isCard ? *item._costCardCurrencyTradeButton : *item._costCurrencyTradeButton;
  }

  // These members build on one another and are constructed in this order: the clock before its
  // scope, the balance before the stats and the state, and the runner and steps before the state
  // that takes them.
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(GetMoreBalance()), "test"};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, fx.ui.timing,
                                      app::GameEventSequenceProperties{10, 3}, runner, "FRIEND-1"};
  economy::CurrencyAnalyticsSettings analytics;
  economy::GameStats stats{persistence::StorageDictionary{}, analytics, economy::CardRecords::From(properties)};
  economy::GameState state{persistence::StorageDictionary{}, properties.MultiplierProperties(), fx.Manager(), runner,
                           properties.GameStateProperties(), steps, stats, properties.BalanceCurrencies()};
  // Not put into the model by the constructor; a test that needs card deals assigns it.
  GetMoreCards cards;
};

TEST_F(GetMorePopupTest, TheTextsFollowTheOpenReason) {
  const std::string buyCardsTitle = "Get Cards";
  const std::string buyCardsSubtitle = "Buy Cards for this animal or get Card dust";
  struct Case {
    OpenReason reason;
    bool withDeals;
    std::string title;
    std::string subtitle;
  };
  // Card and building reasons have fixed texts, with or without data. The two currency reasons
  // take the name from the deal and fall back to the card texts when there is none. A value
  // outside the enum gives empty texts.
  for (const Case& c : {
           Case{OpenReason::BuyCards, true, buyCardsTitle, buyCardsSubtitle},
           Case{OpenReason::BuyCards, false, buyCardsTitle, buyCardsSubtitle},
           Case{OpenReason::NotEnoughCards, true, "Not enough Cards", "Buy Card dust for this animal or get Card dust"},
           Case{OpenReason::NotEnoughCards, false, "Not enough Cards", "Buy Card dust for this animal or get Card dust"},
           Case{OpenReason::GetMoreGenericCurrency, true, "Get more Shovels to unlock it!", "Collect more Shovels in the park"},
           Case{OpenReason::GetMoreGenericCurrency, false, buyCardsTitle, buyCardsSubtitle},
           Case{OpenReason::NotEnoughFoodFeedMode, true, "Get more Shovels to unlock it!", "Collect more Shovels in the park"},
           Case{OpenReason::NotEnoughFoodFeedMode, false, buyCardsTitle, buyCardsSubtitle},
           Case{OpenReason::GetExtraBuilding, true, "Get an extra one", "You have reached this building's limit. Buy an extra one!"},
           Case{OpenReason::GetExtraBuilding, false, "Get an extra one", "You have reached this building's limit. Buy an extra one!"},
           Case{static_cast<OpenReason>(9), true, "", ""},
       }) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.reason)) + (c.withDeals ? " with deals" : " without data"));
    // The null branch becomes an empty shared pointer, so the popup receives a request without
    // data.
    GetMorePopup& popup =
        Open(c.withDeals ? std::make_shared<app::CurrencyDealsRequestData>("Shovel", 0) : nullptr, c.reason);
    EXPECT_EQ(Shown(popup._titleText), c.title);
    EXPECT_EQ(Shown(popup._subtitle), c.subtitle);
    Close(popup);
  }
  // Without data the popup lists nothing and says why.
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Error, "IGetMoreData not supported!"));
}

TEST_F(GetMorePopupTest, ADealShowsItsFirstThreeOptionsWithTheBarsOfTheirCurrencies) {
  // Five options exist, and the ones at 30 and 50 gold must not appear.
  GetMorePopup& popup = OpenDeals("Shovel");
  EXPECT_EQ(Deals(popup), (std::vector<std::string>{"Gold:8 > Shovel:1", "CardDust:20 > Shovel:1",
                                                    "TrikeCard:2 > Shovel:3"}));
  // A card among the costs takes one of the three places.
  EXPECT_EQ(Bars(popup), (std::vector<std::string>{"Gold", "CardDust", "card TrikeCard"}));
  // The finder follows the popup: active while its bars are shown, inactive once it has closed.
  EXPECT_TRUE(popup._currencyAnimationTargetFinder->IsActive());
  EXPECT_NE(fx.ScreenViews().back().find("currency_deals"), std::string::npos);
  // The open popup raises the frame rate to 60, and closing it must bring back 30.
  EXPECT_EQ(fx.FrameRate(), 60);
  Close(popup);
  EXPECT_FALSE(popup._currencyAnimationTargetFinder->IsActive());
  // All items must be back in the pool, or repeated openings would keep adding new ones.
  EXPECT_EQ(popup._getMoreItemViewPool->UsedCount(), 0u);
  EXPECT_EQ(fx.FrameRate(), 30);

  GetMorePopup& again = OpenDeals("Ticket");
  EXPECT_EQ(Deals(again), (std::vector<std::string>{"Gold:10 > Ticket:1", "FoodMeat:100 > Ticket:1"}));
  // Ticket has a bar although it is earned and not spent, and it stands before FoodMeat because
  // bars keep the view's order.
  EXPECT_EQ(Bars(again), (std::vector<std::string>{"Gold", "Ticket", "FoodMeat"}));
  Close(again);

  // A currency without deals shows an empty popup, with no bars and no target.
  GetMorePopup& none = OpenDeals("Fossil");
  EXPECT_TRUE(Deals(none).empty());
  EXPECT_TRUE(Bars(none).empty());
  EXPECT_FALSE(none._currencyAnimationTargetFinder->IsActive());
}

// The options stand side by side: a tap at the middle of each option's trade button reaches that
// button first, not an option drawn over it.
TEST_F(GetMorePopupTest, ATapOnAnOptionsTradeButtonReachesThatOption) {
  GetMorePopup& popup = OpenDeals("Shovel");
  const std::vector<GetMoreItemView*> items = popup.ShownItems();
  ASSERT_EQ(items.size(), 3u);
  // Raycasting goes through the current event system, so one is created if the scene has none.
  if (host::EventSystem::current() == nullptr) host::GameObject::Create("EventSystem").Add<host::EventSystem>();
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE("option " + std::to_string(i));
    host::GameObject& button = TradeButton(*items[i]).gameObject();
    host::PointerData tap;
    tap.position = host::RectTransform::Ensure(button).GetWorldBox().center();
    std::vector<host::RaycastResult> hits;
    // The first hit is the frontmost object, the one a real tap would reach.
    host::EventSystem::current()->RaycastAll(tap, hits);
    ASSERT_FALSE(hits.empty());
    bool inButton = false;
    // The hit may be a child of the button, such as its label, so the walk climbs the parents
    // until it meets the button or runs out.
    for (host::Transform* t = &hits.front().gameObject->transform(); t != nullptr; t = t->parent())
      inButton = inButton || &t->gameObject() == &button;
    EXPECT_TRUE(inButton) << "the tap reached " << hits.front().gameObject->name;
  }
}

TEST_F(GetMorePopupTest, ATradeSpendsTheCostAndEarnsTheProfitOnlyWhenAffordableOrPaidInGold) {
  GetMorePopup& popup = OpenDeals("Shovel");
  std::vector<GetMoreItemView*> items = popup.ShownItems();
  ASSERT_EQ(items.size(), 3u);
  // No card dust: that trade cannot be pressed; gold always can, the spend handles a shortfall.
  EXPECT_FALSE(TradeButton(*items[1]).interactable());
  EXPECT_FALSE(TradeButton(*items[2]).interactable());
  host::Click(TradeButton(*items[1]).gameObject());
  EXPECT_EQ(state.Balance().GetValue("Shovel"), 0);

  const void* source = nullptr;
  BalanceWatch watch(state.BalanceChangedEvent,
                     [&](const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData& flying) {
                       // Changes without flying data leave source alone, so the address seen at
                       // the end comes from the earning that carries it.
                       if (flying) source = flying->EarnSource;
                     });
  host::Click(TradeButton(*items[0]).gameObject());
  // The first option costs 8 of the 100 gold, leaving 92, and the item itself is named as the
  // source of the earned shovel.
  EXPECT_EQ(state.Balance().GetValue("Gold"), 92);
  EXPECT_EQ(state.Balance().GetValue("Shovel"), 1);
  EXPECT_EQ(source, items[0]);
  EXPECT_EQ(Deals(popup).size(), 3u);

  // Gaining card dust makes that trade possible at once.
  state.EarnCurrencies(Currency("CardDust", 20), CurrenciesEarnedReason::Quest);
  // Earning 20 card dust matches the cost exactly, and the button updates without the popup being
  // opened again.
  EXPECT_TRUE(TradeButton(*items[1]).interactable());
}

TEST_F(GetMorePopupTest, ACardTheBalanceDoesNotKnowIsLoggedAndItsOptionSkipped) {
  GetMorePopup& popup = OpenDeals("Water");
  // RexCard has a card record but its animal has none, so that option is dropped with an error and
  // the next one moves up. No card bar appears for the dropped cost.
  EXPECT_EQ(Deals(popup), (std::vector<std::string>{"Gold:1 > Water:2"}));
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Error, "RexCard"));
  EXPECT_EQ(Bars(popup), (std::vector<std::string>{"Gold"}));
}

TEST_F(GetMorePopupTest, ACardDealOffersTheMissingCardsAtTheirPriceAndClosesOnPurchase) {
  fx.model.Cards = &cards;
  state.EarnCurrencies(Currency("TrikeCard", 3), CurrenciesEarnedReason::Quest);
  // The player owns 3 cards and needs 10, so 7 are missing. Each purchase cost becomes an option
  // for all seven: 7 * 20 = 140 gold or 7 * 500 = 3500 cash.
  GetMorePopup& popup = OpenDeals("TrikeCard", 10, OpenReason::NotEnoughCards);
  EXPECT_EQ(Deals(popup), (std::vector<std::string>{"Gold:140 > TrikeCard:7", "Cash:3500 > TrikeCard:7"}));
  EXPECT_EQ(Bars(popup), (std::vector<std::string>{"Gold", "Cash", "card TrikeCard"}));
  EXPECT_EQ(Shown(popup.ShownItems()[0]->_itemNameText), "Triceratops Card");
  // Raises the gold from 100 to 140, exactly the price, so the purchase leaves zero and needs no
  // shop offer.
  state.EarnCurrencies(Currency("Gold", 40), CurrenciesEarnedReason::Quest);
  host::Click(TradeButton(*popup.ShownItems()[0]).gameObject());
  EXPECT_EQ(state.Balance().GetValue("TrikeCard"), 10);
  EXPECT_EQ(state.Balance().GetValue("Gold"), 0);
  // Buying the missing cards meets the need, so the popup closes by itself; one second of frames
  // lets it finish.
  fx.Step(10);
  EXPECT_FALSE(popup.IsOpen());
}

TEST_F(GetMorePopupTest, ACardDealWithNothingMissingOrWithoutTheCardsManagerOffersNothing) {
  state.EarnCurrencies(Currency("TrikeCard", 12), CurrenciesEarnedReason::Quest);
  // The model has no cards manager yet, so the deal is empty for that reason; the manager is added
  // below to test the other one.
  GetMorePopup& withoutCards = OpenDeals("TrikeCard", 10, OpenReason::NotEnoughCards);
  EXPECT_TRUE(Deals(withoutCards).empty());
  EXPECT_TRUE(Bars(withoutCards).empty());
  Close(withoutCards);

  fx.model.Cards = &cards;
  // With the manager present, 12 owned cards against 10 needed leave nothing missing. That is
  // logged as a warning, and no option with a zero or negative amount is built.
  GetMorePopup& popup = OpenDeals("TrikeCard", 10, OpenReason::NotEnoughCards);
  EXPECT_TRUE(Deals(popup).empty());
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Warning, "No cards of TrikeCard are missing"));
  EXPECT_EQ(state.Balance().GetValue("TrikeCard"), 12);
}

TEST_F(GetMorePopupTest, ATradePaidAfterItsItemWentBackToThePoolEarnsOnceWithoutAFlyerSource) {
  // Brings the player to 140 gold. Spending 135 leaves 5, less than the 8 the first option costs,
  // so its press ends in a shop offer while the trade stays pending.
  state.EarnCurrencies(Currency("Gold", 40), CurrenciesEarnedReason::Quest);
  GetMorePopup& popup = OpenDeals("Shovel");
  GetMoreItemView* item = popup.ShownItems()[0];
  // 50 gold for 9 shovels is beyond this player: pressed through the spend, the shop offer opens.
  ASSERT_TRUE(state.SpendCurrencies(Currency("Gold", 135), foundation::CurrenciesSpentReason::Unknown));
  host::Click(TradeButton(*item).gameObject());
  auto shop = std::dynamic_pointer_cast<app::GetMoreCurrencyIAPPopupRequest>(fx.Manager().TopPopupRequest());
  ASSERT_NE(shop, nullptr);
  // The request carries the full price of 8 gold, not the shortfall of 3.
  EXPECT_EQ(shop->PurchasePrice.GetValue("Gold"), 8);

  // The popup closes and opens again on another deal: the same pooled item now shows tickets.
  fx.Manager().ClosePopup(shop, true);
  Close(popup);
  GetMorePopup& again = OpenDeals("Ticket");
  // The test depends on the pool handing back the same object: the pending trade's item now shows
  // another deal.
  ASSERT_EQ(again.ShownItems()[0], item);

  std::vector<const void*> sources;
  BalanceWatch watch(state.BalanceChangedEvent, [&](const app::Currencies& before, const app::Currencies& after,
                                                    const economy::OptionalFlyingData& flying) {
    // A change without flying data records the item's address, so a null entry can come only from
    // flying data whose source is null.
    if (after.GetValue("Shovel") != before.GetValue("Shovel")) sources.push_back(flying ? flying->EarnSource : item);
  });
  // Reports the shop purchase as successful, which lets the pending shovel trade finish.
  shop->PurchaseCallback(true, app::Currencies{Currency("Gold", 8)}, std::nullopt);
  EXPECT_EQ(state.Balance().GetValue("Shovel"), 1);
  // The trade keeps the deal it was pressed with: it earns the shovel and not the ticket its old
  // item shows now.
  EXPECT_EQ(state.Balance().GetValue("Ticket"), 0);
  // A single entry proves that the shovel was earned once, and its null source that no flyer
  // starts from the reused item.
  EXPECT_EQ(sources, (std::vector<const void*>{nullptr}));
}

}  // namespace
}  // namespace fernwake::views
