/*
 * Evaluates keyframe curves. The constructor and AddKey keep key times strictly increasing, and
 * Evaluate relies on that for its binary search and its divisions. A time outside the keys is
 * first folded back into the keyed span, then blended between its two neighbouring keys.
 */
#include "host/math/curve.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// Where `time` falls inside [start, start + span] under a wrap mode (span > 0).
float Wrap(float time, float start, float span, CurveWrapMode mode) {
  const float offset = time - start;
  switch (mode) {
    case CurveWrapMode::Clamp:
      return std::clamp(time, start, start + span);
    case CurveWrapMode::Loop: {
      // fmod keeps the sign of the offset, so times before the start need one more span: with
      // start 0 and span 2, -0.5 becomes 1.5.
      float r = std::fmod(offset, span);
      if (r < 0) r += span;
      return start + r;
    }
    case CurveWrapMode::PingPong: {
      // One period is there and back. With start 0 and span 2, time 3 folds to 4 - 3 = 1.
      float r = std::fmod(std::fabs(offset), 2 * span);
      if (r > span) r = 2 * span - r;
      return start + r;
    }
  }
  return time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  // Stability keeps equal times in the order given, so the last one wins below.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  for (const Keyframe& k : keys) {
    if (!keys_.empty() && keys_.back().time == k.time) {
      keys_.back() = k;
    } else {
      keys_.push_back(k);
    }
  }
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart}});
  return AnimationCurve({Keyframe{timeStart, valueStart}, Keyframe{timeEnd, valueEnd}});
}

int AnimationCurve::AddKey(Keyframe key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time) return -1;
  at = keys_.insert(at, key);
  return static_cast<int>(at - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (std::isnan(time)) return time;
  if (keys_.size() == 1) return keys_.front().value;
  const float start = keys_.front().time;
  const float end = keys_.back().time;
  const float span = end - start;
  if (time < start) {
    time = Wrap(time, start, span, preWrapMode);
  } else if (time > end) {
    time = Wrap(time, start, span, postWrapMode);
  }
  // The segment whose end is the first key past `time`.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  if (next == keys_.end()) return keys_.back().value;
  if (next == keys_.begin()) return keys_.front().value;
  const Keyframe& k0 = *(next - 1);
  const Keyframe& k1 = *next;
  // Must precede the blend, where a zero weight times an infinite tangent would give NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float dt = k1.time - k0.time;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs 0..1, hence the factor dt. Flat keys (0, 0)
  // and (2, 8) at time 0.5 give s = 0.25, h01 = 0.15625 and value 1.25.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace host
