#include "foundation/time/timing_view.h"

#include "host/core/log.h"

namespace fernwake::foundation {

float TimingView::GetDeltaTime(DeltaTimeType type) const {
  if (!_timing) {
    // Every animation asks every frame: one error says it.
    if (!_reportedUninitialized) {
      host::EngineLog::Error("[TimingView] GetDeltaTime before Initialize; using the unscaled frame delta.");
      _reportedUninitialized = true;
    }
    return host::Host::Get().clocks().unscaledDeltaTime;
  }
  return _timing->GetDeltaTime(type);
}

}  // namespace fernwake::foundation
