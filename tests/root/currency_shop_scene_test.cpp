// The currency shop and the get-more popup in the running game: the HUD's gold plus button opens
// the shop on the gold tab, and a gold price the player cannot pay opens the get-more popup, whose
// offer, bought through the billing stand-in, pays the price.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/billing/billing_service.h"
#include "host/testing/pointer_actions.h"
#include "popups/popup_manager_view.h"
#include "root/scene_fixture.h"
#include "views/economy/gift_box_reward_popup.h"
#include "views/economy/receive_reward_popup.h"
#include "views/hud/hud_view.h"
#include "views/shop/currency_iap_shop_popup.h"
#include "views/shop/get_more_currency_iap_popup.h"

namespace fernwake::root {
namespace {

// Drives the shop and the purchase flow through real clicks, with the scene and game taken ready
// from the base fixture. Each step that opens a popup is followed by a bounded wait for that
// popup's type on top, then by some extra frames before its contents are read or clicked. The
// purchase test chains three such waits, so its clicks must keep their order: offer, gift box,
// reward. The result is then read from the game state and the statistics, not from the popups.
class CurrencyShopSceneTest : public testing::ShippedGameSceneTest {
 protected:
  // The billing service is reset through a static call, so its state is not tied to one fixture;
  // resetting on both sides keeps purchases from leaking between tests.
  CurrencyShopSceneTest() { host::BillingService::ResetForTesting(); }
  ~CurrencyShopSceneTest() override { host::BillingService::ResetForTesting(); }

  popups::Popup* Top() const { return scene->_popupManagerView->TopPopup(); }
  template <class P>
  P* ShowOnTop() {
    // The check comes before the step, so a popup already on top costs no frame. An empty top or
    // another popup type fails the cast and the wait goes on, for at most 300 steps.
    for (int i = 0; i < 300; ++i) {
      if (auto* popup = dynamic_cast<P*>(Top())) return popup;
      fx.Step();
    }
    return nullptr;
  }
};

TEST_F(CurrencyShopSceneTest, TheGoldPlusButtonOpensTheShopOnTheGoldTab) {
  popups::HUDCurrencyBar* gold = scene->_hudView->_goldCurrencyBar.get();
  ASSERT_NE(gold, nullptr);
  ASSERT_TRUE(gold->_plusButton);
  host::Click(gold->_plusButton->gameObject());
  auto* shop = ShowOnTop<views::CurrencyIAPShopPopup>();
  ASSERT_NE(shop, nullptr);
  fx.Run(10);
  ASSERT_NE(shop->ActiveContent(), nullptr);
  EXPECT_EQ(shop->ActiveContent()->CurrencyType(), foundation::CurrencyType::Gold);
  // The shipped balance's combined deal, then its default gold offers.
  ASSERT_EQ(shop->ActiveContent()->CombiDeals().size(), 1u);
  ASSERT_EQ(shop->ActiveContent()->Items().size(), 2u);
  EXPECT_EQ(shop->ActiveContent()->Items()[0]->NormalProduct()->GameProductName, "gold_1");
  bool screen = false;
  for (const std::string& line : fx.logs.Texts(host::LogLevel::Log)) {
    screen = screen || line.find("currency_iap_shop") != std::string::npos;
  }
  EXPECT_TRUE(screen) << "the log names the shop's screen";
  // No sale runs in this build: no banner.
  EXPECT_FALSE(shop->_tabController->GetTab(foundation::CurrencyType::Gold, false)->SaleBannerShown());
  shop->OnBackButtonPressed();
  fx.Run(30);
  EXPECT_FALSE(shop->IsOpen());
}

TEST_F(CurrencyShopSceneTest, AShortGoldPriceIsPaidWithAnOfferBoughtFromTheGetMorePopup) {
  economy::GameState& state = game->GameState();
  const int64_t gold = state.Balance().GetValue("Gold");
  // The price is built from the current balance, so it is 50 short whatever the starting gold is.
  const app::Currency price("Gold", gold + 50);
  // One entry per callback: comparing with {true} at the end proves a single, successful answer,
  // not just a last one.
  std::vector<bool> answers;
  state.SpendCurrencies(price, foundation::CurrenciesSpentReason::Expansion,
                        [&answers](bool success, const auto&, const auto&) { answers.push_back(success); });
  auto* popup = ShowOnTop<views::GetMoreCurrencyIAPPopup>();
  ASSERT_NE(popup, nullptr);
  fx.Run(10);
  const std::vector<views::GetMoreCurrencyIAPPopupIAPFrameView*> frames = popup->ShownFrames();
  ASSERT_FALSE(frames.empty());
  EXPECT_LE(frames.size(), 3u);
  views::GetMoreCurrencyIAPPopupIAPFrameView* offer = frames.back();
  const int64_t granted = offer->ActiveProduct()->Currencies.GetValue("Gold");
  // One purchase must cover the shortfall, or the price would stay unpaid.
  ASSERT_GE(granted, 50);
  host::Click(offer->_priceButton->gameObject());
  auto* box = ShowOnTop<views::GiftBoxRewardPopup>();
  ASSERT_NE(box, nullptr) << "the bought offer shows its gift box";
  fx.Run(10);
  host::Click(box->_openButton->gameObject());
  auto* reward = ShowOnTop<views::ReceiveRewardPopup>();
  ASSERT_NE(reward, nullptr);
  fx.Run(10);
  host::Click(reward->_collectButton->gameObject());
  fx.Run(60);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(answers, std::vector<bool>{true});
  // With 20 gold the price is 70; an offer granting 100 leaves 20 + 100 - 70 = 50.
  EXPECT_EQ(state.Balance().GetValue("Gold"), gold + granted - price.Value());
  EXPECT_EQ(game->GameStats().IAP().NumberOfIAPsConsumed().Value(), 1);
}

}  // namespace
}  // namespace fernwake::root
