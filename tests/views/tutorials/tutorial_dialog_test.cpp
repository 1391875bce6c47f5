/*
 * Plays showings of the tutorial dialog against a tutorial manager double and checks what is
 * animated, shown, clickable and reported. The fixture listens to the tweeners of the poses and
 * the overlay and appends a text per finished animation to one list. A test shows the dialog
 * through Say, runs the frames with Settle, then reads the list with Take or looks at the chosen
 * pose's widgets. Checks made before Settle cover what a call does at once, those after it the end
 * state.
 */
#include "views/tutorials/tutorial_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/telemetry/telemetry.h"
#include "foundation/text/localization.h"
#include "host/ui/canvas_group.h"
#include "host/testing/pointer_actions.h"
#include "popups/fake_tutorial_manager.h"
#include "ui/collections/presentation_collections.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

using foundation::Localization;
using foundation::TutorialCharacterType;
using ui::tweening::Tweener;
using P = AdvisorPositionType;

// The names become part of the recorded texts, so expected lists with entries such as "advisor
// Left in" depend on them; a value outside the four gives "?".
const char* PoseName(P position) {
  switch (position) {
    case P::Left: return "Left";
    case P::Right: return "Right";
    case P::BottomRight: return "BottomRight";
    case P::TopRight: return "TopRight";
  }
  return "?";
}

// The dialog's scene tree (appear animations of 0.3 s, frames of 0.1 s) over a tutorial manager
// double, with every finished animation written down: "advisor Left in", "bubble Right out",
// "overlay in".
class TutorialDialogTest : public testing::EconomyPopupTest {
 protected:
  TutorialDialogTest() : dialog(TutorialDialog::Build(&fx.ui.canvasObject)) {
    for (const host::Ref<TutorialAdvisorView>& view : dialog._advisorPositions) {
      Record(*view->_advisorTweener, std::string("advisor ") + PoseName(view->PositionType()));
      Record(*view->_dialogTweener, std::string("bubble ") + PoseName(view->PositionType()));
    }
    Record(*dialog._overlayTweener, "overlay");
    dialog.Initialize(&tutorials);
  }

  // The text is captured by value because the callers pass temporaries. The direction is read when
  // the animation finishes, so one subscription reports both ways: " in" when played forwards, "
  // out" when reversed.
  void Record(Tweener& tweener, std::string part) {
    tweener.FinishedPlaying.Subscribe(
        [this, part](Tweener& t) { finished.push_back(part + (t.IsPlaybackReversed() ? " out" : " in")); });
  }
  void Say(const std::string& text, P position, bool overlay = false, bool useContinue = true, bool quit = false,
           bool skip = false, std::function<void()> onContinue = nullptr,
           std::optional<TutorialCharacterType> character = std::nullopt) {
    dialog.Show(Localization::Literal(text), position, overlay, useContinue, quit, true, std::move(onContinue),
                Localization::Literal("Ilse"), character, 0, nullptr, skip);
  }
  // Ten frames of 0.1 s make 1 s, enough for the advisor's 0.3 s and then the bubble's 0.3 s.
  void Settle() { fx.Step(10); }
  TutorialAdvisorView& Pose(P position) const {
    for (const host::Ref<TutorialAdvisorView>& view : dialog._advisorPositions) {
      if (view->PositionType() == position) return *view;
    }
    throw std::logic_error("no pose");
  }
  // Hands the list over and leaves it empty, so the next Take holds only animations finished
  // since.
  std::vector<std::string> Take() { return std::exchange(finished, {}); }

  popups::testing::FakeTutorialManager tutorials;
  TutorialDialog& dialog;
  std::vector<std::string> finished;
};

