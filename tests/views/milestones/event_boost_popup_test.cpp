/*
 * Tests the boost popup in its running and available forms against a real milestone event and
 * boosts manager. Start builds the event and hands it to an organizer in the roster, then
 * ShowRunning or ShowAvailable files a request and steps the scene. Both forms share one popup
 * type, so Popup finds it by type key, and Showing tells whether the last request is still on top.
 * The event must be started before a form is shown, and the running form also needs a boost that
 * is already in force.
 */
#include "views/milestones/event_boost_popup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/boosts/boosts_manager.h"
#include "economy/rewards/rewards_fixture.h"
#include "events/test_event.h"
#include "host/testing/pointer_actions.h"
#include "milestones/model/milestones_event_boosts_module.h"
#include "milestones/test_milestones_kind.h"
#include "support/shipped_services.h"
#include "ui/collections/fake_loaded_asset.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/hud/live_event_doubles.h"

namespace fernwake::views {
namespace {

using milestones::testing::EventLines;
using milestones::testing::Join;
using milestones::testing::MilestoneLines;
using milestones::testing::RequiredLines;
using milestones::testing::TestMilestonesEvent;
using Form = EventBoostPopup::Form;

constexpr const char* kBoostArt = "ZovArt";

// A running milestone event with one ten-minute double-points boost, held by an organizer of the
// roster the boosts look their event up in.
class EventBoostPopupTest : public testing::EconomyPopupTest {
 protected:
  EventBoostPopupTest() {
    fx.model.Balance = &balance.properties;
    fx.model.Game = &balance.gameState;
    fx.Initialize({EventBoostPopup::Template()});
    dependencies.RoutineRunner = &balance.runner;
    dependencies.RequestableAssets = &assets;
    dependencies.PopupManager = &fx.Manager();
    dependencies.GameState = &balance.gameState;
    dependencies.Properties = &balance.properties;
    dependencies.BoostsManager = &boosts;
    dependencies.EventVideoAdsManager = &videos;
  }
  // Popups are closed and stepped before the event is released, so none is still showing it at
  // that moment. A test that has already dropped its event leaves the pointer null, which skips
  // the release.
  ~EventBoostPopupTest() override {
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
    if (event != nullptr) event->Release();
  }

