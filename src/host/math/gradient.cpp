/*
 * Blends colour and alpha from two separate key lists, which SetKeys sorts because Sample finds
 * neighbours by binary search. Evaluate samples each list at the same clamped time and joins the
 * results.
 */
#include "host/math/gradient.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// The blend of keyed values at `t`: (index of the key before, index after, weight of the after).
template <class Key, class Get>
auto Sample(const std::vector<Key>& keys, float t, Get get) {
  // The first key strictly after t, so the divisor below stays above zero even when keys share a
  // time. Such keys make a hard step, with the last of them holding from that time on.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  if (next == keys.begin()) return get(keys.front());
  if (next == keys.end()) return get(keys.back());
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float w = (t - a.time) / (b.time - a.time);
  return get(a) + (get(b) - get(a)) * w;
}

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  const float t = std::isnan(time) ? 0.0f : Clamp01(time);
  Color c{1, 1, 1, 1};
  if (!colorKeys_.empty()) {
    // A colour key's own alpha is dropped; the next step sets it.
    c = Sample(colorKeys_, t, [](const GradientColorKey& k) { return Color{k.color.r, k.color.g, k.color.b, 0}; });
  }
  c.a = alphaKeys_.empty() ? 1.0f : Sample(alphaKeys_, t, [](const GradientAlphaKey& k) { return k.alpha; });
  return c;
}

}  // namespace host
