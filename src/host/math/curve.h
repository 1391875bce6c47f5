#pragma once
// An animation curve: keyframes with in and out tangents, evaluated piecewise as cubic Hermite
// splines, with a wrap mode before the first key and after the last (clamp, loop, ping-pong).

#include <cstddef>
#include <vector>

namespace host {

struct Keyframe {
  float time = 0;
  float value = 0;
  // Slopes (value per unit of time) on arrival and on departure. An infinite tangent holds the
  // value of the key before it until the next key (a step).
  float inTangent = 0;
  float outTangent = 0;

  bool operator==(const Keyframe&) const = default;
};

enum class CurveWrapMode {
  // The first or last key's value.
  Clamp,
  // The keyed span repeats.
  Loop,
  // The keyed span runs forwards, then backwards, and so on.
  PingPong,
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; of two keys at the same time the later one given is kept.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // From (timeStart, valueStart) to (timeEnd, valueEnd) with flat tangents: slow, fast, slow.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // 0 without keys, the value of a single key everywhere; NaN time gives NaN.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  std::size_t length() const { return keys_.size(); }
  // Adds a key in time order; a key at the same time as an existing one is refused (answers -1).
  // Answers the new key's index.
  int AddKey(Keyframe key);

  CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
  CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace host
