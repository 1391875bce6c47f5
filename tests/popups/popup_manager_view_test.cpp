/*
 * Checks how the popup manager view follows the popup queue: a request the queue opens is shown by
 * the one view made for its type, and its close is passed on to that view, the modal background
 * and the HUD's hidden regions. The tests register templates through the fixture, send requests to
 * the manager and read the results from the view's lists, the recorded events and the stacking of
 * the popups. Since two requests of one type share a view, several tests open A and then B and
 * close them in either order. The last tests take the view or the game away first.
 */
#include "popups/popup_manager_view.h"

#include <gtest/gtest.h>

#include "popup_fixture.h"

namespace fernwake::popups {
namespace {

using namespace testing;

constexpr app::PopupType kFirstType{"FirstPopup"};
constexpr app::PopupType kSecondType{"SecondPopup"};
constexpr app::PopupType kThird{"ThirdPopup"};
// The tests that use this type register no template for it.
constexpr app::PopupType kMissing{"MissingPopup"};

// Records the view's two events as "shown A" and "hidden A" (the request each view shows then).
struct ViewEvents {
  explicit ViewEvents(PopupManagerView& view) {
    view.PopupShownEvent.Subscribe([this](Popup& popup) { Add("shown", popup); });
    view.PopupHiddenEvent.Subscribe([this](Popup& popup) { Add("hidden", popup); });
  }
  void Add(const char* what, Popup& popup) {
    // The name is read while the event runs, so a view that has already let go of its request is
    // recorded as "-"; that is why the expected lists hold "hidden -" and not "hidden A".
    auto request = popup.GetRequest<TestRequest>();
    entries.push_back(std::string(what) + " " + (request ? request->Name : "-"));
  }
  std::vector<std::string> entries;
};

TEST(PopupManagerView, OneViewPerTypeMadeOnFirstUse) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate()});
  // Registering a template makes no view; the first request of the type does, and the later one
  // finds that same view without a second Initialize.
  EXPECT_EQ(fx.Popup(), nullptr);
  auto a = Request("A");
  fx.Manager().RequestSinglePopup(a);
  TestPopup& popup = *fx.Popup();
  EXPECT_EQ(popup.Initializations, 1);
  EXPECT_EQ(&popup.gameObject().Parent()->transform(), &fx.popupsObject.transform());
  EXPECT_EQ(popup._canvas->worldCamera.get(), &fx.uiCamera);
  fx.Manager().ClosePopup(a, true);
  fx.Manager().RequestSinglePopup(Request("B"));
  EXPECT_EQ(fx.Popup(), &popup);
  EXPECT_EQ(popup.Initializations, 1);
  EXPECT_EQ(fx.view.TopPopup(), &popup);
}

TEST(PopupManagerView, TwoRequestsOfOneTypeShareTheViewAndOneBackground) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate()});
  ViewEvents events(fx.view);
  auto a = Request("A");
  auto b = Request("B");
  fx.Manager().RequestSinglePopup(a);
  // B takes over the view that shows A without a hide in between: the event list below goes
  // straight from "shown A" to "shown B".
  fx.Manager().RequestInActiveSequence(b);
  TestPopup& popup = *fx.Popup();
  EXPECT_EQ(popup.GetRequest<TestRequest>(), b);

  // Closing B hides the view and then shows it again for A, so the background must still list the
  // view once, and only A's region request may remain.
  fx.Manager().ClosePopup(b, true);
  EXPECT_EQ(popup.GetRequest<TestRequest>(), a) << "the queue announces A again";
  EXPECT_TRUE(popup.IsOpened());
  EXPECT_TRUE(popup.IsInFocus());
  EXPECT_EQ(fx.view.OpenedPopupRequests(), (std::vector<PopupManagerView::RequestPtr>{a}));
  EXPECT_EQ(fx.modalBackground.Popups(), (std::vector<BasePopup*>{&popup}));
  EXPECT_TRUE(fx.modalBackground.gameObject().activeSelf());
  EXPECT_TRUE(fx.hudRegionUpdater.IsActive(a->HiddenHudRegion()));
  EXPECT_FALSE(fx.hudRegionUpdater.IsActive(b->HiddenHudRegion()));
  EXPECT_EQ(events.entries, (std::vector<std::string>{"shown A", "shown B", "hidden -", "shown A"}));
}

