/*
 * Checks two things a routine can yield on: a number of frames, and a value delivered through a
 * callback. Each helper routine writes down the frame in which it resumed, with -1 meaning not
 * yet, so the tests can tell the exact frame.
 */
#include "foundation/routines/waits.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "host/testing/headless_host.h"

namespace fernwake::foundation {
namespace {

host::Routine AfterFrames(int frames, std::shared_ptr<int64_t> resumedAt) {
  co_yield std::make_shared<WaitForFrames>(frames);
  *resumedAt = host::Host::Get().clocks().frameCount;
}

host::Routine AwaitValue(std::function<void(std::function<void(int)>)> subscribe, std::shared_ptr<int> value,
                         std::shared_ptr<int64_t> resumedAt) {
  // The wait is kept in a local variable because its value is read after the yield.
  auto wait = std::make_shared<WaitUntilCallbackValue<int>>(subscribe);
  co_yield wait;
  *value = wait->Value();
  *resumedAt = host::Host::Get().clocks().frameCount;
}

class WaitsTest : public ::testing::Test {
 protected:
  host::HeadlessHost fx;
  host::RoutineHost owner;
};

TEST_F(WaitsTest, WaitForFramesResumesAfterThatManyFrames) {
  for (int frames : {1, 3}) {
    SCOPED_TRACE(frames);
    auto resumedAt = std::make_shared<int64_t>(-1);
    int64_t start = fx.clocks().frameCount;
    owner.StartRoutine(AfterFrames(frames, resumedAt));
    // For 3 frames, two steps must leave the routine waiting and the third resumes it; for 1 frame
    // this steps zero times.
    fx.Step(frames - 1);
    EXPECT_EQ(*resumedAt, -1);
    fx.Step(1);
    EXPECT_EQ(*resumedAt, start + frames);
  }
}

TEST_F(WaitsTest, WaitUntilCallbackValueResumesAfterTheCallback) {
  std::function<void(int)> stored;
  auto value = std::make_shared<int>(0);
  auto resumedAt = std::make_shared<int64_t>(-1);
  owner.StartRoutine(AwaitValue([&](std::function<void(int)> cb) { stored = std::move(cb); }, value, resumedAt));
  fx.Step(3);
  EXPECT_EQ(*resumedAt, -1);
  stored(42);
  fx.Step(1);
  EXPECT_EQ(*value, 42);
  // Three frames pass before the callback and one after it, so the routine resumes in frame 4.
  EXPECT_EQ(*resumedAt, 4);

  // Called during construction: over at the first check.
  auto early = std::make_shared<int>(0);
  owner.StartRoutine(AwaitValue([](std::function<void(int)> cb) { cb(7); }, early, resumedAt));
  fx.Step(1);
  EXPECT_EQ(*early, 7);

  // A callback that comes after the wait is gone does nothing.
  stored(1);
}

}  // namespace
}  // namespace fernwake::foundation
