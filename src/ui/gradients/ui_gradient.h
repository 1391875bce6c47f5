#pragma once
// Two-colour gradients laid over the vertex colours of a UI graphic, as mesh effects: over the
// bounds of the whole graphic (UIGradient, FrameGradient and their variants with rays), or over
// each character of a text (UITextGradient). The fade offset shifts where the colours meet.

#include <array>
#include <vector>

#include "host/math/color.h"
#include "host/math/vector.h"
#include "host/ui/graphic.h"
#include "ui/gradients/gradient_settings.h"
#include "ui/gradients/rays.h"

namespace fernwake::ui {

enum class GradientStyle { Vertical = 0, Horizontal = 1 };

class UIGradientBase : public host::BaseMeshEffect {
 public:
  GradientStyle gradientStyle() const { return _gradientStyle; }
  void SetGradientStyle(GradientStyle style);
  host::Color topColor() const { return _topColor; }
  host::Color bottomColor() const { return _bottomColor; }
  float colorFadeOffset() const { return _colorFadeOffset; }

  // Stores the colours and the offset and rebuilds the graphic's mesh.
  void ChangeGradient(host::Color top, host::Color bottom, float fadeOffset);
  virtual void ApplyGradient(const FrameGradientSettings& settings);

  void ModifyMesh(host::VertexBuffer& vertices) override;

 protected:
  // Recolours the mesh (it has vertices).
  virtual void ApplyGradient(host::VertexBuffer& vertices) = 0;

  std::vector<host::UiVertex> _stream;

 private:
  GradientStyle _gradientStyle = GradientStyle::Vertical;
  host::Color _topColor{0, 0, 0, 1};
  host::Color _bottomColor{1, 1, 1, 1};
  float _colorFadeOffset = 0;
};

// One gradient over the bounds of the graphic's vertices.
class UIGradient : public UIGradientBase {
 public:
  using UIGradientBase::ApplyGradient;

 protected:
  void ApplyGradient(host::VertexBuffer& vertices) override;
};

// A gradient set by named frame styles.
class FrameGradient : public UIGradient {
 public:
  FrameGradientType frameGradientType() const { return _frameGradientType; }
  // None leaves the current gradient, and so does a type the collection lacks.
  void ApplyStyle(FrameGradientType type);
  void ApplyStyle(const FrameGradientSettings& settings);

 private:
  FrameGradientType _frameGradientType = FrameGradientType::None;
};

// A gradient with light rays behind it: a style's rays colour goes to the rays.
template <class TGradient>
class GradientWithRays : public TGradient {
 public:
  using UIGradientBase::ApplyGradient;
  void SetRays(Rays* rays) { _rays = rays; }
  void ApplyGradient(const FrameGradientSettings& settings) override {
    if (_rays) _rays->SetColor(settings.raysColor);
    TGradient::ApplyGradient(settings);
  }
  void StartAnimation() {
    if (_rays) _rays->StartAnimation();
  }
  void StopAnimation() {
    if (_rays) _rays->StopAnimation();
  }

 private:
  host::Ref<Rays> _rays;
};

class FrameGradientWithRays : public GradientWithRays<FrameGradient> {};
class UIGradientWithRays : public GradientWithRays<UIGradient> {};

// The same gradient on every character, from its bottom (left) edge to its top (right) edge.
class UITextGradient : public UIGradientBase {
 public:
  // The corners of a character's two triangles in the order the text mesh emits them.
  static constexpr std::array<host::Vector2, 6> VerticesPositions{
      host::Vector2{0, 1}, host::Vector2{1, 1}, host::Vector2{1, 0},
      host::Vector2{1, 0}, host::Vector2{0, 0}, host::Vector2{0, 1}};

 protected:
  void ApplyGradient(host::VertexBuffer& vertices) override;
};

}  // namespace fernwake::ui
