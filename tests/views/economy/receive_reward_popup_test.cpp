/*
 * Runs the receive-reward popup and its cards inside the popup manager of the shared reward
 * fixture and checks what they show and what they pay. Requests built by Request leave a text in
 * `collected` when their callback runs, while the fixture's distributor holds what was queued, so
 * a test can compare the two ways a reward leaves the popup. Successive requests share one view,
 * so a test asks the view which request it shows before it presses the button. Payment is tied to
 * a request closing: covering it, dropping it or destroying the scene must leave both records
 * empty.
 */
#include "views/economy/receive_reward_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "app/services/fps_limiter.h"
#include "foundation/text/localization.h"
#include "host/testing/pointer_actions.h"
#include "reward_popups_fixture.h"

namespace fernwake::views {
using namespace economy;
namespace {

using Kind = ReceiveRewardPopupScrollRectItem::Kind;
using app::Currencies;
using app::Currency;
using app::Reward;

class ReceiveRewardPopupTest : public testing::RewardPopupsTest {
 protected:
  // This registers the template; the view is made with the first request.
  ReceiveRewardPopupTest() { fx.Initialize({ReceiveRewardPopup::Template()}); }

  // A request that writes "collected <currencies>" when its callback runs.
  std::shared_ptr<app::ReceiveRewardPopupRequest> Request(Reward reward, bool distribute = true) {
    // The callback captures `this`, so a request may run it only while the test object is alive.
    // The callback and `distribute` are independent: the text is written whether or not the reward
    // also goes to the queue.
    return std::make_shared<app::ReceiveRewardPopupRequest>(
        std::move(reward), foundation::CurrenciesEarnedReason::DailyBonus, foundation::WarehouseSource::Levelup,
        properties, false, [this](const Reward& r) { collected.push_back("collected " + r.Currencies().ToString()); },
        distribute, foundation::RewardHeaderTitleType::Congratulations);
  }
  // Dereferences what View returns, which is null until a first request has made the view, so
  // request a popup before calling this.
  ReceiveRewardPopup& Popup() { return *View<ReceiveRewardPopup>(); }
  // Clicks the button of whichever request the view shows now, then lets one frame pass before the
  // caller looks at the outcome.
  void PressCollect() {
    host::Click(Popup()._collectButton->gameObject());
    fx.Step();
  }

