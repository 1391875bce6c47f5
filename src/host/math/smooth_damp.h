#pragma once
// Smooth damping: a critically damped spring that moves a value toward a target over roughly
// smoothTime seconds, carrying its velocity from call to call, without ever passing the target.
// No speed limit. A frame without time (dt of 0 or less, or not finite) leaves value and velocity
// as they are, so a paused frame cannot divide by zero; a smooth time below 1e-4 s is taken as
// 1e-4 s for the same reason.

#include <algorithm>
#include <cmath>

#include "host/math/vector.h"

namespace host {

inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float c = current - target;
  const float temp = (velocity + omega * c) * dt;
  velocity = (velocity - omega * temp) * k;
  float result = target + (c + temp) * k;
  // Passed the target: stop on it.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = (result - target) / dt;
  }
  return result;
}

inline Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 c{current.x - target.x, current.y - target.y, current.z - target.z};
  const Vector3 temp{(velocity.x + omega * c.x) * dt, (velocity.y + omega * c.y) * dt, (velocity.z + omega * c.z) * dt};
  velocity = {(velocity.x - omega * temp.x) * k, (velocity.y - omega * temp.y) * k, (velocity.z - omega * temp.z) * k};
  Vector3 result{target.x + (c.x + temp.x) * k, target.y + (c.y + temp.y) * k, target.z + (c.z + temp.z) * k};
  // Passed the target (the step points past it): stop on it.
  const Vector3 toTarget{target.x - current.x, target.y - current.y, target.z - current.z};
  const Vector3 past{result.x - target.x, result.y - target.y, result.z - target.z};
  if (toTarget.x * past.x + toTarget.y * past.y + toTarget.z * past.z > 0.0f) {
    result = target;
    velocity = {0, 0, 0};
  }
  return result;
}

}  // namespace host
