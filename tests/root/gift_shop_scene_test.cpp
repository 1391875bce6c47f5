// The gift shop in the game scene on the shipped balance: a round paid with tickets and a free
// round after a video, each box's reward landing in the wallet, and a quit while the other boxes
// show, after which the next start offers a new round with new boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/consent/ad_consent_manager.h"
#include "ads/consent/admob_ad_consent_requester.h"
#include "ads/core/fake_ad_group.h"
#include "app/popups/entrance_plaza_popup_requests.h"
#include "host/sdk/ads_consent_service.h"
#include "host/testing/pointer_actions.h"
#include "root/ad_ports.h"
#include "root/scene_fixture.h"
#include "ui/flying/currency_animator.h"
#include "views/economy/gift_box_reward_popup.h"
#include "views/economy/gift_shop_popup.h"
#include "views/economy/receive_reward_popup.h"

namespace fernwake::root {
using namespace app;
namespace {

using buildings::GiftShopState;
using host::sdk::AdsConsentService;

// Whether the flyers' target sits in the popup's bars.
bool InBars(const ui::CurrencyAnimationTarget* target, const views::GiftShopPopup& shop) {
  if (target == nullptr) return false;
  for (const host::GameObject* o = &target->gameObject(); o != nullptr; o = o->Parent()) {
    if (o == &shop._currencyBarsView->gameObject()) return true;
  }
  return false;
}

std::string GiftShopRewardTexts(const std::vector<Reward>& rewards) {
  std::string text;
  for (const Reward& reward : rewards) text += reward.ToString() + ";";
  return text;
}

class GiftShopSceneTest : public testing::ShippedGameSceneTest {
 protected:
  GiftShopSceneTest() {
    AdsConsentService::ResetForTesting();
    AdsConsentService::SetDecision(true);
    ads::AdConsentManager::Install(&requester);
    ui::AdConsentManager::Install(&views);
    withoutConsent = services;
    auto s = std::make_shared<ModelLoadingServices>(*services);
    s->adsConsent = [] { return ads::AdConsentManager::RequestConsentRoutine(); };
    services = s;
    Game::SetAdProviderGroupsForTesting({group});
  }
  ~GiftShopSceneTest() override {
    Game::SetAdProviderGroupsForTesting({});
    ui::AdConsentManager::Install(nullptr);
    ads::AdConsentManager::Install(nullptr);
    AdsConsentService::ResetForTesting();
  }

  template <class View>
  View* Top(int frames = 240) {
    for (int i = 0; i < frames; ++i) {
      if (auto* view = dynamic_cast<View*>(scene->_popupManagerView->TopPopup())) return view;
      fx.Step();
    }
    return nullptr;
  }
  views::GiftShopPopup* OpenShop() {
    game->PopupManager().RequestSinglePopup(std::make_shared<GiftShopPopupRequest>(game->VideoAds1Manager()));
    return Top<views::GiftShopPopup>();
  }
  // Until the first budget lets a video show (its unlock or gap) and one is loaded.
  // Both clocks move together, a second at a time, as on the phone.
  void WaitForVideo(views::GiftShopPopup& shop) {
    for (int i = 0; i < 400 && !(game->VideoAds1Manager().IsReady() && shop._watchVideoButton->Interactable()); ++i) {
      clock.Advance(1);
      fx.Run(1);
    }
    ASSERT_TRUE(game->VideoAds1Manager().IsReady());
    ASSERT_TRUE(shop._watchVideoButton->Interactable());
  }
  // Taps a box, lets the reward show and collects it: what the chosen box held.
  Reward PlayBox(views::GiftShopPopup& shop, int index) {
    ads::GiftShopManager& manager = game->GiftShopManager();
    const Reward chosen = manager.CurrentRewards()[static_cast<size_t>(index)];
    EXPECT_TRUE(shop.GiftBoxViews()[static_cast<size_t>(index)]->Interactable());
    host::Click(shop.GiftBoxViews()[static_cast<size_t>(index)]->_button->gameObject());
    EXPECT_EQ(manager.CurrentState(), GiftShopState::GiftChosen);
    // The chosen box bursts open as it moves up.
    EXPECT_TRUE(shop.GiftBoxViews()[static_cast<size_t>(index)]->_openingParticles->isPlaying());
    // The chosen box moves up, then its gift box opens by itself into the reward.
    views::ReceiveRewardPopup* receive = Top<views::ReceiveRewardPopup>(600);
    EXPECT_NE(receive, nullptr);
    if (receive == nullptr) return chosen;
    fx.Run(1);
    host::Click(receive->_collectButton->gameObject());
    fx.Run(2);
    return chosen;
  }

