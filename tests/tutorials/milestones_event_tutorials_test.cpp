// The two event tutorials over a milestone event double and a director double: binding the event,
// the silent ends, the steps driven by continue, popups, tabs and claims, and the saved step.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tutorials/tutorial_fixture.h"
#include "tutorials/milestones_event_tutorials.h"

namespace fernwake::tutorials::testing {
namespace {

// Plays both roles a running event has here: the `EventBase` the director hands out and the
// `IMilestonesEvent` the tutorial questions. Tests steer a run by changing the public fields
// between steps and read the counters and recorded requests afterwards.
class MilestonesEventDouble final : public foundation::EventBase, public IMilestonesEvent {
 public:
  bool IsTutorialFinished() const override { return tutorialFinished; }
  // Nothing in the double clears this flag again, so once a run has finished properly the same
  // event is refused for another run. A test that needs a new run takes another event.
  void SetTutorialFinished() override { tutorialFinished = true; }
  bool IsGoldPassPurchased() const override { return goldPass; }
  // Only counts the call and queues no request. A step that waits for the gold pass popup
  // therefore stays put until the test opens one itself with `OpenGoldPassPopup`.
  void OpenGoldPassPopup() override { ++goldPassPopups; }
  app::Currency MilestonesEventCurrency() const override { return app::Currency("ZovUzidEventPoint", 0); }
  const economy::RequestableAsset* EventAsset() const override { return nullptr; }
  // Answers from the field at the moment of the call, so a test may alter `milestones[0]` just
  // before a continue and the tutorial decides on the new values.
  std::vector<MilestoneRewardsState> MilestoneRewardsStates() const override { return milestones; }
  // Keeps the request instead of opening a popup. The step that follows ends when the test calls
  // `OpenInfoPopup`.
  void RequestInfoPopup(const MilestonesEventInfoPopupRequestData& data) override { infoRequests.push_back(data); }

  // The handle is made from this object and its own token, so the double has to outlive whatever
  // uses the handle as a live event.
  host::LifetimePtr<IMilestonesEvent> Ptr() { return host::LifetimePtr<IMilestonesEvent>(*this, lifetime); }

  bool tutorialFinished = false;
  bool goldPass = false;
  int goldPassPopups = 0;
  // The first milestone reached, its free reward waiting.
  std::vector<MilestoneRewardsState> milestones{{false, false, true}, {}};
  std::vector<MilestonesEventInfoPopupRequestData> infoRequests;
  // Nothing here reads the number. The pointer serves as the token that `Ptr` passes on, owned by
  // the double itself.
  std::shared_ptr<const int> lifetime = std::make_shared<const int>(0);
};

// Both queries read the `running` list. A test can fill that list in two ways: pushing into it
// directly changes the answers without telling anyone, while `Add` and `Remove` also raise the
// events that make the tutorial start or stop.
class MilestonesDirectorDouble final : public IEventDirector {
 public:
  bool HasActiveEvent(foundation::EventType type) const override {
    return std::any_of(running.begin(), running.end(), [type](const Running& r) { return r.type == type; });
  }
  // Gives the first entry of the type, in the order added, that the predicate accepts; an empty
  // predicate accepts the first of the type. With a finished event listed before an unfinished
  // one, a predicate that rejects the finished one yields the second.
  foundation::EventBase* GetActiveEvent(foundation::EventType type, const Predicate& predicate) const override {
    for (const Running& r : running)
      if (r.type == type && (!predicate || predicate(*r.event))) return r.event;
    return nullptr;
  }
  host::Event<foundation::EventBase&>& EventAddedEvent() override { return added; }
  host::Event<foundation::EventBase&>& EventRemovedEvent() override { return removed; }

  // The entry goes into the list before the event is raised, because a handler that asks the
  // director during the raise must already find it. With the order reversed the tutorial would see
  // no active event and would not begin.
  void Add(foundation::EventType type, MilestonesEventDouble& event) {
    running.push_back({type, &event});
    added.Raise(event);
  }
  // Erases first and raises second, so handlers that query the director no longer find the event
  // that is going. Entries are matched by address, so other events of the same kind stay.
  void Remove(MilestonesEventDouble& event) {
    std::erase_if(running, [&event](const Running& r) { return r.event == &event; });
    removed.Raise(event);
  }

  // The pointer does not own the event. Whoever adds one keeps it alive while it is listed: the
  // fixture's own members do, and so does `pool` for the table rows.
  struct Running {
    foundation::EventType type;
    foundation::EventBase* event;
  };
  std::vector<Running> running;
  host::Event<foundation::EventBase&> added, removed;
};

class MilestonesEventTutorialTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    // Past the initial tutorial, which the event tutorials wait for.
    AtLevel(5);
  }

