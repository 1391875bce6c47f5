/*
 * Runs a countdown label that is bound to a routine action through simulated frames and checks
 * what it shows and when the view lets the action go. The fixture hangs a new view and label under
 * the UI fixture, and its frame helper moves the clock before it runs the frame. Expected strings
 * come from the localization calls themselves, so the tests pin the time and the chosen format,
 * not the wording. The tests own the actions, so unbinding is checked on the view's pointer and on
 * the action's event subscriptions.
 */
#include "ui/timers/routine_action_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/routines/routine_runner.h"
#include "foundation/text/localization.h"
#include "host/storage/resources.h"
#include "ui/text/localized_cultures.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::timers {
namespace {

using foundation::Localization;
using foundation::TimeSpan;

std::string SpanText(double seconds) { return Localization::TimeSpan(TimeSpan::FromSeconds(seconds), false)->Translate(); }

class RoutineActionViewTest : public ::testing::Test {
 protected:
  // Makes a new object and label at each call and points label at the newest one, so a test that
  // loops over cases reads the label of its current view. The settings come by value because the
  // label is filled in here before they are moved on.
  RoutineActionView& View(RoutineActionView::Settings settings = {}) {
    host::GameObject& object = ui.Element("Timer");
    label = &ui.Element("Label", &object).Add<VRNText>();
    settings.timerLabel = label;
    return object.Add<RoutineActionView>(std::move(settings));
  }
  // Frames of 0.25 s with the trusted clock moving along.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves first, so a label refreshed during the step sees the new time: after one
      // frame a 10 s action has 9.75 s left.
      ui.clock.Advance(ui.fx.frameDelta);
      ui.fx.Step();
    }
  }

  testing::LocalizedCultures cultures;
  testing::UiFixture ui;
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  VRNText* label = nullptr;
};

TEST_F(RoutineActionViewTest, NoActionShowsZeroWithoutARoutine) {
  RoutineActionView& view = View();
  label->SetLocalizedString(Localization::Literal("before"));
  view.Show(nullptr, false);
  EXPECT_EQ(label->text(), SpanText(0));
  EXPECT_FALSE(view.IsTicking());
}

