// The HUD's premium-shop button in the running game: a tap on it through the pointer input opens
// the premium shop with the shipped packs listed.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/testing/input_script.h"
#include "host/testing/play_script_runner.h"
#include "popups/popup_manager_view.h"
#include "root/scene_fixture.h"
#include "views/hud/hud_premium_shop_button.h"
#include "views/hud/hud_view.h"
#include "views/shop/premium_shop_popup.h"

namespace fernwake::root {
namespace {

using PremiumShopSceneTest = testing::ShippedGameSceneTest;

TEST_F(PremiumShopSceneTest, ATapOnTheHudButtonOpensThePremiumShop) {
  views::HUDView* hud = scene->_hudView.get();
  ASSERT_NE(hud, nullptr);
  views::HUDPremiumShopButtonView* button = hud->_hudPremiumShopButtonView.get();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->gameObject().activeInHierarchy());
  ASSERT_EQ(dynamic_cast<views::PremiumShopPopup*>(scene->_popupManagerView->TopPopup()), nullptr);

  std::string problem;
  const std::optional<host::Vector2> point = host::PlayScriptRunner::ScreenPointOf(button->gameObject(), problem);
  ASSERT_TRUE(point.has_value()) << problem;
  host::InputScript input(fx);
  input.Tap(*point);
  fx.Run(30);

  auto* shop = dynamic_cast<views::PremiumShopPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(shop, nullptr) << "the tap opened no premium shop";
  EXPECT_TRUE(shop->IsOpen());
  EXPECT_TRUE(shop->gameObject().activeInHierarchy());
  // No pack event runs: the shipped regular pack alone, not the exclusive one.
  ASSERT_EQ(shop->ActiveContentView(), shop->_contentPacksView.get());
  const auto& items = shop->_contentPacksView->Items();
  ASSERT_EQ(items.size(), 1u);
  ASSERT_NE(items[0]->Pack(), nullptr);
  EXPECT_NE(items[0]->Pack()->FullBaseKey().find("deepSeaPack"), std::string::npos) << items[0]->Pack()->FullBaseKey();
  shop->OnBackButtonPressed();
  fx.Run(30);
  EXPECT_FALSE(shop->IsOpen());
}

}  // namespace
}  // namespace fernwake::root
