// A sale of the gold bundles from a feed file in the running game over the shipped balance: as it
// starts it opens the currency shop on the gold tab, whose gold offer with a sale product shows the
// sale's price beside the struck-through normal one under the tab's sale banner; the sale outlasts
// its end date while the shop stays open and ends once the shop is closed, after which the offer
// sells its normal product again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "events/feed/live_ops_settings.h"
#include "events/kinds/store_sale_events.h"
#include "host/testing/pointer_actions.h"
#include "host/ui/text.h"
#include "popups/popup_manager_view.h"
#include "root/scene_fixture.h"
#include "support/temp_folder.h"
#include "views/hud/hud_view.h"
#include "views/shop/currency_iap_shop_popup.h"
#include "views/economy/gift_shop_popup.h"
#include "app/popups/entrance_plaza_popup_requests.h"
#include "foundation/text/enum_extensions.h"

namespace fernwake::root {
namespace {

using foundation::DateTime;

long long UnixSeconds(DateTime date) {
  return (date.ToUniversalTime() - DateTime::UnixEpoch()).Ticks() / 10'000'000;
}

class CurrencySaleSceneTest : public testing::ShippedGameSceneTest {
 protected:
  CurrencySaleSceneTest() {
    const long long now = UnixSeconds(clock.UtcNow());
    feedFile = feeds.File("feed.json");
    std::ofstream(feedFile) << "{\"events\":[{\"id\":1004,\"event_type\":\"CurrencyIAPSaleEvent\",\"cancelled\":false,"
                               "\"minimum_days_played\":0,\"unlock_level\":1,\"date_format\":\"UTC\",\"start_date\":\"now\","
                               "\"start_timestamp\":" << now - 60 << ",\"end_date\":\"soon\",\"end_timestamp\":"
                            << now + 300 << ",\"announcement_key\":\"\",\"event_key\":\"\","
                               "\"currencyType\":\"Gold\",\"eventSaleType\":\"Discount25\"}]}";
    events::LiveOpsSettings::Settings().FeedFile = feedFile;
  }
  ~CurrencySaleSceneTest() override {
    events::LiveOpsSettings::Settings().FeedFile.clear();
    std::remove(feedFile.c_str());
  }

  // The sale starts while the game boots: its shop stays open.
  void SetUp() override { BootShippedGame(false); }

  popups::Popup* Top() const { return scene->_popupManagerView->TopPopup(); }
  views::CurrencyIAPShopPopup* ShopOnTop() {
    for (int i = 0; i < 300; ++i) {
      if (auto* popup = dynamic_cast<views::CurrencyIAPShopPopup*>(Top())) return popup;
      fx.Step();
    }
    return nullptr;
  }
  static views::CurrencyIAPShopPopupItemView* Offer(views::CurrencyIAPShopPopup& shop, const std::string& name) {
    for (const auto& item : shop.ActiveContent()->Items())
      if (item->NormalProduct() && item->NormalProduct()->GameProductName == name) return item.get();
    return nullptr;
  }
  // The texts the offer shows.
  static std::vector<std::string> Texts(const views::CurrencyIAPShopPopupItemView& offer) {
    std::vector<std::string> texts;
    for (const host::Text* text : offer.gameObject().GetAllInChildren<host::Text>())
      if (text->gameObject().activeInHierarchy()) texts.push_back(text->text());
    return texts;
  }
  static bool Shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  std::vector<events::CurrencyIAPSaleEvent*> Sales() const {
    return game->EventDirector().GetEvents<events::CurrencyIAPSaleEvent>();
  }

