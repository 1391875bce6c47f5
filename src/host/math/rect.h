#pragma once
// A rectangle by its lower-left corner and size, and a set of four insets.

#include "host/math/vector.h"

namespace host {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  bool operator==(const Rect&) const = default;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // Lower and left edges inside, upper and right edges outside.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }

  static Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }
};

// Insets from the four edges (padding, borders), in whole pixels.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;

  bool operator==(const RectOffset&) const = default;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

}  // namespace host
