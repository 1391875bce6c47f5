/*
 * Steps a headless host in frames of 0.25 s and checks which sprite is shown after each run of
 * steps. Most sprites play at 4 frames a second, so one step is one animation frame and the
 * expected indexes can be counted off from the steps. The fixture makes the sprites and finds the
 * shown frame by identity in its own frame list. Later tests put scaled clocks, synced loops,
 * images and groups on the same host, with scripted random numbers where a draw decides the
 * outcome, and the last two check the definition and direction tables without a host.
 */
#include "foundation/anim/animated_sprite.h"

#include <gtest/gtest.h>

#include "foundation/routines/action_invoker.h"
#include "foundation/time/timing_view.h"
#include "foundation/time/trusted_clock.h"
#include "host/testing/headless_host.h"
#include "sprite_frames.h"
#include "support/scripted_random.h"

namespace fernwake::foundation {
namespace {

using host::LogLevel;

// Compares pointers, not contents, so a sprite from another list gives -1 even if it looks the
// same.
int IndexOf(const SharedSpriteList& frames, const std::shared_ptr<host::Sprite>& sprite) {
  for (size_t i = 0; i < frames->size(); ++i) {
    if ((*frames)[i] == sprite) return static_cast<int>(i);
  }
  return -1;
}

class AnimatedSpriteTest : public ::testing::Test {
 protected:
  ~AnimatedSpriteTest() override {
    // The invoker's state is static and would reach the next test. This body runs before the
    // members are destroyed, so the host still exists at this point.
    ActionInvoker::ResetForTesting();
  }

  AnimatedSprite& MakeSprite(AnimatedSpriteSettings settings) {
    host::GameObject& object = fx.host.CreateObject("Walker");
    // Each call overwrites this pointer, so Shown follows the sprite made last. A test with
    // several sprites has to keep the earlier renderers itself.
    renderer = &object.Add<host::SpriteRendererComponent>();
    return object.Add<AnimatedSprite>(std::move(settings), renderer);
  }
  int Shown() const { return IndexOf(frames, renderer->sprite); }

