/*
 * Checks countdown labels that run towards an end time, on the trusted clock, the device clock or
 * a scaled time group. A timer writes its label when it is started and again as frames pass, and
 * the tests move the clock by hand together with the frames. Showing and ticking are separate
 * states: a finished timer no longer ticks but still shows, and StopTimer is what lets a later
 * start tick again. The last test builds its own fixture, as it needs shorter frames to count
 * refreshes.
 */
#include "ui/timers/timer_view.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/localization.h"
#include "foundation/time/time_group.h"
#include "host/core/log.h"
#include "host/native/device_time.h"
#include "host/storage/resources.h"
#include "ui/text/localized_cultures.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::timers {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using foundation::Localization;
using foundation::TimeSpan;

// By default a zero second part is shown, which is what the plain timers are compared with. The
// timers that put the time into a format are compared with the flag set.
std::string Span(double seconds, bool hideSecondPartWhenZero = false) {
  return Localization::TimeSpan(TimeSpan::FromSeconds(seconds), hideSecondPartWhenZero)->Translate();
}

// Frames of 0.25 s; the trusted clock moves with them.
class TimerViewTest : public ::testing::Test {
 protected:
  template <class T>
  T& Timer() {
    host::GameObject& object = ui.Element("Timer");
    label = &ui.Element("Label", &object).Add<VRNText>();
    return object.Add<T>(TimerViewSettings{.timerLabel = label});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ui.clock.Advance(ui.fx.frameDelta);
      ui.fx.Step();
    }
  }
  // Counts from the trusted clock at the moment of the call, so an end worked out before some
  // frames have run would lie closer than its argument says.
  DateTime TrustedIn(double seconds) const { return ui.clock.UtcNow().AddSeconds(seconds); }

  testing::LocalizedCultures cultures;
  testing::UiFixture ui;
  VRNText* label = nullptr;
  int finished = 0;
};

TEST_F(TimerViewTest, TicksUntilTheEndThenShowsZeroAndFinishesOnce) {
  auto& timer = Timer<DateTimeTimerView>();
  timer.StartTimer(TrustedIn(3), true, [this] { ++finished; });
  EXPECT_EQ(label->text(), Span(3));
  EXPECT_TRUE(timer.IsTicking());
  Frames(4);
  EXPECT_EQ(label->text(), Span(2));
  EXPECT_EQ(finished, 0);
  // 13 frames in all make 3.25 s. The end is reached at frame 12, and the spare frame would reveal
  // a second call of the finished action.
  Frames(9);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(label->text(), Span(0));
  EXPECT_FALSE(timer.IsTicking());
  // Finished, but still showing until stopped.
  EXPECT_TRUE(timer.IsShowing());
  timer.StopTimer();
  EXPECT_FALSE(timer.IsShowing());
}

TEST_F(TimerViewTest, AnEndAlreadyPastShowsZeroAtOnceWithoutTickingOrFinishing) {
  auto& timer = Timer<DateTimeTimerView>();
  label->SetLocalizedString(Localization::Literal("before"));
  timer.StartTimer(TrustedIn(-5), true, [this] { ++finished; });
  EXPECT_EQ(label->text(), Span(0));
  EXPECT_FALSE(timer.IsTicking());
  EXPECT_TRUE(timer.IsShowing());
  Frames(8);
  EXPECT_EQ(finished, 0);

  // Without a StopTimer between, a second start only refreshes the label once.
  timer.StartTimer(TrustedIn(10), true, [this] { ++finished; });
  EXPECT_EQ(label->text(), Span(10));
  EXPECT_FALSE(timer.IsTicking());
  Frames(8);
  EXPECT_EQ(label->text(), Span(10));

  timer.StopTimer();
  timer.StartTimer(TrustedIn(10), true, nullptr);
  EXPECT_TRUE(timer.IsTicking());
}

