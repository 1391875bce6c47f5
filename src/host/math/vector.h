/*
 * Small value types whose operators return new values, with the compound forms built on the plain
 * ones. The float vectors take their interpolation from the scalar helpers, one call per
 * component, and Distance is the magnitude of a difference. Equality with == is exact, while the
 * Approximately overloads allow for rounding. Widening from two floats to three is implicit, but
 * conversions that can lose something must be written out.
 */
#pragma once
// Plain vector value types: 2 and 3 floats, 2 ints. Arithmetic is component by component.

#include <cmath>

#include "host/math/scalar.h"

namespace host {

struct Vector2 {
  float x = 0, y = 0;

  bool operator==(const Vector2&) const = default;
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator-() const { return {-x, -y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  // No check for zero: with IEEE floats a zero s gives infinities, or NaN where the component is 0
  // too.
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }

  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Component-wise product.
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    // The host:: prefix is needed: inside the struct the member of the same name hides the scalar
    // function.
    return {host::LerpUnclamped(a.x, b.x, t), host::LerpUnclamped(a.y, b.y, t)};
  }
  // Clamping t once here keeps both components at the same fraction of the way, so t = 1.5 gives
  // b.
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
  // A 2-vector gains z = 0, and loses z the other way.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}  // NOLINT: as the engine converts implicitly
  // Explicit, so z is never dropped without the caller asking for it.
  explicit operator Vector2() const { return {x, y}; }

  bool operator==(const Vector3&) const = default;
  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Right-handed order: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping the arguments flips
  // the sign.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {host::LerpUnclamped(a.x, b.x, t), host::LerpUnclamped(a.y, b.y, t), host::LerpUnclamped(a.z, b.z, t)};
  }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector2Int {
  int x = 0, y = 0;

  bool operator==(const Vector2Int&) const = default;
  Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
  Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
  // Explicit because a float holds whole numbers exactly only up to 16777216; larger ones may
  // round.
  explicit operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

// Component by component, each with Approximately.
inline bool Approximately(Vector2 a, Vector2 b) { return Approximately(a.x, b.x) && Approximately(a.y, b.y); }
// The tolerance is relative to each axis alone, not to the vector's length: (1000, 0, 0) and
// (1000, 0.001, 0) differ.
inline bool Approximately(Vector3 a, Vector3 b) {
  return Approximately(a.x, b.x) && Approximately(a.y, b.y) && Approximately(a.z, b.z);
}

}  // namespace host
