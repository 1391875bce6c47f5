/*
 * Drives a sprite animator by hand with fixed time deltas and checks which frame it shows, when
 * its next step falls due and when it reports completion. Frames come from a helper that makes
 * distinct sprites, and a recorder subscribed to the completion event notes the index seen at each
 * completion beside the index left after each update. Each test builds its own animator, so no
 * clock carries over. Random mode draws from a process-wide source, which its test replaces with a
 * script before the first update.
 */
#include "foundation/anim/sprite_animator.h"

#include <gtest/gtest.h>

#include <limits>

#include "host/core/log.h"
#include "sprite_frames.h"
#include "support/scripted_random.h"

namespace fernwake::foundation {
namespace {

using host::LogLevel;

// Records the index after every update and every completion raised.
struct Recorder {
  // The handler captures this, so a recorder must stay at its address and outlive any later update
  // of the animator; a copy would leave the handler writing to the original.
  explicit Recorder(SpriteAnimator& a) : animator(a) {
    animator.AnimationCompletedEvent.Subscribe([this](bool partial) {
      completions.push_back({animator.SpriteIndex(), partial});
    });
  }
  // Indices are read after the whole update, so several steps taken within one update show up as a
  // single entry, while completions still records each event.
  std::vector<int> Run(int updates, float delta) {
    std::vector<int> indices;
    for (int i = 0; i < updates; ++i) {
      animator.Update(delta);
      indices.push_back(animator.SpriteIndex());
    }
    return indices;
  }
  SpriteAnimator& animator;
  std::vector<std::pair<int, bool>> completions;
};

TEST(SpriteAnimator, LoopStepsEachFrameTimeAndCompletesOnTheLastFrame) {
  SpriteAnimator animator(Frames(4), 4, AnimationMode::Loop, 0);
  Recorder r(animator);
  // 4 frames per second give 0.25 s a frame, which a float holds exactly, so these updates land on
  // each step time without a margin.
  EXPECT_FLOAT_EQ(animator.FrameTime(), 0.25f);
  EXPECT_EQ(r.Run(4, 0.25f), (std::vector<int>{1, 2, 3, 0}));
  // The index is already 3 when the event is raised, and the wrap back to 0 raises nothing
  // further.
  EXPECT_EQ(r.completions, (std::vector<std::pair<int, bool>>{{3, false}}));
}

TEST(SpriteAnimator, LoopHoldsTheLastFrameForItsWait) {
  SpriteAnimator animator(Frames(4), 4, AnimationMode::Loop, 1);
  Recorder r(animator);
  // 0.25 s steps: frame 3 at 0.75 s stays for 0.25 + 1 s, frame 0 comes at 2.0 s.
  EXPECT_EQ(r.Run(8, 0.25f), (std::vector<int>{1, 2, 3, 3, 3, 3, 3, 0}));
}

TEST(SpriteAnimator, ModesStepByTheirRules) {
  // Wait applies by mode: the synced loop row has a wait of 5 s, yet it completes on updates 2 and
  // 3 in a row, so the wait does not hold it back. The single-frame row arrives at its last frame
  // on every step and so completes each time.
  const struct {
    const char* name;
    AnimationMode mode;
    int frames;
    float wait;
    int updates;
    std::vector<int> indices;
    std::vector<std::pair<int, bool>> completions;
  } cases[] = {
      {"single completes at the end and again every later step", AnimationMode::Single, 3, 0, 4, {1, 2, 2, 2},
       {{2, false}, {2, false}, {2, false}}},
      {"synced loop steps like single", AnimationMode::SyncedLoop, 3, 5, 3, {1, 2, 2}, {{2, false}, {2, false}}},
      // From a reset the first step counts as arriving at frame 0, then 1, 2 (partial), 1, 0.
      {"ping end pong waits at both ends", AnimationMode::PingEndPong, 3, 0, 5, {0, 1, 2, 1, 0},
       {{0, false}, {2, true}, {0, false}}},
      {"ping pong end waits only at the start", AnimationMode::PingPongEnd, 3, 0, 5, {0, 1, 2, 1, 0},
       {{0, false}, {0, false}}},
      {"one frame loops on itself", AnimationMode::Loop, 1, 0, 2, {0, 0}, {{0, false}, {0, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteAnimator animator(Frames(c.frames), 10, c.mode, c.wait);
    Recorder r(animator);
    // The tiny extra keeps the summed clock from falling just short of a step time through float
    // rounding, which would shift the whole index list by one update.
    EXPECT_EQ(r.Run(c.updates, 0.1f + 1e-6f), c.indices);
    EXPECT_EQ(r.completions, c.completions);
  }
}

TEST(SpriteAnimator, PingEndPongWaitDelaysTheNextStep) {
  SpriteAnimator animator(Frames(3), 10, AnimationMode::PingEndPong, 0.5f);
  Recorder r(animator);
  animator.Update(0.1f);  // first step: completes at frame 0 and waits 0.5 s
  EXPECT_EQ(r.completions.size(), 1u);
  // The step fell due at 0.1 s, so the next one is at 0.1 + 0.1 + 0.5 = 0.7 s.
  EXPECT_FLOAT_EQ(animator.NextFrameTime(), 0.7f);
  // The clock reaches 0.6 s, still short of 0.7 s, so frame 0 stays; the following 0.1 s brings
  // the step.
  animator.Update(0.5f);
  EXPECT_EQ(animator.SpriteIndex(), 0);
  animator.Update(0.1f);
  EXPECT_EQ(animator.SpriteIndex(), 1);
}

TEST(SpriteAnimator, ALongDeltaCatchesUpSeveralFrames) {
  SpriteAnimator animator(Frames(8), 10, AnimationMode::Loop, 0);
  // Steps due at 0.1, 0.2 and 0.3 s are all taken in this one update.
  animator.Update(0.3f + 1e-6f);
  EXPECT_EQ(animator.SpriteIndex(), 3);
}

TEST(SpriteAnimator, RandomDrawsAFrameEachStepAndNeverCompletes) {
  fernwake::testing::ScriptedRandom random;
  fernwake::testing::ScopedGlobalRandom scope(random);
  random.Ints({2, 0, 3});
  SpriteAnimator animator(Frames(4), 10, AnimationMode::Random, 0);
  Recorder r(animator);
  EXPECT_EQ(r.Run(3, 0.1f + 1e-6f), (std::vector<int>{2, 0, 3}));
  EXPECT_TRUE(r.completions.empty());
  // Each step asks for a number bounded by the frame count, with one draw per step.
  EXPECT_EQ(random.IntUpperBounds(), (std::vector<int>{4, 4, 4}));
}

TEST(SpriteAnimator, SetAnimationTimeJumpsToTheRoundedFrameThenCatchesUp) {
  SpriteAnimator animator(Frames(6), 4, AnimationMode::Loop, 0);
  animator.SetAnimationTime(0.625f);  // 2.5 frames rounds to 2 (halves to even)
  // The next step time is still the first one (0.25 s), so the jump is followed by the steps due
  // at 0.25 s and 0.5 s: frame 4.
  EXPECT_EQ(animator.SpriteIndex(), 4);
  EXPECT_FLOAT_EQ(animator.NextFrameTime(), 0.75f);
  // Single mode stays on its last frame, so the steps that are due by 100 s cannot move the index
  // off 2.
  SpriteAnimator late(Frames(3), 4, AnimationMode::Single, 0);
  late.SetAnimationTime(100.0f);  // far past the end: the last frame
  EXPECT_EQ(late.SpriteIndex(), 2);
  SpriteAnimator early(Frames(3), 4, AnimationMode::Single, 0);
  // A negative time is held at frame 0, and no step is due yet.
  early.SetAnimationTime(-5.0f);
  EXPECT_EQ(early.SpriteIndex(), 0);
}

TEST(SpriteAnimator, CopiedTimingKeepsTheRelativePosition) {
  SpriteAnimator old(Frames(10), 10, AnimationMode::Loop, 0);
  old.Update(0.5f + 1e-6f);
  ASSERT_EQ(old.SpriteIndex(), 5);
  SpriteAnimator fresh(Frames(4), 10, AnimationMode::Loop, 0);
  // Position is copied as a share of the length: 5 of 10 frames becomes 2 of 4. Clock and next
  // step time are taken over unchanged, so both animators step together from here.
  fresh.TryCopyTiming(&old);
  EXPECT_EQ(fresh.SpriteIndex(), 2);
  EXPECT_FLOAT_EQ(fresh.CurrentTime(), old.CurrentTime());
  EXPECT_FLOAT_EQ(fresh.NextFrameTime(), old.NextFrameTime());

  SpriteAnimator single(Frames(4), 10, AnimationMode::Single, 0);
  // The modes differ, so nothing is copied and the animator keeps its starting frame.
  single.TryCopyTiming(&old);
  EXPECT_EQ(single.SpriteIndex(), 0);

  SpriteAnimator empty(Frames(0), 10, AnimationMode::Loop, 0);
  SpriteAnimator fromEmpty(Frames(4), 10, AnimationMode::Loop, 0);
  // A source without frames has no relative position to hand over, and a target without frames has
  // no index to receive one; both stay at 0.
  fromEmpty.TryCopyTiming(&empty);
  EXPECT_EQ(fromEmpty.SpriteIndex(), 0);
  empty.TryCopyTiming(&old);
  EXPECT_EQ(empty.SpriteIndex(), 0);
  EXPECT_EQ(empty.CurrentSprite(), nullptr);
}

TEST(SpriteAnimator, EmptyFramesAndUnusableRatesNeverStep) {
  SpriteAnimator empty(Frames(0), 12, AnimationMode::Loop, 0);
  empty.Update(10.0f);
  EXPECT_EQ(empty.SpriteIndex(), 0);
  EXPECT_EQ(empty.CurrentSprite(), nullptr);

  const float rates[] = {0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (float fps : rates) {
    // The capture has to exist before the animator, because the error is logged during
    // construction.
    host::LogCapture log;
    SpriteAnimator animator(Frames(3), fps, AnimationMode::Loop, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SpriteAnimator] Cannot animate at")) << fps;
    animator.Update(5.0f);  // would never end at infinite fps
    EXPECT_EQ(animator.SpriteIndex(), 0) << fps;
    EXPECT_NE(animator.CurrentSprite(), nullptr);
    // A jump computes a frame from the rate, so with these rates just the valid range 0 to 2 is
    // required, not an exact frame.
    animator.SetAnimationTime(1.0f);
    EXPECT_GE(animator.SpriteIndex(), 0);
    EXPECT_LE(animator.SpriteIndex(), 2);
  }
}

TEST(SpriteAnimator, AWaitThatUndoesTheStepDoesNotHang) {
  // Each lap of two frames would move the next step by 0.1 + 0.1 - 1 = -0.8 s, so a catch-up loop
  // that compared it with the clock alone would never end.
  SpriteAnimator animator(Frames(2), 10, AnimationMode::Loop, -1.0f);
  Recorder recorder(animator);
  // The step to the last frame moves the next step back before this one: the update stops there.
  animator.Update(1.0f);
  EXPECT_EQ(animator.SpriteIndex(), 1);
  EXPECT_FLOAT_EQ(animator.CurrentTime(), 1.0f);
  EXPECT_FLOAT_EQ(animator.NextFrameTime(), 0.2f - 1.0f);
  // A single completion shows that exactly one step to the last frame was taken.
  EXPECT_EQ(recorder.completions.size(), 1u);
}

}  // namespace
}  // namespace fernwake::foundation
