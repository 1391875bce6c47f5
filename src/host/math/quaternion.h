#pragma once
// Rotations as unit quaternions, and the Euler-angle form in degrees used by transforms.
//
// Euler angles (x, y, z) rotate about z first, then about x, then about y, each about the fixed
// axes: Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward). A positive
// angle about z turns the x axis towards the y axis.

#include "host/math/vector.h"

namespace host {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  bool operator==(const Quaternion&) const = default;

  static Quaternion Identity() { return {}; }
  // A turn of `degrees` about `axis` (need not be unit length; a zero axis gives the identity).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(Vector3 degrees);
  static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }

  // The Euler angles of this rotation in the order above, each in [0, 360). At the poles (x of
  // ±90) the whole turn about the vertical goes to y and z is 0.
  Vector3 eulerAngles() const;
  // The reverse rotation (the conjugate, as the quaternion is unit length).
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const;

  // First `o`, then this.
  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(Vector3 v) const;

  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // The angle between two rotations in degrees.
  static float Angle(const Quaternion& a, const Quaternion& b);
};

}  // namespace host