  // Builds a manager whose catalogue holds just the one event tutorial, so nothing else competes
  // to become active. The factory stores the new tutorial through a reference to a local variable,
  // so the manager has to call it during construction; the dereference at the end relies on that
  // too.
  template <class T>
  T& MakeEventTutorial(foundation::TutorialType type) {
    // The previous manager goes before the next is built over the same `managerNode`, so a test
    // may call this repeatedly, as a reload of the saved game would.
    Unmake();
    T* made = nullptr;
    TutorialCatalogue catalogue{{type, [this, &made](const TutorialArguments& arguments) {
                                   auto tutorial = std::make_unique<T>(arguments, eventDirector);
                                   made = tutorial.get();
                                   return tutorial;
                                 }}};
    TutorialManagerServices base = Services();
    // Copies the fixture's services one by one and puts the director double in the last place. The
    // initializer is positional, so the order here must match the members of
    // `TutorialManagerServices`.
    TutorialManagerServices services{base.featureFlags, base.interstitialAds, base.islandsManager,
                                     base.popupManager, base.gameStats,       base.gameState,
                                     base.dialogManager, base.breedingManager, eventDirector};
    manager = std::make_unique<TutorialManager>(managerNode, services, catalogue);
    // Connects the recording behind `Take()` to the new manager. It has to be repeated for each
    // manager, as does setting the intermediary below, which would otherwise still point into the
    // old one.
    Follow(*manager);
    intermediary.SetTutorialManager(&manager->Intermediary());
    return *made;
  }
  ZovUzidEventTutorial& MakeZovUzid() { return MakeEventTutorial<ZovUzidEventTutorial>(TutorialType::ZovUzidEvent); }
  ZuderAdazuvEventTutorial& MakeZuderAdazuv() {
    return MakeEventTutorial<ZuderAdazuvEventTutorial>(TutorialType::ZuderAdazuvEvent);
  }

  // The request carries its event, and that is how the tutorial tells its own popup from
  // another's: opened for `otherEvent`, it leaves the state at `HighlightButton`.
  std::shared_ptr<MilestonesEventPopupRequest> OpenEventPopup(MilestonesEventDouble& event) {
    auto request = std::make_shared<MilestonesEventPopupRequest>(&event, event.Ptr(), std::nullopt, nullptr);
    popups.RequestInActiveSequence(request);
    return request;
  }
  // Stands for the popup that the recorded info request asked for. It moves the tutorial on from
  // `HighlightHowToPlay`, provided it belongs to the event the run is bound to.
  std::shared_ptr<MilestonesEventInfoPopupRequest> OpenInfoPopup(MilestonesEventDouble& event) {
    auto request =
        std::make_shared<MilestonesEventInfoPopupRequest>(&event, event.Ptr(), MilestonesEventInfoItems{},
                                                          std::nullopt, false, true);
    popups.RequestInActiveSequence(request);
    return request;
  }
  // Takes the run from `HighlightGoldPass` to `Outro`. The null and false arguments are parts of
  // the request that these tests do not use.
  std::shared_ptr<GoldPassPopupRequest> OpenGoldPassPopup(MilestonesEventDouble& event) {
    auto request = std::make_shared<GoldPassPopupRequest>(&event, nullptr, nullptr, nullptr, false);
    popups.RequestInActiveSequence(request);
    return request;
  }
  // The saved step as a later run reads it (the default while none was written).
  int32_t StoredStep(TutorialType type) {
    // The two tutorials start from different defaults, `ExplainRewards` for Zov Uzid and
    // `HighlightEventCurrency` for Zuder Adazuv, so the fallback has to follow the type.
    const int32_t fallback = type == TutorialType::ZovUzidEvent
                                 ? static_cast<int32_t>(ZovUzidEventTutorial::DefaultHighestReachedState)
                                 : static_cast<int32_t>(ZuderAdazuvEventTutorial::DefaultHighestReachedState);
    // One key serves both tutorials without a clash, because each type has its own node.
    return Node(type).Get<int32_t>(std::string(ZovUzidEventTutorial::HighestReachedStateKey), fallback);
  }

  // A fresh event and a fresh saved node for one row of a table; the director runs only it.
  MilestonesEventDouble& FreshRow() {
    // Popups go first, then the manager, then the saved data and the list, so the next row meets
    // no open popup, no bound run and no saved step of the row before. The returned event is not
    // yet running: the caller creates the tutorial and then calls `Add`, which starts it.
    popups.CloseAllPopups(true);
    Unmake();
    managerNode = StorageDictionary{};
    eventDirector.running.clear();
    // Earlier events stay alive in the pool until the fixture ends, so a leftover pointer from a
    // previous row does not dangle. Holding them by `unique_ptr` keeps their addresses, and the
    // returned reference, steady when the vector grows.
    return *pool.emplace_back(std::make_unique<MilestonesEventDouble>());
  }

  MilestonesDirectorDouble eventDirector;
  MilestonesEventDouble event;
  MilestonesEventDouble otherEvent;
  std::vector<std::unique_ptr<MilestonesEventDouble>> pool;
};