  host::HeadlessHost fx{0.25f};
  // Shown searches this list, so a test that plays other frames either assigns them here first or
  // calls IndexOf with its own list.
  SharedSpriteList frames = Frames(4);
  host::SpriteRendererComponent* renderer = nullptr;
};

TEST_F(AnimatedSpriteTest, ShowsTheFirstFrameAtCreationAndPlaysFromTheFirstFrame) {
  AnimatedSprite& sprite = MakeSprite({.framesPerSecond = 4, .sprites = frames});
  EXPECT_EQ(Shown(), 0);
  EXPECT_FALSE(sprite.IsPlaying());
  // The first step both starts the sprite and advances it: 0.25 s at 4 frames a second is one
  // frame, from 0 to 1.
  fx.Step(1);
  EXPECT_TRUE(sprite.IsPlaying());
  EXPECT_EQ(Shown(), 1);
  // Three more steps make four in all, which wraps the four-frame loop back to 0.
  fx.Step(3);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(AnimatedSpriteTest, WithoutPlayOnStartItWaitsForPlay) {
  AnimatedSprite& sprite = MakeSprite({.framesPerSecond = 4, .sprites = frames, .playOnStart = false});
  fx.Step(2);
  EXPECT_FALSE(sprite.IsPlaying());
  EXPECT_EQ(Shown(), 0);
  sprite.Play();
  fx.Step(1);
  EXPECT_EQ(Shown(), 1);
}

TEST_F(AnimatedSpriteTest, SingleStopsItselfAtTheEndAndReportsCompletion) {
  // Replaced before the sprite is made, so that it plays the same list that Shown searches.
  frames = Frames(3);
  AnimatedSprite& sprite = MakeSprite({.framesPerSecond = 4, .sprites = frames, .animationMode = AnimationMode::Single});
  std::vector<bool> completions;
  sprite.AnimationCompletedEvent.Subscribe([&](bool partial) { completions.push_back(partial); });
  // Two steps go from frame 0 to frame 2, the last of three. Single stops on reaching it and
  // leaves it on show.
  fx.Step(2);
  EXPECT_EQ(Shown(), 2);
  EXPECT_FALSE(sprite.IsPlaying());
  // The handler's flag is false for a run that got to its end.
  EXPECT_EQ(completions, std::vector<bool>{false});
  fx.Step(3);
  EXPECT_EQ(completions.size(), 1u);  // no longer playing
}

TEST_F(AnimatedSpriteTest, PauseStopAndReset) {
  AnimatedSprite& sprite = MakeSprite({.framesPerSecond = 4, .sprites = frames});
  fx.Step(2);
  sprite.Pause();
  // Time passes during the pause, yet the sprite stays on frame 2.
  fx.Step(2);
  EXPECT_EQ(Shown(), 2);
  sprite.Stop();
  EXPECT_FALSE(sprite.IsPlaying());
  // Stop also turns off play on start, so the setting passed at creation no longer holds.
  EXPECT_FALSE(sprite.PlayOnStart());
  EXPECT_EQ(sprite.Animator()->SpriteIndex(), 0);
  EXPECT_EQ(Shown(), 2);  // the shown sprite is not refreshed by a stop
}

TEST_F(AnimatedSpriteTest, ReplacingTheFramesKeepsTheRelativePositionAndThePlayState) {
  const SharedSpriteList ten = Frames(10);
  AnimatedSprite& sprite = MakeSprite({.framesPerSecond = 4, .sprites = ten});
  fx.Step(5);
  ASSERT_EQ(sprite.Animator()->SpriteIndex(), 5);
  const SharedSpriteList four = Frames(4);
  // Frame 5 of 10 is halfway through, and halfway through four frames is frame 2.
  sprite.ReplaceSprites(four);
  EXPECT_EQ(sprite.Animator()->SpriteIndex(), 2);
  EXPECT_EQ(IndexOf(four, renderer->sprite), 2);
  EXPECT_TRUE(sprite.IsPlaying());
  sprite.Pause();
  // Changing the speed of a paused sprite must not set it going again. The frame time is 1 / 8 =
  // 0.125 s.
  sprite.SetFPS(8);
  EXPECT_FALSE(sprite.IsPlaying());
  EXPECT_FLOAT_EQ(sprite.Animator()->FrameTime(), 0.125f);
}

// Has no base in common with the sprite, so Copy has to work from the accessors alone. Renaming
// one of them breaks the call.
struct BuildingAnimation {
  SharedSpriteList sprites;
  SharedSpriteList Sprites() const { return sprites; }
  float FPS() const { return 2; }
  // The method's name hides the enum inside this struct, hence the qualified names.
  foundation::AnimationMode AnimationMode() const { return foundation::AnimationMode::PingPongEnd; }
  float WaitAtEndSeconds() const { return 0.5f; }
};

TEST_F(AnimatedSpriteTest, CopyTakesTheSettingsOfARecordOrAnotherSprite) {
  AnimatedSprite& sprite = MakeSprite({.framesPerSecond = 4, .sprites = frames});
  const SharedSpriteList other = Frames(2);
  sprite.Copy(BuildingAnimation{other});
  // Compares the list pointers: the frames are shared, not cloned.
  EXPECT_EQ(sprite.Sprites(), other);
  EXPECT_FLOAT_EQ(sprite.FPS(), 2);
  EXPECT_EQ(sprite.GetAnimationMode(), AnimationMode::PingPongEnd);
  EXPECT_FLOAT_EQ(sprite.WaitAtEndSeconds(), 0.5f);

  host::GameObject& second = fx.host.CreateObject("Other");
  // Starts from default settings, so the values checked below can only have come from the copy.
  auto& copy = second.Add<AnimatedSprite>(AnimatedSpriteSettings{});
  copy.Copy(sprite);
  EXPECT_EQ(copy.Sprites(), other);
  EXPECT_EQ(copy.GetAnimationMode(), AnimationMode::PingPongEnd);
}

TEST_F(AnimatedSpriteTest, PlayLoopsInOneInstantWarnThenThrow) {
  AnimatedSprite& sprite = MakeSprite({.framesPerSecond = 4, .sprites = frames, .playOnStart = false});
  // Five plays without a step in between all fall in one instant. That is enough for one warning,
  // which is not repeated, but not for the exception.
  for (int i = 0; i < 5; ++i) sprite.Play();
  EXPECT_EQ(fx.logs.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(fx.logs.Texts(LogLevel::Warning),
            std::vector<std::string>{"Recursive Play Cycle started for Walker => frame_0"});
  fx.Step(1);  // a new instant starts the count again
  sprite.Play();
  // Two plays in the new instant stay below the warning level, so the count is still the one from
  // before.
  sprite.Play();
  EXPECT_EQ(fx.logs.Count(LogLevel::Warning), 1u);
  try {
    // The limit itself is not pinned down. The exception only has to come within 30 further plays,
    // and without it the loop ends in FAIL.
    for (int i = 0; i < 30; ++i) sprite.Play();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Too many recursive Play Cycles for Walker => frame_1");  // the frame shown now
  }
}

TEST_F(AnimatedSpriteTest, EachSpriteRunsOnItsGameClockThroughTheScenesTimingView) {
  // The clock is declared before the scope that installs it, so the scope ends first and the clock
  // outlives its use.
  ManualTrustedClock clock(DateTime(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc));
  ScopedTrustedClock trusted(clock);
  Timing timing(TimingRecord{}, nullptr);
  timing.SetTimeScale(DeltaTimeType::Game, 2);
  // The scales do not multiply each other: the VIPGame sprite is expected at frame 3, not at 2 x 3
  // = 6. Animation keeps its scale of 1.
  timing.SetTimeScale(DeltaTimeType::VIPGame, 3);
  TimingView& view = fx.host.CreateObject("TimingView").Add<TimingView>();
  view.Initialize(&timing);

  // One frame of 0.25 s at 4 frames a second: one frame per unit of the clock's scale.
  const struct {
    DeltaTimeType clock;
    int shown;
  } cases[] = {{DeltaTimeType::Animation, 1}, {DeltaTimeType::Game, 2}, {DeltaTimeType::VIPGame, 3}};
  std::vector<host::SpriteRendererComponent*> renderers;
  for (const auto& c : cases) {
    MakeSprite({.framesPerSecond = 4, .sprites = frames, .deltaTimeType = c.clock});
    // MakeSprite has just replaced the fixture's pointer, so it is saved here for the checks after
    // the step.
    renderers.push_back(renderer);
  }
  fx.Step(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(IndexOf(frames, renderers[i]->sprite), cases[i].shown) << static_cast<int>(cases[i].clock);
  }

  // Once the view is gone the sprites fall back to the engine's scaled delta.
  fx.host.Destroy(view.gameObject());
  // Lets the destruction take effect before the starting frame is read, so the comparison covers
  // only a step without the view.
  fx.Step(1);
  ASSERT_FALSE(TimingView::IsAvailable());
  const int before = IndexOf(frames, renderers[1]->sprite);
  fx.Step(1);
  // This is the Game sprite, which moved two frames a step under the view. One frame now shows
  // that its scale no longer applies, and the modulo covers the wrap from 3 to 0.
  EXPECT_EQ(IndexOf(frames, renderers[1]->sprite), (before + 1) % 4);
}

TEST_F(AnimatedSpriteTest, SyncedLoopRunsOnTheUnscaledClockInterval) {
  // Moves the unscaled clock off zero, so that the sprite is created partway through an interval.
  fx.Step(1);  // unscaled time 0.25 s
  AnimatedSprite& sprite = MakeSprite({.framesPerSecond = 4,
                                       .sprites = Frames(8),
                                       .animationMode = AnimationMode::SyncedLoop,
                                       .syncInterval = 3});
  // 0.25 s into a 3 s interval and the run lasts 2 s: it jumps to frame 1, and the step due at
  // 0.25 s follows at once.
  EXPECT_TRUE(sprite.IsPlaying());
  EXPECT_EQ(sprite.Animator()->SpriteIndex(), 2);
  // Five steps take the index from 2 to 7. The run is then over and the sprite waits for the next
  // multiple of 3 s.
  fx.Step(5);  // 1.5 s: the run ends on the last frame
  EXPECT_FALSE(sprite.IsPlaying());
  EXPECT_EQ(sprite.Animator()->SpriteIndex(), 7);
  // Seven steps lead from 1.5 s to 3.25 s, one step past the synced start, so the index may be 0
  // or 1.
  fx.Step(7);  // past 3.0 s: the synced start
  EXPECT_TRUE(sprite.IsPlaying());
  EXPECT_LE(sprite.Animator()->SpriteIndex(), 1);
  sprite.SetEnabled(false);
  EXPECT_FALSE(sprite.IsPlaying());
  EXPECT_EQ(sprite.Animator()->SpriteIndex(), 0);
  // Disabling also has to cancel the pending synced start, or the invoker would later play a
  // disabled sprite. The cast to the base matches the class that declares SyncedPlay.
  EXPECT_FALSE(ActionInvoker::IsInvoking(sprite, host::Action(static_cast<AnimatedSpriteBase*>(&sprite), &AnimatedSpriteBase::SyncedPlay)));
}

TEST_F(AnimatedSpriteTest, SyncedLoopWithoutAnIntervalIsLoggedNotDividedByZero) {
  AnimatedSprite& sprite =
      MakeSprite({.framesPerSecond = 4, .sprites = frames, .animationMode = AnimationMode::SyncedLoop});
  // No interval was given. The error is logged at creation, and the sprite then stays stopped
  // instead of starting on a schedule it cannot work out.
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Error, "cannot synchronise on an interval of"));
  fx.Step(3);
  EXPECT_FALSE(sprite.IsPlaying());
}

TEST_F(AnimatedSpriteTest, ImageIsShownOnlyWhileThereIsAFrame) {
  host::GameObject& object = fx.host.CreateObject("Icon");
  host::Image& image = object.Add<host::Image>();
  auto& animated = object.Add<AnimatedSpriteImage>(AnimatedSpriteSettings{.framesPerSecond = 4, .sprites = frames},
                                                   host::Ref<host::Image>(image));
  // The first frame is on the image at creation, before any step has run.
  EXPECT_TRUE(image.enabled());
  EXPECT_EQ(image.sprite(), (*frames)[0]);
  // An empty list leaves no frame to show, so the image is turned off and its sprite cleared by
  // the time the next step is over.
  animated.ReplaceSprites(Frames(0));
  fx.Step(1);
  EXPECT_FALSE(image.enabled());
  EXPECT_EQ(image.sprite(), nullptr);
}

TEST_F(AnimatedSpriteTest, AGroupReplaysItsOnlyDefinitionForTheDrawnRepeatCount) {
  fernwake::testing::ScriptedRandom random;
  fernwake::testing::ScopedGlobalRandom scope(random);
  // Both numbers are repeat counts. With one definition there is nothing to pick, so choosing it
  // takes no draw, and the recorded bounds hold only the maximum of 4.
  random.Ints({3, 2});
  AnimatedSprite& sprite = MakeSprite({.framesPerSecond = 4, .sprites = frames, .playOnStart = false});
  auto asset = std::make_shared<AnimatedSpriteDefinitionAsset>();
  asset->_animatedSpriteDefinition = {._sprites = Frames(2), ._framesPerSecond = 4, ._repeatTimesMin = 2, ._repeatTimesMax = 4};
  auto& group = sprite.gameObject().Add<AnimatedSpriteGroup>(host::Ref<AnimatedSpriteBase>(sprite),
                                                             std::vector<std::shared_ptr<const AnimatedSpriteDefinitionAsset>>{asset});
  fx.Step(1);  // chooses: repeat count 3; first frame shown, then frame 1 (completion 1)
  EXPECT_EQ(group.Current(), asset);
  EXPECT_EQ(random.IntUpperBounds(), std::vector<int>{4});
  // Counts down with each completion: 3 drawn, less the one finished in this step.
  EXPECT_EQ(group.RepeatCount(), 2);
  // A two-frame run completes every second step, so steps 3 and 5 finish the second and third
  // runs. The count is then used up and the group chooses again.
  fx.Step(4);  // completions 2 and 3: chosen again, repeat count 2
  EXPECT_EQ(random.IntUpperBounds(), (std::vector<int>{4, 4}));
  EXPECT_TRUE(sprite.IsPlaying());
}

TEST_F(AnimatedSpriteTest, ADestroyedGroupNoLongerHearsItsSprite) {
  AnimatedSprite& sprite = MakeSprite({.framesPerSecond = 4, .sprites = frames, .playOnStart = false});
  auto asset = std::make_shared<AnimatedSpriteDefinitionAsset>();
  asset->_animatedSpriteDefinition = {._sprites = Frames(2), ._framesPerSecond = 4};
  // The group sits on an object of its own, so it can be destroyed while the sprite plays on.
  auto& groupObject = fx.host.CreateObject("Group");
  groupObject.Add<AnimatedSpriteGroup>(host::Ref<AnimatedSpriteBase>(sprite),
                                       std::vector<std::shared_ptr<const AnimatedSpriteDefinitionAsset>>{asset});
  fx.Step(1);
  host::Destroy(groupObject);
  fx.Step(1);
  int completions = 0;
  sprite.AnimationCompletedEvent.Subscribe([&](bool) { ++completions; });
  // Four steps over two frames complete two runs.
  fx.Step(4);  // the sprite keeps completing runs; only the live handler hears them
  EXPECT_GE(completions, 2);
  EXPECT_EQ(sprite.AnimationCompletedEvent.Count(), 1u);
}

TEST_F(AnimatedSpriteTest, AGroupPicksAmongTheOtherDefinitions) {
  fernwake::testing::ScriptedRandom random;
  fernwake::testing::ScopedGlobalRandom scope(random);
  AnimatedSprite& sprite = MakeSprite({.framesPerSecond = 4, .sprites = frames, .playOnStart = false});
  std::vector<std::shared_ptr<const AnimatedSpriteDefinitionAsset>> assets;
  for (int i = 0; i < 3; ++i) {
    auto asset = std::make_shared<AnimatedSpriteDefinitionAsset>();
    // Slow enough that no run ends during the test.
    asset->_animatedSpriteDefinition = {._sprites = Frames(2), ._framesPerSecond = 0.5f, ._animationMode = AnimationMode::Single};
    assets.push_back(asset);
  }
  random.Ints({1, 0});
  auto& group = sprite.gameObject().Add<AnimatedSpriteGroup>(host::Ref<AnimatedSpriteBase>(sprite), assets);
  fx.Step(1);
  EXPECT_EQ(group.Current(), assets[1]);
  // The current definition is left out of the pick. Of the remaining 0 and 2, the scripted 0 takes
  // the first, and the bound drops from 3 to 2.
  group.SetAnimationDefinitions(assets);  // chooses among 0 and 2
  EXPECT_EQ(group.Current(), assets[0]);
  EXPECT_EQ(random.IntUpperBounds(), (std::vector<int>{3, 2}));
  // An empty list chooses nothing and keeps the current definition.
  group.SetAnimationDefinitions({});
  EXPECT_EQ(group.Current(), assets[0]);
}

TEST_F(AnimatedSpriteTest, SortingLayerIsSetAtTheFirstFrame) {
  host::GameObject& object = fx.host.CreateObject("Tree");
  auto& r = object.Add<host::SpriteRendererComponent>();
  auto& setter = object.Add<SetRendererSortingLayer>(host::Ref<host::Renderer>(r), 7, 3);
  // Adding the component changes nothing yet; the layer and the order arrive with the first step.
  EXPECT_EQ(r.sortingLayerID, 0);
  fx.Step(1);
  EXPECT_EQ(r.sortingLayerID, 7);
  EXPECT_EQ(r.sortingOrder, 3);
  // Takes effect at once, without a further step.
  setter.UpdateSortingOrder(-2);
  EXPECT_EQ(r.sortingOrder, -2);
}

TEST(AnimatedSpriteDefinition, DurationsAndRepeatCounts) {
  AnimatedSpriteDefinition d{._sprites = Frames(6), ._framesPerSecond = 12};
  // 6 frames / 12 per second = 0.5 s. PingPongEnd plays there and back, which doubles it to 1 s.
  EXPECT_FLOAT_EQ(d.GetAnimationDuration(), 0.5f);
  d._animationMode = AnimationMode::PingPongEnd;
  EXPECT_FLOAT_EQ(d.GetAnimationDuration(), 1.0f);
  // A speed of zero gives a duration of 0 and an error in the log, not a division by zero.
  d._framesPerSecond = 0;
  host::LogCapture log;
  EXPECT_FLOAT_EQ(d.GetAnimationDuration(), 0.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot time an animation"));

  fernwake::testing::ScriptedRandom random;
  fernwake::testing::ScopedGlobalRandom scope(random);
  random.Ints({3});
  AnimatedSpriteDefinition loop;
  loop._repeatTimesMin = 2;
  loop._repeatTimesMax = 4;
  EXPECT_EQ(loop.GetRandomRepeatCount(), 3);
  AnimatedSpriteDefinition single;
  single._animationMode = AnimationMode::Single;
  single._repeatTimesMin = 5;
  single._repeatTimesMax = 9;
  // Single ignores its range of 5 to 9 and repeats once. The list of bounds shows that it made no
  // draw, since only the loop's maximum of 4 is in it.
  EXPECT_EQ(single.GetRandomRepeatCount(), 1);
  EXPECT_EQ(random.IntUpperBounds(), std::vector<int>{4});
}

TEST(DirectionalSprites, AnglesMapToEqualSectors) {
  DirectionalSprites table;
  for (int i = 0; i < 8; ++i) {
    DirectionalSprite entry;
    // The speed serves as a label: entry i plays at i frames a second, so the speed read back
    // tells which entry was found.
    entry._animatedSpriteDefinition._framesPerSecond = static_cast<float>(i);
    table._directionalSprites.push_back(entry);
  }
  const struct {
    float angle;
    int index;
  } cases[] = {{0, 0}, {44.9f, 0}, {45, 1}, {359, 7}, {-10, 7}, {360, 0}, {720 + 90, 2}, {-360, 0}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(table.GetDirectionalSprite(c.angle).GetAnimatedSpriteDefinition().FPS(), static_cast<float>(c.index))
        << c.angle;
  }
  host::LogCapture log;
  DirectionalSprites empty;
  // An empty table still returns an entry, unflipped, and logs an error.
  EXPECT_FALSE(empty.GetDirectionalSprite(10).IsFlipped());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No directional sprites"));
}

}  // namespace
}  // namespace fernwake::foundation
