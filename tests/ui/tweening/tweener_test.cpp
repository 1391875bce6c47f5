/*
 * Checks how a Tweener moves its playhead over its tracks and when it reports that it has
 * finished. Most tests build a tweener with one linear track on the local x of its own object,
 * start it, step frames of 0.25 s and read the position back, so x shows directly which point of
 * the curve was evaluated. Others bypass playback and evaluate the tracks at a chosen time, or let
 * a timeline do so. The later tests cover starting by itself, clocks, synchronised loops, the
 * event at a fraction of the play and timeline control.
 */
#include "ui/tweening/tweener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/routines/action_invoker.h"
#include "host/anim/timeline.h"
#include "ui/tarn/tweener_timeline.h"
#include "ui/tweening/tracks.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::tweening {
namespace {

using host::CurveWrapMode;
using host::LogLevel;
using testing::Linear;

class TweenerTest : public ::testing::Test {
 protected:
  // A track of the local x of its own object, from `from` to `to`.
  TransformLocalPositionXTweenerTrack& TrackX(host::GameObject& object, float from, float to, TrackTiming timing) {
    return object.Add<TransformLocalPositionXTweenerTrack>(
        TransformLocalPositionXTweenerTrack::Settings{.component = &object.transform(), .from = from, .to = to,
                                                      .timing = std::move(timing)});
  }
  static float X(const host::GameObject& object) { return object.transform().localPosition().x; }

  // A tweener on a new object with one linear track of that object's x from 0 to 1.
  Tweener& Single(TrackTiming timing, TweenerSettings settings = {}) {
    // The track has to exist before the tweener, because its address goes into the settings the
    // tweener is built from. Tracks already in the passed settings are replaced.
    host::GameObject& object = ui.Element("Tweened");
    settings.tracks = {&TrackX(object, 0, 1, std::move(timing))};
    return object.Add<Tweener>(std::move(settings));
  }

  // Counts FinishedPlaying and remembers what the tweener looked like when it was raised.
  struct Finishes {
    int count = 0;
    // This and the -1 below are values the tests do not expect, so a handler that never ran cannot
    // pass for one that saw the right state.
    bool playingWhenRaised = true;
    float xWhenRaised = -1;
  };
  // The handler keeps references to both arguments, so the caller's Finishes has to live for as
  // long as the tweener may raise the event.
  void Watch(Tweener& tweener, Finishes& finishes) {
    tweener.FinishedPlaying.Subscribe([&finishes, &tweener](Tweener& sender) {
      EXPECT_EQ(&sender, &tweener);
      ++finishes.count;
      finishes.playingWhenRaised = sender.IsPlaying();
      finishes.xWhenRaised = X(sender.gameObject());
    });
  }