using ZovState = ZovUzidEventTutorial::TutorialState;
using ZuderState = ZuderAdazuvEventTutorial::TutorialState;

// ---- the base: binding, repeatability and the silent ends

TEST_F(MilestonesEventTutorialTest, BeginsOnlyForAnActiveEventWhoseTutorialIsNotFinished) {
  ZovUzidEventTutorial& tutorial = MakeZovUzid();
  EXPECT_FALSE(tutorial.CanBegin()) << "no event";
  // Pushed straight into the list rather than through `Add`, so no trigger fires and `CanBegin` is
  // tested without the tutorial starting by itself.
  eventDirector.running.push_back({foundation::EventType::ZuderAdazuv, &event});
  EXPECT_FALSE(tutorial.CanBegin()) << "an event of the other kind";
  eventDirector.running.clear();
  event.tutorialFinished = true;
  eventDirector.running.push_back({foundation::EventType::ZovUzid, &event});
  EXPECT_FALSE(tutorial.CanBegin()) << "its tutorial already finished";
  // The finished event still stands first in the list. The tutorial has to look past it and bind
  // to the second, which the check of `EventBase()` below confirms.
  eventDirector.Add(foundation::EventType::ZovUzid, otherEvent);
  ASSERT_TRUE(tutorial.CanBegin()) << "another event of the kind";
  EXPECT_EQ(manager->ActiveTutorial(), &tutorial) << "the trigger starts it when the event is added";
  EXPECT_EQ(tutorial.EventBase(), &otherEvent);
  EXPECT_EQ(tutorial.State(), ZovState::Intro);
}

TEST_F(MilestonesEventTutorialTest, WaitsForTheInitialTutorial) {
  // Undoes the level that `SetUp` gave. The event added below is active and unfinished, so the
  // level is what holds the tutorial back.
  AtLevel(1);
  ZovUzidEventTutorial& tutorial = MakeZovUzid();
  eventDirector.running.push_back({foundation::EventType::ZovUzid, &event});
  EXPECT_FALSE(tutorial.CanBegin());
}

// The event goes between CanBegin and Begin: the run ends at once, with no step announced and
// nothing counted.
TEST_F(MilestonesEventTutorialTest, BeginWithoutAnEventEndsSilentlyWithoutAStep) {
  ZovUzidEventTutorial& tutorial = MakeZovUzid();
  // Drops what was recorded while the manager was built, so the comparison below sees this run
  // alone.
  Take();
  int stateChanges = 0;
  host::EventSubscription<> changes(tutorial.StateChangedEvent, [&stateChanges] { ++stateChanges; });
  // Started directly, without asking `CanBegin`, which would say no. This reproduces an event that
  // disappears between the two calls.
  manager->StartTutorial(tutorial);
  EXPECT_EQ(manager->ActiveTutorial(), nullptr);
  EXPECT_EQ(Take(), (std::vector<std::string>{"started ZovUzidEvent", "stopped ZovUzidEvent", "none"}));
  EXPECT_EQ(tutorial.State(), ZovState::None);
  EXPECT_EQ(stateChanges, 0);
  EXPECT_EQ(Node(TutorialType::ZovUzidEvent).Get<int32_t>(std::string(Tutorial::HighestStepReachedKey), 0), 0)
      << "no step recorded";
  EXPECT_EQ(tutorial.EventBase(), nullptr);
}

TEST_F(MilestonesEventTutorialTest, FinishMarksTheEventAndTheTutorialBeginsAgainForTheNextEvent) {
  ZuderAdazuvEventTutorial& tutorial = MakeZuderAdazuv();
  eventDirector.Add(foundation::EventType::ZuderAdazuv, event);
  ASSERT_EQ(tutorial.State(), ZuderState::Intro);
  // The first dismissal leads from `Intro` to `IntroTwo`, the second to `HighlightButton`, which
  // has no continue and waits for the event's popup.
  tutorial.TextDismissed();
  tutorial.TextDismissed();
  ASSERT_EQ(tutorial.State(), ZuderState::HighlightButton);
  OpenEventPopup(event);
  tutorial.UpdateTabSelected(MilestonesEventTab::Tasks);
  // Three dismissals pass the currency bar, the daily tasks and the ongoing tasks and stop at
  // `HighlightRewardsTab`. Only the switch to the Rewards tab leads on from there to
  // `ExplainRewards`.
  for (int i = 0; i < 3; ++i) tutorial.TextDismissed();
  tutorial.UpdateTabSelected(MilestonesEventTab::Rewards);
  // With a reward already claimed, `ClaimFirstReward` is skipped, and the dismissal goes straight
  // to `ExplainEventCurrency`.
  event.milestones[0].claimedAnyReward = true;
  tutorial.TextDismissed();  // ExplainRewards: a reward is claimed already
  // The purchase has to be set before the dismissal that reads it; the run then passes over both
  // gold pass steps to `Outro`.
  event.goldPass = true;
  tutorial.TextDismissed();  // ExplainEventCurrency, the pass bought
  ASSERT_EQ(tutorial.State(), ZuderState::Outro);
  tutorial.TextDismissed();
  EXPECT_EQ(manager->ActiveTutorial(), nullptr);
  EXPECT_TRUE(event.tutorialFinished);
  EXPECT_FALSE(tutorial.IsCompleted()) << "repeatable";
  EXPECT_EQ(StoredStep(TutorialType::ZuderAdazuvEvent), static_cast<int32_t>(ZuderState::HighlightEventCurrency))
      << "any end resets the saved step";
  EXPECT_FALSE(tutorial.CanBegin()) << "this event is done";
  popups.CloseAllPopups(true);
  // The finished event is still running beside the new one. The same tutorial object starts a
  // second time because its own completion was never stored; what was finished is the event.
  eventDirector.Add(foundation::EventType::ZuderAdazuv, otherEvent);
  EXPECT_EQ(manager->ActiveTutorial(), &tutorial);
  EXPECT_EQ(tutorial.EventBase(), &otherEvent);
}

