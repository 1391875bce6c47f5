/*
 * Checks the HUD's special deal, story chapter, video and VIP buttons and the task-completed
 * banner against scripted managers. A test makes a view from its template under the fixture's
 * canvas, usually puts it in a region, initializes it, then changes a fake and looks at the view's
 * object, timer, bar or hide request. Most tests call the click handler directly; the last one
 * sends a tap through the input system instead. Time moves in two ways: fx.Step runs frames, for
 * animations and routines, and the clock's Advance moves the time that offers are measured
 * against.
 */
#include "views/hud/hud_feature_buttons.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/popups/feature_popup_requests.h"
#include "app/popups/vip_popup_request.h"
#include "host/input/event_system.h"
#include "host/input/pointer_module.h"
#include "host/input/ui_raycaster.h"
#include "host/scenes/template.h"
#include "host/testing/input_script.h"
#include "host/testing/play_script_runner.h"
#include "ui/buttons/vrn_button.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/hud/hud_fakes.h"

namespace fernwake::views {
namespace {

using app::HUDRegionType;
using popups::testing::Request;
using popups::testing::TestPopupTemplate;
using testing::AddRegion;

// Shared ground for these tests. Views are created in the scene and returned by reference, so a
// test that wants one gone calls host::Destroy on its object and steps a frame.
class HUDFeatureButtonsTest : public testing::EconomyPopupTest {
 protected:
  template <class T>
  T& Make(const host::Template<T>& source) {
    return host::Instantiate(source, &fx.ui.canvasObject);
  }
  foundation::DateTime Now() const { return fx.ui.clock.UtcNow(); }
  popups::HUDRegionUpdater& Updater() { return fx.hudRegionUpdater; }
  // Reads the object's own switch, not that of its parents.
  static bool Up(const host::Behaviour& element) { return element.gameObject().activeSelf(); }
};

// ---- special deal ----

TEST_F(HUDFeatureButtonsTest, SpecialDealButtonFollowsTheActiveDealThroughItsOwnRequest) {
  auto& button = Make(HUDSpecialDealButtonView::Template());
  // The region comes before Initialize, because the button asks to be hidden during Initialize and
  // the test expects its object to be off right afterwards.
  AddRegion(Updater(), HUDRegionType::SpecialDealButton, button);
  testing::FakeSpecialDeals deals;
  button.Initialize(Updater(), deals);
  // The button hides by holding a request of its own in the updater. Its reason to hide therefore
  // adds to those of popups, and it shows when neither holds.
  EXPECT_TRUE(Updater().IsActive(button.HideRequest()));
  EXPECT_FALSE(Up(button)) << "no deal: hidden at once";

  testing::FakeSpecialDeal deal;
  // Set before the deal is announced, since the button copies the end time into its countdown when
  // the event arrives.
  deal.End = Now().AddSeconds(3600);
  deals.Set(&deal);
  EXPECT_FALSE(Updater().IsActive(button.HideRequest()));
  EXPECT_TRUE(Up(button));
  EXPECT_TRUE(button._timerView->IsShowing());
  EXPECT_EQ(button._timerView->EndDateTime(), deal.End);
  button.OnButtonClicked();
  EXPECT_EQ(deals.Opened, 1);

  // The deal ends: the button goes at once, without its animation, and the countdown stops.
  deals.Set(nullptr);
  EXPECT_FALSE(Up(button));
  EXPECT_FALSE(button._timerView->IsShowing());

  // A popup hiding the region keeps the button hidden while a new deal runs; the new countdown is set.
  const app::HUDRegionHideRequest popup(app::HUDRegionHideRequestSource::Popup, app::HUDRegionFlags::TopLeft);
  // Now two reasons can hide the region: the button's own request, active since the deal ended,
  // and this one.
  Updater().RequestHide(popup, true);
  testing::FakeSpecialDeal next;
  next.End = Now().AddSeconds(60);
  // The new deal lifts the button's own request but not the popup's. The countdown must be set
  // even while hidden, or it would show the old end time once the popup lets go.
  deals.Set(&next);
  EXPECT_FALSE(Up(button));
  EXPECT_EQ(button._timerView->EndDateTime(), next.End);
  Updater().RequestShow(popup);
  EXPECT_TRUE(Up(button));
}

TEST_F(HUDFeatureButtonsTest, SpecialDealButtonOutlivesItsManager) {
  auto& button = Make(HUDSpecialDealButtonView::Template());
  auto deals = std::make_unique<testing::FakeSpecialDeals>();
  button.Initialize(Updater(), *deals);
  // The manager goes first. The click and the button's teardown that follow must both cope with
  // its absence, and the step gives the teardown a frame to run in.
  deals.reset();
  button.OnButtonClicked();
  host::Destroy(button.gameObject());
  fx.Step();
}

// ---- story chapter ----

TEST_F(HUDFeatureButtonsTest, StoryChapterButtonShowsTheTaskAndPulsesWhileItsQuestsAreDone) {
  auto& button = Make(HUDStoryChapterButtonView::Template());
  AddRegion(Updater(), HUDRegionType::StoryChapterButton, button);
  ui::tweening::Tweener& pulse = *button._attentionTweeners.front();
  testing::FakeStoryChapters chapters;
  button.Initialize(Updater(), chapters);
  EXPECT_FALSE(Up(button)) << "no task";
  EXPECT_FALSE(pulse.gameObject().activeSelf());

  testing::FakeStoryTask task;
  // One of three quests, so the text reads "1/3", the bar is a third full and the pulse stays off.
  task.Done = 1;
  chapters.Set(&task);
  EXPECT_TRUE(Up(button));
  EXPECT_EQ(Shown(button._progressText), "1/3");
  EXPECT_FLOAT_EQ(button._progressBar->fillAmount(), 1.0f / 3);
  EXPECT_FALSE(pulse.gameObject().activeSelf());

  // Changed in place; the view learns of it through the next Set with the same task.
  task.Done = 3;
  chapters.Set(&task);
  EXPECT_TRUE(pulse.gameObject().activeSelf());
  EXPECT_TRUE(pulse.IsPlaying());
  // Lets the pulse get under way, so that announcing the same finished task again would reveal a
  // view that stops it.
  fx.Step(10);
  chapters.Set(&task);
  EXPECT_TRUE(pulse.IsPlaying()) << "a running pulse keeps running";

  testing::FakeStoryTask next;
  chapters.Set(&next);
  EXPECT_FALSE(pulse.gameObject().activeSelf()) << "the next task stops the pulse";
  EXPECT_EQ(Shown(button._progressText), "0/3");

  // Written before Set, so the single event reports the loss of both chapter and task.
  chapters.HasChapter = false;
  chapters.Set(nullptr);
  EXPECT_FALSE(Up(button));
  // The button is hidden and there is no chapter, yet the click still reaches the manager.
  button.OnButtonClicked();
  EXPECT_EQ(chapters.Opened, 1) << "the manager decides whether there is a popup to open";
}

// ---- task-completed banner ----

class BannerTest : public HUDFeatureButtonsTest {
 protected:
  // The popup manager and the tutorial manager are in place before the banner is initialized with
  // them. Done 3 equals the fake's default All, so the task is complete from the start, but the
  // banner hears of it when a test passes it to chapters.Set.
  BannerTest() {
    fx.Initialize({TestPopupTemplate()});
    tutorialIntermediary.SetTutorialManager(&tutorials);
    banner.Initialize(fx.Manager(), fx.dialogIntermediary, chapters, tutorialIntermediary);
    task.Done = 3;
  }
  // Runs before the members are destroyed, so the intermediary lets go of the tutorials while both
  // still exist.
  ~BannerTest() override { tutorialIntermediary.SetTutorialManager(nullptr); }
  // Until the show tween has ended.
  void SlideIn() { fx.Step(4); }

