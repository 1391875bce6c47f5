// The skip and last-chance offers of a milestone event on the UI tree: what each lists, what a buy
// spends and earns, a second tap while the spend waits, points that arrive while one is open, and
// the end offer's close confirmation. The prices themselves are checked without a UI tree.
#include "views/milestones/milestones_event_offer_popups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/popups/reward_popup_requests.h"
#include "foundation/text/enum_extensions.h"
#include "economy/rewards/reward_distributor.h"
#include "events/test_event.h"
#include "host/testing/pointer_actions.h"
#include "milestones/test_milestones_kind.h"
#include "popups/fake_tutorial_manager.h"
#include "popups/generic_popup.h"
#include "support/shipped_services.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/hud/popup_currency_bars.h"

namespace fernwake::views {
namespace {

using milestones::MilestonesEventMilestone;
using milestones::testing::Join;
using milestones::testing::MilestoneLines;
using milestones::testing::RequiredLines;
using milestones::testing::TestMilestonesEvent;

// The currency the milestones' targets are counted in. Earning it moves the event forward, and an
// offer sells it for gold.
constexpr const char* kOfferPoints = "ZovUzidEventPoint";

// The event is empty until a test calls New(), which lets each test choose its own milestones.
// Milestone, OpenSkip and Expire all dereference it, so New() has to come first.
class MilestonesEventOfferPopupsTest : public testing::EconomyPopupTest {
 protected:
  MilestonesEventOfferPopupsTest() {
    fx.model.Balance = &balance.properties;
    fx.model.Game = &balance.gameState;
    // The popups and the event share one distributor; the event gets the same pointer through its
    // dependencies below.
    fx.model.Rewards = &distributor;
    fx.model.Tutorials = &tutorials;
    // The generic popup's template is needed for the confirmation that closing the end offer
    // brings up.
    fx.Initialize({MilestonesEventPopup::Template(), MilestonesEventSkipMilestonePopup::Template(),
                   MilestonesEventEndPopup::Template(), popups::GenericPopup::Template()});
    dependencies.RoutineRunner = &balance.runner;
    dependencies.RequestableAssets = &assets;
    dependencies.PopupManager = &fx.Manager();
    dependencies.GameState = &balance.gameState;
    dependencies.Properties = &balance.properties;
    dependencies.RewardDistributor = &distributor;
    Logs().Clear();
  }
  ~MilestonesEventOfferPopupsTest() override {
    // The open offers refer to the event's milestones, so they close and finish their frames
    // before the event is released. The null check covers a test that made no event.
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
    if (event) event->Release();
  }