  testing::UiFixture ui;  // frames of 0.25 s
};

TEST_F(TweenerTest, AForwardPlayRunsToItsEndThenRestsThereAndRaisesFinishedPlayingOnce) {
  // Delay 0.25, duration 0.9: the fifth frame (1.25 s) runs past the end at 1.15.
  Tweener& tweener = Single({.delay = 0.25f, .duration = 0.9f, .curve = Linear()});
  host::GameObject& object = tweener.gameObject();
  Finishes finishes;
  Watch(tweener, finishes);
  // A tweener that has neither played nor been reset counts as being at neither end, although its
  // object's x is already 0.
  EXPECT_FALSE(tweener.IsAtStart());
  EXPECT_FALSE(tweener.IsAtEnd());
  EXPECT_FLOAT_EQ(tweener.AnimationTime(), 1.15f);

  tweener.Play();
  EXPECT_TRUE(tweener.IsPlaying());
  EXPECT_FALSE(tweener.IsPlaybackReversed());
  EXPECT_EQ(X(object), 0);  // reset to the start at once
  // The values are (time - 0.25) / 0.9. The first frame lands exactly on the delay and still shows
  // 0; the fourth, at 1.0 s, shows 0.75 / 0.9.
  const float expected[] = {0.0f, 0.25f / 0.9f, 0.5f / 0.9f, 0.75f / 0.9f};
  for (float x : expected) {
    ui.fx.Step(1);
    EXPECT_FLOAT_EQ(X(object), x) << "time " << tweener.Time();
    EXPECT_EQ(finishes.count, 0);
  }
  ui.fx.Step(1);  // 1.25 s: past the end, clamped to the end value, and finished in the same frame
  EXPECT_EQ(finishes.count, 1);
  EXPECT_FALSE(finishes.playingWhenRaised);
  EXPECT_FLOAT_EQ(finishes.xWhenRaised, 1);
  EXPECT_TRUE(tweener.IsAtEnd());
  EXPECT_FALSE(tweener.IsAtStart());
  EXPECT_FLOAT_EQ(tweener.Time(), 1.25f);  // the playhead stays past the end until the next play
  EXPECT_TRUE(tweener.CanPlayReverse());
  // Resting at the end leaves only the backward direction open.
  EXPECT_FALSE(tweener.CanPlay());
  ui.fx.Step(3);
  EXPECT_EQ(finishes.count, 1);
}

TEST_F(TweenerTest, ABackwardPlayEndsAtTheStart) {
  Tweener& tweener = Single({.duration = 1, .curve = Linear()});
  Finishes finishes;
  Watch(tweener, finishes);
  tweener.PlayReverse();
  EXPECT_FLOAT_EQ(X(tweener.gameObject()), 1);
  EXPECT_TRUE(tweener.CanPlay());  // playing backwards
  ui.fx.Step(1);
  EXPECT_FLOAT_EQ(X(tweener.gameObject()), 0.75f);
  // Four frames make up the whole second, and reaching the far limit exactly is enough to finish.
  ui.fx.Step(3);
  EXPECT_EQ(finishes.count, 1);
  EXPECT_FLOAT_EQ(finishes.xWhenRaised, 0);
  EXPECT_TRUE(tweener.IsAtStart());
  EXPECT_TRUE(tweener.IsPlaybackReversed());
}

TEST_F(TweenerTest, ATweenerWithoutTracksFinishesInItsFirstFrame) {
  Tweener& tweener = ui.Element("Empty").Add<Tweener>();
  Finishes finishes;
  Watch(tweener, finishes);
  EXPECT_EQ(tweener.AnimationTime(), 0);
  // With no tracks the timeline is 0 s long, so the first frame already passes its end. The event
  // still comes from that frame and not from Play itself.
  tweener.Play();
  ui.fx.Step(1);
  EXPECT_EQ(finishes.count, 1);
  EXPECT_TRUE(tweener.IsAtEnd());
  ui.fx.Step(2);
  EXPECT_EQ(finishes.count, 1);
}

TEST_F(TweenerTest, ALoopRestartsAtExactlyZeroAndNeverFinishes) {
  Tweener& tweener = Single({.duration = 0.6f, .curve = Linear()}, {.loop = true});
  Finishes finishes;
  Watch(tweener, finishes);
  tweener.Play();
  // 0.75 ran past the end at 0.6; the next frame starts the cycle again at 0 and adds its own
  // 0.25, dropping the overshoot of 0.15.
  const float times[] = {0.25f, 0.5f, 0.75f, 0.25f, 0.5f, 0.75f, 0.25f};
  for (float t : times) {
    ui.fx.Step(1);
    EXPECT_FLOAT_EQ(tweener.Time(), t);
    // On the 0.75 frame the track is clamped, so x shows 1 for that frame before the cycle
    // restarts.
    EXPECT_FLOAT_EQ(X(tweener.gameObject()), std::min(t / 0.6f, 1.0f));
  }
  EXPECT_EQ(finishes.count, 0);
  EXPECT_TRUE(tweener.IsPlaying());
}

TEST_F(TweenerTest, ATrackBeforeItsDelayRestsAtItsCurveStartForwardsAndAtItsRawStartBackwards) {
  // A curve that starts at half way: a reset shows 0.5 between the ends, the raw start shows `from`.
  const host::AnimationCurve halfway({host::Keyframe{0, 0.5f}, host::Keyframe{1, 1}});
  host::GameObject& object = ui.Element("Tweened");
  host::GameObject& late = ui.Element("Late");
  auto& first = TrackX(object, 0, 1, {.duration = 1, .curve = Linear()});
  TrackX(late, 10, 20, {.delay = 1, .duration = 1, .curve = halfway});
  // One tweener may drive tracks on several objects. The late track ends at 1 + 1 = 2, which makes
  // the timeline 2 s long.
  Tweener& tweener = object.Add<Tweener>(TweenerSettings{.tracks = {&first, late.Get<TweenerTrackBase>()}});

  // Both stop with the timeline at 0.75, before the late track's delay.
  const struct {
    bool reversed;
    int frames;
    // Forwards 3 * 0.25 = 0.75; backwards 2 - 5 * 0.25 = 0.75. The curve's 0.5 gives 10 + 0.5 * 10
    // = 15, while the raw start is 10.
    float lateX;
  } cases[] = {{false, 3, 15}, {true, 5, 10}};
  for (const auto& c : cases) {
    tweener.Play(c.reversed, 0);
    ui.fx.Step(c.frames);
    EXPECT_EQ(X(late), c.lateX) << (c.reversed ? "backwards" : "forwards");
    // Stop is needed before the next case, because Play is refused while a play is running.
    tweener.Stop();
  }
}

TEST_F(TweenerTest, TheCurveWrapModeChoosesHowTimePastATrackIsNormalised) {
  // Delay 1, duration 2; the linear curve shows the normalised time. A curve keyed over 0..2 tells
  // the tweener's normalisation from the curve's own wrap. Before the delay a forward evaluation
  // leaves the property as it was.
  const struct {
    CurveWrapMode wrap;
    float span;
    float at;
    float x;
  } cases[] = {
      {CurveWrapMode::Clamp, 1, 0.5f, 9},    {CurveWrapMode::Clamp, 1, 2, 0.5f},      {CurveWrapMode::Clamp, 1, 4, 1},
      {CurveWrapMode::Clamp, 2, 4, 1},       {CurveWrapMode::Loop, 1, 0.5f, 9},       {CurveWrapMode::Loop, 1, 2, 0.5f},
      {CurveWrapMode::Loop, 1, 4, 0.5f},     {CurveWrapMode::Loop, 1, 6.5f, 0.75f},   {CurveWrapMode::Loop, 2, 4, 1.5f},
      {CurveWrapMode::PingPong, 1, 0.5f, 9}, {CurveWrapMode::PingPong, 1, 2, 0.5f},   {CurveWrapMode::PingPong, 1, 4, 0.5f},
      {CurveWrapMode::PingPong, 1, 5, 0},    {CurveWrapMode::PingPong, 1, 6, 0.5f},   {CurveWrapMode::PingPong, 2, 4, 0.5f},
      {CurveWrapMode::PingPong, 2, 0, 9},    {CurveWrapMode::PingPong, 2, 10, 0.5f},
  };
  // Loop at 6.5: (6.5 - 1) / 2 = 2.75, shown as 0.75. At 4 the quotient is 1.5. With a curve over
  // 0..2, Clamp then shows 1 and PingPong 0.5, so the tweener limits or folds the time itself;
  // Loop shows 1.5, so there the wrapping is left to the curve.
  for (const auto& c : cases) {
    Tweener& tweener = Single({.delay = 1, .duration = 2, .curve = Linear(c.wrap, c.span)});
    // No expected track value is 9, so reading it back proves that the evaluation wrote nothing.
    tweener.gameObject().transform().SetLocalPosition({9, 0, 0});
    tweener.UpdateTrackComponentValues(c.at);
    EXPECT_FLOAT_EQ(X(tweener.gameObject()), c.x)
        << static_cast<int>(c.wrap) << " over 0.." << c.span << " at " << c.at;
  }

  // Ping-pong over a track of duration 1: 1.5 past its delay shows the curve at 0.5, 2.0 at 0.
  Tweener& pingPong = Single({.duration = 1, .curve = Linear(CurveWrapMode::PingPong)});
  pingPong.UpdateTrackComponentValues(1.5f);
  EXPECT_FLOAT_EQ(X(pingPong.gameObject()), 0.5f);
  pingPong.UpdateTrackComponentValues(2.0f);
  EXPECT_FLOAT_EQ(X(pingPong.gameObject()), 0);
}

TEST_F(TweenerTest, ATrackWithoutLengthJumpsToItsEndAtItsDelay) {
  Tweener& tweener = Single({.delay = 0.5f, .duration = 0, .curve = Linear()});
  tweener.Play();
  EXPECT_EQ(X(tweener.gameObject()), 0);
  ui.fx.Step(1);
  EXPECT_EQ(X(tweener.gameObject()), 0);
  tweener.UpdateTrackComponentValues(0.5f);  // exactly at the delay: no 0 / 0
  EXPECT_EQ(X(tweener.gameObject()), 1);
  // The direct evaluation above did not move the playhead. This frame takes it from 0.25 to 0.5,
  // which is delay plus duration, and so ends the play.
  ui.fx.Step(1);
  EXPECT_FALSE(tweener.IsPlaying());
  EXPECT_EQ(X(tweener.gameObject()), 1);
}

TEST_F(TweenerTest, AnOffsetIsClampedIntoTheTimelineOrWrappedWhenLooping) {
  // Looping takes the remainder: 7 over 3 s gives 1. Over 0 s there is no remainder, so the offset
  // is logged as an error and becomes 0. Without looping the clamp into 0..0 gives 0 and needs no
  // error.
  const struct {
    bool loop;
    float trackLength;
    float offset;
    float time;
    bool error;
  } cases[] = {
      {false, 3, -1, 0, false}, {false, 3, 5, 3, false}, {false, 3, 1.5f, 1.5f, false},
      {true, 3, 7, 1, false},   {true, 3, -1, -1, false},  // the remainder keeps the offset's sign
      {true, 0, 7, 0, true},    {false, 0, 7, 0, false},
  };
  for (const auto& c : cases) {
    for (bool reversed : {false, true}) {
      // A new capture for each case keeps an error logged by one case from counting for the next.
      host::LogCapture logs;
      Tweener& tweener = Single({.duration = c.trackLength, .curve = Linear()}, {.loop = c.loop});
      reversed ? tweener.PlayReverseWithOffset(c.offset) : tweener.PlayWithOffset(c.offset);
      const std::string label = std::string(c.loop ? "looping " : "") + "offset " + std::to_string(c.offset) +
                                (reversed ? " backwards" : "");
      // Both directions expect the same time, because the playhead counts up from the start of the
      // play even backwards; only the evaluated position is mirrored.
      EXPECT_FLOAT_EQ(tweener.Time(), c.time) << label;
      EXPECT_FALSE(std::isnan(tweener.Time())) << label;
      EXPECT_EQ(tweener.IsPlaybackReversed(), reversed) << label;
      EXPECT_EQ(logs.Contains(LogLevel::Error, "cannot take an offset of 7 s into a looping animation of 0 s"),
                c.error)
          << label;
    }
  }
}

TEST_F(TweenerTest, MisusedCallsWarnAndChangeNothing) {
  Tweener& tweener = Single({.duration = 1, .curve = Linear()});
  ui.fx.logs.Clear();
  tweener.Stop();
  EXPECT_EQ(ui.fx.logs.Texts(LogLevel::Warning), std::vector<std::string>{"Tweener isn't playing."});

  tweener.Play();
  ui.fx.Step(1);
  ui.fx.logs.Clear();
  tweener.PlayReverse();
  tweener.Reset(true);
  // The whole list is compared, so the order of the calls matters and an extra warning would fail
  // the test.
  EXPECT_EQ(ui.fx.logs.Texts(LogLevel::Warning),
            (std::vector<std::string>{"Tweener is already playing.", "Can't reset while playing."}));
  // Had either call taken effect, the direction would be reversed, or x would be 1 and the tweener
  // at its end.
  EXPECT_FALSE(tweener.IsPlaybackReversed());
  EXPECT_FALSE(tweener.IsAtEnd());
  EXPECT_FLOAT_EQ(tweener.Time(), 0.25f);
  EXPECT_FLOAT_EQ(X(tweener.gameObject()), 0.25f);

  // The guarded forms say nothing.
  ui.fx.logs.Clear();
  // The tweener is still running here, so this call does nothing. The first StopIfPlaying ends the
  // play and the second finds nothing to stop.
  tweener.PlayIfStopped();
  tweener.StopIfPlaying();
  tweener.StopIfPlaying();
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Warning), 0u);
}