TEST_F(TutorialDialogTest, TheShowStepPlaysWhatThePreviousShowingLeftOut) {
  struct Case {
    const char* name;
    std::optional<P> before;  // settled before the step
    P position;
    std::vector<std::string> plays;
  };
  // The lists are compared in the order of finishing: the same pose keeps its advisor and swaps
  // only the bubble, while another pose first sends the old advisor and bubble out.
  const Case cases[] = {
      {"the advisor is not showing", std::nullopt, P::Right, {"advisor Right in", "bubble Right in"}},
      {"the same position with the bubble showing", P::Left, P::Left, {"bubble Left out", "bubble Left in"}},
      {"another position", P::Left, P::TopRight,
       {"advisor Left out", "bubble Left out", "advisor TopRight in", "bubble TopRight in"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before) {
      Say("first", *c.before);
      Settle();
    }
    Take();
    Say("second", c.position);
    Settle();
    EXPECT_EQ(Take(), c.plays);
    ASSERT_EQ(dialog.CurrentAdvisorView(), &Pose(c.position));
    EXPECT_TRUE(dialog.IsAdvisorShowing());
    EXPECT_TRUE(dialog.IsDialogShowing());
    EXPECT_EQ(Shown(Pose(c.position)._dialogBodyText), "second");
    EXPECT_EQ(Shown(Pose(c.position)._advisorNameText), "Ilse");
    EXPECT_EQ(Shown(Pose(c.position)._continueButtonText), "Continue");
    for (P other : {P::Left, P::Right, P::BottomRight, P::TopRight}) {
      EXPECT_EQ(Pose(other)._advisor->gameObject().activeSelf(), other == c.position) << PoseName(other);
      // Only the chosen pose's bubble and buttons take taps.
      EXPECT_EQ(host::CanvasGroup::BlocksRaycastsFor(Pose(other)._continueButton->gameObject()), other == c.position)
          << PoseName(other);
    }
    // Hiding here makes the next case start from a dialog that is not showing, as a case without a
    // "before" needs.
    dialog.Hide();
    Settle();
    EXPECT_FALSE(dialog.gameObject().activeSelf()) << "inactive between showings";
  }
}

TEST_F(TutorialDialogTest, ContinueWhileArrivingFinishesTheAnimationsAndTheNextPressRunsTheCallbackOnce) {
  int continued = 0;
  for (const bool duringBubble : {false, true}) {
    SCOPED_TRACE(duringBubble ? "the bubble arriving" : "the advisor arriving");
    Say("Welcome!", P::Left, true, true, false, false, [&continued] { ++continued; });
    // One frame is 0.1 s into the advisor's 0.3 s; four frames are 0.4 s, past the advisor and 0.1
    // s into the bubble.
    fx.Step(duringBubble ? 4 : 1);
    // The counter runs on through both passes, so each compares with its own start: 0, then 1.
    const int before = continued;
    // This press only finishes the animations: with no frame stepped, both tweeners must be at
    // their end and the callback must still be waiting.
    dialog.OnContinueClicked();
    EXPECT_EQ(continued, before);
    EXPECT_TRUE(dialog.IsAdvisorShowing());
    EXPECT_TRUE(dialog.IsDialogShowing());
    EXPECT_TRUE(dialog.IsOverlayShowing());
    EXPECT_TRUE(Pose(P::Left)._advisorTweener->IsAtEnd());
    EXPECT_TRUE(Pose(P::Left)._dialogTweener->IsAtEnd());
    EXPECT_EQ(Shown(Pose(P::Left)._dialogBodyText), "Welcome!");
    host::Click(Pose(P::Left)._continueButton->gameObject());
    dialog.OnContinueClicked();  // the dialog is on its way out: no callback is left
    Settle();
    EXPECT_FALSE(dialog.gameObject().activeSelf());
    EXPECT_EQ(continued, before + 1);
  }
}

TEST_F(TutorialDialogTest, TheOverlayContinuesOnlyWithTheContinueOption) {
  int continued = 0;
  // With the overlay on but continuing off, the overlay still catches taps, yet a tap on it
  // neither runs the callback nor hides the advisor.
  Say("Tap anywhere", P::Right, true, false, false, false, [&continued] { ++continued; });
  Settle();
  EXPECT_TRUE(dialog._overlayImage->raycastTarget);
  EXPECT_FALSE(Pose(P::Right)._continueButton->gameObject().activeSelf());
  dialog.OnOverlayClicked();
  EXPECT_EQ(continued, 0);
  EXPECT_TRUE(dialog.IsAdvisorShowing());
  Say("Tap anywhere", P::Right, true, true, false, false, [&continued] { ++continued; });
  Settle();
  dialog.OnOverlayClicked();
  EXPECT_EQ(continued, 1);
  // Read before another frame runs: the overlay stops catching taps as soon as the dialog starts
  // to leave, not when its animation ends.
  EXPECT_FALSE(dialog._overlayImage->raycastTarget);
  Settle();
  EXPECT_FALSE(dialog.IsOverlayShowing());
}

TEST_F(TutorialDialogTest, QuitHidesSkipAndSkipFinishesTheRunningTutorial) {
  struct Case {
    bool quit, skip, quitShown, skipShown;
  };
  for (const Case& c : {Case{false, false, false, false}, Case{true, false, true, false}, Case{false, true, false, true},
                        Case{true, true, true, false}}) {
    SCOPED_TRACE(::testing::Message() << "quit " << c.quit << ", skip " << c.skip);
    Say("Options", P::BottomRight, false, true, c.quit, c.skip);
    // No frame is stepped first, so Show itself has to set the buttons, also when the dialog is
    // still showing from the previous case.
    EXPECT_EQ(Pose(P::BottomRight)._quitButton->activeSelf(), c.quitShown);
    EXPECT_EQ(Pose(P::BottomRight)._skipButton->gameObject().activeSelf(), c.skipShown);
  }
  Say("Options", P::BottomRight, false, true, false, true);
  Settle();
  host::Click(Pose(P::BottomRight)._skipButton->gameObject());  // no tutorial runs
  popups::testing::FakeTutorial tutorial;
  tutorials.Active = &tutorial;
  fx.Step();
  host::Click(Pose(P::BottomRight)._skipButton->gameObject());
  EXPECT_EQ(tutorial.Finished, 1);
}

TEST_F(TutorialDialogTest, ACharacterOverrideLastsOneShowingAndAChosenCharacterComesToEveryPose) {
  auto sprite = [](TutorialCharacterType type) { return ui::TutorialCharacterSpriteAssetCollection::GetAsset(type); };
  // If both types had the same sprite, the checks below would pass even with the override ignored.
  ASSERT_NE(sprite(TutorialCharacterType::IlvenaDefault), sprite(TutorialCharacterType::CorvelDefault));
  Say("Hello", P::Left, false, true, false, false, nullptr, TutorialCharacterType::CorvelDefault);
  EXPECT_EQ(Pose(P::Left)._advisorImage->sprite(), sprite(TutorialCharacterType::CorvelDefault));
  EXPECT_TRUE(Pose(P::Left)._advisorNameObject->activeSelf());
  Settle();
  Say("Hello again", P::Left);
  EXPECT_EQ(Pose(P::Left)._advisorImage->sprite(), sprite(TutorialCharacterType::IlvenaDefault));

  // No Say follows, so a choice made at the manager has to reach the four poses by itself,
  // including the three that are not showing.
  tutorials.ChooseTutorialCharacter(TutorialCharacterType::IlvenaCircle, false);
  for (P position : {P::Left, P::Right, P::BottomRight, P::TopRight}) {
    EXPECT_EQ(Pose(position)._advisorImage->sprite(), sprite(TutorialCharacterType::IlvenaCircle));
    EXPECT_FALSE(Pose(position)._advisorNameObject->activeSelf());
  }
  EXPECT_EQ(dialog.LastSetTutorialCharacterType(), TutorialCharacterType::IlvenaCircle);
}

TEST_F(TutorialDialogTest, EachShowingPushesTheScreenAndEachHidePopsIt) {
  // The default recorder is shared, so entries left by earlier tests would break the count of two
  // below.
  app::TelemetryRecorder::Default().Clear();
  Say("One", P::Left);
  Settle();
  dialog.Hide();
  Settle();
  const std::vector<std::string> trail = app::TelemetryRecorder::Default().Texts("ScreenView");
  ASSERT_EQ(trail.size(), 2u);
  EXPECT_NE(trail[0].find("tutorial_dialog"), std::string::npos);
  EXPECT_NE(trail[1].find("tutorial_dialog"), std::string::npos);
  // Both entries name the dialog's screen, so it is their difference that tells the push from the
  // pop.
  EXPECT_NE(trail[0], trail[1]);
}

}  // namespace
}  // namespace fernwake::views
