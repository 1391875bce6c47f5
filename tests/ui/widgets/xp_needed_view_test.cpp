/*
 * Drives the XP view with taps and simulated seconds, and checks its open flag together with the
 * two tweens that animate it. The fixture builds a small object tree, hands the text and both
 * tweeners to the view through its settings, and then initializes it with the game state. Each
 * test starts from a closed view and moves time only through fx.Step, so the auto-hide limit can
 * be approached one frame at a time.
 */
#include <gtest/gtest.h>

#include "economy/state/game_state_fixture.h"
#include "foundation/text/localized_string.h"
#include "host/core/game_object.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/small_widgets.h"

namespace fernwake::ui::widgets {
namespace {

using tweening::Tweener;

// On a game state at level 1 with no XP (100 to the next level), in frames of 1 s.
class XPNeededViewTest : public economy::testing::GameStateTest {
 protected:
  XPNeededViewTest() {
    host::GameObject& object = host::GameObject::Create("XPNeeded");
    text = &host::GameObject::Create("Text", &object).Add<VRNText>();
    show = &host::GameObject::Create("Show", &object).Add<Tweener>();
    hide = &host::GameObject::Create("Hide", &object).Add<Tweener>();
    view = &object.Add<XPNeededView>(XPNeededViewSettings{text, show, hide});
    view->Initialize(*state);
  }

  std::unique_ptr<economy::GameState> state = Build();
  VRNText* text = nullptr;
  Tweener* show = nullptr;
  Tweener* hide = nullptr;
  XPNeededView* view = nullptr;
};

TEST_F(XPNeededViewTest, ATapOpensItWithTheXPNeededAndItClosesAfterThreeSeconds) {
  EXPECT_FALSE(view->IsShowing());
  EXPECT_TRUE(show->IsAtStart());
  view->OnClicked();
  EXPECT_TRUE(view->IsShowing());
  EXPECT_TRUE(show->IsPlaying());
  EXPECT_EQ(foundation::DebugTextOf(text->LocalizedString()),
            "[FormatString=[KeyString=xp_needed],Args=[[LongString=" + std::to_string(state->GetRemainingXpForLevel()) +
                "]]]");
  EXPECT_EQ(state->GetRemainingXpForLevel(), 100);
  // Two of the three seconds have passed here; the next frame of one second reaches the limit.
  fx.Step(2);
  EXPECT_TRUE(view->IsShowing());
  fx.Step(1);
  EXPECT_FALSE(view->IsShowing());
  EXPECT_TRUE(hide->IsPlaying());
}

TEST_F(XPNeededViewTest, ASecondTapClosesItAtOnceAndCancelsTheAutoHide) {
  view->OnClicked();
  fx.Step(1);
  view->OnClicked();
  EXPECT_FALSE(view->IsShowing());
  EXPECT_TRUE(hide->IsPlaying());
  // Opened again: the earlier auto-hide does not cut the new one short.
  view->OnClicked();
  // The first opening was one second old when it was closed, so its auto-hide would fall due at
  // the end of these two seconds. The view must outlast that moment and close one second later.
  fx.Step(2);
  EXPECT_TRUE(view->IsShowing());
  fx.Step(1);
  EXPECT_FALSE(view->IsShowing());
}

TEST_F(XPNeededViewTest, SwitchingTheViewOffClosesItWithoutAnimation) {
  view->OnClicked();
  // Deactivating the object must leave the show tween back at its start without playing the hide
  // tween.
  view->gameObject().SetActive(false);
  EXPECT_FALSE(view->IsShowing());
  EXPECT_FALSE(hide->IsPlaying());
  EXPECT_TRUE(show->IsAtStart());
}

}  // namespace
}  // namespace fernwake::ui::widgets