  // Holds the texts in the order the callbacks ran, so comparing the whole vector checks count and
  // order together. Tests that loop clear it on each pass.
  std::vector<std::string> collected;
};

// The cards of one reward part each: what the card shows, its name and its amount.
TEST_F(ReceiveRewardPopupTest, EachRewardPartGetsItsCard) {
  struct Case {
    const char* name;
    economy::RewardItemData data;
    Kind kind;
    std::string nameText;
    std::string amountText;  // empty: hidden
    bool logsError;
  };
  // The two token cases differ in amount alone: 3 gives the plural name, 1 the singular. DodoCard
  // has no card record in the fixture's balance, so it falls back to a currency card named "Card"
  // and is the one case that logs an error.
  const Case cases[] = {
      {"3 Gold", *RewardItemData::GetRewardItemData(Currency("Gold", 3)), Kind::Currency, "Gold", "3x", false},
      {"3 basic tokens", *RewardItemData::GetRewardItemData(Currency("BasicToken", 3)), Kind::Currency, "Basic tokens",
       "3x", false},
      {"1 basic token", *RewardItemData::GetRewardItemData(Currency("BasicToken", 1)), Kind::Currency, "Basic token",
       "1x", false},
      {"a building", RewardItemData(Building("bench")), Kind::Building, "bench", "", false},
      {"a card", *RewardItemData::GetRewardItemData(Currency("rexCard", 2)), Kind::Card, "rex_card", "2x", false},
      {"a card without a record", *RewardItemData::GetRewardItemData(Currency("DodoCard", 1)), Kind::Currency, "Card",
       "1x", true},
      {"a walker", RewardItemData(Walker("visitor")), Kind::Walker, "Visitor", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new card is made for each case and destroyed at the end of the pass, so what one case
    // switched on cannot show up in the next.
    auto& item = host::Instantiate(ReceiveRewardPopupScrollRectItem::Template(), &fx.ui.canvasObject);
    // Recording doubles stand in for the two pictures and keep the arguments they are given. They
    // must be attached before Initialize, which fills them.
    auto& building = fx.ui.Element("Building", &item.gameObject()).Add<testing::RecordingBuildingImage>();
    auto& walker = fx.ui.Element("Walker", &item.gameObject()).Add<testing::RecordingWalkerImage>();
    item._buildingImage = &building;
    item._walkerImage = &walker;
    // Both pictures join the card's list of preview objects; the checks below expect them inactive
    // for any kind but their own.
    item._previewObjects.emplace_back(&building.gameObject());
    item._previewObjects.emplace_back(&walker.gameObject());
    // Without this the error of the DodoCard case would still be in the log when the walker case
    // expects none.
    Logs().Clear();

    item.Initialize(c.data, properties);

    EXPECT_EQ(item.Shown(), c.kind);
    EXPECT_EQ(Shown(item._nameText), c.nameText);
    // An empty expected amount means the text object itself is off, as for buildings and walkers,
    // so its content is compared only when it is shown.
    EXPECT_EQ(item._amountText->gameObject().activeSelf(), !c.amountText.empty());
    if (!c.amountText.empty()) {
      EXPECT_EQ(Shown(item._amountText), c.amountText);
    }
    // Only the picture of the card's kind shows.
    EXPECT_EQ(building.gameObject().activeSelf(), c.kind == Kind::Building);
    EXPECT_EQ(walker.gameObject().activeSelf(), c.kind == Kind::Walker);
    EXPECT_EQ(item._animalCardPreview->gameObject().activeSelf(), c.kind == Kind::Card);
    EXPECT_EQ(item._currencyIcon->gameObject().activeSelf(), c.kind == Kind::Currency);
    // The card asks for the transparent material, the fully locked fallback and a maxWidth of 0.
    // The preview popup draws the same bench with other settings, so the two are checked
    // separately.
    if (c.kind == Kind::Building) {
      EXPECT_EQ(building.building, Building("bench"));
      EXPECT_EQ(building.material, ui::MaterialType::UITransparent);
      EXPECT_EQ(building.fallback, ui::BuildingImageFilterFallback::FullyLocked);
      EXPECT_EQ(building.maxWidth, 0);
    }
    if (c.kind == Kind::Walker) {
      // The double stores the address of the record, so this checks that the card passed on the
      // very record of the balance and not a copy.
      EXPECT_EQ(walker.walker, Walker("visitor"));
    }
    if (c.kind == Kind::Currency) {
      EXPECT_NE(item._currencyIcon->sprite(), nullptr);
    }
    // Comparing with the flag checks both directions: the message must appear for the unknown card
    // and must be missing for the other cases.
    EXPECT_EQ(Logs().Contains(host::LogLevel::Error, "[ReceiveRewardPopupScrollRectItem] The card currency 'DodoCard'"),
              c.logsError);
    host::DestroyNow(item.gameObject());
  }
}

TEST_F(ReceiveRewardPopupTest, OpeningListsTheRewardAndTitlesIt) {
  // Two currencies and a building make three cards. The building comes first and the currencies
  // follow in their given order, so index 2 is Gold and reads "2x".
  app::Currencies currencies{{"Cash", 50}, {"Gold", 2}};
  fx.Manager().RequestSinglePopup(Request(Reward(currencies, Building("bench"))));
  ReceiveRewardPopup& popup = Popup();
  ASSERT_TRUE(popup.IsOpen());
  const auto& items = popup._rewardsPopupScrollRect->Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->Shown(), Kind::Building);
  EXPECT_EQ(Shown(items[2]->_amountText), "2x");
  EXPECT_EQ(Shown(popup._headerTitleText), foundation::Localization::TranslateInternal("reward_congratulations"));
  // The popup lifts the frame-rate limit while it is open; later tests check that the limit is
  // back after a close and after a teardown.
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::UnlimitedFPS());
  EXPECT_TRUE(popup._rewardsPopupScrollRect->IsAnimationRunning());
}

// The shipped template: the cards stand one pitch apart, and the intro ends with the middle card
// (count / 2) in the middle of the list, for a row narrower than the list as for a wider one.
TEST_F(ReceiveRewardPopupTest, TheShippedListLaysTheCardsOutAndEndsOnTheMiddleOne) {
  // Each case takes the first `count` of these, so the rows differ in length but not in the kind
  // of card.
  const std::vector<app::Currency> parts{{"Cash", 1}, {"Gold", 2}, {"XP", 3}, {"BasicToken", 4}, {"ExploreToken", 5}};
  struct Case {
    // The middle is an integer division: 5 / 2 = 2, 4 / 2 = 2, 2 / 2 = 1 and 1 / 2 = 0. With an
    // even count it is the later of the two central cards.
    size_t count;
    size_t middle;
  } cases[] = {{5, 2}, {4, 2}, {2, 1}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    auto request = Request(Reward(app::Currencies(std::vector<app::Currency>(parts.begin(), parts.begin() + c.count))));
    fx.Manager().RequestSinglePopup(request);
    ReceiveRewardPopupScrollRect& list = *Popup()._rewardsPopupScrollRect;
    // Enough frames for the intro to finish. The positions below are end positions, so the test
    // stops at the next line if the animation still runs.
    fx.Step(80);
    ASSERT_FALSE(list.IsAnimationRunning());
    const auto& items = list.Items();
    ASSERT_EQ(items.size(), c.count);
    // The width of a card is also the distance between neighbours, so the cards touch without a
    // gap.
    const float pitch = items[0]->Width();
    ASSERT_GT(pitch, 0);
    for (size_t i = 1; i < items.size(); ++i) {
      // Taking the difference of two neighbours removes any common offset of the row and leaves
      // the pitch.
      const float step = host::RectTransform::Ensure(items[i]->gameObject()).anchoredPosition().x -
                         host::RectTransform::Ensure(items[i - 1]->gameObject()).anchoredPosition().x;
      EXPECT_FLOAT_EQ(step, pitch) << "card " << i;
    }
    // The content moves left by one pitch for each card before the middle one: two pitches for
    // five cards, none for a single card.
    EXPECT_FLOAT_EQ(list.content->anchoredPosition().x, -pitch * static_cast<float>(c.middle));
    // The card and the list are compared through their transforms' positions, not their anchored
    // positions, because the card moves along with the content.
    const float listX = list.gameObject().transform().position().x;
    EXPECT_NEAR(items[c.middle]->gameObject().transform().position().x, listX, 0.01f) << "the middle card is centred";
    // Closing by request frees the shared view, so the next pass starts with a fresh opening and a
    // new intro.
    fx.Manager().ClosePopup(request, true);
  }
}

// The request is not dismissable: the back key leaves the popup open. Its button closes it and pays
// once: queued with the reward queue when the request asks for that, handed to the callback always.
TEST_F(ReceiveRewardPopupTest, TheCollectButtonPaysOnceWhetherOrNotItDistributes) {
  for (const bool distribute : {true, false}) {
    SCOPED_TRACE(distribute ? "distributes" : "leaves it to the requester");
    collected.clear();
    // The queue is not emptied between passes. The first pass leaves one reward in it, so the
    // second starts at 1 and must still be at 1 after closing without distribution.
    const size_t queuedBefore = distributor.PendingRewards().size();
    fx.Manager().RequestSinglePopup(Request(Reward(Currency("Gold", 3)), distribute));
    // Both ways of dismissing a popup are tried before the button; neither may close it or run the
    // callback.
    Popup().OnBackButtonPressed();
    Popup().OnModalBackgroundClicked();
    EXPECT_TRUE(Popup().IsOpen());
    EXPECT_TRUE(collected.empty());

    PressCollect();
    EXPECT_FALSE(fx.Manager().IsShowingPopup());
    EXPECT_EQ(collected, (std::vector<std::string>{"collected {[Gold, 3]}"}));
    EXPECT_EQ(distributor.PendingRewards().size(), queuedBefore + (distribute ? 1 : 0));
    if (distribute) {
      // A new reward is appended, so back() is the one just paid. The reason and the warehouse
      // source come from Request; the building source is not given there, yet it must arrive as
      // Reward.
      const PendingReward& pending = distributor.PendingRewards().back();
      EXPECT_EQ(pending.Reward().Currencies().ToString(), "{[Gold, 3]}");
      EXPECT_EQ(pending.CurrenciesEarnedReason(), foundation::CurrenciesEarnedReason::DailyBonus);
      EXPECT_EQ(pending.WarehouseSource(), foundation::WarehouseSource::Levelup);
      EXPECT_EQ(pending.BuildingObtainSource(), foundation::BuildingObtainSource::Reward);
    }
    // Closing by the button must bring the frame-rate limit back in both passes.
    EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::LimitedFPS());
  }
}

