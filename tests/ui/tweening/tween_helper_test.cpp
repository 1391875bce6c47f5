/*
 * Runs a TweenHelper subclass through frames of 0.25 s and checks the values it is told to show,
 * its finished event and its running state. Each test adds a Counter to an element, starts it with
 * TweenTo, then steps the fixture or reads the current value directly. What a step produced is
 * read back from the counter, which records the values and counts the events.
 */
#include "ui/tweening/tween_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ui/ui_fixture.h"

namespace fernwake::ui::tweening {
namespace {

using foundation::decimal;
using testing::Linear;

// A counter that remembers every value it was told to show.
class Counter final : public TweenHelper {
 public:
  explicit Counter(TweenHelperSettings settings = {}) : TweenHelper(std::move(settings)) {
    FinishedTweeningEvent.Subscribe([this] { ++finished; });
  }
  std::vector<decimal> shown;
  int finished = 0;

 protected:
  void UpdateValue(const decimal& value) override { shown.push_back(value); }
};

class TweenHelperTest : public ::testing::Test {
 protected:
  testing::UiFixture ui;  // frames of 0.25 s
};

TEST_F(TweenHelperTest, ATweenShowsEachFrameAlongItsCurveAndFinishesOnItsGoal) {
  Counter& counter = ui.Element("Counter").Add<Counter>(TweenHelperSettings{.curve = Linear()});
  EXPECT_FALSE(counter.Running());  // nothing runs after creation
  ui.fx.Step(2);
  EXPECT_TRUE(counter.shown.empty());

  counter.TweenTo(100, 200);  // over the default second
  EXPECT_TRUE(counter.Running());
  // 100 + 100 * 0.5 = 150, then 200 on the second frame. The third step shows that nothing more is
  // written once the goal is reached.
  ui.fx.host.SetTimeScale(2);  // the engine's scaled delta: two frames of 0.5 s
  ui.fx.Step(3);
  EXPECT_EQ(counter.shown, (std::vector<decimal>{150, 200}));
  EXPECT_EQ(counter.finished, 1);
  EXPECT_FALSE(counter.Running());
  EXPECT_EQ(counter.CurrentValue(), 200);
}

TEST_F(TweenHelperTest, ARedirectedTweenContinuesFromTheValueOnScreen) {
  Counter& counter = ui.Element("Counter").Add<Counter>(TweenHelperSettings{.curve = Linear(), .tweenTime = 2});
  counter.TweenTo(0, 100);
  ui.fx.Step(4);  // half way: 50
  // A decimal and a float mean a goal and a time; the two integers above mean a start and a goal.
  counter.TweenTo(decimal(250), 1.0f);
  ui.fx.Step(2);
  EXPECT_EQ(counter.shown.back(), 150);  // from 50 towards 250, half way
  ui.fx.Step(2);
  EXPECT_EQ(counter.shown.back(), 250);
  EXPECT_EQ(counter.finished, 1);  // the redirected tween finished once; the first never did
}

TEST_F(TweenHelperTest, ATweenWithoutTimeShowsItsGoalInTheSameCall) {
  Counter& counter = ui.Element("Counter").Add<Counter>();
  counter.TweenTo(5, 9, 0.0f);
  EXPECT_EQ(counter.shown, std::vector<decimal>{9});
  EXPECT_EQ(counter.finished, 1);
  EXPECT_EQ(counter.CurrentValue(), 9);
  ui.fx.Step(4);
  EXPECT_EQ(counter.shown.size(), 1u);
}

TEST_F(TweenHelperTest, StoppingEndsTheTweenWithoutAnEvent) {
  Counter& counter = ui.Element("Counter").Add<Counter>();
  counter.TweenTo(0, 100);
  ui.fx.Step(1);
  counter.StopTweening();
  EXPECT_FALSE(counter.Running());
  // Eight frames are 2 s, longer than the default second, so a tween still alive would have
  // finished by now.
  ui.fx.Step(8);
  EXPECT_EQ(counter.shown.size(), 1u);
  EXPECT_EQ(counter.finished, 0);
}

TEST_F(TweenHelperTest, ACurveValueIsTakenAsTheDecimalItShows) {
  // A constant curve of 0.1f: its binary form is 0.100000001490116, the counter shows 100.
  Counter& counter = ui.Element("Counter").Add<Counter>(TweenHelperSettings{.curve = host::AnimationCurve({{0, 0.1f}})});
  counter.TweenTo(0, 1000);
  EXPECT_EQ(counter.CurrentValue(), 100);
  // The trailing zero shows the product was formed in decimal: 0.1 * 1000 keeps one fractional
  // digit.
  EXPECT_EQ(counter.CurrentValue().ToString(), "100.0");
}

TEST_F(TweenHelperTest, ANaNCurveValueIsLoggedAndShowsTheGoal) {
  Counter& counter = ui.Element("Counter").Add<Counter>();
  counter.TweenTo(0, 100, 2.0f);
  counter.SetCurrentTime(NAN);
  EXPECT_EQ(counter.CurrentValue(), 100);
  // The message quotes the time and the tween length, so its 2 has to match the 2.0f passed to
  // TweenTo.
  EXPECT_EQ(ui.fx.logs.Texts(host::LogLevel::Error),
            std::vector<std::string>{"TweenHelper CurveResult is NaN after evaluating NaN / 2"});
}

}  // namespace
}  // namespace fernwake::ui::tweening
