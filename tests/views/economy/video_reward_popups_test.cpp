/*
 * Opens the two reward popups through the popup manager of a shared fixture and checks what they
 * show, when they collect and how they close. A test sets the VIP state and scripts the video
 * budget first, then opens a popup by request, presses a button or calls its handler, and in most
 * cases steps the fixture so that routines and animations advance. Results are read from the
 * popup's widgets, from the reward, and from callbacks that count collects or record
 * confirmations.
 */
#include "views/economy/video_reward_popups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/ad_popup_requests.h"
#include "app/popups/vip_popup_request.h"
#include "economy/rewards/rewards_fixture.h"
#include "foundation/routines/routine_runner.h"
#include "host/testing/pointer_actions.h"
#include "reward_popups_fixture.h"

namespace fernwake::views {
using namespace economy;
namespace {

using app::Currency;
using Popup = CollectVideoMultipliedRewardPopup;

class CollectVideoMultipliedRewardPopupTest : public testing::RewardPopupsTest {
 protected:
  CollectVideoMultipliedRewardPopupTest() {
    fx.model.VIP = &vip;
    fx.Initialize({Popup::Template(), WatchVideoAdConfirmationPopup::Template()});
  }

  // 40 Gold doubled by a video: 20 before.
  std::shared_ptr<VideoMultipliedReward> Reward(bool multiplied = false) {
    // The amount given is the multiplied one: 40 with a factor of 2 reads 20 before doubling. The
    // flag leaves the 40 alone and says whether the doubling has already happened.
    return std::make_shared<VideoMultipliedReward>(videos, stepLog, Currency("Gold", 40), foundation::decimal(2),
                                                   foundation::VideoSource::DoubleOngoingQuestReward, multiplied);
  }
  // The request is kept in the fixture so that a test can close the popup by it later; another
  // call replaces it. Tests go on reading the returned popup after it has closed.
  Popup& Open(const std::shared_ptr<VideoMultipliedReward>& reward, bool dismissable = true) {
    request = std::make_shared<CollectVideoMultipliedRewardPopupRequest>(
        reward, [this] { ++collects; }, false, dismissable);
    fx.Manager().RequestSinglePopup(request);
    return *View<Popup>();
  }
  static bool Active(const host::Ref<host::GameObject>& object) { return object && object->activeSelf(); }
  void Press(host::Button& button) {
    host::Click(button.gameObject());
    fx.Step();
  }
  std::string Amount(Popup& popup) const { return Shown(popup._currencyAmount); }

