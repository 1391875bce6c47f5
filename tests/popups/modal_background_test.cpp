/*
 * Opens popups through the queue and checks where the shared modal background lies, whether it is
 * shown and which popup a click on it closes. The background keeps its popups with the most recent
 * first and lies under the head of that list; when the list empties it plays its tween in reverse
 * and goes inactive only at the end.
 */
#include "popups/modal_background.h"

#include <gtest/gtest.h>

#include "popup_fixture.h"

namespace fernwake::popups {
namespace {

using namespace testing;

constexpr app::PopupType kFirst{"FirstPopup"};
constexpr app::PopupType kSecond{"SecondPopup"};

struct BackgroundFixture : PopupFixture {
  BackgroundFixture() { Initialize({TestPopupTemplate(kFirst), TestPopupTemplate(kSecond)}); }
  bool Shown() const { return modalBackground.gameObject().activeSelf(); }
  int Sibling(const host::Component& c) const { return c.gameObject().SiblingIndex(); }
};

TEST(ModalBackground, LiesUnderTheMostRecentModalPopupAndFadesOutAfterTheLast) {
  BackgroundFixture fx;
  auto a = Request("A", kFirst);
  auto b = Request("B", kSecond);
  fx.Manager().RequestSinglePopup(a);
  fx.Manager().RequestInActiveSequence(b);
  TestPopup& first = *fx.Popup(kFirst);
  TestPopup& second = *fx.Popup(kSecond);
  EXPECT_EQ(fx.modalBackground.Popups(), (std::vector<BasePopup*>{&second, &first}));
  // One sibling above the background means directly over it, with no other popup between them.
  EXPECT_EQ(fx.Sibling(second), fx.Sibling(fx.modalBackground) + 1);
  EXPECT_GT(fx.modalBackground._canvas->sortingOrder(), first._canvas->sortingOrder());
  EXPECT_GT(second._canvas->sortingOrder(), fx.modalBackground._canvas->sortingOrder());

  fx.Manager().ClosePopup(b, true);
  EXPECT_TRUE(fx.Shown());
  EXPECT_EQ(fx.Sibling(first), fx.Sibling(fx.modalBackground) + 1) << "moved under the remaining popup";

  fx.Manager().ClosePopup(a, true);
  EXPECT_TRUE(fx.Shown()) << "fading out";
  EXPECT_TRUE(fx.modalBackground._showTweener->IsPlaybackReversed());
  fx.Step(3);
  EXPECT_FALSE(fx.Shown());
}

TEST(ModalBackground, ShowingWhileFadingOutFadesInAgain) {
  BackgroundFixture fx;
  auto a = Request("A", kFirst);
  fx.Manager().RequestSinglePopup(a);
  fx.Step(3);
  fx.Manager().ClosePopup(a, true);
  // One frame into the fade-out, so the new request meets a tween still running backwards. The
  // five frames that follow would have finished the fade, so a background still shown has really
  // turned round.
  fx.Step(1);
  fx.Manager().RequestSinglePopup(Request("B", kFirst));
  EXPECT_FALSE(fx.modalBackground._showTweener->IsPlaybackReversed());
  fx.Step(5);
  EXPECT_TRUE(fx.Shown());
}

TEST(ModalBackground, AClickReachesTheMostRecentModalPopupOnly) {
  BackgroundFixture fx;
  auto a = Request("A", kFirst);
  auto b = Request("B", kSecond, {.showModalBackground = false});
  fx.Manager().RequestSinglePopup(a);
  // B opens later but never joins the background's list, so the click goes to A.
  fx.Manager().RequestInActiveSequence(b);
  fx.modalBackground.OnBackgroundClicked();
  EXPECT_FALSE(fx.Manager().IsPopupRequested(a));
  EXPECT_TRUE(fx.Manager().IsPopupRequested(b)) << "opened later without the background";
}

}  // namespace
}  // namespace fernwake::popups
