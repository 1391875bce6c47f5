/*
 * Checks that each stepped frame raises its begin and end events during the Render phase, with any
 * requested draw between them. The handlers append to one shared list, so its order is the order
 * of the calls.
 */
#include "host/render/render_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/event_subscription.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

TEST(RenderEventsTest, EveryFrameRaisesBeginAndEndAroundItsRenderPhaseDrawnOrNot) {
  HeadlessHost fx;
  std::vector<std::string> seen;
  EventSubscription<> begins(RenderEvents::FrameBegins(), Event<>::Handler([&] {
    seen.push_back(std::string("begins ") + ToString(Host::Get().Phase()));
  }));
  EventSubscription<> ends(RenderEvents::FrameEnds(), Event<>::Handler([&] {
    seen.push_back(std::string("ends ") + ToString(Host::Get().Phase()));
  }));
  fx.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"begins Render", "ends Render"}));
  seen.clear();
  // The first step had no draw request and still raised both events; this one adds a callback.
  Host::Get().RequestFrame([&] { seen.push_back("draw"); });
  fx.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"begins Render", "draw", "ends Render"}));
}

}  // namespace
}  // namespace host