  // Declared before the step log, which takes it in its constructor: members are built in the
  // order they are declared.
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::GameEventSequenceManager stepLog{persistence::StorageDictionary(), fx.ui.timing,
                                        app::GameEventSequenceProperties{10, 3}, runner, "FRIEND-1"};
  // Stands in for real ads: watched sets the result, answerLater holds it back until Finish,
  // canShow refuses the ad, and shown counts the videos across the whole test.
  economy::testing::ScriptedVideoBudget videos;
  std::shared_ptr<CollectVideoMultipliedRewardPopupRequest> request;
  int collects = 0;
};

// Which offer areas and collect buttons show, by the reward's and the player's state.
TEST_F(CollectVideoMultipliedRewardPopupTest, TheLookFollowsTheRewardTheVIPStateAndTheOffer) {
  struct Case {
    // The first three are the inputs; the six below are what the popup must show for them.
    bool multiplied, isVip, offer;
    bool becomeVip, vipDouble, nonVipDouble, blueShown, blueInteractable, green;
  };
  // Eight rows cover the eight combinations of the three inputs. The VIP offer follows its own
  // switch even for a VIP player, as the fourth row shows, and a VIP's blue button is visible but
  // cannot be pressed. Once the reward is multiplied the other inputs stop mattering: the last
  // four rows expect the green button alone.
  const Case cases[] = {
      {false, false, false, false, false, true, true, true, false},
      {false, false, true, true, false, true, true, true, false},
      {false, true, false, false, true, false, true, false, false},
      {false, true, true, true, true, false, true, false, false},
      {true, false, false, false, false, false, false, false, true},
      {true, false, true, true, false, false, false, false, true},
      {true, true, false, false, false, false, false, false, true},
      {true, true, true, true, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.multiplied ? "multiplied" : "plain") + (c.isVip ? ", VIP" : ", not VIP") +
                 (c.offer ? ", offer on" : ", offer off"));
    vip.vip = c.isVip;
    vip.enabled = c.offer;
    Popup& popup = Open(Reward(c.multiplied));
    EXPECT_EQ(Active(popup._becomeVipGroup), c.becomeVip);
    EXPECT_EQ(Active(popup._vipDoubleGroup), c.vipDouble);
    EXPECT_EQ(Active(popup._nonVipDoubleGroup), c.nonVipDouble);
    EXPECT_EQ(popup._blueCollectButton->gameObject().activeSelf(), c.blueShown);
    EXPECT_EQ(popup._blueCollectButton->interactable(), c.blueInteractable);
    EXPECT_EQ(Active(popup._bigGreenCollectButton), c.green);
    fx.Manager().CloseAllPopups(true);
  }
}

TEST_F(CollectVideoMultipliedRewardPopupTest, WithoutAVIPManagerThePlayerIsNotVIPAndNoOfferShows) {
  // Initialize has already run with the double in place, so the popup has to look at the model
  // when it opens to notice the change.
  fx.model.VIP = nullptr;
  Popup& popup = Open(Reward());
  EXPECT_FALSE(Active(popup._becomeVipGroup));
  EXPECT_FALSE(Active(popup._vipDoubleGroup));
  EXPECT_TRUE(Active(popup._nonVipDoubleGroup));
  EXPECT_TRUE(popup._blueCollectButton->interactable());
}

// A VIP player doubles at once: no video, the amount counts up, the badge shows, and the green
// button collects once and closes the popup.
TEST_F(CollectVideoMultipliedRewardPopupTest, AVIPPlayerDoublesWithoutAVideoAndCollects) {
  vip.vip = true;
  auto reward = Reward();
  Popup& popup = Open(reward);
  EXPECT_EQ(Amount(popup), "20");
  EXPECT_FALSE(Active(popup._badgeObject));
  Press(*popup._instantButtons[0]);
  EXPECT_TRUE(reward->IsMultiplied());
  EXPECT_EQ(videos.shown, 0);
  // The reward and the buttons change within the one step of the press, while the amount is given
  // 30 more steps to count from 20 to 40.
  EXPECT_TRUE(Active(popup._bigGreenCollectButton));
  EXPECT_FALSE(popup._blueCollectButton->gameObject().activeSelf());
  fx.Step(30);
  EXPECT_EQ(Amount(popup), "40");
  EXPECT_TRUE(Active(popup._badgeObject));
  EXPECT_EQ(Shown(popup._badgeText), "x2");

  Press(*popup._collectButtons[1]);
  EXPECT_FALSE(popup.Interactable());
  fx.Step(20);
  EXPECT_EQ(collects, 1);
  EXPECT_FALSE(fx.Manager().IsShowingPopup());
}

// A player who is not VIP asks for the VIP offer: it is queued first with this popup's request
// again behind it, and every open popup closes. The shop brings the offer's popup; until then the
// offer closes at once.
TEST_F(CollectVideoMultipliedRewardPopupTest, APlayerWhoIsNotVIPGetsTheOfferWithThisPopupAfterIt) {
  vip.enabled = true;
  auto reward = Reward();
  // Not dismissable, unlike the default of Open, so that the check on the queued-again request
  // proves the flag was carried over.
  Popup& popup = Open(reward, false);
  std::vector<std::shared_ptr<app::PopupRequest>> opened;
  // Subscribed after the popup is open, so its own opening is not recorded and the offer is the
  // first entry.
  fx.Manager().PopupOpenedEvent.Subscribe([&](std::shared_ptr<app::PopupRequest> r) { opened.push_back(r); });
  Press(*popup._instantButtons[1]);
  ASSERT_EQ(opened.size(), 1u);
  auto offer = std::dynamic_pointer_cast<app::VIPPopupRequest>(opened[0]);
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->FirstInQueue());
  EXPECT_TRUE(offer->Enqueue());
  auto again = std::dynamic_pointer_cast<CollectVideoMultipliedRewardPopupRequest>(offer->OpenAfterVIPClosedRequest());
  ASSERT_NE(again, nullptr);
  // Compares pointers: the request must carry this very reward, not an equal copy.
  EXPECT_EQ(again->VideoMultipliedReward, reward);
  EXPECT_TRUE(again->Enqueue());
  EXPECT_FALSE(again->Dismissable());
  again->OnCollect();
  EXPECT_EQ(collects, 1) << "the same collect action";
  EXPECT_FALSE(reward->IsMultiplied());
  EXPECT_FALSE(popup.IsOpen());
}

TEST_F(CollectVideoMultipliedRewardPopupTest, AWatchedVideoDoublesAndAnUnwatchedOneChangesNothing) {
  // The unwatched pass must come first: the budget counts over both passes, so shown is 1 after it
  // and 2 after the watched one.
  for (const bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "watched" : "not watched");
    videos.watched = watched;
    auto reward = Reward();
    Popup& popup = Open(reward);
    Press(*popup._watchVideoButtonButton);
    EXPECT_EQ(videos.shown, watched ? 2 : 1);
    EXPECT_TRUE(popup.Interactable()) << "the buttons come back either way";
    EXPECT_EQ(reward->IsMultiplied(), watched);
    EXPECT_EQ(Active(popup._nonVipDoubleGroup), !watched);
    EXPECT_EQ(Active(popup._bigGreenCollectButton), watched);
    EXPECT_EQ(popup.IsRunningDoubleAnimation(), watched);
    fx.Step(30);
    EXPECT_EQ(Amount(popup), watched ? "40" : "20");
    fx.Manager().CloseAllPopups(true);
  }
}