TEST(PopupManagerView, ClosingTheLowerRequestOfATypeReopensTheViewWithTheUpperOne) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate()});
  auto a = Request("A");
  auto b = Request("B");
  fx.Manager().RequestSinglePopup(a);
  fx.Manager().RequestInActiveSequence(b);
  TestPopup& popup = *fx.Popup();
  // Drops the events of opening, so the list below holds only the close: the view closes
  // completely, focus included, before it opens again with B.
  popup.Take();
  fx.Manager().ClosePopup(a, true);
  EXPECT_EQ(popup.Take(), (std::vector<std::string>{"focus off", "close!", "closed", "focus on", "open B"}));
  EXPECT_EQ(popup.GetRequest<TestRequest>(), b);
  EXPECT_EQ(fx.modalBackground.Popups().size(), 1u);
}

TEST(PopupManagerView, DuringADialogTheUpperRequestOfATypeClosesCleanly) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate()});
  auto a = Request("A");
  auto b = Request("B");
  fx.Manager().RequestSinglePopup(a);
  fx.Manager().RequestInActiveSequence(b);
  // Turned on after both requests are open, so only the closing runs under a dialog. Nothing may
  // be left over in the opened list, the background or the region updater.
  fx.dialogs.Active = true;
  fx.Manager().ClosePopup(a, true);
  fx.Manager().ClosePopup(b, true);
  EXPECT_TRUE(fx.view.OpenedPopupRequests().empty());
  EXPECT_TRUE(fx.modalBackground.Popups().empty());
  EXPECT_EQ(fx.hudRegionUpdater.ActiveRequestCount(), 0u);
}

// One view shows both requests of its type; it hears of each request's own close once, whichever
// of them it shows at that moment, and never of a refresh.
TEST(PopupManagerView, TheViewHearsOfEachShownRequestsCloseOnce) {
  struct Case {
    const char* name;
    bool lowerFirst;
    bool duringDialog;
  };
  for (const Case& c : {Case{"upper first", false, false}, Case{"lower first", true, false},
                        Case{"lower first during a dialog", true, true}}) {
    PopupFixture fx;
    fx.Initialize({TestPopupTemplate()});
    auto a = Request("A");
    auto b = Request("B");
    fx.Manager().RequestSinglePopup(a);
    fx.Manager().RequestInActiveSequence(b);
    TestPopup& popup = *fx.Popup();
    EXPECT_TRUE(popup.ClosedRequests.empty()) << c.name << ": B refreshed the view over A";
    fx.dialogs.Active = c.duringDialog;
    // The close is reported under the name of the request that was closed, even when that is A
    // while the view shows B.
    fx.Manager().ClosePopup(c.lowerFirst ? a : b, true);
    EXPECT_EQ(popup.ClosedRequests, (std::vector<std::string>{c.lowerFirst ? "A" : "B"})) << c.name;
    fx.Manager().ClosePopup(c.lowerFirst ? b : a, true);
    // Both requests are already closed; these repeated calls must add no second entry.
    fx.Manager().ClosePopup(a, true);
    fx.Manager().ClosePopup(b, true);
    EXPECT_EQ(popup.ClosedRequests,
              (c.lowerFirst ? std::vector<std::string>{"A", "B"} : std::vector<std::string>{"B", "A"}))
        << c.name;
  }
}

TEST(PopupManagerView, ARequestTheViewNeverShowedIsNotReportedClosed) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate()});
  auto a = Request("A");
  // Enqueued behind A, so it waits and is removed without having been shown.
  auto queued = Request("Queued", TestPopup::Type, {.enqueue = true});
  fx.Manager().RequestSinglePopup(a);
  fx.Manager().RequestInActiveSequence(queued);
  fx.Manager().RemovePopupRequest(queued, true);
  // This request was never given to the queue at all.
  fx.Manager().ClosePopup(Request("Stranger"), true);
  EXPECT_TRUE(fx.Popup()->ClosedRequests.empty());
}

TEST(PopupManagerView, APopupClosingWithAnimationStaysAboveTheNextUntilItEnds) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate(kFirstType, Tweeners::OpenAndClose), TestPopupTemplate(kSecondType)});
  auto a = Request("A", kFirstType);
  fx.Manager().RequestSinglePopup(a);
  // Five frames of 0.1 s finish the 0.5 s opening tween, so the click starts the closing tween on
  // a fully open popup.
  fx.Step(5);
  TestPopup& first = *fx.Popup(kFirstType);
  first.OnCloseClicked();
  // The next popup opens while the closing one is still animating, and has to be placed below it;
  // after another 0.5 s the closing view goes inactive.
  fx.Manager().RequestSinglePopup(Request("B", kSecondType));
  TestPopup& second = *fx.Popup(kSecondType);
  EXPECT_GT(first.gameObject().SiblingIndex(), second.gameObject().SiblingIndex());
  EXPECT_GT(first._canvas->sortingOrder(), second._canvas->sortingOrder());
  EXPECT_TRUE(first.gameObject().activeSelf());
  fx.Step(5);
  EXPECT_FALSE(first.gameObject().activeSelf());
  EXPECT_EQ(fx.view.TopPopup(), &second);
}