TEST_F(TweenerTest, StopKeepsTheValuesAndResetRestsWhereAsked) {
  Tweener& tweener = Single({.duration = 1, .curve = Linear()});
  Finishes finishes;
  Watch(tweener, finishes);
  tweener.Play();
  ui.fx.Step(2);
  tweener.Stop();
  ui.fx.Step(2);
  EXPECT_FLOAT_EQ(X(tweener.gameObject()), 0.5f);
  EXPECT_FALSE(tweener.IsAtStart());
  EXPECT_FALSE(tweener.IsAtEnd());
  // CanPlay and CanPlayReverse depend on resting at the matching end, so a play stopped half way
  // allows neither until a Reset.
  EXPECT_FALSE(tweener.CanPlay());
  EXPECT_FALSE(tweener.CanPlayReverse());

  tweener.Reset(true);
  EXPECT_FLOAT_EQ(X(tweener.gameObject()), 1);
  EXPECT_TRUE(tweener.IsAtEnd());
  EXPECT_FLOAT_EQ(tweener.Time(), 0.5f);  // the playhead is left alone
  tweener.Reset(false);
  EXPECT_FLOAT_EQ(X(tweener.gameObject()), 0);
  EXPECT_TRUE(tweener.IsAtStart());
  EXPECT_TRUE(tweener.CanPlay());
  EXPECT_EQ(finishes.count, 0);

  tweener.Play();
  ui.fx.Step(1);
  // Reset alone is refused during a play, so the stop has to come first. Neither step counts as
  // finishing.
  tweener.StopAndReset(true);
  EXPECT_FALSE(tweener.IsPlaying());
  EXPECT_TRUE(tweener.IsAtEnd());
  EXPECT_EQ(finishes.count, 0);
}

