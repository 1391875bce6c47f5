#pragma once
// The rendering quality the game may change at run time. Nothing draws on this host, so a setting
// is only kept and recorded for tests to read.

#include <vector>

namespace host {

class QualitySettings {
 public:
  QualitySettings() = delete;

  // Multisample anti-aliasing: 0 (off), 2, 4 or 8 samples; other values are refused with an error.
  static int antiAliasing();
  static void SetAntiAliasing(int samples);
  // Every accepted change, in order.
  static const std::vector<int>& RecordedAntiAliasing();

  // Back to the default (off) with nothing recorded.
  static void ResetForTesting();
};

}  // namespace host
