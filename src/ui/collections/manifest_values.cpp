/*
 * Copies numbers, colours, vectors and gradients from a manifest into engine values after checking
 * them. Each function writes its output only once the whole value has passed, so a failed entry
 * never leaves a half-written one. Failures go through ManifestAssets::Fail, whose false result is
 * returned straight to the caller.
 */
#include "ui/collections/manifest_values.h"

#include <cmath>
#include <string>
#include <vector>

namespace fernwake::ui {

namespace {

bool Finite(float v, const char* field, ManifestAssets& assets) {
  if (std::isfinite(v)) return true;
  return assets.Fail(std::string(field) + " is not a finite number");
}

}  // namespace

bool ManifestColor(bool set, const host::assets::ColorValue& value, const char* field, host::Color& color,
                   ManifestAssets& assets) {
  if (!set) return true;
  const host::Color read{value.has_r() ? value.r() : 1.0f, value.has_g() ? value.g() : 1.0f,
                         value.has_b() ? value.b() : 1.0f, value.has_a() ? value.a() : 1.0f};
  // The channels are checked for being finite, not for a range, so a value such as 1.5 passes.
  if (!Finite(read.r, field, assets) || !Finite(read.g, field, assets) || !Finite(read.b, field, assets) ||
      !Finite(read.a, field, assets)) {
    return false;
  }
  color = read;
  return true;
}

bool ManifestVector(bool set, const host::assets::Vec2& value, const char* field, host::Vector2& vector,
                    ManifestAssets& assets) {
  if (!set) return true;
  if (!Finite(value.x(), field, assets) || !Finite(value.y(), field, assets)) return false;
  vector = {value.x(), value.y()};
  return true;
}

bool ManifestNumber(float value, const char* field, float& number, ManifestAssets& assets) {
  if (!Finite(value, field, assets)) return false;
  number = value;
  return true;
}

bool ManifestGradient(const manifest_pb::GradientValue& value, host::Gradient& gradient, ManifestAssets& assets) {
  auto time = [&](float t) {
    // Written as a positive range test so that NaN, which fails both comparisons, is refused too.
    if (t >= 0 && t <= 1) return true;
    return assets.Fail("a gradient key's time is outside 0..1");
  };
  std::vector<host::GradientColorKey> colors;
  for (const auto& key : value.color_key()) {
    host::GradientColorKey k;
    // Passing true treats the colour as set, so a key without a colour becomes opaque white.
    if (!ManifestColor(true, key.color(), "a gradient colour", k.color, assets) || !time(key.time())) return false;
    k.time = key.time();
    colors.push_back(k);
  }
  std::vector<host::GradientAlphaKey> alphas;
  for (const auto& key : value.alpha_key()) {
    host::GradientAlphaKey k;
    if (!ManifestNumber(key.alpha(), "a gradient alpha", k.alpha, assets) || !time(key.time())) return false;
    k.time = key.time();
    alphas.push_back(k);
  }
  // Reached only when every key is good; until then `gradient` keeps its former keys.
  gradient.SetKeys(std::move(colors), std::move(alphas));
  return true;
}

}  // namespace fernwake::ui