// Two receive-reward requests share the view: the second covers the first. Each pays once, when it
// closes itself, whichever the view shows then; covering the first pays nothing.
TEST_F(ReceiveRewardPopupTest, TwoStackedRequestsEachPayOnceInEitherClosingOrder) {
  for (const bool lowerFirst : {false, true}) {
    SCOPED_TRACE(lowerFirst ? "the lower one closes first" : "the upper one closes first");
    collected.clear();
    // The first pass leaves two rewards in the queue, so the second reads from index 2 and sees
    // its own payments alone.
    const size_t from = distributor.PendingRewards().size();
    auto cash = Request(Reward(Currency("Cash", 100)));
    auto gold = Request(Reward(Currency("Gold", 5)));
    fx.Manager().RequestSinglePopup(cash);
    // The gold request goes on top at once, without a frame step, and the view switches to it
    // while the cash request stays open below.
    fx.Manager().RequestInActiveSequence(gold);
    ASSERT_EQ(Popup().Request(), gold);
    EXPECT_TRUE(collected.empty()) << "the cash reward was only covered";
    EXPECT_TRUE(Queued(from).empty());

    if (lowerFirst) {
      // The button belongs to the request on show, so the covered one is closed through the
      // manager. It must pay its own reward, Cash, although the view displays Gold.
      fx.Manager().ClosePopup(cash, true);
      EXPECT_EQ(Queued(from), (std::vector<std::string>{"{[Cash, 100]}"}));
      EXPECT_EQ(Popup().Request(), gold) << "the view shows the gold reward again";
      PressCollect();
      EXPECT_EQ(Queued(from), (std::vector<std::string>{"{[Cash, 100]}", "{[Gold, 5]}"}));
      EXPECT_EQ(collected, (std::vector<std::string>{"collected {[Cash, 100]}", "collected {[Gold, 5]}"}));
    } else {
      PressCollect();
      EXPECT_EQ(Queued(from), (std::vector<std::string>{"{[Gold, 5]}"}));
      ASSERT_EQ(Popup().Request(), cash) << "the cash reward shows again";
      // The list is rebuilt when the cash request returns: one currency gives one card, with none
      // left over from the gold request.
      EXPECT_EQ(Popup()._rewardsPopupScrollRect->Items().size(), 1u);
      PressCollect();
      EXPECT_EQ(Queued(from), (std::vector<std::string>{"{[Gold, 5]}", "{[Cash, 100]}"}));
      EXPECT_EQ(collected, (std::vector<std::string>{"collected {[Gold, 5]}", "collected {[Cash, 100]}"}));
    }
    EXPECT_FALSE(fx.Manager().IsShowingPopup());
    // The view must let go of both requests, whichever closed first.
    EXPECT_TRUE(Popup().HeldRequests().empty());
  }
}

