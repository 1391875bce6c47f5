/*
 * Draws random values from ranges, converts between a value and its fraction of a range, and turns
 * ranges into text. Integer work goes through 64-bit or double intermediates so that wide ranges
 * do not overflow, and is brought back to 32 bits at the end. PercentageInRange and
 * PercentageOfRange are opposite directions of the same mapping. The serialized ranges draw
 * straight from their stored bounds and do not share the integer adjustment used by
 * RangeExtensions.
 */
#include "foundation/general/range.h"

#include <cmath>
#include <limits>

#include "foundation/text/format.h"
#include "foundation/text/localization.h"
#include "host/math/random.h"

namespace fernwake::foundation {

namespace range_detail {
std::string Text(int32_t value) { return std::to_string(value); }
std::string Text(int64_t value) { return std::to_string(value); }
std::string Text(float value) { return formatting::ShortestText(value); }
std::string Text(double value) { return formatting::ShortestText(value); }
}  // namespace range_detail

namespace RangeExtensions {
namespace {

// The widening matters: the distance between the smallest and largest int32_t is 4294967295, which
// needs more than 32 bits.
int64_t Span(Range<int32_t> range) { return int64_t{range.Maximum} - int64_t{range.Minimum}; }

// Converting a double outside the int32_t range is undefined behaviour, so NaN and both ends are
// settled before the cast.
int32_t ClampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t PickRandom(Range<int32_t> range) {
  // The upper end of an integer draw is excluded, so the draw reaches one past the maximum; at the
  // top of the integers the draw is shifted down instead of overflowing.
  if (range.Maximum < std::numeric_limits<int32_t>::max()) return host::Random::Range(range.Minimum, range.Maximum + 1);
  // With bounds 5 and 2147483647 the draw covers 4 up to 2147483646, and adding 1 moves it to 5 up
  // to 2147483647.
  if (range.Minimum > std::numeric_limits<int32_t>::min()) return host::Random::Range(range.Minimum - 1, range.Maximum) + 1;
  return host::Random::Range(range.Minimum, range.Maximum);
}

int32_t PickRandom(Range<int32_t> range, int32_t stepSize) {
  int32_t value = PickRandom(range);
  // Tested after the draw, so a step of 0 still uses up one random value.
  if (stepSize == 0) return 0;
  // Dividing the smallest int32_t by -1 would overflow, and for other values the division and
  // multiplication cancel out anyway.
  if (stepSize == -1) return value;
  // Integer division drops the remainder: with a step of 5, 17 becomes 3 * 5 = 15 and -17 becomes
  // -15.
  return value / stepSize * stepSize;
}

float PickRandom(Range<float> range) { return host::Random::Range(range.Minimum, range.Maximum); }

float PickRandom(Range<float> range, float stepSize) {
  float value = PickRandom(range);
  // fmod keeps the sign of the value, so this rounds toward zero as well: 7.5 with a step of 2
  // loses 1.5 and gives 6.
  return value - std::fmod(value, stepSize);
}

double PickRandom(Range<double> range) {
  double u = static_cast<double>(host::Random::Value());
  return range.Minimum + (range.Maximum - range.Minimum) * u;
}

double PickRandom(Range<float> range, double stepSize) {
  float u = host::Random::Value();
  // The position is computed in float and widened afterwards; only the step rounding runs in
  // double.
  double value = static_cast<double>(range.Minimum + (range.Maximum - range.Minimum) * u);
  return value - std::fmod(value, stepSize);
}

float Average(Range<int32_t> range) {
  return static_cast<float>(Span(range)) * 0.5f + static_cast<float>(range.Minimum);
}
float Average(Range<float> range) { return range.Minimum + (range.Maximum - range.Minimum) * 0.5f; }
double Average(Range<double> range) { return range.Minimum + (range.Maximum - range.Minimum) * 0.5; }

float PercentageInRange(Range<int32_t> range, int32_t value) {
  if (!range.ContainsValue(value)) return 0.0f;
  int64_t span = Span(range);
  // Equal bounds would otherwise divide 0 by 0. An inverted range was already turned away above,
  // so the span is positive from here on.
  if (span == 0) return 1.0f;
  return static_cast<float>(int64_t{value} - int64_t{range.Minimum}) / static_cast<float>(span);
}

float PercentageInRange(Range<float> range, float value) {
  if (!range.ContainsValue(value)) return 0.0f;
  if (range.Maximum == range.Minimum) return 1.0f;
  return (value - range.Minimum) / (range.Maximum - range.Minimum);
}

float PercentageInRange(Range<double> range, double value) {
  if (!range.ContainsValue(value)) return 0.0f;
  if (range.Maximum == range.Minimum) return 1.0f;
  return static_cast<float>((value - range.Minimum) / (range.Maximum - range.Minimum));
}

int32_t PercentageOfRange(Range<int32_t> range, float percentage) {
  float t = static_cast<float>(Span(range)) * percentage;
  // The offset is truncated, not the sum: half of -10 to -5 is 2.5, cut to 2, giving -8, where
  // truncating -7.5 would give -7. Fractions outside 0 to 1 can pass the int32_t limits, hence the
  // clamp.
  return ClampToInt(static_cast<double>(range.Minimum) + std::trunc(static_cast<double>(t)));
}

float PercentageOfRange(Range<float> range, float percentage) {
  return range.Minimum + (range.Maximum - range.Minimum) * percentage;
}

double PercentageOfRange(Range<double> range, float percentage) {
  return range.Minimum + (range.Maximum - range.Minimum) * static_cast<double>(percentage);
}

LocalizedString ToLocalizedString(Range<int32_t> range, bool showOne) {
  bool equal = range.AreEqual();
  // Only a range of exactly 1 to 1 is hidden; 0 to 0 still shows its count.
  if (equal && !showOne && range.Maximum == 1) return Localization::EmptyLocalizedString();
  LocalizedString maximum = Localization::Format(Localization::Key("Xtimes"), {Localization::Integer(range.Maximum)});
  if (equal) return maximum;
  LocalizedString minimum = Localization::Format(Localization::Key("Xtimes"), {Localization::Integer(range.Minimum)});
  return Localization::Format(std::string("{0} - {1}"), {minimum, maximum});
}

}  // namespace RangeExtensions

float SerializedFloatRange::PickRandom() const { return host::Random::Range(_minimum, _maximum); }

// No 1 is added to the upper bound here, so 1 to 3 gives 1 or 2.
int32_t SerializedIntRange::PickRandom() const { return host::Random::Range(_minimum, _maximum); }

}  // namespace fernwake::foundation