  // The second start asks nothing: the consent is known by then.
  std::shared_ptr<const ModelLoadingServices> withoutConsent;
  ads::AdMobAdConsentRequester requester{[] { ads::AdConsentManager::RaiseConsentChanged(); }};
  AdConsentViewsPort views;
  std::shared_ptr<ads::testing::FakeAdGroup> group = std::make_shared<ads::testing::FakeAdGroup>();
};

TEST_F(GiftShopSceneTest, ARoundWithTicketsAndAFreeRoundPayTheirBoxesAndAQuitStartsANewRound) {
  game->GameState().EarnLevels(5);
  ASSERT_GE(game->GameState().Level(), 6);
  game->PopupManager().CloseAllPopups(true);
  game->GameState().EarnCurrencies(Currency::TicketCurrency(7), foundation::CurrenciesEarnedReason::CheatMenu);
  fx.Run(1);
  ads::GiftShopManager& manager = game->GiftShopManager();
  ASSERT_TRUE(manager.IsEnabled());

  views::GiftShopPopup* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  fx.Run(1);
  ASSERT_EQ(shop->GiftBoxViews().size(), 6u);
  EXPECT_TRUE(shop->_startRoundButton->gameObject().activeSelf());
  EXPECT_TRUE(shop->_startRoundButton->interactable());
  EXPECT_FALSE(shop->_tryAgainButton->gameObject().activeSelf());

  // While the shop is open its bars receive the flyers of their currencies, the HUD's the rest.
  ui::CurrencyAnimator* animator = ui::CurrencyAnimator::Instance();
  ASSERT_NE(animator, nullptr);
  for (const char* currency : {"Cash", "Gold", "Ticket"}) {
    ui::CurrencyAnimationTarget* target = animator->FindAnimationTarget(Currency(currency, 1));
    EXPECT_TRUE(InBars(target, *shop)) << currency;
  }
  ui::CurrencyAnimationTarget* xp = animator->FindAnimationTarget(Currency("XP", 1));
  EXPECT_FALSE(InBars(xp, *shop));

  // With tickets.
  host::Click(shop->_startRoundButton->gameObject());
  EXPECT_EQ(manager.CurrentState(), GiftShopState::ChooseGift);
  EXPECT_EQ(game->GameState().Balance().GetValue("Ticket"), 2);
  EXPECT_FALSE(shop->_startRoundButton->gameObject().activeSelf());
  EXPECT_TRUE(shop->_chooseGiftText->gameObject().activeSelf());
  Currencies before = game->GameState().Balance();
  Reward won = PlayBox(*shop, 1);
  ASSERT_EQ(won.Currencies().KeyCount(), 1);
  Currency prize = won.Currencies().GetCurrency(0);
  EXPECT_EQ(game->GameState().Balance().GetValue(prize.Name()), before.GetValue(prize.Name()) + prize.Value());
  EXPECT_EQ(Top<views::GiftShopPopup>(), shop);
  EXPECT_EQ(manager.CurrentState(), GiftShopState::ShowOtherRewards);
  // The other boxes show what they held; the chosen one is gone.
  EXPECT_TRUE(shop->GiftBoxViews()[0]->_rewardCurrencyView->gameObject().activeSelf());
  EXPECT_FALSE(shop->GiftBoxViews()[1]->_boxContainer->activeSelf());
  ASSERT_TRUE(shop->_tryAgainButton->gameObject().activeSelf());
  const std::string firstRound = GiftShopRewardTexts(manager.CurrentRewards());
  host::Click(shop->_tryAgainButton->gameObject());
  fx.Run(1);
  ASSERT_EQ(manager.CurrentState(), GiftShopState::PreStart);
  EXPECT_NE(GiftShopRewardTexts(manager.CurrentRewards()), firstRound);
  // Two tickets are too few for another round, until more arrive.
  EXPECT_FALSE(shop->_startRoundButton->interactable());
  game->GameState().EarnCurrencies(Currency::TicketCurrency(3), foundation::CurrenciesEarnedReason::CheatMenu);
  EXPECT_TRUE(shop->_startRoundButton->interactable());

  // Free, after a video watched to the end.
  WaitForVideo(*shop);
  ASSERT_TRUE(manager.CanWatchAd());
  ASSERT_TRUE(shop->_rightButtonSection->activeSelf());
  // A video skipped before its end starts no round and no cooldown.
  host::Click(shop->_watchVideoButtonButton->gameObject());
  ASSERT_EQ(group->video.pending.size(), 1u);
  EXPECT_EQ(group->video.lastSource, foundation::VideoSource::GiftShop);
  group->video.Answer(false);
  EXPECT_EQ(manager.CurrentState(), GiftShopState::PreStart);
  EXPECT_TRUE(manager.CanWatchAd());
  WaitForVideo(*shop);
  host::Click(shop->_watchVideoButtonButton->gameObject());
  ASSERT_EQ(group->video.pending.size(), 1u);
  group->video.Answer(true);
  EXPECT_EQ(manager.CurrentState(), GiftShopState::ChooseGift);
  EXPECT_EQ(game->GameState().Balance().GetValue("Ticket"), 5);
  EXPECT_FALSE(manager.CanWatchAd());
  before = game->GameState().Balance();
  won = PlayBox(*shop, 4);
  prize = won.Currencies().GetCurrency(0);
  EXPECT_EQ(game->GameState().Balance().GetValue(prize.Name()), before.GetValue(prize.Name()) + prize.Value());
  ASSERT_EQ(manager.CurrentState(), GiftShopState::ShowOtherRewards);
  const std::string quitRound = GiftShopRewardTexts(manager.CurrentRewards());
  host::Click(shop->_closeButton->gameObject());
  fx.Run(1);
  ui::CurrencyAnimationTarget* cash = animator->FindAnimationTarget(Currency("Cash", 1));
  EXPECT_FALSE(InBars(cash, *shop));

  // Quit while the other boxes show; the next start offers a new round.
  Reboot();
  services = withoutConsent;
  scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  game = scene->Model()->Game();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->GiftShopManager().CurrentState(), GiftShopState::PreStart);
  EXPECT_EQ(game->GiftShopManager().ChosenGiftIndex(), -1);
  EXPECT_EQ(game->GiftShopManager().CurrentRewards().size(), 6u);
  EXPECT_NE(GiftShopRewardTexts(game->GiftShopManager().CurrentRewards()), quitRound);
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

}  // namespace
}  // namespace fernwake::root