  // Art must be registered before Initialize, since the newest asset handle is completed right
  // after it. Without art there is no content to complete, and the popup has to manage without the
  // event's own texts. The organizer owns the event; the fixture keeps a bare pointer to it.
  TestMilestonesEvent& Start(std::shared_ptr<const events::LoadedAsset> art = nullptr) {
    if (art) assets.contents[kBoostArt] = std::move(art);
    const std::string boost = "milestonesEventBoosts.triple.";
    // Five boosts a day leave room for the three that the running form's test starts in turn from
    // one event.
    auto lines = Join({RequiredLines(), MilestoneLines("m1", 10, "[Gold,1]", ""), MilestoneLines("m2", 20, "[Gold,2]", ""),
                       EventLines({"milestonesEventBoosts.maxBoostsPerDay = 5", boost + "type = milestonesEventBoost",
                                   boost + "boostType = MilestonesEventMultipliedEventCurrency",
                                   boost + "durationInMinutes = 10", boost + "multiplier = 2",
                                   boost + "reward = ZovUzidEventPoint,3"})});
    auto owned = std::make_unique<TestMilestonesEvent>(3600, events::ZovUzidEventSpecs("R-1", kBoostArt, lines), dependencies);
    event = owned.get();
    organizer.SetEvent(std::move(owned));
    event->Initialize();
    if (auto* handle = assets.Newest(kBoostArt); handle != nullptr && handle->content) handle->Complete();
    return *event;
  }
  milestones::MilestonesEventBoostsModule& Module() { return *event->EventBoostsModule(); }
  // Boosts that have ended are skipped, so null means that none is in force.
  std::shared_ptr<economy::IBoost> RunningBoost() {
    for (const auto& boost : boosts.ActiveBoosts())
      if (boost && boost->Process().IsRunning()) return boost;
    return nullptr;
  }
  void Show(std::shared_ptr<app::PopupRequest> request) {
    shown = std::move(request);
    fx.Manager().RequestSinglePopup(shown);
    fx.Step(3);
  }
  void ShowRunning(const std::shared_ptr<economy::IBoost>& boost) {
    // The inner shared_ptr shares ownership with the boost but points at its IEventBoost side, so
    // the request keeps the whole boost alive.
    Show(std::make_shared<app::EventBoostActivePopupRequest>(
        std::shared_ptr<economy::IEventBoost>(boost, dynamic_cast<economy::IEventBoost*>(boost.get()))));
  }
  void ShowAvailable() {
    Show(std::make_shared<app::EventBoostAvailablePopupRequest>(
        foundation::BoostType::MilestonesEventMultipliedEventCurrency,
        host::LifetimePtr<milestones::IMilestonesEvent>(*event, event->MilestonesLifetime())));
  }
  // Looks among the popups the view has created, whether or not they are open. The cast to a
  // reference throws if the popup is of another type.
  EventBoostPopup& Popup() {
    auto it = fx.view.CreatedPopups().find(std::string(EventBoostPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return dynamic_cast<EventBoostPopup&>(*it->second);
  }
  bool Showing() { return shown != nullptr && fx.Manager().TopPopupRequest() == shown; }
  // Gives up after 40 steps without failing by itself, so an opening that does not finish shows up
  // in later checks instead of hanging the run.
  void StepUntilOpened() {
    for (int i = 0; i < 40 && !Popup().IsOpened(); ++i) fx.Step();
  }

  fernwake::testing::ShippedGameServices balance{fernwake::testing::ShippedRoutines::OnEngine, "FRIEND-1"};
  events::testing::FakeRequestableAssets assets;
  testing::FakeRoster roster{balance.runner};
  testing::FakeOrganizer& organizer = roster.Add("R-1", foundation::EventType::ZovUzid, economy::EventOrganizerState::Active);
  testing::NoFacilities facilities;
  // Declared after the balance, facilities and roster because members are built in order of
  // declaration and the manager takes all three.
  economy::BoostsManager boosts{persistence::StorageDictionary(), balance.runner, facilities, roster};
  economy::testing::ScriptedVideoBudget videos;
  events::EventBase::Dependencies dependencies;
  TestMilestonesEvent* event = nullptr;
  std::shared_ptr<app::PopupRequest> shown;
};

TEST_F(EventBoostPopupTest, TheRunningFormCountsTheBoostDownAndClosesOnceTheBoostOrTheAppStops) {
  struct Case {
    const char* name;
    std::function<void(economy::IBoost&)> stop;
  };
  // The first two cases end the boost itself. The third leaves it running while the app goes away
  // and comes back, so there the popup must close without the boost having stopped.
  const std::vector<Case> cases = {
      {"the boost runs out", [](economy::IBoost& boost) { boost.Process().CompleteAction(); }},
      {"the boost is cancelled", [](economy::IBoost& boost) { boost.Process().CancelAction(); }},
      {"the app goes to the background",
       [this](economy::IBoost&) {
         fx.ui.fx.host.EnterBackground();
         fx.ui.fx.host.ReturnToForeground();
       }},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Module().WatchVideo(nullptr);
    std::shared_ptr<economy::IBoost> boost = RunningBoost();
    ASSERT_NE(boost, nullptr);
    ShowRunning(boost);
    ASSERT_TRUE(Showing());
    EventBoostPopup& popup = Popup();
    EXPECT_EQ(popup.ShownForm(), Form::Running);
    EXPECT_EQ(popup.AnalyticsScreenName(), "boost_popup");
    EXPECT_EQ(Shown(popup._titleText), "Fiesta boost");
    EXPECT_EQ(Shown(popup._descriptionText), "During this Fiesta boost you earn double Fossils");
    EXPECT_TRUE(popup._timerView->gameObject().activeInHierarchy());
    EXPECT_NE(popup._timerView->RoutineAction(), nullptr);
    // The text is checked for being filled, not for a value, as the time left depends on the steps
    // taken.
    EXPECT_NE(Shown(popup._timerView->gameObject().Get<ui::VRNText>()), "");
    EXPECT_TRUE(popup._okButtonObject->activeInHierarchy());
    EXPECT_FALSE(popup._watchVideoButton->gameObject().activeInHierarchy());
    StepUntilOpened();

    c.stop(*boost);
    fx.Step(20);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(popup.MilestonesEvent(), nullptr);
    // After the background case the boost still runs. RunningBoost returns the first one it finds,
    // so a leftover could be mistaken for the boost of another pass.
    if (boost->Process().IsRunning()) boost->Process().CancelAction();
    fx.Step(2);
  }
}

TEST_F(EventBoostPopupTest, TheAvailableFormStartsTheBoostWithAWatchedVideoAndCloses) {
  Start();
  // With one premium boost in hand, the form is expected to show the double duration badge as
  // well.
  balance.gameState.EarnCurrencies(app::Currency("ZovUzidEventPremiumBoost", 1),
                                   foundation::CurrenciesEarnedReason::ZovUzidEvent);
  ShowAvailable();
  ASSERT_TRUE(Showing());
  EventBoostPopup& popup = Popup();
  EXPECT_EQ(popup.ShownForm(), Form::Available);
  EXPECT_EQ(Shown(popup._descriptionText), "Activate this Fiesta boost to earn double Fossils for a while");
  EXPECT_FALSE(popup._timerView->gameObject().activeInHierarchy());
  EXPECT_FALSE(popup._okButtonObject->activeInHierarchy());
  EXPECT_TRUE(popup._watchVideoButton->gameObject().activeInHierarchy());
  EXPECT_TRUE(popup._doubleDurationBadge->activeInHierarchy());
  StepUntilOpened();

  host::Click(popup._watchVideoButton->gameObject());
  fx.Step(20);
  EXPECT_EQ(videos.shown, 1);
  ASSERT_NE(RunningBoost(), nullptr);
  EXPECT_FALSE(Showing());
}

TEST_F(EventBoostPopupTest, AnEventThatExpiresClosesTheAvailableFormBeforeAVideoCanStart) {
  Start();
  ShowAvailable();
  EventBoostPopup& popup = Popup();
  StepUntilOpened();
  ASSERT_TRUE(Showing());
  event->TryExpireEvent();
  // The click comes before any step has followed the expiry, so the popup has had no frame in
  // which to close and the click itself must not lead to a video.
  host::Click(popup._watchVideoButton->gameObject());
  fx.Step(20);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(videos.shown, 0);
  EXPECT_EQ(RunningBoost(), nullptr);
}

TEST_F(EventBoostPopupTest, TheDescriptionNamesThePointsAsTheEventsContentDoesElseByTheirPluralName) {
  struct Case {
    const char* name;
    bool contentHasName;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{{"named by the content", true, "Activate this Fiesta boost to earn double Sun tokens for a while"},
                                         {"no name in the content", false, "Activate this Fiesta boost to earn double Fossils for a while"}}) {
    SCOPED_TRACE(c.name);
    auto art = std::make_shared<ui::testing::FakeLoadedAsset>();
    if (c.contentHasName) art->AddText("ZovUzidEventPointName", "Sun tokens");
    art->AddImage("MilestonesEventMultipliedEventCurrencyBanner");
    Start(art);
    ShowAvailable();
    ASSERT_TRUE(Showing());
    EXPECT_EQ(Shown(Popup()._descriptionText), c.expected);
    // The banner is the boost type's picture of the event's content.
    EXPECT_TRUE(Popup()._eventImage->IsShowing());
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
    // The event is released before the organizer drops it, because the organizer is its owner and
    // the bare pointer is of no use afterwards. Setting that pointer to null keeps the destructor
    // from touching the old event and lets the next pass start a new one.
    event->Release();
    organizer.SetEvent(nullptr);
    event = nullptr;
  }
}

}  // namespace
}  // namespace fernwake::views