TEST_F(TweenerTest, PlayFromStartAndFromEndRestartARunningPlay) {
  Tweener& tweener = Single({.duration = 1, .curve = Linear()});
  tweener.Play();
  ui.fx.Step(2);
  ui.fx.logs.Clear();
  // Unlike PlayReverse, which warns and does nothing during a play, this form replaces the running
  // play.
  tweener.PlayReverseFromEnd();
  EXPECT_TRUE(tweener.IsPlaybackReversed());
  EXPECT_FLOAT_EQ(X(tweener.gameObject()), 1);
  // This frame moves x away from 1, so the later 0 can only come from the restart.
  ui.fx.Step(1);
  tweener.PlayFromStart();
  EXPECT_FALSE(tweener.IsPlaybackReversed());
  EXPECT_FLOAT_EQ(X(tweener.gameObject()), 0);
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Warning), 0u);
}

TEST_F(TweenerTest, APausedPlayHoldsItsPlayhead) {
  Tweener& tweener = Single({.duration = 1, .curve = Linear()});
  tweener.TogglePause();  // also when not playing; the next play unpauses
  EXPECT_TRUE(tweener.IsPaused());
  tweener.Play();
  EXPECT_FALSE(tweener.IsPaused());
  ui.fx.Step(1);
  tweener.TogglePause();
  // Half a second passes while paused. It is not made up afterwards: the next running frame adds
  // just its own 0.25.
  ui.fx.Step(2);
  EXPECT_FLOAT_EQ(tweener.Time(), 0.25f);
  tweener.TogglePause();
  ui.fx.Step(1);
  EXPECT_FLOAT_EQ(tweener.Time(), 0.5f);
}

