#pragma once
// A pair of bounds of one comparable type, both included: balance ranges (targets, rewards) and
// editor-set ranges on scene components. The constructor stores the bounds as given, so a range may
// be inverted; an inverted range is not valid and contains nothing.

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "foundation/text/localized_string.h"

namespace fernwake::foundation {

namespace range_detail {

// A total order in which NaN is below every number and equal to itself.
template <class T>
int CompareTo(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    if (a < b) return -1;
    if (a > b) return 1;
    if (a == b) return 0;
    if (std::isnan(a)) return std::isnan(b) ? 0 : -1;
    return 1;
  } else {
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
  }
}

template <class T>
bool AreSame(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else {
    return a == b;
  }
}

std::string Text(int32_t value);
std::string Text(int64_t value);
std::string Text(float value);
std::string Text(double value);
template <class T>
std::string Text(const T& value) {
  return value.ToString();
}

}  // namespace range_detail

template <class T>
struct Range {
  T Minimum{};
  T Maximum{};

  constexpr Range() = default;
  constexpr Range(T minimum, T maximum) : Minimum(minimum), Maximum(maximum) {}

  bool IsValid() const { return range_detail::CompareTo(Minimum, Maximum) <= 0; }
  bool ContainsValue(const T& value) const {
    return range_detail::CompareTo(Minimum, value) <= 0 && range_detail::CompareTo(value, Maximum) <= 0;
  }
  // Whether this range lies inside `range`.
  bool IsInsideRange(const Range& range) const {
    return IsValid() && range.IsValid() && range.ContainsValue(Minimum) && range.ContainsValue(Maximum);
  }
  // Whether `range` lies inside this range.
  bool ContainsRange(const Range& range) const {
    return IsValid() && range.IsValid() && ContainsValue(range.Minimum) && ContainsValue(range.Maximum);
  }
  bool AreEqual() const { return range_detail::AreSame(Minimum, Maximum); }
  bool Equals(const Range& other) const {
    return range_detail::AreSame(Minimum, other.Minimum) && range_detail::AreSame(Maximum, other.Maximum);
  }
  bool operator==(const Range& other) const { return Equals(other); }
  std::string ToString() const {
    std::string text = "[";
    text.append(range_detail::Text(Minimum)).append(" ~ ").append(range_detail::Text(Maximum)).append("]");
    return text;
  }
};

// Random picks, midpoints and positions. Every pick draws from the engine's global random source.
namespace RangeExtensions {

// Both bounds can come out.
int32_t PickRandom(Range<int32_t> range);
// The draw rounded toward zero to a multiple of the step (a step of 0 gives 0).
int32_t PickRandom(Range<int32_t> range, int32_t stepSize);
float PickRandom(Range<float> range);
float PickRandom(Range<float> range, float stepSize);
double PickRandom(Range<double> range);
double PickRandom(Range<float> range, double stepSize);

float Average(Range<int32_t> range);
float Average(Range<float> range);
double Average(Range<double> range);

// Where the value lies from 0 (minimum) to 1 (maximum); 0 for a value outside, and 1 for the one
// value of a range whose bounds are equal.
float PercentageInRange(Range<int32_t> range, int32_t value);
float PercentageInRange(Range<float> range, float value);
float PercentageInRange(Range<double> range, double value);

// The point at that fraction of the range; not clamped.
int32_t PercentageOfRange(Range<int32_t> range, float percentage);
float PercentageOfRange(Range<float> range, float percentage);
double PercentageOfRange(Range<double> range, float percentage);

// A repeat count ("3x") or a span of them ("2x - 5x"); a single repetition shows nothing unless
// showOne.
LocalizedString ToLocalizedString(Range<int32_t> range, bool showOne);

}  // namespace RangeExtensions

// An editor-set range stored with a component's settings.
template <class T>
class SerializedRange {
 public:
  SerializedRange() = default;
  SerializedRange(T minimum, T maximum) : _minimum(minimum), _maximum(maximum) {}
  virtual ~SerializedRange() = default;

  T Minimum() const { return _minimum; }
  T Maximum() const { return _maximum; }
  virtual std::string ToString() const {
    std::string text = "[";
    text.append(range_detail::Text(_minimum)).append(" ~ ").append(range_detail::Text(_maximum)).append("]");
    return text;
  }
  virtual T PickRandom() const = 0;

 protected:
  T _minimum{};
  T _maximum{};
};

class SerializedFloatRange : public SerializedRange<float> {
 public:
  using SerializedRange<float>::SerializedRange;
  // Both bounds included.
  float PickRandom() const override;
};

class SerializedIntRange : public SerializedRange<int32_t> {
 public:
  using SerializedRange<int32_t>::SerializedRange;
  // The maximum is excluded.
  int32_t PickRandom() const override;
};

}  // namespace fernwake::foundation