// The requesters keep the reward until their callback runs, so it is offered again.
TEST_F(ReceiveRewardPopupTest, ARequestDroppedOrTornDownWithTheScenePaysNothing) {
  fx.Manager().RequestSinglePopup(Request(Reward(Currency("Gold", 3))));
  // Clearing drops the open request without a press on its button, and the next line destroys the
  // scene at once. The view may be gone after that, so the checks use the fixture alone and never
  // call Popup().
  fx.Manager().ClearAllPopups();
  host::DestroyNow(fx.popupsObject);
  EXPECT_TRUE(collected.empty());
  EXPECT_TRUE(Queued().empty());
  // The limit must return even though the popup was not closed by its button.
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::LimitedFPS());
}

// A callback that asks for the next reward at once gets it shown; the first is not paid again.
TEST_F(ReceiveRewardPopupTest, ACallbackThatRequestsTheNextRewardIsPaidOnce) {
  // The second request is built first because the callback of the first captures it by reference
  // and hands it over while the first is being collected.
  auto second = Request(Reward(Currency("Gold", 1)));
  auto first = std::make_shared<app::ReceiveRewardPopupRequest>(
      Reward(Currency("Cash", 7)), foundation::CurrenciesEarnedReason::DailyBonus, foundation::WarehouseSource::Levelup,
      properties, false,
      [&](const Reward&) {
        collected.push_back("first");
        fx.Manager().RequestInActiveSequence(second);
      },
      true);
  fx.Manager().RequestSinglePopup(first);
  PressCollect();
  // One press both pays the first reward and leaves the second on show, so the next press acts on
  // the second.
  ASSERT_EQ(Popup().Request(), second);
  PressCollect();
  EXPECT_EQ(collected, (std::vector<std::string>{"first", "collected {[Gold, 1]}"}));
  // Both requests distribute, so the queue shows Cash once and Gold once; a second payment of the
  // first would add another Cash entry.
  EXPECT_EQ(Queued(), (std::vector<std::string>{"{[Cash, 7]}", "{[Gold, 1]}"}));
}

}  // namespace
}  // namespace fernwake::views
