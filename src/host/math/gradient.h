#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, each blended linearly between its
// neighbours and held flat before the first and after the last.

#include <vector>

#include "host/math/color.h"

namespace host {

struct GradientColorKey {
  Color color;
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  // Sorts both key lists by time. Without colour keys the colour is white, without alpha keys
  // the alpha is 1.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  // `time` is clamped to 0..1.
  Color Evaluate(float time) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace host
