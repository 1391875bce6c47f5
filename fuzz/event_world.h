#pragma once
// The ground the live events' fuzz targets share: a headless host, a trusted clock set by hand to
// a fixed start, the game's routine runner and the test kinds' assets. Built once per process,
// with the log's echo off and the clock installed as the trusted one.

#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "../tests/events/test_event.h"

namespace fernwake::fuzzing {

inline const foundation::DateTime EventWorldStart(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc);

struct EventWorld {
  host::HeadlessHost host{1.0f};
  foundation::ManualTrustedClock clock{EventWorldStart};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  events::testing::FakeRequestableAssets assets;
};

// A new world of the target's own kind (an EventWorld with what the target adds), ready to run.
template <class World>
World* StartEventWorld() {
  host::EngineLog::SetEcho(false);
  auto* world = new World();
  foundation::TrustedClock::Install(&world->clock);
  return world;
}

}  // namespace fernwake::fuzzing