TEST(PopupManagerView, FocusIsOnTheTopPopup) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate(kFirstType), TestPopupTemplate(kSecondType), TestPopupTemplate(kThird)});
  auto a = Request("A", kFirstType);
  auto b = Request("B", kSecondType);
  auto c = Request("C", kThird);
  fx.Manager().RequestSinglePopup(a);
  fx.Manager().RequestInActiveSequence(b);
  fx.Manager().RequestInActiveSequence(c);
  TestPopup& first = *fx.Popup(kFirstType);
  TestPopup& second = *fx.Popup(kSecondType);
  TestPopup& third = *fx.Popup(kThird);
  EXPECT_FALSE(first.IsInFocus());
  EXPECT_FALSE(second.IsInFocus());
  EXPECT_TRUE(third.IsInFocus());
  // Emptied so that closing B can be shown to cause no focus event: losing and regaining focus
  // would leave IsInFocus true and be noticed only in this list.
  third.Take();

  fx.Manager().ClosePopup(b, true);
  EXPECT_TRUE(third.IsInFocus());
  EXPECT_TRUE(third.Take().empty()) << "the top keeps its focus untouched";
  EXPECT_FALSE(first.IsInFocus());

  // With B gone, the focus passes from C to A, the next one still open.
  fx.Manager().ClosePopup(c, true);
  EXPECT_TRUE(first.IsInFocus());
  EXPECT_EQ(fx.view.TopPopup(), &first);
}

TEST(PopupManagerView, InitializeShowsTheRequestsAlreadyOpen) {
  PopupFixture fx;
  auto a = Request("A", kFirstType);
  auto b = Request("B", kSecondType);
  // Both requests open while the view is not bound yet, so Initialize has to catch up in opening
  // order: B must end up above A.
  fx.Manager().RequestSinglePopup(a);
  fx.Manager().RequestInActiveSequence(b);
  fx.Initialize({TestPopupTemplate(kFirstType), TestPopupTemplate(kSecondType)});
  EXPECT_EQ(fx.view.OpenedPopupRequests(), (std::vector<PopupManagerView::RequestPtr>{a, b}));
  EXPECT_EQ(fx.view.TopPopup(), fx.Popup(kSecondType));
  EXPECT_GT(fx.Popup(kSecondType)->gameObject().SiblingIndex(), fx.Popup(kFirstType)->gameObject().SiblingIndex());
  EXPECT_TRUE(fx.Popup(kFirstType)->IsOpen());
}

// Left open, a request without a view would hold up every later popup for the session.
TEST(PopupManagerView, ARequestWithoutATemplateIsClosedSoTheNextOneOpens) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate()});
  auto missing = Request("Missing", kMissing);
  auto next = Request("Next");
  fx.Manager().RequestSinglePopup(missing);
  fx.Manager().RequestSinglePopup(next);
  EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Error, "Requested popup cannot be found: MissingPopup"));
  EXPECT_FALSE(fx.Manager().IsPopupRequested(missing));
  EXPECT_EQ(fx.Manager().OpenedPopupRequests(), (std::vector<app::PopupManager::RequestPtr>{next}));
  EXPECT_EQ(fx.Popup()->Request(), next);
  // The single background entry and the single region request both belong to `next`, so the
  // request without a view left nothing behind.
  EXPECT_EQ(fx.modalBackground.Popups().size(), 1u);
  EXPECT_EQ(fx.hudRegionUpdater.ActiveRequestCount(), 1u);

  // Over an open popup: the queue moves on and the popup below keeps its focus.
  auto another = Request("Another", kMissing);
  fx.Manager().RequestInActiveSequence(another);
  EXPECT_FALSE(fx.Manager().IsPopupRequested(another));
  EXPECT_TRUE(fx.Popup()->IsInFocus());
}

