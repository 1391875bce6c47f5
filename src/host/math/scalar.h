#pragma once
// Float helpers shared by the value types: the engine's approximate equality and its clamped and
// unclamped interpolation.

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {

// |a - b| below a millionth of the larger magnitude, or below eight of the smallest (denormal)
// positive floats, so that values near 0 compare equal to 0 after a little rounding.
inline bool Approximately(float a, float b) {
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                   8.0f * std::numeric_limits<float>::denorm_min());
  return std::fabs(a - b) < tolerance;
}

inline float Clamp01(float t) {
  // NaN stays NaN, as with the engine's clamp.
  return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Where `value` lies between a and b, clamped to 0..1; 0 when a equals b.
inline float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

}  // namespace host
