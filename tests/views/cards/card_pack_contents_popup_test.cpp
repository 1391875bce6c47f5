/*
 * Opens the card pack contents popup through the real popup manager and checks how its prices,
 * reward groups and buttons depend on the pack. The fixture joins the shipped balance data to a
 * store that knows a single product, so the Basic pack can be bought for money and the Wild pack
 * only for tokens. Token openings run through the real card pack manager and change the balance.
 * Store purchases end in a handler that only records them, which leaves the test to decide when
 * one fails.
 */
#include "views/cards/card_pack_contents_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/cards_popup_requests.h"
#include "economy/rewards/rewards_fixture.h"
#include "host/testing/pointer_actions.h"
#include "shop/iap_store.h"
#include "support/shipped_services.h"
#include "ui/ports/store_purchases.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

using foundation::CardPackType;

// Purchases the test answers itself; until then each stays in flight.
class HeldPurchases final : public ui::PurchaseHandler {
 public:
  // Notes the product and keeps only the failure callback. The success callback is dropped, so a
  // purchase started here can end only by failing. A later purchase overwrites the pending
  // callback of an earlier one.
  void InitiatePurchase(const ui::StoreProductPtr& product, std::function<void()> collected,
                        std::function<void()> failed) override {
    started.push_back(product ? product->ProductId : "<none>");
    pending = std::move(failed);
    (void)collected;
  }
  // Forwards to the overload above, so started lists a purchase whichever way the popup asks for
  // it.
  void InitiatePurchase(const ui::StoreProductPtr& product, CollectedPurchase, std::function<void()> failed) override {
    InitiatePurchase(product, std::function<void()>{}, std::move(failed));
  }
  std::vector<std::string> started;
  std::function<void()> pending;
};

class CardPackContentsPopupTest : public testing::EconomyPopupTest {
 protected:
  CardPackContentsPopupTest() {
    // One price point, for the Basic pack alone. This is what gives the tests a pack with a store
    // product and, in Wild, one without.
    store.ApplyPricePoints(
        "version = 1\nbasic.name = fernwake.cardpack.basic\nbasic.dollar = 1.99\nbasic.euro = 1.99\n"
        "basic.available = true\nbasic.type = consumable\nbasic.game_category = cardPack\n"
        "basic.properties = game_product_name:card_pack_basic\n",
        "test");
    manager = std::make_unique<cards::CardPackManager>(
        persistence::StorageDictionary{}, balance.properties.CardPackManagerProperties(),
        balance.properties.BuildingPropertiesList(), balance.properties.AllCardProperties(),
        balance.properties.AllAnimalProperties(),
        cards::CardPackManager::Services{.gameState = balance.gameState,
                                         .gameStats = balance.stats,
                                         .routineRunner = balance.runner,
                                         .popupManager = fx.Manager(),
                                         .videoAdsManager = video,
                                         .rewardDistributor = distributor,
                                         .store = &store});
    fx.model.Balance = &balance.properties;
    fx.model.Game = &balance.gameState;
    fx.model.Stats = &balance.stats;
    fx.model.CardPacks = manager.get();
    fx.model.Purchases = &purchases;
    // The model is filled in first, so the popup's template meets a complete set of services.
    fx.Initialize({CardPackContentsPopup::Template()});
    // Drops the messages of the setup, so a test sees only its own.
    Logs().Clear();
  }
  // The model belongs to the base fixture and outlives the manager and the purchase handler, which
  // are members here. Clearing the pointers keeps it from referring to destroyed objects.
  ~CardPackContentsPopupTest() override {
    fx.model.CardPacks = nullptr;
    fx.model.Purchases = nullptr;
  }

