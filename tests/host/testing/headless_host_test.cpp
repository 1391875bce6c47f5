/*
 * Checks the fixture that other host tests stand on: a host without a screen, stepped by a fixed
 * frame delta, with a captured log and a fake HTTP transport. The tests drive it through Step, Run
 * and Background and read the host's clocks to see what each one advances. Since the host is
 * reached globally, they also build one fixture after another to see that nothing carries over.
 */
#include "host/testing/headless_host.h"

#include <gtest/gtest.h>

#include "host/core/game_object.h"
#include "host/net/http.h"

namespace host {
namespace {

TEST(HeadlessHost, StepsRunsAndBackgroundsWithItsFixedDelta) {
  {
    HeadlessHost fx(0.25f);
    fx.Step(2);
    EXPECT_EQ(fx.clocks().frameCount, 2);
    fx.Run(1.0);
    EXPECT_EQ(fx.clocks().frameCount, 6);
    // Time away adds to the real time but runs no frames: 0.5 s from two steps, 1 s from four more
    // and 10 s away give 11.5.
    fx.Background(10);
    EXPECT_EQ(fx.clocks().frameCount, 6);
    EXPECT_FALSE(fx.host.InBackground());
    EXPECT_DOUBLE_EQ(fx.clocks().realtimeSinceStartup, 11.5);
  }
  HeadlessHost sixty;  // a fixture's default is 60 frames per second
  sixty.Run(1.0);
  EXPECT_EQ(sixty.clocks().frameCount, 60);
}

TEST(HeadlessHost, EachFixtureStartsFromAFreshHostAndCapturesTheLog) {
  // Declared outside the block so that it outlives the first fixture and can show that the object
  // died with it.
  Ref<GameObject> leftover;
  {
    HeadlessHost fx;
    leftover = &GameObject::Create("leftover");
    fx.host.SetTimeScale(3);
    fx.host.EnterBackground();
    fx.host.StartRoutine(Routine());
    EngineLog::Warning("seen");
    EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "seen"));
  }
  HeadlessHost fx;
  EXPECT_FALSE(leftover);
  EXPECT_EQ(fx.host.ObjectCount(), 0u);
  EXPECT_EQ(fx.clocks().timeScale, 1.0f);
  EXPECT_FALSE(fx.host.InBackground());
  EXPECT_EQ(fx.logs.Count(LogLevel::Warning), 0u);
  fx.Step();
  EXPECT_EQ(fx.clocks().frameCount, 1);
}

TEST(HeadlessHost, WebRequestsGoToItsFakeTransportPolledOncePerFrame) {
  for (int fixture = 0; fixture < 2; ++fixture) {
    SCOPED_TRACE(fixture);
    HeadlessHost fx;
    // The reply is held back by one poll, so it arrives in the second frame; a second poll per
    // frame would finish the request during the first step.
    fx.http->On("GET", "https://api.test/x", FakeTransport::Reply::Answer(200, "ok").After(1));
    Http::PollEachFrame(fx.host);  // asking again does not poll twice a frame
    auto request = HttpRequest::Get("https://api.test/x");
    request->Send();
    fx.Step(1);
    EXPECT_FALSE(request->IsDone());
    fx.Step(1);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Text(), "ok");
  }
  // Timeouts follow the fixture's simulated time, not a count of polls.
  HeadlessHost slow(0.5f);
  slow.http->On("GET", "https://api.test/slow", FakeTransport::Reply::Stall());
  auto request = HttpRequest::Get("https://api.test/slow");
  request->SetTimeout(2);
  request->Send();
  // Three frames of 0.5 s make 1.5 s, under the limit of 2; the fourth reaches it.
  slow.Step(3);
  EXPECT_FALSE(request->IsDone());
  slow.Step(1);
  EXPECT_EQ(request->Error(), "Request timeout");
}

}  // namespace
}  // namespace host
