#pragma once
// Colours: four floats (nominally 0..1, not clamped) and four bytes.

#include <cmath>
#include <cstdint>

#include "host/math/scalar.h"

namespace host {

struct Color32;

struct Color {
  // White by default: a tint that leaves what it tints unchanged.
  float r = 1, g = 1, b = 1, a = 1;

  bool operator==(const Color&) const = default;
  Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  // Component-wise product (tinting).
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

  static Color LerpUnclamped(Color x, Color y, float t) {
    return {host::LerpUnclamped(x.r, y.r, t), host::LerpUnclamped(x.g, y.g, t), host::LerpUnclamped(x.b, y.b, t),
            host::LerpUnclamped(x.a, y.a, t)};
  }
  static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Clamp01(t)); }

  // To bytes: each channel clamped to 0..1 and rounded.
  inline explicit operator Color32() const;
};

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  bool operator==(const Color32&) const = default;
  operator Color() const {  // NOLINT: widening to floats loses nothing
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
  }
};

namespace detail {
// Clamped to 0..1 and rounded to the nearest byte; NaN gives 0.
inline uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}
}  // namespace detail

inline Color::operator Color32() const {
  return {detail::ToByte(r), detail::ToByte(g), detail::ToByte(b), detail::ToByte(a)};
}

inline bool Approximately(Color x, Color y) {
  return Approximately(x.r, y.r) && Approximately(x.g, y.g) && Approximately(x.b, y.b) && Approximately(x.a, y.a);
}

}  // namespace host