TEST_F(TweenerTest, AHandlerMayStartTheNextPlayFromFinishedPlaying) {
  Tweener& tweener = Single({.duration = 0.5f, .curve = Linear()});
  int finished = 0;
  tweener.FinishedPlaying.Subscribe([&finished](Tweener& t) {
    // This works because the tweener has already stopped playing when it raises the event;
    // otherwise PlayReverse would be refused. The count limits the handler to one restart, so the
    // second finish ends the test's sequence.
    if (++finished == 1) t.PlayReverse();
  });
  tweener.Play();
  ui.fx.Step(2);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(tweener.IsPlaying());
  EXPECT_TRUE(tweener.IsPlaybackReversed());
  ui.fx.Step(2);
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(tweener.IsAtStart());
}

TEST_F(TweenerTest, PlayOnStartPlaysAtTheFirstFrameAndADisabledTweenerHalts) {
  Tweener& tweener = Single({.duration = 2, .curve = Linear()}, {.playOnStart = true});
  EXPECT_FALSE(tweener.IsPlaying());
  ui.fx.Step(1);
  EXPECT_TRUE(tweener.IsPlaying());
  EXPECT_FLOAT_EQ(tweener.Time(), 0.25f);  // started in the first-frame phase, advanced in the frame
  // Disabling an ordinary tweener only holds its playhead. The play continues from 0.25 once it is
  // enabled again, with the disabled frames left out.
  tweener.SetEnabled(false);
  ui.fx.Step(2);
  EXPECT_FLOAT_EQ(tweener.Time(), 0.25f);
  tweener.SetEnabled(true);
  ui.fx.Step(1);
  EXPECT_TRUE(tweener.IsPlaying());
  EXPECT_FLOAT_EQ(tweener.Time(), 0.5f);
}