  // m1 … m3 at 10, 20 and 30 points: a free Gold and a gold-pass Cash reward each, skips of 40 gold.
  static std::vector<std::string> Track() {
    return Join({RequiredLines(), MilestoneLines("m1", 10, "[Gold,1]", "[Cash,100]", 40),
                 MilestoneLines("m2", 20, "[Gold,2]", "[Cash,200]", 40),
                 MilestoneLines("m3", 30, "[Gold,3]", "[Cash,300]", 40)});
  }
  TestMilestonesEvent& New(const std::vector<std::string>& lines = Track()) {
    event = std::make_unique<TestMilestonesEvent>(3600, events::ZovUzidEventSpecs("R-1", "", lines), dependencies);
    event->Initialize();
    return *event;
  }
  // The index counts from zero, so Milestone(1) is m2 in the default track.
  MilestonesEventMilestone& Milestone(size_t index) { return *event->Milestones().at(index); }
  int64_t Balance(const std::string& name) { return balance.gameState.Balance().GetValue(name); }
  // Goes through the game state's normal earning path, so an open offer hears about the new points
  // as it would in play.
  void Earn(const std::string& name, int64_t amount) {
    balance.gameState.EarnCurrencies(app::Currency(name, amount), foundation::CurrenciesEarnedReason::ZovUzidEvent);
  }
  // Moves only the difference, whatever the player starts with: owning 30, SetGold(10) spends 20,
  // and SetGold(30) does nothing.
  void SetGold(int64_t amount) {
    const int64_t owned = Balance("Gold");
    if (amount > owned) Earn("Gold", amount - owned);
    if (amount < owned)
      balance.gameState.SpendCurrencies(app::Currency::GoldCurrency(owned - amount),
                                        foundation::CurrenciesSpentReason::CashExchange);
  }
  // Returns null for a popup that was not created, is not open or is already closing. An offer in
  // the middle of its closing animation therefore counts as gone, while a non-null result can be
  // compared with an earlier pointer to show that the same popup stayed.
  template <class T>
  T* Open() {
    auto it = fx.view.CreatedPopups().find(std::string(T::Type.Key()));
    if (it == fx.view.CreatedPopups().end()) return nullptr;
    auto* popup = dynamic_cast<T*>(it->second.get());
    return popup != nullptr && popup->IsOpen() && !popup->IsClosing() ? popup : nullptr;
  }
  // The milestone's skip, as its button asks for it.
  MilestonesEventSkipMilestonePopup* OpenSkip(size_t index) {
    Milestone(index).OpenSkipMilestonePopup();
    fx.Step(2);
    return Open<MilestonesEventSkipMilestonePopup>();
  }
  // Expires the event directly. The result is null when no end offer is open after the two frames.
  MilestonesEventEndPopup* Expire() {
    event->TryExpireEvent();
    fx.Step(2);
    return Open<MilestonesEventEndPopup>();
  }
  static std::string Price(const MilestonesEventOfferPopup& popup) { return popup._buyCost->AmountText()->text(); }
  static std::vector<std::string> Frames(const MilestonesEventOfferPopup& popup) {
    std::vector<std::string> frames;
    for (const MilestonesEventEndPopupRewardView* view : popup.RewardViews()) {
      const auto& sprite = view->_parentFrameImage->sprite();
      // A view without a sprite still adds an entry, so the list stays aligned with the reward
      // views.
      frames.push_back(sprite ? sprite->name : "");
    }
    return frames;
  }
  // What the shown reward views hold, in order: "Gold 2", "Cash 200".
  static std::vector<std::string> Contents(const MilestonesEventOfferPopup& popup) {
    std::vector<std::string> contents;
    for (const MilestonesEventEndPopupRewardView* view : popup.RewardViews()) {
      // Only the first currency is read, which is enough because the rewards in these tracks hold
      // one currency each.
      const app::Currency first = view->ShownReward().Currencies().GetCurrency(0);
      contents.push_back(first.Name() + " " + std::to_string(first.Value()));
      EXPECT_TRUE(view->gameObject().activeInHierarchy());
    }
    return contents;
  }
  // The game state asks its own popup queue for the get-more popup; the test answers it.
  std::shared_ptr<app::GetMoreCurrencyIAPPopupRequest> GetMoreShown() {
    return std::dynamic_pointer_cast<app::GetMoreCurrencyIAPPopupRequest>(balance.popups.TopPopupRequest());
  }
  // Counts the get-more requests that are open at the moment, not all that were ever made: after
  // one is closed and another opens, the count is 1 again.
  int GetMoreRequests() {
    int count = 0;
    for (const auto& opened : balance.popups.OpenedPopupRequests())
      if (std::dynamic_pointer_cast<app::GetMoreCurrencyIAPPopupRequest>(opened)) ++count;
    return count;
  }
  popups::GenericPopup* Confirmation() { return Open<popups::GenericPopup>(); }
  // Taps the buy button twice, a frame apart, as a quick double tap does.
  void DoubleTap(MilestonesEventOfferPopup& popup) {
    // The first tap may already close the popup or lock its button. The second click is sent all
    // the same, since the point is that it has no effect.
    host::Click(popup._buyButton->gameObject());
    fx.Step();
    host::Click(popup._buyButton->gameObject());
    fx.Step(2);
  }

