/*
 * Takes single milestones events through start, save and load, expiry, cancellation and gold pass
 * purchase, with the test acting as both director and player. Points are kept in the game state
 * and not in the event, so a test moves them there and reads what the event made of them from its
 * state, the open popups, the pending rewards, the logs and the telemetry. A collect is finished
 * only when the test answers its popup, so the order of earning, collecting and answering matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/telemetry/telemetry.h"
#include "economy/rewards/reward_distributor.h"
#include "events/test_event.h"
#include "milestones/milestones_fixture.h"
#include "milestones/popups/milestones_event_popup_requests.h"
#include "milestones/rewards/action_based_event_rewards.h"
#include "persistence/storage/storage.h"

namespace fernwake::milestones {
namespace {

using events::EventState;
using testing::Join;
using testing::MilestoneLines;
using testing::Points;
using testing::RequiredLines;
using testing::TestMilestonesEvent;
using State = MilestonesEventMilestoneState;

class MilestonesEventTest : public testing::MilestonesTest {
 protected:
  MilestonesEventTest() {
    dependencies.RoutineRunner = &runner;
    dependencies.RequestableAssets = &assets;
    dependencies.PopupManager = &popups;
    dependencies.GameState = gameState.get();
    dependencies.Properties = balance.get();
    dependencies.RewardDistributor = &distributor;
    // The default recorder is shared by the whole process; calls left by an earlier test would be
    // read by the checks on the first and the last recorded call.
    app::TelemetryRecorder::Default().Clear();
  }
  // Runs before any member or base is destroyed, so the event is released while its game state,
  // popups and distributor still exist.
  ~MilestonesEventTest() override { Drop(); }

  // Drops the previous event first, so a test can call this repeatedly. The returned reference is
  // good until the next New, Restart or Drop.
  TestMilestonesEvent& New(const std::vector<std::string>& lines, bool initialize = true) {
    Drop();
    event = std::make_unique<TestMilestonesEvent>(3600, events::ZovUzidEventSpecs("R-1", "", lines), dependencies);
    if (initialize) event->Initialize();
    return *event;
  }
  // Saves the event and loads it again as the director does; `edit` may change the saved node.
  TestMilestonesEvent& Restart(const std::function<void(persistence::StorageDictionary&)>& edit = nullptr) {
    // Has to be taken before Drop() destroys the event. Going through text means that only what
    // really gets saved reaches the new event, and nothing is shared with the old one.
    persistence::StorageDictionary node = event->Serialize();
    const std::string text = persistence::Storage::DictToString(*node.InternalDictionary());
    Drop();
    persistence::StorageDictionary restored(persistence::Storage::StringToDict(text));
    if (edit) edit(restored);
    event = events::RestoreEvent<TestMilestonesEvent>(std::move(restored));
    // The dependencies go in before Initialize(), which may already change the state and even end
    // the event.
    event->ResolveDependencies(dependencies);
    event->Initialize();
    return *event;
  }
  void Drop() {
    if (event) event->Release();
    event.reset();
  }
  MilestonesEventMilestone& Milestone(size_t index) { return *event->Milestones().at(index); }
  std::vector<std::string> Identifiers() const {
    std::vector<std::string> ids;
    for (auto* milestone : event->Milestones()) ids.push_back(milestone->Identifier());
    return ids;
  }
  // Answers the first opened request of that type, or null. The caller shares ownership, so a
  // request can still be read after its popup was closed.
  template <class M>
  std::shared_ptr<M> Open() const {
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto typed = std::dynamic_pointer_cast<M>(request)) return typed;
    return nullptr;
  }
  bool HasWallet() const { return gameState->WalletExists(foundation::WalletType::ZovUzidEvent); }

  events::testing::FakeRequestableAssets assets;
  economy::RewardDistributor distributor{persistence::StorageDictionary(), balance->BuildingPropertiesList(),
                                         balance->WalkerPropertiesList()};
  events::EventBase::Dependencies dependencies;
  std::unique_ptr<TestMilestonesEvent> event;
};

// m1 at 10 points gives 3 Gold free and 40 Cash with the gold pass; m2 at 20 gives 5 Gold free and
// nothing for the pass. So 10 points reach m1 alone, 12 leave 8 to go, and 20 reach both.
const std::vector<std::string> kTwoMilestones =
    Join({RequiredLines(), MilestoneLines("m1", 10, "[Gold,3]", "[Cash,40]"), MilestoneLines("m2", 20, "[Gold,5]", "")});

TEST_F(MilestonesEventTest, AnEventWithoutMilestonesExpiresAndEndsAtItsFirstInitialize) {
  New(RequiredLines());
  EXPECT_EQ(event->State(), EventState::Ended);
  EXPECT_FALSE(HasWallet());
}

TEST_F(MilestonesEventTest, ANewEventStartsItsWalletAndItsTutorialUnfinished) {
  New(kTwoMilestones);
  EXPECT_EQ(event->State(), EventState::Active);
  EXPECT_TRUE(HasWallet());
  EXPECT_FALSE(event->IsTutorialFinished());
  EXPECT_EQ(Identifiers(), (std::vector<std::string>{"testMilestonesEvent.m1", "testMilestonesEvent.m2"}));
  EXPECT_EQ(event->SelectedTab(), MilestonesEventTab::Rewards);
  EXPECT_EQ(event->EventCurrencies(), (std::vector<foundation::CurrencyType>{foundation::CurrencyType::ZovUzidEventPoint,
                                                                           foundation::CurrencyType::ZovUzidEventPremiumBoost}));
  // A save that lacks the flag counts the tutorial as run.
  Restart([](persistence::StorageDictionary& node) { node.Remove(TestMilestonesEvent::IsTutorialFinishedKey); });
  EXPECT_TRUE(event->IsTutorialFinished());
}

// What the event tutorials read of the event: a claim reaches them as a refresh, the rewards
// states follow it, and the info popup is asked of the organizer with the asker's sequence, page
// and queue flags.
TEST_F(MilestonesEventTest, TheTutorialsSeeClaimsAndGetTheInfoPopup) {
  New(kTwoMilestones);
  tutorials::IMilestonesEvent& port = *event;
  int refreshed = 0;
  host::EventSubscription<> refreshes(port.MilestoneRefreshedEvent, [&refreshed] { ++refreshed; });
  ASSERT_EQ(port.MilestoneRewardsStates().size(), 2u);
  EXPECT_FALSE(port.MilestoneRewardsStates()[0].claimedAnyReward);
  // 10 points reach m1 but not m2, and without the gold pass m1 can hand out its free Gold alone,
  // so exactly one popup is to be answered.
  SetPoints(10);
  Milestone(0).Collect();
  EXPECT_EQ(CollectAllPopups(), 1);
  EXPECT_GT(refreshed, 0) << "the free reward taken, the gold-pass one left";
  EXPECT_TRUE(port.MilestoneRewardsStates()[0].freePassRewardCollected);
  EXPECT_TRUE(port.MilestoneRewardsStates()[0].claimedAnyReward);
  EXPECT_FALSE(port.MilestoneRewardsStates()[1].claimedAnyReward);

  // Empties the popup manager, so that the request made next is the only open one and supplies the
  // active sequence used below.
  popups.CloseAllPopups(true);
  popups.RequestSinglePopup(std::make_shared<tutorials::MilestonesEventPopupRequest>(
      event.get(), host::LifetimePtr<tutorials::IMilestonesEvent>(*event, event->MilestonesLifetime()), std::nullopt,
      nullptr));
  std::vector<MilestonesEventInfoPopupRequestData> asked;
  host::EventSubscription<events::EventBase&, const events::EventPopupRequestData&> organizer(
      event->EventInfoPopupRequestedEvent, [&](events::EventBase& from, const events::EventPopupRequestData& data) {
        EXPECT_EQ(&from, static_cast<events::EventBase*>(event.get()));
        auto* typed = dynamic_cast<const MilestonesEventInfoPopupRequestData*>(&data);
        // A failed ASSERT leaves only this lambda, not the test. Nothing is pushed then, and the
        // size check after the request stops the test before it indexes `asked`.
        ASSERT_NE(typed, nullptr) << "the organizer reads the page and the flags from the typed data";
        asked.push_back(*typed);
      });
  port.RequestInfoPopup({popups.ActivePopupSequence(),
                         tutorials::MilestonesEventInfoPopupContentType::CollectEventCurrencyInfo, false, true});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].PopupSequence, popups.ActivePopupSequence());
  EXPECT_EQ(asked[0].ContentType, tutorials::MilestonesEventInfoPopupContentType::CollectEventCurrencyInfo);
  EXPECT_FALSE(asked[0].Enqueue);
  EXPECT_TRUE(asked[0].FirstInQueue);
  EXPECT_EQ(popups.OpenedPopupRequests().size(), 1u) << "the event builds no request of its own";
}

TEST_F(MilestonesEventTest, ARestoreDropsARemovedMilestoneAndAddsANewOne) {
  New(kTwoMilestones);
  SetPoints(10);
  EXPECT_EQ(Milestone(0).State(), State::Pending);
  Restart([](persistence::StorageDictionary& node) {
    // The saved node carries the properties text, so replacing it plays a balance change between
    // save and load. The write through `specs` has to reach `node`, as nothing puts the dictionary
    // back.
    persistence::StorageDictionary specs = node.GetStorageDict(events::EventBaseOf<events::ZovUzidEventSpecs>::EventSpecsKey);
    specs.Set(events::EventPropertiesSpecs::EventPropertiesKey,
              Join({RequiredLines(), MilestoneLines("m2", 20, "[Gold,5]", ""), MilestoneLines("m3", 30, "[Gold,9]", "")}));
  });
  EXPECT_EQ(Identifiers(), (std::vector<std::string>{"testMilestonesEvent.m2", "testMilestonesEvent.m3"}));
  // m3 was never in a save and is judged by the points owned: 10 of 30, so Locked.
  EXPECT_EQ(Milestone(1).State(), State::Locked);
  const std::string saved = persistence::Storage::DictToString(*event->Serialize().InternalDictionary());
  EXPECT_EQ(saved.find("testMilestonesEvent.m1"), std::string::npos);
}

TEST_F(MilestonesEventTest, AllMilestonesCompletedAtInitializeExpiresTheEvent) {
  New(Join({RequiredLines(), MilestoneLines("m1", 10, "[Gold,3]", "")}));
  SetPoints(10);
  // Leaves the reward popup unanswered. The edit below writes Completed by hand, and Initialize()
  // then finds no milestone left to complete, which expires and ends the event in one go.
  Milestone(0).Collect();
  // Collected before the save, confirmed after the load: the popup outlives the event.
  Restart([](persistence::StorageDictionary& node) {
    auto milestones = node.GetStorageDicts(TestMilestonesEvent::MilestonesKey);
    milestones.front().Set(MilestonesEventMilestone::StateKey, static_cast<int32_t>(State::Completed));
  });
  EXPECT_EQ(event->State(), EventState::Ended);
}

TEST_F(MilestonesEventTest, TheLastCollectEndsTheEventFromInsideItsMilestone) {
  New(Join({RequiredLines(), MilestoneLines("m1", 10, "[Gold,3]", "")}));
  SetPoints(10);
  // Must not be used once the popup is answered: the event clears its milestones during that call,
  // while the collect callback is still running.
  auto* milestone = &Milestone(0);
  milestone->Collect();
  EXPECT_TRUE(CollectTopPopup());
  // The collect completed the milestone, which expired and ended the event, which cleared its
  // milestones: nothing was left to hand out, and the rewards were paid once.
  EXPECT_EQ(event->State(), EventState::Ended);
  EXPECT_TRUE(event->Milestones().empty());
  EXPECT_TRUE(distributor.PendingRewards().empty());
  // The balance starts without Gold, so 3 means one payment; a second one would show as 6.
  EXPECT_EQ(Owned("Gold"), 3);
}

TEST_F(MilestonesEventTest, TheEndHandOutIsQueuedAtOnceAndThePopupOnlyShowsIt) {
  New(kTwoMilestones);
  SetPoints(12);
  event->TryExpireEvent();
  // m2 is still locked with a free reward: the last-chance offer keeps the event from ending.
  auto offer = Open<MilestonesEventEndPopupRequest>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(event->State(), EventState::Expired);
  // 2 Gold for 8 missing points is 0.25 Gold a point.
  EXPECT_EQ(offer->LastChanceCost, app::Currency::GoldCurrency(2));
  EXPECT_EQ(offer->PointsToNextMilestone, app::Currency(Points, 8));
  popups.ClosePopup(offer, true);
  ASSERT_EQ(event->State(), EventState::Ended);

  // The free reward of m1 is queued (saved) before any popup; the popup does not pay again.
  ASSERT_EQ(distributor.PendingRewards().size(), 1u);
  EXPECT_EQ(distributor.PendingRewards().front().Reward().Currencies().GetValue("Gold"), 3);
  auto handOut = Open<app::ReceiveRewardPopupRequest>();
  ASSERT_NE(handOut, nullptr);
  EXPECT_FALSE(handOut->DistributeRewards);
  EXPECT_FALSE(HasWallet());
  EXPECT_TRUE(event->Milestones().empty());
}

TEST_F(MilestonesEventTest, ACancelledRunningEventHandsOutWhatWasUnlocked) {
  New(kTwoMilestones);
  SetPoints(10);
  // Set before the cancel, because the hand-out takes the pass into account: m1 then gives both
  // its 3 Gold and its 40 Cash, in one pending reward. The 5 Gold of m2 stay out, since its 20
  // points were not reached.
  event->SetGoldPassPurchased();
  event->Cancel();
  EXPECT_EQ(event->State(), EventState::Cancelled);
  ASSERT_EQ(distributor.PendingRewards().size(), 1u);
  const app::Currencies& paid = distributor.PendingRewards().front().Reward().Currencies();
  EXPECT_EQ(paid.GetValue("Gold"), 3);
  EXPECT_EQ(paid.GetValue("Cash"), 40);
  EXPECT_FALSE(HasWallet());
}

TEST_F(MilestonesEventTest, TheLastChanceOfferCoversTheUnlockableMilestonesOfTheFirstLockedTarget) {
  struct Case {
    bool goldPass;
    const char* firstFree;
    std::vector<std::string> buyable;
  };
  // With 4 points all three milestones are locked. Without the pass only a has something to give
  // at 10 points; with it, b does too. In the last case neither does, and the free Gold of c
  // brings no offer, because only the lowest locked target counts.
  for (const Case& c : {Case{false, "[Gold,1]", {"testMilestonesEvent.a"}},
                        Case{true, "[Gold,1]", {"testMilestonesEvent.a", "testMilestonesEvent.b"}},
                        Case{false, "", {}}}) {
    // Cleans up after the case before: an offer left open would be found again by Open(), and
    // leftover points would count for the new event.
    popups.CloseAllPopups(true);
    SetPoints(0);
    New(Join({RequiredLines(), MilestoneLines("a", 10, c.firstFree, "[Cash,1]"), MilestoneLines("b", 10, "", "[Cash,2]"),
              MilestoneLines("c", 20, "[Gold,2]", "")}));
    if (c.goldPass) event->SetGoldPassPurchased();
    SetPoints(4);
    event->TryExpireEvent();
    auto offer = Open<MilestonesEventEndPopupRequest>();
    // Stays empty both without an offer and with an empty one. The state check tells the two
    // apart, since an open offer holds the event in Expired.
    std::vector<std::string> buyable;
    if (offer)
      for (auto* milestone : offer->BuyableMilestones) buyable.push_back(milestone->Identifier());
    EXPECT_EQ(buyable, c.buyable) << c.goldPass << " " << c.firstFree;
    // Without an offer the event goes straight on to its end.
    EXPECT_EQ(event->State(), c.buyable.empty() ? EventState::Ended : EventState::Expired);
  }
}

TEST_F(MilestonesEventTest, TheGoldPassIsTakenUntilTheEventEndsAndOnlyOnce) {
  New(kTwoMilestones);
  EXPECT_FALSE(event->ShouldConsumeProduct("another_product"));
  EXPECT_TRUE(event->ShouldConsumeProduct("test_gold_pass"));
  SetPoints(20);
  event->TryExpireEvent();
  // Ended (no milestone left locked, so no offer held it): refused.
  ASSERT_EQ(event->State(), EventState::Ended);
  EXPECT_FALSE(event->ShouldConsumeProduct("test_gold_pass"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "because event R-1 isn't active."));

  popups.CloseAllPopups(true);
  SetPoints(0);
  New(Join({RequiredLines(), MilestoneLines("m1", 10, "[Gold,3]", "")}));
  // No points this time: m1 is locked with a free reward, so the offer opens and holds the event
  // in Expired.
  event->TryExpireEvent();
  // Bought in the last seconds, delivered while the last-chance offer is up: still taken.
  ASSERT_EQ(event->State(), EventState::Expired);
  EXPECT_TRUE(event->ShouldConsumeProduct("test_gold_pass"));

  popups.CloseAllPopups(true);
  New(kTwoMilestones);
  bool consumed = false;
  int purchasedEvents = 0;
  event->GoldPassPurchasedEvent.Subscribe(host::Delegate<void(milestones::IMilestonesEvent&)>::Keyed(
      this, "pass", [&purchasedEvents](milestones::IMilestonesEvent&) { ++purchasedEvents; }));
  // The answer comes by way of a gift box. The test runs its continue callback by hand and expects
  // the pass, the positive answer and a single purchase event after it.
  event->ConsumeProduct("test_gold_pass", [&consumed](bool ok) { consumed = ok; });
  auto box = Open<app::GiftBoxRewardPopupRequest>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->CustomRewardType, app::GiftBoxCustomRewardType::GoldPass);
  EXPECT_EQ(box->GiftBoxType, foundation::GiftBoxType::PurpleYellow);
  box->OnContinueCallback();
  EXPECT_TRUE(consumed);
  EXPECT_TRUE(event->IsGoldPassPurchased());
  EXPECT_EQ(purchasedEvents, 1);
  EXPECT_FALSE(event->ShouldConsumeProduct("test_gold_pass"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "the Gold Pass for event R-1 is already purchased."));
  const auto calls = app::TelemetryRecorder::Default().Texts("MilestonesEventAnalytics");
  ASSERT_FALSE(calls.empty());
  EXPECT_NE(calls.back().find("gold_pass_purchased"), std::string::npos);
}

TEST_F(MilestonesEventTest, UnreadablePropertiesCancelTheEventWithoutAWallet) {
  // Names a pass product and leaves out the required lines, so parsing yields no record. The event
  // then goes to Cancelled, not to Ended.
  New(EventLines({"goldPass.iap = p"}));
  EXPECT_EQ(event->State(), EventState::Cancelled);
  EXPECT_FALSE(HasWallet());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Failed to parse TestMilestonesEventProperties properties:"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "has no readable properties"));
}

TEST_F(MilestonesEventTest, MilestoneAnalyticsCountSkipsBoughtSinceTheLoad) {
  New(Join({RequiredLines(), MilestoneLines("m1", 10, "[Gold,3]", "", 6), MilestoneLines("m2", 20, "[Gold,3]", "", 6)}));
  Milestone(0).SetBoughtSkip();
  SetPoints(10);
  EXPECT_EQ(event->MilestonePurchasedCount(), 1);
  Restart();
  SetPoints(20);
  // The skip flag is not saved: a milestone reached after the load does not count.
  EXPECT_EQ(event->MilestonePurchasedCount(), 1);
  const auto calls = app::TelemetryRecorder::Default().Texts("MilestonesEventAnalytics");
  ASSERT_GE(calls.size(), 2u);
  EXPECT_NE(calls.front().find("event_milestone_reached"), std::string::npos);
}

TEST_F(MilestonesEventTest, TheActionBasedRewardsAreRegisteredUntilTheLastMilestoneUnlocks) {
  // Roster and spawner live on this test's stack, while the event is held by the fixture. Hence
  // the Drop() at the end: left to the fixture's destructor, Release() would run after both are
  // gone.
  events::LiveEventRoster roster{persistence::StorageDictionary()};
  ActionBasedEventRewardSpawner spawner(*gameState, roster);
  dependencies.ActionBasedEventRewardSpawner = &spawner;
  New(Join({RequiredLines(), MilestoneLines("m1", 10, "[Gold,3]", ""),
            testing::EventLines({"spawn.type = actionBasedEventReward", "spawn.actionType = CollectProfit",
                                 "spawn.reward = ZovUzidEventPoint,3", "spawn.minSpawnChance = 1",
                                 "spawn.maxSpawnChance = 1"})}));
  EXPECT_TRUE(spawner.IsSubscribed("R-1"));
  EXPECT_TRUE(event->CanEarnEventCurrencyOfType(foundation::CurrencyType::ZovUzidEventPoint));
  // m1 is the only milestone, so at 10 points the event has no more use for points and gives up
  // its subscription.
  SetPoints(10);
  EXPECT_FALSE(spawner.IsSubscribed("R-1"));
  EXPECT_FALSE(event->CanEarnEventCurrencyOfType(foundation::CurrencyType::ZovUzidEventPoint));
  // Spending one point falls below the target again and the event has to subscribe anew; the
  // registration follows the points in both directions.
  SetPoints(9);
  EXPECT_TRUE(spawner.IsSubscribed("R-1"));
  event->Cancel();
  EXPECT_FALSE(spawner.IsSubscribed("R-1"));
  Drop();
}

}  // namespace
}  // namespace fernwake::milestones