// The event removed while its popup is open ends the run; the saved step is reset and a later
// claim or popup of the gone event moves nothing.
TEST_F(MilestonesEventTutorialTest, TheEventRemovedMidRunEndsItSilently) {
  ZovUzidEventTutorial& tutorial = MakeZovUzid();
  eventDirector.Add(foundation::EventType::ZovUzid, event);
  tutorial.TextDismissed();
  OpenEventPopup(event);
  ASSERT_EQ(tutorial.State(), ZovState::ExplainRewards);
  // A second event of the same kind comes and goes during the run. The tutorial must neither bind
  // to it nor take its removal for that of its own event.
  eventDirector.Add(foundation::EventType::ZovUzid, otherEvent);
  eventDirector.Remove(otherEvent);
  EXPECT_EQ(manager->ActiveTutorial(), &tutorial) << "another event went";
  Take();
  eventDirector.Remove(event);
  EXPECT_EQ(manager->ActiveTutorial(), nullptr);
  EXPECT_EQ(tutorial.EventBase(), nullptr);
  EXPECT_FALSE(event.tutorialFinished);
  EXPECT_FALSE(tutorial.IsCompleted());
  EXPECT_EQ(Take(), (std::vector<std::string>{"stopped ZovUzidEvent", "none"}));
  // Which state the ended run shows is left open; what counts is that it stays. In a live run the
  // refresh could answer a claim step, and closing the popups would lead back to
  // `HighlightButton`.
  const ZovState before = tutorial.State();
  event.MilestoneRefreshedEvent.Raise();
  popups.CloseAllPopups(true);
  EXPECT_EQ(tutorial.State(), before);
}

// ---- Zov Uzid

struct ZovCase {
  const char* name;
  ZovState from;
  // Must be spelled exactly like one of the strings compared in the test below. An unknown action
  // does nothing, and a row that expects no change would then pass without testing its case.
  const char* action;  // what the player does in that state
  ZovState next;
  ZovState stored;  // the saved step afterwards
  // This flag, `claimed` and `reached` are applied after the walk to `from`, so they affect the
  // action alone and not the way there.
  bool goldPass = false;
  bool claimed = false;
  // Counts what the action causes by itself, since the counters are cleared after the walk.
  int goldPassPopups = 0;
  int infoRequests = 0;
  bool showPending = false;
  bool reached = true;  // the first milestone reached, its free reward collectable
};