  popups::testing::FakeTutorialManager tutorials;
  fernwake::testing::ShippedGameServices balance{fernwake::testing::ShippedRoutines::OnEngine, "FRIEND-1"};
  events::testing::FakeRequestableAssets assets;
  // Built from the properties in balance, so it has to be declared after it.
  economy::RewardDistributor distributor{persistence::StorageDictionary(), balance.properties.BuildingPropertiesList(),
                                         balance.properties.WalkerPropertiesList()};
  events::EventBase::Dependencies dependencies;
  // Declared last so that it is destroyed first, while the distributor, assets and services it
  // uses still exist.
  std::unique_ptr<TestMilestonesEvent> event;
};

// ---------------------------------------------------------------- prices without a UI tree

TEST_F(MilestonesEventOfferPopupsTest, TheEndOfferPricesThePointsStillMissingAndIsEmptyOnceTheTargetIsReached) {
  // m2 and m2b share the target of 20; the price is 0.25 gold a point, at least 1.
  New(Join({RequiredLines(), MilestoneLines("m1", 10, "[Gold,1]", ""), MilestoneLines("m2", 20, "[Gold,2]", ""),
            MilestoneLines("m2b", 20, "[Gold,3]", "")}));
  // The list is handed over directly, so the price is checked without expiring the event or
  // opening a popup.
  const std::vector<MilestonesEventMilestone*> buyable = {&Milestone(1), &Milestone(2)};
  struct Case {
    int64_t points;
    int64_t gold;  // 0: nothing to buy
    int64_t missing;
  };
  // With no points, 20 are missing and cost 20 × 0.25 = 5. At 11 points, 9 are missing: 2.25
  // becomes 2. At 19 points, the single missing one would cost 0.25 and is raised to the minimum
  // of 1.
  const Case cases[] = {{0, 5, 20}, {11, 2, 9}, {16, 1, 4}, {19, 1, 1}, {20, 0, 0}, {25, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    // Tops the balance up to the case's points. Earn only adds, so the cases must stay in rising
    // order.
    Earn(kOfferPoints, c.points - Balance(kOfferPoints));
    const MilestonesEventOffer offer = CurrentEndOffer(buyable);
    EXPECT_EQ(offer.IsEmpty(), c.gold == 0);
    // An empty offer has no cost or points worth comparing.
    if (c.gold == 0) continue;
    EXPECT_EQ(offer.Cost, app::Currency::GoldCurrency(c.gold));
    EXPECT_EQ(offer.Points, app::Currency(kOfferPoints, c.missing));
  }
  // With no milestone to buy there is no target, and the offer is empty whatever the balance.
  EXPECT_TRUE(CurrentEndOffer({}).IsEmpty());
}

TEST_F(MilestonesEventOfferPopupsTest, TheSkipPriceScalesWithThePointsMissingAndIsEmptyOnceTheMilestoneIsReached) {
  New();
  struct Case {
    int64_t points;
    int64_t gold;  // 0: nothing to buy
    int64_t missing;
  };
  // m2 spans 10 … 20 for 40 gold, rounded up.
  const Case cases[] = {{10, 40, 10}, {13, 28, 7}, {19, 4, 1}, {20, 0, 0}};
  // The span starts at m1's target, so 10 points cost 40 gold, or 4 each. At 13 points 7 are
  // missing, which makes 28; at 19 the last one costs 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    Earn(kOfferPoints, c.points - Balance(kOfferPoints));
    const MilestonesEventOffer offer = CurrentSkipOffer(Milestone(1));
    EXPECT_EQ(offer.IsEmpty(), c.gold == 0);
    if (c.gold == 0) continue;
    EXPECT_EQ(offer.Cost, app::Currency::GoldCurrency(c.gold));
    EXPECT_EQ(offer.Points, app::Currency(kOfferPoints, c.missing));
  }
}

// ---------------------------------------------------------------- the skip popup

TEST_F(MilestonesEventOfferPopupsTest, TheSkipListsTheMilestonesRewardsInTheirTemplates) {
  // The cases share one event and depend on their order: the case without the gold pass has to
  // come first, and the points only rise.
  struct Case {
    const char* what;
    size_t milestone;
    bool goldPass;
    std::vector<std::string> frames;
    std::vector<std::string> contents;
  };
  // One event: the gold pass, once bought, stays bought.
  const Case cases[] = {
      {"without the gold pass only the free reward", 1, false, {"GoldPassFrameDefault"}, {"Gold 2"}},
      {"with it the gold pass reward first", 1, true, {"GoldPassFrameRare", "GoldPassFrameDefault"}, {"Cash 200", "Gold 2"}},
      {"the final milestone in the final template", 2, true, {"GoldPassFrameLegendary", "GoldPassFrameLegendary"}, {"Cash 300", "Gold 3"}},
  };
  New();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.goldPass && !event->IsGoldPassPurchased()) event->SetGoldPassPurchased();
    // Brings the points to the target of the milestone before, 10 for m2 and 20 for m3. The whole
    // span is then missing, which is why each case shows the full price of 40.
    Earn(kOfferPoints, 10 * static_cast<int64_t>(c.milestone) - Balance(kOfferPoints));
    MilestonesEventSkipMilestonePopup* popup = OpenSkip(c.milestone);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->AnalyticsScreenName(), "milestones_event_skip");
    EXPECT_EQ(popup->ShownMilestone(), &Milestone(c.milestone));
    EXPECT_EQ(Frames(*popup), c.frames);
    EXPECT_EQ(Contents(*popup), c.contents);
    // The free reward takes the event art's free-pass tint; the gold pass reward keeps its frame's.
    ASSERT_FALSE(popup->RewardViews().empty());
    // The gold pass reward is listed first, so the last view is the free reward in every case,
    // also when it is the only one.
    EXPECT_EQ(popup->RewardViews().back()->_frameGradient->color(),
              MilestonesEventAssetCollection::StandIn().Get(event->MilestonesEventType())
                  ->milestoneItemVisuals.rewardVisuals.freePassFrameColor);
    if (c.goldPass) {
      const host::Color untinted{1, 1, 1, 1};
      EXPECT_EQ(popup->RewardViews().front()->_frameGradient->color(), untinted);
    }
    EXPECT_EQ(Price(*popup), "40");
    EXPECT_EQ(popup->_currencyBar->Currency(), "Gold");
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
    // Closed, its views go back to their pools.
    EXPECT_TRUE(popup->RewardViews().empty());
  }
}