// The player closes the popup while the video plays; the video then reports back.
TEST_F(CollectVideoMultipliedRewardPopupTest, AVideoThatReportsBackAfterThePopupClosedChangesNothing) {
  videos.answerLater = true;
  auto reward = Reward();
  Popup& popup = Open(reward);
  Press(*popup._watchVideoButtonButton);
  EXPECT_FALSE(popup.Interactable());
  fx.Manager().ClosePopup(request, true);
  ASSERT_FALSE(popup.IsOpen());
  // Reports a watched video, the result that would double the reward and start the count-up if the
  // popup were still open.
  videos.Finish(true);
  fx.Step(30);
  EXPECT_EQ(collects, 0);
  EXPECT_FALSE(popup.IsRunningDoubleAnimation());
  EXPECT_FALSE(popup.gameObject().activeSelf());
  EXPECT_FALSE(fx.Manager().IsShowingPopup());
  EXPECT_EQ(Logs().Count(host::LogLevel::Exception), 0u);
}

// A budget that cannot show an ad never answers: the popup keeps its buttons.
TEST_F(CollectVideoMultipliedRewardPopupTest, AVideoTheBudgetCannotShowLeavesTheButtonsOn) {
  videos.canShow = false;
  Popup& popup = Open(Reward());
  popup.OnMultiplyClicked();
  EXPECT_TRUE(popup.Interactable());
  popup.OnCloseClicked();
  EXPECT_FALSE(popup.IsOpen());
}

TEST_F(CollectVideoMultipliedRewardPopupTest, AnAlreadyMultipliedRewardCountsUpFromThePlainAmountAtOpening) {
  // No press is needed: the reward arrives with its flag set, so the popup starts at 40 / 2 = 20
  // and counts to 40 by itself.
  Popup& popup = Open(Reward(true));
  EXPECT_EQ(Amount(popup), "20");
  EXPECT_TRUE(popup.IsRunningDoubleAnimation());
  fx.Step(30);
  EXPECT_EQ(Amount(popup), "40");
  EXPECT_TRUE(Active(popup._badgeObject));
}

// Closing collects a multiplied reward, once; a plain one stays with the requester.
TEST_F(CollectVideoMultipliedRewardPopupTest, ClosingCollectsOnlyAMultipliedReward) {
  for (const bool multiplied : {false, true}) {
    SCOPED_TRACE(multiplied ? "multiplied" : "plain");
    collects = 0;
    Popup& popup = Open(Reward(multiplied));
    Press(*popup._closeButton);
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(collects, multiplied ? 1 : 0);
  }
}

class WatchVideoAdConfirmationPopupTest : public testing::RewardPopupsTest {
 protected:
  WatchVideoAdConfirmationPopupTest() { fx.Initialize({WatchVideoAdConfirmationPopup::Template()}); }
  WatchVideoAdConfirmationPopup& Open() {
    // The callback notes whether a popup is still showing at the moment it runs, which is how the
    // test tells closing before confirming from the reverse order.
    fx.Manager().RequestSinglePopup(std::make_shared<app::WatchVideoAdConfirmationPopupRequest>(
        Currency("BasicToken", 1), [this] { confirmed.push_back(fx.Manager().IsShowingPopup() ? "open" : "closed"); },
        false));
    return *View<WatchVideoAdConfirmationPopup>();
  }
  std::vector<std::string> confirmed;
};

TEST_F(WatchVideoAdConfirmationPopupTest, WatchingClosesThePopupAndThenConfirmsAnyOtherCloseDoesNot) {
  WatchVideoAdConfirmationPopup& popup = Open();
  EXPECT_EQ(Shown(popup._rewardText), "Basic tokens");
  EXPECT_NE(popup._rewardImage->sprite(), nullptr);
  // No step follows, so the close and the confirmation must both happen within the click.
  host::Click(popup._watchButton->gameObject());
  EXPECT_EQ(confirmed, (std::vector<std::string>{"closed"}));

  for (auto close : {&WatchVideoAdConfirmationPopup::OnBackButtonPressed,
                     &WatchVideoAdConfirmationPopup::OnModalBackgroundClicked}) {
    // The returned reference is dropped and the first one is used again, which relies on a
    // reopened popup being the same object.
    Open();
    (popup.*close)();
    EXPECT_FALSE(popup.IsOpen());
  }
  EXPECT_EQ(confirmed.size(), 1u);
}

}  // namespace
}  // namespace fernwake::views
