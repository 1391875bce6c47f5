/*
 * Holds the anti-aliasing setting and its change log in one process-wide state, built on first
 * use.
 */
#include "host/render/quality_settings.h"

#include <string>

#include "host/core/log.h"

namespace host {

namespace {
struct QualityState {
  int antiAliasing = 0;
  std::vector<int> recorded;
};
QualityState& State() {
  static QualityState state;
  return state;
}
}  // namespace

int QualitySettings::antiAliasing() { return State().antiAliasing; }

// A refused value changes neither the setting nor the log. Setting the current value again is
// still recorded.
void QualitySettings::SetAntiAliasing(int samples) {
  if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
    EngineLog::Error("[QualitySettings] Anti-aliasing takes 0, 2, 4 or 8 samples, not " + std::to_string(samples));
    return;
  }
  State().antiAliasing = samples;
  State().recorded.push_back(samples);
}

// Refers to the live list: later changes show up in it, and ResetForTesting empties it.
const std::vector<int>& QualitySettings::RecordedAntiAliasing() { return State().recorded; }

void QualitySettings::ResetForTesting() { State() = QualityState(); }

}  // namespace host