TEST_F(MilestonesEventOfferPopupsTest, ARewardOfOnlyTheEventsOwnCurrencyShowsNoView) {
  New(Join({RequiredLines(), MilestoneLines("m1", 10, "[Gold,1]", ""),
            MilestoneLines("m2", 20, std::string("[") + kOfferPoints + ",5]", "[Cash,200]", 40),
            MilestoneLines("m3", 30, "[Gold,3]", "")}));
  // The gold pass brings in the Cash reward. Without it the free reward would be the only
  // candidate, and that one gives no view.
  event->SetGoldPassPurchased();
  Earn(kOfferPoints, 10);
  MilestonesEventSkipMilestonePopup* popup = OpenSkip(1);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Contents(*popup), (std::vector<std::string>{"Cash 200"}));
}

TEST_F(MilestonesEventOfferPopupsTest, ABoughtSkipPaysItsGoldOnceAndReachesTheMilestoneAsBought) {
  New();
  Earn(kOfferPoints, 13);
  SetGold(100);
  MilestonesEventSkipMilestonePopup* popup = OpenSkip(1);
  ASSERT_NE(popup, nullptr);
  // Of the 10 points between m1 and m2, 7 are missing at 4 gold each.
  EXPECT_EQ(Price(*popup), "28");
  DoubleTap(*popup);
  // Paid once, 100 - 28 leaves 72; a second spend would have left 44. The points go from 13 to
  // exactly 20.
  EXPECT_EQ(Balance("Gold"), 72);
  EXPECT_EQ(Balance(kOfferPoints), 20);
  EXPECT_EQ(Milestone(1).State(), milestones::MilestonesEventMilestoneState::Pending);
  EXPECT_TRUE(Milestone(1).HasBoughtSkip());
  EXPECT_EQ(Open<MilestonesEventSkipMilestonePopup>(), nullptr);
  EXPECT_EQ(event->MilestonePurchasedCount(), 1);
}