TEST_F(TweenerTest, ThePlayheadFollowsTheTweenersClock) {
  ui.timing.SetTimeScale(foundation::DeltaTimeType::Game, 2);
  ui.timing.SetTimeScale(foundation::DeltaTimeType::Animation, 0.5);
  ui.fx.host.SetTimeScale(3);  // the engine's scale counts only without a timing view
  // Each frame of 0.25 s is multiplied by the scale of the chosen clock alone: 0.25 * 0.5 = 0.125
  // for Animation and 0.25 * 2 = 0.5 for Game. Unscaled stays at 0.25.
  const struct {
    foundation::DeltaTimeType clock;
    float time;
  } cases[] = {{foundation::DeltaTimeType::Unscaled, 0.25f},
               {foundation::DeltaTimeType::Animation, 0.125f},
               {foundation::DeltaTimeType::Game, 0.5f}};
  std::vector<Tweener*> tweeners;
  for (const auto& c : cases) {
    tweeners.push_back(&Single({.duration = 10, .curve = Linear()}, {.deltaTimeType = c.clock}));
    tweeners.back()->Play();
  }
  ui.fx.Step(1);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_FLOAT_EQ(tweeners[i]->Time(), cases[i].time) << i;

  // Without the timing view every clock falls back to the engine's scaled delta, so each tweener
  // gains 0.25 * 3 = 0.75 whatever its type.
  host::DestroyNow(ui.timingView.gameObject());
  ui.fx.Step(1);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_FLOAT_EQ(tweeners[i]->Time(), cases[i].time + 0.75f) << i;
}

TEST_F(TweenerTest, SyncedLoopsEnabledApartShareOnePhase) {
  // The interval of 2 s is shorter than the 4 s track, so the restarts come from the clock and not
  // from the end of the timeline.
  TweenerSettings synced{.playOnStart = true, .syncedLoop = true, .syncInterval = 2};
  ui.fx.Step(2);  // 0.5 s
  Tweener& first = Single({.duration = 4, .curve = Linear()}, synced);
  // A synchronised loop starts as soon as it is added, without waiting for the first frame, and
  // takes its playhead from the clock: 0.5 s modulo 2.
  EXPECT_TRUE(first.IsPlaying());
  EXPECT_FLOAT_EQ(first.Time(), 0.5f);
  ui.fx.Step(2);  // 1.0 s
  Tweener& second = Single({.duration = 4, .curve = Linear()}, synced);
  EXPECT_FLOAT_EQ(second.Time(), 1.0f);
  // Twelve frames lead from 1.0 s to 4.0 s and so cross two restarts, at 2.0 and 4.0.
  for (int frame = 0; frame < 12; ++frame) {
    ui.fx.Step(1);
    EXPECT_FLOAT_EQ(first.Time(), second.Time()) << "at " << ui.fx.clocks().unscaledTime;
    // Both restart on every whole interval of the real-time clock.
    EXPECT_FLOAT_EQ(first.Time(), static_cast<float>(std::fmod(ui.fx.clocks().unscaledTime, 2.0)))
        << "at " << ui.fx.clocks().unscaledTime;
  }

  // Disabling stops it at the start and cancels the pending restart.
  first.SetEnabled(false);
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_TRUE(first.IsAtStart());
  EXPECT_EQ(X(first.gameObject()), 0);
  // Eight frames are 2 s, a full interval, so a restart that was still pending would have fired by
  // now.
  ui.fx.Step(8);
  EXPECT_FALSE(first.IsPlaying());
  ui.fx.logs.Clear();
  first.SetEnabled(true);
  // Enabling works out the phase from the clock again, so the time spent disabled does not shift
  // it against the second loop.
  EXPECT_FLOAT_EQ(first.Time(), second.Time());
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Warning), 0u);  // no restart left behind to override
}

