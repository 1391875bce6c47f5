/*
 * Converts float positions to integer cells and gives the grid types their text forms and vector
 * arithmetic. Both cell conversions round in double and then pass through ToCell, which limits the
 * result to int32_t. The text of an area is nested from those of its index and size.
 */
#include "foundation/grid/grid_coordinates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/text/format.h"

namespace fernwake::foundation {

namespace grid_detail {
namespace {
// The clamp comes before the cast because casting an out-of-range double is undefined. NaN would
// pass through a clamp, so it is handled first.
int32_t ToCell(double value) {
  if (std::isnan(value)) return std::numeric_limits<int32_t>::min();
  constexpr double lowest = std::numeric_limits<int32_t>::min();
  constexpr double highest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(value, lowest, highest));
}
}  // namespace

// Floor and truncation differ below zero: -0.5 gives cell -1 here and 0 in TruncateToCell.
int32_t FloorToCell(float value) { return ToCell(std::floor(static_cast<double>(value))); }
int32_t TruncateToCell(float value) { return ToCell(std::trunc(static_cast<double>(value))); }
}  // namespace grid_detail

std::string GridIndex::ToString() const {
  // The save keys every grid entry by this text: written into one buffer, one string made.
  constexpr int kDigits = 11;  // "-2147483648"
  // Room for two numbers and three punctuation marks; no terminator is needed, as the length is
  // passed on return.
  char text[2 * kDigits + 3];
  char* at = text;
  *at++ = '(';
  at = std::to_chars(at, at + kDigits, u).ptr;
  *at++ = ',';
  at = std::to_chars(at, at + kDigits, v).ptr;
  *at++ = ')';
  return std::string(text, at);
}

GridPoint GridPoint::Normalized() const {
  // The small addition avoids dividing by zero, so (0, 0) stays (0, 0); other results come out
  // slightly shorter than 1.
  const float d = std::sqrt(U * U + V * V) + 0.00005f;
  return {U / d, V / d};
}

GridPoint GridPoint::Lerp(GridPoint a, GridPoint b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

float GridPoint::DistanceTo(GridPoint other) const {
  const float du = U - other.U, dv = V - other.V;
  return std::sqrt(du * du + dv * dv);
}

std::string GridPoint::ToString() const {
  std::string text = "(";
  text += formatting::ShortestText(U);
  text += ", ";
  text += formatting::ShortestText(V);
  text += ')';
  return text;
}

std::string GridSize::ToString() const {
  std::string text = "(";
  text += std::to_string(u);
  text += 'x';
  text += std::to_string(v);
  text += ')';
  return text;
}

// Index (3,4) with size 2 by 1 reads "((3,4);(2x1))".
std::string GridArea::ToString() const {
  std::string text = "(";
  text += Index.ToString();
  text += ';';
  text += Size.ToString();
  text += ')';
  return text;
}

}  // namespace fernwake::foundation