// A spend that waits on the get-more popup must not be started again by a second tap; a cancelled
// one gives the button back and changes nothing.
TEST_F(MilestonesEventOfferPopupsTest, ASecondTapWhileTheSkipsSpendWaitsSpendsNothingMore) {
  New();
  Earn(kOfferPoints, 10);
  // 10 gold does not cover the price of 40, so the tap cannot finish its spend and the get-more
  // popup comes up.
  SetGold(10);
  MilestonesEventSkipMilestonePopup* popup = OpenSkip(1);
  ASSERT_NE(popup, nullptr);
  DoubleTap(*popup);
  EXPECT_EQ(GetMoreRequests(), 1);
  // The spend is still open while the player decides, and the locked button is what keeps the
  // second tap out.
  EXPECT_TRUE(popup->SpendRunning());
  EXPECT_FALSE(popup->_buyButton->interactable());

  // Cancelled: the offer stays as it was, and can be tapped again.
  std::shared_ptr<app::GetMoreCurrencyIAPPopupRequest> getMore = GetMoreShown();
  ASSERT_NE(getMore, nullptr);
  // The callback reports that nothing was bought, which ends the waiting spend. The get-more popup
  // is then closed separately, on the game state's own queue.
  getMore->PurchaseCallback(false, std::nullopt, std::nullopt);
  balance.popups.ClosePopup(getMore, true);
  fx.Step(2);
  // The same popup must still be open, not a new one that took its place.
  ASSERT_EQ(Open<MilestonesEventSkipMilestonePopup>(), popup);
  EXPECT_TRUE(popup->_buyButton->interactable());
  EXPECT_EQ(Balance("Gold"), 10);
  EXPECT_EQ(Balance(kOfferPoints), 10);
  EXPECT_FALSE(Milestone(1).HasBoughtSkip());

  // Tapped again, and this time the shortfall is bought: one spend, the milestone reached.
  DoubleTap(*popup);
  getMore = GetMoreShown();
  ASSERT_NE(getMore, nullptr);
  EXPECT_EQ(GetMoreRequests(), 1);
  // The test plays the shop's part: 50 gold arrives on top of the 10, and then the spend of 40 is
  // made with the waiting callback, which passes its outcome on to the offer.
  Earn("Gold", 50);
  balance.gameState.SpendCurrencies(app::Currency::GoldCurrency(40), foundation::CurrenciesSpentReason::CashExchange,
                                    getMore->PurchaseCallback);
  balance.popups.ClosePopup(getMore, true);
  fx.Step(2);
  // 10 + 50 - 40 leaves 20, so the price was taken once.
  EXPECT_EQ(Balance("Gold"), 20);
  EXPECT_EQ(Balance(kOfferPoints), 20);
  EXPECT_TRUE(Milestone(1).HasBoughtSkip());
  EXPECT_EQ(Open<MilestonesEventSkipMilestonePopup>(), nullptr);
}

TEST_F(MilestonesEventOfferPopupsTest, PointsArrivingBehindTheSkipLowerItsPriceAndReachingTheMilestoneClosesIt) {
  New();
  Earn(kOfferPoints, 10);
  SetGold(100);
  MilestonesEventSkipMilestonePopup* popup = OpenSkip(1);
  ASSERT_NE(popup, nullptr);
  // At 15 points 5 are missing, and 5 × 4 gold makes the new price of 20.
  Earn(kOfferPoints, 5);
  fx.Step();
  EXPECT_EQ(Price(*popup), "20");
  // The last 5 points reach m2's target of 20. Nothing is left to sell, so the offer closes, the
  // gold is untouched and the milestone does not count as bought.
  Earn(kOfferPoints, 5);
  fx.Step(2);
  EXPECT_EQ(Open<MilestonesEventSkipMilestonePopup>(), nullptr);
  EXPECT_EQ(Balance("Gold"), 100);
  EXPECT_FALSE(Milestone(1).HasBoughtSkip());
}

