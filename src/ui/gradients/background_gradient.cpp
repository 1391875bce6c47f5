/*
 * Builds the gradient mesh from the key times and marks the graphic dirty whenever its gradient,
 * style or size changes, so that the mesh is rebuilt. Banner styles feed the same mesh by
 * replacing the stored gradient.
 */
#include "ui/gradients/background_gradient.h"

#include <algorithm>
#include <vector>

namespace fernwake::ui {

void BackgroundGradient::SetGradient(std::optional<host::Gradient> gradient) {
  _gradient = std::move(gradient);
  SetVerticesDirty();
}

void BackgroundGradient::SetGradientStyle(GradientStyle style) {
  _gradientStyle = style;
  SetVerticesDirty();
}

void BackgroundGradient::OnRectSizeChanged() {
  host::Graphic::OnRectSizeChanged();
  SetVerticesDirty();
  SetMaterialDirty();
}

void BackgroundGradient::OnPopulateMesh(host::VertexBuffer& vb) {
  vb.Clear();
  // The buffer is already cleared, so a missing gradient or one with fewer than two colour keys
  // draws nothing.
  if (!_gradient || _gradient->colorKeys().size() < 2) return;
  std::vector<float> times;
  for (const auto& key : _gradient->colorKeys()) times.push_back(key.time);
  for (const auto& key : _gradient->alphaKeys()) times.push_back(key.time);
  // Colour and alpha times share one ordered list, duplicates included. Colour keys at 0 and 1
  // with alpha keys at 0, 0.5 and 1 give five rows and four bands, two of them with zero extent.
  std::sort(times.begin(), times.end());

  const host::Rect r = GetPixelAdjustedRect();
  const float left = r.x, right = r.x + r.width, bottom = r.y, top = r.y + r.height;
  for (const float t : times) {
    const auto c = static_cast<host::Color32>(_gradient->Evaluate(t));
    if (_gradientStyle == GradientStyle::Vertical) {
      const float y = top - r.height * t;  // time 0 at the top
      vb.AddVert({{left, y, 0}, c, {0, 0}});
      vb.AddVert({{right, y, 0}, c, {0, 0}});
    } else {
      const float x = left + r.width * t;
      vb.AddVert({{x, bottom, 0}, c, {0, 0}});
      vb.AddVert({{x, top, 0}, c, {0, 0}});
    }
  }
  // The style's numeric value picks the row, so enum and table must keep the same order. With the
  // first row, band 1 has base 2 and yields triangles 2,3,4 and 4,3,5.
  const auto& order = WindingOrders[static_cast<size_t>(_gradientStyle)];
  for (size_t i = 0; i + 1 < times.size(); ++i) {
    const int base = static_cast<int>(2 * i);
    vb.AddTriangle(base + order[0], base + order[1], base + order[2]);
    vb.AddTriangle(base + order[3], base + order[4], base + order[5]);
  }
}

void BannerGradient::ApplyStyle(BannerGradientType type) {
  if (type == BannerGradientType::None) return;
  if (const auto settings = BannerGradientAssetCollection::GetAsset(type)) ApplyStyle(*settings);
}

void BannerGradient::ApplyStyle(const BannerGradientSettings& settings) {
  _bannerGradientType = settings.bannerGradientType;
  _gradient = settings.gradient;
  SetAllDirty();
}

}  // namespace fernwake::ui
