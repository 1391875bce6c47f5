#pragma once
// What the tests of tiles made over the shipped balance stand on: a headless host (frames of
// 0.05 s) with its log captured, the trusted clock fixed at noon on 2026-12-01 UTC, and the
// game's services on the engine's routines. Fixtures inherit it so their own members, built
// after it, may hold on to the services.

#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "support/shipped_services.h"

namespace fernwake::testing {

struct ShippedParkWorld {
  host::HeadlessHost fx{0.05f};
  host::LogCapture logs;
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  ShippedParkServices park{ShippedRoutines::OnEngine, "TEST"};
};

}  // namespace fernwake::testing