TEST_F(MilestonesEventOfferPopupsTest, TheMilestonesSkipButtonInTheEventPopupOpensTheSkip) {
  New();
  // Reaches m1, which makes m2 the milestone in progress, the one whose skip button is clicked
  // below.
  Earn(kOfferPoints, 10);
  auto request = std::make_shared<tutorials::MilestonesEventPopupRequest>(
      event.get(), host::LifetimePtr<tutorials::IMilestonesEvent>(*event, event->MilestonesLifetime()), std::nullopt,
      nullptr);
  fx.Manager().RequestSinglePopup(request);
  fx.Step(2);
  MilestonesEventPopup* eventPopup = Open<MilestonesEventPopup>();
  ASSERT_NE(eventPopup, nullptr);
  auto& items = eventPopup->_rewardsContent->_rewardsContainer->Items();
  // Stops the test here if the list is too short, since items[1] is used next.
  ASSERT_GE(items.size(), 2u);
  host::Click(items[1]->_progressBarView->_skipButton->gameObject());
  fx.Step(2);
  MilestonesEventSkipMilestonePopup* skip = Open<MilestonesEventSkipMilestonePopup>();
  ASSERT_NE(skip, nullptr);
  EXPECT_EQ(skip->ShownMilestone(), &Milestone(1));
}

// ---------------------------------------------------------------- the end popup

TEST_F(MilestonesEventOfferPopupsTest, TheEndOfferListsTheBuyableMilestonesRewardsLastFirst) {
  // With 12 points m1 is already reached. The next target is 20, shared by m2 and m2b, so both can
  // be bought together; m3 at 30 lies beyond it and must not be listed.
  New(Join({RequiredLines(), MilestoneLines("m1", 10, "[Gold,1]", "[Cash,100]"),
            MilestoneLines("m2", 20, "[Gold,2]", "[Cash,200]"), MilestoneLines("m2b", 20, "[Gold,3]", "[Cash,300]"),
            MilestoneLines("m3", 30, "[Gold,4]", "")}));
  Earn(kOfferPoints, 12);
  MilestonesEventEndPopup* popup = Expire();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->AnalyticsScreenName(), "milestones_event_end");
  // Without the gold pass one view per buyable milestone, in reverse order.
  EXPECT_EQ(Contents(*popup), (std::vector<std::string>{"Gold 3", "Gold 2"}));
  // 8 points are missing, and 8 × 0.25 gold is 2.
  EXPECT_EQ(Price(*popup), "2");
  EXPECT_EQ(Shown(popup->_getRewardsText), "Get Rewards");
  // The bar shows the event's points here, whereas the skip popup's bar shows gold.
  EXPECT_EQ(popup->_currencyBar->Currency(), kOfferPoints);
}

TEST_F(MilestonesEventOfferPopupsTest, PointsArrivingBehindTheEndOfferChangeItsPriceAndTheBuyEarnsOnlyWhatIsMissing) {
  New();
  Earn(kOfferPoints, 11);
  SetGold(100);
  MilestonesEventEndPopup* popup = Expire();
  ASSERT_NE(popup, nullptr);
  // 9 points are missing, and their 2.25 gold is shown as 2.
  EXPECT_EQ(Price(*popup), "2");
  EXPECT_EQ(popup->ShownOffer().Points, app::Currency(kOfferPoints, 9));
  // A task collected behind the offer: 5 points fewer to buy.
  Earn(kOfferPoints, 5);
  // The offer needs a frame to take up the new balance. With 16 points 4 are missing, which costs
  // 1 gold.
  fx.Step();
  EXPECT_EQ(Price(*popup), "1");
  EXPECT_EQ(popup->ShownOffer().Points, app::Currency(kOfferPoints, 4));
  // Bought now, it earns only the points still missing: the milestone is reached, not overshot.
  // (Closing the offer ends the event, which takes its points away.)
  std::vector<std::string> earned;
  // Subscribed only after the points above were earned, so the list holds what the purchase itself
  // earns. It is declared after the vector its callback writes to and so is removed before that
  // vector is destroyed.
  host::EventSubscription<const app::Currencies&, foundation::CurrenciesEarnedReason> earnings(
      balance.gameState.CurrenciesEarnedEvent, [&earned](const app::Currencies& currencies, foundation::CurrenciesEarnedReason reason) {
        earned.push_back(currencies.ToString() + " " + foundation::EnumExtensions::EnumName(reason));
      });
  DoubleTap(*popup);
  EXPECT_EQ(Balance("Gold"), 99);
  // One entry in spite of two taps, and for 4 points, not the 9 the offer started with.
  EXPECT_EQ(earned, (std::vector<std::string>{app::Currencies{app::Currency(kOfferPoints, 4)}.ToString() + " BuyableMilestone"}));
  EXPECT_EQ(Open<MilestonesEventEndPopup>(), nullptr);

}

