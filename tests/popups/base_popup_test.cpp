/*
 * Checks how a popup opens, closes, scales, takes dismissals and reports its screen name. Apart
 * from the sorting test, each test installs a template in the fixture, requests a popup through
 * the manager and reads the outcome from the popup, the manager or the fixture's recorded frame
 * rate and screen views. Animations are advanced by stepping the fixture, so the number of steps
 * before an assertion decides which phase it sees.
 */
#include "popups/base_popup.h"

#include <gtest/gtest.h>

#include "host/loop/screen.h"
#include "popup_fixture.h"

namespace fernwake::popups {
namespace {

using namespace testing;

TEST(BasePopup, SortingOrderIsThreeTimesTheSiblingIndex) {
  PopupFixture fx;
  host::GameObject& parent = host::GameObject::Create("Parent");
  const PopupTemplate popupTemplate = TestPopupTemplate();
  std::vector<Popup*> popups;
  for (int i = 0; i < 3; ++i) popups.push_back(&popupTemplate.Instantiate(&parent));
  // Moving the first popup to the end leaves popups 1, 2 and 0 at sibling indices 0, 1 and 2,
  // hence orders 0, 3 and 6. Without the move, creation order and sibling order would agree and
  // could be mistaken for each other.
  popups[0]->SetAsLastSibling();
  struct Case {
    Popup* popup;
    int order;
  };
  for (const Case& c : {Case{popups[1], 0}, Case{popups[2], 3}, Case{popups[0], 6}}) {
    c.popup->UpdateSortingOrder();
    EXPECT_EQ(c.popup->_canvas->sortingOrder(), c.order);
  }
}

TEST(BasePopup, MatchValueFollowsTheAspectRatioLimitsWhileOpened) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate(TestPopup::Type, Tweeners::None, [](TestPopup& popup) {
    // Unordered on purpose: the popup sorts them by limit.
    popup._matchWidthOrHeightOverrideSettings = {{2.0f, 0.5f}, {1.5f, 0.0f}};
    popup._defaultMatchWidthOrHeightValue = 1.0f;
  })});
  // The screen is set before the request because the popup picks its match value on opening: 1600
  // / 1000 = 1.6 is past the 1.5 limit, so 2.0 applies and gives 0.5.
  host::Screen::Facts().width = 1600;
  host::Screen::Facts().height = 1000;
  fx.Manager().RequestSinglePopup(Request("A"));
  TestPopup& popup = *fx.Popup();
  EXPECT_FLOAT_EQ(popup.CurrentAspectRatio(), 1.6f);
  EXPECT_FLOAT_EQ(popup._canvasScaler->matchWidthOrHeight, 0.5f);

  struct Case {
    int width;
    float match;
  };
  // The first limit above the ratio gives the value; above every limit the default applies.
  for (const Case& c : {Case{2100, 1.0f}, Case{1400, 0.0f}, Case{1600, 0.5f}}) {
    // With the height left at 1000 the ratios are 2.1, 1.4 and 1.6. The row giving 0.5 must stay
    // last: the closed-popup check below expects that value to survive a ratio of 2.1, which would
    // give 1.0 if the popup still followed.
    host::Screen::Facts().width = c.width;
    fx.Step();
    EXPECT_FLOAT_EQ(popup._canvasScaler->matchWidthOrHeight, c.match) << c.width;
  }

  popup.ClosePopup(true);
  host::Screen::Facts().width = 2100;
  fx.Step();
  EXPECT_FLOAT_EQ(popup._canvasScaler->matchWidthOrHeight, 0.5f) << "a closed popup does not follow the screen";
}

TEST(BasePopup, WithoutTweenersItOpensAndClosesAtOnce) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate()});
  auto a = Request("A");
  fx.Manager().RequestSinglePopup(a);
  TestPopup& popup = *fx.Popup();
  EXPECT_TRUE(popup.IsOpened());
  EXPECT_TRUE(popup.gameObject().activeSelf());
  EXPECT_FALSE(popup.CanPlayCloseAnimation());

  popup.OnCloseClicked();
  // With no animation to wait for, the click runs the whole sequence before it returns, without a
  // frame step. The order counts: focus comes before the opening and goes before the closing.
  EXPECT_EQ(popup.Take(), (std::vector<std::string>{"focus on", "open A", "focus off", "close!", "closed"}));
  EXPECT_EQ(popup.Request(), nullptr);
  EXPECT_FALSE(popup.IsOpened());
  EXPECT_FALSE(popup.gameObject().activeSelf());
  EXPECT_TRUE(fx.Manager().OpenedPopupRequests().empty());
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::LimitedFPS());
}