TEST_F(MilestonesEventTutorialTest, ZovUzidSteps) {
  using S = ZovState;
  // The saved step often lags behind the state. `ClaimFirstReward`, `HighlightHowToPlay` and
  // `HighlightGoldPass` are not saved, so a reopened popup returns to the explanation before them:
  // after "first reward claimable" the state is `ClaimFirstReward` while the saved step remains
  // `ExplainRewards`. `Outro` is saved when reached from the info popup, but not when reached from
  // a gold pass step.
  const ZovCase cases[] = {
      {"intro", S::Intro, "continue", S::HighlightButton, S::ExplainRewards},
      {"continue does nothing here", S::HighlightButton, "continue", S::HighlightButton, S::ExplainRewards},
      {"another event's popup", S::HighlightButton, "other event popup", S::HighlightButton, S::ExplainRewards},
      {"first reward claimable", S::ExplainRewards, "continue", S::ClaimFirstReward, S::ExplainRewards, false, false,
       0, 0, true},
      {"reward already claimed", S::ExplainRewards, "continue", S::ExplainBalloons, S::ExplainBalloons, false, true},
      // Without the points a claim step would wait while its mask holds the park.
      {"first milestone not reached", S::ExplainRewards, "continue", S::ExplainBalloons, S::ExplainBalloons, false,
       false, 0, 0, false, false},
      {"a claim before its step", S::ExplainRewards, "claim", S::ExplainRewards, S::ExplainRewards},
      {"claim", S::ClaimFirstReward, "claim", S::ExplainBalloons, S::ExplainBalloons},
      {"balloons", S::ExplainBalloons, "continue", S::HighlightHowToPlay, S::ExplainBalloons, false, false, 0, 1},
      {"info popup", S::HighlightHowToPlay, "info popup", S::ExplainGoldPass, S::ExplainGoldPass},
      {"info popup, pass bought", S::HighlightHowToPlay, "info popup", S::Outro, S::Outro, true},
      {"info popup of another event", S::HighlightHowToPlay, "other info popup", S::HighlightHowToPlay,
       S::ExplainBalloons},
      {"gold pass", S::ExplainGoldPass, "continue", S::HighlightGoldPass, S::ExplainGoldPass, false, false, 1},
      {"gold pass bought", S::ExplainGoldPass, "continue", S::Outro, S::ExplainGoldPass, true},
      {"gold pass popup", S::HighlightGoldPass, "gold pass popup", S::Outro, S::ExplainGoldPass},
      {"closing the last popup", S::ExplainBalloons, "close", S::HighlightButton, S::ExplainBalloons},
      {"closing the last popup while claiming", S::ClaimFirstReward, "close", S::HighlightButton, S::ExplainRewards},
      {"closing the popup above the event popup", S::HighlightGoldPass, "close top", S::HighlightGoldPass,
       S::ExplainGoldPass},
  };
  for (const ZovCase& c : cases) {
    SCOPED_TRACE(c.name);
    MilestonesEventDouble& e = FreshRow();
    ZovUzidEventTutorial& tutorial = MakeZovUzid();
    // Added after the tutorial exists, because the trigger that starts it listens for this event
    // being raised.
    eventDirector.Add(foundation::EventType::ZovUzid, e);
    ASSERT_EQ(manager->ActiveTutorial(), &tutorial);
    // The player's own path up to the row's state, with a claimable first reward and no pass.
    const std::vector<std::function<void()>> path{
        [&] { tutorial.TextDismissed(); },  // to HighlightButton
        [&] { OpenEventPopup(e); },         // to ExplainRewards
        [&] { tutorial.TextDismissed(); },  // to ClaimFirstReward
        [&] { e.MilestoneRefreshedEvent.Raise(); },  // to ExplainBalloons
        [&] { tutorial.TextDismissed(); },  // to HighlightHowToPlay
        [&] { OpenInfoPopup(e); },          // to ExplainGoldPass
        [&] { tutorial.TextDismissed(); },  // to HighlightGoldPass
    };
    // Each entry moves one state, and the walk stops at the wanted one. For `HighlightHowToPlay`
    // it runs five entries: intro, event popup, continue, claim, continue. A state that is not on
    // the path uses up the list and fails the assertion below.
    for (size_t i = 0; i < path.size() && tutorial.State() != c.from; ++i) path[i]();
    ASSERT_EQ(tutorial.State(), c.from);
    e.goldPass = c.goldPass;
    e.milestones[0].claimedAnyReward = c.claimed;
    e.milestones[0].freePassRewardCollectable = c.reached;
    // The walk may itself have asked for the info popup, on leaving `ExplainBalloons`, or for the
    // gold pass popup, on leaving `ExplainGoldPass`. Without this reset those calls would be
    // counted for the action.
    e.infoRequests.clear();
    e.goldPassPopups = 0;
    int shown = 0;
    // Subscribed after the walk for the same reason: entering `ClaimFirstReward` on the way raises
    // this event too. The subscription ends with the row.
    host::EventSubscription<> pending(tutorial.ShowPendingMilestonesEvent, [&shown] { ++shown; });
    // Made a `std::string` so that the comparisons below compare text and not pointers.
    const std::string action = c.action;
    if (action == "continue") tutorial.TextDismissed();
    else if (action == "claim") e.MilestoneRefreshedEvent.Raise();
    else if (action == "close") popups.CloseAllPopups(true);
    else if (action == "close top") popups.ClosePopup(popups.TopPopupRequest(), true);
    else if (action == "other event popup") OpenEventPopup(otherEvent);
    else if (action == "info popup") OpenInfoPopup(e);
    else if (action == "other info popup") OpenInfoPopup(otherEvent);
    else if (action == "gold pass popup") OpenGoldPassPopup(e);
    EXPECT_EQ(tutorial.State(), c.next);
    EXPECT_EQ(tutorial.HighestReachedState(), c.stored);
    EXPECT_EQ(StoredStep(TutorialType::ZovUzidEvent), static_cast<int32_t>(c.stored));
    EXPECT_EQ(e.goldPassPopups, c.goldPassPopups);
    // Stops the row on a wrong count, as the checks below index the first request.
    ASSERT_EQ(static_cast<int>(e.infoRequests.size()), c.infoRequests);
    if (c.infoRequests > 0) {
      EXPECT_EQ(e.infoRequests[0].contentType, MilestonesEventInfoPopupContentType::CollectEventCurrencyInfo);
      EXPECT_FALSE(e.infoRequests[0].enqueue);
      EXPECT_TRUE(e.infoRequests[0].firstInQueue);
    }
    EXPECT_EQ(shown, c.showPending ? 1 : 0);
    // Relies on the order of the enum, where `HighlightButton` comes before `ExplainRewards`. It
    // follows the current state and not the saved one: after closing the last popup at
    // `ExplainBalloons` the answer is false, although `ExplainBalloons` stays saved.
    EXPECT_EQ(tutorial.CanShowPendingMilestones(), c.next > S::ExplainRewards);
  }
}