TEST_F(MilestonesEventOfferPopupsTest, TheTargetReachedBehindTheEndOfferClosesItWithNothingSold) {
  New();
  Earn(kOfferPoints, 11);
  SetGold(100);
  MilestonesEventEndPopup* popup = Expire();
  ASSERT_NE(popup, nullptr);
  // 11 + 9 reaches the target of 20 exactly, without any purchase.
  Earn(kOfferPoints, 9);
  fx.Step(2);
  EXPECT_EQ(Open<MilestonesEventEndPopup>(), nullptr);
  EXPECT_EQ(Balance("Gold"), 100);
}

TEST_F(MilestonesEventOfferPopupsTest, ASecondTapWhileTheEndOffersSpendWaitsSpendsNothingMore) {
  New();
  Earn(kOfferPoints, 11);
  // One gold short: 9 missing points cost 2, so the tap has to wait for the get-more popup.
  SetGold(1);
  MilestonesEventEndPopup* popup = Expire();
  ASSERT_NE(popup, nullptr);
  DoubleTap(*popup);
  EXPECT_EQ(GetMoreRequests(), 1);
  EXPECT_FALSE(popup->_buyButton->interactable());
  std::shared_ptr<app::GetMoreCurrencyIAPPopupRequest> getMore = GetMoreShown();
  ASSERT_NE(getMore, nullptr);
  // Reports a cancelled purchase. The offer must come out of it with its button enabled again and
  // with gold and points unchanged.
  getMore->PurchaseCallback(false, std::nullopt, std::nullopt);
  balance.popups.ClosePopup(getMore, true);
  fx.Step(2);
  ASSERT_EQ(Open<MilestonesEventEndPopup>(), popup);
  EXPECT_TRUE(popup->_buyButton->interactable());
  EXPECT_EQ(Balance("Gold"), 1);
  EXPECT_EQ(Balance(kOfferPoints), 11);
}

TEST_F(MilestonesEventOfferPopupsTest, ClosingTheEndOfferAsksFirstAndGoBackKeepsTheOffer) {
  New();
  Earn(kOfferPoints, 11);
  MilestonesEventEndPopup* popup = Expire();
  ASSERT_NE(popup, nullptr);
  // The close button does not close the offer at once; it puts a confirmation on top of it.
  host::Click(popup->_closeButton->gameObject());
  fx.Step(2);
  popups::GenericPopup* confirmation = Confirmation();
  ASSERT_NE(confirmation, nullptr);
  EXPECT_EQ(confirmation->AnalyticsScreenName(), "milestones_event_end");
  EXPECT_EQ(Shown(confirmation->_titleLabel), "Are you sure?");
  // The confirmation cannot be dismissed, so the player has to choose one of its two buttons.
  EXPECT_FALSE(fx.Manager().TopPopupRequest()->Dismissable());
  // The offer keeps its request while the confirmation lies over it, which is what lets it come
  // back afterwards.
  EXPECT_NE(popup->Request(), nullptr);

  // Go back: only the confirmation closes, the offer stays with its price.
  host::Click(confirmation->_greenButton._button->gameObject());
  // Leaves time for the confirmation to close and for the offer to be on top again.
  fx.Step(6);
  ASSERT_EQ(Open<MilestonesEventEndPopup>(), popup);
  EXPECT_EQ(Price(*popup), "2");
  // While the offer stays open the event remains Expired. It moves on to Ended only once the offer
  // is gone, as the last lines check.
  EXPECT_EQ(event->State(), events::EventState::Expired);

  // Leave: the offer closes, and the event ends.
  popup->OnCloseClicked();
  fx.Step(2);
  confirmation = Confirmation();
  ASSERT_NE(confirmation, nullptr);
  host::Click(confirmation->_redButton._button->gameObject());
  // Two popups have to go here, the confirmation and then the offer, before the event can end.
  fx.Step(10);
  EXPECT_EQ(Open<MilestonesEventEndPopup>(), nullptr);
  EXPECT_EQ(event->State(), events::EventState::Ended);
}

}  // namespace
}  // namespace fernwake::views