TEST(PopupManagerView, TheFirstOfTwoTemplatesWithOneKeyIsKept) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate(TestPopup::Type, Tweeners::None, [](TestPopup& p) { p.ScreenName = "first"; }),
                 TestPopupTemplate(TestPopup::Type, Tweeners::None, [](TestPopup& p) { p.ScreenName = "second"; })});
  EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Error, "Two popup templates for TestPopup"));
  // GetPopup makes the view without a request, and the screen name tells which template built it.
  EXPECT_EQ(fx.view.GetPopup<TestPopup>()->ScreenName, "first");
}

// Never built here: it only supplies a class and a key for GetPopup to ask for.
class ShopPopup final : public Popup {
 public:
  static constexpr app::PopupType Type{"ShopPopup"};
  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return "shop"; }
  void OnCloseClicked() override {}

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) override {}
};

TEST(PopupManagerView, AViewOfAnotherClassIsNoneWithAnError) {
  PopupFixture fx;
  // A template that answers another class under the shop's key.
  fx.Initialize({TestPopupTemplate(ShopPopup::Type)});
  EXPECT_EQ(fx.view.GetPopup<ShopPopup>(), nullptr);
  EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Error, "Requested popup is not of type ShopPopup but is TestPopup"));
  // With no templates at all there is no view to compare, so the message names null instead of a
  // class.
  PopupFixture empty;
  empty.Initialize({});
  EXPECT_EQ(empty.view.GetPopup<ShopPopup>(), nullptr);
  EXPECT_TRUE(empty.ui.fx.logs.Contains(host::LogLevel::Error, "Requested popup is not of type ShopPopup but is null"));
}

TEST(PopupManagerView, TheRequestsRegionsStayHiddenWhileItShows) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate()});
  // Regions given here replace the default ones: the updater's flags are exactly Level, and empty
  // again after the close.
  auto a = Request("A", TestPopup::Type, {.hiddenHudRegions = app::HUDRegionFlags{app::HUDRegionType::Level}});
  fx.Manager().RequestSinglePopup(a);
  EXPECT_EQ(fx.hudRegionUpdater.CurrentFlags(), app::HUDRegionFlags{app::HUDRegionType::Level});
  fx.Manager().ClosePopup(a, true);
  EXPECT_EQ(fx.hudRegionUpdater.CurrentFlags(), app::HUDRegionFlags{});
}

TEST(PopupManagerView, AClosedViewIsNotClosedAgain) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate()});
  ViewEvents events(fx.view);
  auto a = Request("A");
  fx.Manager().RequestSinglePopup(a);
  fx.Manager().ClosePopup(a, true);
  fx.Manager().ClosePopup(a, true);  // a request the view no longer shows
  // Calls the view's handler directly, past the queue, with a request it has not seen; still only
  // one hide is recorded.
  fx.view.OnPopupClosed(Request("Never"), true);
  EXPECT_EQ(events.entries, (std::vector<std::string>{"shown A", "hidden -"}));
}

TEST(PopupManagerView, DestroyedItForgetsTheQueuesPopupsWithoutEvents) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate()});
  auto a = Request("A");
  fx.Manager().RequestSinglePopup(a);
  // Attached after A has opened, so an entry could only come from the teardown. The manager
  // outlives the view here and must drop its open requests without announcing it.
  app::testing::EventLog log(fx.Manager());
  host::DestroyNow(fx.popupsObject);
  EXPECT_TRUE(fx.Manager().OpenedPopupRequests().empty());
  EXPECT_TRUE(log.Entries.empty());
  fx.Manager().RequestSinglePopup(Request("B"));
  EXPECT_EQ(fx.Manager().OpenedPopupRequests().size(), 1u) << "no view follows the queue any more";
}

// At quit the game is released before the scene goes: tearing the scene down touches only what is left.
TEST(PopupManagerView, TornDownAfterTheGameItTouchesOnlyLiveObjects) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate(TestPopup::Type, Tweeners::OpenAndClose)});
  fx.Manager().RequestSinglePopup(Request("A"));
  TestPopup& popup = *fx.Popup();
  // The manager is destroyed while the view and an open popup still exist, so the view's reference
  // to it must read as null from here on.
  fx.ReleaseGame();
  EXPECT_EQ(fx.view.PopupManager(), nullptr);
  // The popup has a closing tween, but a close goes through the manager; with none left the click
  // changes nothing.
  popup.OnCloseClicked();  // nothing to close through
  EXPECT_TRUE(popup.IsOpen());
  host::DestroyNow(fx.popupsObject);
  EXPECT_EQ(fx.ui.fx.logs.Count(host::LogLevel::Exception), 0u);
}

}  // namespace
}  // namespace fernwake::popups