TEST_F(RoutineActionViewTest, ShowsTheTimeLeftOncePerSecondAndUnbindsWhenTheActionEnds) {
  struct Case {
    const char* name;
    bool cancel;
  } cases[] = {{"completed", false}, {"cancelled", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutineActionView& view = View();
    foundation::RoutineAction action(&runner, 10.0, nullptr);
    view.Show(&action, false);
    EXPECT_TRUE(view.IsTicking());
    Frames(1);  // the label routine waits one frame first
    EXPECT_EQ(label->text(), SpanText(9.75));
    // Frames 2 and 3 fall inside the second that began with the refresh at 0.25 s. The next
    // refresh is due at 1.25 s, in frame 5, and shows 10 - 1.25 = 8.75.
    Frames(2);
    EXPECT_EQ(label->text(), SpanText(9.75));  // not yet a second later
    Frames(2);
    EXPECT_EQ(label->text(), SpanText(8.75));
    if (c.cancel) {
      action.CancelAction();
    } else {
      // 40 frames are 10 s, which on top of the 1.25 s already run takes the action past its end.
      Frames(40);
    }
    EXPECT_EQ(label->text(), SpanText(0));
    EXPECT_FALSE(view.IsTicking());
    EXPECT_EQ(view.RoutineAction(), nullptr);
    // The action is a local that dies with this pass while the view stays in the fixture, so no
    // handler of the view may remain on it.
    EXPECT_EQ(action.CompletedEvent.Count() + action.CancelledEvent.Count(), 0u);
  }
}

// Owners replace a finished action inside its own completion (a daily reset schedules the next)
// and tell their views there: the view never hears of that end, and must not reach the gone action.
TEST_F(RoutineActionViewTest, AnActionItsOwnerLetsGoInsideItsCompletionShowsZeroAndIsNotReachedAgain) {
  struct Case {
    const char* name;
    // Run by the owner inside the completion, once the action is gone.
    std::function<void(RoutineActionView&)> inside;
  } cases[] = {
      {"left to the label's next tick", [](RoutineActionView&) {}},
      {"hidden by its owner", [](RoutineActionView& view) { view.Hide(false); }},
      {"shown on the successor", [](RoutineActionView& view) { view.Show(nullptr, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutineActionView& view = View();
    std::unique_ptr<foundation::RoutineAction> action;
    action = std::make_unique<foundation::RoutineAction>(&runner, 1.0, [&action, &view, &c] {
      action.reset();
      c.inside(view);
    });
    view.Show(action.get(), false);
    // 1.5 s let the 1 s action complete and empty the pointer. The 2 s after that give the
    // once-per-second label routine time to wake with the action gone.
    Frames(6);
    ASSERT_EQ(action, nullptr);
    Frames(8);
    EXPECT_EQ(label->text(), SpanText(0));
    EXPECT_EQ(view.RoutineAction(), nullptr);
    EXPECT_FALSE(view.IsTicking());
    view.Deinit();
  }
}

TEST_F(RoutineActionViewTest, SwitchingTheObjectOffKeepsTheActionAndOnResumes) {
  RoutineActionView& view = View();
  foundation::RoutineAction action(&runner, 100.0, nullptr);
  view.Show(&action, false);
  // Deactivating stops the label routine but keeps the binding, so reactivation can resume without
  // another Show.
  view.gameObject().SetActive(false);
  EXPECT_FALSE(view.IsTicking());
  EXPECT_EQ(view.RoutineAction(), &action);
  view.gameObject().SetActive(true);
  EXPECT_TRUE(view.IsTicking());

  view.Hide(true);
  EXPECT_EQ(view.RoutineAction(), nullptr);
  EXPECT_FALSE(view.gameObject().activeSelf());
  EXPECT_EQ(action.CompletedEvent.Count(), 0u);
  view.Show(&action, true);
  EXPECT_TRUE(view.gameObject().activeSelf());
  EXPECT_TRUE(view.IsTicking());
}

TEST_F(RoutineActionViewTest, FormatsByTimeSpanTypeInsideTheOptionalFormat) {
  host::Resources::SetOverrideForTesting("T/English", "sale_ends = Sale ends in {0}\n");
  // Has to come after the override and before the case table, whose expected texts are translated
  // while it is built.
  Localization::ResetForTesting();
  const TimeSpan span = TimeSpan::FromSeconds(3 * 3600 + 5);
  struct Case {
    const char* name;
    RoutineActionView::Settings settings;
    std::string text;
  } cases[] = {
      {"normal", {.hideWhenZero = false}, Localization::TimeSpan(span, false)->Translate()},
      {"normal hiding zero parts", {.hideWhenZero = true}, Localization::TimeSpan(span, true)->Translate()},
      {"short", {.timeSpanType = RoutineActionView::TimeSpanType::Short}, Localization::ShortTimeSpan(span)->Translate()},
      {"full", {.hideWhenZero = true, .timeSpanType = RoutineActionView::TimeSpanType::Full},
       Localization::FullTimeSpan(span, true)->Translate()},
      {"in a format", {.formatLocalizationKey = "sale_ends"},
       "Sale ends in " + Localization::TimeSpan(span, false)->Translate()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutineActionView& view = View(c.settings);
    // The first label refresh comes one frame in, so the extra 0.25 s is used up and exactly 10805
    // s are left, the span behind the expected texts.
    foundation::RoutineAction action(&runner, span.TotalSeconds() + 0.25, nullptr);
    view.Show(&action, false);
    Frames(1);
    EXPECT_EQ(label->text(), c.text);
    view.Deinit();
  }
}

}  // namespace
}  // namespace fernwake::ui::timers