  // A folder of each test's own: ctest runs the tests side by side.
  ::fernwake::testing::TempFolder feeds{"currency-sale-feed"};
  std::string feedFile;
};

TEST_F(CurrencySaleSceneTest, TheSaleOpensTheGoldTabWithItsProductsAndEndsOnceTheShopClosesAfterItsEnd) {
  views::CurrencyIAPShopPopup* shop = ShopOnTop();
  ASSERT_NE(shop, nullptr) << "the sale's start opens the currency shop";
  fx.Run(10);
  ASSERT_EQ(Sales().size(), 1u);
  ASSERT_NE(shop->ActiveContent(), nullptr);
  EXPECT_EQ(shop->ActiveContent()->CurrencyType(), foundation::CurrencyType::Gold);
  EXPECT_TRUE(shop->_tabController->GetTab(foundation::CurrencyType::Gold, false)->SaleBannerShown());
  EXPECT_FALSE(shop->_tabController->GetTab(foundation::CurrencyType::Cash, false)->SaleBannerShown());
  views::CurrencyIAPShopPopupItemView* offer = Offer(*shop, "gold_2");
  ASSERT_NE(offer, nullptr);
  ASSERT_NE(offer->ActiveProduct(), nullptr);
  EXPECT_EQ(offer->ActiveProduct()->ProductId, "fernwake.gold.2.sale");
  std::vector<std::string> texts = Texts(*offer);
  EXPECT_TRUE(Shows(texts, "$3.99")) << "the sale's price";
  EXPECT_TRUE(Shows(texts, "$4.99")) << "the normal price, struck through beside it";
  // An offer without a sale product sells its normal one.
  views::CurrencyIAPShopPopupItemView* plain = Offer(*shop, "gold_1");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->ActiveProduct(), plain->NormalProduct());

  // Past the end date with the shop open: the sale waits for it.
  clock.Advance(400);
  fx.Run(5);
  ASSERT_EQ(Sales().size(), 1u);
  EXPECT_EQ(Sales()[0]->State(), events::EventState::Expired);
  shop->OnBackButtonPressed();
  fx.Run(30);
  EXPECT_FALSE(shop->IsOpen());
  EXPECT_TRUE(Sales().empty());

  // Opened again from the gold bar: the normal product and no banner.
  popups::HUDCurrencyBar* gold = scene->_hudView->_goldCurrencyBar.get();
  ASSERT_NE(gold, nullptr);
  host::Click(gold->_plusButton->gameObject());
  shop = ShopOnTop();
  ASSERT_NE(shop, nullptr);
  fx.Run(10);
  offer = Offer(*shop, "gold_2");
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->ActiveProduct(), offer->NormalProduct());
  texts = Texts(*offer);
  EXPECT_TRUE(Shows(texts, "$4.99"));
  EXPECT_FALSE(Shows(texts, "$3.99"));
  EXPECT_FALSE(shop->_tabController->GetTab(foundation::CurrencyType::Gold, false)->SaleBannerShown());
  for (const std::string& e : Errors()) ADD_FAILURE() << e;
}

// The gift shop shows the running sale's banner under the bar of its currency, and none under the
// other.
TEST_F(CurrencySaleSceneTest, TheGiftShopShowsTheSaleBannerOfTheCurrencyOnSale) {
  views::CurrencyIAPShopPopup* shop = ShopOnTop();
  ASSERT_NE(shop, nullptr);
  fx.Run(2);
  ASSERT_EQ(Sales().size(), 1u);
  shop->OnBackButtonPressed();
  fx.Run(2);
  game->PopupManager().RequestSinglePopup(std::make_shared<app::GiftShopPopupRequest>(game->VideoAds1Manager()));
  views::GiftShopPopup* gifts = nullptr;
  for (int i = 0; i < 240 && gifts == nullptr; ++i) {
    gifts = dynamic_cast<views::GiftShopPopup*>(Top());
    fx.Step();
  }
  ASSERT_NE(gifts, nullptr);
  fx.Run(1);
  ASSERT_EQ(gifts->_saleBanners.size(), 2u);
  for (const auto& banner : gifts->_saleBanners) {
    const bool shown = banner->_root->activeInHierarchy();
    EXPECT_EQ(shown, banner->_currencyType == foundation::CurrencyType::Gold)
        << foundation::EnumExtensions::EnumName(banner->_currencyType);
  }
}

}  // namespace
}  // namespace fernwake::root
