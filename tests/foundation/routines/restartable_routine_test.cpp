/*
 * Steps a restartable slot frame by frame on a headless host to see when it calls its factory,
 * when it counts as playing and what stops it. A shared step counter and a count of the routines
 * made tell a real restart from an ignored start. The slot is tried on a runner and directly on a
 * component, then with routines that end at once or throw.
 */
#include "foundation/routines/restartable_routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>

#include "foundation/routines/routine_runner.h"
#include "host/testing/headless_host.h"

namespace fernwake::foundation {
namespace {

// Counts before it yields, so the first step is counted inside the start itself. The counter is
// taken by value to keep it alive as long as the coroutine. With zero frames it ends without
// yielding.
host::Routine Frames(std::shared_ptr<int> steps, int frames) {
  for (int i = 0; i < frames; ++i) {
    ++*steps;
    co_yield host::NextFrame{};
  }
}

// The factory captures this, so a Counting must outlive the slot that holds its factory.
struct Counting {
  std::shared_ptr<int> steps = std::make_shared<int>(0);
  int made = 0;
  int frames = 3;
  RestartableRoutine::Factory Factory() {
    return [this] {
      ++made;
      return Frames(steps, frames);
    };
  }
};

class RestartableRoutineTest : public ::testing::Test {
 protected:
  host::HeadlessHost fx;
};

// The same behaviour on a game runner and directly on a component.
TEST_F(RestartableRoutineTest, StartsRestartsAndEndsOnEitherRunner) {
  RoutineRunner runner("GameRoutineRunner");
  auto& object = host::GameObject::Create("View");
  struct Probe final : host::Behaviour {};
  auto& component = object.Add<Probe>();

  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    Counting counting;
    auto restartable = which == 0 ? std::make_unique<RestartableRoutine>(runner, counting.Factory())
                                  : std::make_unique<RestartableRoutine>(component, counting.Factory());
    EXPECT_FALSE(restartable->IsPlaying());
    restartable->StartRoutine(false);
    // The factory runs inside the start, and the routine's first step with it.
    EXPECT_EQ(counting.made, 1);
    EXPECT_EQ(*counting.steps, 1);
    EXPECT_TRUE(restartable->IsPlaying());

    // Without the restart flag a playing slot ignores the call: no new routine is made and the old
    // one keeps its place.
    restartable->StartRoutine(false);
    EXPECT_EQ(counting.made, 1);
    fx.Step(1);
    EXPECT_EQ(*counting.steps, 2);

    restartable->StartRoutine(true);
    EXPECT_EQ(counting.made, 2);
    EXPECT_EQ(*counting.steps, 3);
    // Five frames are more than the new routine needs: 3 steps so far plus its remaining 2 give 5.
    // The old routine had one step left, which would have made 6.
    fx.Step(5);
    // The new routine ran its three steps; the old one never resumed.
    EXPECT_EQ(*counting.steps, 5);
    EXPECT_FALSE(restartable->IsPlaying());

    // The first step takes the count from 5 to 6, and after the release it must stay there.
    restartable->StartRoutine(false);
    restartable->Release();
    EXPECT_FALSE(restartable->IsPlaying());
    fx.Step(3);
    EXPECT_EQ(*counting.steps, 6);
  }
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Warning), 0u);
}

TEST_F(RestartableRoutineTest, RoutineEndingInItsFirstStepIsNotPlaying) {
  RoutineRunner runner("GameRoutineRunner");
  Counting counting;
  counting.frames = 0;
  RestartableRoutine restartable(runner, counting.Factory());
  restartable.StartRoutine(false);
  EXPECT_EQ(counting.made, 1);
  EXPECT_FALSE(restartable.IsPlaying());
  // The first routine has already ended, so even a start without the restart flag calls the
  // factory again.
  restartable.StartRoutine(false);
  EXPECT_EQ(counting.made, 2);
}

host::Routine ThrowsAfterAFrame() {
  co_yield host::NextFrame{};
  throw std::runtime_error("restartable failed");
}

host::Routine NestsAThrowingRoutine() { co_yield ThrowsAfterAFrame(); }

// The routine ends with its exception either way; the slot must not stay playing, or it could
// never be started again without a restart.
TEST_F(RestartableRoutineTest, AThrowingRoutineOrFactoryLeavesItIdle) {
  RoutineRunner runner("GameRoutineRunner");
  const std::pair<const char*, RestartableRoutine::Factory> cases[] = {
      {"routine", [] { return ThrowsAfterAFrame(); }},
      {"nested routine", [] { return NestsAThrowingRoutine(); }},
      {"factory", []() -> host::Routine { throw std::runtime_error("restartable failed"); }},
  };
  for (const auto& [name, factory] : cases) {
    SCOPED_TRACE(name);
    // Each case counts exactly one exception, so the entries of the case before must go.
    fx.logs.Clear();
    RestartableRoutine restartable(runner, factory);
    restartable.StartRoutine(false);
    fx.Step(2);
    EXPECT_FALSE(restartable.IsPlaying());
    EXPECT_EQ(fx.logs.Count(host::LogLevel::Exception), 1u);
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Exception, "restartable failed"));
    EXPECT_EQ(fx.logs.Count(host::LogLevel::Warning), 0u);
  }
}

}  // namespace
}  // namespace fernwake::foundation
