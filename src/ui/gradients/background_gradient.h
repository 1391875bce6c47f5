#pragma once
// A UI graphic that draws a multi-stop gradient as bands: one row (or column) of two vertices at
// every colour and alpha key, two triangles per band. BannerGradient takes its gradient from the
// named banner styles.

#include <array>
#include <optional>

#include "host/math/gradient.h"
#include "host/ui/graphic.h"
#include "ui/gradients/gradient_settings.h"
#include "ui/gradients/ui_gradient.h"

namespace fernwake::ui {

class BackgroundGradient : public host::Graphic {
 public:
  // The six vertex offsets of one band's two triangles, per style.
  static constexpr std::array<std::array<int, 6>, 2> WindingOrders{{{0, 1, 2, 2, 1, 3}, {2, 0, 1, 1, 3, 2}}};

  const std::optional<host::Gradient>& gradient() const { return _gradient; }
  void SetGradient(std::optional<host::Gradient> gradient);
  GradientStyle gradientStyle() const { return _gradientStyle; }
  void SetGradientStyle(GradientStyle style);

 protected:
  void OnPopulateMesh(host::VertexBuffer& vertices) override;
  void OnRectSizeChanged() override;

  std::optional<host::Gradient> _gradient;
  GradientStyle _gradientStyle = GradientStyle::Vertical;
};

class BannerGradient : public BackgroundGradient {
 public:
  BannerGradientType bannerGradientType() const { return _bannerGradientType; }
  // None does nothing, and so does a type the collection lacks.
  void ApplyStyle(BannerGradientType type);
  void ApplyStyle(const BannerGradientSettings& settings);

 private:
  BannerGradientType _bannerGradientType = BannerGradientType::None;
};

}  // namespace fernwake::ui