TEST(BasePopup, AnOpenTweenerAloneClosesByPlayingBackwards) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate(TestPopup::Type, Tweeners::OpenOnly)});
  fx.Manager().RequestSinglePopup(Request("A"));
  TestPopup& popup = *fx.Popup();
  std::vector<bool> stopped;
  popup.OpenCloseTweenerStoppedPlayingEvent.Subscribe([&](bool closing) { stopped.push_back(closing); });

  EXPECT_FALSE(popup.IsOpened());
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::UnlimitedFPS());
  fx.Step(5);
  EXPECT_TRUE(popup.IsOpened());
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::LimitedFPS());

  popup.OnCloseClicked();
  EXPECT_TRUE(popup.IsClosing());
  EXPECT_TRUE(popup.IsOpen()) << "the request stays until the animation ends";
  EXPECT_TRUE(popup._openTweener->IsPlaybackReversed());
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::UnlimitedFPS());
  fx.Step(5);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_FALSE(popup.IsClosing());
  EXPECT_FALSE(popup.gameObject().activeSelf());
  // Each run reports once, when it stops: false for the opening, true for the closing.
  EXPECT_EQ(stopped, (std::vector<bool>{false, true}));
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::LimitedFPS());
}

TEST(BasePopup, ClosingDuringTheOpenAnimationNeverReportsThePopupOpened) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate(TestPopup::Type, Tweeners::OpenAndClose)});
  fx.Manager().RequestSinglePopup(Request("A"));
  TestPopup& popup = *fx.Popup();
  fx.Step(2);
  popup.OnCloseClicked();
  // Five steps finish a whole opening in the other tests, so ten leave room for an interrupted one
  // to complete late and wrongly mark the popup as opened.
  fx.Step(10);
  EXPECT_FALSE(popup.IsOpened());
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_FALSE(popup.gameObject().activeSelf());
}

TEST(BasePopup, ReopeningDuringTheCloseAnimationStartsOver) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate(TestPopup::Type, Tweeners::OpenAndClose)});
  fx.Manager().RequestSinglePopup(Request("A"));
  TestPopup& popup = *fx.Popup();
  fx.Step(5);
  popup.OnCloseClicked();
  fx.Step(2);
  ASSERT_TRUE(popup.IsClosing());

  // The same popup object serves the second request, so the reference stays valid. The new request
  // has to stop the close tweener and clear the closing state.
  fx.Manager().RequestSinglePopup(Request("B"));
  EXPECT_FALSE(popup.IsClosing());
  EXPECT_FALSE(popup._closeTweener->IsPlaying());
  EXPECT_TRUE(popup._openTweener->IsPlaying());
  fx.Step(5);
  EXPECT_TRUE(popup.IsOpened());
  EXPECT_EQ(popup.GetRequest<TestRequest>()->Name, "B");
}

TEST(BasePopup, TheScreenNameIsReportedWhileItShows) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate()});
  fx.Manager().RequestSinglePopup(Request("A"));
  TestPopup& popup = *fx.Popup();
  popup.PushScreenView();  // unchanged: not reported again
  popup.ScreenName = "test_popup_tab";
  popup.PushScreenView();
  popup.ClosePopup(true);
  fx.Manager().RequestSinglePopup(Request("B"));
  host::DestroyNow(popup.gameObject());
  // An unchanged name is not repeated, and a close and a destroy both pop the name last reported.
  // The changed name survives the close, so the second opening reports it from (none).
  EXPECT_EQ(fx.ScreenViews(), (std::vector<std::string>{
                                  "ScreenView.UpdateScreenView((none), test_popup)",
                                  "ScreenView.UpdateScreenView(test_popup, test_popup_tab)",
                                  "ScreenView.PopScreenView(test_popup_tab)",
                                  "ScreenView.UpdateScreenView((none), test_popup_tab)",
                                  "ScreenView.PopScreenView(test_popup_tab)",
                              }));
}

// Carries TestPopup's type under another request class, so the manager opens that popup while its
// typed getter meets a class it was not asked for.
class OtherRequest final : public app::PopupRequest {
 public:
  OtherRequest() : PopupRequest(TestPopup::Type, false, true, true, false, false) {}
};

TEST(Popup, GetRequestChecksTheRequestType) {
  PopupFixture fx;
  fx.Initialize({TestPopupTemplate()});
  TestPopup& popup = *fx.view.GetPopup<TestPopup>();
  EXPECT_EQ(popup.GetRequest<TestRequest>(), nullptr);
  fx.Manager().RequestSinglePopup(std::make_shared<OtherRequest>());
  EXPECT_NE(popup.GetRequest<OtherRequest>(), nullptr);
  // A wrong type throws instead of returning null, which keeps null for a popup without a request.
  EXPECT_THROW(popup.GetRequest<TestRequest>(), std::logic_error);
}

TEST(Popup, TheBackKeyAndTheModalBackgroundCloseOnlyADismissableRequest) {
  struct Case {
    bool dismissable;
    bool backKey;
  };
  for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    PopupFixture fx;
    fx.Initialize({TestPopupTemplate()});
    auto a = Request("A", TestPopup::Type, {.dismissable = c.dismissable});
    fx.Manager().RequestSinglePopup(a);
    TestPopup& popup = *fx.Popup();
    if (c.backKey) {
      popup.OnBackButtonPressed();
    } else {
      fx.modalBackground.OnBackgroundClicked();
    }
    EXPECT_EQ(fx.Manager().IsPopupRequested(a), !c.dismissable) << c.dismissable << c.backKey;
    EXPECT_EQ(popup.IsOpen(), !c.dismissable) << c.dismissable << c.backKey;
  }
}

}  // namespace
}  // namespace fernwake::popups
