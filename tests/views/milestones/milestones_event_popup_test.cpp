/*
 * Drives the event popup through a popup manager with shipped balance data and checks what the
 * player would see. A test builds an event from property lines with New, opens the popup on it
 * with Open, steps frames until the animations end, and then reads the views, the event, the
 * reward distributor or the log. New must come before Open, because the request points at the
 * event. The view of a closed popup is kept and used again, so a reference to it stays usable over
 * several openings in one test.
 */
#include "views/milestones/milestones_event_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "economy/rewards/reward_distributor.h"
#include "events/test_event.h"
#include "host/input/event_system.h"
#include "host/testing/pointer_actions.h"
#include "milestones/test_milestones_kind.h"
#include "popups/fake_tutorial_manager.h"
#include "tutorials/milestones_event_tutorials.h"
#include "support/minimal_balance.h"
#include "support/shipped_services.h"
#include "host/storage/resources.h"
#include "app/properties/properties_file_parser.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/economy/receive_reward_popup.h"

namespace fernwake::views {
namespace {

using milestones::testing::EventLines;
using milestones::testing::Join;
using milestones::testing::MilestoneLines;
using milestones::testing::RequiredLines;
using milestones::testing::TestMilestonesEvent;
using Tab = MilestonesEventTab;

// Milestone thresholds in Track are reached by earning this currency; SetPoints raises it.
constexpr const char* kPoints = "ZovUzidEventPoint";

// The running tutorial of an event, as the rewards row reads it.
struct FakeEventTutorial final : tutorials::IMilestonesEventTutorial {
  const foundation::EventBase* EventBase() const override { return Event; }
  bool CanShowPendingMilestones() const override { return CanShow; }
  // Set by the test, not owned; the event must outlive its use here.
  const foundation::EventBase* Event = nullptr;
  // False unless a test changes it.
  bool CanShow = false;
};
// One object plays both the tutorial manager and the source of the event tutorial, so a test that
// simulates a running tutorial sets the inherited Active as well as Running.
class EventTutorials final : public popups::testing::FakeTutorialManager, public IMilestonesEventTutorialSource {
 public:
  tutorials::IMilestonesEventTutorial* ActiveMilestonesEventTutorial() override { return Running; }
  // Not owned, and null while no event tutorial runs. A test that points it at a local must reset
  // it before that local goes away, since the fixture's destructor still steps the popups.
  tutorials::IMilestonesEventTutorial* Running = nullptr;
};

class MilestonesEventPopupTest : public testing::EconomyPopupTest {
 protected:
  MilestonesEventPopupTest() {
    fx.model.Balance = &balance.properties;
    fx.model.Game = &balance.gameState;
    fx.model.Rewards = &distributor;
    fx.model.Tutorials = &tutorials;
    // The receive-reward popup is registered too, because collecting a milestone reward opens it
    // on top of the event popup.
    fx.Initialize({MilestonesEventPopup::Template(), ReceiveRewardPopup::Template()});
    dependencies.RoutineRunner = &balance.runner;
    dependencies.RequestableAssets = &assets;
    dependencies.PopupManager = &fx.Manager();
    dependencies.GameState = &balance.gameState;
    dependencies.Properties = &balance.properties;
    dependencies.RewardDistributor = &distributor;
    // Tests count log entries exactly, so whatever the setup logged must not be included.
    Logs().Clear();
  }
  // Popups close first and get two frames to finish, while the event their request points at still
  // exists; only then is it released. A test that builds no event leaves the pointer null.
  ~MilestonesEventPopupTest() override {
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
    if (event) event->Release();
  }