TEST_F(MilestonesEventTutorialTest, ZovUzidResumesAtTheSavedStepWhenTheEventPopupOpensAgain) {
  ZovUzidEventTutorial& tutorial = MakeZovUzid();
  eventDirector.Add(foundation::EventType::ZovUzid, event);
  tutorial.TextDismissed();
  OpenEventPopup(otherEvent);
  EXPECT_EQ(tutorial.State(), ZovState::HighlightButton) << "the popup of another event";
  popups.CloseAllPopups(true);
  OpenEventPopup(event);
  EXPECT_EQ(tutorial.State(), ZovState::ExplainRewards) << "the first time";
  // Lets the next continue skip the claim and reach `ExplainBalloons`, a step that is saved and
  // differs from the default, so the resume below can be told from a first opening.
  event.milestones[0].claimedAnyReward = true;
  tutorial.TextDismissed();
  ASSERT_EQ(tutorial.State(), ZovState::ExplainBalloons);
  // Closing sends the state back to the button but leaves the saved step alone, which is why the
  // next opening goes to `ExplainBalloons` and not to `ExplainRewards`.
  popups.CloseAllPopups(true);
  EXPECT_EQ(tutorial.State(), ZovState::HighlightButton);
  OpenEventPopup(event);
  EXPECT_EQ(tutorial.State(), ZovState::ExplainBalloons);
}

// The saved step outlives a run the app was closed in, and a damaged one reads as the default.
TEST_F(MilestonesEventTutorialTest, SavedStepIsReadBackAndAnUnknownOneReadsAsTheDefault) {
  struct Case {
    const char* name;
    int32_t saved;
    ZovState read;
  } cases[] = {
      {"a known step", static_cast<int32_t>(ZovState::ExplainGoldPass), ZovState::ExplainGoldPass},
      {"past the last step", 10, ZovState::ExplainRewards},
      {"negative", -3, ZovState::ExplainRewards},
      {"None, never saved", 0, ZovState::ExplainRewards},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRow();
    // Taken after `FreshRow`, which replaces the whole `managerNode`. Writing through this local
    // reaches the saved game, as the row with a known step shows by reading its value back.
    StorageDictionary node = Node(TutorialType::ZovUzidEvent);
    node.Set(std::string(ZovUzidEventTutorial::HighestReachedStateKey), c.saved);
    // Read right after construction, with no event added and no run started, so the value comes
    // from the saved data alone.
    EXPECT_EQ(MakeZovUzid().HighestReachedState(), c.read);
  }
  FreshRow();
  StorageDictionary node = Node(TutorialType::ZovUzidEvent);
  // Stores text where a number is expected, on a node emptied again so that no number from the
  // table remains.
  node.Set(std::string(ZovUzidEventTutorial::HighestReachedStateKey), std::string("ExplainGoldPass"));
  EXPECT_EQ(MakeZovUzid().HighestReachedState(), ZovState::ExplainRewards) << "the wrong kind";
}

// ---- Zuder Adazuv

