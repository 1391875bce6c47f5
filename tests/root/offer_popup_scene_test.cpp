// The shop's offer popups in the running game. Once the initial tutorial has finished, the first
// deal starts at its level and shows its popup; the HUD's deal button opens it again; its buy button
// buys the deal's product through the billing stand-in, and the gift box and its reward are
// collected once. Short of cranes, the crane hire popup offers hire or buy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/billing/billing_service.h"
#include "host/testing/pointer_actions.h"
#include "island/cranes/crane_manager.h"
#include "popups/popup_manager_view.h"
#include "root/scene_fixture.h"
#include "views/economy/gift_box_reward_popup.h"
#include "views/economy/receive_reward_popup.h"
#include "views/hud/hud_feature_buttons.h"
#include "views/hud/hud_view.h"
#include "views/shop/crane_hire_buy_popup.h"
#include "views/shop/special_deal_popup.h"
#include "support/tutorial_managers.h"

namespace fernwake::root {
namespace {

class OfferPopupSceneTest : public testing::ShippedGameSceneTest {
 protected:
  OfferPopupSceneTest() { host::BillingService::ResetForTesting(); }
  ~OfferPopupSceneTest() override { host::BillingService::ResetForTesting(); }
  void TearDown() override {
    if (game != nullptr) game->TutorialIntermediary().SetTutorialManager(nullptr);
    ShippedGameSceneTest::TearDown();
  }

  popups::Popup* Top() const { return scene->_popupManagerView->TopPopup(); }
  // Frames until a popup of the type is on top, closing every other popup that comes first.
  template <class P>
  P* ShowOnTop(bool closeOthers) {
    for (int i = 0; i < 300; ++i) {
      popups::Popup* top = Top();
      if (auto* popup = dynamic_cast<P*>(top)) return popup;
      if (closeOthers && top != nullptr && top->Request()) game->PopupManager().ClosePopup(top->Request(), true);
      fx.Step();
    }
    return nullptr;
  }

  fernwake::testing::FinishedTutorials tutorials;
};

TEST_F(OfferPopupSceneTest, TheFirstDealOpensAtItsLevelAndIsBoughtOnce) {
  game->TutorialIntermediary().SetTutorialManager(&tutorials);
  shop::SpecialDealsManager& deals = game->SpecialDealsManager();
  EXPECT_EQ(deals.ActiveSpecialDeal(), nullptr);
  // Level 2 unlocks the starter deal.
  game->GameState().EarnCurrencies(app::Currency("XP", 40), foundation::CurrenciesEarnedReason::CheatMenu);
  shop::SpecialDeal* deal = deals.ActiveSpecialDeal();
  ASSERT_NE(deal, nullptr);
  EXPECT_EQ(deal->Identifier(), "starterDeal");

  auto* popup = ShowOnTop<views::SpecialDealPopup>(true);
  ASSERT_NE(popup, nullptr) << "the started deal shows its popup";
  EXPECT_EQ(popup->ShownDeal(), deal);
  EXPECT_EQ(popup->_titleText->text(), "Starter Deal");
  // The fountain, then gold and cash.
  ASSERT_EQ(popup->ShownItems().size(), 3u);
  EXPECT_EQ(popup->ShownItems()[0]->ShownKind(), views::SpecialDealPopupItemView::Kind::Building);
  popup->ClosePopup(true);
  fx.Run(3);
  EXPECT_FALSE(popup->IsOpen());

  // The HUD's deal button shows while the deal runs and opens its popup again.
  views::HUDSpecialDealButtonView* button = scene->_hudView->_hudSpecialDealButtonView.get();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->gameObject().activeInHierarchy());
  const auto buttons = button->gameObject().GetAllInChildren<ui::buttons::VRNButton>(true);
  ASSERT_FALSE(buttons.empty());
  host::Click(buttons.front()->gameObject());
  popup = ShowOnTop<views::SpecialDealPopup>(false);
  ASSERT_NE(popup, nullptr) << "the HUD button opens the deal";
  fx.Run(10);

  const int64_t gold = game->GameState().Balance().GetValue("Gold");
  const int64_t cash = game->GameState().Balance().GetValue("Cash");
  host::Click(popup->_iapButton->gameObject());
  EXPECT_FALSE(popup->_iapButton->Interactable()) << "no second purchase while the first runs";
  auto* box = ShowOnTop<views::GiftBoxRewardPopup>(false);
  ASSERT_NE(box, nullptr) << "the bought deal shows its gift box";
  fx.Run(10);
  host::Click(box->_openButton->gameObject());
  auto* reward = ShowOnTop<views::ReceiveRewardPopup>(false);
  ASSERT_NE(reward, nullptr);
  fx.Run(10);
  host::Click(reward->_collectButton->gameObject());
  fx.Run(60);

  EXPECT_TRUE(deal->Purchased());
  EXPECT_TRUE(deals.OnCooldown());
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(game->GameState().Balance().GetValue("Gold"), gold + 50);
  EXPECT_EQ(game->GameState().Balance().GetValue("Cash"), cash + 5000);
  EXPECT_EQ(game->GameStats().IAP().NumberOfIAPsConsumed().Value(), 1);
  EXPECT_FALSE(button->gameObject().activeInHierarchy()) << "no deal runs during the cooldown";
}

// Short of cranes, the game asks the crane hire popup, which offers the shipped crane product
// beside hiring one; hiring hands its price to the caller.
TEST_F(OfferPopupSceneTest, ShortOfCranesTheCraneHirePopupOffersHireOrBuy) {
  island::CraneManager& cranes = game->CraneManager();
  std::vector<std::string> answers;
  cranes.CheckCraneAvailable([&answers](const app::Currency& cost) { answers.push_back(cost.ToString()); },
                             [&answers] { answers.push_back("cancel"); }, cranes.AvailableWorkerCount() + 1);
  auto* popup = ShowOnTop<views::CraneHireBuyPopup>(false);
  ASSERT_NE(popup, nullptr);
  fx.Run(10);
  EXPECT_TRUE(popup->_storeOfferContainer->activeInHierarchy());
  EXPECT_EQ(popup->_priceText->text(), "$2.99");
  const auto buttons = popup->gameObject().GetAllInChildren<ui::buttons::VRNButton>(true);
  const auto hire = std::find_if(buttons.begin(), buttons.end(),
                                 [](const ui::buttons::VRNButton* b) { return b->gameObject().name == "HireButton"; });
  ASSERT_NE(hire, buttons.end());
  host::Click((*hire)->gameObject());
  fx.Run(30);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(answers, std::vector<std::string>{cranes.HireCraneCost().ToString()});
}

}  // namespace
}  // namespace fernwake::root
