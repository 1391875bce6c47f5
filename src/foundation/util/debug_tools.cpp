#include "foundation/util/debug_tools.h"

#include <cmath>

#include "host/loop/host.h"

namespace fernwake::foundation {

LabelColor FPSCounter::ColorFor(int fps) {
  if (fps < 15) return Red;
  if (fps < 25) return Orange;
  if (fps < 45) return Yellow;
  return Green;
}

void FPSCounter::OnFrame() { Count(host::Host::Get().clocks().unscaledDeltaTime); }

void FPSCounter::Count(float unscaledDeltaTime) {
  _deltaTime += unscaledDeltaTime;
  _timer += unscaledDeltaTime;
  ++_frameCount;
  if (_timer <= UpdateFPSInterval) return;
  _timer = std::fmod(_timer, UpdateFPSInterval);
  // A non-finite delta (a broken clock) would leave the interval timer unusable for good.
  if (!std::isfinite(_timer)) _timer = 0;
  // Approximate zero as the engine's float comparison: a few ulps around 0.
  const bool deltaIsZero = std::fabs(_deltaTime) < 1e-6f;
  if (_frameCount <= 0 || deltaIsZero) return;
  const double rate = static_cast<double>(_frameCount) / static_cast<double>(_deltaTime);
  // A NaN or negative rate (from a broken delta) has no integer value: show 0.
  _fps = !(rate > 0) ? 0 : rate >= 2147483647.0 ? INT32_MAX : static_cast<int>(rate);
  _labelText = std::to_string(_fps);
  const LabelColor color = ColorFor(_fps);
  if (!(color == _labelColor)) {
    _labelColor = color;
    ++_colorChanges;
  }
  _deltaTime = 0;
  _frameCount = 0;
}

}  // namespace fernwake::foundation