// Each row: the saved step, the state the run is in, the tab the popup switched to.
TEST_F(MilestonesEventTutorialTest, ZuderAdazuvTabRulesAgainstTheSavedStep) {
  struct Case {
    const char* name;
    ZuderState saved;
    // Either the saved step itself or the state one tab switch away from it; the setup below can
    // produce nothing else.
    ZuderState from;
    MilestonesEventTab tab;
    ZuderState next;
    // The two `Select...Tab` states are detours and are not saved. Of these rows, just the one
    // switching to Rewards at `HighlightRewardsTab` advances the saved step, to `ExplainRewards`.
    ZuderState storedAfter;
  } cases[] = {
      {"first open reports Rewards", ZuderState::HighlightEventCurrency, ZuderState::HighlightEventCurrency,
       MilestonesEventTab::Rewards, ZuderState::SelectTasksTab, ZuderState::HighlightEventCurrency},
      {"then Tasks restores the saved step", ZuderState::HighlightEventCurrency, ZuderState::SelectTasksTab,
       MilestonesEventTab::Tasks, ZuderState::HighlightEventCurrency, ZuderState::HighlightEventCurrency},
      {"ongoing tasks saved, Tasks", ZuderState::HighlightOngoingTasks, ZuderState::SelectTasksTab,
       MilestonesEventTab::Tasks, ZuderState::HighlightOngoingTasks, ZuderState::HighlightOngoingTasks},
      {"rewards tab saved, Rewards", ZuderState::HighlightRewardsTab, ZuderState::HighlightRewardsTab,
       MilestonesEventTab::Rewards, ZuderState::ExplainRewards, ZuderState::ExplainRewards},
      {"rewards tab saved, Tasks", ZuderState::HighlightRewardsTab, ZuderState::HighlightRewardsTab,
       MilestonesEventTab::Tasks, ZuderState::HighlightRewardsTab, ZuderState::HighlightRewardsTab},
      {"past the tab, Tasks", ZuderState::ExplainRewards, ZuderState::ExplainRewards, MilestonesEventTab::Tasks,
       ZuderState::SelectRewardsTab, ZuderState::ExplainRewards},
      {"past the tab, Rewards again", ZuderState::ExplainRewards, ZuderState::SelectRewardsTab,
       MilestonesEventTab::Rewards, ZuderState::ExplainRewards, ZuderState::ExplainRewards},
      {"gold pass saved, Tasks", ZuderState::ExplainGoldPass, ZuderState::ExplainGoldPass, MilestonesEventTab::Tasks,
       ZuderState::SelectRewardsTab, ZuderState::ExplainGoldPass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MilestonesEventDouble& e = FreshRow();
    // Written before the tutorial is made, which reads its saved step when it is built.
    Node(TutorialType::ZuderAdazuvEvent)
        .Set(std::string(ZuderAdazuvEventTutorial::HighestReachedStateKey), static_cast<int32_t>(c.saved));
    ZuderAdazuvEventTutorial& tutorial = MakeZuderAdazuv();
    eventDirector.Add(foundation::EventType::ZuderAdazuv, e);
    tutorial.TextDismissed();
    tutorial.TextDismissed();
    OpenEventPopup(e);
    ASSERT_EQ(tutorial.State(), c.saved) << "opening the popup resumes at the saved step";
    // Reaches a detour by reporting the tab that is wrong for the saved step. For "past the tab,
    // Rewards again" the saved step is `ExplainRewards`, so Tasks leads to `SelectRewardsTab`, and
    // the row's own Rewards then leads back.
    if (c.from != c.saved)
      tutorial.UpdateTabSelected(c.from == ZuderState::SelectTasksTab ? MilestonesEventTab::Rewards
                                                                      : MilestonesEventTab::Tasks);
    ASSERT_EQ(tutorial.State(), c.from);
    tutorial.UpdateTabSelected(c.tab);
    EXPECT_EQ(tutorial.State(), c.next);
    EXPECT_EQ(tutorial.HighestReachedState(), c.storedAfter);
    EXPECT_EQ(StoredStep(TutorialType::ZuderAdazuvEvent), static_cast<int32_t>(c.storedAfter));
  }
}

TEST_F(MilestonesEventTutorialTest, ZuderAdazuvSteps) {
  struct Case {
    const char* name;
    ZuderState from;
    // Compared as text with the actions handled below, so a new action needs a branch there as
    // well as a row here.
    const char* action;
    ZuderState next;
    // Differs from `next` where the state is not one to resume at. After "gold pass" the run is at
    // `HighlightGoldPass` while `ExplainGoldPass` stays saved, so reopening the popup explains the
    // pass again.
    ZuderState stored;
    bool goldPass = false;
    bool claimed = false;
    int goldPassPopups = 0;
  } cases[] = {
      {"intro", ZuderState::Intro, "continue", ZuderState::IntroTwo, ZuderState::HighlightEventCurrency},
      {"intro two", ZuderState::IntroTwo, "continue", ZuderState::HighlightButton, ZuderState::HighlightEventCurrency},
      {"tabs before IntroTwo are ignored", ZuderState::Intro, "tab Tasks", ZuderState::Intro,
       ZuderState::HighlightEventCurrency},
      {"a tab during IntroTwo", ZuderState::IntroTwo, "tab Rewards", ZuderState::SelectTasksTab,
       ZuderState::HighlightEventCurrency},
      {"event popup", ZuderState::HighlightButton, "event popup", ZuderState::HighlightEventCurrency,
       ZuderState::HighlightEventCurrency},
      {"another event's popup", ZuderState::HighlightButton, "other event popup", ZuderState::HighlightButton,
       ZuderState::HighlightEventCurrency},
      {"currency bar", ZuderState::HighlightEventCurrency, "continue", ZuderState::HighlightDailyTasks,
       ZuderState::HighlightDailyTasks},
      {"daily tasks", ZuderState::HighlightDailyTasks, "continue", ZuderState::HighlightOngoingTasks,
       ZuderState::HighlightOngoingTasks},
      {"ongoing tasks", ZuderState::HighlightOngoingTasks, "continue", ZuderState::HighlightRewardsTab,
       ZuderState::HighlightRewardsTab},
      {"rewards tab has no continue", ZuderState::HighlightRewardsTab, "continue", ZuderState::HighlightRewardsTab,
       ZuderState::HighlightRewardsTab},
      {"first reward claimable", ZuderState::ExplainRewards, "continue", ZuderState::ClaimFirstReward,
       ZuderState::ExplainRewards},
      {"reward already claimed", ZuderState::ExplainRewards, "continue", ZuderState::ExplainEventCurrency,
       ZuderState::ExplainEventCurrency, false, true},
      {"claim", ZuderState::ClaimFirstReward, "claim", ZuderState::ExplainEventCurrency,
       ZuderState::ExplainEventCurrency},
      {"event currency", ZuderState::ExplainEventCurrency, "continue", ZuderState::ExplainGoldPass,
       ZuderState::ExplainGoldPass},
      {"event currency, pass bought", ZuderState::ExplainEventCurrency, "continue", ZuderState::Outro,
       ZuderState::Outro, true},
      {"gold pass", ZuderState::ExplainGoldPass, "continue", ZuderState::HighlightGoldPass, ZuderState::ExplainGoldPass,
       false, false, 1},
      {"gold pass bought meanwhile", ZuderState::ExplainGoldPass, "continue", ZuderState::Outro,
       ZuderState::ExplainGoldPass, true},
      {"gold pass popup", ZuderState::HighlightGoldPass, "gold pass popup", ZuderState::Outro,
       ZuderState::ExplainGoldPass},
      {"closing the last popup", ZuderState::HighlightDailyTasks, "close", ZuderState::HighlightButton,
       ZuderState::HighlightDailyTasks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MilestonesEventDouble& e = FreshRow();
    ZuderAdazuvEventTutorial& tutorial = MakeZuderAdazuv();
    eventDirector.Add(foundation::EventType::ZuderAdazuv, e);
    ASSERT_EQ(manager->ActiveTutorial(), &tutorial);
    // Opening the popup reports no tab here, so the walk goes straight to `HighlightEventCurrency`
    // without the `SelectTasksTab` detour. The one tab switch in it is the one that
    // `HighlightRewardsTab` waits for.
    const std::vector<std::function<void()>> path{
        [&] { tutorial.TextDismissed(); },                                // to IntroTwo
        [&] { tutorial.TextDismissed(); },                                // to HighlightButton
        [&] { OpenEventPopup(e); },                                       // to HighlightEventCurrency
        [&] { tutorial.TextDismissed(); },                                // to HighlightDailyTasks
        [&] { tutorial.TextDismissed(); },                                // to HighlightOngoingTasks
        [&] { tutorial.TextDismissed(); },                                // to HighlightRewardsTab
        [&] { tutorial.UpdateTabSelected(MilestonesEventTab::Rewards); },  // to ExplainRewards
        [&] { tutorial.TextDismissed(); },                                // to ClaimFirstReward
        [&] { e.MilestoneRefreshedEvent.Raise(); },                       // to ExplainEventCurrency
        [&] { tutorial.TextDismissed(); },                                // to ExplainGoldPass
        [&] { tutorial.TextDismissed(); },                                // to HighlightGoldPass
    };
    for (size_t i = 0; i < path.size() && tutorial.State() != c.from; ++i) path[i]();
    ASSERT_EQ(tutorial.State(), c.from);
    // Set after the walk on purpose: with the pass bought earlier, `ExplainEventCurrency` would
    // lead to `Outro` and the rows starting at `ExplainGoldPass` could not be reached. Likewise an
    // early claim would skip `ClaimFirstReward`.
    e.goldPass = c.goldPass;
    e.milestones[0].claimedAnyReward = c.claimed;
    // A walk as far as `HighlightGoldPass` has already opened the popup once, so the count starts
    // again for the action.
    e.goldPassPopups = 0;
    const std::string action = c.action;
    if (action == "continue") tutorial.TextDismissed();
    else if (action == "claim") e.MilestoneRefreshedEvent.Raise();
    else if (action == "close") popups.CloseAllPopups(true);
    else if (action == "event popup") OpenEventPopup(e);
    else if (action == "other event popup") OpenEventPopup(otherEvent);
    else if (action == "gold pass popup") OpenGoldPassPopup(e);
    else if (action == "tab Tasks") tutorial.UpdateTabSelected(MilestonesEventTab::Tasks);
    else if (action == "tab Rewards") tutorial.UpdateTabSelected(MilestonesEventTab::Rewards);
    EXPECT_EQ(tutorial.State(), c.next);
    EXPECT_EQ(tutorial.HighestReachedState(), c.stored);
    // Compares the stored number as well as the tutorial's own value, so a step kept in memory but
    // not written to the save is caught.
    EXPECT_EQ(StoredStep(TutorialType::ZuderAdazuvEvent), static_cast<int32_t>(c.stored));
    EXPECT_EQ(e.goldPassPopups, c.goldPassPopups);
  }
}

}  // namespace
}  // namespace fernwake::tutorials::testing