TEST_F(TimerViewTest, DisablingWhileTickingDropsTheFinishedActionAndEnablingTicksAgain) {
  struct Case {
    const char* name;
    bool viaBehaviour;  // the behaviour switched off rather than its object
  } cases[] = {{"object deactivated", false}, {"behaviour disabled", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    finished = 0;
    auto& timer = Timer<DateTimeTimerView>();
    timer.StartTimer(TrustedIn(2), true, [this] { ++finished; });
    // Of the 2 s, 0.25 pass before the switch-off and 0.25 during it. The end time is kept and
    // time counts on meanwhile, so enabling shows 1.5.
    Frames(1);
    auto toggle = [&](bool on) { c.viaBehaviour ? timer.SetEnabled(on) : timer.gameObject().SetActive(on); };
    toggle(false);
    EXPECT_FALSE(timer.IsTicking());
    Frames(1);
    toggle(true);
    EXPECT_TRUE(timer.IsTicking());
    EXPECT_EQ(label->text(), Span(1.5));
    // 3 s go well past the end. The label still runs down to zero, but the action handed to
    // StartTimer was lost at the switch-off.
    Frames(12);
    EXPECT_EQ(label->text(), Span(0));
    EXPECT_EQ(finished, 0);
  }
}

TEST_F(TimerViewTest, EachClockIgnoresChangesOfTheOther) {
  struct Case {
    const char* name;
    bool trusted;
  } cases[] = {{"trusted clock, device clock set an hour ahead", true},
               {"device clock, trusted clock moved an hour ahead", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& timer = Timer<DateTimeTimerView>();
    // Read anew in each pass, because the first case leaves the device clock an hour ahead for the
    // second.
    const DateTime deviceNow(host::DeviceTime::UtcNowTicks(), DateTimeKind::Utc);
    timer.StartTimer((c.trusted ? ui.clock.UtcNow() : deviceNow).AddSeconds(60), c.trusted, nullptr);
    if (c.trusted) {
      host::DeviceTime::AdjustClock(3600);
    } else {
      ui.clock.Advance(3600);
    }
    EXPECT_NEAR(timer.TimeLeftSeconds(), 60, 0.01);
    // And the own clock counts.
    if (c.trusted) {
      ui.clock.Advance(20);
    } else {
      host::DeviceTime::AdjustClock(20);
    }
    EXPECT_NEAR(timer.TimeLeftSeconds(), 40, 0.01);
    timer.StopTimer();
  }
}

TEST_F(TimerViewTest, CustomFormatThatCannotTakeTheTimeWarnsAtEveryTickAndKeepsRunning) {
  auto& timer = Timer<DateTimeCustomFormatTimerView>();
  timer.StartTimer(TrustedIn(60), Localization::Literal("Ends in {0}"), true);
  EXPECT_EQ(label->text(), "Ends in " + Span(60, true));

  // Drops what was logged so far, so that the counts below concern only the format with two
  // placeholders.
  ui.fx.logs.Clear();
  timer.StopTimer();
  timer.StartTimer(TrustedIn(60), Localization::Literal("{0} of {1}"), true);
  const char* warning = "[DateTimeCustomFormatTimerView] Could not format timer";
  // Starting writes the label once and so already warns. Counting from here, the 4 frames must add
  // one warning each.
  const size_t atStart = ui.fx.logs.Count(host::LogLevel::Warning);
  EXPECT_TRUE(ui.fx.logs.Contains(host::LogLevel::Warning, warning));
  Frames(4);
  EXPECT_EQ(ui.fx.logs.Count(host::LogLevel::Warning), atStart + 4);
  EXPECT_TRUE(timer.IsTicking());
}

TEST_F(TimerViewTest, FormatKeyTimerShowsTheTimeInTheTranslatedFormat) {
  auto& timer = Timer<DateTimeFormatTimerView>();
  // The table must be in place before StartTimer, which gets just the key and shows the translated
  // text at once.
  host::Resources::SetOverrideForTesting("T/English", "ends_in = Ends in {0}\n");
  foundation::Localization::ResetForTesting();
  timer.StartTimer(TrustedIn(90), "ends_in");
  EXPECT_EQ(label->text(), "Ends in " + Span(90, true));
}

// Counts its label refreshes.
class CountingTimingTimerView : public TimingTimerView {
 public:
  using TimingTimerView::TimingTimerView;
  // Counts first and then lets the base class do the real refresh, so the timer behaves as it
  // would without the counter.
  void UpdateTime(float seconds) override {
    ++updates;
    TimingTimerView::UpdateTime(seconds);
  }
  int updates = 0;
};

TEST(TimingTimerViewTest, RefreshesFourTimesPerSecondOfItsClock) {
  // Refreshes expected over 16 frames of 1/16 s, that is one second. At scale 4 each frame covers
  // 0.25 s of the timer's clock, so all 16 refresh; at scale 1 it takes 4 frames to cover that. At
  // 0.5 the clock moves only half a second, yet 4 are expected: a slow clock does not lower the
  // rate.
  struct Case {
    double scale;
    int updatesPerSecond;
  } cases[] = {{4, 16}, {1, 4}, {0.5, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    testing::UiFixture ui(1.0f / 16);
    foundation::BaseTimeGroup clock(0, ui.clock.UtcNow().Ticks(), c.scale);
    auto& timer = ui.Element("Timer").Add<CountingTimingTimerView>();
    timer.StartTimer(clock, clock.GetTime() + 100);
    EXPECT_NEAR(timer.TimeLeftSeconds(), 100, 1e-3);
    ui.fx.Step(16);
    // Leaves out the first second, so refreshes made while the timer starts do not count.
    timer.updates = 0;
    ui.fx.Step(16);
    EXPECT_EQ(timer.updates, c.updatesPerSecond);
  }
}

}  // namespace
}  // namespace fernwake::ui::timers