  testing::FakeStoryChapters chapters;
  testing::FakeStoryTask task;
  testing::FakeTutorials tutorials;
  app::TutorialIntermediary tutorialIntermediary{persistence::StorageDictionary()};
  HUDStoryChapterTaskCompletedBannerView& banner = Make(HUDStoryChapterTaskCompletedBannerView::Template());
};

TEST_F(BannerTest, ShowsWhenTheTaskIsDoneAndNoDialogIsQueued) {
  EXPECT_FALSE(Up(banner));
  testing::FakeStoryTask open;
  chapters.Set(&open);
  EXPECT_FALSE(Up(banner)) << "quests still open";

  // Writing the flag raises nothing. The banner meets it when the chapter change below makes it
  // check its conditions.
  fx.dialogs.Scheduled = true;
  chapters.Set(&task);
  EXPECT_FALSE(Up(banner)) << "a dialog is queued";
  fx.dialogs.Scheduled = false;
  // No chapter event comes here, so the banner has to check the task again when the dialog queue
  // changes.
  fx.dialogs.Changed.Raise();
  EXPECT_TRUE(Up(banner)) << "the queue emptied and the task is still done";
  EXPECT_TRUE(banner.IsShowing());
}

TEST_F(BannerTest, StaysItsActiveTimeThenHidesAndShowsAgainAtTheNextChange) {
  chapters.Set(&task);
  // Turns seconds into frames at ten to the second. The cast cuts off a fraction and the extra
  // frame passes the end: 3 seconds would give 31 frames.
  fx.Step(static_cast<int>(banner._activeTime * 10) + 1);
  EXPECT_FALSE(banner.IsShowing());
  // The click action goes as soon as hiding starts, while the banner is still sliding out.
  EXPECT_FALSE(banner.HasClickAction());
  SlideIn();
  EXPECT_FALSE(Up(banner));
  banner.OnBannerClicked();
  EXPECT_EQ(chapters.Opened, 0) << "a tap after the routine does nothing";

  chapters.Set(&task);
  EXPECT_TRUE(banner.IsShowing()) << "the condition still holds at the next change";
}

TEST_F(BannerTest, ATapOpensTheChapterOnlyWhenNothingElseIsGoingOn) {
  // Each row sets at most one obstacle, so a failing row names the condition that the tap ignored.
  struct Case {
    const char* what;
    bool popup, dialog, tutorial;
    int opened;
  };
  const Case cases[] = {
      {"nothing else", false, false, false, 1},
      {"another popup shows", true, false, false, 0},
      {"a dialog is queued", false, true, false, 0},
      {"a tutorial runs", false, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fakes and the banner are shared by the rows. The count starts again at 0, and the dialog
    // flag must be false before Set, or the banner would not show.
    chapters.Opened = 0;
    fx.dialogs.Scheduled = false;
    chapters.Set(&task);
    ASSERT_TRUE(banner.IsShowing());
    SlideIn();
    auto popup = Request("Other");
    if (c.popup) fx.Manager().RequestSinglePopup(popup);
    // The obstacles are put up after the banner has shown, as a queued dialog would have kept it
    // away. This proves that the conditions are read at the tap.
    fx.dialogs.Scheduled = c.dialog;
    tutorials.Active = c.tutorial;
    banner.OnBannerClicked();
    EXPECT_EQ(chapters.Opened, c.opened);
    // Either way the banner slides out and goes.
    EXPECT_FALSE(banner.IsShowing());
    SlideIn();
    EXPECT_FALSE(Up(banner));
    // Clears the popup and the tutorial so that the next row can show the banner again; the dialog
    // flag is reset at the top of the loop.
    fx.Manager().ClosePopup(popup, true);
    tutorials.Active = false;
  }
}

TEST_F(BannerTest, TheChapterPopupHidesAShownBannerButNotOneSlidingIn) {
  chapters.Set(&task);
  auto chapterPopup = std::make_shared<app::StoryChapterPopupRequest>();
  // Announces the opening without showing a popup, which lets the test place the event exactly
  // within the slide.
  fx.Manager().FirePopupOpenedEvent(chapterPopup);
  EXPECT_TRUE(banner.IsShowing()) << "still sliding in";
  fx.Manager().FirePopupOpenedEvent(Request("Other"));
  SlideIn();
  EXPECT_TRUE(banner.IsShowing()) << "another popup does not hide it";
  // The same event as the first one, now with the slide finished, and this time it hides the
  // banner.
  fx.Manager().FirePopupOpenedEvent(chapterPopup);
  EXPECT_FALSE(banner.IsShowing());
  SlideIn();
  EXPECT_FALSE(Up(banner));
}

// ---- video button ----

class VideoButtonTest : public HUDFeatureButtonsTest {
 protected:
  // The members are already built here, so the button can join its region; each test initializes
  // it later. The offer lasts 100 seconds, so each second that passes is one hundredth of the
  // ring.
  VideoButtonTest() {
    AddRegion(Updater(), HUDRegionType::HUDVideoButton, button);
    offer.Start = Now();
    offer.Expire = Now().AddSeconds(100);
  }
  float Fill() const { return button._fillImage->fillAmount(); }

  HUDVideoButtonView& button = Make(HUDVideoButtonView::Template());
  testing::FakeVideoManager manager;
  testing::FakeVideoOffer offer;
};

TEST_F(VideoButtonTest, FollowsTheOfferAndStartsAndStopsTheSchedule) {
  button.Initialize(manager, Updater());
  // The schedule starts even without an offer, since it is what may bring one.
  EXPECT_EQ(manager.Started, 1);
  EXPECT_FALSE(button.IsVisible()) << "no offer";
  // Gives the hiding animation its frames; IsVisible() is false from the start, but the object
  // goes off when the animation ends.
  fx.Step(5);
  EXPECT_FALSE(Up(button));
  button.OnClicked();  // nothing to watch

  manager.Set(&offer);
  EXPECT_TRUE(Up(button));
  EXPECT_FALSE(button._videoIcon->activeSelf()) << "videos always ask first, so no video icon";
  EXPECT_EQ(button._timerView->EndDateTime(), offer.Expire);
  EXPECT_TRUE(button.IsRingRunning());
  button.OnClicked();
  EXPECT_EQ(offer.Watched, 1);

  // An expired offer (or one whose video is not ready) hides the button with its animation.
  offer.SetVisible(false);
  // Visible turns false at once while the object is still animating, so the two states are checked
  // apart.
  EXPECT_FALSE(button.IsVisible());
  EXPECT_TRUE(button.IsHiding());
  fx.Step(5);
  EXPECT_FALSE(Up(button));
  EXPECT_FALSE(button.IsRingRunning()) << "the ring stops with the button's object";

  host::Destroy(button.gameObject());
  fx.Step();
  // Balances the one StartTiming call, so the schedule does not go on after the button.
  EXPECT_EQ(manager.Stopped, 1);
}

TEST_F(VideoButtonTest, TheRingDrainsEveryTenthOfASecondAndRestartsFromNowWhenShownAgain) {
  // Written without an event: Initialize has to fetch the current offer by itself.
  manager.Offer = &offer;
  button.Initialize(manager, Updater());
  fx.Step();
  EXPECT_NEAR(Fill(), 1.0f, 1e-4);
  // The fill is the time left over the whole duration: 75 of 100 seconds gives 0.75.
  fx.ui.clock.Advance(25);
  fx.Step();
  EXPECT_NEAR(Fill(), 0.75f, 1e-4);

  // Hidden by another request: the ring stops; shown again it draws the time left now.
  const app::HUDRegionHideRequest popup(app::HUDRegionHideRequestSource::Popup, app::HUDRegionFlags::TopLeft);
  Updater().RequestHide(popup, true);
  EXPECT_FALSE(button.IsRingRunning());
  // Another 25 seconds pass while hidden. The picture stays at 0.75, because nothing redraws it.
  fx.ui.clock.Advance(25);
  fx.Step(3);
  EXPECT_NEAR(Fill(), 0.75f, 1e-4);
  Updater().RequestShow(popup);
  EXPECT_TRUE(button.IsRingRunning());
  fx.Step();
  // 50 of 100 seconds are left. A ring that resumed from its old value would still be near 0.75.
  EXPECT_NEAR(Fill(), 0.5f, 1e-4);

  // Past the expiry the ring stays empty and keeps running until the button stops it.
  fx.ui.clock.Advance(80);
  fx.Step(3);
  EXPECT_FLOAT_EQ(Fill(), 0.0f);
  EXPECT_TRUE(button.IsRingRunning());
}

TEST_F(VideoButtonTest, AnOfferWithoutDurationLeavesTheRingEmpty) {
  // Start equals Expire, so the duration is 0 and there is no share to compute. The ring must not
  // start at all.
  offer.Expire = offer.Start;
  manager.Offer = &offer;
  button.Initialize(manager, Updater());
  fx.Step(2);
  EXPECT_FLOAT_EQ(Fill(), 0.0f);
  EXPECT_FALSE(button.IsRingRunning());
}

// ---- VIP ----

TEST_F(HUDFeatureButtonsTest, VIPButtonHidesForGoodWithoutVIPAndOpensThePopupOnlyForSubscribers) {
  // The click is made in each row, even on the hidden button, so the subscription alone decides
  // whether a request is made.
  struct Case {
    const char* what;
    bool enabled, subscribed;
    bool hidden;
    size_t requests;
  };
  const Case cases[] = {
      {"no VIP features", false, false, true, 0},
      {"VIP offered, not subscribed", true, false, false, 0},
      {"subscribed", true, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& button = Make(HUDVIPButton::Template());
    testing::FakeVIPManager vip;
    vip.Enabled = c.enabled;
    vip.Subscribed = c.subscribed;
    // A fresh manager for each row, so that a request from an earlier row cannot count.
    app::PopupManager manager(fx.dialogIntermediary);
    button.Initialize(vip, manager, Updater());
    EXPECT_EQ(Updater().IsActive(button.HideRequest()), c.hidden);
    EXPECT_TRUE(button._normalRoot->activeSelf());
    button.OnClicked();
    const bool requested = manager.IsPopupRequested<app::VIPPopupRequest>();
    EXPECT_EQ(requested ? 1u : 0u, c.requests);
    // The button was given this row's vip and manager, which go at the end of the loop body. It is
    // destroyed and a frame is run while they still exist.
    host::Destroy(button.gameObject());
    fx.Step();
  }
}

// ---- a real tap ----

// A tap goes through the UI raycast, so a picture over a button's click area would swallow it.
TEST_F(HUDFeatureButtonsTest, ATapOnEachButtonReachesItThroughThePicturesOverIt) {
  // The other tests call handlers directly and need none of this. A tap needs an event system with
  // a pointer module, and a raycaster on the canvas that holds the buttons.
  host::GameObject& eventObject = host::GameObject::Create("EventSystem");
  eventObject.Add<host::EventSystem>();
  eventObject.Add<host::PointerModule>();
  fx.ui.canvasObject.Add<host::UiRaycaster>();
  host::InputScript input(fx.ui.fx);

  testing::FakeSpecialDeals deals;
  testing::FakeSpecialDeal deal;
  deal.End = Now().AddSeconds(3600);
  // No button exists yet, so the event has no view to reach; each button reads the current state
  // when it is initialized.
  deals.Set(&deal);
  testing::FakeStoryChapters chapters;
  testing::FakeStoryTask task;
  chapters.Set(&task);
  testing::FakeVideoManager videos;
  testing::FakeVideoOffer offer;
  offer.Start = Now();
  offer.Expire = Now().AddSeconds(100);
  videos.Set(&offer);
  testing::FakeVIPManager vip;
  vip.Subscribed = true;
  app::PopupManager popups(fx.dialogIntermediary);

  struct Case {
    const char* what;
    // Each lambda spells out its return type, as a deduced one would be a GameObject by value
    // instead of the reference wanted here.
    std::function<host::GameObject&()> make;
    // The counters are compared with exactly 1, so a tap that arrives twice fails as well.
    std::function<bool()> reached;
  };
  const Case cases[] = {
      {"special deal",
       [&]() -> host::GameObject& {
         auto& button = Make(HUDSpecialDealButtonView::Template());
         button.Initialize(Updater(), deals);
         return button.gameObject();
       },
       [&] { return deals.Opened == 1; }},
      {"story chapter",
       [&]() -> host::GameObject& {
         auto& button = Make(HUDStoryChapterButtonView::Template());
         button.Initialize(Updater(), chapters);
         return button.gameObject();
       },
       [&] { return chapters.Opened == 1; }},
      {"video",
       [&]() -> host::GameObject& {
         auto& button = Make(HUDVideoButtonView::Template());
         button.Initialize(videos, Updater());
         return button.gameObject();
       },
       [&] { return offer.Watched == 1; }},
      {"VIP",
       [&]() -> host::GameObject& {
         auto& button = Make(HUDVIPButton::Template());
         button.Initialize(vip, popups, Updater());
         return button.gameObject();
       },
       [&] { return popups.IsPopupRequested<app::VIPPopupRequest>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::GameObject& root = c.make();
    // The buttons share one spot on the canvas, which works because each is destroyed before the
    // next is made.
    host::RectTransform::Ensure(root).SetAnchoredPosition({400, 400});
    fx.Step(5);  // past the show animation
    // Looks for the click area among the children, since the area that takes the tap need not be
    // the root itself.
    auto* area = root.GetInChildren<ui::buttons::VRNButton>();
    ASSERT_NE(area, nullptr);
    std::string problem;
    // Gives no point when the area cannot be tapped, with the reason in problem; the row then
    // fails there instead of tapping somewhere else.
    const std::optional<host::Vector2> point = host::PlayScriptRunner::ScreenPointOf(area->gameObject(), problem);
    ASSERT_TRUE(point.has_value()) << problem;
    input.Tap(*point);
    fx.Step(2);
    EXPECT_TRUE(c.reached());
    host::Destroy(root);
    fx.Step();
  }
}

}  // namespace
}  // namespace fernwake::views