  // Asks for the popup as the game would, then steps two frames before looking it up among the
  // created popups by its type key. The cast to a reference throws if another class was created
  // under that key.
  CardPackContentsPopup& Open(CardPackType type) {
    fx.Manager().RequestSinglePopup(std::make_shared<app::CardPackContentsPopupRequest>(*manager->GetCardPack(type)));
    fx.Step(2);
    auto it = fx.view.CreatedPopups().find(std::string(CardPackContentsPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return dynamic_cast<CardPackContentsPopup&>(*it->second);
  }
  static std::vector<std::string> Titles(const CardPackContentsPopup& popup) {
    std::vector<std::string> out;
    for (const auto& group : popup.Groups()) out.push_back(Shown(group->_titleText));
    return out;
  }
  int32_t Views() { return balance.stats.IAP().IAPsViewed().Value(); }

  // Declared first because the members below are built from its properties. The card pack manager
  // comes last, so it is destroyed before the services it was given.
  fernwake::testing::ShippedGameServices balance{fernwake::testing::ShippedRoutines::OnEngine, "FRIEND-1"};
  economy::testing::ScriptedVideoBudget video;
  economy::RewardDistributor distributor{persistence::StorageDictionary{}, balance.properties.BuildingPropertiesList(),
                                         balance.properties.WalkerPropertiesList()};
  shop::IAPStore store{persistence::StorageDictionary(), nullptr};
  HeldPurchases purchases;
  std::unique_ptr<cards::CardPackManager> manager;
};

TEST_F(CardPackContentsPopupTest, APackWithAStoreProductShowsItsPriceAndBothGroupsAndCountsTwoViews) {
  ASSERT_NE(manager->GetCardPack(CardPackType::Basic)->StoreProduct(), nullptr);
  const int32_t before = Views();
  CardPackContentsPopup& popup = Open(CardPackType::Basic);
  // Compared with a count taken before opening, so views already in the statistics do not matter.
  EXPECT_EQ(Views(), before + 2) << "once by the popup, once by its bottom area";
  EXPECT_EQ(Shown(popup._titleText), "Basic pack");
  EXPECT_TRUE(popup._bottomArea->_storeButtonObject->activeInHierarchy());
  EXPECT_FALSE(popup._bottomArea->_tokenButton->IsInteractable()) << "no tokens yet";
  EXPECT_EQ(Titles(popup), (std::vector<std::string>{"Guaranteed rewards", "Rare rewards"}));

  // Certain items carry no chance line; a chance item its percentage.
  for (const auto& item : popup.Groups()[0]->Items()) EXPECT_FALSE(item->_chanceObject->activeSelf());
  // The group may hold several items with different chances, so the loop only asks that one of
  // them reads 70%, which is 0.7 written as a percentage.
  bool sawSeventy = false;
  for (const auto& item : popup.Groups()[1]->Items()) {
    EXPECT_TRUE(item->_chanceObject->activeSelf());
    sawSeventy |= Shown(item->_chanceText) == "70% chance";
  }
  EXPECT_TRUE(sawSeventy) << "the rare cards' chance of 0.7";

  // Closing destroys the groups; the next opening makes its own.
  fx.Manager().CloseAllPopups(true);
  fx.Step(2);
  // The popup object itself survives closing, which is why the reference can still be read here.
  EXPECT_TRUE(popup.Groups().empty());
}

TEST_F(CardPackContentsPopupTest, APackWithoutAStoreProductOffersOnlyTokens) {
  ASSERT_EQ(manager->GetCardPack(CardPackType::Wild)->StoreProduct(), nullptr);
  const app::Currency cost = manager->GetCardPack(CardPackType::Wild)->Properties().Cost();
  // Earns exactly the price of one pack, so the button becomes usable and a single opening brings
  // the balance to 0.
  balance.gameState.EarnCurrencies(cost, foundation::CurrenciesEarnedReason::Unknown);
  const int32_t before = Views();
  CardPackContentsPopup& popup = Open(CardPackType::Wild);
  // Without a store product nothing is counted as a viewed purchase, neither by the popup nor by
  // its bottom area.
  EXPECT_EQ(Views(), before);
  EXPECT_FALSE(popup._bottomArea->_storeButtonObject->activeSelf());
  EXPECT_TRUE(popup._bottomArea->_tokenButton->IsInteractable());
  host::Click(popup._bottomArea->_tokenButton->gameObject());
  fx.Step();
  EXPECT_EQ(balance.gameState.Balance().GetValue(cost.Name()), 0);
  EXPECT_EQ(manager->UnconsumedRewards().size(), 1u) << "the pack was opened";
}

TEST_F(CardPackContentsPopupTest, AStorePressWhileThePurchaseRunsStartsNoSecondOne) {
  CardPackContentsPopup& popup = Open(CardPackType::Basic);
  popup.OnIAPClicked();
  // The handler has not answered yet, so the popup has to ignore this press by itself; the handler
  // would record a second start.
  popup.OnIAPClicked();
  EXPECT_EQ(purchases.started, (std::vector<std::string>{"fernwake.cardpack.basic"}));
  ASSERT_TRUE(purchases.pending);
  // Runs the failure callback the popup passed in. It has to end the in-flight state, or the press
  // below would be ignored as well.
  purchases.pending();  // the store gave up
  EXPECT_FALSE(popup.PurchaseInFlight());
  popup.OnIAPClicked();
  EXPECT_EQ(purchases.started.size(), 2u);
}

}  // namespace
}  // namespace fernwake::views