  // Milestones of 10, 20, … points, each with a free Gold and a gold-pass Cash reward.
  static std::vector<std::string> Track(int milestones) {
    // Milestone 2, for example, needs 20 points and gives 2 Gold free and 200 Cash with the gold
    // pass.
    std::vector<std::string> lines = RequiredLines();
    for (int i = 1; i <= milestones; ++i) {
      auto more = MilestoneLines("m" + std::to_string(i), 10 * i, "[Gold," + std::to_string(i) + "]",
                                 "[Cash," + std::to_string(100 * i) + "]");
      lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
  }
  TestMilestonesEvent& New(const std::vector<std::string>& lines) {
    // Assigning destroys an earlier event, so a test that builds a second one first closes the
    // popup and releases the old event.
    event = std::make_unique<TestMilestonesEvent>(3600, events::ZovUzidEventSpecs("R-1", "", lines), dependencies);
    event->Initialize();
    return *event;
  }
  MilestonesEventPopup& Open(std::optional<Tab> tab = std::nullopt) {
    // The request carries the plain event pointer as well as a pointer bound to the event's
    // milestones lifetime. An empty tab leaves the choice to the event's selected tab.
    request = std::make_shared<tutorials::MilestonesEventPopupRequest>(
        event.get(), host::LifetimePtr<tutorials::IMilestonesEvent>(*event, event->MilestonesLifetime()), tab, nullptr);
    fx.Manager().RequestSinglePopup(request);
    fx.Step(2);
    return Popup();
  }
  MilestonesEventPopup& Popup() {
    // Looks among the created popups rather than the open ones, so it also finds the view after
    // closing. It needs one earlier Open in the test.
    auto it = fx.view.CreatedPopups().find(std::string(MilestonesEventPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return dynamic_cast<MilestonesEventPopup&>(*it->second);
  }
  bool EventPopupOpen() {
    // Looks at the top request alone: the answer is false when nothing is open, as the cast of a
    // null pointer gives null, and also while a reward popup lies above the event popup.
    return dynamic_cast<const tutorials::MilestonesEventPopupRequest*>(fx.Manager().TopPopupRequest().get()) != nullptr;
  }
  void SetPoints(int64_t amount) {
    // Points can only go up. With 10 owned, asking for 40 earns 30; asking for 10 or less does
    // nothing. The difference is earned through the game state, not written into the event.
    const int64_t owned = balance.gameState.Balance().GetValue(kPoints);
    if (amount > owned)
      balance.gameState.EarnCurrencies(app::Currency(kPoints, amount - owned),
                                       foundation::CurrenciesEarnedReason::ZovUzidEvent);
  }
  MilestonesEventPopupRewardsContentRewardsContainerView& Rewards(MilestonesEventPopup& popup) {
    return *popup._rewardsContent->_rewardsContainer;
  }
  void StepUntilStill(MilestonesEventPopup& popup, int frames = 200) {
    // Gives up silently after the frame limit, so a stuck animation shows as a failure in the
    // checks that follow.
    for (int i = 0; i < frames && popup.IsAnimating(); ++i) fx.Step();
  }
  // Does a tap at the middle of the object reach it (or one of its children) through the raycasters?
  static bool TapReaches(host::GameObject& object) {
    host::PointerData tap;
    tap.position = host::RectTransform::Ensure(object).GetWorldBox().center();
    std::vector<host::RaycastResult> hits;
    // The scene's event system, as the game scene holds one; this fixture builds none of its own.
    if (host::EventSystem::current() == nullptr) host::GameObject::Create("EventSystem").Add<host::EventSystem>();
    host::EventSystem::current()->RaycastAll(tap, hits);
    // Each hit is followed up through its parents, because the raycast may report a child, such as
    // a label, instead of the object itself. A hit anywhere in the list counts, not just the front
    // one.
    for (const host::RaycastResult& hit : hits) {
      if (!hit.gameObject) continue;
      for (host::Transform* t = &hit.gameObject->transform(); t != nullptr; t = t->parent())
        if (&t->gameObject() == &object) return true;
    }
    return false;
  }
  // The player taps Collect on the open receive-reward popup; false when none is open.
  bool CollectRewardPopup() {
    // Holding the request keeps it alive, so comparing its pointer with the popup's current
    // request below cannot match a new request at the same address.
    const auto shown = fx.Manager().TopPopupRequest();
    if (dynamic_cast<const app::ReceiveRewardPopupRequest*>(shown.get()) == nullptr) return false;
    auto it = fx.view.CreatedPopups().find(std::string(ReceiveRewardPopup::Type.Key()));
    if (it == fx.view.CreatedPopups().end()) return false;
    auto& popup = dynamic_cast<ReceiveRewardPopup&>(*it->second);
    // The tap is sent after the popup reports itself open; the limit of 40 frames keeps a popup
    // that never opens from hanging the test.
    for (int i = 0; i < 40 && !popup.IsOpened(); ++i) fx.Step();
    host::Click(popup._collectButton->gameObject());
    // Closed, or showing the next reward of the queue.
    for (int i = 0; i < 40 && popup.Request() == shown; ++i) fx.Step();
    return popup.Request() != shown;
  }
  int ReceiveRewardPopups() {
    int count = 0;
    // Goes through all opened requests, not just the top one, so a second reward popup hidden
    // beneath the first would be counted.
    for (const auto& opened : fx.Manager().OpenedPopupRequests())
      if (dynamic_cast<const app::ReceiveRewardPopupRequest*>(opened.get()) != nullptr) ++count;
    return count;
  }

  // Members are built in this order and destroyed in reverse. The distributor reads its property
  // lists from balance, so balance must stand before it; the event stands after the services and
  // dependencies it is built with, and so goes away before them.
  EventTutorials tutorials;
  fernwake::testing::ShippedGameServices balance{fernwake::testing::ShippedRoutines::OnEngine, "FRIEND-1"};
  events::testing::FakeRequestableAssets assets;
  economy::RewardDistributor distributor{persistence::StorageDictionary(), balance.properties.BuildingPropertiesList(),
                                         balance.properties.WalkerPropertiesList()};
  events::EventBase::Dependencies dependencies;
  std::unique_ptr<TestMilestonesEvent> event;
  // Declared after the event, so it is destroyed first and does not outlast what it points at.
  std::shared_ptr<tutorials::MilestonesEventPopupRequest> request;
};

// Five milestones give four row items, and the fifth has its own view. Item i holds milestone i,
// although the items appear from the last one to the first.
TEST_F(MilestonesEventPopupTest, OpensOnRewardsWithTheTrackInMilestoneOrderAndTheLastMilestoneApart) {
  New(Track(5));
  MilestonesEventPopup& popup = Open();
  ASSERT_TRUE(EventPopupOpen());
  EXPECT_EQ(popup.AvailableTabs(), (std::vector<Tab>{Tab::Rewards}));
  EXPECT_EQ(popup.ShownTab(), Tab::Rewards);
  EXPECT_EQ(popup.AnalyticsScreenName(), "milestones_event");
  // The header counts down the event's hour.
  EXPECT_NE(popup._eventTimer->gameObject().Get<ui::VRNText>()->text(), "");
  auto& rewards = Rewards(popup);
  ASSERT_EQ(rewards.Items().size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rewards.Items()[i]->Milestone(), event->Milestones()[i]) << i;
  EXPECT_TRUE(rewards._finalMilestoneView->gameObject().activeInHierarchy());
  EXPECT_EQ(rewards._finalMilestoneView->State(), FinalRewardState::Locked);
  // The first visit shows from the end of the row: each item two steps after the one behind it,
  // its free reward one step after its gold one.
  const float offset = rewards.Items()[0]->_goldPassRewardView->_tweenOffset;
  // Answers -1 for a reward with no pending delay, which is how one that has already started is
  // told apart from one still waiting.
  auto delay = [&](size_t item, bool gold) {
    auto& view = gold ? rewards.Items()[item]->_goldPassRewardView : rewards.Items()[item]->_freePassRewardView;
    return view->PendingShowDelay().value_or(-1.0f);
  };
  // The fourth item's gold reward (index 0) has started already; the rest still wait.
  EXPECT_LT(delay(3, true), 0.0f);
  // Differences are compared, not the delays themselves, so the frames Open has already stepped do
  // not matter. Item 0's gold reward has index 6 and item 1's has index 4, hence two offsets.
  EXPECT_NEAR(delay(0, true) - delay(1, true), 2 * offset, 1e-4f);
  EXPECT_NEAR(delay(1, true) - delay(2, true), 2 * offset, 1e-4f);
  EXPECT_NEAR(delay(0, false) - delay(0, true), offset, 1e-4f);
  EXPECT_GT(delay(0, true), 0.0f);
  EXPECT_FALSE(popup.TakesTouches());
  EXPECT_TRUE(event->IsRewardsTabOpened());
  EXPECT_EQ(rewards.Items()[0]->_freePassRewardView->_rewardItemView->ShownPreview(), "currency");
  // The first milestone of Track gives 1 Gold.
  EXPECT_EQ(rewards.Items()[0]->_freePassRewardView->_rewardItemView->_amountText->text(), "1x");
  // The variant's art: the selected tab wears the selected tab picture, the popup its background.
  const auto& tabSprite = popup._tabController->_tabs.front()->_buttonImage->sprite();
  ASSERT_NE(tabSprite, nullptr);
  EXPECT_EQ(tabSprite->name, "MilestonesEventTabSelected");
  ASSERT_NE(popup._backgroundImage->sprite(), nullptr);
  EXPECT_EQ(popup._backgroundImage->sprite()->name, "MilestonesEventBackground");
}

TEST_F(MilestonesEventPopupTest, ASavedOrRequestedTasksTabOpensOnRewardsSinceTheTasksTabIsNotOffered) {
  New(Track(3));
  event->SetSelectedTab(Tab::Tasks);
  std::vector<Tab> changes;
  {
    MilestonesEventPopup& popup = Open();
    EXPECT_EQ(popup.ShownTab(), Tab::Rewards);
    // This event has no tasks: the Tasks button is hidden and the tasks areas are none.
    ASSERT_NE(popup._tabController->GetTab(Tab::Tasks, false), nullptr);
    EXPECT_FALSE(popup._tabController->GetTab(Tab::Tasks, false)->IsVisible());
    EXPECT_EQ(popup.DailyTasksMaskTransform(), nullptr);
    EXPECT_EQ(popup.OngoingTasksDiscardButtonMaskTransform(), nullptr);
    EXPECT_NE(popup.GetTabMask(Tab::Rewards), nullptr);
    EXPECT_TRUE(popup._rewardsContent->gameObject().activeInHierarchy());
  }
  // The first opening leaves Rewards as the tab last shown, which is what the second half needs.
  fx.Manager().CloseAllPopups(true);
  fx.Step(2);
  MilestonesEventPopup& popup = Popup();
  auto token = popup.ContentChangedEvent.Subscribe([&](Tab tab) { changes.push_back(tab); });
  // The tab the popup last showed is still selected: it shows at once, reports the change, and
  // leaves the event's saved tab alone.
  event->SetSelectedTab(Tab::Tasks);
  // Both the saved and the requested tab are now Tasks, so neither can be the source of the
  // Rewards tab that appears.
  Open(Tab::Tasks);
  EXPECT_EQ(popup.ShownTab(), Tab::Rewards);
  EXPECT_EQ(changes, (std::vector<Tab>{Tab::Rewards}));
  EXPECT_EQ(event->SelectedTab(), Tab::Tasks);
  // The handler writes to a local vector while the popup outlives the test body, so it must be
  // removed here.
  popup.ContentChangedEvent.Unsubscribe(token);
}

// With 40 points, four of the eight milestones are reached, so the last reached item is the fourth
// of seven and the target lies past the row's start.
TEST_F(MilestonesEventPopupTest, TheIntroBlocksTouchesUntilItEndsAndALaterVisitScrollsStraightToTheLastReachedItem) {
  New(Track(8));
  SetPoints(40);
  MilestonesEventPopup& popup = Open();
  auto& rewards = Rewards(popup);
  int started = 0, completed = 0;
  auto a = popup.AnimationStartedEvent.Subscribe([&] { ++started; });
  auto b = popup.AnimationCompletedEvent.Subscribe([&] { ++completed; });
  // Open has stepped two frames, and the intro must still be running for the touch checks to mean
  // anything.
  ASSERT_TRUE(rewards.IsIntroRunning());
  EXPECT_FALSE(popup.TakesTouches());
  // A tap during the intro reaches nothing of the popup.
  host::GameObject& collect = popup._closeButton->gameObject();
  // These frames fall into the intro's wait at the row's end, so the position is still exactly 1.
  // The object probed for taps is the popup's close button.
  fx.Step(3);
  EXPECT_FLOAT_EQ(rewards.ScrollPosition(), 1.0f);
  EXPECT_FALSE(TapReaches(collect));
  StepUntilStill(popup);
  EXPECT_FALSE(rewards.IsIntroRunning());
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(popup.TakesTouches());
  EXPECT_TRUE(TapReaches(collect));
  const float target = rewards.TargetPosition();
  EXPECT_GT(target, 0.0f);
  EXPECT_NEAR(rewards.ScrollPosition(), target, 1e-3f);

  fx.Manager().CloseAllPopups(true);
  fx.Step(2);
  // No wait for animations follows this opening: the position and the touches are checked right
  // after it, which fails if the intro plays again.
  Open();
  EXPECT_FALSE(Rewards(popup).IsIntroRunning());
  EXPECT_TRUE(popup.TakesTouches());
  EXPECT_NEAR(Rewards(popup).ScrollPosition(), target, 1e-3f);
  popup.AnimationStartedEvent.Unsubscribe(a);
  popup.AnimationCompletedEvent.Unsubscribe(b);
}

// Ten points match the first threshold exactly, which already makes the reward collectable.
TEST_F(MilestonesEventPopupTest, ADoubleTapOnCollectOpensOneRewardPopupThatPaysOnce) {
  New(Track(3));
  SetPoints(10);
  MilestonesEventPopup& popup = Open();
  StepUntilStill(popup);
  auto& free = *Rewards(popup).Items()[0]->_freePassRewardView;
  ASSERT_TRUE(free._collectButton->gameObject().activeInHierarchy());
  // A tap on the reward describes it; once it is collected a tap shows nothing.
  auto& tooltip = *Rewards(popup)._tooltip;
  // The frame button toggles the tooltip: the first tap opens it on this reward's anchor, the
  // second closes it.
  host::Click(free._frameButton->gameObject());
  fx.Step(5);
  EXPECT_TRUE(tooltip.gameObject().activeSelf());
  EXPECT_EQ(tooltip.CurrentTarget(), free._tooltipAnchor.get());
  host::Click(free._frameButton->gameObject());
  fx.Step(10);
  EXPECT_FALSE(tooltip.gameObject().activeSelf());
  host::Click(free._collectButton->gameObject());
  // No frame passes between the two taps, so the first one must block the second at once and not
  // wait for the next update.
  host::Click(free._collectButton->gameObject());
  fx.Step(2);
  EXPECT_EQ(ReceiveRewardPopups(), 1);
  ASSERT_TRUE(CollectRewardPopup());
  // Paid once: one reward of 1 Gold waits for the distributor to hand out.
  ASSERT_EQ(distributor.PendingRewards().size(), 1u);
  EXPECT_EQ(distributor.PendingRewards().front().Reward().Currencies().GetValue("Gold"), 1);
  EXPECT_TRUE(event->Milestones()[0]->FreePassReward().IsCollected());
  EXPECT_TRUE(free._checkmark->activeSelf());
  EXPECT_FALSE(free._collectButton->gameObject().activeSelf());
  // Clicks are sent straight to both objects, even though the collect button is hidden by now;
  // neither may open a popup or the tooltip.
  host::Click(free._collectButton->gameObject());
  host::Click(free._frameButton->gameObject());
  fx.Step(5);
  EXPECT_EQ(ReceiveRewardPopups(), 0);
  EXPECT_FALSE(tooltip.gameObject().activeSelf());
}

TEST_F(MilestonesEventPopupTest, AGoldPassBoughtWhileOpenSweepsTheRowAndUnlocksTheGoldRewards) {
  New(Track(5));
  SetPoints(10);
  MilestonesEventPopup& popup = Open();
  // The intro has to finish first, so that the handler added below counts the completion of the
  // sweep alone.
  StepUntilStill(popup);
  auto& rewards = Rewards(popup);
  auto& gold = *rewards.Items()[0]->_goldPassRewardView;
  EXPECT_TRUE(gold._lockIcon->activeSelf());
  int completed = 0;
  auto token = popup.AnimationCompletedEvent.Subscribe([&] { ++completed; });
  event->SetGoldPassPurchased();
  // Checked without stepping a frame: the purchase itself must start the sweep, block touches and
  // hide the gold pass button.
  EXPECT_TRUE(rewards.IsSweepRunning());
  EXPECT_FALSE(popup.TakesTouches());
  EXPECT_FALSE(popup._rewardsContent->_passesContainer->_goldPassButton->gameObject().activeSelf());
  StepUntilStill(popup);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(popup.TakesTouches());
  // The sweep ends at the row's start, not at the last reached item as the intro does.
  EXPECT_FLOAT_EQ(rewards.ScrollPosition(), 0.0f);
  EXPECT_FALSE(gold._lockIcon->activeSelf());
  // The fifth milestone needs 50 points and 10 are owned, so the bought pass moves the final
  // reward from Locked to NotEnoughCurrency.
  EXPECT_EQ(rewards._finalMilestoneView->State(), FinalRewardState::NotEnoughCurrency);
  popup.AnimationCompletedEvent.Unsubscribe(token);
}

TEST_F(MilestonesEventPopupTest, ClosesWhenTheEventIsCancelledButStaysOpenWhenItExpires) {
  struct Case {
    const char* name;
    std::function<void(TestMilestonesEvent&)> act;
    bool closes;
  } cases[] = {
      {"expired", [](TestMilestonesEvent& e) { e.TryExpireEvent(); }, false},
      {"cancelled", [](TestMilestonesEvent& e) { e.Cancel(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Releases the event of the previous case, whose popup was closed at the end of the loop body;
    // in the first round there is none.
    if (event) event->Release();
    New(Track(2));
    Open();
    ASSERT_TRUE(EventPopupOpen());
    c.act(*event);
    fx.Step(3);
    EXPECT_EQ(EventPopupOpen(), !c.closes);
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
  }
}

// Twenty points reach both milestones, and the gold pass is bought because a milestone counts as
// Completed only with its gold reward collected too.
TEST_F(MilestonesEventPopupTest, CompletingTheLastMilestoneWhileOpenClosesThePopup) {
  New(Track(2));
  SetPoints(20);
  MilestonesEventPopup& popup = Open();
  StepUntilStill(popup);
  event->SetGoldPassPurchased();
  StepUntilStill(popup);
  // Every reward, collected through its popup.
  for (MilestonesEventMilestone* milestone : event->Milestones()) {
    milestone->Collect();
    fx.Step(2);
    // The loop stops as soon as no reward popup is on top; the limit of four bounds it if the
    // queue never empties.
    for (int i = 0; i < 4 && CollectRewardPopup(); ++i) fx.Step(2);
  }
  fx.Step(3);
  for (MilestonesEventMilestone* milestone : event->Milestones())
    EXPECT_EQ(milestone->State(), MilestoneState::Completed);
  EXPECT_FALSE(EventPopupOpen());
}

// The last milestone goes to the final view, so a single one leaves the row nothing to show. The
// popup then skips the intro and takes touches from the start.
TEST_F(MilestonesEventPopupTest, WithFewerThanTwoMilestonesTheTrackAndTheFinalViewStayHiddenAndThePopupWorks) {
  New(Track(1));
  MilestonesEventPopup& popup = Open();
  ASSERT_TRUE(EventPopupOpen());
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Error, "There are not enough milestones"));
  auto& rewards = Rewards(popup);
  EXPECT_TRUE(rewards.Items().empty());
  EXPECT_FALSE(rewards._finalMilestoneView->gameObject().activeSelf());
  EXPECT_FALSE(rewards._scrollArea->gameObject().activeSelf());
  EXPECT_TRUE(popup.TakesTouches());
  EXPECT_EQ(popup.GetFirstCollectableRewardMaskTransform(), nullptr);
  // A gold pass bought now has no row to sweep but still ends its animation.
  int completed = 0;
  // Waiting code would never go on if the completion event were skipped for an empty row, so
  // exactly one is expected.
  auto token = popup.AnimationCompletedEvent.Subscribe([&] { ++completed; });
  event->SetGoldPassPurchased();
  StepUntilStill(popup);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(popup.TakesTouches());
  popup.AnimationCompletedEvent.Unsubscribe(token);
}

// Six milestones use five pooled items, since the final one has its own view. If the second
// opening created new items, the five returned ones would still be available; 0 shows that they
// were taken again.
TEST_F(MilestonesEventPopupTest, ItemsGoBackToThePoolOnCloseAndAreReusedAtTheNextOpening) {
  New(Track(6));
  MilestonesEventPopup& popup = Open();
  auto& pool = *Rewards(popup)._itemPool;
  EXPECT_EQ(pool.UsedCount(), 5u);
  fx.Manager().CloseAllPopups(true);
  fx.Step(2);
  EXPECT_EQ(pool.AvailableCount(), 5u);
  EXPECT_TRUE(Rewards(popup).Items().empty());
  Open();
  EXPECT_EQ(pool.AvailableCount(), 0u);
  EXPECT_EQ(Rewards(popup).Items().size(), 5u);
}

// Two milestones with a free and a gold reward each make 2 * 2 = 4. The pass is bought before
// opening; without it the two gold rewards would not be waiting.
TEST_F(MilestonesEventPopupTest, TheBadgeCountsTheWaitingRewardsOfEveryMilestoneTheFinalOneIncluded) {
  New(Track(2));
  event->SetGoldPassPurchased();
  SetPoints(20);
  MilestonesEventPopup& popup = Open();
  auto& tab = *popup._tabController->_tabs.front();
  EXPECT_EQ(tab.HighlightedAmount(), 4);
}

// The points are the same as in the intro test, where the target is above 0, so a final position
// of 0 here comes from the tutorial.
TEST_F(MilestonesEventPopupTest, WhileTheEventsTutorialRunsTheRowStaysAtItsStartAndTapsOnRewardsAndTheBackKeyDoNothing) {
  New(Track(8));
  SetPoints(40);
  popups::testing::FakeTutorial running;
  FakeEventTutorial eventTutorial;
  eventTutorial.Event = event.get();
  tutorials.Active = &running;
  tutorials.Running = &eventTutorial;
  MilestonesEventPopup& popup = Open();
  auto& rewards = Rewards(popup);
  StepUntilStill(popup);
  // The intro ends at the row's start, and the reached milestones play their pending state.
  EXPECT_FLOAT_EQ(rewards.ScrollPosition(), 0.0f);
  EXPECT_TRUE(popup.TakesTouches());
  auto& free = *rewards.Items()[0]->_freePassRewardView;
  // On a row without a tutorial this tap opens the tooltip.
  host::Click(free._frameButton->gameObject());
  fx.Step(5);
  EXPECT_FALSE(rewards._tooltip->gameObject().activeSelf());
  popup.OnBackButtonPressed();
  fx.Step(3);
  EXPECT_TRUE(EventPopupOpen());
  // A tap on the background does nothing either.
  popup.OnModalBackgroundClicked();
  fx.Step(3);
  EXPECT_TRUE(EventPopupOpen());

  // Both point at locals of this test and are cleared before those go away. The same back press
  // then closes the popup, which shows that the tutorial alone was holding it.
  tutorials.Active = nullptr;
  tutorials.Running = nullptr;
  popup.OnBackButtonPressed();
  fx.Step(10);
  EXPECT_FALSE(EventPopupOpen());
}

TEST_F(MilestonesEventPopupTest, ARewardTheGameCannotDrawShowsAStandInAndIsLoggedOnceOverTwoOpenings) {
  // The first milestone's free reward is only a building the balance does not know, the second's a
  // card that has no record; the third's a card that has one.
  std::vector<std::string> lines = RequiredLines();
  // Four milestones make three row items, one for each kind of reward under test; the fourth fills
  // the final view.
  for (const auto& more : {MilestoneLines("m1", 10, "", "[Cash,100]"), EventLines({"m1.freeBuildingReward = noSuchHabitat"}),
                           MilestoneLines("m2", 20, "[DodoCard,1]", "[Cash,200]"),
                           MilestoneLines("m3", 30, "[TriceratopsCard,1]", "[Cash,300]"), MilestoneLines("m4", 40, "[Gold,4]", "")})
    lines.insert(lines.end(), more.begin(), more.end());
  New(lines);
  // Counts just the warnings that name the unknown building, so other warnings do not disturb the
  // result.
  const auto buildingWarnings = [this] {
    int count = 0;
    for (const std::string& line : Logs().Texts(host::LogLevel::Warning)) count += line.find("noSuchHabitat") != std::string::npos;
    return count;
  };
  EXPECT_EQ(buildingWarnings(), 1) << "the unknown building, when the event's properties are read";
  for (int opening = 0; opening < 2; ++opening) {
    MilestonesEventPopup& popup = Open();
    StepUntilStill(popup);
    const auto& items = Rewards(popup).Items();
    ASSERT_EQ(items.size(), 3u);
    // The cases hold references to the item views, which go back to the pool on closing, so the
    // table is built anew for each opening.
    struct Case {
      const char* name;
      const MilestonesEventPopupRewardsContentMilestoneRewardItemView& item;
      const char* preview;
      bool missingMarker;
    } cases[] = {
        {"unknown building", *items[0]->_freePassRewardView->_rewardItemView, "currency", true},
        {"card without record", *items[1]->_freePassRewardView->_rewardItemView, "currency", false},
        {"card with record", *items[2]->_freePassRewardView->_rewardItemView, "card", false},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(c.item.ShownPreview(), c.preview) << c.name;
      EXPECT_FALSE(c.item.ExclusiveIconShown()) << c.name << ": no shipped habitat is sold nowhere";
      // The picture check applies to the currency preview. An unknown building shows a sprite
      // marked as missing, while the card without a record shows an ordinary one.
      if (std::string(c.preview) != "currency") continue;
      const auto& sprite = c.item._currencyImage->sprite();
      ASSERT_NE(sprite, nullptr) << c.name;
      EXPECT_EQ(sprite->missing, c.missingMarker) << c.name;
    }
    fx.Manager().CloseAllPopups(true);
    fx.Step(3);
  }
  // Checked after both openings, so logging the card again at the second one would give 2.
  EXPECT_EQ(Logs().Count(host::LogLevel::Error), 1u) << "the card without its record, once";
  EXPECT_EQ(buildingWarnings(), 1);
}

// Works on a changed copy of the shipped properties text, in which the only habitat line edited is
// the Triceratops one.
TEST_F(MilestonesEventPopupTest, ACardRewardIsExclusiveOnlyWhenItsAnimalHasHabitatsAndNoneIsSoldAnywhere) {
  std::string text = *host::Resources::LoadText("fern.objects.properties");
  const std::string sold = "triceratopsHabitat.availability = Shop,CardPack";
  // Stops the test if the shipped line has changed, since replacing at npos would throw instead of
  // failing with a clear message.
  ASSERT_NE(text.find(sold), std::string::npos);
  text.replace(text.find(sold), sold.size(), "triceratopsHabitat.availability = Nowhere");
  // A card of an animal that no habitat keeps.
  text += "\n" + fernwake::testing::CardRecordText("lonely", "Gallimimus");
  const app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(text), "test"};
  struct Case {
    const char* card;
    std::optional<bool> exclusive;
  } cases[] = {{"TriceratopsCard", true}, {"TyrannosaurusRexCard", false}, {"lonelyCard", false}, {"DodoCard", std::nullopt}};
  // Three answers are kept apart: true when the animal has habitats and none is sold, false when
  // one is sold or there are none at all, and no value when the card has no record.
  for (const Case& c : cases) EXPECT_EQ(IsExclusiveCardReward(properties, c.card), c.exclusive) << c.card;
}

// Art exists for one default of each kind, red and blue, so the header color tells which default a
// variant without art received.
TEST(MilestonesEventAssetCollectionTest, AVariantWithoutArtShowsItsKindsDefaultLoggedOnce) {
  host::LogCapture logs;
  MilestonesEventVisuals zov;
  zov.headerColor = {1, 0, 0, 1};
  MilestonesEventVisuals zuder;
  zuder.headerColor = {0, 0, 1, 1};
  const MilestonesEventAssetCollection collection(
      {{MilestonesEventType::ZovUzidDefault, zov}, {MilestonesEventType::ZuderAdazuvBoneBash, zuder}});
  struct Case {
    MilestonesEventType type;
    host::Color header;
  } cases[] = {{MilestonesEventType::ZovUzidFern, zov.headerColor},
               {MilestonesEventType::ZuderAdazuvFangFestival, zuder.headerColor},
               {MilestonesEventType::ZovUzidFern, zov.headerColor}};
  for (const Case& c : cases) {
    const MilestonesEventVisuals* visuals = collection.Get(c.type);
    ASSERT_NE(visuals, nullptr);
    EXPECT_EQ(visuals->headerColor, c.header);
  }
  // Three lookups give two errors, because the second request for ZovUzidFern must not log again.
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 2u);
  // The stand-in art covers every variant.
  for (int type = 0; type <= static_cast<int>(MilestonesEventType::ZuderAdazuvFangFestival); ++type)
    EXPECT_NE(MilestonesEventAssetCollection::StandIn().Get(static_cast<MilestonesEventType>(type)), nullptr);
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 2u);
}

}  // namespace
}  // namespace fernwake::views
