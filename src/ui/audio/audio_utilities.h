#pragma once
// The two volume laws of sound: a source's audible volume is its volume cubed, and a mixer group's
// level is 20 × the natural logarithm of its 0-to-1 range (1 gives 0 dB, 0 negative infinity).

#include <cmath>

namespace fernwake::ui {

namespace AudioUtilities {

inline float GetPerceivedVolume(float volume) { return volume * volume * volume; }

// The natural logarithm, as the levels have always been worked out; ln(0) is negative infinity.
inline float GetLevel(float range) { return 20.0f * std::log(range); }

}  // namespace AudioUtilities

}  // namespace fernwake::ui