TEST_F(TweenerTest, ASyncedLoopWithoutAUsableIntervalPlaysFromTheStartUnsynchronised) {
  for (float interval : {0.0f, -1.0f, NAN}) {
    host::LogCapture logs;
    // Moving the clock on first separates the two outcomes: a playhead taken from the clock would
    // not be 0 in the first case, at 0.75 s.
    ui.fx.Step(3);
    Tweener& tweener = Single({.duration = 1, .curve = Linear()},
                              {.playOnStart = true, .loop = true, .syncedLoop = true, .syncInterval = interval});
    EXPECT_TRUE(tweener.IsPlaying()) << interval;
    EXPECT_EQ(tweener.Time(), 0) << interval;
    // Only the start of the message is matched, because the interval it quotes differs from case
    // to case.
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "cannot synchronise a loop on an interval of")) << interval;
    ui.fx.Step(6);
    EXPECT_FLOAT_EQ(tweener.Time(), 0.5f) << interval;  // an ordinary loop: 1.5 s on a 1 s timeline
    tweener.SetEnabled(false);
  }
}

TEST_F(TweenerTest, TweenerEventFiresOncePerPlayThatPassesItsFraction) {
  Tweener& tweener = Single({.duration = 2, .curve = Linear()});
  // The argument is a fraction of the timeline: 0.5 of 2 s is reached at 1 s.
  TweenerEvent& event = tweener.gameObject().Add<TweenerEvent>(0.5f);
  int fired = 0;
  event.TriggerEvent().Subscribe([&fired, &tweener](Tweener& t) {
    EXPECT_EQ(&t, &tweener);
    ++fired;
  });
  // Frames that pass without a play must not trigger the event.
  ui.fx.Step(2);
  EXPECT_EQ(fired, 0);

  const struct {
    float offset;
    int fired;
  } plays[] = {{0, 1}, {0.5f, 1}, {0, 1}};  // from the start, from an offset before the middle, again
  for (const auto& play : plays) {
    fired = 0;
    tweener.PlayWithOffset(play.offset);
    // Twelve frames are 3 s, enough to finish from either offset. The event is armed again by each
    // new play, which the third entry checks.
    ui.fx.Step(12);
    EXPECT_FALSE(tweener.IsPlaying());
    EXPECT_EQ(fired, play.fired) << "offset " << play.offset;
  }
}

TEST_F(TweenerTest, ATimelineScrubsTheTracksWithoutPlayingTheTweener) {
  Tweener& tweener = Single({.duration = 1, .curve = Linear()});
  tarn::TweenerTrack track("Tweener");
  track.AddClip(0.5, 1);
  // Both timeline tracks are made from the same source track and carry the same clip, so they
  // differ only in what they are bound to below.
  auto timeline = std::make_shared<host::Timeline>(host::Timeline{"Intro", 2, {track.CreateTrack(), track.CreateTrack()}});
  host::GameObject& director = ui.Element("Director");
  auto& player = director.Add<host::TimelinePlayer>();
  player.SetTimeline(timeline);
  // The first argument is the index of the track in the timeline's list.
  player.SetBinding(0, &tweener);
  player.SetBinding(1, &director.transform());  // not a tweener: ignored

  player.SetTime(1.0);
  player.Evaluate();
  EXPECT_FLOAT_EQ(X(tweener.gameObject()), 0.5f);  // half a second into the clip
  // Scrubbing only evaluates the tracks. It leaves the tweener's play state alone, and the tweener
  // counts as being at neither end.
  EXPECT_FALSE(tweener.IsPlaying());
  EXPECT_FALSE(tweener.IsAtStart());
  EXPECT_FALSE(tweener.IsAtEnd());

  // Playback goes on from the time set above: 1.25 s on the timeline is 0.75 s into the clip.
  player.Play();
  ui.fx.Step(1);
  EXPECT_FLOAT_EQ(X(tweener.gameObject()), 0.75f);
  EXPECT_FALSE(tweener.IsPlaying());
  // The second track was evaluated too, but the transform bound to it has not moved.
  EXPECT_EQ(director.transform().localPosition().x, 0);
}

}  // namespace
}  // namespace fernwake::ui::tweening
